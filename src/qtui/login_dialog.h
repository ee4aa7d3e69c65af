#pragma once

#include <optional>
#include <string>
#include <utility>

namespace dfe::qtui {

// The login dialog shown before the desktop starts: operator and password, with the server's refusal of the
// last try above them. The operator's code and password, or nothing when he cancels or there is no display
// to ask on.
std::optional<std::pair<std::string, std::string>>
AskLogin(int& argc, char** argv, const std::string& operatorCode, const std::string& refusal);

} // namespace dfe::qtui
