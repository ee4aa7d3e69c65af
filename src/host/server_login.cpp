/*
 * Opens the server session for the host. With a password file set, it makes one login using the
 * file's first line and the configured operator code. Otherwise it calls the ask callback in a
 * loop, retries after each server refusal or connection error and passes the reason to the next
 * ask. A successful login stores the session text in the context, and a failure comes back as the
 * reason text.
 */
#include "host/server_login.h"

#include "platform/core/text.h"
#include "platform/net/net_errors.h"
#include "platform/net/session_login.h"

#include <fstream>

namespace dfe::host {
namespace {

std::optional<std::string> ReadPasswordFile(const std::filesystem::path& file, std::string& password) {
    std::ifstream in(file);
    if (!in || !std::getline(in, password)) return "the password file " + file.string() + " cannot be read";
    // Drops a trailing carriage return, so a password file saved with CRLF line ends still logs in
    // with the right password.
    if (!password.empty() && password.back() == '\r') password.pop_back();
    return std::nullopt;
}

} // namespace

std::optional<std::string> LogIn(HostConfig& config, const AskCredentials& ask) {
    HostContext& c = config.context;
    if (config.passwordFile) {
        std::string password;
        if (auto error = ReadPasswordFile(*config.passwordFile, password)) return error;
        try {
            c.session = net::SessionText(
                net::Login(c.serverHost, c.serverPort, c.operatorCode, password, c.serverTrustFile));
            return std::nullopt;
        } catch (const std::exception& e) {
            return "login at " + c.serverHost + ":" + std::to_string(c.serverPort) + " refused: " + e.what();
        }
    }
    if (!ask) return std::nullopt;
    std::string refusal;
    for (;;) {
        std::optional<Credentials> given = ask(c.operatorCode, refusal);
        if (!given) return "login given up";
        const std::string operatorCode = text::Upper(text::Trim(given->operatorCode));
        try {
            c.session = net::SessionText(
                net::Login(c.serverHost, c.serverPort, operatorCode, given->password, c.serverTrustFile));
            c.operatorCode = operatorCode;
            return std::nullopt;
        } catch (const net::ServerRefusal& e) {
            refusal = e.what();
        } catch (const net::ConnectionError& e) {
            refusal = e.what();
        }
    }
}

} // namespace dfe::host
