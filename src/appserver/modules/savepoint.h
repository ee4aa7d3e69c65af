#pragma once

// A savepoint inside a method's transaction: a write that refuses takes back its own work and still commits
// its answer's record.

#include "platform/db/database.h"

#include <string>

namespace dfe::appserver {

class Savepoint {
public:
    Savepoint(db::Database& db, std::string name) : db_(db), name_(std::move(name)) {
        db_.ExecuteScript("SAVEPOINT " + name_);
    }
    void Release() { db_.ExecuteScript("RELEASE SAVEPOINT " + name_); }
    void Undo() {
        db_.ExecuteScript("ROLLBACK TO SAVEPOINT " + name_);
        Release();
    }
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

private:
    db::Database& db_;
    std::string name_;
};

} // namespace dfe::appserver
