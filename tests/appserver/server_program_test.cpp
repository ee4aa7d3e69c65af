/*
 * Runs the server program as a child process against a fresh SQLite file: SetUp runs init, takes
 * an admin session straight from the database and starts serve on a free loopback port. Tests then
 * reach it either through the program's call command, with the password on standard input, or
 * through raw sockets carrying hand-built frames. They check exit statuses, printed JSON, protocol
 * errors on bad bytes, many clients at once, recovery after the process is killed and restarted on
 * the same port, and a clean SIGTERM. A separate test drives release-password and checks which
 * passwords and branches the authorization method then accepts.
 */
#include "local_caller.h"
#include "platform/core/abort.h"
#include "platform/net/connection_names.h"
#include "platform/net/frame.h"
#include "platform/net/net_connection.h"
#include "platform/net/net_errors.h"
#include "platform/net/retry_policy.h"
#include "platform/net/rpc_codec.h"
#include "platform/net/socket.h"
#include "server_process.h"
#include "temp_database.h"

#include <gtest/gtest.h>

#include <thread>

namespace dfe::appserver {
namespace {

using testing::RunServerProgram;
using testing::ServerProcess;

// init, then serve on a free loopback port.
class ServerProgram : public ::testing::Test {
protected:
    void SetUp() override {
        const auto [status, out] = RunServerProgram({"init", "--db", db_.Path()});
        ASSERT_EQ(status, 0) << out;
        // The token is placed in every frame built by CallFrame, so raw-socket requests carry the
        // admin's session without a login call.
        session_ = testing::AdminSession(*db_.Open());
        StartServer();
    }
    // Port 0 asks for a free port; passing the old one lets a restarted server reuse it. The
    // ASSERT returns only from this helper, not from the test.
    void StartServer(int port = 0) {
        server_ = std::make_unique<ServerProcess>(
            std::vector<std::string>{"serve", "--db", db_.Path(), "--port", std::to_string(port)});
        port_ = server_->WaitListening();
        ASSERT_GT(port_, 0);
    }
    net::Socket Connect() { return net::Socket::ConnectTcp("127.0.0.1", port_, std::chrono::seconds(5)); }
    // Sends the bytes and reads one frame back; a connection closed without an answer becomes
    // ConnectionError.
    net::RpcResponse Exchange(net::Socket& s, std::string_view bytes) {
        s.SendAll(bytes);
        auto payload = net::ReadFrame(s, net::kDefaultMaxFrameSize);
        if (!payload) throw net::ConnectionError("sem resposta");
        return net::DecodeResponse(*payload);
    }
    // A request on the DocFiscEntrada connection with one string argument, 0001 unless given.
    std::string CallFrame(std::string method, std::string arg = "0001") const {
        net::RpcRequest r;
        r.session = session_;
        r.connection = net::kDocFiscEntrada;
        r.method = std::move(method);
        r.args = {{net::ArgType::String, true, Variant(std::move(arg))}};
        return net::EncodeFrame(net::EncodeRequest(r));
    }

    testing::TempDatabase db_;
    // A call over TCP: the operator's password goes in through the standard input.
    std::pair<int, std::string> CallOverTcp(std::vector<std::string> args) const {
        // Prepends the command, the server's port and the ADMIN operator, so callers pass only
        // connection, method and arguments.
        args.insert(args.begin(), {"call", "--port", std::to_string(port_), "--operator", "ADMIN"});
        const std::string password = std::string(testing::kAdminPassword) + "\n";
        return RunServerProgram(args, &password);
    }

    std::unique_ptr<ServerProcess> server_;
    int port_ = 0;
    net::SessionToken session_{};
};

TEST_F(ServerProgram, CallPrintsTheBranchParametersAsJson) {
    const auto [status, out] = CallOverTcp({"Dfe00000.rdmDocFiscEntrada", "GetParamDFE", "0002"});
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("\"CDFILIAL\": \"0002\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"IDTPLANCDESC\": \"P\""), std::string::npos) << out;

    const auto embedded =
        RunServerProgram({"call", "--db", db_.Path(), net::kLancNFEntrada, "GetImpFili", "0001"});
    EXPECT_EQ(embedded.first, 0);
    EXPECT_NE(embedded.second.find("\"CDGRUPOFISC\": \"SP1\""), std::string::npos) << embedded.second;
}

TEST_F(ServerProgram, UnknownMethodsAndConnectionsAreClearErrors) {
    const auto method = CallOverTcp({net::kDocFiscEntrada, "NaoExiste"});
    // Exit status 3 for an unknown method or connection, 2 for a call with no arguments.
    EXPECT_EQ(method.first, 3);
    const auto module = CallOverTcp({"Xyz.rdmNada", "GetParamDFE"});
    EXPECT_EQ(module.first, 3);
    const auto usage = RunServerProgram({"call"});
    EXPECT_EQ(usage.first, 2);
}

TEST_F(ServerProgram, MalformedTruncatedAndOversizedFramesGetAnErrorAndTheServerStaysUp) {
    const std::string good = CallFrame("GetParamDFE");
    // Keeps the real frame's first four bytes and replaces only the size field.
    std::string oversized = good.substr(0, 4);
    oversized += std::string("\xFF\xFF\xFF\x7F", 4); // claims ~2 GiB
    std::string badPayload = net::EncodeFrame("\x01not a request");
    // Plain HTTP text, a frame announcing far more than the limit and a well-framed payload that
    // is no request; each gets its own connection.
    const std::string cases[] = {"HTTP/1.1 GET /\r\n\r\n", oversized, badPayload};
    for (const std::string& bytes : cases) {
        net::Socket s = Connect();
        const net::RpcResponse r = Exchange(s, bytes);
        EXPECT_EQ(r.status, net::RpcStatus::ProtocolError);
        EXPECT_FALSE(r.message.empty());
    }
    {
        // A frame cut short: the client goes away in the middle; the server must not care.
        net::Socket s = Connect();
        // Half a frame, then the socket closes at the end of this scope.
        s.SendAll(good.substr(0, good.size() / 2));
    }
    net::Socket s = Connect();
    EXPECT_EQ(Exchange(s, good).status, net::RpcStatus::Ok);
    EXPECT_EQ(Exchange(s, good).status, net::RpcStatus::Ok); // the connection serves many calls
}

TEST_F(ServerProgram, ServesManyClientsAtOnce) {
    constexpr int kClients = 8;
    std::vector<std::thread> threads;
    std::atomic<int> ok{0};
    for (int i = 0; i < kClients; ++i) {
        // Exceptions are swallowed, so a failing thread shows up as a shortfall in ok rather than
        // ending the test.
        threads.emplace_back([&] {
            try {
                net::Socket s = Connect();
                for (int call = 0; call < 20; ++call) {
                    if (Exchange(s, CallFrame("GetParamDFE")).status == net::RpcStatus::Ok) ++ok;
                }
            } catch (const std::exception&) {
            }
        });
    }
    for (auto& t : threads)
        t.join();
    // 8 clients × 20 calls = 160 answers, every one Ok.
    EXPECT_EQ(ok, kClients * 20);
}

TEST_F(ServerProgram, AServerKilledMidCallFailsTheCallAndTheRetryPolicyRecoversAfterARestart) {
    net::TNetConnection connection(net::kDocFiscEntrada);
    connection.SetHost("127.0.0.1");
    connection.SetPort(port_);
    connection.SetSession(session_);
    connection.Connect();
    // SIGSTOP freezes the process without closing its sockets, so the call below is sent and
    // waits.
    server_->Signal(SIGSTOP); // the request is sent, the server never answers it
    std::thread killer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // SIGKILL then closes the connection under the waiting call, which turns into
        // ConnectionError.
        server_->Signal(SIGKILL);
    });
    EXPECT_THROW(connection.Call("GetParamDFE", net::CallArgs().Str("0001")), net::ConnectionError);
    killer.join();
    // Reaps the killed process before the port is bound again.
    server_->Wait();

    // The server comes back on the same port; the next sequence reconnects silently and succeeds.
    StartServer(port_);
    int questions = 0;
    Variant answer;
    net::RunWithRetry(
        connection, [&] { answer = connection.Call("GetParamDFE", net::CallArgs().Str("0001")); },
        net::RetryHooks{[&](const std::string&) { return ++questions < 3; }, nullptr});
    EXPECT_TRUE(answer.IsPacket());
    // Zero means the reconnect and retry went through without that callback ever being consulted.
    EXPECT_EQ(questions, 0);
}

} // namespace
} // namespace dfe::appserver

namespace dfe::appserver {
namespace {

TEST_F(ServerProgram, SigtermEndsCleanlyWhileClientsAreConnected) {
    net::Socket idle = Connect();
    net::Socket active = Connect();
    // When SIGTERM arrives, one connection has completed a call and the other has sent nothing.
    EXPECT_EQ(Exchange(active, CallFrame("GetParamDFE")).status, net::RpcStatus::Ok);
    server_->Signal(SIGTERM);
    // The program prints this line on shutdown before exiting with status 0.
    EXPECT_EQ(server_->ReadLine(), "dfe-server: encerrado");
    EXPECT_EQ(server_->Wait(), 0);
    // Nothing was left half-written: the database opens and checks clean.
    auto db = db_.Open();
    EXPECT_EQ(db->Query("PRAGMA integrity_check").rows[0].values[0], Variant("ok"));
}

// The password goes in through the standard input, never the command line; the method then accepts it.
TEST(ReleasePasswordCommand, SetsThePasswordAndTheBranchesTheMethodThenAccepts) {
    testing::TempDatabase db;
    ASSERT_EQ(RunServerProgram({"init", "--db", db.Path()}).first, 0);
    const std::string input = "segredo novo\n";
    const auto [status, out] = RunServerProgram(
        {"release-password", "--db", db.Path(), "--operator", "rlima", "--branch", "0002"}, &input);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("operador RLIMA"), std::string::npos) << out;
    EXPECT_EQ(out.find("segredo"), std::string::npos) << out;
    // Calls the authorization method on the database file with operator, password, branch and a
    // further number, returning the printed output.
    auto confirm = [&](const char* password, const char* branch) {
        return RunServerProgram({"call", "--db", db.Path(), net::kAutoriza, "ConfSenhaLiberacao", "RLIMA",
                                 password, branch, "0000000002"})
            .second;
    };
    EXPECT_NE(confirm("segredo novo", "0002").find("\"S\""), std::string::npos);
    EXPECT_NE(confirm("segredo novo", "0001").find("não autorizado"), std::string::npos);
    EXPECT_NE(confirm("segredo", "0002").find("Senha de liberação inválida."), std::string::npos);

    // empty is a blank line and none gives no input at all; both are refused with status 1, as are
    // an unknown operator and branch 0009, while a missing --operator is a usage error, status 2.
    const std::string empty = "\n", none;
    const struct {
        std::vector<std::string> args;
        const std::string* input;
        int status;
    } refused[] = {
        {{"release-password", "--db", db.Path(), "--operator", "RLIMA"}, &empty, 1},
        {{"release-password", "--db", db.Path(), "--operator", "RLIMA"}, &none, 1},
        {{"release-password", "--db", db.Path(), "--operator", "NINGUEM"}, &input, 1},
        {{"release-password", "--db", db.Path(), "--operator", "RLIMA", "--branch", "0009"}, &input, 1},
        {{"release-password", "--db", db.Path()}, &input, 2},
    };
    for (const auto& r : refused)
        EXPECT_EQ(RunServerProgram(r.args, r.input).first, r.status) << r.args.back();
    // The refused attempts changed nothing.
    EXPECT_NE(confirm("segredo novo", "0002").find("\"S\""), std::string::npos);
}

} // namespace
} // namespace dfe::appserver
