// The deletion under failure: a server killed mid-way leaves each posting wholly there or wholly gone, and
// the same answers on PostgreSQL as on SQLite.
#include "appserver/modules/all_methods.h"
#include "appserver/modules/closing_checks.h"
#include "appserver/schema/schema_files.h"
#include "appserver/schema/schema_migrator.h"
#include "appserver/server/embedded_server.h"
#include "appserver/server/tcp_server.h"
#include "closing_draft.h"
#include "deletion_draft.h"
#include "local_caller.h"
#include "platform/db/postgres_cluster.h"
#include "platform/net/check_result.h"
#include "platform/net/connection_names.h"
#include "platform/net/net_connection.h"
#include "platform/net/net_errors.h"
#include "platform/net/request_token.h"
#include "server_process.h"
#include "temp_database.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <random>
#include <thread>

namespace dfe::appserver {
namespace {

// Passes the raw answer through CheckResultServ and turns its data packet into rows; the deletion
// tests read an empty row set as a clean answer and rows as reported problems, as with the single
// row for the negative stock or the sample.
Packet AnswerRows(const Variant& answer) {
    return FromDataPacket(net::CheckResultServ(answer).AsPacket());
}

// Scans the closing answer for the row whose CDERRO holds NRLANCTONF and returns that row's
// CDOBJETO as the new posting number; with no such row it returns an empty string, which every
// caller asserts against, so a closing that produced no number fails at once.
std::string ClosedNumber(const Packet& p) {
    const int c = p.FieldIndex("CDERRO"), o = p.FieldIndex("CDOBJETO");
    for (const PacketRow& r : p.rows)
        if (r.values[static_cast<size_t>(c)].AsString() == "NRLANCTONF")
            return r.values[static_cast<size_t>(o)].AsString();
    return {};
}

// Takes the first column of the first row as a number, giving 0 both for no rows and for NULL, so
// a SUM over nothing compares like a zero count.
double Scalar(db::Database& db, const std::string& sql, const db::SqlParams& params = {}) {
    const Packet p = db.Query(sql, params);
    return p.rows.empty() || p.rows[0].values[0].IsNull() ? 0 : p.rows[0].values[0].AsFloat();
}

// How much of the posting is stored: every part of a closed three-item purchase (header, items, taxes,
// installments, titles, book, stock movements), each counted.
std::vector<double> Parts(db::Database& db, const std::string& number) {
    // Every query binds the same :N; stock movements reach the posting only through their
    // LANCESTOQUE header, hence the join on branch and movement number, with the header's
    // CDFILLANC and NRLANCTONF picking the posting.
    const db::SqlParams key = {{"N", number}};
    std::vector<double> out;
    for (const char* sql : {"SELECT COUNT(*) FROM NOTAFISCAL WHERE CDFILIAL = '0001' AND NRLANCTONF = :N",
                            "SELECT COUNT(*) FROM ITEMPRODUTO WHERE CDFILIAL = '0001' AND NRLANCTONF = :N",
                            "SELECT COUNT(*) FROM ITEMPROIMPOS WHERE CDFILIAL = '0001' AND NRLANCTONF = :N",
                            "SELECT COUNT(*) FROM CONTAPAGAR WHERE CDFILIAL = '0001' AND NRLANCTONF = :N",
                            "SELECT COUNT(*) FROM TITULOPAGAR WHERE CDFILIAL = '0001' AND NRLANCTONF = :N",
                            "SELECT COUNT(*) FROM LIVROENTRADA WHERE CDFILIAL = '0001' AND NRLANCTONF = :N",
                            "SELECT COUNT(*) FROM ITLANCESTOQUE M JOIN LANCESTOQUE L ON L.CDFILIAL = "
                            "M.CDFILIAL AND L.NRLANCESTQ ="
                            " M.NRLANCESTQ WHERE L.CDFILLANC = '0001' AND L.NRLANCTONF = :N"})
        out.push_back(Scalar(db, sql, key));
    // The counts come back in the order of the queries, which kWhole and kGone follow position by
    // position.
    return out;
}

// A closed three-item purchase in Parts' order: one header, three items, nine tax rows, two
// installments, two titles, one book row, three stock movements; comparing the whole vector
// catches a posting where any single part was half deleted.
const std::vector<double> kWhole = {1, 3, 9, 2, 2, 1, 3};
// Every part absent, the only other state a posting may be found in.
const std::vector<double> kGone = {0, 0, 0, 0, 0, 0, 0};

// Balances are the sums of their movements, whatever was deleted.
void ExpectBalancesAreTheirMovements(db::Database& db) {
    // Counts balances whose quantity differs by more than 0.0005 from the sum of movements with
    // the same branch, product, warehouse and location; COALESCE compares a balance with no
    // movements left against 0, so a balance kept after its movements were deleted is counted.
    EXPECT_EQ(
        Scalar(db,
               "SELECT COUNT(*) FROM SALDOESTOQUE S WHERE ABS(S.QTSALDO - COALESCE((SELECT"
               " SUM(M.QTMOVIMENTO) FROM ITLANCESTOQUE M WHERE M.CDFILIMOVI = S.CDFILIAL AND M.CDPRODUTO ="
               " S.CDPRODUTO AND M.CDALMOXARIFE = S.CDALMOXARIFE AND M.CDLOCALESTOQ = S.CDLOCALESTOQ),"
               " 0)) > 0.0005"),
        0);
}

// The server killed at random points of 30 deletions and started again: before each restart the posting is
// wholly there or wholly gone, and the client's retry ends with it gone.
TEST(DeletionReliability, ServerKilledMidwayLeavesEachPostingWholeOrGone) {
    // The same database file outlives every server process, so each restart sees exactly what the
    // killed one committed.
    testing::TempDatabase temp;
    constexpr int kPostings = 30;
    std::vector<std::string> numbers;
    {
        // The embedded server lives only in this block, so it is gone before the separate process
        // opens the file.
        EmbeddedServer embedded(temp.OpenDemo());
        net::TNetConnection lanc(net::kLancNFEntrada);
        lanc.SetHost(std::string(net::kInProcessHost));
        lanc.Connect();
        for (int n = 0; n < kPostings; ++n) {
            // Each purchase gets its own number made of 8 and a five-digit sequence, which the
            // final LIKE '8%' check uses to see that all thirty are gone.
            auto args =
                testing::ClosingOf(testing::ThreeItemPurchase("8" + testing::Seq(static_cast<size_t>(n), 5)));
            numbers.push_back(ClosedNumber(AnswerRows(lanc.Call(args.kMethod, net::ToCallArgs(args)))));
            ASSERT_FALSE(numbers.back().empty());
        }
    }
    // server, killer and current are shared by the loop and start, which serves both as the first
    // launch and as the restart after a lost connection.
    std::unique_ptr<testing::ServerProcess> server;
    std::thread killer;
    std::string current;
    int halves = 0;
    // The killer thread holds a raw pointer to the old process, so it is joined before the server
    // is reset; then, with no server running, the posting in flight must be whole or gone, and
    // halves counts the kills that landed before the deletion committed.
    auto start = [&](net::TNetConnection& c) {
        if (killer.joinable()) killer.join();
        server.reset();
        // current is empty only at the first launch, before any deletion has run.
        if (!current.empty()) {
            const std::vector<double> parts = Parts(*temp.Open(), current);
            EXPECT_TRUE(parts == kWhole || parts == kGone) << current;
            halves += parts == kWhole;
        }
        // Port 0 lets the new process pick a free port, which WaitListening reports; the
        // connection is dropped and repointed so the next Connect reaches the new process.
        server = std::make_unique<testing::ServerProcess>(
            std::vector<std::string>{"serve", "--db", temp.Path(), "--port", "0"});
        const int port = server->WaitListening();
        ASSERT_GT(port, 0);
        c.Disconnect();
        c.SetPort(port);
    };
    net::TNetConnection connection(net::kLancNFEntrada);
    connection.SetHost("127.0.0.1");
    // The session is taken from the database before any server runs and stays on the connection
    // across restarts.
    connection.SetSession(testing::AdminSession(*temp.Open()));
    start(connection);
    // A fixed seed repeats the same choice of kills and delays on every run.
    std::mt19937 random(20261213);
    int kills = 0;
    for (const std::string& number : numbers) {
        current = number;
        // About half the postings get a killer that sends SIGKILL after random() % 40000
        // microseconds, e.g. a draw of 12345 waits 12.345 ms, somewhere inside or after the
        // deletion call.
        if (random() % 2 == 0) {
            const auto delay = std::chrono::microseconds(random() % 40000);
            ++kills;
            killer = std::thread([target = server.get(), delay] {
                std::this_thread::sleep_for(delay);
                target->Signal(SIGKILL);
            });
        }
        net::RetryTokenScope retry;
        Packet answer;
        // The loop ends at the first call that returns; a ConnectionError, as when the server dies
        // mid-call, restarts the server and tries again with Restart called on the retry scope
        // before each attempt.
        for (int attempt = 0;; ++attempt) {
            retry.Restart();
            try {
                if (!connection.Connected()) connection.Connect();
                auto args = testing::DeletionOf("0001", number);
                answer = AnswerRows(connection.Call(args.kMethod, net::ToCallArgs(args)));
                break;
            } catch (const net::ConnectionError&) {
                // Fifty lost connections in a row fail the test instead of looping forever.
                ASSERT_LT(attempt, 50);
                start(connection);
            }
        }
        // A killer whose delay outlasted the call is joined here; its kill then makes the next
        // posting's call fail, and start checks that posting, which must still be whole.
        if (killer.joinable()) killer.join();
        // Whether it came on the first try or after restarts, the answer must be clean and the
        // posting gone.
        EXPECT_TRUE(answer.rows.empty()) << number;
        EXPECT_EQ(Parts(*temp.Open(), number), kGone) << number;
    }
    // The last process is stopped before the file is opened for the final checks.
    server.reset();
    // Fewer than six kills in thirty coin tosses would leave the restart path barely exercised.
    EXPECT_GT(kills, 5);
    const auto db = temp.Open();
    ExpectBalancesAreTheirMovements(*db);
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM NOTAFISCAL WHERE NRNOTAFISC LIKE '8%'"), 0);
    // One log row per posting, so a deletion retried after a kill is never logged twice.
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM LOGEXCLUSAONF"), kPostings);
    std::cout << "killed " << kills << " times, " << halves << " of them before the deletion committed\n";
}

// Gives each test a fresh PostgreSQL database with the embedded schema migrated; when the cluster
// did not start, SetUp stops before creating one and target_ stays empty.
class DeletionPostgres : public db::testing::PostgresTest {
protected:
    void SetUp() override {
        PostgresTest::SetUp();
        if (!Started()) return;
        target_ = NewDatabase();
        ApplyMigrations(*db::OpenDatabase(target_), EmbeddedSchemaFiles(), true);
    }
    std::string target_;
};

// A closing and its deletion refused for negative stock, released, repeated; a refusal; the status calls.
std::vector<Variant> DeletionAnswers(const std::function<std::unique_ptr<db::Database>()>& open) {
    // A second connection changes data behind the server: the sample row here and the stock cut
    // below.
    const auto side = open();
    // A sample on posting 0000000006 makes its later deletion come back with one row.
    side->Execute(
        "INSERT INTO AMOSTRAPROC (CDFILIAL, NRLANCTONF, NRAMOSTRA) VALUES ('0001', '0000000006', 'A1')");
    EmbeddedServer server(open());
    net::TNetConnection lanc(net::kLancNFEntrada), situacao(net::kSituacao);
    for (net::TNetConnection* c : {&lanc, &situacao}) {
        c->SetHost(std::string(net::kInProcessHost));
        c->Connect();
    }
    // The order fixes the indexes checked: 0 and 1 the closings, 2 and 3 deleting 0000000097, 4
    // and 5 the refused deletion of 0000000098, 6 and 7 its repeat with a release code, 8 and 9
    // deleting 0000000006, then the three status calls.
    std::vector<Variant> answers;
    auto close = [&](const testing::PostingDraft& d) {
        auto args = testing::ClosingOf(d);
        answers.push_back(lanc.Call(args.kMethod, net::ToCallArgs(args)));
    };
    // Each deletion adds two answers: the call's answer and the release codes held in its
    // arguments.
    auto remove = [&](const std::string& number, const std::string& release) {
        auto args = testing::DeletionOf("0001", number, release);
        answers.push_back(lanc.Call(args.kMethod, net::ToCallArgs(args)));
        answers.push_back(Variant(args.releaseCodes));
    };
    close(testing::ThreeItemPurchase());
    close(testing::ThreeItemPurchase("000050002"));
    remove("0000000097", "0");
    // Half of the second posting's first product left the stock meanwhile: its deletion would make it
    // negative.
    side->Execute("UPDATE SALDOESTOQUE SET QTSALDO = QTSALDO - 50 WHERE CDFILIAL = '0001' AND CDPRODUTO ="
                  " '0000000101'");
    remove("0000000098", "0");
    // The same deletion again, now carrying a release code for the refusal.
    remove("0000000098", "#LIB00200_3#");
    remove("0000000006", "0");
    answers.push_back(lanc.Call(net::kGetMovOcorr, net::CallArgs().Str("0001").Str("0000000008")));
    answers.push_back(lanc.Call(net::kBaseCalcMensal, net::CallArgs().Str("0001").Str("0000000010")));
    // Fixed arguments, the same in both runs, so the two situacao answers can be compared.
    net::GetSituacaoArgs s{
        "2", "", "35261211222333000181550010000123451123456781", "SP", "01", "35", "1", "110042490114"};
    answers.push_back(situacao.Call(s.kMethod, net::ToCallArgs(s)));
    return answers;
}

TEST_F(DeletionPostgres, AnswersAsOnSqlite) {
    testing::TempDatabase sqlite;
    // Prepares the SQLite file; the handle returned is not kept, and DeletionAnswers opens its
    // own.
    sqlite.OpenDemo();
    const std::vector<Variant> fromPostgres = DeletionAnswers([&] { return db::OpenDatabase(target_); });
    const std::vector<Variant> fromSqlite =
        DeletionAnswers([&]() -> std::unique_ptr<db::Database> { return sqlite.Open(); });
    ASSERT_EQ(fromPostgres.size(), fromSqlite.size());
    for (size_t i = 0; i < fromSqlite.size(); ++i) {
        // Each PostgreSQL answer must also pass CheckResultServ, so two equally failed answers do
        // not count as agreement.
        EXPECT_NO_THROW(net::CheckResultServ(fromPostgres[i])) << i;
        EXPECT_EQ(fromPostgres[i], fromSqlite[i]) << i;
    }
    EXPECT_TRUE(AnswerRows(fromPostgres[2]).rows.empty());
    EXPECT_EQ(AnswerRows(fromPostgres[4]).rows.size(), 1u); // the product left negative
    EXPECT_TRUE(AnswerRows(fromPostgres[6]).rows.empty());
    EXPECT_EQ(AnswerRows(fromPostgres[8]).rows.size(), 1u); // the sample
}

// Two servers over one database, each posting deleted by six clients at once, three on each: every posting
// goes once, and no balance loses its movements twice.
TEST_F(DeletionPostgres, TheSamePostingDeletedAtOnceOnTwoServersGoesOnce) {
    constexpr int kPostings = 10;
    std::vector<std::string> numbers;
    {
        // The postings are closed through an in-process server that is gone before the two TCP
        // servers start.
        EmbeddedServer embedded(db::OpenDatabase(target_));
        net::TNetConnection lanc(net::kLancNFEntrada);
        lanc.SetHost(std::string(net::kInProcessHost));
        lanc.Connect();
        for (int n = 0; n < kPostings; ++n) {
            auto args =
                testing::ClosingOf(testing::ThreeItemPurchase("9" + testing::Seq(static_cast<size_t>(n), 5)));
            numbers.push_back(ClosedNumber(AnswerRows(lanc.Call(args.kMethod, net::ToCallArgs(args)))));
            ASSERT_FALSE(numbers.back().empty());
        }
    }
    // One dispatcher serves both servers, but each opens its own connections through open, so they
    // share only the PostgreSQL database; port 0 gives each a free port.
    MethodRegistry registry;
    RegisterAllMethods(registry);
    const Dispatcher dispatcher(registry, {}, testing::kLocalCaller);
    ServeOptions options;
    options.port = 0;
    auto open = [&] { return db::OpenDatabase(target_); };
    TcpServer first(dispatcher, open, options), second(dispatcher, open, options);
    first.Listen();
    second.Listen();
    // Run returns only after Stop, so each server runs on its own thread.
    std::thread a([&] { first.Run(); }), b([&] { second.Run(); });
    std::vector<std::thread> clients;
    // Even clients talk to the first server and odd ones to the second, three each; all six delete
    // the ten postings in the same order, so they race on each one, and even those that find it
    // already gone must get a clean answer.
    for (int c = 0; c < 6; ++c) {
        clients.emplace_back([&, c] {
            net::TNetConnection connection(net::kLancNFEntrada);
            connection.SetHost("127.0.0.1");
            connection.SetPort(c % 2 == 0 ? first.Port() : second.Port());
            connection.Connect();
            for (const std::string& number : numbers) {
                auto args = testing::DeletionOf("0001", number);
                EXPECT_TRUE(AnswerRows(connection.Call(args.kMethod, net::ToCallArgs(args))).rows.empty())
                    << number;
            }
        });
    }
    for (std::thread& t : clients)
        t.join();
    // Servers stop only once every client has its answers, and are joined before the database is
    // checked.
    first.Stop();
    second.Stop();
    a.join();
    b.join();
    const auto db = open();
    for (const std::string& number : numbers)
        EXPECT_EQ(Parts(*db, number), kGone) << number;
    ExpectBalancesAreTheirMovements(*db);
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM SALDOESTOQUE WHERE QTSALDO < 0"), 0);
    // One log row per posting, though each was asked for six times.
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM LOGEXCLUSAONF"), kPostings);
}

// Another station's work on the posting holds its row: the deletion waits for it before it reads anything,
// then deletes what that work left, never taking the same stock out twice.
TEST_F(DeletionPostgres, WaitsForAnotherTransactionOnThePosting) {
    EmbeddedServer server(db::OpenDatabase(target_));
    net::TNetConnection lanc(net::kLancNFEntrada);
    lanc.SetHost(std::string(net::kInProcessHost));
    lanc.Connect();
    auto closing = testing::ClosingOf(testing::ThreeItemPurchase());
    const std::string number = ClosedNumber(AnswerRows(lanc.Call(closing.kMethod, net::ToCallArgs(closing))));
    ASSERT_FALSE(number.empty());

    // other stands for the other station: its own connection with a write transaction left open.
    const auto other = db::OpenDatabase(target_);
    auto held = std::make_unique<db::Transaction>(*other, db::TransactionMode::Write);
    // The other work takes the posting's stock out, as a deletion or a closing does, and has not committed.
    other->Execute(
        "UPDATE NOTAFISCAL SET VRNOTAFISC = VRNOTAFISC WHERE CDFILIAL = '0001' AND NRLANCTONF = :N",
        {{"N", number}});
    UnpostPosting(*other, {"0001", number}, true);
    std::atomic<bool> answered{false};
    Packet answer;
    // The deletion runs on its own thread because it is expected to block; answered tells the main
    // thread whether it returned.
    std::thread deleting([&] {
        auto args = testing::DeletionOf("0001", number);
        answer = AnswerRows(lanc.Call(args.kMethod, net::ToCallArgs(args)));
        answered = true;
    });
    // Half a second is long enough for a deletion that did not wait to have answered.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(answered) << "the deletion went on beside a transaction holding the posting";
    // Committing releases the lock; the deletion then finds the stock already out and must delete
    // only what is left, which the balance check below verifies.
    held->Commit();
    deleting.join();
    EXPECT_TRUE(answer.rows.empty());
    EXPECT_EQ(Parts(*other, number), kGone);
    ExpectBalancesAreTheirMovements(*other);
}

} // namespace
} // namespace dfe::appserver
