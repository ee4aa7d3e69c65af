#pragma once

#include "appserver/rpc/dispatcher.h"
#include "appserver/server/byte_budget.h"
#include "platform/db/database.h"
#include "platform/net/frame.h"
#include "platform/net/socket.h"
#include "platform/net/tls.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace dfe::appserver {

struct ServeOptions {
    std::string host = "127.0.0.1";
    int port = 7211; // 0: any free port
    size_t maxFrameSize = net::kDefaultMaxFrameSize;
    int maxClients = 64;
    // A request must arrive whole within this time of its first byte, and an answer must be taken whole
    // within this time; a client that is slower loses its connection.
    std::chrono::milliseconds requestTimeout{30000};
    std::chrono::milliseconds answerTimeout{30000};
    // A connection with no request for this long is closed (the client opens a new one when it calls again).
    std::chrono::milliseconds idleTimeout{300000};
    // The bytes all requests in flight may hold together; beyond it a request is answered "busy".
    size_t maxRequestMemory = 256u * 1024u * 1024u;
    // On stop, the calls in flight have this long to answer before their connections are cut.
    std::chrono::milliseconds drainTimeout{10000};
    // With both, every connection speaks TLS with this certificate (PEM files).
    std::string tlsCertificate;
    std::string tlsKey;
};

// Whether only this machine reaches the address (127.0.0.0/8, ::1, localhost).
bool IsLoopback(const std::string& host);

// Throws std::invalid_argument, naming the option, for a value the server cannot work with; listening
// off loopback without TLS is one.
void ValidateServeOptions(const ServeOptions& options);

using DatabaseOpener = std::function<std::unique_ptr<db::Database>()>;

// Serves the remote data modules over TCP: one thread and one database connection per client, each call in
// its own transaction. Every wait on a client has a deadline (ServeOptions). Stop() (safe from a signal
// handler) stops accepting at once, drops connections that are idle or still receiving, lets calls in
// flight answer within the drain time, and then Run() returns.
class TcpServer {
public:
    TcpServer(const Dispatcher& dispatcher, DatabaseOpener openDatabase, ServeOptions options);
    ~TcpServer();
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    void Listen(); // binds; Port() tells the port
    int Port() const { return port_; }
    void Run(); // accepts until Stop()
    void Stop() noexcept;
    // The most request memory ever held at once.
    size_t PeakRequestMemory() const { return budget_.Peak(); }

private:
    struct Client {
        std::thread thread;
        int fd = -1; // -1 once the connection is closed; guarded by clientsMutex_
        std::atomic<bool> done{false};
        bool busyOnly = false; // over TLS, past the limit: only told the server is busy
    };
    void Serve(net::Socket socket, Client& self);
    // Over TLS "busy" needs a handshake first: a few slots past the limit give it, each within a second.
    void TellBusy(net::Socket socket, Client& self);
    void Release(net::Socket& socket, Client& self);
    static constexpr int kBusySlots = 4;
    bool WaitReadable(int fd) const; // false when stopping
    void JoinFinished(bool all);
    // After Stop(): waits up to the drain time for the clients to finish, then cuts the others' connections.
    void Drain();

    const Dispatcher& dispatcher_;
    DatabaseOpener openDatabase_;
    ServeOptions options_;
    ByteBudget budget_;
    std::optional<net::TlsContext> tls_;
    net::Socket listener_;
    int port_ = 0;
    int stopPipe_[2] = {-1, -1};
    std::mutex clientsMutex_;
    std::mutex joinMutex_; // one JoinFinished at a time
    std::list<Client> clients_;
};

} // namespace dfe::appserver
