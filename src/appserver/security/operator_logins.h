#pragma once

#include "platform/core/date_time.h"
#include "platform/db/database.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dfe::appserver {

// The operators (OPERADOR) and their login passwords, kept only as Argon2id hashes (SENHAOPERADOR) by the
// routine of the release passwords, with the count of wrong tries in a row (FALHALOGIN). Works inside the
// caller's transaction.

struct LoginAnswer {
    bool accepted = false;
    std::string message; // what the operator is told when refused
};

// Whether `password` is the login password of `operatorCode`. After a few wrong passwords in a row, tries
// are refused unverified until a wait has passed, doubling with each further failure; the right password
// clears the count. An unknown operator, or one without a password, is refused as a wrong password is,
// after the same work.
LoginAnswer CheckLogin(db::Database& db, const std::string& operatorCode, std::string_view password,
                       DateTime now);

// Stores a new login password for a registered operator and clears his wrong tries. Throws
// std::runtime_error for an empty password or an unknown operator.
void SetLoginPassword(db::Database& db, const std::string& operatorCode, std::string_view password,
                      DateTime now);

// Registers an operator (code up to 12 characters, name up to 40); throws std::runtime_error when the code
// is taken or a value does not fit.
void AddOperator(db::Database& db, const std::string& operatorCode, const std::string& name);

// The branches the operator works at become exactly `branches`; throws std::runtime_error for an unknown
// operator or branch.
void RelateBranches(db::Database& db, const std::string& operatorCode,
                    const std::vector<std::string>& branches);

// Whether the operator works at the branch.
bool WorksAtBranch(db::Database& db, const std::string& operatorCode, const std::string& branch);

} // namespace dfe::appserver
