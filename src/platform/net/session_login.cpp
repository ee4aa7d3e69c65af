/*
 * Converts session tokens to and from 32 lowercase hexadecimal digits and runs the login and
 * logout calls. Each call uses its own short-lived connection to the session module. Both aim that
 * connection with refusals thrown as ServerRefusal, so a wrong password surfaces as an exception
 * instead of an error answer.
 */
#include "platform/net/session_login.h"

#include "platform/net/connection_names.h"
#include "platform/net/net_connection.h"
#include "platform/net/net_errors.h"

namespace dfe::net {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// Both letter cases are accepted, so lowercase text from SessionText and uppercase hex both parse;
// -1 marks any other character.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void Aim(TNetConnection& c, const std::string& host, int port, const std::string& trustFile) {
    c.SetHost(host);
    c.SetPort(port);
    c.SetThrowException(true);
    c.SetTrustFile(trustFile);
}

} // namespace

std::string SessionText(const SessionToken& session) {
    if (!HasSession(session)) return {};
    std::string out;
    for (uint8_t b : session) {
        // High nibble first: the byte 0xA3 becomes "a3".
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

std::optional<SessionToken> ParseSessionText(std::string_view text) {
    SessionToken session{};
    // Empty text is the textual form of no session, mirroring what SessionText returns for one.
    if (text.empty()) return session;
    if (text.size() != session.size() * 2) return std::nullopt;
    for (size_t i = 0; i < session.size(); ++i) {
        const int hi = HexValue(text[2 * i]), lo = HexValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        session[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return session;
}

SessionToken Login(const std::string& host, int port, const std::string& operatorCode,
                   const std::string& password, const std::string& trustFile) {
    TNetConnection c(kSessao);
    Aim(c, host, port, trustFile);
    c.Connect();
    const Variant answer = c.Call(kLogin, CallArgs().Str(operatorCode).Str(password));
    const auto session = answer.Type() == VariantType::String ? ParseSessionText(answer.StringRef())
                                                              : std::optional<SessionToken>();
    // A non-string answer, malformed text or a token with no nonzero byte all count as a broken
    // answer, not as a login.
    if (!session || !HasSession(*session)) throw ConnectionError("Resposta inválida do servidor ao entrar");
    return *session;
}

void Logout(const std::string& host, int port, const SessionToken& session,
            const std::string& trustFile) noexcept {
    // Every exception, connection failures included, is swallowed to honour the noexcept
    // signature.
    try {
        TNetConnection c(kSessao);
        Aim(c, host, port, trustFile);
        c.SetSession(session);
        c.Connect();
        c.Call(kLogout);
    } catch (...) {
    }
}

} // namespace dfe::net
