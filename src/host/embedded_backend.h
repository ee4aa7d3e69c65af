#pragma once

#include "appserver/rpc/dispatcher.h"
#include "appserver/rpc/method_registry.h"
#include "appserver/server/tcp_server.h"

#include <memory>
#include <string>
#include <thread>

namespace dfe::host {

// The server name that asks the host to run the application server itself.
inline constexpr const char* kEmbeddedServer = "embedded";

// The application server inside the host process, for the embedded default: the database (created with the
// schema and the demo data when it has none) served on a free loopback port. Packages carry their own copy
// of the platform, so they reach it through the loopback socket like any client, with a session: the
// process holds the database itself, so it logs the host's operator in by itself, without a password.
class EmbeddedBackend {
public:
    // Throws std::runtime_error when the operator is not registered in the database.
    EmbeddedBackend(const std::string& database, const std::string& operatorCode);
    ~EmbeddedBackend();
    EmbeddedBackend(const EmbeddedBackend&) = delete;
    EmbeddedBackend& operator=(const EmbeddedBackend&) = delete;

    int Port() const { return server_->Port(); }
    // The operator's session, as text.
    const std::string& Session() const { return session_; }

private:
    appserver::MethodRegistry registry_;
    appserver::Dispatcher dispatcher_;
    std::unique_ptr<appserver::TcpServer> server_;
    std::thread thread_;
    std::string session_;
};

} // namespace dfe::host
