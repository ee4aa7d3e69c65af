/*
 * Exercises login, session checks, lockout after wrong passwords, per-branch access, the answer
 * log kept per operator and request token, and the operator commands, all over a demo database in
 * a temporary file. The Login fixture serves the dispatcher over TCP on a port the system picks.
 * The dispatcher's clock is the field now_, so a test moves server time forward by assigning it
 * between calls instead of waiting. LogIn and Refusal go through net::Login. BranchParameters
 * opens its own connection carrying a session and calls GetParamDFE, turning a ServerRefusal into
 * its text so expectations compare plain strings.
 */
#include "appserver/modules/all_methods.h"
#include "appserver/rpc/dispatcher.h"
#include "appserver/security/operator_logins.h"
#include "appserver/server/tcp_server.h"
#include "local_caller.h"
#include "platform/net/check_result.h"
#include "platform/net/connection_names.h"
#include "platform/net/net_connection.h"
#include "platform/net/net_errors.h"
#include "platform/net/session_login.h"
#include "serving_tcp.h"
#include "temp_database.h"

#include <gtest/gtest.h>


namespace dfe::appserver {
namespace {

// A server that asks for a login, as `dfe-server serve` does, over the demo database.
class Login : public ::testing::Test {
protected:
    // OpenDemo must run before the server is built, because the server reaches the database only
    // through the lambda, which reopens the file OpenDemo prepared.
    void SetUp() override {
        temp_.OpenDemo();
        RegisterAllMethods(registry_);
        ServeOptions options;
        // Port 0 lets the system choose a free port; the tests then ask server_->Port() for the
        // port actually bound.
        options.port = 0;
        server_ = std::make_unique<testing::ServingTcp>(
            dispatcher_, [this] { return temp_.Open(); }, options);
    }

    net::SessionToken LogIn(const std::string& op, const std::string& password) {
        return net::Login("127.0.0.1", server_->Port(), op, password);
    }
    // The refusal's text, or empty when the login opened a session.
    std::string Refusal(const std::string& op, const std::string& password) {
        // Only ServerRefusal is caught, so a network fault still throws and fails the test instead
        // of passing as a refusal.
        try {
            LogIn(op, password);
            return {};
        } catch (const net::ServerRefusal& e) {
            return e.what();
        }
    }
    // GetParamDFE of the branch with the session: its refusal, or empty.
    std::string BranchParameters(const net::SessionToken& session, const std::string& branch) {
        net::TNetConnection c(net::kDocFiscEntrada);
        c.SetHost("127.0.0.1");
        c.SetPort(server_->Port());
        c.SetSession(session);
        // With exceptions on, a refused call throws ServerRefusal, and the catch below turns it
        // into the text the tests compare.
        c.SetThrowException(true);
        c.Connect();
        try {
            c.Call("GetParamDFE", net::CallArgs().Str(branch));
            return {};
        } catch (const net::ServerRefusal& e) {
            return e.what();
        }
    }

    testing::TempDatabase temp_;
    MethodRegistry registry_;
    // The fixture's clock, read by the dispatcher through the lambda, so assigning now_ changes
    // the time every later call sees.
    DateTime now_ = DateTime::FromDateTime(2026, 12, 10, 9, 0, 0);
    // Declared after registry_ and now_ so it is built from initialised members, and before
    // server_ so it outlives the server that uses it.
    const Dispatcher dispatcher_{registry_, [this] { return now_; }};
    std::unique_ptr<testing::ServingTcp> server_;
};

TEST_F(Login, TheRightPasswordOpensASessionThatCallsAsItsOperator) {
    const net::SessionToken session = LogIn("admin", testing::kAdminPassword);
    EXPECT_TRUE(net::HasSession(session));
    // An empty result means no refusal: the administrator reaches branch 0002.
    EXPECT_EQ(BranchParameters(session, "0002"), "");
}

TEST_F(Login, AWrongPasswordOrUnknownOperatorIsRefusedAlike) {
    // Login succeeds with both "admin" and "ADMIN", but the password must match its case. A wrong
    // password, an unknown code and an empty code all get the same text, so the reply does not
    // tell whether the operator exists.
    EXPECT_EQ(Refusal("ADMIN", "admin#2026"), "Operador ou senha inválidos.");
    EXPECT_EQ(Refusal("NINGUEM", testing::kAdminPassword), "Operador ou senha inválidos.");
    EXPECT_EQ(Refusal("", testing::kAdminPassword), "Operador ou senha inválidos.");
}

TEST_F(Login, RepeatedWrongPasswordsMakeTheOperatorWait) {
    // The first two failures give the plain refusal. The third adds the lockout, so the third
    // wrong password in a row starts a 30-second wait.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Refusal("MSOUZA", "errada"), "Operador ou senha inválidos.");
    EXPECT_EQ(Refusal("MSOUZA", "errada"), "Operador ou senha inválidos. Entrada bloqueada por tentativas "
                                           "inválidas. Aguarde 30 segundos para tentar novamente.");
    // While he waits, not even the right password is tried.
    EXPECT_EQ(Refusal("MSOUZA", "Souza#2026"),
              "Entrada bloqueada por tentativas inválidas. Aguarde 30 segundos para tentar novamente.");
    // 31/86400 of a day is 31 seconds, one past the 30-second wait, so on the fixture's clock the
    // lock has lapsed.
    now_ = now_.AddDays(31.0 / 86400);
    EXPECT_EQ(Refusal("MSOUZA", "Souza#2026"), "");
    // Another operator was never held up.
    EXPECT_EQ(Refusal("RLIMA", "Lima#2026"), "");
}

TEST_F(Login, ACallWithoutAValidSessionIsRefused) {
    EXPECT_EQ(BranchParameters(net::SessionToken{}, "0001"),
              "Chamada sem sessão: entre com operador e senha.");
    // A token the server never issued gets the invalid-session text, not the missing-session one.
    net::SessionToken forged{};
    forged[0] = 1;
    EXPECT_EQ(BranchParameters(forged, "0001"),
              "Sessão encerrada ou inválida: entre novamente com operador e senha.");
    const net::SessionToken session = LogIn("ADMIN", testing::kAdminPassword);
    // A session opened one day earlier no longer passes, so on the fixture's clock a session does
    // not last a day.
    now_ = now_.AddDays(1);
    EXPECT_EQ(BranchParameters(session, "0001"),
              "Sessão encerrada ou inválida: entre novamente com operador e senha.");
}

TEST_F(Login, LogoutEndsTheSession) {
    const net::SessionToken session = LogIn("ADMIN", testing::kAdminPassword);
    // After Logout the same token gets the same refusal as a forged or expired one.
    net::Logout("127.0.0.1", server_->Port(), session);
    EXPECT_EQ(BranchParameters(session, "0001"),
              "Sessão encerrada ou inválida: entre novamente com operador e senha.");
}

TEST_F(Login, AnOperatorActsOnlyOnItsOwnBranches) {
    const net::SessionToken souza = LogIn("MSOUZA", "Souza#2026");
    EXPECT_EQ(BranchParameters(souza, "0001"), "");
    // MSOUZA reaches 0001 but not 0002, and the refusal names both the operator and the branch.
    EXPECT_EQ(BranchParameters(souza, "0002"), "O operador MSOUZA não tem acesso à filial 0002.");
}

// Two operators sending the same request token each get their own call's answer.
TEST(AnswerLog, ARecordedAnswerIsFoundByOperatorAndToken) {
    testing::TempDatabase temp;
    auto db = temp.OpenDemo();
    MethodRegistry registry;
    int runs = 0;
    // Counts real runs and answers with the caller's operator, so each reply shows whose call
    // produced it.
    registry.Add("Teste.rdm", "Grava", MethodKind::Write, [&](MethodContext& c) {
        ++runs;
        return Variant(c.Operator());
    });
    const Dispatcher dispatcher(registry);
    net::RpcRequest request;
    // Every dispatch carries this same request token; across the loop only the session changes.
    request.token.fill(7);
    request.connection = "Teste.rdm";
    request.method = "Grava";
    db::Transaction tx(*db, db::TransactionMode::Write);
    // Both sessions are opened in one write transaction and committed before any dispatch.
    const net::SessionToken souza = OpenSession(*db, "MSOUZA", DateTime::Now());
    const net::SessionToken lima = OpenSession(*db, "RLIMA", DateTime::Now());
    tx.Commit();
    // The third call repeats MSOUZA's token and gets the recorded answer without running the
    // method. RLIMA's call, with the identical token, still runs.
    for (const auto& [session, expected] :
         {std::pair{souza, "MSOUZA"}, std::pair{lima, "RLIMA"}, std::pair{souza, "MSOUZA"}}) {
        request.session = session;
        EXPECT_EQ(dispatcher.Dispatch(request, *db).result, Variant(expected));
    }
    EXPECT_EQ(runs, 2) << "the repeated call of MSOUZA was answered from its record";
}

TEST(OperatorCommands, AddRelateAndSetAPasswordThatThenLogsIn) {
    testing::TempDatabase temp;
    auto db = temp.OpenDemo();
    const DateTime now = DateTime::Now();
    AddOperator(*db, "JSILVA", "João Silva");
    // A second operator with an existing code throws, and so does a code that is too long.
    EXPECT_THROW(AddOperator(*db, "JSILVA", "Outro"), std::runtime_error);
    EXPECT_THROW(AddOperator(*db, "CODIGOLONGODEMAIS", "Nome"), std::runtime_error);
    // The duplicate 0002 in the list is accepted. The operator then works at 0003 but not at 0001.
    RelateBranches(*db, "JSILVA", {"0002", "0003", "0002"});
    EXPECT_FALSE(WorksAtBranch(*db, "JSILVA", "0001"));
    EXPECT_TRUE(WorksAtBranch(*db, "JSILVA", "0003"));
    // Relating an unknown branch throws, and so does relating branches to an unknown operator.
    EXPECT_THROW(RelateBranches(*db, "JSILVA", {"0099"}), std::runtime_error);
    EXPECT_THROW(RelateBranches(*db, "NINGUEM", {"0001"}), std::runtime_error);
    // Before a password is set, a login is refused even with an empty password, and an empty
    // password cannot be set.
    EXPECT_FALSE(CheckLogin(*db, "JSILVA", "", now).accepted);
    EXPECT_THROW(SetLoginPassword(*db, "JSILVA", "", now), std::runtime_error);
    SetLoginPassword(*db, "JSILVA", "Nova senha 1", now);
    EXPECT_TRUE(CheckLogin(*db, "JSILVA", "Nova senha 1", now).accepted);
    // The password is compared case-sensitively.
    EXPECT_FALSE(CheckLogin(*db, "JSILVA", "nova senha 1", now).accepted);
}

} // namespace
} // namespace dfe::appserver
