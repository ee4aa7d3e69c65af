/*
 * Runs the dispatcher inside the client's process. A handler registered as the in-process server
 * locks State's mutex and passes each frame, together with the single database, to
 * Dispatcher::HandleFrame.
 */
#include "appserver/server/embedded_server.h"

#include "appserver/modules/all_methods.h"
#include "appserver/rpc/dispatcher.h"

#include <mutex>

namespace dfe::appserver {

struct EmbeddedServer::State {
    State(std::unique_ptr<db::Database> database, Clock clock, std::string operatorCode)
        : dispatcher(registry, std::move(clock), CallerPolicy{std::move(operatorCode)}),
          db(std::move(database)) {
        RegisterAllMethods(registry);
    }
    // Declared before dispatcher so that it exists when dispatcher is built from it; methods are
    // registered afterwards, in the constructor body.
    MethodRegistry registry;
    Dispatcher dispatcher;
    std::unique_ptr<db::Database> db;
    std::mutex mutex;
};

EmbeddedServer::EmbeddedServer(std::unique_ptr<db::Database> db, Clock clock, std::string operatorCode)
    : state_(std::make_shared<State>(std::move(db), std::move(clock), std::move(operatorCode))) {
    handler_ = std::make_shared<const net::FrameHandler>([state = state_](std::string_view frame) {
        std::lock_guard lock(state->mutex);
        return state->dispatcher.HandleFrame(frame, *state->db);
    });
    net::RegisterInProcessServer(handler_);
}

EmbeddedServer::~EmbeddedServer() {
    // Unregisters only if no other handler has replaced this one in the meantime.
    if (net::InProcessServer() == handler_) net::RegisterInProcessServer(nullptr);
}

const MethodRegistry& EmbeddedServer::Registry() const {
    return state_->registry;
}

} // namespace dfe::appserver
