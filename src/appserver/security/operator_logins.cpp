#include "appserver/security/operator_logins.h"

#include "appserver/security/password_hash.h"
#include "appserver/security/release_throttle.h"
#include "platform/core/text.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace dfe::appserver {
namespace {

constexpr double kSecondsPerDay = 86400.0;

struct Failures {
    int64_t count = 0;
    std::optional<DateTime> lockedUntil;
};

Failures ReadFailures(db::Database& db, const std::string& operatorCode) {
    const Packet p = db.Query("SELECT QTFALHAS, DTBLOQATE FROM FALHALOGIN WHERE CDOPERADOR = :P_CDOPERADOR",
                              {{"P_CDOPERADOR", operatorCode}});
    Failures f;
    if (p.rows.empty()) return f;
    f.count = p.rows[0].values[0].AsInteger();
    if (!p.rows[0].values[1].IsNull()) f.lockedUntil = p.rows[0].values[1].AsDateTime();
    return f;
}

// Counted in the database, so that tries on several connections at once all count.
int64_t CountFailure(db::Database& db, const std::string& operatorCode) {
    const db::SqlParams who = {{"P_CDOPERADOR", operatorCode}};
    if (db.Execute("UPDATE FALHALOGIN SET QTFALHAS = QTFALHAS + 1 WHERE CDOPERADOR = :P_CDOPERADOR", who) ==
        0)
        db.Execute("INSERT INTO FALHALOGIN (CDOPERADOR, QTFALHAS) VALUES (:P_CDOPERADOR, 1)", who);
    return ReadFailures(db, operatorCode).count;
}

std::optional<std::string> StoredHash(db::Database& db, const std::string& operatorCode) {
    const Packet p = db.Query("SELECT DSHASHSENHA FROM SENHAOPERADOR WHERE CDOPERADOR = :P_CDOPERADOR",
                              {{"P_CDOPERADOR", operatorCode}});
    if (p.rows.empty() || p.rows[0].values[0].IsNull()) return std::nullopt;
    return p.rows[0].values[0].AsString();
}

std::string WaitMessage(int64_t seconds) {
    return "Entrada bloqueada por tentativas inválidas. Aguarde " + WaitText(seconds) +
           " para tentar novamente.";
}

bool Exists(db::Database& db, const char* sql, const std::string& code) {
    return !db.Query(sql, {{"P_CODIGO", code}}).rows.empty();
}

void RequireOperator(db::Database& db, const std::string& operatorCode) {
    if (!Exists(db, "SELECT 1 FROM OPERADOR WHERE CDOPERADOR = :P_CODIGO", operatorCode))
        throw std::runtime_error("operador não cadastrado: " + operatorCode);
}

} // namespace

LoginAnswer CheckLogin(db::Database& db, const std::string& operatorCode, std::string_view password,
                       DateTime now) {
    const Failures before = ReadFailures(db, operatorCode);
    if (before.count >= kFreeReleaseTries && before.lockedUntil && now < *before.lockedUntil) {
        const double left = (before.lockedUntil->Days() - now.Days()) * kSecondsPerDay;
        return {false, WaitMessage(static_cast<int64_t>(std::ceil(left - 1e-6)))};
    }
    const std::optional<std::string> hash = StoredHash(db, operatorCode);
    bool right = false;
    if (hash)
        right = VerifyPassword(*hash, password);
    else
        SpendVerification(password);
    if (!right) {
        const int64_t failures = CountFailure(db, operatorCode);
        const int64_t wait = ReleaseLockoutSeconds(failures);
        if (wait == 0) return {false, "Operador ou senha inválidos."};
        db.Execute("UPDATE FALHALOGIN SET DTBLOQATE = :P_ATE WHERE CDOPERADOR = :P_CDOPERADOR",
                   {{"P_ATE", Variant(now.AddDays(static_cast<double>(wait) / kSecondsPerDay))},
                    {"P_CDOPERADOR", operatorCode}});
        return {false, "Operador ou senha inválidos. " + WaitMessage(wait)};
    }
    db.Execute("DELETE FROM FALHALOGIN WHERE CDOPERADOR = :P_CDOPERADOR", {{"P_CDOPERADOR", operatorCode}});
    return {true, ""};
}

void SetLoginPassword(db::Database& db, const std::string& operatorCode, std::string_view password,
                      DateTime now) {
    if (password.empty()) throw std::runtime_error("a senha não pode ser vazia");
    RequireOperator(db, operatorCode);
    const db::SqlParams who = {{"P_CDOPERADOR", operatorCode}};
    db.Execute("DELETE FROM SENHAOPERADOR WHERE CDOPERADOR = :P_CDOPERADOR", who);
    db.Execute(
        "INSERT INTO SENHAOPERADOR (CDOPERADOR, DSHASHSENHA, DTALTERACAO)"
        " VALUES (:P_CDOPERADOR, :P_HASH, :P_DATA)",
        {{"P_CDOPERADOR", operatorCode}, {"P_HASH", HashPassword(password)}, {"P_DATA", Variant(now)}});
    db.Execute("DELETE FROM FALHALOGIN WHERE CDOPERADOR = :P_CDOPERADOR", who);
}

void AddOperator(db::Database& db, const std::string& operatorCode, const std::string& name) {
    if (operatorCode.empty() || text::Length(operatorCode) > 12)
        throw std::runtime_error("o código do operador deve ter de 1 a 12 caracteres");
    if (name.empty() || text::Length(name) > 40)
        throw std::runtime_error("o nome do operador deve ter de 1 a 40 caracteres");
    if (Exists(db, "SELECT 1 FROM OPERADOR WHERE CDOPERADOR = :P_CODIGO", operatorCode))
        throw std::runtime_error("operador já cadastrado: " + operatorCode);
    db.Execute("INSERT INTO OPERADOR (CDOPERADOR, NMOPERADOR) VALUES (:P_CDOPERADOR, :P_NOME)",
               {{"P_CDOPERADOR", operatorCode}, {"P_NOME", name}});
}

void RelateBranches(db::Database& db, const std::string& operatorCode,
                    const std::vector<std::string>& branches) {
    RequireOperator(db, operatorCode);
    std::vector<std::string> related = branches;
    std::sort(related.begin(), related.end());
    related.erase(std::unique(related.begin(), related.end()), related.end());
    for (const std::string& branch : related) {
        if (!Exists(db, "SELECT 1 FROM FILIAL WHERE CDFILIAL = :P_CODIGO", branch))
            throw std::runtime_error("filial não cadastrada: " + branch);
    }
    db.Execute("DELETE FROM FILIOPER WHERE CDOPERADOR = :P_CDOPERADOR", {{"P_CDOPERADOR", operatorCode}});
    for (const std::string& branch : related) {
        db.Execute("INSERT INTO FILIOPER (CDFILIAL, CDOPERADOR) VALUES (:P_CDFILIAL, :P_CDOPERADOR)",
                   {{"P_CDFILIAL", branch}, {"P_CDOPERADOR", operatorCode}});
    }
}

bool WorksAtBranch(db::Database& db, const std::string& operatorCode, const std::string& branch) {
    return !db.Query("SELECT 1 FROM FILIOPER WHERE CDFILIAL = :P_CDFILIAL AND CDOPERADOR = :P_CDOPERADOR",
                     {{"P_CDFILIAL", branch}, {"P_CDOPERADOR", operatorCode}})
                .rows.empty();
}

} // namespace dfe::appserver
