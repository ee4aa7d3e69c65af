#pragma once

// Wrong passwords in a row, login and release alike: each further wrong try after the free ones costs a wait.

#include "platform/core/date_time.h"
#include "platform/db/database.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace dfe::appserver {

// Wrong release passwords in a row that are let through without waiting.
inline constexpr int64_t kFreeReleaseTries = 3;

// The wait, in seconds, after `failures` consecutive wrong passwords: none before the third, then 30 s,
// doubling with each further failure up to 15 minutes.
int64_t ReleaseLockoutSeconds(int64_t failures);

// A wait as the operator reads it: "30 segundos", "1 minuto e 30 segundos", "15 minutos".
std::string WaitText(int64_t seconds);

// Where one kind of password keeps its hashes (CDOPERADOR, DSHASHSENHA) and its wrong tries in a row
// (CDOPERADOR, QTFALHAS, DTBLOQATE). Names of the product's own tables, never of input.
struct PasswordTables {
    const char* hashes;
    const char* failures;
};

// One try of an operator's password. While locked, the password is not even checked and `waitSeconds` is what
// is left of the wait; after a wrong password, it is the wait that password now costs (0: none). An operator
// without a password costs the same work and is simply wrong. A right password forgets the wrong tries.
struct PasswordTry {
    bool right = false;
    bool locked = false;
    int64_t waitSeconds = 0;
};
PasswordTry TryPassword(db::Database& db, const PasswordTables& tables, const std::string& operatorCode,
                        std::string_view password, DateTime now);

// Sets an operator's password of this kind (its hash replaces the old one) and forgets its wrong tries.
void StorePassword(db::Database& db, const PasswordTables& tables, const std::string& operatorCode,
                   std::string_view password, DateTime now);

} // namespace dfe::appserver
