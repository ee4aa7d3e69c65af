/*
 * Reads passwords one line at a time from a stream, writing prompts only when asked to. A new
 * password must not be empty. When confirmed, it is read a second time and compared. The second
 * copy is always wiped, and the first is wiped too when the two differ.
 */
#include "appserver/cli/password_input.h"

#include "platform/core/text.h"

#include <sodium.h>

#include <stdexcept>

namespace dfe::appserver {
namespace {

std::string ReadLine(std::istream& in, std::ostream& prompts, bool confirm, const char* prompt) {
    if (confirm) prompts << prompt << std::flush;
    std::string line;
    const bool read = static_cast<bool>(std::getline(in, line));
    if (confirm) prompts << "\n";
    if (!read) throw std::runtime_error("nenhuma senha na entrada padrão");
    // Drops the carriage return that CRLF input leaves, so "abc\r" reads as "abc".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

} // namespace

std::string ReadNewPassword(std::istream& in, std::ostream& prompts, bool confirm, const std::string& what) {
    std::string password = ReadLine(in, prompts, confirm, (what + ": ").c_str());
    if (password.empty()) throw std::runtime_error("a " + text::Lower(what) + " não pode ser vazia");
    if (!confirm) return password;
    std::string again = ReadLine(in, prompts, confirm, "Repita a senha: ");
    const bool same = again == password;
    // The copy is wiped before either outcome, so no second plaintext copy outlives the
    // comparison.
    sodium_memzero(again.data(), again.size());
    if (!same) {
        sodium_memzero(password.data(), password.size());
        throw std::runtime_error("as senhas digitadas não conferem");
    }
    return password;
}

std::string ReadPassword(std::istream& in, std::ostream& prompts, bool terminal) {
    return ReadLine(in, prompts, terminal, "Senha: ");
}

} // namespace dfe::appserver
