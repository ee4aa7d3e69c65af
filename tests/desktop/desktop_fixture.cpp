/*
 * Builds, once for the whole test program, the clerk's desktop: an embedded backend over a demo
 * database in a per-process temporary folder, the host with its menu, a Qt renderer and dialogs,
 * and the posting screen opened from the main form, all held by a file-scope pointer until
 * TearDownTestSuite drops it and the folder. The accessors find, by name on the posting screen,
 * components, datasets and their Qt widgets. The keyboard helpers send keys where Qt would deliver
 * them and then let events run; WhenModal polls from a timer so a test can drive a dialog whose
 * own event loop blocks the call that opened it. SetUp brings each test back to the list page.
 */
#include "desktop/desktop_fixture.h"

#include "host/host_menu.h"
#include "qtui/control_view.h"
#include "qtui/form_view.h"
#include "qtui/qt_application.h"

#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/ui/data_source_component.h"
#include "platform/ui/menu.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <unistd.h>

namespace dfe::desktop {

// Member order matters: the backend exists before the host, whose config takes its port and
// session, and the app before the host built on it; renderer and dialogs are added after
// construction and destroyed first.
struct Desktop {
    explicit Desktop(const std::filesystem::path& database)
        : backend(database.string(), "ADMIN"),
          host(PrepareApp(app), Config(database, backend.Port(), backend.Session())) {}

    // Chained in the initializer list so the screen size is set before the host is built from the
    // app.
    static Application& PrepareApp(Application& app) {
        app.SetScreenSize(1280, 800);
        return app;
    }
    static host::HostConfig Config(const std::filesystem::path& database, int port,
                                   const std::string& session) {
        host::HostConfig config;
        config.packageDirs = {DFE_PACKAGE_DIR};
        config.context.operatorCode = "ADMIN";
        config.context.branch = "0001";
        config.context.fixedBranch = true;
        config.context.database = database.string();
        config.context.serverHost = "127.0.0.1";
        config.context.serverPort = port;
        config.context.session = session;
        return config;
    }

    host::EmbeddedBackend backend;
    Application app;
    host::Host host;
    std::unique_ptr<qtui::QtRenderer> renderer;
    std::unique_ptr<qtui::QtDialogs> dialogs;
};

namespace {

// Null before the suite is set up, and after it is torn down or if setup threw; SetUp checks it.
std::unique_ptr<Desktop> desktop;
std::filesystem::path folder;

QApplication& QtApp() {
    // Static because QApplication keeps referring to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "test_desktop";
    static char* argv[] = {name, nullptr};
    // Never destroyed: widgets may still be queued for deletion at exit.
    static QApplication* app = qtui::CreateQtApplication(argc, argv).release();
    return *app;
}

// Depth first: the owner's own lookup, then each owned component in turn; the first match wins,
// nullptr when none has the name.
Component* FindIn(const Component& owner, const std::string& name) {
    if (Component* c = owner.FindComponent(name)) return c;
    for (Component* c : owner.Components())
        if (Component* found = FindIn(*c, name)) return found;
    return nullptr;
}

} // namespace

QPoint DesktopTest::filterOffCentre;

std::string DesktopTest::Picture(const std::string& name) {
    return (std::filesystem::path(DFE_PICTURE_DIR) / name).string();
}

// The QApplication must exist before any widget is made.
void DesktopTest::SetUpTestSuite() {
    QtApp();
    folder = std::filesystem::temp_directory_path() / ("dfe-desktop-" + std::to_string(getpid()));
    // Cleared first, so a folder left by an earlier run with the same process id does not leak old
    // files in.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    desktop = std::make_unique<Desktop>(folder / "demo.db");
    // The renderer needs the app, and the dialogs the renderer; SetDialogs routes the app's
    // messages through real Qt dialogs.
    desktop->renderer = std::make_unique<qtui::QtRenderer>(desktop->app);
    desktop->dialogs = std::make_unique<qtui::QtDialogs>(*desktop->renderer);
    desktop->app.SetDialogs(desktop->dialogs.get());
    desktop->renderer->SetSessionText("Operador: ADMIN  |  Filial: 0001");
    host::BuildHostMenu(desktop->host);
    Form& main = desktop->host.MainForm();
    desktop->renderer->RunEvent([&] { main.Show(); });
    QWidget* hostWindow = desktop->renderer->ViewOf(main).Frame();
    EXPECT_TRUE(QTest::qWaitForWindowActive(hostWindow, 5000));
    // The fixed branch's first showing asks the filter: its default period lists the branch's postings.
    WhenModal([](QWidget& dialog) {
        Form* filter = desktop->app.ActiveForm();
        ASSERT_NE(filter, nullptr);
        QWidget* host = desktop->renderer->ViewOf(desktop->host.MainForm()).Frame();
        // The dialog's centre minus the host's centre; a later test expects both coordinates
        // within 2 pixels.
        filterOffCentre = dialog.frameGeometry().center() - host->frameGeometry().center();
        desktop->renderer->Screenshot(*filter, Picture("desktop_filtro.png"));
        auto* confirm = dynamic_cast<Control*>(FindIn(*filter, "sbtConfirma"));
        ASSERT_NE(confirm, nullptr);
        QWidget* button = desktop->renderer->ViewOf(*filter).ViewOf(*confirm)->Widget();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    });
    desktop->renderer->RunEvent([] { desktop->host.OpenScreen("DFE11000"); });
    // Lets the screen finish loading after the filter closes.
    Settle(200);
}

void DesktopTest::TearDownTestSuite() {
    // The desktop goes first, so nothing still uses the database when its folder is removed.
    desktop.reset();
    std::filesystem::remove_all(folder);
}

void DesktopTest::SetUp() {
    Form* screen = desktop ? desktop->app.FindForm("frmLancNFEntrada") : nullptr;
    // A failed suite setup would otherwise make every test crash on a missing screen.
    if (!screen || !screen->Visible()) GTEST_FAIL() << "the posting screen did not open";
    BackToList();
}

Application& DesktopTest::App() {
    return desktop->app;
}

Form& DesktopTest::MainForm() {
    return desktop->host.MainForm();
}

Form& DesktopTest::Screen() {
    return *desktop->app.FindForm("frmLancNFEntrada");
}

qtui::QtRenderer& DesktopTest::Renderer() {
    return *desktop->renderer;
}

Component& DesktopTest::Find(const std::string& name) {
    Component* c = FindIn(Screen(), name);
    if (!c) throw std::logic_error("the screen has no " + name);
    return *c;
}

// Only the screen's direct components are looked at, unlike Find; a dataset is reached through a
// data source component or a control's bound source, and the first with the name is returned.
DataSet& DesktopTest::Data(const std::string& name) {
    for (Component* c : Screen().Components()) {
        DataSource* source = nullptr;
        if (auto* dsc = dynamic_cast<DataSourceComponent*>(c))
            source = &dsc->Source();
        else if (auto* control = dynamic_cast<Control*>(c))
            source = control->BoundSource();
        DataSet* ds = source ? source->GetDataSet() : nullptr;
        if (ds && ds->Name() == name) return *ds;
    }
    throw std::logic_error("the screen has no dataset " + name);
}

QWidget* DesktopTest::WidgetOf(const std::string& control) {
    // The reference cast throws std::bad_cast when the named component is no Control; the result
    // is null when the renderer has no view for it.
    auto& c = dynamic_cast<Control&>(Find(control));
    qtui::ControlView* view = Renderer().ViewOf(Screen()).ViewOf(c);
    return view ? view->Widget() : nullptr;
}

std::string DesktopTest::ActivePage() {
    const TabSheet* page = dynamic_cast<PageControl&>(Find("pgcPadrao")).ActivePage();
    return page ? page->Name() : std::string();
}

// Popup first, at its focused child or itself, then the focused widget, then the active window,
// and the host frame at last, so keys never go to no widget.
QWidget* DesktopTest::KeyTarget() {
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget* focused = QApplication::focusWidget()) return focused;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return desktop->renderer->ViewOf(desktop->host.MainForm()).Frame();
}

void DesktopTest::Key(int qtKey, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(KeyTarget(), static_cast<Qt::Key>(qtKey), modifiers);
    // Twenty milliseconds lets Qt handle what the key caused before the next one.
    Settle(20);
}

void DesktopTest::Type(const QString& text) {
    QTest::keyClicks(KeyTarget(), text);
    Settle(20);
}

void DesktopTest::Settle(int ms) {
    QTest::qWait(ms);
}

void DesktopTest::WhenModal(std::function<void(QWidget&)> drive) {
    // No parent: WhenModal returns before any dialog is up, so the timer outlives the call and
    // deletes itself with deleteLater when done.
    auto* timer = new QTimer;
    timer->setInterval(20);
    // Shared so each copy of the slot reads the same start time.
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, drive, waited] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            // Polling every 20 ms, this gives up after 10 seconds, about 500 ticks, with one
            // failure.
            if (waited->elapsed() < 10000) return;
            ADD_FAILURE() << "no modal window appeared";
            timer->stop();
            timer->deleteLater();
            return;
        }
        // Stopped before `drive`, whose waits run events, so the slot is not entered again for the
        // same window.
        timer->stop();
        timer->deleteLater();
        EXPECT_TRUE(QTest::qWaitForWindowActive(modal, 3000)) << "the modal window never became active";
        // The window manager's focus arrives after the activation: keys typed before it go elsewhere.
        QElapsedTimer focus;
        focus.start();
        // Waits up to 3 seconds, in 10 ms steps, for the focus to land on the modal or inside it.
        for (QWidget* f = QApplication::focusWidget();
             !(f && (f == modal || modal->isAncestorOf(f))) && focus.elapsed() < 3000;
             f = QApplication::focusWidget())
            QTest::qWait(10);
        drive(*modal);
        // The guard turns null if the window is deleted, so the late check never touches a
        // destroyed widget.
        QPointer<QWidget> guard(modal);
        QTimer::singleShot(4000, [guard] {
            if (!guard || !guard->isVisible()) return;
            ADD_FAILURE() << "the window " << guard->objectName().toStdString() << " ignored the keys";
            // Closing ends the modal's event loop, so the test goes on and fails instead of
            // hanging.
            guard->close();
        });
    });
    timer->start();
}

void DesktopTest::BackToList(int row) {
    // The host window has the keyboard again after the dialogs of the test before.
    QWidget* host = desktop->renderer->ViewOf(desktop->host.MainForm()).Frame();
    // The wait's outcome is ignored: up to 2 seconds, and the steps below run either way.
    host->activateWindow();
    (void)QTest::qWaitForWindowActive(host, 2000);
    // Clicking the menu item shows the list page; the row is then made current, counted from 1.
    Renderer().RunEvent([&] { App().Click(dynamic_cast<MenuItem&>(Find("mnuFolhaDados"))); });
    Renderer().RunEvent([&] { Data("cdsRomaneioNF").SetRecNo(row); });
    Settle();
}

// Fields appear under their names with display text, "(itens)" holds the item count or -1 when
// that dataset is closed, and each edit that is a QLineEdit appears in brackets so it cannot clash
// with a field name.
std::map<std::string, std::string> DesktopTest::HeaderShown() {
    std::map<std::string, std::string> shown;
    DataSet& header = Data("cdsNotaFiscal");
    for (int i = 0; i < header.FieldCount(); ++i)
        shown[header.FieldAt(i).FieldName()] = header.FieldAt(i).DisplayText();
    shown["(itens)"] =
        std::to_string(Data("cdsItemProduto").Active() ? Data("cdsItemProduto").RecordCount() : -1);
    for (const char* edit : {"dbeSerie", "dbeNumero", "dbdDtEmissao", "dbeVrNotaFisc", "dbeNrInsJurNF"})
        if (auto* line = qobject_cast<QLineEdit*>(WidgetOf(edit)))
            shown[std::string("[") + edit + "]"] = line->text().toStdString();
    return shown;
}

} // namespace dfe::desktop
