#pragma once

#include "host/embedded_backend.h"
#include "host/host.h"
#include "qtui/qt_dialogs.h"
#include "qtui/qt_renderer.h"

#include "platform/ui/controls.h"
#include "platform/ui/scenario_driver.h"

#include <QApplication>
#include <QPoint>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace dfe::desktop {

// quilmar as the clerk sees it: the host window on a real X server, the posting screen of the module package
// on the embedded server over a fresh demo database, real Qt dialogs. Built once for the test program (the
// package's module state lives as long as the process); each test starts on the list, first row, browsing.
struct Desktop;

class DesktopTest : public ::testing::Test {
public:
    // Where a keyboard's key would go: the open menu, the focused widget, the active window.
    static QWidget* KeyTarget();

protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    Application& App();
    Form& MainForm();
    Form& Screen();
    qtui::QtRenderer& Renderer();
    Component& Find(const std::string& name);
    DataSet& Data(const std::string& name);
    QWidget* WidgetOf(const std::string& control);
    std::string ActivePage();

    // The keyboard as Qt delivers it: to the focused widget, or to the open menu.
    static void Key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void Type(const QString& text);
    static void Settle(int ms = 60);
    // Runs `drive` inside the next modal window's event loop once it is up and active. A window still open
    // a few seconds after `drive` did not hear the keys: it is closed and the test fails.
    static void WhenModal(std::function<void(QWidget&)> drive);
    // Shows the list page, browsing, with the focus on the list and the given row current.
    void BackToList(int row = 1);
    // Every field of the header as loaded, and the edits the clerk reads.
    std::map<std::string, std::string> HeaderShown();
    // Where pictures of the window go (the build folder's tests/), to be looked at.
    static std::string Picture(const std::string& name);

    // How far the filter dialog of the first showing opened from the middle of the host window.
    static QPoint filterOffCentre;
};

} // namespace dfe::desktop
