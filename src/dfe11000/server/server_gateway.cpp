/*
 * Holds the six named server connections a screen uses and runs remote calls on them. The
 * constructor sets each connection not to throw, and to read its host, port, trust file and
 * session just before every connect. Calls go through Sequence, which shows a busy animation,
 * takes a reference in a lazily created list for each connection involved, and optionally runs the
 * work under the retry policy. When KeepConnected holds, ConnectFormConnections and
 * DisconnectFormConnections pass five of the connections to that list with true or false, and the
 * destructor runs the disconnect.
 */
#include "dfe11000/server/server_gateway.h"

#include "platform/net/check_result.h"
#include "platform/net/connection_names.h"
#include "platform/net/retry_policy.h"
#include "platform/net/session_login.h"
#include "platform/ui/form.h"
#include "support/keep_connected.h"
#include "support/reconnect_question.h"
#include "support/show_avi.h"
#include "support/zymora.h"

#include <vector>

namespace dfe::dfe11000 {

ServerGateway::ServerGateway(Form& owner)
    : netEstoque(net::kEstoque), netDocFiscEntr(net::kDocFiscEntrada), netLancNFEntrada(net::kLancNFEntrada),
      netInfoProd(net::kInfoProd), netAutoriza(net::kAutoriza), netSituacao(net::kSituacao), owner_(owner) {
    for (net::TNetConnection* c :
         {&netEstoque, &netDocFiscEntr, &netLancNFEntrada, &netInfoProd, &netAutoriza, &netSituacao}) {
        c->SetThrowException(false);
        // The settings are read again on every connect, so a changed address or session applies to
        // the next connection. The session is set only when its text parses.
        c->BeforeConnect = [](net::TNetConnection& connection) {
            connection.SetHost(support::zymora::WebURL());
            connection.SetPort(support::zymora::WebPort());
            connection.SetTrustFile(support::zymora::WebTrustFile());
            if (const auto session = net::ParseSessionText(support::zymora::Sessao()))
                connection.SetSession(*session);
        };
    }
}

ServerGateway::~ServerGateway() {
    DisconnectFormConnections();
}

net::ConnectionReferences& ServerGateway::References() {
    // Created on first use. ResetReferences and DropReferences replace or release it.
    if (!stlConexoes_) stlConexoes_ = std::make_unique<net::ConnectionReferences>();
    return *stlConexoes_;
}

void ServerGateway::ConnectServer(net::TNetConnection& connection, bool connect) {
    References().ConnectServer(connection, connect);
}

void ServerGateway::ResetReferences() {
    // Discards every reference held and starts from an empty list.
    stlConexoes_ = std::make_unique<net::ConnectionReferences>();
}

void ServerGateway::DropReferences() {
    // After this, DisconnectFormConnections returns at once, until References() creates a new
    // list.
    stlConexoes_.reset();
}

void ServerGateway::ConnectFormConnections() {
    if (!support::KeepConnected()) return;
    for (net::TNetConnection* c :
         {&netEstoque, &netDocFiscEntr, &netLancNFEntrada, &netInfoProd, &netAutoriza})
        ConnectServer(*c, true);
}

void ServerGateway::DisconnectFormConnections() {
    if (!stlConexoes_) return;
    for (net::TNetConnection* c :
         {&netEstoque, &netDocFiscEntr, &netLancNFEntrada, &netInfoProd, &netAutoriza}) {
        // Only servers the list counts as referenced are released.
        if (support::KeepConnected() && stlConexoes_->Count(c->ServerName()) > 0) ConnectServer(*c, false);
    }
}

void ServerGateway::Sequence(std::initializer_list<net::TNetConnection*> connections,
                             const CallOptions& options, const std::function<void()>& sequence) {
    // The busy animation goes on the application's main form unless the options name one.
    Form* busyOn = options.busyOn ? options.busyOn : owner_.App().MainForm();
    support::ShowAviScope busy(busyOn, options.animation, options.busyText);
    // The references live until Sequence returns, so they cover the whole sequence, retries
    // included.
    std::vector<std::unique_ptr<net::ConnectionReference>> references;
    for (net::TNetConnection* c : connections)
        references.push_back(std::make_unique<net::ConnectionReference>(References(), *c));
    if (options.retry && connections.size() > 0) {
        // Only the first connection is reconnected by the policy; a sequence reconnects the others itself.
        net::RunWithRetry(**connections.begin(), sequence, support::DialogRetryHooks());
    } else {
        sequence();
    }
}

Variant ServerGateway::CallIn(net::TNetConnection& connection, std::string_view method,
                              const net::CallArgs& args, bool checkResult) {
    // Connects on demand. A check of the result, when asked for, passes the answer through
    // CheckResultServ.
    if (!connection.Connected()) connection.Connect();
    Variant answer = connection.Call(method, args);
    return checkResult ? net::CheckResultServ(std::move(answer), true, 0) : answer;
}

Variant ServerGateway::Call(net::TNetConnection& connection, std::string_view method,
                            const std::function<net::CallArgs()>& args, const CallOptions& options) {
    Variant answer;
    // args() is evaluated inside the sequence, so each retried attempt builds its arguments again.
    Sequence({&connection}, options, [&] {
        Variant got = connection.Call(method, args());
        answer = options.checkResult ? net::CheckResultServ(std::move(got), true, 0) : std::move(got);
    });
    return answer;
}

Variant ServerGateway::Call(net::TNetConnection& connection, std::string_view method,
                            const net::CallArgs& args, const CallOptions& options) {
    // The fixed arguments are captured by reference. This holds because the call completes before
    // Call returns.
    return Call(
        connection, method, [&args] { return args; }, options);
}

} // namespace dfe::dfe11000
