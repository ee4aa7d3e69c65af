/*
 * Serves the deletion of an entry posting and two read calls about it. DeletaNotaFiscal opens a
 * savepoint and runs Delete, which locks the header row, reads what the log needs, collects the
 * refusals, unposts the stock and checks for negative balances before it removes the dependent
 * rows, the header and the empty balances and writes a LOGEXCLUSAONF row. A non-empty list of rows
 * means refused: the savepoint is undone, so the unposting is reverted too. An empty list means
 * deleted, or nothing left to delete.
 */
#include "appserver/modules/deletion_methods.h"

#include "appserver/modules/call_arguments.h"
#include "appserver/modules/closing_checks.h"
#include "appserver/modules/deletion_args.h"
#include "appserver/modules/deletion_refusals.h"
#include "appserver/modules/packet_answer.h"
#include "appserver/modules/posting_children.h"
#include "appserver/modules/savepoint.h"
#include "platform/core/text.h"
#include "platform/net/closing_calls.h"
#include "platform/net/connection_names.h"
#include "platform/net/deletion_calls.h"

namespace dfe::appserver {
namespace {

namespace row = net::deletion_row;

// The authorizations this posting wrote off whole are open again.
void ReopenAuthorizations(db::Database& db, const db::SqlParams& key) {
    // Only authorizations whose write-off names this posting's branch and number are reset; those
    // written off by other postings keep theirs.
    db.Execute("UPDATE AUTORIZFORN SET IDBAIXATOTAL = 'N', CDFILBAIXA = NULL, NRLANCBAIXA = NULL,"
               " DTBAIXATOTAL = NULL WHERE CDFILBAIXA = :P_CDFILIAL AND NRLANCBAIXA = :P_NRLANCTONF",
               key);
}

// A balance only this posting had made is gone with it, as it was before the posting came: left at zero and
// without movements, it is no balance at all.
void DropEmptyBalances(db::Database& db, const std::vector<StockBalance>& balances) {
    // Each balance the unposting touched is deleted only when quantity and value are both zero
    // within rounding and no movement item remains for that branch, product, warehouse and
    // location. For example, QTSALDO 0.0004 and VRSALDO 0.004 count as zero, while 0.001 in
    // quantity keeps the row.
    for (const StockBalance& b : balances) {
        db.Execute(
            "DELETE FROM SALDOESTOQUE WHERE CDFILIAL = :P_FILIAL AND CDPRODUTO = :P_PRODUTO"
            " AND CDALMOXARIFE = :P_ALMOX AND CDLOCALESTOQ = :P_LOCAL AND ABS(QTSALDO) < 0.0005"
            " AND ABS(VRSALDO) < 0.005 AND NOT EXISTS (SELECT 1 FROM ITLANCESTOQUE M"
            " WHERE M.CDFILIMOVI = :P_FILIAL AND M.CDPRODUTO = :P_PRODUTO AND M.CDALMOXARIFE = :P_ALMOX"
            " AND M.CDLOCALESTOQ = :P_LOCAL)",
            {{"P_FILIAL", b.branch},
             {"P_PRODUTO", b.product},
             {"P_ALMOX", b.warehouse},
             {"P_LOCAL", b.location}});
    }
}

// The posting's own outsourcing entry goes with it (its items and the documents it accounted for).
void DeleteOutsourcingEntry(db::Database& db, const db::SqlParams& key) {
    // Entries are found by the posting's branch (CDFILLANC) and number, but each one is deleted by
    // its own branch and NRMOVESTQ.
    const Packet entries = db.Query("SELECT CDFILIAL, NRMOVESTQ FROM MOVESTOQUE"
                                    " WHERE CDFILLANC = :P_CDFILIAL AND NRLANCTONF = :P_NRLANCTONF",
                                    key);
    for (const PacketRow& r : entries.rows) {
        const db::SqlParams entry = {{"E_FILIAL", r.values[0]}, {"E_NUMERO", r.values[1]}};
        // Items and documents are removed before the entry header itself.
        for (const char* table : {"ITEMMOVESTOQUE", "NFMOVESTOQUE", "MOVESTOQUE"})
            db.Execute(std::string("DELETE FROM ") + table +
                           " WHERE CDFILIAL = :E_FILIAL AND NRMOVESTQ = :E_NUMERO",
                       entry);
    }
}

// The branch's fiscal export record of the entry day, when one was made, counts the book as it now stands.
void RefreshExportRecord(db::Database& db, const std::string& branch, DateTime day, DateTime now) {
    // Without an entry day there is no record to recount.
    if (day.IsEmpty()) return;
    const db::SqlParams params = {{"P_CDFILIAL", branch}, {"P_DATA", day}, {"P_AGORA", now}};
    // It recounts whatever rows of the book remain after the deletions. If the branch has no
    // record for that day, nothing is updated.
    db.Execute("UPDATE ARQEXPFISCAL SET QTLANCAMENTOS = (SELECT COUNT(*) FROM LIVROENTRADA"
               " WHERE CDFILIRECE = :P_CDFILIAL AND DTENTRADA = :P_DATA),"
               " VRCONTABIL = (SELECT COALESCE(SUM(VRCONTABIL), 0) FROM LIVROENTRADA"
               " WHERE CDFILIRECE = :P_CDFILIAL AND DTENTRADA = :P_DATA), DTGERACAO = :P_AGORA"
               " WHERE CDFILIAL = :P_CDFILIAL AND DTREFERENCIA = :P_DATA",
               params);
}

// Header values read before the header is deleted, for the log row and the export refresh.
struct Stored {
    std::string receivingBranch, operationType, supplier, document, accessKey, stockPosting;
    DateTime entry;
    double value = 0;
};

std::optional<Stored> ReadStored(db::Database& db, const db::SqlParams& key) {
    // Fallbacks: the receiving branch defaults to the posting's own branch, the participant is the
    // supplier, else the customer, else the issuing branch, and a missing direction counts as an
    // entry ('E').
    const Packet p = db.Query(
        "SELECT COALESCE(CDFILIRECE, CDFILIAL), COALESCE(CDTIPOOPER, ''), COALESCE(CDFORNECED, CDCLIENTE,"
        " CDFILIEMIT, ''), COALESCE(NRNOTAFISC, ''), COALESCE(NRACESSONFE, ''), COALESCE(NRLANCESTQ, ''),"
        " DTENTRSAID, COALESCE(VRNOTAFISC, 0), COALESCE(IDENTRSAIDOP, 'E')"
        " FROM NOTAFISCAL WHERE CDFILIAL = :P_CDFILIAL AND NRLANCTONF = :P_NRLANCTONF",
        key);
    if (p.rows.empty()) return std::nullopt;
    const auto& v = p.rows[0].values;
    // Only entry postings may be deleted here. The refusal is thrown, and DeletaNotaFiscal undoes
    // the savepoint and rethrows it.
    if (v[8].AsString() != "E")
        throw MethodRefusal("O lançamento " + key[0].second.AsString() + "/" + key[1].second.AsString() +
                            " não é uma nota de entrada.");
    Stored s{v[0].AsString(),
             v[1].AsString(),
             v[2].AsString(),
             v[3].AsString(),
             v[4].AsString(),
             v[5].AsString(),
             v[6].IsNull() ? DateTime() : v[6].AsDateTime().DatePart(),
             v[7].AsFloat()};
    return s;
}

struct Outcome {
    std::vector<ClosingRow> rows; // empty: deleted
};

// Returns refusal rows, or none when the posting is gone or was deleted; every change it made
// stands or falls with the caller's savepoint.
Outcome Delete(db::Database& db, const net::DeletaNotaFiscalArgs& a, DateTime now) {
    const PostingKey key{a.branch, a.postingNumber};
    const db::SqlParams params = KeyParams(key);
    // The posting's row locked first: a second deletion (or a closing) of the same posting waits here for the
    // first to end, then finds what it left, so nothing is reversed twice.
    if (db.Execute(
            "UPDATE NOTAFISCAL SET NRLANCTONF = NRLANCTONF WHERE CDFILIAL = :P_CDFILIAL AND NRLANCTONF ="
            " :P_NRLANCTONF",
            params) == 0)
        return {};
    // Read after the lock, so it sees what any earlier deletion left.
    const std::optional<Stored> stored = ReadStored(db, params);
    // Deleted already (this request's first run, or another station): nothing else is touched.
    if (!stored) return {};

    const std::set<std::string> released = ParseReleaseCodes(a.releaseCodes);
    Outcome out;
    // Refusals are checked before anything is changed.
    out.rows = DeletionRefusals(db, key, released);
    if (!out.rows.empty()) return out;

    // The unposting comes before the negative check, which looks only at the balances it touched.
    // If the check refuses, the caller's undo reverts the unposting.
    const Unposted undone = UnpostPosting(db, key, true);
    if (!released.count(net::release_code::kNegativeStock)) {
        for (const StockBalance& b : NegativeBalances(db, undone.balances)) {
            // Each product is listed once, even when it goes negative in several warehouses or
            // locations; the first balance's branch is the one reported.
            bool listed = false;
            for (const ClosingRow& r : out.rows)
                listed = listed || r.object == b.product;
            if (!listed) out.rows.push_back({row::kNegativeStock, b.product, b.branch});
        }
        if (!out.rows.empty()) return out;
    }

    // Dependent rows go first, then the header, so nothing is left pointing at a deleted posting.
    DropEmptyBalances(db, undone.balances);
    DeleteOutsourcingEntry(db, params);
    ReopenAuthorizations(db, params);
    // Each child table is matched on its own branch column plus the posting's number.
    for (const PostingChildTable& t : kPostingChildTables)
        db.Execute(std::string("DELETE FROM ") + t.name + " WHERE " + t.branchColumn +
                       " = :P_CDFILIAL AND NRLANCTONF = :P_NRLANCTONF",
                   params);
    db.Execute("DELETE FROM NOTAFISCAL WHERE CDFILIAL = :P_CDFILIAL AND NRLANCTONF = :P_NRLANCTONF", params);
    RefreshExportRecord(db, stored->receivingBranch, stored->entry, now);

    // The log's parameters extend the key's, so the log row carries the posting's branch and
    // number.
    db::SqlParams log = params;
    for (auto&& [name, value] : std::initializer_list<std::pair<const char*, Variant>>{
             {"P_AGORA", Variant(now)},
             {"P_OPERADOR", Variant(a.operatorCode)},
             {"P_PROC", Variant(a.branchInProcess)},
             {"P_TIPO", Variant(stored->operationType)},
             {"P_PARTICIPANTE", Variant(stored->supplier)},
             {"P_NUMERO", Variant(stored->document)},
             {"P_CHAVE", Variant(stored->accessKey)},
             {"P_VALOR", Variant(stored->value)},
             {"P_ESTOQUE", Variant(undone.stockPosting.empty() ? stored->stockPosting : undone.stockPosting)},
             {"P_REPLIC", Variant(a.replicated ? "S" : "N")},
             {"P_LIBERADO", Variant(released.count(net::release_code::kNegativeStock) ? "S" : "N")},
             {"P_LOG", Variant(text::Left(a.logText, 255))}})
        log.push_back({name, value});
    db.Execute(
        "INSERT INTO LOGEXCLUSAONF (CDFILIAL, NRLANCTONF, DTEXCLUSAO, CDOPERADOR, CDFILPROC, CDTIPOOPER,"
        " CDFORNECED, NRNOTAFISC, NRACESSONFE, VRNOTAFISC, NRLANCESTQ, IDREPLIC, IDLIBERADO, DSLOG)"
        " VALUES (:P_CDFILIAL, :P_NRLANCTONF, :P_AGORA, :P_OPERADOR, :P_PROC, :P_TIPO, :P_PARTICIPANTE,"
        " :P_NUMERO, :P_CHAVE, :P_VALOR, :P_ESTOQUE, :P_REPLIC, :P_LIBERADO, :P_LOG)",
        log);
    return {};
}

Variant DeletaNotaFiscal(MethodContext& call) {
    const auto a = FromCall<net::DeletaNotaFiscalArgs>(call);
    if (a.branch.empty() || a.postingNumber.empty())
        throw MethodRefusal("A filial e o lançamento devem ser informados em DeletaNotaFiscal.");
    db::Database& db = call.Db();
    Outcome out;
    Savepoint savepoint(db, "EXCLUINF");
    try {
        // Rows mean refused: the undo drops the unposting and anything else the deletion began.
        out = Delete(db, a, call.Now());
        if (out.rows.empty())
            savepoint.Release();
        else
            savepoint.Undo();
    } catch (const MethodRefusal&) {
        // Refusals go on to the caller unchanged, after the undo.
        savepoint.Undo();
        throw;
    } catch (const std::exception& e) {
        // Nothing of a deletion that failed half-way is kept; the clerk is told what went wrong.
        savepoint.Undo();
        // Any other failure is answered as a single kFailed row carrying its message, not as an
        // error.
        out.rows = {{row::kFailed, e.what()}};
    }
    // The answer is always a packet of rows; an empty packet means done.
    return PacketAnswer(ClosingRowsPacket(out.rows));
}

// The posting's quality occurrences.
Variant GetMovOcorr(MethodContext& call) {
    // Exactly two arguments: the branch and the posting number.
    ExpectArgCount(call, 2, 2);
    const PostingKey key = PostingKeyArgs(call);
    return PacketAnswer(
        call.Db().Query("SELECT CDFILIAL, NRLANCTONF, NROCORRMOV, DTOCORRMOV, DSOCORRMOV FROM MOVOCORR"
                        " WHERE CDFILIAL = :P_CDFILIAL AND NRLANCTONF = :P_NRLANCTONF ORDER BY NROCORRMOV",
                        KeyParams(key)));
}

Variant BaseCalcMensal(MethodContext& call) {
    ExpectArgCount(call, 2, 2);
    const PostingKey key = PostingKeyArgs(call);
    // True when at least one monthly base row names the posting.
    return Variant(!call.Db()
                        .Query("SELECT 1 FROM BASECALCMENSAL WHERE CDFILIAL = :P_CDFILIAL AND NRLANCTONF ="
                               " :P_NRLANCTONF",
                               KeyParams(key))
                        .rows.empty());
}

} // namespace

// All three methods are registered under kLancNFEntrada, the deletion as a write and the other two
// as reads.
void RegisterDeletionMethods(MethodRegistry& registry) {
    registry.Add(net::kLancNFEntrada, net::DeletaNotaFiscalArgs::kMethod, MethodKind::Write,
                 DeletaNotaFiscal);
    registry.Add(net::kLancNFEntrada, net::kGetMovOcorr, MethodKind::Read, GetMovOcorr);
    registry.Add(net::kLancNFEntrada, net::kBaseCalcMensal, MethodKind::Read, BaseCalcMensal);
}

} // namespace dfe::appserver
