/*
 * Checks and sets the release password that lets an operator release postings in a branch.
 * ConfirmRelease runs the throttled check in TryPassword against the release tables, and only
 * after a right password looks up the operator's entitlement in OPERLIBERAFIL, turning each
 * outcome into the message the operator reads. SetReleasePassword validates everything before it
 * writes, stores the new hash through StorePassword and, when a branch list is given, replaces the
 * operator's entitlements with it.
 */
#include "appserver/security/release_passwords.h"

#include "appserver/security/release_throttle.h"

#include <algorithm>
#include <stdexcept>

namespace dfe::appserver {
namespace {

constexpr PasswordTables kReleaseTables{"SENHALIBERACAO", "FALHASENHALIB"};

bool MayRelease(db::Database& db, const std::string& operatorCode, const std::string& branch) {
    return !db.Query(
                  "SELECT 1 FROM OPERLIBERAFIL WHERE CDOPERADOR = :P_CDOPERADOR AND CDFILIAL = :P_CDFILIAL",
                  {{"P_CDOPERADOR", operatorCode}, {"P_CDFILIAL", branch}})
                .rows.empty();
}

std::string WaitMessage(int64_t seconds) {
    return "Senha de liberação bloqueada por tentativas inválidas. Aguarde " + WaitText(seconds) +
           " para tentar novamente.";
}

bool Exists(db::Database& db, const char* sql, const std::string& code) {
    return !db.Query(sql, {{"P_CODIGO", code}}).rows.empty();
}

} // namespace

ReleaseAnswer ConfirmRelease(db::Database& db, const std::string& operatorCode, std::string_view password,
                             const std::string& branch, DateTime now) {
    const PasswordTry tried = TryPassword(db, kReleaseTables, operatorCode, password, now);
    // While locked, the password was never compared, so the answer names only the time left and
    // says nothing of right or wrong.
    if (tried.locked) return {false, WaitMessage(tried.waitSeconds)};
    if (!tried.right) {
        // The first wrong tries cost no wait, so the message then says only that the password is
        // wrong.
        if (tried.waitSeconds == 0) return {false, "Senha de liberação inválida."};
        return {false, "Senha de liberação inválida. " + WaitMessage(tried.waitSeconds)};
    }
    // Entitlement is checked only after a right password, so a wrong one always counts as a
    // failure, whatever the branch.
    if (!MayRelease(db, operatorCode, branch))
        return {false, "Operador não autorizado a liberar lançamentos na filial " + branch + "."};
    return {true, ""};
}

void SetReleasePassword(db::Database& db, const std::string& operatorCode, std::string_view password,
                        const std::optional<std::vector<std::string>>& branches, DateTime now) {
    if (password.empty()) throw std::runtime_error("a senha de liberação não pode ser vazia");
    if (!Exists(db, "SELECT 1 FROM OPERADOR WHERE CDOPERADOR = :P_CODIGO", operatorCode))
        throw std::runtime_error("operador não cadastrado: " + operatorCode);
    std::vector<std::string> entitled;
    if (branches) {
        entitled = *branches;
        // Sorting and dropping repeats leaves each branch once, so the inserts below never add the
        // same pair twice.
        std::sort(entitled.begin(), entitled.end());
        entitled.erase(std::unique(entitled.begin(), entitled.end()), entitled.end());
        // Every branch is checked before anything is written, so an unknown branch leaves both the
        // password and the old entitlements as they were.
        for (const std::string& branch : entitled) {
            if (!Exists(db, "SELECT 1 FROM FILIAL WHERE CDFILIAL = :P_CODIGO", branch))
                throw std::runtime_error("filial não cadastrada: " + branch);
        }
    }
    StorePassword(db, kReleaseTables, operatorCode, password, now);
    // A missing list leaves the entitlements untouched, while an empty list deletes them all.
    if (!branches) return;
    db.Execute("DELETE FROM OPERLIBERAFIL WHERE CDOPERADOR = :P_CDOPERADOR",
               {{"P_CDOPERADOR", operatorCode}});
    for (const std::string& branch : entitled) {
        db.Execute("INSERT INTO OPERLIBERAFIL (CDOPERADOR, CDFILIAL) VALUES (:P_CDOPERADOR, :P_CDFILIAL)",
                   {{"P_CDOPERADOR", operatorCode}, {"P_CDFILIAL", branch}});
    }
}

} // namespace dfe::appserver
