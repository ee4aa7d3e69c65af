#pragma once

#include "platform/net/rpc_message.h"

#include <optional>
#include <string>
#include <string_view>

namespace dfe::net {

// A session token as text (32 hexadecimal digits), as hosts hand it to their modules; empty for none.
std::string SessionText(const SessionToken& session);
// Nothing for text that is not such a token; all zero for empty text.
std::optional<SessionToken> ParseSessionText(std::string_view text);

// Logs the operator in at the server (over TLS when `trustFile` names the certificates to trust): the new
// session. A wrong password throws ServerRefusal with the server's text; an unreachable server or an
// untrusted certificate, ConnectionError.
SessionToken Login(const std::string& host, int port, const std::string& operatorCode,
                   const std::string& password, const std::string& trustFile = {});
// Ends the session; failures are ignored (the session expires by itself).
void Logout(const std::string& host, int port, const SessionToken& session,
            const std::string& trustFile = {}) noexcept;

} // namespace dfe::net
