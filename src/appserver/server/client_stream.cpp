/*
 * Reads and writes one client's bytes over a non-blocking socket, with or without TLS, and never
 * blocks past a deadline. Attempt makes a single read or write and reports what to wait for.
 * ReadSome, Handshake and WriteAll loop over it and call Wait, which polls the socket together
 * with the server's stop pipe. ReadFrame builds a frame from ReadSome calls and charges each
 * payload growth to the request's HeldBytes.
 */
#include "appserver/server/client_stream.h"

#include "platform/net/frame.h"
#include "platform/net/net_errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>

namespace dfe::appserver {
namespace {

// The first growth of a payload; later ones double it, so that a lying header costs nothing until the bytes
// come.
constexpr size_t kFirstGrowth = 64 * 1024;

int MillisecondsUntil(SteadyTime until) {
    // Rounding up means a deadline a fraction of a millisecond away still waits 1 ms instead of
    // spinning with 0. The one-hour clamp keeps the count within poll's int, and Wait polls again
    // while time remains.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<int64_t>(left.count(), 0, 60 * 60 * 1000));
}

} // namespace

ClientWait ClientStream::Wait(short events, SteadyTime until, bool stoppable) const {
    pollfd fds[2] = {{fd_, events, 0}, {stopFd_, POLLIN, 0}};
    for (;;) {
        const int rc = poll(fds, stoppable ? 2 : 1, MillisecondsUntil(until));
        if (rc < 0 && errno == EINTR) continue;
        if (rc < 0) return ClientWait::Ready; // the read or write that follows tells the error
        // Stopping is checked before the socket, so a stop wins even when the client has bytes
        // ready.
        if (stoppable && (fds[1].revents & POLLIN)) return ClientWait::Stopping;
        if (fds[0].revents) return ClientWait::Ready;
        // poll can return with no descriptor ready, for instance after the one-hour clamp, so only
        // the clock decides a time-out.
        if (std::chrono::steady_clock::now() >= until) return ClientWait::TimedOut;
    }
}

ClientWait ClientStream::WaitForRequest(SteadyTime until) const {
    // TLS may already hold decrypted bytes that the socket no longer shows as readable, so those
    // count as a request without polling.
    if (tls_ && tls_->Pending()) return ClientWait::Ready;
    return Wait(POLLIN, until, true);
}

long ClientStream::Attempt(bool reading, char* buffer, size_t count, short& waitFor) const {
    if (tls_) {
        net::TlsWait wait = net::TlsWait::None;
        long n = 0;
        try {
            n = reading ? tls_->Read(buffer, count, wait) : tls_->Write(buffer, count, wait);
        } catch (const net::ConnectionError& e) {
            throw ClientDropped(e.what());
        }
        // A TLS read may need the socket writable and a write may need it readable, so the
        // direction comes from the library, not from `reading`.
        waitFor = wait == net::TlsWait::Write ? POLLOUT : POLLIN;
        return n;
    }
    for (;;) {
        // MSG_NOSIGNAL makes a send to a closed peer fail with EPIPE instead of raising SIGPIPE.
        const ssize_t n = reading ? ::recv(fd_, buffer, count, 0) : ::send(fd_, buffer, count, MSG_NOSIGNAL);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) throw ClientDropped(std::strerror(errno));
        waitFor = reading ? POLLIN : POLLOUT;
        return -1;
    }
}

void ClientStream::Handshake(SteadyTime deadline) const {
    if (!tls_) return;
    for (;;) {
        net::TlsWait wait = net::TlsWait::None;
        try {
            wait = tls_->AcceptStep();
        } catch (const net::ConnectionError& e) {
            throw ClientDropped(e.what());
        }
        if (wait == net::TlsWait::None) return;
        switch (Wait(wait == net::TlsWait::Write ? POLLOUT : POLLIN, deadline, true)) {
        case ClientWait::Ready:
            break;
        case ClientWait::TimedOut:
            throw ClientDropped("o TLS não se completou no prazo");
        case ClientWait::Stopping:
            throw ClientDropped("o servidor está encerrando");
        }
    }
}

size_t ClientStream::ReadSome(char* out, size_t count, SteadyTime deadline, bool closeIsClean) const {
    for (;;) {
        short waitFor = POLLIN;
        const long n = Attempt(true, out, count, waitFor);
        if (n > 0) return static_cast<size_t>(n);
        if (n == 0) {
            if (closeIsClean) return 0;
            throw ClientDropped("o cliente encerrou a conexão no meio de uma mensagem");
        }
        switch (Wait(waitFor, deadline, true)) {
        case ClientWait::Ready:
            break;
        case ClientWait::TimedOut:
            throw ClientDropped("a requisição não chegou inteira no prazo");
        case ClientWait::Stopping:
            throw ClientDropped("o servidor está encerrando");
        }
    }
}

std::optional<std::string> ClientStream::ReadFrame(SteadyTime deadline, size_t maxPayload,
                                                   HeldBytes& held) const {
    char header[net::kFrameHeaderSize];
    size_t got = 0;
    while (got < sizeof(header)) {
        // A close counts as clean only before the first header byte; after that the frame is
        // broken and ReadSome throws.
        const size_t n = ReadSome(header + got, sizeof(header) - got, deadline, got == 0);
        if (n == 0) return std::nullopt;
        got += n;
    }
    const size_t size = net::ParseFrameHeader(std::string_view(header, sizeof(header)), maxPayload);
    std::string payload;
    size_t filled = 0;
    while (filled < size) {
        if (filled == payload.size()) {
            // The payload first grows to 64 KiB and then doubles, capped at the frame size. A
            // 200000-byte payload grows to 65536, then 131072, then 200000, charging held 200000
            // bytes in all.
            const size_t next = std::min(size, std::max(kFirstGrowth, payload.size() * 2));
            if (!held.Take(next - payload.size()))
                throw NoRoomForRequest("memória das requisições em andamento esgotada");
            payload.resize(next);
        }
        filled += ReadSome(payload.data() + filled, payload.size() - filled, deadline, false);
    }
    return payload;
}

bool ClientStream::WriteAll(std::string_view bytes, SteadyTime deadline) const {
    try {
        while (!bytes.empty()) {
            short waitFor = POLLOUT;
            const long n = Attempt(false, const_cast<char*>(bytes.data()), bytes.size(), waitFor);
            if (n > 0) {
                bytes.remove_prefix(static_cast<size_t>(n));
                continue;
            }
            // Zero bytes moved is taken to mean the client is gone.
            if (n == 0) return false;
            // The wait is not stoppable, so an answer still goes out while the server stops,
            // bounded by its own deadline.
            if (Wait(waitFor, deadline, false) == ClientWait::TimedOut) return false;
        }
    } catch (const ClientDropped&) {
        return false;
    }
    return true;
}

} // namespace dfe::appserver
