#pragma once

#include "appserver/rpc/method_registry.h"
#include "platform/db/database.h"
#include "platform/net/in_process_transport.h"

#include <memory>

namespace dfe::appserver {

// The demo's administrator, related to every demo branch.
inline constexpr const char* kDemoOperator = "ADMIN";

// The application server inside the client's process: the same methods and the same wire format, over one
// database connection used by one call at a time. No one outside the process reaches it, so a call without
// a session runs as the process's own operator (a call with one, as the session's). Registers itself as the
// in-process server for its lifetime; a connection that still holds the handler afterwards keeps the
// server's state alive.
class EmbeddedServer {
public:
    // `clock` is the server's time (empty: the machine's).
    explicit EmbeddedServer(std::unique_ptr<db::Database> db, Clock clock = {},
                            std::string operatorCode = kDemoOperator);
    ~EmbeddedServer();
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    std::shared_ptr<const net::FrameHandler> Handler() const { return handler_; }
    const MethodRegistry& Registry() const;

private:
    struct State;
    std::shared_ptr<State> state_;
    std::shared_ptr<const net::FrameHandler> handler_;
};

} // namespace dfe::appserver
