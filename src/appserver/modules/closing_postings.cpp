// What a closed posting becomes. Everything here is made from the stored posting and removed before it is
// made again, so closing a posting a second time (edited, or the same closing repeated) leaves one of each.
#include "appserver/modules/closing_checks.h"
#include "appserver/modules/closing_store.h"
#include "platform/core/text.h"

namespace dfe::appserver {
namespace {

// A balance is reported as negative only below minus this amount, so a rounding residue such as
// -0.0001 left after reversing and remaking counts as zero.
constexpr double kQuantityEpsilon = 0.0005;

// The items that enter stock: not deleted, with a quantity, of a product kept in stock (its own stock
// product) where the movement branch keeps it.
constexpr const char* kStockItems =
    " FROM ITEMPRODUTO I JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO"
    " LEFT JOIN PRODUTOFILIAL M ON M.CDFILIAL = COALESCE(NULLIF(I.CDFILIMOVI, ''), :P_CDFILIRECE)"
    " AND M.CDPRODUTO = I.CDPRODUTO"
    " WHERE I.CDFILIAL = :P_CDFILIAL AND I.NRLANCTONF = :P_NRLANCTONF AND COALESCE(I.IDDELETE, 'N') <> 'S'"
    " AND I.QTITEMPROD > 0 AND COALESCE(NULLIF(P.CDPRODESTO, ''), P.CDPRODUTO) = P.CDPRODUTO"
    " AND COALESCE(M.IDCTRLESTOQUE, 'S') = 'S'";

// Grouping key of movements; in the SALDOESTOQUE insert these columns fill CDFILIAL, CDPRODUTO,
// CDALMOXARIFE, CDLOCALESTOQ by position, so the movement branch becomes the balance's branch and
// the order of the four names must match that column list.
constexpr const char* kBalanceKey = "CDFILIMOVI, CDPRODUTO, CDALMOXARIFE, CDLOCALESTOQ";

// Reads a row's field as trimmed text, with null read as the empty string; the status checks rely
// on this, so a null status counts as not cancelled.
std::string TextAt(const Packet& p, size_t row, std::string_view field) {
    const int i = p.FieldIndex(field);
    const Variant& v = p.rows[row].values[static_cast<size_t>(i)];
    return v.IsNull() ? std::string() : text::Trim(v.AsString());
}

// Binds the four parts of a balance's key under the names kBalanceWhere expects.
db::SqlParams BalanceParams(const StockBalance& b) {
    return {
        {"P_FILIAL", b.branch}, {"P_PRODUTO", b.product}, {"P_ALMOX", b.warehouse}, {"P_LOCAL", b.location}};
}
constexpr const char* kBalanceWhere = " WHERE CDFILIAL = :P_FILIAL AND CDPRODUTO = :P_PRODUTO"
                                      " AND CDALMOXARIFE = :P_ALMOX AND CDLOCALESTOQ = :P_LOCAL";

// Takes the stock posting's movements out of the balances and deletes them; gives what each balance lost.
std::vector<StockBalance> ReverseStock(db::Database& db, const db::SqlParams& stock) {
    // One row per balance the movements touched, with summed quantity and value; fields come back
    // as the four key columns, then QT, then VR, which is why positions 4 and 5 are read below.
    const Packet groups = db.Query(std::string("SELECT ") + kBalanceKey +
                                       ", SUM(QTMOVIMENTO) AS QT, SUM(VRMOVIMENTO) AS VR FROM ITLANCESTOQUE"
                                       " WHERE CDFILIAL = :S_FILIAL AND NRLANCESTQ = :S_NUMERO GROUP BY " +
                                       kBalanceKey,
                                   stock);
    std::vector<StockBalance> out;
    for (size_t r = 0; r < groups.rows.size(); ++r) {
        // The last member holds the quantity taken out, which the caller hands on to
        // NegativeBalances.
        StockBalance b{TextAt(groups, r, "CDFILIMOVI"), TextAt(groups, r, "CDPRODUTO"),
                       TextAt(groups, r, "CDALMOXARIFE"), TextAt(groups, r, "CDLOCALESTOQ"),
                       groups.rows[r].values[4].AsFloat()};
        db::SqlParams params = BalanceParams(b);
        params.push_back({"P_QT", groups.rows[r].values[4]});
        params.push_back({"P_VR", groups.rows[r].values[5]});
        // A balance with no stored row matches nothing and stays absent instead of being created
        // negative.
        db.Execute(
            std::string("UPDATE SALDOESTOQUE SET QTSALDO = QTSALDO - :P_QT, VRSALDO = VRSALDO - :P_VR") +
                kBalanceWhere,
            params);
        out.push_back(std::move(b));
    }
    // Movements are deleted only after every balance has been reduced, because the grouping query
    // above reads them.
    db.Execute("DELETE FROM ITLANCESTOQUE WHERE CDFILIAL = :S_FILIAL AND NRLANCESTQ = :S_NUMERO", stock);
    return out;
}

// Balances are locked in key order, so two closings touching the same products wait in line, never on each
// other.
void MakeStock(db::Database& db, const db::SqlParams& posting, const db::SqlParams& stock) {
    // Merged so the item query sees the posting's key and receiving branch while the insert writes
    // the stock posting's number.
    db::SqlParams params = posting;
    params.insert(params.end(), stock.begin(), stock.end());
    // Quantity is stored in stock units, the item quantity times its conversion factor (3 boxes at
    // factor 12 enter as 36), and value is item total less discount with missing amounts as zero;
    // an item without a movement branch uses the receiving branch, as in kStockItems.
    db.Execute(
        std::string("INSERT INTO ITLANCESTOQUE (CDFILIAL, NRLANCESTQ, NRSEQITPROD, CDPRODUTO, CDFILIMOVI,"
                    " CDALMOXARIFE, CDLOCALESTOQ, NRLOTEESTQ, NRSUBLOTE, QTMOVIMENTO, VRMOVIMENTO)"
                    " SELECT :S_FILIAL, :S_NUMERO, I.NRSEQITPROD, I.CDPRODUTO,"
                    " COALESCE(NULLIF(I.CDFILIMOVI, ''), :P_CDFILIRECE), COALESCE(I.CDALMOXARIFE, ''),"
                    " COALESCE(I.CDLOCALESTOQ, ''), I.NRLOTEESTQ, I.NRSUBLOTE,"
                    " I.QTITEMPROD * COALESCE(I.VRFATOCONV, 1),"
                    " COALESCE(I.VRTOTAITEM, 0) - COALESCE(I.VRDESCITEM, 0)") +
            kStockItems,
        params);
    // Balances are built from the movements just written, not from the items, so they match
    // exactly what ReverseStock later subtracts; a new key inserts a row and an existing one is
    // raised by the sums.
    db.Execute(
        std::string("INSERT INTO SALDOESTOQUE (CDFILIAL, CDPRODUTO, CDALMOXARIFE, CDLOCALESTOQ, QTSALDO,"
                    " VRSALDO) SELECT ") +
            kBalanceKey +
            ", SUM(QTMOVIMENTO), SUM(VRMOVIMENTO) FROM ITLANCESTOQUE"
            " WHERE CDFILIAL = :S_FILIAL AND NRLANCESTQ = :S_NUMERO GROUP BY " +
            kBalanceKey + " ORDER BY " + kBalanceKey +
            " ON CONFLICT (CDFILIAL, CDPRODUTO, CDALMOXARIFE, CDLOCALESTOQ) DO UPDATE"
            " SET QTSALDO = SALDOESTOQUE.QTSALDO + EXCLUDED.QTSALDO,"
            " VRSALDO = SALDOESTOQUE.VRSALDO + EXCLUDED.VRSALDO",
        stock);
}

// The stock posting of the posting: the one it has, else the number its header holds (postings stored before
// this server made movements), else a new one.
std::string StockPostingNumber(db::Database& db, const PostingKey& key, const std::string& held,
                               const std::string& operatorCode, DateTime entry, DateTime now) {
    // The held number is kept only when set, not kNewPostingNumber, and not already used by a
    // stock posting of the branch; otherwise the branch counter gives a new one.
    std::string number = held;
    if (number.empty() || number == kNewPostingNumber ||
        !db.Query("SELECT 1 FROM LANCESTOQUE WHERE CDFILIAL = :P_CDFILIAL AND NRLANCESTQ = :P_NR",
                  {{"P_CDFILIAL", key.branch}, {"P_NR", number}})
             .rows.empty())
        number = NextBranchNumber(db, key.branch, "NRLANCESTQ");
    // The stock posting header is created here; its DTMOVIMENTO is null when the posting has no
    // entry date.
    db.Execute(
        "INSERT INTO LANCESTOQUE (CDFILIAL, NRLANCESTQ, CDFILLANC, NRLANCTONF, DTMOVIMENTO, CDOPERADOR,"
        " DTINCLUSAO) VALUES (:P_CDFILIAL, :P_NR, :P_CDFILIAL, :P_NRLANCTONF, :P_DATA, :P_OPERADOR, "
        ":P_AGORA)",
        {{"P_CDFILIAL", key.branch},
         {"P_NR", number},
         {"P_NRLANCTONF", key.number},
         {"P_DATA", entry.IsEmpty() ? Variant::Null() : Variant(entry)},
         {"P_OPERADOR", operatorCode},
         {"P_AGORA", now}});
    return number;
}

} // namespace

// Removes what a closing made: stock movements with their effect on balances, payables, and fiscal
// book rows. With dropStockPosting false the stock posting header stays, so the next closing
// reuses its number. Returns that number (empty when none) and the balances reversed.
Unposted UnpostPosting(db::Database& db, const PostingKey& key, bool dropStockPosting) {
    const db::SqlParams keyParams = KeyParams(key);
    Unposted out;
    // The stock posting is found by the posting it came from (CDFILLANC, NRLANCTONF), not by the
    // number in the posting header; only the first one found is undone.
    const Packet stock = db.Query(
        "SELECT NRLANCESTQ FROM LANCESTOQUE WHERE CDFILLANC = :P_CDFILIAL AND NRLANCTONF = :P_NRLANCTONF",
        keyParams);
    if (!stock.rows.empty()) {
        out.stockPosting = TextAt(stock, 0, "NRLANCESTQ");
        const db::SqlParams stockKey = {{"S_FILIAL", key.branch}, {"S_NUMERO", out.stockPosting}};
        out.balances = ReverseStock(db, stockKey);
        if (dropStockPosting)
            db.Execute("DELETE FROM LANCESTOQUE WHERE CDFILIAL = :S_FILIAL AND NRLANCESTQ = :S_NUMERO",
                       stockKey);
    }
    db.Execute("DELETE FROM TITULOPAGAR WHERE CDFILIAL = :P_CDFILIAL AND NRLANCTONF = :P_NRLANCTONF",
               keyParams);
    // Book items are deleted before the book header they belong to.
    db.Execute("DELETE FROM ITLIVROENTRADA WHERE CDFILIAL = :P_CDFILIAL AND NRLANCTONF = :P_NRLANCTONF",
               keyParams);
    db.Execute("DELETE FROM LIVROENTRADA WHERE CDFILIAL = :P_CDFILIAL AND NRLANCTONF = :P_NRLANCTONF",
               keyParams);
    return out;
}

// Re-reads each balance's current quantity and keeps those below the tolerance; a balance without
// a stored row is skipped, and the quantities carried in the input are not consulted.
std::vector<StockBalance> NegativeBalances(db::Database& db, const std::vector<StockBalance>& balances) {
    std::vector<StockBalance> out;
    for (const StockBalance& b : balances) {
        const Packet now =
            db.Query(std::string("SELECT QTSALDO FROM SALDOESTOQUE") + kBalanceWhere, BalanceParams(b));
        if (!now.rows.empty() && now.rows[0].values[0].AsFloat() < -kQuantityEpsilon) out.push_back(b);
    }
    return out;
}

std::string PostPosting(db::Database& db, const PostingKey& key, const std::string& operatorCode,
                        DateTime now, std::vector<Finding>& findings) {
    const db::SqlParams keyParams = KeyParams(key);
    // The entry date is read by position below, so DTENTRSAID must stay second in this list.
    const Packet header = db.Query(
        "SELECT N.NRLANCESTQ, N.DTENTRSAID, COALESCE(N.CDFILIRECE, N.CDFILIAL) AS CDFILIRECE, N.IDDOCFISCAL,"
        " N.IDSTATUS, T.IDATUESTTPOP FROM NOTAFISCAL N LEFT JOIN TIPOOPERAC T ON T.CDTIPOOPER = N.CDTIPOOPER"
        " WHERE N.CDFILIAL = :P_CDFILIAL AND N.NRLANCTONF = :P_NRLANCTONF",
        keyParams);
    if (header.rows.empty())
        throw std::runtime_error("O lançamento " + key.branch + "/" + key.number + " não existe.");
    // Status C marks a cancelled posting: earlier results are still undone but nothing is remade;
    // a null status counts as active.
    const bool active = TextAt(header, 0, "IDSTATUS") != "C";
    // Stock moves unless the operation type says N; a posting with no operation type, or a null
    // flag, moves stock.
    const bool movesStock = active && TextAt(header, 0, "IDATUESTTPOP") != "N";
    const Variant& entryValue = header.rows[0].values[1];
    const DateTime entry = entryValue.IsNull() ? DateTime() : entryValue.AsDateTime();
    db::SqlParams posting = keyParams;
    // Receiving branch, already defaulted to the posting's own branch by the query; items without
    // a movement branch are kept there.
    posting.push_back({"P_CDFILIRECE", TextAt(header, 0, "CDFILIRECE")});

    // Undo what an earlier closing made; its stock posting keeps its number.
    const Unposted undone = UnpostPosting(db, key, false);
    // Kept so that closing an edited posting again leaves it with the same stock posting.
    std::string stockNumber = undone.stockPosting;
    const std::vector<StockBalance>& reversed = undone.balances;

    // Make it again.
    if (movesStock &&
        db.Query(std::string("SELECT COUNT(*)") + kStockItems, posting).rows.at(0).values.at(0).AsInteger() >
            0) {
        // With no qualifying items no new stock posting header is made; one kept from an earlier
        // closing still keeps its number.
        if (stockNumber.empty())
            stockNumber =
                StockPostingNumber(db, key, TextAt(header, 0, "NRLANCESTQ"), operatorCode, entry, now);
        MakeStock(db, posting, {{"S_FILIAL", key.branch}, {"S_NUMERO", stockNumber}});
    }
    // Written whenever a number exists, including one kept from an earlier closing that now has no
    // movements.
    if (!stockNumber.empty()) {
        db::SqlParams params = keyParams;
        params.push_back({"P_NR", stockNumber});
        db.Execute("UPDATE NOTAFISCAL SET NRLANCESTQ = :P_NR WHERE CDFILIAL = :P_CDFILIAL AND NRLANCTONF = "
                   ":P_NRLANCTONF",
                   params);
    }
    // A balance that loses more than the posting now brings would go below zero.
    for (const StockBalance& b : NegativeBalances(db, reversed)) {
        // The check runs after remaking, so it sees the net effect: a balance of 10 that the old
        // closing raised by 8, then 5 consumed, stands at 5; reversing gives -3, remaking with 6
        // gives 3 and nothing is reported, remaking with 2 leaves -1 and the product is reported.
        bool listed = false;
        // A product is reported once, even when several of its balances went negative or an
        // earlier check already listed it.
        for (const Finding& f : findings)
            listed = listed || (f.row.code == "LIB00200_3" && f.row.object == b.product);
        if (!listed) findings.push_back({{"LIB00200_3", b.product, b.branch}, "LIB00200_3"});
    }
    // A cancelled posting ends here, its payables and fiscal book left deleted by the undo.
    if (!active) return stockNumber;

    db::SqlParams withTime = keyParams;
    withTime.push_back({"P_AGORA", now});
    // One payable per installment, with supplier data from the header; due date and amount take
    // the updated values when set, else the original ones, and the open balance starts equal to
    // the amount with status A.
    db.Execute(
        "INSERT INTO TITULOPAGAR (CDFILIAL, NRLANCTONF, NRSEQVENPAG, CDEMPRESA, IDTPIJURNF, NRINSJURNF,"
        " CDFORNECED, NRNOTAFISC, NRPARCELAPAG, DTVENCIMENTO, VRTITULO, VRSALDO, IDSTATUS, CDTPCTPAGAR,"
        " DTINCLUSAO)"
        " SELECT C.CDFILIAL, C.NRLANCTONF, C.NRSEQVENPAG, N.CDEMPRESA, N.IDTPIJURNF, N.NRINSJURNF,"
        " N.CDFORNECED, N.NRNOTAFISC, C.NRPARCELAPAG, COALESCE(C.DTATUAVENPAG, C.DTORIGVENPAG),"
        " COALESCE(C.VRATUAPAG, C.VRORIGPAG, 0), COALESCE(C.VRATUAPAG, C.VRORIGPAG, 0), 'A', C.CDTPCTPAGAR,"
        " :P_AGORA FROM CONTAPAGAR C JOIN NOTAFISCAL N ON N.CDFILIAL = C.CDFILIAL"
        " AND N.NRLANCTONF = C.NRLANCTONF WHERE C.CDFILIAL = :P_CDFILIAL AND C.NRLANCTONF = :P_NRLANCTONF",
        withTime);
    // Fiscal book rows are written unless the posting is marked as not a fiscal document; a null
    // flag counts as fiscal.
    if (TextAt(header, 0, "IDDOCFISCAL") != "N") {
        db.Execute(
            "INSERT INTO LIVROENTRADA (CDFILIAL, NRLANCTONF, CDEMPRESA, CDFILIRECE, DTENTRADA, DTEMISSAO,"
            " CDMODDOCFISC, CDSERIEENTR, NRNOTAFISC, IDTPIJURNF, NRINSJURNF, SGESTADO, NRACESSONFE, "
            "VRCONTABIL)"
            " SELECT CDFILIAL, NRLANCTONF, CDEMPRESA, COALESCE(CDFILIRECE, CDFILIAL), DTENTRSAID, DTEMISSAO,"
            " CDMODDOCFISC, CDSERIEENTR, NRNOTAFISC, IDTPIJURNF, NRINSJURNF, SGESTADO, NRACESSONFE,"
            " COALESCE(VRNOTAFISC, 0) FROM NOTAFISCAL WHERE CDFILIAL = :P_CDFILIAL AND NRLANCTONF = "
            ":P_NRLANCTONF",
            keyParams);
        // Taxes of non-deleted items are summed per tax and per item fiscal operation code, items
        // without one grouped under the empty code.
        db.Execute(
            "INSERT INTO ITLIVROENTRADA (CDFILIAL, NRLANCTONF, CDIMPOSTO, CDFISCOPER, VRCONTABIL, VRBASECALC,"
            " VRIMPOSTO) SELECT T.CDFILIAL, T.NRLANCTONF, T.CDIMPOSTO, COALESCE(I.CDFISOPEITEM, ''),"
            " SUM(COALESCE(T.VRCONTITIMP, 0)), SUM(COALESCE(T.VRBASECALCIT, 0)), SUM(COALESCE(T.VRIMPOSTOIT, "
            "0))"
            " FROM ITEMPROIMPOS T JOIN ITEMPRODUTO I ON I.CDFILIAL = T.CDFILIAL AND I.NRLANCTONF = "
            "T.NRLANCTONF"
            " AND I.NRSEQITPROD = T.NRSEQITPROD"
            " WHERE T.CDFILIAL = :P_CDFILIAL AND T.NRLANCTONF = :P_NRLANCTONF AND COALESCE(I.IDDELETE, 'N') "
            "<> 'S'"
            " GROUP BY T.CDFILIAL, T.NRLANCTONF, T.CDIMPOSTO, COALESCE(I.CDFISOPEITEM, '')",
            keyParams);
    }
    // Empty when the posting has no stock posting.
    return stockNumber;
}

} // namespace dfe::appserver
