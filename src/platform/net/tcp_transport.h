#pragma once

#include "platform/net/frame.h"
#include "platform/net/socket.h"
#include "platform/net/tls.h"
#include "platform/net/transport.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace dfe::net {

struct TcpOptions {
    std::chrono::milliseconds connectTimeout{5000};
    // A call that takes longer is a lost conversation; the retry policy takes over.
    std::chrono::milliseconds callTimeout{120000};
    size_t maxFrameSize = kDefaultMaxFrameSize;
    // With it, the conversation is TLS and the server's certificate is verified for the host.
    std::optional<TlsContext> tls;
};

class TcpTransport : public Transport {
public:
    TcpTransport(std::string host, int port, TcpOptions options = {})
        : host_(std::move(host)), port_(port), options_(options) {}
    void Open() override;
    void Close() noexcept override;
    bool IsOpen() const override { return socket_.Valid(); }
    std::string Exchange(std::string_view requestPayload) override;

private:
    void Send(std::string_view bytes);
    bool RecvExact(char* out, size_t count);
    std::optional<std::string> ReadAnswer();

    std::string host_;
    int port_;
    TcpOptions options_;
    Socket socket_;
    std::unique_ptr<TlsConnection> tls_;
};

// TCP with TLS when `trustFile` is given (the certificates the server's must chain to), plain TCP otherwise.
std::unique_ptr<Transport> MakeTcpTransport(const std::string& host, int port, const std::string& trustFile);

} // namespace dfe::net
