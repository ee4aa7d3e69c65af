/*
 * Tests the app server's TLS serving end to end: a fixture writes a freshly made self-signed
 * certificate and key to temporary PEM files, starts a TCP server with them on a port the system
 * picks, and logs clients in with that certificate as their trust file. The tests check that a
 * trusting client can call repeatedly, that a one-client server answers the extra login with
 * ServerBusy and frees the slot once the holder goes, that an untrusted certificate or a plain
 * connection is refused, and that ValidateServeOptions asks for both certificate and key off
 * loopback.
 */
#include "appserver/modules/all_methods.h"
#include "appserver/server/tcp_server.h"
#include "local_caller.h"
#include "platform/net/connection_names.h"
#include "platform/net/net_connection.h"
#include "platform/net/net_errors.h"
#include "platform/net/session_login.h"
#include "serving_tcp.h"
#include "temp_database.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <thread>

namespace dfe::appserver {
namespace {

// A self-signed certificate for 127.0.0.1 and its key, written as PEM files for the test's life.
class SelfSigned {
public:
    // The file names carry the process id and `name`, so the two certificates of one test
    // ("servidor" and "outro") and parallel runs of the program never write over each other;
    // `name` is also the subject's CN.
    explicit SelfSigned(const std::string& name) {
        const auto dir = std::filesystem::temp_directory_path();
        cert_ = (dir / ("dfe_tls_" + std::to_string(getpid()) + "_" + name + ".crt")).string();
        key_ = (dir / ("dfe_tls_" + std::to_string(getpid()) + "_" + name + ".key")).string();
        EVP_PKEY* pkey = EVP_EC_gen("P-256");
        X509* x = X509_new();
        // The version is zero-based, so 2 makes an X.509 v3 certificate, which the extensions
        // added below need.
        X509_set_version(x, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
        // Valid from a minute ago to an hour ahead, so a little clock skew does not make it not
        // yet valid and it outlives any run.
        X509_gmtime_adj(X509_getm_notBefore(x), -60);
        X509_gmtime_adj(X509_getm_notAfter(x), 3600);
        X509_set_pubkey(x, pkey);
        X509_NAME* subject = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1, 0);
        // Issuer equal to subject, and signed below with its own key: the certificate is
        // self-signed.
        X509_set_issuer_name(x, subject);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        // Issuer and subject in the context are both `x`, so the extensions are built against the
        // certificate itself.
        X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
        for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                         std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            X509_add_ext(x, ext, -1);
            // X509_add_ext stores a copy, so the extension made here is freed each round.
            X509_EXTENSION_free(ext);
        }
        // Signing comes after every extension is added, since the signature covers them.
        X509_sign(x, pkey, EVP_sha256());
        FILE* c = std::fopen(cert_.c_str(), "w");
        PEM_write_X509(c, x);
        std::fclose(c);
        FILE* k = std::fopen(key_.c_str(), "w");
        PEM_write_PrivateKey(k, pkey, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(k);
        X509_free(x);
        EVP_PKEY_free(pkey);
    }
    ~SelfSigned() {
        std::filesystem::remove(cert_);
        std::filesystem::remove(key_);
    }
    const std::string& Cert() const { return cert_; }
    const std::string& Key() const { return key_; }

private:
    std::string cert_, key_;
};

class Tls : public ::testing::Test {
protected:
    void SetUp() override {
        temp_.OpenDemo();
        RegisterAllMethods(registry_);
        ServeOptions options;
        // Port 0 lets the system pick a free port; the tests read it back through tcp_->Port().
        options.port = 0;
        // Virtual so TlsFull can lower the limit; the default is whatever ServeOptions starts
        // with.
        options.maxClients = MaxClients();
        options.tlsCertificate = server_.Cert();
        options.tlsKey = server_.Key();
        // The server gets a callable that opens the temporary database when asked.
        tcp_ = std::make_unique<testing::ServingTcp>(
            dispatcher_, [this] { return temp_.Open(); }, options);
    }
    virtual int MaxClients() const { return ServeOptions().maxClients; }

    // A client logged in and connected: it holds one of the server's slots while it lives.
    std::unique_ptr<net::TNetConnection> Connected() {
        // Login makes its own connection to fetch the session, and the connection below is a
        // second one; for a moment a client uses two of the server's slots.
        const net::SessionToken session =
            net::Login("127.0.0.1", tcp_->Port(), "ADMIN", testing::kAdminPassword, server_.Cert());
        auto c = std::make_unique<net::TNetConnection>(net::kDocFiscEntrada);
        c->SetHost("127.0.0.1");
        c->SetPort(tcp_->Port());
        c->SetTrustFile(server_.Cert());
        c->SetSession(session);
        // The busy and refused answers then arrive as exceptions, which the tests catch as
        // net::ServerBusy.
        c->SetThrowException(true);
        c->Connect();
        return c;
    }

    testing::TempDatabase temp_;
    SelfSigned server_{"servidor"};
    MethodRegistry registry_;
    const Dispatcher dispatcher_{registry_};
    // Declared last, the server is destroyed first, before the dispatcher and registry it serves
    // from; dispatcher_ follows registry_ so it is built from a constructed registry.
    std::unique_ptr<testing::ServingTcp> tcp_;
};

TEST_F(Tls, AClientThatTrustsTheCertificateLogsInAndCalls) {
    const auto c = Connected();
    EXPECT_TRUE(c->Call("GetParamDFE", net::CallArgs().Str("0001")).IsPacket());
    EXPECT_TRUE(c->Call("GetParamDFE", net::CallArgs().Str("0002")).IsPacket()); // the connection goes on
}

// Past its limit a TLS server still says it is busy, after the handshake: the client's retry policy then
// waits and tries again instead of taking the server for a broken one.
class TlsFull : public Tls {
protected:
    // One slot: a second connected client is past the limit.
    int MaxClients() const override { return 1; }
};

TEST_F(TlsFull, AClientPastTheLimitIsToldTheServerIsBusy) {
    std::unique_ptr<net::TNetConnection> holder;
    // The login's own connection may still hold the slot for a moment after it closes.
    for (int tries = 0; !holder && tries < 100; ++tries) {
        try {
            holder = Connected();
            // The call shows the connection really holds the slot: the busy answer comes after the
            // handshake, possibly only here.
            holder->Call("GetParamDFE", net::CallArgs().Str("0001"));
        } catch (const net::ServerBusy&) {
            holder.reset();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ASSERT_TRUE(holder) << "the one slot was never free";
    // With the only slot held, even the login's own connection is told the server is busy.
    EXPECT_THROW(net::Login("127.0.0.1", tcp_->Port(), "ADMIN", testing::kAdminPassword, server_.Cert()),
                 net::ServerBusy);
    holder.reset();
    // The slot given back, the next client gets in.
    for (int tries = 0; tries < 100; ++tries) {
        try {
            // The temporary connection ends with this statement, giving the slot back for the next
            // try.
            Connected()->Call("GetParamDFE", net::CallArgs().Str("0001"));
            return;
        } catch (const net::ServerBusy&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    FAIL() << "the slot was not given back";
}

TEST_F(Tls, AClientThatDoesNotTrustTheCertificateIsRefused) {
    // A different key and certificate, so the server's certificate is not in this trust file.
    const SelfSigned other("outro");
    try {
        net::Login("127.0.0.1", tcp_->Port(), "ADMIN", testing::kAdminPassword, other.Cert());
        FAIL() << "an untrusted certificate was accepted";
    } catch (const net::ConnectionError& e) {
        // The refusal is told apart from other connection errors by its message.
        EXPECT_NE(std::string(e.what()).find("Certificado do servidor recusado"), std::string::npos)
            << e.what();
    }
    // A client without TLS gets no conversation at all.
    EXPECT_THROW(net::Login("127.0.0.1", tcp_->Port(), "ADMIN", testing::kAdminPassword),
                 net::ConnectionError);
}

// Needs no server: only the rule on which hosts may be served without TLS.
TEST(ServeOptions, LeavingLoopbackRequiresTls) {
    ServeOptions o;
    o.host = "0.0.0.0";
    try {
        ValidateServeOptions(o);
        FAIL() << "0.0.0.0 without TLS was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(
            e.what(),
            "escutar em 0.0.0.0 exige TLS: informe o certificado e a chave (--tls-cert e --tls-key)");
    }
    o.tlsCertificate = "servidor.crt";
    EXPECT_THROW(ValidateServeOptions(o), std::invalid_argument); // the key is missing
    o.tlsKey = "servidor.key";
    EXPECT_NO_THROW(ValidateServeOptions(o));
    // Every loopback form is accepted with no certificate or key at all.
    for (const char* loopback : {"127.0.0.1", "localhost", "::1"}) {
        ServeOptions plain;
        plain.host = loopback;
        EXPECT_NO_THROW(ValidateServeOptions(plain)) << loopback;
    }
}

} // namespace
} // namespace dfe::appserver
