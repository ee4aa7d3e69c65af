#pragma once

#include "host/host_config.h"

#include <functional>
#include <optional>
#include <string>

namespace dfe::host {

struct Credentials {
    std::string operatorCode;
    std::string password;
};

// Asks the operator for his code and password, showing why the last try was refused (empty the first
// time); nothing when he gives up.
using AskCredentials =
    std::function<std::optional<Credentials>(const std::string& operatorCode, const std::string& refusal)>;

// Logs the operator in at the configured server and keeps the session in the context. The password is the
// password file's first line when one is set; else `ask` is asked, again after each refusal. Without either
// no session is opened (the server then refuses the calls, saying why). Returns the reason when the login
// failed or was given up.
std::optional<std::string> LogIn(HostConfig& config, const AskCredentials& ask);

} // namespace dfe::host
