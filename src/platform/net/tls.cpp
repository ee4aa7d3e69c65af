/*
 * Wraps OpenSSL for the transport. TlsContext builds a client or server configuration that its
 * copies share, and TlsConnection runs one session over a descriptor it does not own. The client
 * calls Connect, which sets up host verification and then makes one blocking handshake. The server
 * calls AcceptStep repeatedly until it returns None. Read and Write pass each OpenSSL result
 * through Outcome, which gives a byte count, 0 for end of stream, or -1 with what to wait for.
 * Each OpenSSL step is preceded by ERR_clear_error, so the error queue read afterwards belongs to
 * that step alone.
 */
#include "platform/net/tls.h"

#include "platform/net/net_errors.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>

namespace dfe::net {
namespace {

SSL* Ssl(void* p) {
    return static_cast<SSL*>(p);
}

// Drains the whole error queue, joining the entries with "; ", so no stale entries reach a later
// call. An empty queue gives a fixed placeholder text.
std::string OpenSslReason() {
    std::string reason;
    while (const unsigned long e = ERR_get_error()) {
        char buf[256];
        ERR_error_string_n(e, buf, sizeof buf);
        if (!reason.empty()) reason += "; ";
        reason += buf;
    }
    return reason.empty() ? "sem detalhe" : reason;
}

[[noreturn]] void Fail(const std::string& what) {
    throw ConnectionError(what + ": " + OpenSslReason());
}

std::shared_ptr<void> NewContext(const SSL_METHOD* method) {
    SSL_CTX* ctx = SSL_CTX_new(method);
    if (!ctx) Fail("Não foi possível preparar o TLS");
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    // A write that would block is retried with what is left, from wherever the caller holds it.
    SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    // SSL_CTX_free is the deleter, so copies of TlsContext share one context, freed when the last
    // copy goes.
    return std::shared_ptr<void>(ctx, [](void* p) { SSL_CTX_free(static_cast<SSL_CTX*>(p)); });
}

// A step's outcome: how many bytes, or what to wait for (-1).
long Outcome(SSL* ssl, int rc, TlsWait& wait, const char* what) {
    wait = TlsWait::None;
    if (rc > 0) return rc;
    // SSL_get_error classifies only a non-positive rc. A positive rc is already the byte count.
    switch (SSL_get_error(ssl, rc)) {
    case SSL_ERROR_WANT_READ:
        wait = TlsWait::Read;
        return -1;
    case SSL_ERROR_WANT_WRITE:
        wait = TlsWait::Write;
        return -1;
    case SSL_ERROR_ZERO_RETURN:
        return 0;
    case SSL_ERROR_SYSCALL:
        // On a blocking socket, an expired receive or send timeout surfaces as EAGAIN or
        // EWOULDBLOCK and becomes the timeout error. errno 0 is treated as end of stream, like
        // SSL_ERROR_ZERO_RETURN.
        if (errno == EAGAIN || errno == EWOULDBLOCK) throw ConnectionError("Tempo de espera esgotado");
        if (errno == 0) return 0; // the peer went without a close notification
        throw ConnectionError(std::string(what) + ": " + std::strerror(errno));
    default:
        // Any other class, such as a protocol error, throws with the drained queue text.
        Fail(what);
    }
}

} // namespace

TlsContext TlsContext::ForServer(const std::string& certificateFile, const std::string& keyFile) {
    TlsContext c;
    c.ctx_ = NewContext(TLS_server_method());
    auto* ctx = static_cast<SSL_CTX*>(c.ctx_.get());
    // The chain file may hold intermediates after the leaf, and they are sent with it.
    if (SSL_CTX_use_certificate_chain_file(ctx, certificateFile.c_str()) != 1)
        Fail("Certificado do servidor ilegível (" + certificateFile + ")");
    if (SSL_CTX_use_PrivateKey_file(ctx, keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
        Fail("Chave privada do servidor ilegível (" + keyFile + ")");
    // Checks that the loaded key pairs with the certificate, so a mismatch fails at setup and not
    // at the first handshake.
    if (SSL_CTX_check_private_key(ctx) != 1) Fail("A chave privada não é a do certificado");
    // No tickets after the handshake: between calls the client must find the socket silent.
    SSL_CTX_set_num_tickets(ctx, 0);
    return c;
}

TlsContext TlsContext::ForClient(const std::string& trustFile) {
    TlsContext c;
    c.ctx_ = NewContext(TLS_client_method());
    auto* ctx = static_cast<SSL_CTX*>(c.ctx_.get());
    if (SSL_CTX_load_verify_locations(ctx, trustFile.c_str(), nullptr) != 1)
        Fail("Certificados confiáveis ilegíveis (" + trustFile + ")");
    // SSL_VERIFY_PEER without a callback makes the handshake fail when the server's chain does not
    // verify against the trust file or the host check set in Connect.
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    return c;
}

TlsConnection::TlsConnection(const TlsContext& context, int fd)
    : ssl_(SSL_new(static_cast<SSL_CTX*>(context.Native()))) {
    if (!ssl_) Fail("Não foi possível abrir a sessão TLS");
    if (SSL_set_fd(Ssl(ssl_), fd) != 1) {
        // The constructor is about to throw, so the destructor will not run; the session has to be
        // freed here.
        SSL_free(Ssl(ssl_));
        Fail("Não foi possível abrir a sessão TLS");
    }
}

TlsConnection::~TlsConnection() {
    SSL_free(Ssl(ssl_));
}

void TlsConnection::Connect(const std::string& host) {
    SSL* ssl = Ssl(ssl_);
    // An address is checked against the certificate's IP names, a name against its DNS names.
    in6_addr any{};
    const bool address =
        inet_pton(AF_INET, host.c_str(), &any) == 1 || inet_pton(AF_INET6, host.c_str(), &any) == 1;
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
    if (address ? X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) != 1
                : SSL_set1_host(ssl, host.c_str()) != 1)
        Fail("Nome do servidor inválido para o TLS");
    // Server name indication carries only host names, so an address is never sent as one.
    if (!address)
        SSL_ctrl(ssl, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
                 const_cast<char*>(host.c_str()));
    ERR_clear_error();
    if (SSL_connect(ssl) != 1) {
        // After a failure, a verify result other than OK means the certificate was refused and its
        // reason is named. Any other failure reports the OpenSSL queue.
        const long verdict = SSL_get_verify_result(ssl);
        if (verdict != X509_V_OK)
            throw ConnectionError(std::string("Certificado do servidor recusado: ") +
                                  X509_verify_cert_error_string(verdict));
        Fail("Falha no TLS com o servidor");
    }
}

// Used on a non-blocking socket: each call advances the handshake as far as it can and reports
// which readiness to wait for.
TlsWait TlsConnection::AcceptStep() {
    ERR_clear_error();
    TlsWait wait = TlsWait::None;
    const int rc = SSL_accept(Ssl(ssl_));
    if (rc == 1) return TlsWait::None;
    // Outcome returning 0 with no wait pending means the client ended the stream mid-handshake.
    if (Outcome(Ssl(ssl_), rc, wait, "Falha no TLS com o cliente") == 0 && wait == TlsWait::None)
        throw ConnectionError("O cliente encerrou a conexão durante o TLS");
    return wait;
}

long TlsConnection::Read(char* out, size_t count, TlsWait& wait) {
    ERR_clear_error();
    // The count is clamped to 1 << 30 so it fits SSL_read's int. Callers such as
    // TcpTransport::RecvExact loop for the rest.
    return Outcome(Ssl(ssl_), SSL_read(Ssl(ssl_), out, static_cast<int>(std::min<size_t>(count, 1 << 30))),
                   wait, "Falha ao receber pelo TLS");
}

long TlsConnection::Write(const char* bytes, size_t count, TlsWait& wait) {
    ERR_clear_error();
    return Outcome(Ssl(ssl_), SSL_write(Ssl(ssl_), bytes, static_cast<int>(std::min<size_t>(count, 1 << 30))),
                   wait, "Falha ao enviar pelo TLS");
}

bool TlsConnection::Pending() const {
    // These bytes sit decrypted inside OpenSSL, where a readiness check on the socket cannot see
    // them. Exchange relies on this to tell unasked server data apart.
    return SSL_pending(Ssl(ssl_)) > 0;
}

void TlsConnection::Close() noexcept {
    ERR_clear_error();
    // A single SSL_shutdown sends the close notification without waiting for the peer's reply.
    // Errors are cleared on both sides so nothing lingers for the next OpenSSL call on this
    // thread.
    SSL_shutdown(Ssl(ssl_));
    ERR_clear_error();
}

} // namespace dfe::net
