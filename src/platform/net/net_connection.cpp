/*
 * Implements the connection's lifecycle and its single call path. Connect picks a transport: an
 * injected factory first, then TLS over TCP when a trust file is set and the host is not the
 * in-process one, otherwise the default. Call encodes a request with a fresh token and the
 * session, exchanges it, decodes the answer and turns each status into a return value or an
 * exception. Garbled answers, protocol errors and busy answers close the transport, so the next
 * call needs Connect or Reconnect.
 */
#include "platform/net/net_connection.h"

#include "platform/core/variant.h"
#include "platform/net/check_result.h"
#include "platform/net/net_errors.h"
#include "platform/net/request_token.h"
#include "platform/net/rpc_codec.h"
#include "platform/net/tcp_transport.h"

namespace dfe::net {

void TNetConnection::Connect() {
    if (Connected()) return;
    // The hook runs before the transport is chosen, so the host and port it sets are the ones
    // used.
    if (BeforeConnect) BeforeConnect(*this);
    if (factory_)
        transport_ = factory_(host_, port_);
    else if (!trustFile_.empty() && host_ != kInProcessHost)
        transport_ = MakeTcpTransport(host_, port_, trustFile_);
    else
        transport_ = MakeDefaultTransport(host_, port_);
    if (!transport_) throw ConnectionError("Nenhum meio de transporte para " + host_);
    // A transport that fails to open is dropped, so Connected stays false and a later Connect
    // starts fresh.
    try {
        transport_->Open();
    } catch (...) {
        transport_.reset();
        throw;
    }
}

void TNetConnection::Disconnect() noexcept {
    if (transport_) transport_->Close();
    transport_.reset();
}

void TNetConnection::Reconnect() {
    Disconnect();
    Connect();
}

dfe::Variant TNetConnection::Call(std::string_view method, const CallArgs& args) {
    if (!Connected()) throw ConnectionError("Conexão com o servidor " + serverName_ + " fechada");
    RpcRequest request;
    request.token = NextRequestToken();
    request.session = session_;
    request.connection = serverName_;
    request.method = std::string(method);
    request.args = args.Args();
    const std::string answerBytes = transport_->Exchange(EncodeRequest(request));

    RpcResponse response;
    try {
        response = DecodeResponse(answerBytes);
    } catch (const WireError& e) {
        Disconnect();
        throw ConnectionError(std::string("Resposta inválida do servidor: ") + e.what());
    }
    switch (response.status) {
    case RpcStatus::Ok:
        break;
    case RpcStatus::ProtocolError:
        Disconnect();
        throw ConnectionError("O servidor recusou a mensagem: " + response.message);
    case RpcStatus::Busy:
        Disconnect();
        throw ServerBusy(response.message);
    case RpcStatus::Refused:
        // A refusal leaves the connection open, because the server did read the call.
        if (throwException_) throw ServerRefusal(response.message);
        return MakeErrorAnswer(response.message);
    }
    // By-reference values are written back into the caller's args only for an Ok answer.
    try {
        args.ApplyRefs(response.refs);
    } catch (const std::exception& e) {
        throw ConnectionError(std::string("Resposta inválida do servidor: ") + e.what());
    }
    return std::move(response.result);
}

} // namespace dfe::net
