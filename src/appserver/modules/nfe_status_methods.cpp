/*
 * Answers two calls on an NF-e's electronic status from what the database already holds, with no
 * online query to the tax authority. GetSituacao tries three sources in turn: the protocol code
 * stored with the received document, then the status the last refresh wrote to SITUACAONFE, and
 * otherwise an answer that nothing is known. Every one of its answers ends with the same note from
 * kNoOnlineQuery. GetAtual_Situ changes a posting's status only while the client's idea of the
 * current status still matches the stored one. It then replaces the key's SITUACAONFE row, so
 * GetSituacao later reads the new value.
 */
#include "appserver/modules/nfe_status_methods.h"

#include "appserver/modules/call_arguments.h"
#include "appserver/modules/deletion_args.h"
#include "platform/net/answer_reader.h"
#include "platform/net/connection_names.h"
#include "platform/net/deletion_calls.h"

namespace dfe::appserver {
namespace {

// This server never reaches the tax authority: the status is what it stored of the key, and the answer
// says so.
constexpr const char* kNoOnlineQuery = "nenhuma consulta on-line à SEFAZ foi feita";

// The answered flag travels as "S" or "N" text rather than a boolean, alongside the numeric code
// and the sentence naming where the status came from.
Variant StatusAnswer(bool answered, int64_t code, const std::string& source) {
    net::AnswerWriter w(net::kGetSituacaoAnswer);
    w.Set("answered", Variant(answered ? "S" : "N"));
    w.Set("code", Variant(code));
    w.Set("source", Variant(source));
    return w.Finish();
}

Variant GetSituacao(MethodContext& call) {
    const auto a = FromCall<net::GetSituacaoArgs>(call);
    if (a.accessKey.empty()) throw MethodRefusal("A chave de acesso deve ser informada em GetSituacao.");
    db::Database& db = call.Db();
    const db::SqlParams key = {{"P_CHAVE", a.accessKey}};
    // The authority's own protocol, as the document came in.
    const Packet received = db.Query("SELECT CDSTATPROTNFE, DTHRPROTOCOLNFE FROM NFERECEBIDA"
                                     " WHERE NRACESSONFE = :P_CHAVE AND CDSTATPROTNFE IS NOT NULL",
                                     key);
    // Only the first stored row is read, even if the key appears more than once.
    if (!received.rows.empty()) {
        const std::string code = received.rows[0].values[0].AsString();
        int64_t value = 0;
        // The stored code is read as a decimal number digit by digit, and any non-digit resets it
        // to 0. For example, "100" gives 100, while "10A" or an empty code gives 0.
        for (char c : code) {
            if (c < '0' || c > '9') {
                value = 0;
                break;
            }
            value = value * 10 + (c - '0');
        }
        // A code of 0 means the protocol is not usable, so the search falls through to the stored
        // refresh instead of answering.
        if (value > 0)
            return StatusAnswer(true, value,
                                std::string("Situação do protocolo recebido com a NF-e; ") + kNoOnlineQuery +
                                    ".");
    }
    // What the last status refresh stored.
    const Packet stored = db.Query("SELECT IDSTATUSNFE FROM SITUACAONFE WHERE NRACESSONFE = :P_CHAVE", key);
    if (!stored.rows.empty()) {
        const std::string status = stored.rows[0].values[0].AsString();
        // Only two stored letters produce an answer: "A" gives code 100 and "D" gives 110. Any
        // other letter is treated as no status and reaches the final answer.
        if (status == "A" || status == "D")
            return StatusAnswer(true, status == "A" ? 100 : 110,
                                std::string("Situação registrada pela última atualização; ") +
                                    kNoOnlineQuery + ".");
    }
    // The not-found case is not a refusal: it answers with "N" and code 0, so the client can still
    // read the note.
    return StatusAnswer(false, 0,
                        std::string("O servidor não tem situação registrada para a chave; ") +
                            kNoOnlineQuery + ".");
}

Variant AtualAnswer(bool stored, const std::string& message) {
    net::AnswerWriter w(net::kGetAtual_SituAnswer);
    w.Set("stored", Variant(stored ? "S" : "N"));
    w.Set("message", Variant(message));
    return w.Finish();
}

Variant GetAtual_Situ(MethodContext& call) {
    const auto a = FromCall<net::GetAtual_SituArgs>(call);
    if (a.branch.empty() || a.postingNumber.empty())
        throw MethodRefusal("A filial e o lançamento devem ser informados em GetAtual_Situ.");
    // Both checks run before any database access. A status other than "A" or "D" is refused as an
    // error, not answered with stored "N".
    if (a.newStatus != "A" && a.newStatus != "D")
        throw MethodRefusal("A nova situação de GetAtual_Situ deve ser A ou D, não \"" + a.newStatus + "\".");
    db::Database& db = call.Db();
    const PostingKey key{a.branch, a.postingNumber};
    // COALESCE turns a null status or key into "", so a client that sends an empty current status
    // matches a posting that has none yet.
    const Packet p = db.Query("SELECT COALESCE(IDSTATUSNFE, ''), COALESCE(NRACESSONFE, '') FROM NOTAFISCAL"
                              " WHERE CDFILIAL = :P_CDFILIAL AND NRLANCTONF = :P_NRLANCTONF",
                              KeyParams(key));
    // A missing posting, a key mismatch and a stale status are all answered with stored "N" and a
    // message, not with a refusal.
    if (p.rows.empty())
        return AtualAnswer(false, "O lançamento " + a.branch + "/" + a.postingNumber + " não existe.");
    const std::string status = p.rows[0].values[0].AsString();
    const std::string accessKey = p.rows[0].values[1].AsString();
    // An empty access key in the call skips this comparison.
    if (!a.accessKey.empty() && accessKey != a.accessKey)
        return AtualAnswer(false, "A chave de acesso do lançamento " + a.branch + "/" + a.postingNumber +
                                      " não é a informada.");
    // Another station refreshed it first: what it stored stands.
    if (status != a.current)
        return AtualAnswer(false, "A situação da NF-e do lançamento " + a.branch + "/" + a.postingNumber +
                                      " já foi alterada para \"" + status + "\" em outra estação.");
    db::SqlParams params = KeyParams(key);
    params.push_back({"P_NOVA", a.newStatus});
    // The posting's own status is always written. The SITUACAONFE row is written only when the
    // posting has an access key.
    db.Execute("UPDATE NOTAFISCAL SET IDSTATUSNFE = :P_NOVA WHERE CDFILIAL = :P_CDFILIAL AND NRLANCTONF ="
               " :P_NRLANCTONF",
               params);
    if (!accessKey.empty()) {
        const db::SqlParams situation = {{"P_CHAVE", accessKey},
                                         {"P_NOVA", a.newStatus},
                                         {"P_OPERADOR", a.operatorCode},
                                         {"P_AGORA", call.Now()}};
        // Deleting before inserting leaves one row per key, so a second refresh replaces the
        // earlier row instead of adding another.
        db.Execute("DELETE FROM SITUACAONFE WHERE NRACESSONFE = :P_CHAVE", situation);
        db.Execute("INSERT INTO SITUACAONFE (NRACESSONFE, IDSTATUSNFE, CDOPERADOR, DTATUALIZACAO)"
                   " VALUES (:P_CHAVE, :P_NOVA, :P_OPERADOR, :P_AGORA)",
                   situation);
    }
    // Only the stored path overwrites argument 4 with the new status; every other answer leaves
    // the argument as the client sent it.
    call.SetArg(4, Variant(a.newStatus));
    return AtualAnswer(true, "");
}

} // namespace

void RegisterNfeStatusMethods(MethodRegistry& registry) {
    // The lookup is registered as Read and the update as Write, both on the status connection.
    registry.Add(net::kSituacao, net::GetSituacaoArgs::kMethod, MethodKind::Read, GetSituacao);
    registry.Add(net::kSituacao, net::GetAtual_SituArgs::kMethod, MethodKind::Write, GetAtual_Situ);
}

} // namespace dfe::appserver
