#pragma once

#include "platform/core/date_time.h"
#include "platform/db/database.h"
#include "platform/net/rpc_message.h"

#include <optional>
#include <string>

namespace dfe::appserver {

// Sessions opened by a login (SESSAO). The token is 128 random bits that only the client holds; the table
// keeps a hash of it, so that a reader of the database cannot take a session over. Works inside the
// caller's transaction.

// A working day and some: a clerk logs in once a shift.
inline constexpr double kSessionDays = 0.5;

net::SessionToken OpenSession(db::Database& db, const std::string& operatorCode, DateTime now);
// The operator of a session that is open and not expired.
std::optional<std::string> SessionOperator(db::Database& db, const net::SessionToken& session, DateTime now);
void CloseSession(db::Database& db, const net::SessionToken& session);
// Drops the sessions expired before `now`; returns how many.
int64_t PurgeExpiredSessions(db::Database& db, DateTime now);

} // namespace dfe::appserver
