/*
 * Turns the program's argument list into HostOptions. Plain flags set fields directly, while the
 * value options other than the script, config, open and screenshot paths become (key, value)
 * settings, kept in command-line order. ChooseConfigFile picks the settings file, and BuildConfig
 * loads it before applying those settings, so the command line overrides the file.
 */
#include "host/command_line.h"

#include <map>

namespace dfe::host {
namespace {

// Options that take a value and the setting each one is.
const std::map<std::string, std::string>& ValueOptions() {
    // Each option maps to the key ApplySetting knows. For example, "--date" becomes
    // processing_date.
    static const std::map<std::string, std::string> options{
        {"--operator", "operator"},           {"--branch", "branch"},
        {"--date", "processing_date"},        {"--server", "server"},
        {"--database", "database"},           {"--packages", "packages"},
        {"--password-file", "password_file"}, {"--server-ca", "server_ca"},
    };
    return options;
}

} // namespace

std::string Usage() {
    return "usage: quilmar [options]\n"
           "  --headless            run without a window (no Qt at all)\n"
           "  --screenshot FILE     write a PNG of the window once it is up\n"
           "  --quit-after-screenshot  exit right after the screenshot (0 when it was written)\n"
           "  --script FILE         run a scenario and exit with 0 when it passes, 1 when it fails\n"
           "  --open CODE           open a screen of the menu (DFE11000)\n"
           "  --config FILE         settings file (default: $QUILMAR_CONFIG, else quilmar.conf next to "
           "quilmar)\n"
           "  --operator CODE       operator of the session\n"
           "  --branch CODE         branch in process\n"
           "  --date DD/MM/YYYY     processing date\n"
           "  --fixed-branch        run modules for the branch in process only\n"
           "  --server HOST:PORT    application server\n"
           "  --database PATH       database location\n"
           "  --password-file FILE  the operator's password for the server's login (its first line)\n"
           "  --server-ca FILE      talk TLS to the server, trusting the certificates of FILE (PEM)\n"
           "  --packages DIR        folder of module packages (searched before the program's own)\n"
           "  --screen CODE=PKG:FN  add a screen to the menu\n"
           "  --set KEY=VALUE       any setting of the config file\n"
           "  --help                this text\n";
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    HostOptions& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Consumes the next argument by advancing i, so the loop skips it. At the end of the list
        // it records the error instead, and the caller returns.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                result.error = arg + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--quit-after-screenshot") {
            o.quitAfterScreenshot = true;
        } else if (arg == "--fixed-branch") {
            // Stored as a setting, so it goes through the same check as the config file's key.
            o.settings.emplace_back("fixed_branch", "yes");
        } else if (arg == "--script" || arg == "--config" || arg == "--open" || arg == "--screen" ||
                   arg == "--set" || arg == "--screenshot") {
            auto v = value();
            // Returns at the first error with the options gathered so far. main checks the error
            // before using them.
            if (!v) return result;
            if (arg == "--screenshot")
                o.screenshot = *v;
            else if (arg == "--script")
                o.script = *v;
            else if (arg == "--config")
                o.configFile = *v;
            else if (arg == "--open")
                o.openScreen = *v;
            else {
                auto equals = v->find('=');
                // A leading '=' is refused so the key is never empty, while the value may be.
                // Example: "--set branch=12" adds ("branch", "12"), and "--screen X=Pkg:Fn" adds
                // ("screen.X", "Pkg:Fn").
                if (equals == std::string::npos || equals == 0) {
                    result.error =
                        arg + " needs " + (arg == "--screen" ? "CODE=Package:Creator" : "KEY=VALUE");
                    return result;
                }
                std::string key = v->substr(0, equals);
                o.settings.emplace_back(arg == "--screen" ? "screen." + key : key, v->substr(equals + 1));
            }
        } else if (auto it = ValueOptions().find(arg); it != ValueOptions().end()) {
            auto v = value();
            if (!v) return result;
            o.settings.emplace_back(it->second, *v);
        } else {
            // Anything unrecognized ends parsing, positional arguments included.
            result.error = "unknown option " + arg;
            return result;
        }
    }
    return result;
}

std::optional<std::filesystem::path> ChooseConfigFile(const HostOptions& options,
                                                      const char* environmentValue,
                                                      const std::filesystem::path& programDir) {
    if (options.configFile) return options.configFile;
    // The environment value counts only when it is set and not empty.
    if (environmentValue && *environmentValue) return std::filesystem::path(environmentValue);
    auto beside = programDir / "quilmar.conf";
    std::error_code ec;
    // The error_code form means a path that cannot be examined counts as no file, instead of
    // throwing.
    if (std::filesystem::is_regular_file(beside, ec)) return beside;
    return std::nullopt;
}

std::optional<std::string> BuildConfig(HostConfig& config, const HostOptions& options,
                                       const std::optional<std::filesystem::path>& file) {
    // The file is applied first, so command-line settings override it. A file error stops before
    // any command-line setting is applied.
    if (file)
        if (auto error = LoadConfigFile(config, *file)) return error;
    for (const auto& [key, value] : options.settings)
        if (auto error = ApplySetting(config, key, value)) return "command line: " + *error;
    return std::nullopt;
}

} // namespace dfe::host
