/*
 * Builds the list of reasons a stored posting may not be deleted. It reads the header once, then
 * runs one query per condition, and each condition it finds appends a ClosingRow of its kind with
 * any details the client shows. A posting with no header gets an empty list. Only the closed stock
 * period can be lifted by a release code.
 */
#include "appserver/modules/deletion_refusals.h"

#include "platform/core/text.h"
#include "platform/net/closing_calls.h"
#include "platform/net/deletion_calls.h"

namespace dfe::appserver {
namespace {

namespace row = net::deletion_row;

// Null becomes the empty string, and other values are trimmed.
std::string Text(const Packet& p, size_t r, size_t column) {
    const Variant& v = p.rows[r].values[column];
    return v.IsNull() ? std::string() : text::Trim(v.AsString());
}

// True when the query returns any row.
bool Any(db::Database& db, const std::string& sql, const db::SqlParams& params) {
    return !db.Query(sql, params).rows.empty();
}

// Postings not cancelled that name this one: as the origin of a return, as a related document, or as a
// return document an outsourcing entry accounts for. One row per naming posting.
void NamedAsOrigin(db::Database& db, const db::SqlParams& key, std::vector<ClosingRow>& out) {
    // Cancelled postings (IDSTATUS 'C', with null counting as not cancelled) and the posting
    // itself are left out. DISTINCT keeps one row per naming posting, however many of its items
    // name this one.
    const Packet p = db.Query(
        "SELECT DISTINCT N.CDFILIAL, N.NRLANCTONF, COALESCE(N.CDTIPOOPER, ''), COALESCE(T.NMTIPOOPER, '')"
        " FROM NOTAFISCAL N LEFT JOIN TIPOOPERAC T ON T.CDTIPOOPER = N.CDTIPOOPER"
        " WHERE COALESCE(N.IDSTATUS, 'P') <> 'C' AND NOT (N.CDFILIAL = :P_CDFILIAL AND N.NRLANCTONF ="
        " :P_NRLANCTONF) AND ("
        " EXISTS (SELECT 1 FROM ITEMNFORIG O WHERE O.CDFILIAL = N.CDFILIAL AND O.NRLANCTONF = N.NRLANCTONF"
        " AND O.CDFILIALIT = :P_CDFILIAL AND O.NRLANCTONFIT = :P_NRLANCTONF)"
        " OR EXISTS (SELECT 1 FROM ITEMNOTAFISC R WHERE R.CDFILIAL = N.CDFILIAL AND R.NRLANCTONF ="
        " N.NRLANCTONF AND R.CDFILIALIT = :P_CDFILIAL AND R.NRLANCTONFIT = :P_NRLANCTONF)"
        " OR EXISTS (SELECT 1 FROM NFMOVESTOQUE E JOIN MOVESTOQUE M ON M.CDFILIAL = E.CDFILIAL AND"
        " M.NRMOVESTQ = E.NRMOVESTQ WHERE M.CDFILLANC = N.CDFILIAL AND M.NRLANCTONF = N.NRLANCTONF"
        " AND E.CDFILLANC = :P_CDFILIAL AND E.NRLANCTONF = :P_NRLANCTONF))"
        " ORDER BY N.CDFILIAL, N.NRLANCTONF",
        key);
    for (size_t r = 0; r < p.rows.size(); ++r)
        out.push_back({row::kOrigin, Text(p, r, 2) + Text(p, r, 3), Text(p, r, 1), Text(p, r, 0)});
}

} // namespace

std::vector<ClosingRow> DeletionRefusals(db::Database& db, const PostingKey& key,
                                         const std::set<std::string>& released) {
    const db::SqlParams params = KeyParams(key);
    std::vector<ClosingRow> out;
    const Packet h = db.Query(
        "SELECT COALESCE(N.IDAPROVADA, 'N'), COALESCE(N.IDSTATUSNFE, ''), COALESCE(N.NRACESSONFE, ''),"
        " COALESCE(F.NRINSJURFILI, ''), COALESCE(N.CDFILIRECE, N.CDFILIAL), N.DTENTRSAID,"
        " COALESCE(T.IDATUESTTPOP, 'S')"
        " FROM NOTAFISCAL N LEFT JOIN FILIAL F ON F.CDFILIAL = COALESCE(N.CDFILIRECE, N.CDFILIAL)"
        " LEFT JOIN TIPOOPERAC T ON T.CDTIPOOPER = N.CDTIPOOPER"
        " WHERE N.CDFILIAL = :P_CDFILIAL AND N.NRLANCTONF = :P_NRLANCTONF",
        params);
    // No header means no refusals.
    if (h.rows.empty()) return out;
    const std::string status = Text(h, 0, 1), accessKey = Text(h, 0, 2), branchNumber = Text(h, 0, 3);
    const std::string receiving = Text(h, 0, 4);
    const Variant& entryValue = h.rows[0].values[5];
    const DateTime entry = entryValue.IsNull() ? DateTime() : entryValue.AsDateTime().DatePart();
    // Stock moves unless the operation type says 'N'; a posting with no operation type counts as
    // moving stock.
    const bool movesStock = Text(h, 0, 6) != "N";
    // The posting's own NF-e: the key names the receiving branch as its issuer.
    const bool ownIssue = accessKey.size() == 44 && !branchNumber.empty() &&
                          accessKey.substr(6, 14) ==
                              std::string(14 - std::min<size_t>(14, branchNumber.size()), '0') + branchNumber;

    if (Any(db, "SELECT 1 FROM AUDITITEMNF WHERE CDFILIAL = :P_CDFILIAL AND NRLANCTONF = :P_NRLANCTONF",
            params))
        out.push_back({row::kAudited});
    if (Any(db, "SELECT 1 FROM AMOSTRAPROC WHERE CDFILIAL = :P_CDFILIAL AND NRLANCTONF = :P_NRLANCTONF",
            params))
        out.push_back({row::kSample});
    // At most one of the two rows is added. Status A or D on the posting's own issue reports it as
    // issued; otherwise IDAPROVADA 'S', or status R on its own issue, reports it as approved.
    if (ownIssue && (status == "A" || status == "D"))
        out.push_back({row::kIssued});
    else if (Text(h, 0, 0) == "S" || (ownIssue && status == "R"))
        out.push_back({row::kApproved});
    const Packet remittance = db.Query(
        "SELECT CDFILREMESSA, NRLANCREMESSA, DTREMESSA FROM NFRELACREMESSA"
        " WHERE CDFILIAL = :P_CDFILIAL AND NRLANCTONF = :P_NRLANCTONF ORDER BY CDFILREMESSA, NRLANCREMESSA",
        params);
    // Only the first remittance by branch and number is reported, with its date as dd/mm/yyyy, or
    // empty when the date is null.
    if (!remittance.rows.empty()) {
        const Variant& day = remittance.rows[0].values[2];
        out.push_back({row::kRemittance, Text(remittance, 0, 0), Text(remittance, 0, 1),
                       day.IsNull() ? "" : day.AsDateTime().Format("dd/mm/yyyy")});
    }
    // The inner join counts only storage returns whose return posting still exists.
    if (Any(db,
            "SELECT 1 FROM NFRETARMAZ A JOIN NOTAFISCAL R ON R.CDFILIAL = A.CDFILRETORNO AND R.NRLANCTONF ="
            " A.NRLANCRETORNO WHERE A.CDFILIAL = :P_CDFILIAL AND A.NRLANCTONF = :P_NRLANCTONF",
            params))
        out.push_back({row::kStorageReturn});
    // Both period checks need an entry day; without one, neither is made.
    if (!entry.IsEmpty()) {
        const db::SqlParams day = {{"P_FILIAL", receiving}, {"P_DATA", entry}};
        // The period counts as integrated when the receiving branch has an accounting close on or
        // after the entry day.
        if (Any(db, "SELECT 1 FROM FECHACONTABIL WHERE CDFILIAL = :P_FILIAL AND DTFECHAMENTO >= :P_DATA",
                day))
            out.push_back({row::kIntegrated, receiving, entry.Format("dd/mm/yyyy")});
        const bool stockClosed =
            Any(db, "SELECT 1 FROM FECHAESTOQUE WHERE CDFILIAL = :P_FILIAL AND DTFECHAMENTO >= :P_DATA",
                day) ||
            Any(db, "SELECT 1 FROM IMPLANTESTQ WHERE CDFILIAL = :P_FILIAL AND DTIMPLANT >= :P_DATA", day);
        // A closed or implanted stock period refuses only when the operation moves stock, and
        // kImplantation lifts it.
        if (movesStock && stockClosed && !released.count(net::release_code::kImplantation))
            out.push_back({row::kImplantation, receiving, entry.Format("dd/mm/yyyy")});
    }
    // Postings naming this one as their origin are appended last.
    NamedAsOrigin(db, params, out);
    return out;
}

} // namespace dfe::appserver
