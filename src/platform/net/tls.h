#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace dfe::net {

// TLS over a connected socket, by OpenSSL (TLS 1.2 at least). Configuration failures throw ConnectionError
// naming the file and OpenSSL's reason.
class TlsContext {
public:
    // The server's side: its certificate chain and private key (PEM files).
    static TlsContext ForServer(const std::string& certificateFile, const std::string& keyFile);
    // The client's side: the server's certificate must chain to a certificate of `trustFile` (PEM) and name
    // the host the client connects to.
    static TlsContext ForClient(const std::string& trustFile);

    void* Native() const { return ctx_.get(); }

private:
    std::shared_ptr<void> ctx_;
};

// What one attempt at a TLS step needs before it can go on.
enum class TlsWait { None, Read, Write };

// One TLS connection over a socket it does not own. The socket may be blocking (the client: each step waits
// within the socket's timeouts) or not (the server: a step that would block says what to wait for).
class TlsConnection {
public:
    TlsConnection(const TlsContext& context, int fd);
    ~TlsConnection();
    TlsConnection(const TlsConnection&) = delete;
    TlsConnection& operator=(const TlsConnection&) = delete;

    // The client's handshake, verifying the server's certificate for `host`; throws ConnectionError.
    void Connect(const std::string& host);
    // One step of the server's handshake: done (None), or what to wait for; throws ConnectionError.
    TlsWait AcceptStep();
    // Reads up to `count` bytes: how many (0 at the peer's end of stream), or -1 with `wait` set.
    // Throws ConnectionError.
    long Read(char* out, size_t count, TlsWait& wait);
    // Writes up to `count` bytes: how many, or -1 with `wait` set. Throws ConnectionError.
    long Write(const char* bytes, size_t count, TlsWait& wait);
    // Decrypted bytes already waiting, which the socket no longer shows.
    bool Pending() const;
    // Tells the peer the conversation ends (best effort).
    void Close() noexcept;

private:
    void* ssl_;
};

} // namespace dfe::net
