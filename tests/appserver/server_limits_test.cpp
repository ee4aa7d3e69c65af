/*
 * Starts an in-process TCP server with 400 ms deadlines and two methods, an echo and one returning
 * a 24 MiB string, then floods it with raw sockets that stay silent, drip bytes, never read their
 * answer or announce huge frames. After each flood, GoodClientGetsIn measures how long a
 * well-behaved client needs to get an answer, and each test bounds that time by the relevant
 * deadline plus some slack. SetUp fills options_, a test may change them, and Start then builds
 * the server from them; destroying the fixture stops it. Two further tests run the server program
 * itself, checking SIGTERM against a half-sent frame and the refusal of out-of-range options.
 */
#include "appserver/server/tcp_server.h"
#include "local_caller.h"
#include "platform/net/frame.h"
#include "platform/net/net_connection.h"
#include "platform/net/net_errors.h"
#include "platform/net/rpc_codec.h"
#include "platform/net/socket.h"
#include "server_process.h"
#include "serving_tcp.h"
#include "temp_database.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace dfe::appserver {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// What a hostile client does costs the others a deadline at most: short deadlines keep these tests fast.
class ServerLimits : public ::testing::Test {
protected:
    void SetUp() override {
        registry_.Add("Teste.rdm", "Eco", MethodKind::Read,
                      [](MethodContext& c) { return Variant(c.Text(0)); });
        registry_.Add("Teste.rdm", "Grande", MethodKind::Read,
                      [](MethodContext&) { return Variant(std::string(24u << 20, 'x')); });
        // Port 0 lets the system choose a free port, which the tests read back through
        // server_->Port().
        options_.port = 0;
        options_.requestTimeout = 400ms;
        options_.answerTimeout = 400ms;
        options_.idleTimeout = 400ms;
        options_.drainTimeout = 400ms;
    }
    // Must come after any change to options_, since they are handed to the server here; the server
    // also starts accepting on its own thread here.
    void Start() {
        server_ = std::make_unique<testing::ServingTcp>(
            dispatcher_, [this] { return temp_.Open(); }, options_);
    }

    // A bare socket, with 2 s given to ConnectTcp, for sending bytes outside the RPC client's
    // framing.
    net::Socket Raw() { return net::Socket::ConnectTcp("127.0.0.1", server_->Port(), 2s); }

    // A well-behaved client calling until the server lets it in: how long that took, and whether it was
    // told "busy" meanwhile.
    struct Entry {
        Clock::duration took;
        bool sawBusy = false;
        bool got = false;
    };
    Entry GoodClientGetsIn() {
        Entry e;
        const auto start = Clock::now();
        // Gives up after 15 s with got still false, so a stuck server shows as a failed
        // expectation with took near 15 s rather than a hang.
        while (Clock::now() - start < 15s) {
            // A fresh connection on every attempt, since one that was refused or dropped is not
            // reused.
            net::TNetConnection c("Teste.rdm");
            c.SetHost("127.0.0.1");
            c.SetPort(server_->Port());
            try {
                c.Connect();
                if (c.Call("Eco", net::CallArgs().Str("ok")) == Variant("ok")) {
                    e.got = true;
                    break;
                }
            } catch (const net::ServerBusy&) {
                e.sawBusy = true;
            } catch (const net::ConnectionError&) {
            }
            // 20 ms between attempts keeps the loop from spinning while the flood is being
            // cleared.
            std::this_thread::sleep_for(20ms);
        }
        e.took = Clock::now() - start;
        return e;
    }

    // Builds a header with no payload behind it: it encodes an empty frame and overwrites the four
    // bytes at offsets 4 to 7 with size, least significant byte first, so Header(1000) writes E8
    // 03 00 00. The server is then left waiting for a body that never comes.
    static std::string Header(uint32_t size) {
        std::string frame = net::EncodeFrame(std::string());
        for (int b = 0; b < 4; ++b)
            frame[4 + b] = static_cast<char>(size >> (8 * b));
        return frame;
    }

    testing::TempDatabase temp_;
    MethodRegistry registry_;
    const Dispatcher dispatcher_{registry_, {}, testing::kLocalCaller};
    ServeOptions options_;
    std::unique_ptr<testing::ServingTcp> server_;
};

TEST_F(ServerLimits, SixtyFourSilentClientsAreClosedAfterTheIdleTime) {
    Start();
    std::vector<net::Socket> idle;
    // 64 sockets that connect and send nothing; the test expects them to fill the server, so the
    // good client first hears busy.
    for (int i = 0; i < 64; ++i)
        idle.push_back(Raw());
    const Entry e = GoodClientGetsIn();
    EXPECT_TRUE(e.got);
    EXPECT_TRUE(e.sawBusy) << "the full server answers busy, as what it is";
    // The silent sockets have to be dropped at the idle deadline; the 3 s covers the client's
    // retries and scheduling.
    EXPECT_LT(e.took, options_.idleTimeout + 3s);
}

TEST_F(ServerLimits, SixtyFourDrippingClientsAreDroppedAtTheRequestDeadline) {
    Start();
    std::vector<net::Socket> drippers;
    for (int i = 0; i < 64; ++i) {
        drippers.push_back(Raw());
        // Each announces a 1000-byte payload; at one byte per 100 ms round the body would need
        // about 100 s, far past the 400 ms request deadline, so only that deadline can free the
        // slot.
        drippers.back().SendAll(Header(1000));
    }
    std::atomic<bool> stop{false};
    std::thread drip([&] {
        while (!stop) {
            for (net::Socket& s : drippers) {
                try {
                    if (s.Valid()) s.SendAll("x");
                } catch (const net::ConnectionError&) {
                    // A send fails once the server has dropped that socket; closing it makes Valid
                    // false, so later rounds skip it.
                    s.Close();
                }
            }
            std::this_thread::sleep_for(100ms);
        }
    });
    const Entry e = GoodClientGetsIn();
    stop = true;
    drip.join();
    EXPECT_TRUE(e.got);
    EXPECT_LT(e.took, options_.requestTimeout + 3s);
}

TEST_F(ServerLimits, AClientThatDoesNotReadItsAnswerLosesItAtTheAnswerDeadline) {
    // Two slots only, so the two clients below that never read occupy the whole server.
    options_.maxClients = 2;
    Start();
    std::vector<net::Socket> slow;
    net::RpcRequest big;
    big.connection = "Teste.rdm";
    big.method = "Grande";
    for (int i = 0; i < 2; ++i) {
        slow.push_back(Raw());
        // Each asks for Grande's 24 MiB answer and never reads it, so the server cannot finish the
        // write and has to give up at the answer deadline.
        slow.back().SendAll(net::EncodeFrame(net::EncodeRequest(big)));
    }
    const Entry e = GoodClientGetsIn();
    EXPECT_TRUE(e.got);
    EXPECT_LT(e.took, options_.answerTimeout + 5s);
}

TEST_F(ServerLimits, SixtyFourHugeHeadersHoldNoMoreMemoryThanTheBound) {
    // A 4 MiB bound, against 64 headers that each announce 64 MiB.
    options_.maxRequestMemory = 4u << 20;
    Start();
    std::vector<net::Socket> huge;
    const std::string someBytes(256 * 1024, 'x');
    int busy = 0;
    for (int i = 0; i < 64; ++i) {
        huge.push_back(Raw());
        huge.back().SendAll(Header(64u << 20));
    }
    // 256 KiB to each socket, 16 MiB in all, four times the bound, so not every body can be held;
    // a send failing because the server already turned the socket away is ignored.
    for (net::Socket& s : huge) {
        try {
            s.SendAll(someBytes);
        } catch (const net::ConnectionError&) {
        }
    }
    for (net::Socket& s : huge) {
        // Up to 3 s for each answer; a timeout or closed socket is swallowed, and only Busy
        // statuses are counted.
        s.SetTimeout(3s);
        try {
            if (const auto answer = net::ReadFrame(s, net::kDefaultMaxFrameSize))
                busy += net::DecodeResponse(*answer).status == net::RpcStatus::Busy;
        } catch (const std::exception&) {
        }
    }
    EXPECT_LE(server_->Server().PeakRequestMemory(), options_.maxRequestMemory);
    EXPECT_GT(busy, 0) << "the requests beyond the bound are turned away as busy";
    EXPECT_TRUE(GoodClientGetsIn().got);
}

// A connection the server closed for its silence is opened again by the next call, which was never sent.
TEST_F(ServerLimits, ACallAfterTheIdleTimeReconnectsByItself) {
    // Shorter than the 400 ms sleep below, so the connection is closed before the second call is
    // made.
    options_.idleTimeout = 100ms;
    Start();
    net::TNetConnection c("Teste.rdm");
    c.SetHost("127.0.0.1");
    c.SetPort(server_->Port());
    c.Connect();
    EXPECT_EQ(c.Call("Eco", net::CallArgs().Str("1")), Variant("1"));
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(c.Call("Eco", net::CallArgs().Str("2")), Variant("2"));
}

TEST(ServerLimitsProgram, SigtermWithADrippingClientStopsWithinTheDrainTime) {
    testing::TempDatabase temp;
    {
        auto [code, out] = testing::RunServerProgram({"init", "--db", temp.Path(), "--no-demo"});
        ASSERT_EQ(code, 0) << out;
    }
    testing::ServerProcess server(
        {"serve", "--db", temp.Path(), "--port", "0", "--request-timeout", "60", "--drain-timeout", "0.5"});
    const int port = server.WaitListening();
    ASSERT_GT(port, 0);
    net::Socket dripper = net::Socket::ConnectTcp("127.0.0.1", port, 2s);
    // An encoded frame is at least 8 bytes of header plus its payload, so these 10 bytes of an
    // 18-byte-or-longer frame leave it incomplete.
    dripper.SendAll(net::EncodeFrame(std::string(10, 'x')).substr(0, 10));
    // Gives the server time to read those bytes before the signal arrives.
    std::this_thread::sleep_for(200ms);
    const auto start = Clock::now();
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
    EXPECT_LT(Clock::now() - start, 3s);
}

// The program's exit status and everything it wrote, standard error included.
std::pair<int, std::string> RunMerged(const std::string& args) {
    // The shell merges standard error into the pipe and splits args, so each case below is a
    // single string.
    const std::string command = std::string(DFE_SERVER_PROGRAM) + " " + args + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p))
        out.append(buf, n);
    const int status = pclose(p);
    // A program ended by a signal yields -1, which no expected status matches.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(ServerLimitsProgram, OptionsOutOfRangeAreRefusedByName) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"--port 70000", "--port espera um número inteiro de 0 a 65535, não \"70000\""},
        {"--port 12ab", "--port espera um número inteiro"},
        {"--port -1", "--port espera um número inteiro"},
        {"--idle-timeout 0", "--idle-timeout espera segundos"},
        {"--request-timeout nan", "--request-timeout espera segundos"},
        {"--max-clients 0", "--max-clients espera um número inteiro de 1"},
        {"--request-memory 99999999999", "--request-memory espera um número inteiro"},
    };
    for (const Case& c : cases) {
        // The database path does not exist; each case still expects status 2 and that option's own
        // message.
        const auto [code, out] = RunMerged(std::string("serve --db /nonexistent/x.db ") + c.args);
        EXPECT_EQ(code, 2) << c.args;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.args << ": " << out;
    }
    // The call command checks --port the same way.
    const auto [code, out] = RunMerged("call --port 70000 Teste.rdm Eco");
    EXPECT_EQ(code, 2);
    EXPECT_NE(out.find("--port espera um número inteiro de 0 a 65535"), std::string::npos) << out;
}

} // namespace
} // namespace dfe::appserver
