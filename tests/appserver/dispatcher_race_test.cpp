// A write retried on a second connection while its first run is still going (a client that timed out and
// reconnected to another server over the same database): both runs race for the request's record. The one
// that loses is rolled back and answers the winner's record, so the write happens once whichever wins.
#include "appserver/rpc/dispatcher.h"
#include "local_caller.h"
#include "platform/db/postgres_cluster.h"
#include "platform/db/postgres_database.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace dfe::appserver {
namespace {

class DispatcherRacePostgres : public db::testing::PostgresTest {
protected:
    void SetUp() override {
        PostgresTest::SetUp();
        if (!Started()) return;
        const std::string target = NewDatabase();
        first_ = std::make_unique<db::PostgresDatabase>(target);
        second_ = std::make_unique<db::PostgresDatabase>(target);
        first_->ExecuteScript(
            "CREATE TABLE RPC_RESPOSTA (TOKEN VARCHAR(32) PRIMARY KEY, CDCONEXAO VARCHAR(60),"
            " NMMETODO VARCHAR(60), DSRESPOSTA TEXT, DTREGISTRO TIMESTAMP, CDOPERADOR VARCHAR(12));"
            "CREATE TABLE LANC (NR INTEGER)");
        // The run that is told to wait stops after its write, before its record, until the test lets it go.
        registry_.Add("Teste.rdm", "Lanca", MethodKind::Write, [this](MethodContext& c) {
            c.Db().Execute("INSERT INTO LANC (NR) VALUES (:P_NR)", {{"P_NR", c.Arg(0)}});
            if (c.Arg(1).AsBoolean()) {
                std::unique_lock lock(mutex_);
                entered_ = true;
                changed_.notify_all();
                changed_.wait(lock, [this] { return released_; });
            }
            return c.Arg(0);
        });
    }

    static net::RpcRequest Request(int64_t number, bool waits) {
        net::RpcRequest r;
        r.token.fill(7); // the same request both times
        r.connection = "Teste.rdm";
        r.method = "Lanca";
        r.args = {{net::ArgType::Integer, false, Variant(number)},
                  {net::ArgType::Boolean, false, Variant(waits)}};
        return r;
    }
    // False when the first run never reached the method (refused before it), so the test fails, not hangs.
    bool WaitUntilEntered() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [this] { return entered_; });
    }
    void Release() {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    int64_t Count(const char* table) {
        return first_->Query(std::string("SELECT COUNT(*) FROM ") + table).rows[0].values[0].AsInteger();
    }

    std::unique_ptr<db::PostgresDatabase> first_, second_;
    MethodRegistry registry_;
    Dispatcher dispatcher_{registry_, {}, testing::kLocalCaller};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false, released_ = false;
};

TEST_F(DispatcherRacePostgres, TheRunThatLosesAnswersTheWinnersRecordAndItsWriteIsUndone) {
    net::RpcResponse slow;
    std::thread firstRun([&] { slow = dispatcher_.Dispatch(Request(1, true), *first_); });
    if (!WaitUntilEntered()) {
        firstRun.join();
        FAIL() << "the first run did not reach the method: " << slow.message;
    }
    // The retry arrives while the first run holds its transaction open, and commits first.
    const net::RpcResponse retry = dispatcher_.Dispatch(Request(2, false), *second_);
    Release();
    firstRun.join();

    ASSERT_EQ(retry.status, net::RpcStatus::Ok) << retry.message;
    ASSERT_EQ(slow.status, net::RpcStatus::Ok) << slow.message;
    EXPECT_EQ(retry.result, Variant(int64_t{2}));
    EXPECT_EQ(slow.result, Variant(int64_t{2})) << "the loser answers the winner's record";
    EXPECT_EQ(Count("LANC"), 1) << "the loser's write is rolled back";
    EXPECT_EQ(first_->Query("SELECT NR FROM LANC").rows[0].values[0].AsInteger(), 2);
    EXPECT_EQ(Count("RPC_RESPOSTA"), 1);
}

} // namespace
} // namespace dfe::appserver
