/*
 * Opens, resolves and closes login sessions stored in SESSAO. The client keeps the random token.
 * Every insert, lookup and delete goes through SessionKey, a 32-byte unkeyed BLAKE2b digest of the
 * token written as 64 lowercase hex digits, so the same token always finds the same row.
 */
#include "appserver/security/sessions.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace dfe::appserver {
namespace {

constexpr char kHex[] = "0123456789abcdef";

std::string SessionKey(const net::SessionToken& session) {
    std::array<unsigned char, 32> digest{};
    crypto_generichash(digest.data(), digest.size(), session.data(), session.size(), nullptr, 0);
    std::string key;
    for (unsigned char b : digest) {
        key += kHex[b >> 4];
        key += kHex[b & 15];
    }
    return key;
}

} // namespace

net::SessionToken OpenSession(db::Database& db, const std::string& operatorCode, DateTime now) {
    // sodium_init must succeed before randombytes_buf may be used; calling it on every open is
    // harmless.
    if (sodium_init() < 0)
        throw std::runtime_error("não foi possível iniciar a biblioteca de criptografia (libsodium)");
    net::SessionToken session{};
    // A new token is drawn while net::HasSession rejects it, because SessionOperator turns such a
    // token away before any lookup.
    do {
        randombytes_buf(session.data(), session.size());
    } while (!net::HasSession(session));
    db.Execute("INSERT INTO SESSAO (CDSESSAO, CDOPERADOR, DTINICIO, DTVALIDADE)"
               " VALUES (:P_SESSAO, :P_CDOPERADOR, :P_INICIO, :P_VALIDADE)",
               {{"P_SESSAO", SessionKey(session)},
                {"P_CDOPERADOR", operatorCode},
                {"P_INICIO", Variant(now)},
                {"P_VALIDADE", Variant(now.AddDays(kSessionDays))}});
    return session;
}

std::optional<std::string> SessionOperator(db::Database& db, const net::SessionToken& session, DateTime now) {
    if (!net::HasSession(session)) return std::nullopt;
    // The strict > here and the <= in PurgeExpiredSessions split the rows exactly: a session
    // expiring at now is already refused and already purgeable.
    const Packet p =
        db.Query("SELECT CDOPERADOR FROM SESSAO WHERE CDSESSAO = :P_SESSAO AND DTVALIDADE > :P_AGORA",
                 {{"P_SESSAO", SessionKey(session)}, {"P_AGORA", Variant(now)}});
    if (p.rows.empty()) return std::nullopt;
    return p.rows[0].values[0].AsString();
}

void CloseSession(db::Database& db, const net::SessionToken& session) {
    db.Execute("DELETE FROM SESSAO WHERE CDSESSAO = :P_SESSAO", {{"P_SESSAO", SessionKey(session)}});
}

int64_t PurgeExpiredSessions(db::Database& db, DateTime now) {
    return db.Execute("DELETE FROM SESSAO WHERE DTVALIDADE <= :P_AGORA", {{"P_AGORA", Variant(now)}});
}

} // namespace dfe::appserver
