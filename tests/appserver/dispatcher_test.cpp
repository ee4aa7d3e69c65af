/*
 * Exercises the RPC dispatcher on a temporary SQLite database with four methods registered in the
 * fixture: a read that rewrites its by-reference argument, a write that counts its runs, a work
 * write that reports the connection's synchronous setting, and a write that inserts and then
 * refuses. Request builds each call with one token byte and the module name in another case than
 * registered, and the tests hand it to Dispatch or HandleFrame with the fixture's database. The
 * write tests lean on RPC_RESPOSTA: a repeated token is answered from it, old rows are purged from
 * it, and a refusal must leave neither its insert nor an open transaction.
 */
#include "appserver/rpc/answer_log.h"
#include "appserver/rpc/dispatcher.h"
#include "local_caller.h"
#include "platform/net/frame.h"
#include "platform/net/rpc_codec.h"
#include "temp_database.h"

#include <gtest/gtest.h>

namespace dfe::appserver {
namespace {

class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = temp_.Open();
        // The fixture creates the answer record table and the LANC table the writes insert into,
        // on an otherwise empty database.
        db_->ExecuteScript(
            "CREATE TABLE RPC_RESPOSTA (TOKEN VARCHAR(32) PRIMARY KEY, CDCONEXAO VARCHAR(60),"
            " NMMETODO VARCHAR(60), DSRESPOSTA TEXT, DTREGISTRO TIMESTAMP, CDOPERADOR VARCHAR(12));"
            "CREATE TABLE LANC (NR INTEGER)");
        registry_.Add("Teste.rdm", "Eco", MethodKind::Read, [](MethodContext& c) {
            // Eco overwrites argument 0 and then returns it, so result and returned reference
            // carry the same new value, e.g. 0001 becomes 0001!.
            c.SetArg(0, c.Text(0) + "!");
            return Variant(c.Text(0));
        });
        registry_.Add("Teste.rdm", "Lanca", MethodKind::Write, [this](MethodContext& c) {
            ++writes_;
            c.Db().Execute("INSERT INTO LANC (NR) VALUES (:P_NR)", {{"P_NR", c.Arg(0)}});
            // Returns the row count after its insert, so a second distinct write answers 2.
            return Variant(c.Db().Query("SELECT COUNT(*) FROM LANC").rows[0].values[0]);
        });
        registry_.Add("Teste.rdm", "Trabalho", MethodKind::WorkWrite, [](MethodContext& c) {
            c.Db().Execute("INSERT INTO LANC (NR) VALUES (:P_NR)", {{"P_NR", c.Arg(0)}});
            // Reports the synchronous setting seen inside the method, which the work-write test
            // expects to be 1.
            return Variant(c.Db().Query("PRAGMA synchronous").rows[0].values[0]);
        });
        registry_.Add("Teste.rdm", "Recusa", MethodKind::Write, [](MethodContext& c) -> Variant {
            c.Db().Execute("INSERT INTO LANC (NR) VALUES (99)");
            // The throw comes after the insert, so zero rows afterwards can only mean a rollback.
            throw MethodRefusal("Lançamento bloqueado");
        });
    }

    // Only token[0] is set, so tests tell requests apart by that byte; teste.RDM differs in case
    // from the registered Teste.rdm, so every dispatch relies on case-free lookup.
    net::RpcRequest Request(std::string method, std::vector<net::RpcArg> args = {}, uint8_t token = 1) {
        net::RpcRequest r;
        r.token[0] = token;
        r.connection = "teste.RDM";
        r.method = std::move(method);
        r.args = std::move(args);
        return r;
    }
    int64_t Rows() { return db_->Query("SELECT COUNT(*) FROM LANC").rows[0].values[0].AsInteger(); }

    testing::TempDatabase temp_;
    std::unique_ptr<db::SqliteDatabase> db_;
    MethodRegistry registry_;
    Dispatcher dispatcher_{registry_, {}, testing::kLocalCaller};
    int writes_ = 0;
};

TEST_F(DispatcherTest, FindsMethodsWithoutCaseAndReturnsByReferenceArguments) {
    // Only the first argument is flagged by reference, so refs holds one entry at index 0.
    const auto r = dispatcher_.Dispatch(Request("ECO", {{net::ArgType::String, true, Variant("0001")},
                                                        {net::ArgType::String, false, Variant("x")}}),
                                        *db_);
    ASSERT_EQ(r.status, net::RpcStatus::Ok);
    EXPECT_EQ(r.result, Variant("0001!"));
    ASSERT_EQ(r.refs.size(), 1u);
    EXPECT_EQ(r.refs[0].index, 0);
    EXPECT_EQ(r.refs[0].value, Variant("0001!"));
}

TEST_F(DispatcherTest, UnknownModulesMethodsAndMissingArgumentsAreClearRefusals) {
    struct Case {
        net::RpcRequest request;
        std::string message;
    };
    net::RpcRequest otherModule = Request("Eco");
    otherModule.connection = "Nada.rdm";
    // The messages name module and method as the request sent them, in the request's case.
    const Case cases[] = {
        {otherModule, "Módulo remoto desconhecido: Nada.rdm"},
        {Request("Sumir"), "Método desconhecido: teste.RDM.Sumir"},
        {Request("Eco"), "O método Eco espera 1 argumento(s) e recebeu 0"},
    };
    for (const Case& c : cases) {
        const auto r = dispatcher_.Dispatch(c.request, *db_);
        EXPECT_EQ(r.status, net::RpcStatus::Refused);
        EXPECT_EQ(r.message, c.message);
    }
}

TEST_F(DispatcherTest, ARepeatedWriteIsAnsweredFromTheLogNotDoneTwice) {
    // Token 5 twice: the second is answered from the record, so writes_ stays 1 and the answers
    // match; token 6 is a new request, and its count of 2 shows the first insert was the only one.
    const auto first =
        dispatcher_.Dispatch(Request("Lanca", {{net::ArgType::Integer, false, Variant(7)}}, 5), *db_);
    const auto again =
        dispatcher_.Dispatch(Request("Lanca", {{net::ArgType::Integer, false, Variant(7)}}, 5), *db_);
    EXPECT_EQ(first, again);
    EXPECT_EQ(writes_, 1);
    EXPECT_EQ(Rows(), 1);
    const auto other =
        dispatcher_.Dispatch(Request("Lanca", {{net::ArgType::Integer, false, Variant(8)}}, 6), *db_);
    EXPECT_EQ(other.result, Variant(int64_t{2}));
}

// A work write commits without waiting for the disk (synchronous NORMAL, 1) and leaves the connection
// durable again (FULL, 2) for the next write.
TEST_F(DispatcherTest, AWorkWriteCommitsWithoutWaitingForTheDiskAndOnlyItself) {
    const auto work =
        dispatcher_.Dispatch(Request("Trabalho", {{net::ArgType::Integer, false, Variant(3)}}, 40), *db_);
    ASSERT_EQ(work.status, net::RpcStatus::Ok) << work.message;
    EXPECT_EQ(work.result, Variant(int64_t{1}));
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(db_->Query("PRAGMA synchronous").rows[0].values[0], Variant(int64_t{2}));
}

TEST_F(DispatcherTest, OldAnswersArePurgedRecentOnesKept) {
    // The record for token 20 is fresh and the hand-made one is thirty days old, so exactly one is
    // purged and one stays.
    dispatcher_.Dispatch(Request("Lanca", {{net::ArgType::Integer, false, Variant(1)}}, 20), *db_);
    db_->Execute("INSERT INTO RPC_RESPOSTA (TOKEN, CDCONEXAO, NMMETODO, DSRESPOSTA, DTREGISTRO)"
                 " VALUES ('velho', 'Teste.rdm', 'Lanca', '00', :P_DATA)",
                 {{"P_DATA", DateTime::Now().AddDays(-30)}});
    EXPECT_EQ(PurgeOldAnswers(*db_), 1);
    EXPECT_EQ(db_->Query("SELECT COUNT(*) FROM RPC_RESPOSTA").rows[0].values[0].AsInteger(), 1);
}

TEST_F(DispatcherTest, ARefusedWriteKeepsNothing) {
    // InTransaction being false shows the refusal was rolled back, not left open.
    const auto r = dispatcher_.Dispatch(Request("Recusa", {}, 9), *db_);
    EXPECT_EQ(r.status, net::RpcStatus::Refused);
    EXPECT_EQ(r.message, "Lançamento bloqueado");
    EXPECT_EQ(Rows(), 0);
    EXPECT_FALSE(db_->InTransaction());
}

TEST_F(DispatcherTest, MalformedFramesGetAProtocolErrorAnswer) {
    const std::string good = net::EncodeRequest(Request("Eco", {{net::ArgType::String, true, Variant("a")}}));
    // Empty input, eight bytes not made by EncodeFrame, a frame cut to 12 bytes, a whole frame
    // around a request missing its last byte, and a frame with a payload that is no request: each
    // must come back as an encoded ProtocolError answer with a message.
    const std::string cases[] = {
        "",
        "XYZ\x01\x00\x00\x00\x00",
        net::EncodeFrame(good).substr(0, 12),
        net::EncodeFrame(good.substr(0, good.size() - 1)),
        net::EncodeFrame("\x02garbage"),
    };
    for (const std::string& frame : cases) {
        const auto answer = net::DecodeResponse(net::UnwrapFrame(dispatcher_.HandleFrame(frame, *db_)));
        EXPECT_EQ(answer.status, net::RpcStatus::ProtocolError) << frame.size();
        EXPECT_FALSE(answer.message.empty());
    }
    // The well-formed request still works after the bad ones.
    const auto ok =
        net::DecodeResponse(net::UnwrapFrame(dispatcher_.HandleFrame(net::EncodeFrame(good), *db_)));
    EXPECT_EQ(ok.status, net::RpcStatus::Ok);
}

} // namespace
} // namespace dfe::appserver
