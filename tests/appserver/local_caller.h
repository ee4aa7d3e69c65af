#pragma once

#include "appserver/rpc/dispatcher.h"
#include "appserver/security/sessions.h"
#include "appserver/server/embedded_server.h"
#include "platform/db/database.h"

namespace dfe::appserver::testing {

// The tests' calls without a session run as the demo's administrator, as the in-process server runs them.
inline const CallerPolicy kLocalCaller{kDemoOperator};

// The demo passwords the README gives.
inline constexpr const char* kAdminPassword = "Admin#2026";

// A session of the demo's administrator opened straight in the database, as his login would: tests of a
// served database spend no password hash on it.
inline net::SessionToken AdminSession(db::Database& db) {
    db::Transaction tx(db, db::TransactionMode::Write);
    const net::SessionToken session = OpenSession(db, kDemoOperator, DateTime::Now());
    tx.Commit();
    return session;
}

} // namespace dfe::appserver::testing
