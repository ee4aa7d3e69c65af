#pragma once

#include "appserver/server/tcp_server.h"

#include <thread>
#include <utility>

namespace dfe::appserver::testing {

// A TCP server listening (port 0: a free one) and accepting on a thread of its own until it goes.
class ServingTcp {
public:
    ServingTcp(const Dispatcher& dispatcher, DatabaseOpener openDatabase, const ServeOptions& options)
        : server_(dispatcher, std::move(openDatabase), options) {
        server_.Listen();
        accepting_ = std::thread([this] { server_.Run(); });
    }
    ~ServingTcp() {
        server_.Stop();
        accepting_.join();
    }
    ServingTcp(const ServingTcp&) = delete;
    ServingTcp& operator=(const ServingTcp&) = delete;

    int Port() const { return server_.Port(); }
    const TcpServer& Server() const { return server_; }

private:
    TcpServer server_;
    std::thread accepting_;
};

} // namespace dfe::appserver::testing
