/*
 * Wraps the shared password routine from release_throttle for operator logins, pointing it at the
 * login tables, and keeps the operator and branch-relation rows. CheckLogin turns a password try
 * into the text shown to the operator, while the other functions validate their input and throw
 * std::runtime_error before writing.
 */
#include "appserver/security/operator_logins.h"

#include "appserver/security/release_throttle.h"
#include "platform/core/text.h"

#include <algorithm>
#include <stdexcept>

namespace dfe::appserver {
namespace {

// Password hashes and wrong-try counts live in these two tables, which are passed to TryPassword
// and StorePassword.
constexpr PasswordTables kLoginTables{"SENHAOPERADOR", "FALHALOGIN"};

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
    const PasswordTry tried = TryPassword(db, kLoginTables, operatorCode, password, now);
    // A locked account gets only the wait; a wrong password gets the plain refusal, plus the wait
    // when this failure started one.
    if (tried.locked) return {false, WaitMessage(tried.waitSeconds)};
    if (!tried.right) {
        if (tried.waitSeconds == 0) return {false, "Operador ou senha inválidos."};
        return {false, "Operador ou senha inválidos. " + WaitMessage(tried.waitSeconds)};
    }
    return {true, ""};
}

void SetLoginPassword(db::Database& db, const std::string& operatorCode, std::string_view password,
                      DateTime now) {
    if (password.empty()) throw std::runtime_error("a senha não pode ser vazia");
    // Checked before storing, so no hash is kept for an unregistered operator.
    RequireOperator(db, operatorCode);
    StorePassword(db, kLoginTables, operatorCode, password, now);
}

void AddOperator(db::Database& db, const std::string& operatorCode, const std::string& name) {
    if (operatorCode.empty() || text::Length(operatorCode) > 12)
        throw std::runtime_error("o código do operador deve ter de 1 a 12 caracteres");
    if (name.empty() || text::Length(name) > 40)
        throw std::runtime_error("o nome do operador deve ter de 1 a 40 caracteres");
    // A code that is already taken is refused by this lookup before any insert.
    if (Exists(db, "SELECT 1 FROM OPERADOR WHERE CDOPERADOR = :P_CODIGO", operatorCode))
        throw std::runtime_error("operador já cadastrado: " + operatorCode);
    db.Execute("INSERT INTO OPERADOR (CDOPERADOR, NMOPERADOR) VALUES (:P_CDOPERADOR, :P_NOME)",
               {{"P_CDOPERADOR", operatorCode}, {"P_NOME", name}});
}

void RelateBranches(db::Database& db, const std::string& operatorCode,
                    const std::vector<std::string>& branches) {
    RequireOperator(db, operatorCode);
    // Sorted and deduplicated so a branch listed twice is inserted once: {"02","01","02"} becomes
    // {"01","02"}.
    std::vector<std::string> related = branches;
    std::sort(related.begin(), related.end());
    related.erase(std::unique(related.begin(), related.end()), related.end());
    // Every branch is checked before the delete below, so an unknown branch throws before the
    // current relations are touched.
    for (const std::string& branch : related) {
        if (!Exists(db, "SELECT 1 FROM FILIAL WHERE CDFILIAL = :P_CODIGO", branch))
            throw std::runtime_error("filial não cadastrada: " + branch);
    }
    // Replaces rather than merges: an empty list leaves the operator with no branches.
    db.Execute("DELETE FROM FILIOPER WHERE CDOPERADOR = :P_CDOPERADOR", {{"P_CDOPERADOR", operatorCode}});
    for (const std::string& branch : related) {
        db.Execute("INSERT INTO FILIOPER (CDFILIAL, CDOPERADOR) VALUES (:P_CDFILIAL, :P_CDOPERADOR)",
                   {{"P_CDFILIAL", branch}, {"P_CDOPERADOR", operatorCode}});
    }
}

bool WorksAtBranch(db::Database& db, const std::string& operatorCode, const std::string& branch) {
    // True when a FILIOPER row pairs the two codes.
    return !db.Query("SELECT 1 FROM FILIOPER WHERE CDFILIAL = :P_CDFILIAL AND CDOPERADOR = :P_CDOPERADOR",
                     {{"P_CDFILIAL", branch}, {"P_CDOPERADOR", operatorCode}})
                .rows.empty();
}

} // namespace dfe::appserver
