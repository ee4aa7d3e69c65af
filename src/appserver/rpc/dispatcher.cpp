/*
 * Turns one request, framed or not, into one answer. HandleFrame unwraps the frame, HandlePayload
 * decodes the request, Dispatch picks the caller's operator and the method, and Run executes it
 * inside a transaction. Write calls are made idempotent through the answer log: the recorded
 * answer for a token is looked up before running, and the new answer is written in the same
 * transaction as the work. Login and logout bypass the registry and go through SessionCall, and
 * failures below the transport become Refused or ProtocolError responses.
 */
#include "appserver/rpc/dispatcher.h"

#include "appserver/rpc/answer_log.h"
#include "appserver/rpc/argument_dates.h"
#include "appserver/security/operator_logins.h"
#include "appserver/security/sessions.h"
#include "platform/core/text.h"
#include "platform/db/postgres_database.h"
#include "platform/db/sqlite_database.h"
#include "platform/net/connection_names.h"
#include "platform/net/frame.h"
#include "platform/net/rpc_codec.h"

#include <sodium.h>

namespace dfe::appserver {
namespace {

// Longer than any password a person types; the hash's cost grows with it.
constexpr size_t kMaxPasswordBytes = 1024;

net::RpcResponse Refused(const std::string& message) {
    net::RpcResponse r;
    r.status = net::RpcStatus::Refused;
    r.message = message;
    return r;
}

// The final value of a by-reference argument, in its declared type.
Variant AsDeclared(net::ArgType type, const Variant& v) {
    // Each case converts through the Variant's own accessor; Variant passes the value through
    // unchanged, as does any type outside the switch.
    switch (type) {
    case net::ArgType::String:
        return Variant(v.AsString());
    case net::ArgType::Date:
        return Variant(v.AsDateTime());
    case net::ArgType::Double:
        return Variant(v.AsFloat());
    case net::ArgType::Boolean:
        return Variant(v.AsBoolean());
    case net::ArgType::Integer:
        return Variant(v.AsInteger());
    case net::ArgType::Variant:
        return v;
    }
    return v;
}

// A work write's commit is not waited onto the disk: on SQLite the connection syncs at checkpoints only for
// the transaction (WAL keeps the file consistent), on PostgreSQL the commit does not wait for its WAL flush.
class RelaxedDurability {
public:
    // Only SQLite is switched here; on other databases sqlite_ stays null and the destructor does
    // nothing, while PostgreSQL is handled by InTransaction.
    RelaxedDurability(db::Database& db, bool relaxed) {
        if (!relaxed) return;
        sqlite_ = dynamic_cast<db::SqliteDatabase*>(&db);
        if (sqlite_) sqlite_->Execute("PRAGMA synchronous=NORMAL");
    }
    ~RelaxedDurability() {
        if (!sqlite_) return;
        try {
            sqlite_->Execute("PRAGMA synchronous=FULL");
        } catch (...) {
            // The connection keeps the relaxed setting only until it is closed; nothing to lose meanwhile.
        }
    }
    // Called after the transaction begins, because SET LOCAL lasts only until that transaction
    // ends, so nothing has to be restored on PostgreSQL.
    static void InTransaction(db::Database& db, bool relaxed) {
        if (relaxed && dynamic_cast<db::PostgresDatabase*>(&db))
            db.Execute("SET LOCAL synchronous_commit TO OFF");
    }
    RelaxedDurability(const RelaxedDurability&) = delete;
    RelaxedDurability& operator=(const RelaxedDurability&) = delete;

private:
    db::SqliteDatabase* sqlite_ = nullptr;
};

// Copies back each by-reference argument, as changed through SetArg, with its position sent as a
// 16-bit index.
net::RpcResponse Answer(Variant result, const std::vector<net::RpcArg>& args) {
    net::RpcResponse r;
    r.result = std::move(result);
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].byRef)
            r.refs.push_back({static_cast<uint16_t>(i), AsDeclared(args[i].type, args[i].value)});
    }
    return r;
}

} // namespace

net::RpcResponse ProtocolErrorResponse(const std::string& message) {
    net::RpcResponse r;
    r.status = net::RpcStatus::ProtocolError;
    r.message = message;
    return r;
}

net::RpcResponse Dispatcher::Run(const RemoteMethod& method, net::RpcRequest& request, db::Database& db,
                                 const std::string& operatorCode, bool sessionCall) const {
    MethodContext context(db, method.name, request.args, &clock_, operatorCode, sessionCall);
    if (method.kind == MethodKind::Read) {
        // Reads neither consult nor record the answer log, so a repeated read simply runs again.
        db::Transaction tx(db, db::TransactionMode::Read);
        net::RpcResponse response = Answer(method.function(context), request.args);
        tx.Commit();
        return response;
    }
    const bool relaxed = method.kind == MethodKind::WorkWrite;
    try {
        // Declared before the transaction so it is destroyed after it: the SQLite setting is
        // restored only once the transaction has ended.
        const RelaxedDurability durability(db, relaxed);
        db::Transaction tx(db, db::TransactionMode::Write);
        RelaxedDurability::InTransaction(db, relaxed);
        // A token already answered under this operator returns the stored answer without running
        // the method again.
        if (auto logged = FindLoggedAnswer(db, operatorCode, request.token)) return *logged;
        net::RpcResponse response = Answer(method.function(context), request.args);
        // Logged before Commit, so the answer row and the work are committed together.
        LogAnswer(db, operatorCode, request, response);
        tx.Commit();
        return response;
    } catch (const db::DatabaseError&) {
        // The same request, retried on another connection while this one ran it, committed first: its
        // recorded answer is the answer, and this run was rolled back.
        db::Transaction again(db, db::TransactionMode::Read);
        // By now the write transaction has been unwound, so the lookup uses a fresh read
        // transaction; with no logged answer the original error goes on to Dispatch.
        if (auto logged = FindLoggedAnswer(db, operatorCode, request.token)) return *logged;
        throw;
    }
}

net::RpcResponse Dispatcher::SessionCall(net::RpcRequest& request, db::Database& db) const {
    try {
        if (text::SameText(request.method, net::kLogout)) {
            db::Transaction tx(db, db::TransactionMode::Write);
            CloseSession(db, request.session);
            tx.Commit();
            return Answer(Variant(""), {});
        }
        if (!text::SameText(request.method, net::kLogin))
            return Refused("Método desconhecido: " + request.connection + "." + request.method);
        if (request.args.size() != 2 || request.args[0].value.Type() != VariantType::String ||
            request.args[1].value.Type() != VariantType::String)
            return Refused("O método Login espera o operador e a senha, como textos.");
        // The code is trimmed and upper-cased and kept to the 12 characters AddOperator allows;
        // oversized passwords are refused before hashing, since the hash's cost grows with length.
        const std::string operatorCode = text::Upper(text::Trim(request.args[0].value.StringRef()));
        std::string password = request.args[1].value.TakeString();
        if (operatorCode.empty() || text::Length(operatorCode) > 12 || password.size() > kMaxPasswordBytes) {
            // The password is wiped here before returning, and below once CheckLogin has used it.
            sodium_memzero(password.data(), password.size());
            return Refused("Operador ou senha inválidos.");
        }
        db::Transaction tx(db, db::TransactionMode::Write);
        const LoginAnswer login = CheckLogin(db, operatorCode, password, Now());
        sodium_memzero(password.data(), password.size());
        std::optional<net::SessionToken> session;
        // A session is opened only on acceptance; its token, as hex text, is the Login result.
        if (login.accepted) session = OpenSession(db, operatorCode, Now());
        // A refusal is committed too: it counts as a wrong try.
        tx.Commit();
        if (!session) return Refused(login.message);
        return Answer(Variant(TokenText(*session)), {});
    } catch (const std::exception& e) {
        // Any failure during login or logout, database errors included, becomes a refusal instead
        // of reaching the transport.
        return Refused(std::string("Erro no servidor ao entrar: ") + e.what());
    }
}

net::RpcResponse Dispatcher::Dispatch(net::RpcRequest request, db::Database& db) const {
    if (text::SameText(request.connection, net::kSessao)) return SessionCall(request, db);
    // Without a session the call runs as the local operator; an empty localOperator means
    // sessionless calls are refused.
    std::string operatorCode = policy_.localOperator;
    if (net::HasSession(request.session)) {
        std::optional<std::string> sessionOperator;
        try {
            db::Transaction tx(db, db::TransactionMode::Read);
            sessionOperator = SessionOperator(db, request.session, Now());
        } catch (const db::DatabaseError& e) {
            return Refused(std::string("Erro no banco de dados ao conferir a sessão: ") + e.what());
        }
        if (!sessionOperator)
            return Refused("Sessão encerrada ou inválida: entre novamente com operador e senha.");
        operatorCode = *sessionOperator;
    } else if (operatorCode.empty()) {
        return Refused("Chamada sem sessão: entre com operador e senha.");
    }
    const RemoteMethod* method = registry_.Find(request.connection, request.method);
    if (!method) {
        // Tells an unknown connection apart from an unknown method on a known one, for the refusal
        // message.
        if (!registry_.HasConnection(request.connection)) {
            return Refused("Módulo remoto desconhecido: " + request.connection);
        }
        return Refused("Método desconhecido: " + request.connection + "." + request.method);
    }
    // Dates are checked before Run, so a bad date never starts a transaction.
    if (auto refusal = UnsupportedDateArgument(request)) return Refused(*refusal);
    try {
        // sessionCall is true only when a session came, so RequireBranch skips its check for the
        // local operator.
        return Run(*method, request, db, operatorCode, net::HasSession(request.session));
    } catch (const MethodRefusal& e) {
        return Refused(e.what());
    } catch (const ConversionError& e) {
        return Refused("Argumento inválido em " + method->name + ": " + e.what());
    } catch (const db::DatabaseError& e) {
        return Refused("Erro no banco de dados em " + method->name + ": " + e.what());
    } catch (const std::exception& e) {
        return Refused("Erro no servidor em " + method->name + ": " + e.what());
    }
}

std::string Dispatcher::HandlePayload(std::string_view payload, db::Database& db, bool& fatal) const {
    fatal = false;
    net::RpcRequest request;
    try {
        request = net::DecodeRequest(payload);
    } catch (const net::WireError& e) {
        // Only a request that cannot be decoded sets fatal and gets a protocol error; failures
        // after decoding are ordinary refusals.
        fatal = true;
        return net::EncodeResponse(ProtocolErrorResponse(std::string("Mensagem inválida: ") + e.what()));
    }
    net::RpcResponse response = Dispatch(std::move(request), db);
    try {
        return net::EncodeResponse(response);
    } catch (const net::WireError& e) {
        // If the answer itself cannot be encoded, a refusal giving the reason is sent in its
        // place.
        return net::EncodeResponse(Refused(std::string("Resposta impossível de enviar: ") + e.what()));
    }
}

std::string Dispatcher::HandleFrame(std::string_view frame, db::Database& db) const {
    std::string_view payload;
    try {
        payload = net::UnwrapFrame(frame);
    } catch (const net::WireError& e) {
        return net::EncodeFrame(
            net::EncodeResponse(ProtocolErrorResponse(std::string("Quadro inválido: ") + e.what())));
    }
    bool fatal = false;
    std::string answer = HandlePayload(payload, db, fatal);
    // An answer over the protocol's frame limit is replaced by a short refusal, so the client gets
    // that instead of the oversized answer.
    if (answer.size() > net::kDefaultMaxFrameSize) {
        answer = net::EncodeResponse(Refused("Resposta maior do que o limite do protocolo"));
    }
    return net::EncodeFrame(answer);
}

} // namespace dfe::appserver
