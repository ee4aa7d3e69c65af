#pragma once

#include "appserver/server/byte_budget.h"
#include "platform/net/tls.h"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dfe::appserver {

using SteadyTime = std::chrono::steady_clock::time_point;

// The conversation with a client ended on the server's side: it went away, it was too slow for a deadline,
// or the server is stopping.
class ClientDropped : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A request would pass the memory that requests in flight may hold.
class NoRoomForRequest : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ClientWait { Ready, TimedOut, Stopping };

// The server's end of one client connection (a non-blocking socket), where every wait has a deadline, so
// that a silent, dripping or slowly reading client can hold its slot only for so long.
class ClientStream {
public:
    // `stopFd` turns readable when the server stops; with `tls` the bytes go through it.
    ClientStream(int fd, int stopFd, net::TlsConnection* tls = nullptr)
        : fd_(fd), stopFd_(stopFd), tls_(tls) {}

    // The server's side of the TLS handshake, before `deadline`; throws ClientDropped.
    void Handshake(SteadyTime deadline) const;
    // Waits for the next request to begin.
    ClientWait WaitForRequest(SteadyTime until) const;
    // One whole frame's payload, read before `deadline`; nothing when the client closed between frames.
    // The payload grows as its bytes arrive, each growth taken from `held` first. Throws FrameError for a
    // bad header, ClientDropped and NoRoomForRequest.
    std::optional<std::string> ReadFrame(SteadyTime deadline, size_t maxPayload, HeldBytes& held) const;
    // False when the client went away or did not take the bytes before `deadline`.
    bool WriteAll(std::string_view bytes, SteadyTime deadline) const;

private:
    ClientWait Wait(short events, SteadyTime until, bool stoppable) const;
    // Some bytes, at least one; 0 only when the client closed and `closeIsClean`.
    size_t ReadSome(char* out, size_t count, SteadyTime deadline, bool closeIsClean) const;

    // One read or write attempt: bytes moved, 0 at the end of stream, or -1 with what to wait for.
    long Attempt(bool reading, char* buffer, size_t count, short& waitFor) const;

    int fd_;
    int stopFd_;
    net::TlsConnection* tls_;
};

} // namespace dfe::appserver
