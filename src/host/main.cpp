// quilmar: the host program. It builds the session context, loads module packages and shows their screens
// in its window (Qt), or runs headless; both run scenarios over the screens.
#include "host/command_line.h"
#include "host/console_dialogs.h"
#include "host/embedded_backend.h"
#include "host/embedded_default.h"
#include "host/host.h"
#include "host/host_menu.h"
#include "host/server_login.h"
#include "qtui/desktop.h"
#include "qtui/login_dialog.h"

#include "platform/ui/scenario_driver.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

using namespace dfe;
using namespace dfe::host;

int RunScript(Host& host, const std::filesystem::path& file) {
    // Returns 2 when the script cannot be read, otherwise 0 when the scenario passes and 1 when it
    // fails.
    std::ifstream in(file);
    if (!in) {
        std::cerr << "quilmar: cannot read the script " << file.string() << "\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    ScenarioDriver driver(host.App(), std::cout);
    // Prints a package error's detail under the step, then rethrows so the driver still sees the
    // failure.
    driver.SetScreenOpener([&host](const std::string& code) {
        try {
            host.OpenScreen(code);
        } catch (const PackageError& error) {
            if (!error.Detail().empty()) std::cout << "      (" << error.Detail() << ")\n";
            throw;
        }
    });
    std::cout << "scenario " << file.string() << "\n";
    return driver.Run(text.str()).passed ? 0 : 1;
}

void PrintContext(const Host& host) {
    const HostContext& c = host.Context();
    std::cout << "operator " << c.operatorCode << ", branch " << c.branch << (c.fixedBranch ? " (fixed)" : "")
              << ", processing date " << c.ProcessingDate(c.branch).Format("dd/mm/yyyy") << "\n"
              << "server " << c.serverHost << ":" << c.serverPort << ", database " << c.database << "\n";
}

// Without a database chosen (config file, --database), the window starts on the embedded default.
// The login dialog, before the desktop starts.
AskCredentials AskInWindow(int& argc, char** argv) {
    // argc is captured by reference for the Qt login, so it must be main's own, which outlives the
    // credentials callback.
    return [&argc, argv](const std::string& operatorCode,
                         const std::string& refusal) -> std::optional<Credentials> {
        auto given = qtui::AskLogin(argc, argv, operatorCode, refusal);
        // A cancelled dialog gives no credentials.
        if (!given) return std::nullopt;
        return Credentials{given->first, given->second};
    };
}

bool WantsEmbeddedDefault(const HostOptions& options, const std::optional<std::filesystem::path>& file) {
    // A headless run, a chosen config file, or a database or server given on the command line
    // turns the embedded default off.
    if (options.headless || file) return false;
    for (const auto& [key, value] : options.settings)
        if (key == "database" || key == "server") return false;
    return true;
}

std::string SessionText(const HostContext& c) {
    return "Operador: " + c.operatorCode + "  |  Filial: " + c.branch +
           "  |  Data: " + c.ProcessingDate(c.branch).Format("dd/mm/yyyy") +
           "  |  Servidor: " + c.serverHost + ":" + std::to_string(c.serverPort);
}

int RunWindowed(Application& app, Host& host, const HostOptions& options, int& argc, char** argv) {
    BuildHostMenu(host);
    // With a script, the scenario runs inside the Qt renderer after the main form is shown, and
    // the desktop is not started.
    if (options.script)
        return qtui::WithQtRenderer(app, argc, argv, [&] {
            host.MainForm().Show();
            return RunScript(host, *options.script);
        });
    qtui::DesktopOptions desktop;
    desktop.session = SessionText(host.Context());
    if (options.screenshot) desktop.screenshot = options.screenshot->string();
    desktop.quitAfterScreenshot = options.quitAfterScreenshot;
    // The screen code is copied into the startup callback.
    if (options.openScreen) desktop.startup = [&host, code = *options.openScreen] { host.OpenScreen(code); };
    return qtui::RunDesktop(app, host.MainForm(), desktop, argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    // argv[0], the program's own path, is skipped.
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "quilmar: " << parsed.error << "\n" << Usage();
        // Exit code 2 is for a bad command line or bad settings. Failures to start return 1.
        return 2;
    }
    const HostOptions& options = parsed.options;
    if (options.help) {
        std::cout << Usage();
        return 0;
    }
    HostConfig config;
    auto file = ChooseConfigFile(options, std::getenv("QUILMAR_CONFIG"), ProgramDir());
    if (auto error = BuildConfig(config, options, file)) {
        std::cerr << "quilmar: " << *error << "\n";
        return 2;
    }
    if (WantsEmbeddedDefault(options, file)) {
        // The demo database in the user's data folder, served by the embedded server below.
        const auto dir = DefaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        std::error_code ec;
        // The error_code form lets the failure be reported with its reason instead of throwing.
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            std::cerr << "quilmar: the data folder " << dir.string() << " could not be made: " << ec.message()
                      << "\n";
            return 2;
        }
        // Replaces whatever database and server the defaults held.
        config.context.database = (dir / "dfe-demo.db").string();
        config.context.serverHost = kEmbeddedServer;
    }
    // The embedded default: the application server runs inside this process.
    std::unique_ptr<EmbeddedBackend> backend;
    // The backend is declared before the application and host, so it is destroyed after them and
    // keeps serving until the host is gone.
    if (config.context.serverHost == kEmbeddedServer) {
        try {
            backend = std::make_unique<EmbeddedBackend>(config.context.database, config.context.operatorCode);
        } catch (const std::exception& error) {
            std::cerr << "quilmar: the embedded server could not start: " << error.what() << "\n";
            return 1;
        }
        // The "embedded" name is replaced by the loopback address, the port the backend got and
        // its session. The host then connects as it would to a remote server, and LogIn is not
        // needed.
        config.context.serverHost = "127.0.0.1";
        config.context.serverPort = backend->Port();
        config.context.session = backend->Session();
    } else if (auto error = LogIn(config, options.headless || options.script ? AskCredentials()
                                                                             : AskInWindow(argc, argv))) {
        std::cerr << "quilmar: " << *error << "\n";
        return 1;
    }

    try {
        Application app;
        // The configuration is moved into the host and is not read again here.
        Host host(app, std::move(config));
        if (!options.headless) return RunWindowed(app, host, options, argc, argv);
        ConsoleDialogs console(std::cout);
        // Console dialogs are installed before the main form shows, so headless dialogs go to
        // standard output.
        app.SetDialogs(&console);
        host.MainForm().Show();
        if (options.script) return RunScript(host, *options.script);
        PrintContext(host);
        if (options.openScreen) {
            try {
                host.OpenScreen(*options.openScreen);
            } catch (const PackageError& error) {
                std::cerr << "quilmar: " << error.what()
                          << (error.Detail().empty() ? "" : " (" + error.Detail() + ")") << "\n";
                return 1;
            }
            // Confirms which form became active once the screen opened.
            if (Form* form = app.ActiveForm()) std::cout << "screen " << form->Name() << " open\n";
        }
        return 0;
    } catch (const std::exception& error) {
        // Nothing may end the program without saying why.
        std::cerr << "quilmar: " << error.what() << "\n";
        return 1;
    }
}
