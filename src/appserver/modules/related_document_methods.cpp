/*
 * Serves the read calls the posting-entry screen uses for related documents: candidate entries to
 * link, a posting's installments, the posting itself, and a branch's stock parameters for NF-e
 * import. Every answer is a packet with a fixed layout, built once from the S and F helpers and
 * filled by QueryPacket from a single query. GetItemNF builds its SQL step by step and adds an
 * issuer filter for each issuer field the client gave.
 */
#include "appserver/modules/related_document_methods.h"

#include "appserver/modules/call_arguments.h"
#include "appserver/modules/layout_query.h"
#include "appserver/modules/posting_calls.h"
#include "appserver/modules/posting_readers.h"
#include "platform/net/connection_names.h"

namespace dfe::appserver {
namespace {

// String fields carry their width; F always uses width 0.
FieldDef S(const char* name, int size) {
    return FieldDef{name, FieldType::String, size};
}
FieldDef F(const char* name) {
    return FieldDef{name, FieldType::Float, 0};
}

const PacketLayout& ItemNFLayout() {
    // The layout is built on the first call and shared after that. It lists the same columns in
    // the same order as GetItemNF's SELECT, with VRNOTAFISC as 13-character text and VRNOTA as the
    // plain number.
    static const PacketLayout layout = {S("IDMARCADO", 1),     S("DSLANCAMENTO", 17), S("CDFILIAL", 4),
                                        S("NRLANCTONF", 10),   S("NRNOTAFISC", 20),   S("CDSERIEENTR", 5),
                                        S("NMRAZSOCFORN", 50), S("VRNOTAFISC", 13),   F("VRNOTA"),
                                        S("CDFILIRECE", 4)};
    return layout;
}

const PacketLayout& ValidCntPagarLayout() {
    static const PacketLayout layout = {S("CDFILIAL", 4), S("NRLANCTONF", 10), S("NRSEQVENPAG", 2),
                                        F("VRORIGPAG")};
    return layout;
}

const PacketLayout& ValidItNFLayout() {
    static const PacketLayout layout = {S("CDFILIAL", 4), S("NRLANCTONF", 10), S("CDTIPOOPER", 2),
                                        S("IDSTATUS", 1)};
    return layout;
}

const PacketLayout& VdLoteLayout() {
    static const PacketLayout layout = {S("IDUTILLOTE", 1), S("CDALMOXARIFE", 6), S("IDUTILALMOX", 1),
                                        S("IDUTILLCESTQ", 1), S("CDLOCALESTOQ", 6)};
    return layout;
}

// The refusal names the calling method, so one helper serves every call.
std::string RequiredBranch(const MethodContext& call, size_t index) {
    std::string branch = BranchArg(call, index, "filial");
    if (branch.empty()) throw MethodRefusal("A filial deve ser informada em " + call.Method() + ".");
    return branch;
}

// Empty, or "T", leaves the counterpart open.
bool Given(const std::string& value) {
    // Example: "" and "T" both leave the filter off, while "J" adds it.
    return !value.empty() && value != "T";
}

// The branch's entries of the kind for the counterpart, not cancelled, that no other posting still in
// force names yet; oldest entry first. The kind is the operation type's (IDTPLANCRELAC), so each
// installation says which of its types are deliveries or entries without invoice. The last argument is
// the client's "every candidate", the only list there is.
Variant GetItemNF(MethodContext& call) {
    const auto a = FromCall<net::GetItemNFArgs>(call);
    if (a.branch.empty()) throw MethodRefusal("A filial deve ser informada em " + call.Method() + ".");
    // DSLANCAMENTO is padded with spaces and then cut to 17 characters. "0001 - 0000000123" fills
    // it exactly, and shorter keys are padded. The NOT EXISTS drops an entry once any uncancelled
    // posting other than the one being edited names it, so an entry already linked to this posting
    // stays listed.
    std::string sql =
        "SELECT 'N' AS IDMARCADO,"
        " SUBSTR(N.CDFILIAL || ' - ' || N.NRLANCTONF || '                 ', 1, 17) AS DSLANCAMENTO,"
        " N.CDFILIAL, N.NRLANCTONF, N.NRNOTAFISC, N.CDSERIEENTR, " +
        ParticipantName("N") +
        " AS NMRAZSOCFORN, N.VRNOTAFISC, N.VRNOTAFISC AS VRNOTA, N.CDFILIRECE"
        " FROM NOTAFISCAL N JOIN TIPOOPERAC T ON T.CDTIPOOPER = N.CDTIPOOPER" +
        ParticipantJoins("N") +
        " WHERE N.CDFILIAL = :P_CDFILIAL AND N.IDENTRSAIDOP = 'E'"
        " AND COALESCE(N.IDSTATUS, 'P') <> 'C' AND T.IDTPLANCRELAC = :P_TIPO"
        " AND NOT EXISTS (SELECT 1 FROM ITEMNOTAFISC I JOIN NOTAFISCAL O"
        " ON O.CDFILIAL = I.CDFILIAL AND O.NRLANCTONF = I.NRLANCTONF"
        " WHERE I.CDFILIALIT = N.CDFILIAL AND I.NRLANCTONFIT = N.NRLANCTONF"
        " AND COALESCE(O.IDSTATUS, 'P') <> 'C'"
        " AND NOT (I.CDFILIAL = :P_CDFILIAL AND I.NRLANCTONF = :P_PROPRIO))";
    db::SqlParams params = {{"P_CDFILIAL", a.branch}, {"P_TIPO", a.kind}, {"P_PROPRIO", a.postingNumber}};
    if (Given(a.issuer.personType)) {
        sql += " AND N.IDTPIJURNF = :P_IDTPIJURNF";
        params.emplace_back("P_IDTPIJURNF", a.issuer.personType);
    }
    if (Given(a.issuer.number)) {
        sql += " AND N.NRINSJURNF = :P_NRINSJURNF";
        params.emplace_back("P_NRINSJURNF", a.issuer.number);
    }
    if (Given(a.issuer.issuingBranch)) {
        sql += " AND N.CDFILIEMIT = :P_CDFILIEMIT";
        params.emplace_back("P_CDFILIEMIT", a.issuer.issuingBranch);
    }
    sql += " ORDER BY N.DTENTRSAID, N.NRLANCTONF";
    // VRNOTAFISC is sent as text in the "#,##0.00" format, while VRNOTA keeps the same value as a
    // number.
    return Variant(QueryPacket(call.Db(), ItemNFLayout(), sql, params,
                               {{"VRNOTAFISC", DisplayText::Kind::Number, "#,##0.00"}}));
}

// The installments of the posting: an entry without invoice that has its own may not be regularized.
Variant GetValidCntPagar(MethodContext& call) {
    ExpectArgCount(call, 2, 2);
    const PostingKey key = PostingKeyArgs(call);
    // Installments come in sequence order, and an empty packet means the posting has none.
    return Variant(QueryPacket(call.Db(), ValidCntPagarLayout(),
                               "SELECT CDFILIAL, NRLANCTONF, NRSEQVENPAG, VRORIGPAG FROM CONTAPAGAR"
                               " WHERE CDFILIAL = :P_CDFILIAL AND NRLANCTONF = :P_NRLANCTONF"
                               " ORDER BY NRSEQVENPAG",
                               KeyParams(key)));
}

// The posting, whatever its state: no row, no posting.
Variant GetValidItNF(MethodContext& call) {
    ExpectArgCount(call, 2, 2);
    const PostingKey key = PostingKeyArgs(call);
    // There is no status filter, so a cancelled posting still returns its row.
    return Variant(QueryPacket(call.Db(), ValidItNFLayout(),
                               "SELECT CDFILIAL, NRLANCTONF, CDTIPOOPER, IDSTATUS FROM NOTAFISCAL"
                               " WHERE CDFILIAL = :P_CDFILIAL AND NRLANCTONF = :P_NRLANCTONF",
                               KeyParams(key)));
}

// The branch's stock parameters an NF-e import places its items with; no row for a branch without
// parameters.
Variant GetVdLote(MethodContext& call) {
    ExpectArgCount(call, 1, 1);
    const std::string branch = RequiredBranch(call, 0);
    // The flags default to 'N' when null, but CDALMOXARIFE and CDLOCALESTOQ may come back null.
    return Variant(QueryPacket(call.Db(), VdLoteLayout(),
                               "SELECT COALESCE(IDUTILLOTE, 'N') AS IDUTILLOTE, CDALMOXARIFE,"
                               " COALESCE(IDUTILALMOX, 'N') AS IDUTILALMOX,"
                               " COALESCE(IDUTILLCESTQ, 'N') AS IDUTILLCESTQ, CDLOCALESTOQ FROM PARAMDFE"
                               " WHERE CDFILIAL = :P_CDFILIAL",
                               {{"P_CDFILIAL", branch}}));
}

} // namespace

void RegisterRelatedDocumentMethods(MethodRegistry& registry) {
    // All four are read calls on the posting-entry connection.
    registry.Add(net::kLancNFEntrada, "GetItemNF", MethodKind::Read, GetItemNF);
    registry.Add(net::kLancNFEntrada, "GetValidCntPagar", MethodKind::Read, GetValidCntPagar);
    registry.Add(net::kLancNFEntrada, "GetValidItNF", MethodKind::Read, GetValidItNF);
    registry.Add(net::kLancNFEntrada, "GetVdLote", MethodKind::Read, GetVdLote);
}

} // namespace dfe::appserver
