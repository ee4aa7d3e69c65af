/*
 * Checks that TcpServer::Stop lets a write method already running finish: the registered method
 * inserts a row, raises a flag and sleeps 200 ms, while a second thread calls Stop as soon as the
 * flag is up. The client must still receive the method's answer, the row must be committed, and
 * the next call on the same connection must fail.
 */
#include "appserver/server/tcp_server.h"
#include "local_caller.h"
#include "platform/net/net_connection.h"
#include "platform/net/net_errors.h"
#include "temp_database.h"

#include <gtest/gtest.h>

#include <thread>

namespace dfe::appserver {
namespace {

// A write in progress when the server is told to stop finishes, commits and answers before the server ends.
TEST(TcpServer, StopLetsTheCallInProgressCommitAndAnswer) {
    testing::TempDatabase temp;
    // Only these two tables are created, not the full schema.
    temp.Open()->ExecuteScript(
        "CREATE TABLE RPC_RESPOSTA (TOKEN VARCHAR(32) PRIMARY KEY, CDCONEXAO VARCHAR(60),"
        " NMMETODO VARCHAR(60), DSRESPOSTA TEXT, DTREGISTRO TIMESTAMP, CDOPERADOR VARCHAR(12));"
        "CREATE TABLE LANC (NR INTEGER)");
    std::atomic<bool> started{false};
    MethodRegistry registry;
    registry.Add("Teste.rdm", "Lanca", MethodKind::Write, [&](MethodContext& c) {
        c.Db().Execute("INSERT INTO LANC (NR) VALUES (1)");
        // Raised after the insert, so Stop is called only once the write is under way; the 200 ms
        // sleep keeps it in progress while Stop runs.
        started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return Variant("gravado");
    });
    const Dispatcher dispatcher(registry, {}, testing::kLocalCaller);
    ServeOptions options;
    options.port = 0;
    TcpServer server(
        dispatcher, [&] { return temp.Open(); }, options);
    server.Listen();
    std::thread serving([&] { server.Run(); });

    net::TNetConnection connection("Teste.rdm");
    connection.SetHost("127.0.0.1");
    connection.SetPort(server.Port());
    connection.Connect();
    std::thread stopper([&] {
        // Polls every 5 ms for the flag.
        while (!started)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        server.Stop();
    });
    EXPECT_EQ(connection.Call("Lanca"), Variant("gravado"));
    stopper.join();
    serving.join();
    // A fresh connection sees the row, so the write was committed, not rolled back.
    EXPECT_EQ(temp.Open()->Query("SELECT COUNT(*) FROM LANC").rows[0].values[0].AsInteger(), 1);
    // The server has ended, so this connection can make no further call.
    EXPECT_THROW(connection.Call("Lanca"), net::ConnectionError);
}

} // namespace
} // namespace dfe::appserver
