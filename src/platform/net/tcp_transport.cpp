/*
 * Carries one request and its answer at a time to a server over a single TCP connection, wrapped
 * in TLS when the options hold a context. Open connects and handshakes. Send and RecvExact move
 * bytes through the TLS session when there is one, and through the raw socket otherwise.
 * ReadAnswer reads one frame: its header, then its payload. Exchange is the public entry. It first
 * deals with anything the server sent unasked, then sends one encoded frame and reads one answer,
 * closing the connection on any stream or wire failure so the next call starts on a fresh one.
 */
#include "platform/net/tcp_transport.h"

#include "platform/net/in_process_transport.h"
#include "platform/net/net_errors.h"

namespace dfe::net {

// Closing first means reopening never leaves an earlier socket or TLS session alive. The call
// timeout is set on the socket, so blocking TLS reads and writes inherit it.
void TcpTransport::Open() {
    Close();
    socket_ = Socket::ConnectTcp(host_, port_, options_.connectTimeout);
    socket_.SetTimeout(options_.callTimeout);
    if (!options_.tls) return;
    try {
        tls_ = std::make_unique<TlsConnection>(*options_.tls, socket_.Fd());
        tls_->Connect(host_);
    } catch (...) {
        // A failed handshake also closes the socket, so IsOpen reports false after the throw.
        Close();
        throw;
    }
}

void TcpTransport::Close() noexcept {
    // TLS is shut down before the socket closes, because its close notification is written through
    // the socket's descriptor.
    if (tls_) tls_->Close();
    tls_.reset();
    socket_.Close();
}

void TcpTransport::Send(std::string_view bytes) {
    // With TLS the socket is blocking, so a negative result from Write can only be the call
    // timeout expiring.
    if (!tls_) return socket_.SendAll(bytes);
    while (!bytes.empty()) {
        TlsWait wait = TlsWait::None;
        const long n = tls_->Write(bytes.data(), bytes.size(), wait);
        if (n < 0) throw ConnectionError("Tempo de espera esgotado");
        // The context allows partial writes, so the loop sends what is left until the view is
        // empty.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

bool TcpTransport::RecvExact(char* out, size_t count) {
    // Keeps the Socket::RecvExact contract: false only when the stream ends before the first byte.
    if (!tls_) return socket_.RecvExact(out, count);
    size_t got = 0;
    while (got < count) {
        TlsWait wait = TlsWait::None;
        const long n = tls_->Read(out + got, count - got, wait);
        if (n < 0) throw ConnectionError("Tempo de espera esgotado");
        if (n == 0) {
            if (got == 0) return false;
            throw ConnectionError("A conexão foi encerrada no meio de uma mensagem");
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

std::optional<std::string> TcpTransport::ReadAnswer() {
    char header[kFrameHeaderSize];
    if (!RecvExact(header, sizeof(header))) return std::nullopt;
    // The size limit goes to ParseFrameHeader before the payload buffer is sized from its result.
    const size_t size = ParseFrameHeader(std::string_view(header, sizeof(header)), options_.maxFrameSize);
    std::string payload(size, '\0');
    // An empty payload needs no read. A close after the header counts as a cut inside a frame.
    if (size > 0 && !RecvExact(payload.data(), size))
        throw ConnectionError("A conexão foi encerrada no meio de uma mensagem");
    return payload;
}

std::string TcpTransport::Exchange(std::string_view requestPayload) {
    if (!socket_.Valid()) throw ConnectionError("Conexão com o servidor fechada");
    if (socket_.ReadableNow() && !(tls_ && tls_->Pending())) {
        // The server spoke before being asked: it turned this connection away as busy (its answer is the
        // answer), or it dropped the connection after a long silence, which a new one repairs, since this
        // request was not sent.
        std::optional<std::string> early;
        try {
            // A failure while reading the early answer only leaves `early` empty; the connection
            // is closed either way.
            early = ReadAnswer();
        } catch (const std::exception&) {
        }
        Close();
        if (early) return std::move(*early);
        // A reconnect happens only when nothing was read; the request then goes over the new
        // connection.
        Open();
    }
    const std::string frame = EncodeFrame(requestPayload, options_.maxFrameSize);
    try {
        Send(frame);
        auto answer = ReadAnswer();
        if (!answer) throw ConnectionError("O servidor encerrou a conexão");
        return std::move(*answer);
    } catch (const ConnectionError&) {
        // After a broken exchange the stream position is unknown; only a new connection can be trusted.
        Close();
        throw;
    } catch (const WireError& e) {
        // Wire errors, whether from EncodeFrame or from parsing the answer, come out as a
        // ConnectionError carrying the wire error's text.
        Close();
        throw ConnectionError(std::string("Resposta inválida do servidor: ") + e.what());
    }
}

std::unique_ptr<Transport> MakeTcpTransport(const std::string& host, int port, const std::string& trustFile) {
    TcpOptions options;
    // With a trust file, it is loaded here, so an unreadable file throws before any connection is
    // tried.
    if (!trustFile.empty()) options.tls = TlsContext::ForClient(trustFile);
    return std::make_unique<TcpTransport>(host, port, options);
}

std::unique_ptr<Transport> MakeDefaultTransport(const std::string& host, int port) {
    // An empty host or kInProcessHost gives the in-process transport, and the port is ignored.
    if (host.empty() || host == kInProcessHost) return std::make_unique<InProcessTransport>();
    return std::make_unique<TcpTransport>(host, port);
}

} // namespace dfe::net
