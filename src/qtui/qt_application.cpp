/*
 * Starts the Qt application for this toolkit: when no display or platform is configured it falls
 * back to Qt's offscreen platform, then it sets a fixed style, icon theme, font and palette before
 * any window exists. The palette maps Qt colour roles to the toolkit's own system colours, so
 * widgets match the forms' colours.
 */
#include "qtui/qt_application.h"

#include "qtui/qt_palette.h"

#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>

#include <cstdlib>

namespace dfe::qtui {
namespace {

// An empty value counts as unset, so `DISPLAY=` behaves like no display at all.
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

} // namespace

// An explicit QT_QPA_PLATFORM always wins; offscreen is chosen only when none of the three
// variables holds a value.
bool NeedsOffscreen() {
    return !Set("QT_QPA_PLATFORM") && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY");
}

std::unique_ptr<QApplication> CreateQtApplication(int& argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so the variable must be set
    // before that line.
    if (NeedsOffscreen()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    auto app = std::make_unique<QApplication>(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The command buttons' icons: a free theme of the distribution (scripts/setup installs it), found in the
    // system's icon folders also where no desktop platform theme says where they are (offscreen).
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() +
                               QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                         QStringLiteral("icons"),
                                                         QStandardPaths::LocateDirectory));
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    QApplication::setFont(font);
    // Starting from the style's standard palette keeps every role not set below at the style's
    // value.
    QPalette palette = QApplication::style()->standardPalette();
    palette.setColor(QPalette::Window, ToQColor(Color::clBtnFace));
    palette.setColor(QPalette::Button, ToQColor(Color::clBtnFace));
    palette.setColor(QPalette::Base, ToQColor(Color::clWindow));
    palette.setColor(QPalette::Highlight, ToQColor(Color::clHighlight));
    palette.setColor(QPalette::HighlightedText, ToQColor(Color::clHighlightText));
    palette.setColor(QPalette::ToolTipBase, ToQColor(Color::clInfoBk));
    QApplication::setPalette(palette);
    return app;
}

} // namespace dfe::qtui
