/*
 * Checks RunWithRetry against ScriptedServer, a local server whose callback decides per call
 * number whether to drop the call, answer it, or answer with a status. A failure is first retried
 * silently kSilentRetries times. After that, each further failure asks a question through
 * RetryHooks: yes retries, no throws Abort. Busy answers and unreachable hosts are retried like
 * drops; refusals pass through at once; every repeat reuses one request token. A list of
 * connections is reconnected and the whole step is repeated.
 */
#include "platform/core/abort.h"
#include "platform/net/net_errors.h"
#include "platform/net/retry_policy.h"
#include "platform/net/tcp_transport.h"
#include "scripted_server.h"

#include <gtest/gtest.h>

namespace dfe::net {
namespace {

using testing::ScriptedServer;

// The retry policy against a real server that drops the first `drops` connections' calls.
class RetryPolicyTest : public ::testing::Test {
protected:
    // Calls are numbered from 1, and call <= drops drops: with drops = 2, calls 1 and 2 are
    // dropped and call 3 answers "ok".
    void Start(int drops) {
        server_ = std::make_unique<ScriptedServer>([drops](int call, const RpcRequest&) {
            return call <= drops ? ScriptedServer::Drop() : ScriptedServer::Answer(Variant("ok"));
        });
        connection_.SetHost("127.0.0.1");
        connection_.SetPort(server_->Port());
        connection_.Reconnect();
    }
    void Run() {
        // The first hook records each question and answers with the front of answers_, or no when
        // none are left. The second counts a busy indicator being shown and hidden.
        RunWithRetry(
            connection_, [this] { answer_ = connection_.Call("GetParamDFE", CallArgs().Str("0001")); },
            RetryHooks{[this](const std::string& q) {
                           questions_.push_back(q);
                           const bool yes = answers_.empty() ? false : answers_.front();
                           if (!answers_.empty()) answers_.erase(answers_.begin());
                           return yes;
                       },
                       [this](bool shown) { busy_ += shown ? 1 : -1; }});
    }

    std::unique_ptr<ScriptedServer> server_;
    TNetConnection connection_{"Dfe00000.rdmDocFiscEntrada"};
    std::vector<std::string> questions_;
    std::vector<bool> answers_;
    Variant answer_;
    int busy_ = 0;
};

TEST_F(RetryPolicyTest, TheSilentRetriesAskNothing) {
    // drops = kSilentRetries is still within the silent budget, so the call succeeds on attempt
    // drops + 1 without a question.
    for (int drops : {0, 2, kSilentRetries}) {
        SCOPED_TRACE(drops);
        questions_.clear();
        Start(drops);
        Run();
        EXPECT_EQ(answer_, Variant("ok"));
        EXPECT_TRUE(questions_.empty());
        // Calls are counted per server, and each iteration starts a new server.
        EXPECT_EQ(server_->Calls(), drops + 1);
        EXPECT_EQ(busy_, 0);
    }
}

// A busy server is not a broken one: its answer raises ServerBusy, which the policy retries like a lost
// connection, never as a refusal shown to the clerk.
TEST_F(RetryPolicyTest, ABusyAnswerIsRetried) {
    server_ = std::make_unique<ScriptedServer>([](int call, const RpcRequest&) {
        if (call > 2) return ScriptedServer::Answer(Variant("ok"));
        ScriptedServer::Action busy;
        busy.response.status = RpcStatus::Busy;
        busy.response.message = "Servidor ocupado: todas as conexões estão em uso";
        return busy;
    });
    connection_.SetHost("127.0.0.1");
    connection_.SetPort(server_->Port());
    connection_.Reconnect();
    // Called outside the policy, a Busy status raises ServerBusy. That was call 1, so the policy
    // then sees call 2 busy and call 3 answer: 3 calls, no question.
    EXPECT_THROW(connection_.Call("GetParamDFE", CallArgs().Str("0001")), ServerBusy);
    connection_.Reconnect();
    // The policy's repeats treat ServerBusy like a drop.
    Run();
    EXPECT_EQ(answer_, Variant("ok"));
    EXPECT_TRUE(questions_.empty());
    EXPECT_EQ(server_->Calls(), 3);
}

TEST_F(RetryPolicyTest, TheNextFailureAsksAndNaoAbandonsSilently) {
    // 100 drops outlasts the silent budget: after kSilentRetries + 1 attempts one question is
    // asked, and the no answer ends the run with Abort.
    Start(100);
    answers_ = {false};
    EXPECT_THROW(Run(), Abort);
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(server_->Calls(), kSilentRetries + 1);
    // The question opens and closes with fixed text; the error's own message sits between them.
    EXPECT_TRUE(questions_[0].starts_with("Ocorreu um erro na conexão com o servidor:\n\nErro: "));
    EXPECT_TRUE(questions_[0].ends_with("\n\nDeseja reestabelecer essa conexão?"));
}

TEST_F(RetryPolicyTest, SimRetriesAndEveryFurtherFailureAsksAgain) {
    // Trace with K = kSilentRetries: calls 1 to K+1 fail silently, then calls K+2 and K+3 fail
    // after yes answers, each asking again. The third yes leads to call K+4, which answers: 3
    // questions, K+4 calls.
    Start(kSilentRetries + 3);
    answers_ = {true, true, true};
    Run();
    EXPECT_EQ(answer_, Variant("ok"));
    EXPECT_EQ(questions_.size(), 3u);
    EXPECT_EQ(server_->Calls(), kSilentRetries + 4);
}

TEST_F(RetryPolicyTest, EveryAttemptRepeatsTheSameRequestToken) {
    Start(2);
    Run();
    // The two dropped attempts and the answered one carry the same token.
    const auto requests = server_->Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].token, requests[1].token);
    EXPECT_EQ(requests[1].token, requests[2].token);

    // A new Call outside the policy gets a fresh token.
    answer_ = connection_.Call("GetParamDFE", CallArgs().Str("0001"));
    EXPECT_NE(server_->Requests().back().token, requests[0].token);
}

// A Refused status raises ServerRefusal, which the policy rethrows at once: one call and no
// question asked.
TEST(RetryPolicy, ARefusalIsNotRetriedNorAskedAbout) {
    int calls = 0;
    ScriptedServer server([&](int, const RpcRequest&) {
        ++calls;
        ScriptedServer::Action a;
        a.response.status = RpcStatus::Refused;
        a.response.message = "Filial inexistente";
        return a;
    });
    TNetConnection connection("Dfe00000.rdmDocFiscEntrada");
    connection.SetThrowException(true);
    connection.SetHost("127.0.0.1");
    connection.SetPort(server.Port());
    connection.Connect();
    bool asked = false;
    EXPECT_THROW(RunWithRetry(
                     connection, [&] { connection.Call("GetParamDFE"); },
                     RetryHooks{[&](const std::string&) { return asked = true; }, nullptr}),
                 ServerRefusal);
    EXPECT_FALSE(asked);
    EXPECT_EQ(calls, 1);
}

TEST(RetryPolicy, AnUnreachableServerIsRetriedThenAsked) {
    // A port that was just free: nothing listens there.
    int port;
    {
        // Listening on port 0 lets the system choose a free port; the probe closes at the end of
        // this block, so connecting there fails.
        Socket probe = Socket::ListenTcp("127.0.0.1", 0);
        port = probe.LocalPort();
    }
    TNetConnection connection("Dfe00000.rdmDocFiscEntrada");
    connection.SetHost("127.0.0.1");
    connection.SetPort(port);
    int attempts = 0;
    int questions = 0;
    EXPECT_THROW(RunWithRetry(
                     connection,
                     [&] {
                         ++attempts;
                         connection.Call("GetParamDFE");
                     },
                     RetryHooks{[&](const std::string&) {
                                    ++questions;
                                    return false;
                                },
                                nullptr}),
                 Abort);
    // Failed connections count like drops: kSilentRetries + 1 attempts, then one question,
    // answered no.
    EXPECT_EQ(attempts, kSilentRetries + 1);
    EXPECT_EQ(questions, 1);
}

} // namespace
} // namespace dfe::net

namespace dfe::net {
namespace {

TEST(RetryPolicy, EveryConnectionOfTheSequenceIsReconnected) {
    // The document parameters and the branch's fiscal groups come from two modules; a drop on the second must
    // not leave it closed for the repetition.
    ScriptedServer docs([](int, const RpcRequest&) { return ScriptedServer::Answer(Variant("dfe")); });
    // Only lanc's first call is dropped.
    ScriptedServer lanc([](int call, const RpcRequest&) {
        return call == 1 ? ScriptedServer::Drop() : ScriptedServer::Answer(Variant("fili"));
    });
    TNetConnection docFisc("Dfe00000.rdmDocFiscEntrada"), lancNF("Dfe11000.rdmLancNFEntrada");
    for (auto [c, s] : {std::pair{&docFisc, &docs}, std::pair{&lancNF, &lanc}}) {
        c->SetHost("127.0.0.1");
        c->SetPort(s->Port());
        c->Connect();
    }
    Variant a, b;
    // Both connections are handed to the policy, so after the drop on lancNF the whole lambda runs
    // again with each connection reconnected.
    RunWithRetry(
        {&docFisc, &lancNF},
        [&] {
            a = docFisc.Call("GetParamDFE");
            b = lancNF.Call("GetImpFili");
        },
        RetryHooks{[](const std::string&) { return false; }, nullptr});
    EXPECT_EQ(a, Variant("dfe"));
    EXPECT_EQ(b, Variant("fili"));
    // docs answered twice because the repeat reruns the first call too, although it had succeeded.
    EXPECT_EQ(docs.Calls(), 2);
}

} // namespace
} // namespace dfe::net
