/*
 * Handles an incoming invoice's closing and the calls that follow it. FechaNotaFiscal decodes the
 * ten posting packets. Inside a savepoint, Close stores them, checks the stored posting, posts it
 * and compares the findings with the clerk's release codes. The savepoint's work is kept only when
 * no finding is left unreleased, and the answer is always a packet of ClosingRows. The follow-up
 * methods each act on a stored posting or branch: the fiscal export record, whole write-off of
 * purchase authorizations, the attendance occurrence, approval, and the analysis-version query.
 */
#include "appserver/modules/closing_methods.h"

#include "appserver/modules/closing_args.h"
#include "appserver/modules/closing_checks.h"
#include "appserver/modules/closing_store.h"
#include "appserver/modules/packet_answer.h"
#include "appserver/modules/savepoint.h"
#include "platform/core/text.h"
#include "platform/net/closing_calls.h"
#include "platform/net/connection_names.h"

#include <set>

namespace dfe::appserver {
namespace {

// The closing's work inside its savepoint: the posting stored, checked and posted. Gives the answer's rows
// and whether the posting stays.
struct Outcome {
    std::vector<ClosingRow> rows;
    // True only when every finding was released; FechaNotaFiscal then keeps the savepoint's work.
    bool posted = false;
};

// nullopt where the client sent null; StorePosting then leaves that table as stored.
struct ClosingPackets {
    std::optional<Packet> header, items, related, charges, installments, additional, itemTaxes, taxTotals,
        links, allItems;
};

constexpr PostingTable kNotaFiscal{"NOTAFISCAL", "CDFILIAL", {}};
constexpr PostingTable kItemProduto{"ITEMPRODUTO", "CDFILIAL", {"NRSEQITPROD"}};
constexpr PostingTable kItemEncargo{"ITEMENCARGO", "CDFILIAL", {"CDENCARGO"}};
constexpr PostingTable kContaPagar{"CONTAPAGAR", "CDFILIAL", {"NRSEQVENPAG"}, {"VRORIGPAG", "VRATUAPAG"}};
constexpr PostingTable kDadosAdic{"DADOSADIC", "CDFILIAL", {"NRDADOADIC"}};
// NFRELACAF holds the posting's branch in CDFILLANC, the same column GeraBaixaTotal reads it from.
constexpr PostingTable kNFRelacAF{
    "NFRELACAF", "CDFILLANC", {"CDFILIAL", "NRAUTOFORN", "CDFILDEST", "CDPRODUTO", "CDMARCA", "DTPROGENTAF"}};
constexpr PostingTable kItemNotaFisc{"ITEMNOTAFISC", "CDFILIAL", {"NRSEQUITNOTA"}};
constexpr PostingTable kItemProImpos{"ITEMPROIMPOS", "CDFILIAL", {"NRSEQITPROD", "CDIMPOSTO"}};
constexpr PostingTable kImposNFTot{"IMPOSNFTOT", "CDFILIAL", {"CDIMPOSTO"}};

// The working tax tables name their fields their own way.
constexpr ColumnMap kItemTaxColumns = {
    {"CDPRODUTO", "CDPRODUTO"},
    {"NRSEQIMPOIT", "NRSEQITPROD"},
    {"CDIMPOSTOIT", "CDIMPOSTO"},
    {"VRCONTIMPOIT", "VRCONTITIMP"},
    {"VRREDBCIMPOIT", "VRPERREDBCIT"},
    {"VR1REDBCIMPOIT", "VR1PERREDBCIT"},
    {"VRBCALCIMPOIT", "VRBASECALCIT"},
    {"VRALIQIMPOIT", "VRALIQITEM"},
    {"VRPDEDIMPOIT", "VRPARDEDIT"},
    {"VRIMPOSIT", "VRIMPOSTOIT"},
    {"CDFISCIMPOIT", "CDFISCALIT"},
    {"CDSTRIBIMPOIT", "CDSITUTRIBIT"},
    {"CDFOPERIMPOIT", "CDFISCOPERIT"},
    {"CDSCFOPIMPOIT", "CDSUFXCFOPIT"},
    {"IDERRIMPOIT", "IDERROSIMPIT"},
    {"IDAVISIMPOIT", "IDAVISIMPIT"},
    {"IDVALORINFO", "IDVALORINFIT"},
    {"IDTRIMPSTTI", "IDTRIMPSTII"},
    {"CDSTRIBITNFE", "CDSITUTRIBITNFE"},
    {"IDMODBCITEMNFE", "IDMODBCITNFE"},
    {"IDMODBCSTITENFE", "IDMODBCSTITNFE"},
    {"CDTPCREDPICOITE", "CDTPCREDPICOITE"},
    {"CDNATUBCALPCIT", "CDNATUBCALPCIT"},
    {"VRADICALIQFECP", "VRADICALIQFECP"},
    {"VRADICFECP", "VRADICFECP"},
    {"IDTRATIMPO", "IDTRATIMPO"},
    {"NRSEQITPRO", "NRITPROIMPOS"},
};
// The tax totals' working field names mapped to their stored columns, as for the item taxes.
constexpr ColumnMap kTaxTotalColumns = {
    {"CDIMPOSTOT", "CDIMPOSTO"},    {"VRIMPOSTOT", "VRTOTIMPONF"},  {"VRBCALIMPTOT", "VRTOTBCALCNF"},
    {"IDERROSTOT", "IDERROSIMPTT"}, {"IDAVISOSTOT", "IDAVISIMPTT"}, {"IDTRATIMPO", "IDTRATIMPO"},
    {"IDPRODNOTA", "IDPRODNOTA"},
};

// A null packet leaves its table untouched. Items are stored before the item taxes, so the cleanup
// after them sees which items remain.
void StorePosting(db::Database& db, const ClosingPackets& p, const PostingKey& key, bool fresh) {
    if (p.header) ApplyDelta(db, kNotaFiscal, *p.header, key, fresh);
    if (p.items) ApplyDelta(db, kItemProduto, *p.items, key, fresh);
    if (p.charges) ApplyDelta(db, kItemEncargo, *p.charges, key, fresh);
    if (p.installments) ApplyDelta(db, kContaPagar, *p.installments, key, fresh);
    if (p.additional) ApplyDelta(db, kDadosAdic, *p.additional, key, fresh);
    if (p.links) ApplyDelta(db, kNFRelacAF, *p.links, key, fresh);
    if (p.related) ReplaceRows(db, kItemNotaFisc, *p.related, key);
    if (p.itemTaxes) {
        ReplaceRows(db, kItemProImpos, *p.itemTaxes, key, kItemTaxColumns);
        // The taxes of an item deleted in the same closing go with it.
        db.Execute("DELETE FROM ITEMPROIMPOS WHERE CDFILIAL = :P_CDFILIAL AND NRLANCTONF = :P_NRLANCTONF"
                   " AND NRSEQITPROD NOT IN (SELECT NRSEQITPROD FROM ITEMPRODUTO"
                   " WHERE CDFILIAL = :P_CDFILIAL AND NRLANCTONF = :P_NRLANCTONF)",
                   KeyParams(key));
    }
    if (p.taxTotals) ReplaceRows(db, kImposNFTot, *p.taxTotals, key, kTaxTotalColumns);
}

// The key is found from the header and the item, installment, charge and additional-data packets;
// none at all aborts. A fresh posting takes the branch's next number. An existing one must still
// be stored, or the closing ends in a conflict because another station deleted it.
Outcome Close(db::Database& db, const net::FechaNotaFiscalArgs& a, const ClosingPackets& p, DateTime now) {
    std::optional<PostingKey> found =
        ClosingPostingKey(p.header, {&p.allItems, &p.items, &p.installments, &p.charges, &p.additional});
    if (!found) throw std::runtime_error("Nenhum dado do lançamento veio no fechamento.");
    PostingKey key = *found;
    const bool fresh = InsertsNewPosting(p.header);
    if (fresh)
        key.number = NextBranchNumber(db, key.branch, "NRLANCTONF");
    else if (key.number.empty())
        throw std::runtime_error("O lançamento fechado não tem número.");
    else if (db.Query("SELECT 1 FROM NOTAFISCAL WHERE CDFILIAL = :P_CDFILIAL AND NRLANCTONF = :P_NRLANCTONF",
                      KeyParams(key))
                 .rows.empty())
        throw ClosingConflict("O lançamento " + key.branch + "/" + key.number +
                              " não existe mais; foi excluído em outra estação.");

    StorePosting(db, p, key, fresh);
    // A fresh posting is marked as an entry. It gets the operator where that is blank or null, and
    // the launch time where that is null.
    if (fresh) {
        db.Execute(
            "UPDATE NOTAFISCAL SET IDENTRSAIDOP = 'E', CDOPERADOR = COALESCE(NULLIF(CDOPERADOR, ''), :P_OP),"
            " DTLANCAMENNF = COALESCE(DTLANCAMENNF, :P_AGORA)"
            " WHERE CDFILIAL = :P_CDFILIAL AND NRLANCTONF = :P_NRLANCTONF",
            {{"P_CDFILIAL", key.branch},
             {"P_NRLANCTONF", key.number},
             {"P_OP", a.operatorCode},
             {"P_AGORA", now}});
    }

    // The checks read the rows just stored, inside the savepoint. Only "N" turns the
    // supplier-limit check off; an empty argument keeps it.
    std::vector<Finding> findings = CheckPosting(db, key, {a.supplierLimit != "N"});
    // Posting may append LIB00200_3 warnings to the same findings before they are judged.
    const std::string stockNumber = PostPosting(db, key, a.operatorCode, now, findings);

    const std::set<std::string> released = ParseReleaseCodes(a.releaseCodes);
    Outcome out;
    std::vector<ClosingRow> accepted;
    // A finding is released only when its release code is among those the clerk listed; errors
    // have none. Released findings become warning rows carrying their code and objects, and are
    // answered only when the closing succeeds.
    for (Finding& f : findings) {
        if (!f.releaseCode.empty() && released.count(f.releaseCode)) {
            accepted.push_back({net::closing_row::kWarning, f.row.code, f.row.object, f.row.object2});
        } else {
            out.rows.push_back(std::move(f.row));
        }
    }
    // Any unreleased finding fails the closing: its rows are answered followed by the failure
    // marker, and posted stays false.
    if (!out.rows.empty()) {
        out.rows.push_back({net::closing_row::kFailed});
        return out;
    }
    // On success the answer lists the accepted warnings, then the posting number, then the stock
    // posting when one was made.
    out.posted = true;
    out.rows = std::move(accepted);
    out.rows.push_back({net::closing_row::kPostingNumber, key.number});
    if (!stockNumber.empty()) out.rows.push_back({net::closing_row::kStockPosting, stockNumber});
    return out;
}

// The arguments are parsed first, so a wrongly typed one refuses the call before any database
// work; then the ten packets are decoded once.
Variant FechaNotaFiscal(MethodContext& call) {
    const auto a = FromCall<net::FechaNotaFiscalArgs>(call);
    ClosingPackets p;
    p.header = PacketArgOrNull(call, 0, "cabeçalho");
    p.items = PacketArgOrNull(call, 1, "itens");
    p.related = PacketArgOrNull(call, 2, "documentos relacionados");
    p.charges = PacketArgOrNull(call, 3, "encargos");
    p.installments = PacketArgOrNull(call, 4, "vencimentos");
    p.additional = PacketArgOrNull(call, 5, "dados adicionais");
    p.itemTaxes = PacketArgOrNull(call, 6, "impostos dos itens");
    p.taxTotals = PacketArgOrNull(call, 7, "totais dos impostos");
    p.links = PacketArgOrNull(call, 8, "relação com autorizações");
    p.allItems = PacketArgOrNull(call, 9, "todos os itens");

    db::Database& db = call.Db();
    Outcome out;
    // Everything Close writes, including a fresh posting under its new number, stays only if the
    // savepoint is released.
    Savepoint savepoint(db, "FECHANF");
    try {
        out = Close(db, a, p, call.Now());
        if (out.posted)
            savepoint.Release();
        else
            savepoint.Undo();
    } catch (const std::exception& e) {
        // Nothing of a closing that failed half-way is kept; the clerk is told what went wrong.
        savepoint.Undo();
        // An exception from Close is answered as a message row plus the failure marker, instead of
        // propagating.
        out.rows = {{net::closing_row::kUnexpected, e.what()}, {net::closing_row::kFailed}};
    }
    // A new posting is apportioned by the server; an existing one as the clerk answered.
    if (a.apportionB == "P") call.SetArg(30, Variant("N"));
    // The client reads back only the apportionment indicator: the posting's packets are neither sent back nor
    // kept in the answer record.
    for (size_t i = 0; i < 10; ++i)
        call.SetArg(i, Variant::Null());
    return PacketAnswer(ClosingRowsPacket(out.rows));
}

// ---- After the closing

bool PostingExists(db::Database& db, const PostingKey& key) {
    return !db.Query("SELECT 1 FROM NOTAFISCAL WHERE CDFILIAL = :P_CDFILIAL AND NRLANCTONF = :P_NRLANCTONF",
                     KeyParams(key))
                .rows.empty();
}

// The branch's fiscal export record of the day, made again from the fiscal book as it stands.
Variant GeraArqExp(MethodContext& call) {
    // Both branch and day are required. Count and sum come from one aggregate row, so a day with
    // no book entries still gets a record with zero count and value. Deleting the day's record
    // before inserting keeps one record per branch and day however often this runs.
    ExpectArgCount(call, 2, 2);
    const std::string branch = BranchArg(call, 0, "filial");
    const std::optional<DateTime> day = DateArg(call, 1, "data de entrada");
    if (branch.empty()) throw MethodRefusal("A filial deve ser informada em GeraArqExp.");
    if (!day) throw MethodRefusal("A data de entrada deve ser informada em GeraArqExp.");
    db::Database& db = call.Db();
    const db::SqlParams params = {
        {"P_CDFILIAL", branch}, {"P_DATA", day->DatePart()}, {"P_AGORA", call.Now()}};
    const Packet book = db.Query("SELECT COUNT(*) AS QT, COALESCE(SUM(VRCONTABIL), 0) AS VR FROM LIVROENTRADA"
                                 " WHERE CDFILIRECE = :P_CDFILIAL AND DTENTRADA = :P_DATA",
                                 params);
    db.Execute("DELETE FROM ARQEXPFISCAL WHERE CDFILIAL = :P_CDFILIAL AND DTREFERENCIA = :P_DATA", params);
    db::SqlParams insert = params;
    insert.push_back({"P_QT", book.rows[0].values[0].AsInteger()});
    insert.push_back({"P_VR", book.rows[0].values[1].AsFloat()});
    db.Execute("INSERT INTO ARQEXPFISCAL (CDFILIAL, DTREFERENCIA, QTLANCAMENTOS, VRCONTABIL, DTGERACAO)"
               " VALUES (:P_CDFILIAL, :P_DATA, :P_QT, :P_VR, :P_AGORA)",
               insert);
    return Variant("OK");
}

// Writes off whole the purchase authorizations the posting received, when the clerk asked so.
Variant GeraBaixaTotal(MethodContext& call) {
    // The posting must exist even when no write-off is asked. The deliveries packet at position 1
    // is decoded only so that a malformed one refuses the call; its contents are not used.
    ExpectArgCount(call, 5, 5);
    const std::optional<Packet> items = PacketArgOrNull(call, 0, "itens");
    PacketArgOrNull(call, 1, "entregas");
    const bool whole = BoolArg(call, 2, "baixa total");
    const PostingKey key = PostingKeyArgs(call, 3);
    db::Database& db = call.Db();
    if (!PostingExists(db, key))
        throw MethodRefusal("O lançamento " + key.branch + "/" + key.number + " não existe.");
    if (!whole) return Variant("OK");
    // The authorizations: those related to the posting, and those its items name.
    std::set<std::pair<std::string, std::string>> named; // destination branch, number
    // The set drops duplicate pairs, so each authorization is updated once.
    const Packet links = db.Query("SELECT DISTINCT CDFILDEST, NRAUTOFORN FROM NFRELACAF"
                                  " WHERE CDFILLANC = :P_CDFILIAL AND NRLANCTONF = :P_NRLANCTONF",
                                  KeyParams(key));
    for (const PacketRow& r : links.rows)
        named.insert({r.values[0].AsString(), r.values[1].AsString()});
    if (items) {
        const int dest = items->FieldIndex("CDFILDEST"), number = items->FieldIndex("NRAUTOFORN");
        for (const PacketRow& r : items->rows) {
            // Items without either column name no authorization.
            if (dest < 0 || number < 0) break;
            const Variant& d = r.values[static_cast<size_t>(dest)];
            const Variant& n = r.values[static_cast<size_t>(number)];
            // Rows with a null branch, or a null or empty number, are skipped.
            if (!d.IsNull() && !n.IsNull() && !n.AsString().empty())
                named.insert({d.AsString(), n.AsString()});
        }
    }
    // Authorizations already written off are left alone, so an earlier write-off keeps its posting
    // and date.
    for (const auto& [dest, number] : named) {
        db.Execute("UPDATE AUTORIZFORN SET IDBAIXATOTAL = 'S', CDFILBAIXA = :P_CDFILIAL, NRLANCBAIXA = "
                   ":P_NRLANCTONF,"
                   " DTBAIXATOTAL = :P_AGORA WHERE CDFILDEST = :P_DEST AND NRAUTOFORN = :P_NUMERO"
                   " AND COALESCE(IDBAIXATOTAL, 'N') <> 'S'",
                   {{"P_CDFILIAL", key.branch},
                    {"P_NRLANCTONF", key.number},
                    {"P_AGORA", call.Now()},
                    {"P_DEST", dest},
                    {"P_NUMERO", number}});
    }
    return Variant("OK");
}

// The attendance occurrence of a closed return; registered once.
Variant GetOcorrAtend(MethodContext& call) {
    // An empty branch or number, or a missing posting, refuses the call. An occurrence already
    // stored answers OK without a second insert.
    const auto a = FromCall<net::GetOcorrAtendArgs>(call);
    const PostingKey key{a.branch, a.postingNumber};
    db::Database& db = call.Db();
    if (key.branch.empty() || key.number.empty() || !PostingExists(db, key))
        throw MethodRefusal("O lançamento " + key.branch + "/" + key.number + " não existe.");
    if (!db.Query("SELECT 1 FROM OCORRATEND WHERE CDFILIAL = :P_CDFILIAL AND NRLANCTONF = :P_NRLANCTONF",
                  KeyParams(key))
             .rows.empty())
        return Variant("OK");
    db.Execute(
        "INSERT INTO OCORRATEND (CDFILIAL, NRLANCTONF, IDORIGDESTNF, CDCLIENTE, CDFORNECED, CDFILIEMIT,"
        " CDFILIALIT, NRLANCTONFIT, CDFILPROC, CDOPERADOR, NMOPERADOR, DTREGISTRO) VALUES (:P_CDFILIAL,"
        " :P_NRLANCTONF, :P_TIPO, :P_CLIENTE, :P_FORNECEDOR, :P_EMITENTE, :P_FILIALIT, :P_LANCIT, :P_PROC,"
        " :P_OPERADOR, :P_NOME, :P_AGORA)",
        {{"P_CDFILIAL", key.branch},
         {"P_NRLANCTONF", key.number},
         {"P_TIPO", a.participantKind},
         {"P_CLIENTE", a.customer},
         {"P_FORNECEDOR", a.supplier},
         {"P_EMITENTE", a.issuingBranch},
         {"P_FILIALIT", a.relatedBranch},
         {"P_LANCIT", a.relatedPosting},
         {"P_PROC", a.branchInProcess},
         {"P_OPERADOR", a.operatorCode},
         {"P_NOME", a.operatorName},
         {"P_AGORA", call.Now()}});
    return Variant("OK");
}

// Approves a posting taken from an NF-e file; false for any other, or one cancelled.
Variant AprovaNotaFiscal(MethodContext& call) {
    // Only a posting generated from XML and not cancelled is updated; a null status counts as not
    // cancelled. The answer is true whenever a row matched, including one approved before, whose
    // operator and date are then overwritten.
    const auto a = FromCall<net::AprovaNotaFiscalArgs>(call);
    if (a.operatorCode.empty()) throw MethodRefusal("O operador deve ser informado em AprovaNotaFiscal.");
    const int64_t changed = call.Db().Execute(
        "UPDATE NOTAFISCAL SET IDAPROVADA = 'S', CDOPERAPROV = :P_OPERADOR, DTAPROVACAO = :P_AGORA"
        " WHERE CDFILIAL = :P_CDFILIAL AND NRLANCTONF = :P_NRLANCTONF"
        " AND IDNFGERADAVIAXML = 'S' AND COALESCE(IDSTATUS, 'P') <> 'C'",
        {{"P_CDFILIAL", a.branch},
         {"P_NRLANCTONF", a.postingNumber},
         {"P_OPERADOR", a.operatorCode},
         {"P_AGORA", call.Now()}});
    return Variant(changed > 0);
}

// "ok" when an analysis version is in force at the branch today, "sem_vigencia" when it has versions but none
// in force, "nada" when it has none.
Variant GetVersaoAna(MethodContext& call) {
    // The posting number at position 0 is read only for its check. A version counts as in force
    // when it started on or before today and has no end, or ends today or later. A branch whose
    // only version ended yesterday gives "sem_vigencia".
    ExpectArgCount(call, 2, 2);
    CodeArg(call, 0, 10, "lançamento");
    const std::string branch = BranchArg(call, 1, "filial");
    if (branch.empty()) throw MethodRefusal("A filial deve ser informada em GetVersaoAna.");
    db::Database& db = call.Db();
    const db::SqlParams params = {{"P_CDFILIAL", branch}, {"P_HOJE", call.Now().DatePart()}};
    if (db.Query("SELECT 1 FROM VERSAOANALISE WHERE CDFILIAL = :P_CDFILIAL", params).rows.empty())
        return Variant("nada");
    const bool inForce =
        !db.Query("SELECT 1 FROM VERSAOANALISE WHERE CDFILIAL = :P_CDFILIAL"
                  " AND DTINIVIGENCIA <= :P_HOJE AND (DTFIMVIGENCIA IS NULL OR DTFIMVIGENCIA >= :P_HOJE)",
                  params)
             .rows.empty();
    return Variant(inForce ? "ok" : "sem_vigencia");
}

} // namespace

// The closing and its follow-ups are writes; only GetVersaoAna is a read.
void RegisterClosingMethods(MethodRegistry& registry) {
    registry.Add(net::kLancNFEntrada, net::FechaNotaFiscalArgs::kMethod, MethodKind::Write, FechaNotaFiscal);
    registry.Add(net::kLancNFEntrada, net::kGeraArqExp, MethodKind::Write, GeraArqExp);
    registry.Add(net::kLancNFEntrada, net::kGeraBaixaTotal, MethodKind::Write, GeraBaixaTotal);
    registry.Add(net::kLancNFEntrada, net::GetOcorrAtendArgs::kMethod, MethodKind::Write, GetOcorrAtend);
    registry.Add(net::kLancNFEntrada, net::AprovaNotaFiscalArgs::kMethod, MethodKind::Write,
                 AprovaNotaFiscal);
    registry.Add(net::kLancNFEntrada, net::kGetVersaoAna, MethodKind::Read, GetVersaoAna);
}

} // namespace dfe::appserver
