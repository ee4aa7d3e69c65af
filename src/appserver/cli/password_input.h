#pragma once

#include <istream>
#include <ostream>
#include <string>

namespace dfe::appserver {

// A new password (`dfe-server release-password`, `operator-password`), one line of `in` (its line break and
// a carriage return before it dropped). With `confirm` (a terminal) it is asked on `prompts`, twice, and
// both must agree. Throws std::runtime_error for no line, an empty password or two that differ.
std::string ReadNewPassword(std::istream& in, std::ostream& prompts, bool confirm,
                            const std::string& what = "Senha de liberação");

// A password to log in with, one line of `in`, asked on `prompts` when `terminal`.
std::string ReadPassword(std::istream& in, std::ostream& prompts, bool terminal);

} // namespace dfe::appserver
