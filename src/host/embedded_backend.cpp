/*
 * Starts the application server inside this process. It registers the methods, then, in one write
 * transaction, prepares the database, checks the operator and opens the operator's session. It
 * then listens on a loopback port the system chooses and serves on its own thread until
 * destruction, which stops the server and joins the thread.
 */
#include "host/embedded_backend.h"

#include "appserver/intake/demo_nfe.h"
#include "appserver/modules/all_methods.h"
#include "appserver/security/sessions.h"
#include "platform/net/session_login.h"

#include <stdexcept>

namespace dfe::host {

EmbeddedBackend::EmbeddedBackend(const std::string& database, const std::string& operatorCode)
    : dispatcher_(registry_) {
    appserver::RegisterAllMethods(registry_);
    {
        auto db = db::OpenDatabase(database);
        appserver::PrepareDatabase(*db, true);
        db::Transaction tx(*db, db::TransactionMode::Write);
        if (db->Query("SELECT 1 FROM OPERADOR WHERE CDOPERADOR = :P_CDOPERADOR",
                      {{"P_CDOPERADOR", operatorCode}})
                .rows.empty())
            throw std::runtime_error("operator " + operatorCode + " is not registered in " + database);
        session_ = net::SessionText(appserver::OpenSession(*db, operatorCode, DateTime::Now()));
        tx.Commit();
    }
    appserver::ServeOptions options;
    options.host = "127.0.0.1";
    options.port = 0;
    server_ = std::make_unique<appserver::TcpServer>(
        dispatcher_, [database] { return db::OpenDatabase(database); }, options);
    server_->Listen();
    // Listen runs before the thread starts, so Port() is already known when the constructor
    // returns.
    thread_ = std::thread([this] { server_->Run(); });
}

EmbeddedBackend::~EmbeddedBackend() {
    server_->Stop();
    if (thread_.joinable()) thread_.join();
}

} // namespace dfe::host
