#pragma once

#include "appserver/rpc/method_registry.h"
#include "platform/db/database.h"
#include "platform/net/rpc_message.h"

#include <string>
#include <string_view>

namespace dfe::appserver {

// Who the calls run as. A call carries the session a login opened, and runs as its operator, on his
// branches; a call without one is refused, unless the server is one nobody else can reach (the in-process
// server, in a process that holds the whole database), which runs it as its own operator, on any branch.
struct CallerPolicy {
    std::string localOperator; // empty: every call needs a session
};

// Runs one call: finds the method, runs it in its own transaction and builds the answer. Bad input and
// failing methods become refusals or protocol errors; nothing here throws at the transport.
class Dispatcher {
public:
    explicit Dispatcher(const MethodRegistry& registry, Clock clock = {}, CallerPolicy policy = {})
        : registry_(registry), clock_(std::move(clock)), policy_(std::move(policy)) {}

    net::RpcResponse Dispatch(net::RpcRequest request, db::Database& db) const;
    // A request payload in, an answer payload out. `fatal` tells that the request could not be read, after
    // which the conversation ends.
    std::string HandlePayload(std::string_view payload, db::Database& db, bool& fatal) const;
    // A whole request frame in, a whole answer frame out (the in-process transport).
    std::string HandleFrame(std::string_view frame, db::Database& db) const;

private:
    net::RpcResponse Run(const RemoteMethod& method, net::RpcRequest& request, db::Database& db,
                         const std::string& operatorCode, bool sessionCall) const;
    // Login and logout.
    net::RpcResponse SessionCall(net::RpcRequest& request, db::Database& db) const;
    DateTime Now() const { return clock_ ? clock_() : DateTime::Now(); }
    const MethodRegistry& registry_;
    Clock clock_;
    CallerPolicy policy_;
};

net::RpcResponse ProtocolErrorResponse(const std::string& message);

} // namespace dfe::appserver
