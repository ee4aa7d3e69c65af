/*
 * Serves RPC frames over TCP, optionally through TLS, with one thread per connection. Run accepts
 * connections in a loop until the stop pipe is written and records each as a Client slot. It then
 * starts Serve or, once maxClients are serving, answers busy, either directly or through a
 * TellBusy thread. Serve reads frames with ClientStream, charges their bytes to the shared
 * budget_, opens a database on the first request and hands payloads to the dispatcher. Threads
 * mark their slot done through Release; JoinFinished joins and erases finished slots, and Drain
 * waits for all of them when the server stops.
 */
#include "appserver/server/tcp_server.h"

#include "appserver/server/client_stream.h"
#include "platform/net/net_errors.h"
#include "platform/net/rpc_codec.h"

#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace dfe::appserver {
namespace {

void Log(const std::string& line) {
    std::cerr << "dfe-server: " << line << std::endl;
}

std::string ProtocolErrorFrame(const std::string& message) {
    return net::EncodeFrame(net::EncodeResponse(ProtocolErrorResponse(message)));
}

std::string BusyFrame(const std::string& message) {
    net::RpcResponse r;
    r.status = net::RpcStatus::Busy;
    r.message = message;
    return net::EncodeFrame(net::EncodeResponse(r));
}

SteadyTime After(std::chrono::milliseconds span) {
    return std::chrono::steady_clock::now() + span;
}

void RequirePositive(std::chrono::milliseconds value, const char* option) {
    if (value.count() <= 0) throw std::invalid_argument(std::string(option) + " deve ser maior do que zero");
}

} // namespace

bool IsLoopback(const std::string& host) {
    // Any name starting with "127." counts, which covers the whole IPv4 loopback block; every
    // other host, wildcard addresses included, needs TLS.
    return host == "localhost" || host == "::1" || host.starts_with("127.");
}

void ValidateServeOptions(const ServeOptions& o) {
    // The certificate and the key must come together or not at all.
    if (o.tlsCertificate.empty() != o.tlsKey.empty())
        throw std::invalid_argument(
            "o TLS precisa do certificado e da chave do servidor (--tls-cert e --tls-key)");
    if (!IsLoopback(o.host) && o.tlsCertificate.empty()) {
        // Off this machine, passwords and postings would cross the network in clear.
        throw std::invalid_argument("escutar em " + o.host +
                                    " exige TLS: informe o certificado e a chave (--tls-cert e --tls-key)");
    }
    if (o.port < 0 || o.port > 65535)
        throw std::invalid_argument("porta " + std::to_string(o.port) + " fora do intervalo de 0 a 65535");
    if (o.maxClients < 1) throw std::invalid_argument("o número máximo de clientes deve ser ao menos 1");
    RequirePositive(o.requestTimeout, "o prazo de uma requisição");
    RequirePositive(o.answerTimeout, "o prazo de uma resposta");
    RequirePositive(o.idleTimeout, "o tempo ocioso de uma conexão");
    RequirePositive(o.drainTimeout, "o prazo de encerramento");
    // The floor equals the first 64 KiB growth a payload takes in ClientStream::ReadFrame.
    if (o.maxRequestMemory < 64 * 1024)
        throw std::invalid_argument("a memória das requisições deve ser de ao menos 64 KiB");
}

TcpServer::TcpServer(const Dispatcher& dispatcher, DatabaseOpener openDatabase, ServeOptions options)
    : dispatcher_(dispatcher), openDatabase_(std::move(openDatabase)), options_(std::move(options)),
      budget_(options_.maxRequestMemory) {
    // Options are checked before the TLS context and the pipe are created, so a bad option throws
    // with nothing opened yet.
    ValidateServeOptions(options_);
    if (!options_.tlsCertificate.empty())
        tls_ = net::TlsContext::ForServer(options_.tlsCertificate, options_.tlsKey);
    if (pipe2(stopPipe_, O_CLOEXEC) != 0)
        throw std::runtime_error("Não foi possível criar o canal de parada");
}

TcpServer::~TcpServer() {
    Stop();
    // The pipe is closed only after Drain has joined every thread, because each thread polls the
    // pipe's read end.
    Drain();
    close(stopPipe_[0]);
    close(stopPipe_[1]);
}

void TcpServer::Listen() {
    listener_ = net::Socket::ListenTcp(options_.host, options_.port);
    port_ = listener_.LocalPort();
}

void TcpServer::Stop() noexcept {
    const char byte = 1;
    // The pipe is never drained: once written, every poll on it reports "stop" for good.
    [[maybe_unused]] const ssize_t n = write(stopPipe_[1], &byte, 1);
}

bool TcpServer::WaitReadable(int fd) const {
    pollfd fds[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    for (;;) {
        // Waits with no time limit; only a connection, the stop byte or a poll error ends the
        // wait.
        const int rc = poll(fds, 2, -1);
        if (rc < 0 && errno == EINTR) continue;
        if (rc < 0 || (fds[1].revents & POLLIN)) return false;
        if (fds[0].revents) return true;
    }
}

void TcpServer::JoinFinished(bool all) {
    // The threads are joined outside clientsMutex_: one still serving takes it to give its slot back, and a
    // join under it waited for ever. Joins are serialized apart, so two drains never join one thread twice.
    std::lock_guard joining(joinMutex_);
    // List iterators stay valid while other elements are added or erased, so they can be held
    // across the unlock.
    std::vector<std::list<Client>::iterator> finished;
    {
        std::lock_guard lock(clientsMutex_);
        for (auto it = clients_.begin(); it != clients_.end(); ++it) {
            // With `all` set, slots still running are taken too, and the join below waits for
            // them.
            if (all || it->done) finished.push_back(it);
        }
    }
    for (auto it : finished) {
        if (it->thread.joinable()) it->thread.join();
    }
    std::lock_guard lock(clientsMutex_);
    for (auto it : finished)
        clients_.erase(it);
}

void TcpServer::Drain() {
    const SteadyTime until = After(options_.drainTimeout);
    for (;;) {
        {
            std::lock_guard lock(clientsMutex_);
            bool busy = false;
            for (const Client& c : clients_)
                busy = busy || !c.done;
            if (!busy) break;
            if (std::chrono::steady_clock::now() >= until) {
                // A call still running finishes its transaction; only its answer is lost.
                for (const Client& c : clients_) {
                    // fd is read under clientsMutex_, which Release also holds while it closes the
                    // socket and sets fd to -1. A descriptor shut here is therefore never one
                    // already closed and reused.
                    if (c.fd >= 0) ::shutdown(c.fd, SHUT_RDWR);
                }
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    JoinFinished(true);
}

void TcpServer::Run() {
    // Run listens by itself if Listen was not called first.
    if (!listener_.Valid()) Listen();
    while (WaitReadable(listener_.Fd())) {
        net::Socket client = listener_.Accept();
        if (!client.Valid()) {
            // Out of descriptors or an aborted handshake: give the system a moment instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // Finished slots are joined before counting, so they do not hold a place against
        // maxClients.
        JoinFinished(false);
        std::lock_guard lock(clientsMutex_);
        int serving = 0, telling = 0;
        // Busy-only slots are counted separately and never against maxClients.
        for (const Client& c : clients_)
            ++(c.busyOnly ? telling : serving);
        if (serving >= options_.maxClients) {
            if (tls_) {
                // Past the busy slots too the connection is only closed: no handshake is owed to a flood.
                if (telling >= kBusySlots) continue;
                // A busy answer over TLS needs a handshake, which could block the loop, so it runs
                // on its own thread with a one-second deadline.
                Client& slot = clients_.emplace_back();
                slot.fd = client.Fd();
                slot.busyOnly = true;
                // &slot stays valid because std::list never moves its elements; the slot's fields
                // are set before the thread starts, still under clientsMutex_.
                slot.thread = std::thread(
                    [this, &slot, s = std::move(client)]() mutable { TellBusy(std::move(s), slot); });
                continue;
            }
            // The frame fits in the socket's buffer: sending it cannot block the loop.
            const int flags = fcntl(client.Fd(), F_GETFL, 0);
            fcntl(client.Fd(), F_SETFL, flags | O_NONBLOCK);
            const std::string busy = BusyFrame("Servidor ocupado: todas as conexões estão em uso");
            [[maybe_unused]] const ssize_t sent = ::send(client.Fd(), busy.data(), busy.size(), MSG_NOSIGNAL);
            continue;
        }
        Client& slot = clients_.emplace_back();
        slot.fd = client.Fd();
        slot.thread =
            std::thread([this, &slot, s = std::move(client)]() mutable { Serve(std::move(s), slot); });
    }
    // The listener closes before draining, so no new connection is accepted while the running ones
    // finish.
    listener_.Close();
    Drain();
}

// The connection closed and its slot marked finished, for the accepting loop to join.
void TcpServer::Release(net::Socket& socket, Client& self) {
    {
        std::lock_guard lock(clientsMutex_);
        socket.Close();
        self.fd = -1;
    }
    // done is set only after the slot's fd has been cleared and the socket closed.
    self.done = true;
}

void TcpServer::TellBusy(net::Socket socket, Client& self) {
    const int flags = fcntl(socket.Fd(), F_GETFL, 0);
    fcntl(socket.Fd(), F_SETFL, flags | O_NONBLOCK);
    try {
        net::TlsConnection tls(*tls_, socket.Fd());
        const ClientStream stream(socket.Fd(), stopPipe_[0], &tls);
        // One deadline covers both the handshake and the busy frame.
        const SteadyTime until = After(std::chrono::seconds(1));
        stream.Handshake(until);
        stream.WriteAll(BusyFrame("Servidor ocupado: todas as conexões estão em uso"), until);
        tls.Close();
    } catch (const std::exception& e) {
        Log(std::string("cliente não avisado de que o servidor está ocupado: ") + e.what());
    }
    Release(socket, self);
}

void TcpServer::Serve(net::Socket socket, Client& self) {
    socket.SetNoDelay();
    const int flags = fcntl(socket.Fd(), F_GETFL, 0);
    // The socket is made non-blocking because ClientStream waits through poll with deadlines
    // instead of through blocking calls.
    fcntl(socket.Fd(), F_SETFL, flags | O_NONBLOCK);
    std::unique_ptr<net::TlsConnection> tls;
    std::unique_ptr<db::Database> db;
    try {
        if (tls_) tls = std::make_unique<net::TlsConnection>(*tls_, socket.Fd());
    } catch (const std::exception& e) {
        Log(std::string("TLS: ") + e.what());
        Release(socket, self);
        return;
    }
    const ClientStream stream(socket.Fd(), stopPipe_[0], tls.get());
    try {
        // The handshake is held to the same timeout as one request.
        stream.Handshake(After(options_.requestTimeout));
        for (;;) {
            const ClientWait wait = stream.WaitForRequest(After(options_.idleTimeout));
            // An idle time-out or a stop ends the connection between requests.
            if (wait != ClientWait::Ready) break;
            // A fresh HeldBytes is made for each request; its destructor returns the bytes on any
            // break or throw.
            HeldBytes held(budget_);
            std::optional<std::string> payload;
            try {
                payload = stream.ReadFrame(After(options_.requestTimeout), options_.maxFrameSize, held);
            } catch (const net::FrameError& e) {
                Log(std::string("quadro recusado: ") + e.what());
                stream.WriteAll(ProtocolErrorFrame(std::string("Quadro inválido: ") + e.what()),
                                After(options_.answerTimeout));
                break;
            } catch (const NoRoomForRequest& e) {
                Log(std::string("requisição recusada: ") + e.what());
                stream.WriteAll(BusyFrame(std::string("Servidor ocupado: ") + e.what()),
                                After(options_.answerTimeout));
                break;
            }
            if (!payload) break;
            // The database is opened on the first request only and reused for every later one, so
            // a connection that never sends a request never opens a database.
            if (!db) db = openDatabase_();
            bool fatal = false;
            std::string answer = dispatcher_.HandlePayload(*payload, *db, fatal);
            // The payload is freed before its bytes are given back, so the budget never counts
            // less than is still held. The answer, which may go to a slow client, is not charged.
            payload.reset();
            held.Release();
            // An answer larger than maxFrameSize is replaced by a protocol error instead of being
            // sent.
            if (answer.size() > options_.maxFrameSize) {
                answer =
                    net::EncodeResponse(ProtocolErrorResponse("Resposta maior do que o limite do protocolo"));
            }
            if (!stream.WriteAll(net::EncodeFrame(answer, options_.maxFrameSize),
                                 After(options_.answerTimeout))) {
                Log("cliente desconectado: a resposta não foi recebida no prazo");
                break;
            }
            // A fatal request ends the connection only after its answer has gone out.
            if (fatal) break;
        }
    } catch (const ClientDropped& e) {
        Log(std::string("cliente desconectado: ") + e.what());
    } catch (const std::exception& e) {
        Log(std::string("erro ao atender cliente: ") + e.what());
        // A last error frame gets only 100 ms, since the connection is being given up anyway.
        stream.WriteAll(ProtocolErrorFrame(std::string("Erro no servidor: ") + e.what()),
                        After(std::chrono::milliseconds(100)));
    }
    if (tls) tls->Close();
    Release(socket, self);
}

} // namespace dfe::appserver
