/*
 * Counts consecutive wrong passwords per operator in a failure table and turns the count into a
 * lockout time. TryPassword reads the failure row first and refuses without checking while a lock
 * is still running. Otherwise it compares the stored hash, deletes the row on success, or bumps
 * the count and, once ReleaseLockoutSeconds gives a wait, writes the lock's end into DTBLOQATE.
 * StorePassword writes a new hash and clears the row, so setting a password also lifts any lock.
 * Table names come from PasswordTables, so the same code can serve more than one pair of tables.
 */
#include "appserver/security/release_throttle.h"

#include "appserver/security/password_hash.h"

#include <cmath>
#include <optional>

namespace dfe::appserver {
namespace {

constexpr int64_t kFirstWait = 30;
constexpr int64_t kLongestWait = 15 * 60;
// DateTime is measured in days here, so seconds are converted through this factor in both
// directions.
constexpr double kSecondsPerDay = 86400.0;

struct Failures {
    int64_t count = 0;
    std::optional<DateTime> lockedUntil;
};

Failures ReadFailures(db::Database& db, const PasswordTables& tables, const std::string& operatorCode) {
    const Packet p = db.Query(std::string("SELECT QTFALHAS, DTBLOQATE FROM ") + tables.failures +
                                  " WHERE CDOPERADOR = :P_CDOPERADOR",
                              {{"P_CDOPERADOR", operatorCode}});
    Failures f;
    if (p.rows.empty()) return f;
    f.count = p.rows[0].values[0].AsInteger();
    // Rows created by CountFailure carry no DTBLOQATE until a failure earns a wait.
    if (!p.rows[0].values[1].IsNull()) f.lockedUntil = p.rows[0].values[1].AsDateTime();
    return f;
}

// One more wrong try, counted in the database so that concurrent tries all count; returns the new count.
int64_t CountFailure(db::Database& db, const PasswordTables& tables, const std::string& operatorCode) {
    const db::SqlParams who = {{"P_CDOPERADOR", operatorCode}};
    // Execute returns the number of rows changed; zero means the operator has no failure row yet,
    // so one is created with a count of one.
    if (db.Execute(std::string("UPDATE ") + tables.failures +
                       " SET QTFALHAS = QTFALHAS + 1 WHERE CDOPERADOR = :P_CDOPERADOR",
                   who) == 0)
        db.Execute(std::string("INSERT INTO ") + tables.failures +
                       " (CDOPERADOR, QTFALHAS) VALUES (:P_CDOPERADOR, 1)",
                   who);
    return ReadFailures(db, tables, operatorCode).count;
}

std::optional<std::string> StoredHash(db::Database& db, const PasswordTables& tables,
                                      const std::string& operatorCode) {
    const Packet p = db.Query(std::string("SELECT DSHASHSENHA FROM ") + tables.hashes +
                                  " WHERE CDOPERADOR = :P_CDOPERADOR",
                              {{"P_CDOPERADOR", operatorCode}});
    if (p.rows.empty() || p.rows[0].values[0].IsNull()) return std::nullopt;
    return p.rows[0].values[0].AsString();
}

std::string Count(int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

int64_t ReleaseLockoutSeconds(int64_t failures) {
    if (failures < kFreeReleaseTries) return 0;
    // Each failure past the free ones doubles the wait: 3 failures give 30 s, 4 give 60, 7 give
    // 480, and 8 would give 960, which is capped to 900.
    int64_t wait = kFirstWait;
    for (int64_t i = kFreeReleaseTries; i < failures && wait < kLongestWait; ++i)
        wait *= 2;
    return wait < kLongestWait ? wait : kLongestWait;
}

PasswordTry TryPassword(db::Database& db, const PasswordTables& tables, const std::string& operatorCode,
                        std::string_view password, DateTime now) {
    const Failures before = ReadFailures(db, tables, operatorCode);
    // A lock that has run out lets the try through. A wrong try then counts on from the old total,
    // so the next wait is twice the last, up to the cap.
    if (before.count >= kFreeReleaseTries && before.lockedUntil && now < *before.lockedUntil) {
        // A millionth of a second is subtracted before rounding up, so day-fraction rounding
        // cannot add a second: 30.0000004 s left reads as 30, not 31.
        const double left = (before.lockedUntil->Days() - now.Days()) * kSecondsPerDay;
        return {false, true, static_cast<int64_t>(std::ceil(left - 1e-6))};
    }
    const std::optional<std::string> hash = StoredHash(db, tables, operatorCode);
    bool right = false;
    if (hash)
        right = VerifyPassword(*hash, password);
    else
        SpendVerification(password);
    const db::SqlParams who = {{"P_CDOPERADOR", operatorCode}};
    if (right) {
        db.Execute(std::string("DELETE FROM ") + tables.failures + " WHERE CDOPERADOR = :P_CDOPERADOR", who);
        return {true, false, 0};
    }
    // The wait is set from the new total, so the third wrong try in a row already returns 30 s.
    const int64_t wait = ReleaseLockoutSeconds(CountFailure(db, tables, operatorCode));
    if (wait > 0)
        db.Execute(std::string("UPDATE ") + tables.failures +
                       " SET DTBLOQATE = :P_ATE WHERE CDOPERADOR = :P_CDOPERADOR",
                   {{"P_ATE", Variant(now.AddDays(static_cast<double>(wait) / kSecondsPerDay))},
                    {"P_CDOPERADOR", operatorCode}});
    return {false, false, wait};
}

void StorePassword(db::Database& db, const PasswordTables& tables, const std::string& operatorCode,
                   std::string_view password, DateTime now) {
    const db::SqlParams who = {{"P_CDOPERADOR", operatorCode}};
    // Deleting and then inserting keeps one hash row per operator, whether or not one existed
    // before.
    db.Execute(std::string("DELETE FROM ") + tables.hashes + " WHERE CDOPERADOR = :P_CDOPERADOR", who);
    db.Execute(
        std::string("INSERT INTO ") + tables.hashes +
            " (CDOPERADOR, DSHASHSENHA, DTALTERACAO) VALUES (:P_CDOPERADOR, :P_HASH, :P_DATA)",
        {{"P_CDOPERADOR", operatorCode}, {"P_HASH", HashPassword(password)}, {"P_DATA", Variant(now)}});
    // Clearing the failure row also lifts any running lock.
    db.Execute(std::string("DELETE FROM ") + tables.failures + " WHERE CDOPERADOR = :P_CDOPERADOR", who);
}

std::string WaitText(int64_t seconds) {
    // Anything below one second rounds up to one, so the text never reads zero: 0 gives "1
    // segundo", 90 gives "1 minuto e 30 segundos", and 120 gives "2 minutos".
    if (seconds < 1) seconds = 1;
    const int64_t minutes = seconds / 60, rest = seconds % 60;
    if (minutes == 0) return Count(rest, "segundo", "segundos");
    if (rest == 0) return Count(minutes, "minuto", "minutos");
    return Count(minutes, "minuto", "minutos") + " e " + Count(rest, "segundo", "segundos");
}

} // namespace dfe::appserver
