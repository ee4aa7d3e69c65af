/*
 * Runs the application's forms on Qt. RunDesktop swaps the application's dialog service for Qt
 * dialogs and quits when the main form becomes invisible. It queues the main form's showing and
 * the startup action as one renderer event, may schedule a screenshot, runs Qt's event loop, then
 * unsubscribes and puts the previous dialogs back. WithQtRenderer builds the same QApplication and
 * renderer around a body but runs no event loop.
 */
#include "qtui/desktop.h"

#include "qtui/qt_application.h"
#include "qtui/qt_dialogs.h"
#include "qtui/qt_renderer.h"

#include "platform/ui/property_names.h"

#include <QTimer>

#include <iostream>

namespace dfe::qtui {

int RunDesktop(Application& app, Form& mainForm, const DesktopOptions& options, int& argc, char** argv) {
    auto qt = CreateQtApplication(argc, argv);
    QtRenderer renderer(app);
    QtDialogs dialogs(renderer);
    // Kept so it can be put back before returning, since `dialogs` lives only as long as this
    // function.
    DialogService* previousDialogs = &app.Dialogs();
    app.SetDialogs(&dialogs);
    app.SetScreenSize(1280, 800);
    renderer.SetSessionText(options.session);

    // Closing the host window ends the program.
    const int watch = mainForm.Subscribe([&](Component&, std::string_view property) {
        if (property == prop::kVisible && !mainForm.Visible()) renderer.Quit(0);
    });

    int screenshotResult = 0;
    renderer.RunEvent([&] {
        mainForm.Show();
        if (options.startup) options.startup();
    });
    if (options.screenshot) {
        // A timer, so that the picture is taken also while a modal dialog of the startup waits for the clerk.
        QTimer::singleShot(options.screenshotDelayMs, [&] {
            const bool written = renderer.ScreenshotScreen(*options.screenshot);
            if (written)
                std::cout << "quilmar: screenshot written to " << *options.screenshot << std::endl;
            else
                std::cerr << "quilmar: could not write the screenshot " << *options.screenshot << std::endl;
            screenshotResult = written ? 0 : 1;
            if (options.quitAfterScreenshot) renderer.Quit(screenshotResult);
        });
    }
    int code = 0;
    // The loop runs only while there is a window to close; a startup that already hid the main
    // form or asked to quit leaves the code at 0.
    if (mainForm.Visible() && !renderer.Quitting()) code = QApplication::exec();
    // When quitting after the picture, the exit code is the picture's result (0 written, 1 not),
    // not the loop's.
    if (options.screenshot && options.quitAfterScreenshot) code = screenshotResult;

    mainForm.Unsubscribe(watch);
    app.SetDialogs(previousDialogs);
    return code;
}

int WithQtRenderer(Application& app, int& argc, char** argv, const std::function<int()>& body) {
    auto qt = CreateQtApplication(argc, argv);
    QtRenderer renderer(app);
    return body();
}

} // namespace dfe::qtui
