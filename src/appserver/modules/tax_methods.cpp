/*
 * Serves the entry-invoice tax calls registered under net::kLancNFEntrada: a per-branch work code,
 * the taxes of one item, and the related rows of a posting. GetImpoItem checks its arguments,
 * builds a tax::ItemInput from the operation, product, branch, states, fiscal group and rules in
 * the database, and has tax::ComputeTaxes turn it into rows. It then rewrites the client's
 * document totals by taking out what the same item added before and adding the new rows. What an
 * item added is kept in IMPOTRABITEM and IMPOTRABVALOR under branch, work code and item sequence,
 * so a work code from GetProxCodProd must be obtained before the first item is taxed. Amounts are
 * carried as integer cents and rates as four-decimal integers between reading and answering.
 */
#include "appserver/modules/tax_methods.h"

#include "appserver/modules/call_arguments.h"
#include "appserver/modules/layout_query.h"
#include "appserver/modules/tax_call_args.h"
#include "appserver/modules/tax_engine.h"
#include "appserver/rpc/method_registry.h"
#include "platform/core/decimal.h"
#include "platform/core/text.h"
#include "platform/net/connection_names.h"

#include <algorithm>
#include <map>
#include <set>

namespace dfe::appserver {
namespace {

using tax::TaxRow;

// Shorthands for the packet layouts below: S is a text field of the given width, F a float field
// with width 0; both pass false as the last FieldDef value.
FieldDef S(const char* name, int width) {
    return FieldDef{name, FieldType::String, width, false};
}
FieldDef F(const char* name) {
    return FieldDef{name, FieldType::Float, 0, false};
}

// The item's tax rows as the client's cdsImpoItemAF reads them.
const PacketLayout& ImpoItemAFLayout() {
    // Built once; its 23 fields are in the order ItemRowsPacket writes each row's values, so
    // adding or moving a field here means changing that list too.
    static const PacketLayout layout = {
        S("CDPRODUTO", 10),      S("CDMARCA", 5),         S("CDIMPOSTOIT", 2),  S("SGIMPOSTO", 10),
        S("IDTRATIMPO", 1),      S("IDPREIMPENTR", 1),    F("VRALIQIMPOIT"),    F("VRIMPOSIT"),
        F("VRCONTIMPOIT"),       F("VRBCALCIMPOIT"),      F("VRPDEDIMPOIT"),    F("VRREDBCIMPOIT"),
        S("CDFISCIMPOIT", 1),    S("IDTRIMPSTII", 1),     S("CDSITUTRIBIT", 3), S("CDFISCOPERIT", 11),
        S("CDSUFXCFOPIT", 3),    S("CDSITUTRIBITNFE", 2), S("IDMODBCITNFE", 1), S("IDMODBCSTITNFE", 1),
        S("CDTPCREDPICOITE", 3), S("CDNATUBCALPCIT", 2),  F("VRADICALIQFECP"),
    };
    return layout;
}

// The document totals in the layout of the client's cdsTrabImposNFTot; positions of its value and base.
constexpr size_t kTotalValue = 1, kTotalBase = 8;
// Totals writes the recomputed value and base by position into kTotalValue (1, VRIMPOSTOT) and
// kTotalBase (8, VRBCALIMPTOT), and appends new rows in this field order, so both must follow any
// change here.
const PacketLayout& TrabImposNFTotLayout() {
    static const PacketLayout layout = {
        S("SGIMPOSTO", 10), F("VRIMPOSTOT"),    S("CDFILIMPTOT", 4), S("NRLANCIMPTOT", 10),
        S("CDIMPOSTOT", 2), S("IDERROSTOT", 5), S("IDAVISOSTOT", 5), S("IDTRATIMPO", 1),
        F("VRBCALIMPTOT"),  S("IDPRODNOTA", 1),
    };
    return layout;
}

// Field order follows the SELECT in GetContAF.
const PacketLayout& ContAFLayout() {
    static const PacketLayout layout = {S("CDFILDEST", 4), S("CDFILLANC", 4), S("NRAUTOFORN", 10)};
    return layout;
}

// Money reads an integer as cents and Rate as a four-decimal fixed-point number: Money(1234) is
// 12.34 and Rate(180000) is 18.0000.
Variant Money(int64_t cents) {
    return Variant(decimal::Unscaled(cents, 2));
}
Variant Rate(int64_t rate) {
    return Variant(decimal::Unscaled(rate, 4));
}
// An empty text goes out as null, not as an empty string.
Variant TextOrNull(const std::string& text) {
    return text.empty() ? Variant::Null() : Variant(text);
}

// A NUMERIC column as an exact fixed-point amount: its double is the nearest to the stored decimal (15
// digits at most), whose shortest form reads back that decimal exactly.
int64_t Scaled(const db::ResultRow& row, int column, int digits) {
    // A null column counts as zero; a value decimal::Scaled cannot represent at the given scale
    // refuses the call, naming the column. With digits 4, a stored 18.5 becomes 185000.
    if (row.IsNull(column)) return 0;
    if (auto value = decimal::Scaled(row.Float(column), digits)) return *value;
    throw MethodRefusal("Valor numérico fora do limite na coluna " + std::string(row.ColumnName(column)) +
                        ".");
}
std::string Text(const db::ResultRow& row, int column) {
    const auto text = row.TextOrNull(column);
    // Null becomes an empty string; any other text is trimmed, so padded stored codes compare
    // equal to the client's.
    return text ? text::Trim(*text) : std::string();
}

int64_t Cents(double value, const char* what) {
    // Converts a double from the call's arguments to cents with decimal::Scaled, e.g. 12.34 to
    // 1234; a value out of range refuses with the value's name in the text.
    if (auto cents = decimal::Scaled(value, 2)) return *cents;
    throw MethodRefusal(std::string("O valor ") + what + " está fora do limite.");
}

bool IsFlag(const std::string& flag) {
    // An absent flag is accepted, so the client may leave any of the checked flags out.
    return flag.empty() || flag == "S" || flag == "N";
}

// A posting already stored has a number of digits; a new one is "NOVOCODIGO" or empty.
bool IsStoredPosting(const std::string& number) {
    // Only digits pass, so "NOVOCODIGO", a "W" work code and the empty string are all treated as
    // not stored.
    return !number.empty() &&
           std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ---------------------------------------------------------------------------------------------------------
// GetProxCodProd

constexpr int64_t kLastWorkCode = 999999999;

Variant GetProxCodProd(MethodContext& call) {
    ExpectArgCount(call, 1, 1);
    // A missing branch, or one not in FILIAL, refuses before the counter is touched.
    const std::string branch = BranchArg(call, 0, "filial");
    if (branch.empty()) throw MethodRefusal("A filial deve ser informada para " + call.Method() + ".");
    db::Database& db = call.Db();
    const db::SqlParams params = {{"P_CDFILIAL", branch}};
    if (db.Query("SELECT CDFILIAL FROM FILIAL WHERE CDFILIAL = :P_CDFILIAL", params).rows.empty())
        throw MethodRefusal("A filial " + branch + " não está cadastrada.");
    // The row first, so two first calls of a branch wait on each other instead of both inserting.
    db.Execute("INSERT INTO CODTRABIMPO (CDFILIAL, NRULTCODTRAB) VALUES (:P_CDFILIAL, 0)"
               " ON CONFLICT (CDFILIAL) DO NOTHING",
               params);
    // Counting starts at 1 per branch; the increment comes before the read, so the number read is
    // the one this call's own update wrote.
    db.Execute("UPDATE CODTRABIMPO SET NRULTCODTRAB = NRULTCODTRAB + 1 WHERE CDFILIAL = :P_CDFILIAL", params);
    int64_t last = 0;
    db.ForEachRow("SELECT NRULTCODTRAB FROM CODTRABIMPO WHERE CDFILIAL = :P_CDFILIAL", params,
                  [&](const db::ResultRow& row) { last = row.Integer(0); });
    // A value outside 1 to 999999999 cannot fit the nine digits of the code, so the branch refuses
    // from then on.
    if (last <= 0 || last > kLastWorkCode)
        throw MethodRefusal("Os códigos de trabalho da filial " + branch + " se esgotaram.");
    // "W" and nine digits: never a posting number, never "NOVOCODIGO".
    const std::string code = "W" + text::PadLeft(std::to_string(last), 9, '0');
    // For last = 42 the answer's workCode is "W000000042".
    return net::AnswerWriter(net::kGetProxCodProdAnswer).Set("accepted", "S").Set("workCode", code).Finish();
}

// ---------------------------------------------------------------------------------------------------------
// GetImpoItem

void CheckArguments(const MethodContext& call, const net::GetImpoItemArgs& a) {
    // Each check throws at once, so only the first failing condition is reported.
    auto refuse = [&](const std::string& why) { throw MethodRefusal(why); };
    if (a.operationType.empty())
        refuse("O tipo de operação deve ser informado para gerar os impostos do item.");
    if (a.product.empty()) refuse("O produto deve ser informado para gerar os impostos do item.");
    if (a.itemSequence.empty())
        refuse("A sequência do item deve ser informada para gerar os impostos do item.");
    if (a.workCode.empty() || a.workCode == "NOVOCODIGO")
        refuse("O código de trabalho (" + std::string(net::kGetProxCodProd) + ") deve ser informado para " +
               call.Method() + ".");
    // Each optional S/N flag, paired with the argument position named in its refusal message.
    const std::pair<const std::string*, const char*> flags[] = {{&a.returnWithOrigin, "13"},
                                                                {&a.listMode, "19"},
                                                                {&a.listModeInserting, "20"},
                                                                {&a.regenerate, "26"}};
    for (const auto& [flag, position] : flags) {
        if (!IsFlag(*flag))
            refuse("Argumento " + std::string(position) + " de " + call.Method() +
                   " deve ser \"S\" ou \"N\".");
    }
    // Negative amounts refuse first; then a discount equal to the total is allowed and leaves an
    // item value of zero, while a larger one refuses.
    if (a.itemTotal < 0 || a.quantity < 0 || a.discount < 0)
        refuse("Quantidade, valor e desconto do item não podem ser negativos.");
    if (a.discount > a.itemTotal) refuse("O desconto do item não pode passar do seu valor total.");
}

struct Operation {
    std::string direction;
    tax::OperationFiscal fiscal;
};

// TIPOOPERAC gives the entry/exit direction; the LEFT JOIN leaves the fiscal columns null when the
// type has no TPOPERFISC row, and op.fiscal then keeps its defaults. With several joined rows the
// last one read wins.
Operation ReadOperation(db::Database& db, const std::string& type) {
    std::optional<Operation> found;
    db.ForEachRow(
        "SELECT T.IDENTRSAIDOP, F.CDCFOPBASE, F.CDCFOPBASEST, F.CDSUFXCFOP, F.IDUSOCONSUMO, F.IDSERVICO"
        " FROM TIPOOPERAC T LEFT JOIN TPOPERFISC F ON F.CDTIPOOPER = T.CDTIPOOPER"
        " WHERE T.CDTIPOOPER = :P_CDTIPOOPER",
        {{"P_CDTIPOOPER", type}}, [&](const db::ResultRow& row) {
            Operation op;
            op.direction = Text(row, 0);
            if (!row.IsNull(1)) {
                op.fiscal.cfopBase = Text(row, 1);
                op.fiscal.cfopBaseSt = Text(row, 2);
                // An empty suffix leaves cfopSuffix as it was rather than setting it to empty.
                if (!Text(row, 3).empty()) op.fiscal.cfopSuffix = Text(row, 3);
                // Only "S" counts as true; any other text or null is false.
                op.fiscal.useOrConsumption = Text(row, 4) == "S";
                op.fiscal.services = Text(row, 5) == "S";
            }
            found = op;
        });
    if (!found) throw MethodRefusal("O tipo de operação " + type + " não está cadastrado.");
    return *found;
}

// Both rates are read at four decimals; a state with no ICMSESTADO row refuses the call.
tax::StateIcms ReadStateIcms(db::Database& db, const std::string& state) {
    std::optional<tax::StateIcms> found;
    db.ForEachRow(
        "SELECT VRALIQINTERNA, VRALIQFCP, IDSULSUDESTE FROM ICMSESTADO WHERE SGESTADO = :P_SGESTADO",
        {{"P_SGESTADO", state}}, [&](const db::ResultRow& row) {
            found = tax::StateIcms{Scaled(row, 0, 4), Scaled(row, 1, 4), Text(row, 2) == "S"};
        });
    if (!found) throw MethodRefusal("O estado " + state + " não tem alíquota de ICMS cadastrada.");
    return *found;
}

// Returns the trimmed first column of the first row only, or an empty string when there are no
// rows or that value is null.
std::string FirstText(db::Database& db, std::string_view sql, const db::SqlParams& params) {
    std::string text;
    bool read = false;
    db.ForEachRow(sql, params, [&](const db::ResultRow& row) {
        if (!read) text = Text(row, 0);
        read = true;
    });
    return text;
}

// The fiscal group of the operation when the client has none: the branch's group for the type and the kind
// of participant, else the branch's parameter.
std::string DeriveGroup(db::Database& db, const net::GetImpoItemArgs& a, const std::string& branch,
                        const std::string& direction) {
    // The participant kind follows the first of supplier, customer and issuing branch that is
    // given ("F", "C" or "L"); with none it is empty, and only '*' rows can then match.
    const std::string kind = !a.supplier.empty()        ? "F"
                             : !a.customer.empty()      ? "C"
                             : !a.issuingBranch.empty() ? "L"
                                                        : "";
    // Rows for this exact kind sort before '*' rows, so FirstText takes the specific group over
    // the general one.
    std::string group = FirstText(db,
                                  "SELECT CDGRUPOFISC FROM GRUPOFISCOPER WHERE CDFILIAL = :P_CDFILIAL"
                                  " AND IDENTRSAIDOP = :P_IDENTRSAIDOP AND CDTIPOOPER = :P_CDTIPOOPER"
                                  " AND (IDORIGDESTNF = :P_IDORIGDESTNF OR IDORIGDESTNF = '*')"
                                  " ORDER BY CASE WHEN IDORIGDESTNF = '*' THEN 1 ELSE 0 END",
                                  {{"P_CDFILIAL", branch},
                                   {"P_IDENTRSAIDOP", direction},
                                   {"P_CDTIPOOPER", a.operationType},
                                   {"P_IDORIGDESTNF", kind}});
    // The result may still be empty if PARAMDFE has no group for the branch.
    if (group.empty())
        group = FirstText(db, "SELECT CDGRUPOFISC FROM PARAMDFE WHERE CDFILIAL = :P_CDFILIAL",
                          {{"P_CDFILIAL", branch}});
    return group;
}

// Builds the engine's input from the database, refusing a missing operation type, product, branch
// or state rate. It may fill a.fiscalGroup, which the call's arguments then also carry.
tax::ItemInput ReadItemInput(MethodContext& call, net::GetImpoItemArgs& a, const std::string& branch) {
    db::Database& db = call.Db();
    tax::ItemInput item;
    const Operation op = ReadOperation(db, a.operationType);
    item.operation = op.fiscal;

    bool productFound = false;
    db.ForEachRow("SELECT CDARVPROD, CDNCM FROM PRODUTO WHERE CDPRODUTO = :P_CDPRODUTO",
                  {{"P_CDPRODUTO", a.product}}, [&](const db::ResultRow& row) {
                      item.tree = Text(row, 0);
                      item.ncm = Text(row, 1);
                      productFound = true;
                  });
    if (!productFound) throw MethodRefusal("O produto " + a.product + " não está cadastrado.");

    bool branchFound = false;
    db.ForEachRow("SELECT SGESTADO FROM FILIAL WHERE CDFILIAL = :P_CDFILIAL", {{"P_CDFILIAL", branch}},
                  [&](const db::ResultRow& row) {
                      item.destinationState = Text(row, 0);
                      branchFound = true;
                  });
    if (!branchFound) throw MethodRefusal("A filial " + branch + " não está cadastrada.");

    // The origin state is the one sent, else the state of the supplier's address of type 'P', else
    // the branch's own state, so origin and destination are then the same.
    item.originState = a.participantState;
    if (item.originState.empty() && !a.supplier.empty())
        item.originState = FirstText(db,
                                     "SELECT SGESTADO FROM ENDEFORN WHERE CDFORNECED = :P_CDFORNECED"
                                     " AND IDTPENDEFORN = 'P'",
                                     {{"P_CDFORNECED", a.supplier}});
    if (item.originState.empty()) item.originState = item.destinationState;
    item.destinationIcms = ReadStateIcms(db, item.destinationState);
    // "EX" skips the origin lookup, leaving originIcms as it was default-constructed.
    if (item.originState != "EX") item.originIcms = ReadStateIcms(db, item.originState);
    if (!a.productOrigin.empty()) {
        // Only the first character is checked: "0" to "8" pass, while e.g. "9" or "A" refuse.
        if (a.productOrigin[0] < '0' || a.productOrigin[0] > '8')
            throw MethodRefusal("A origem do produto " + a.productOrigin + " não existe (0 a 8).");
        item.origin = a.productOrigin;
    }

    if (a.fiscalGroup.empty()) {
        a.fiscalGroup = DeriveGroup(db, a, branch, op.direction);
        // The derived group is written back into the call's argument at index 4 as well as into a.
        call.SetArg(4, Variant(a.fiscalGroup));
    }
    item.operationGroup = a.fiscalGroup;

    const db::SqlParams branchParams = {{"P_CDFILIAL", branch}, {"P_CDGRUPOFISC", a.fiscalGroup}};
    // All taxes the branch has in GRUPOIMPFILI, ordered by tax code, each with its group,
    // abbreviation and treatment.
    db.ForEachRow(
        "SELECT G.CDIMPOSTO, G.CDGRUPOFISC, I.SGIMPOSTO, I.IDTRATIMPO FROM GRUPOIMPFILI G"
        " JOIN IMPOSTO I ON I.CDIMPOSTO = G.CDIMPOSTO WHERE G.CDFILIAL = :P_CDFILIAL ORDER BY G.CDIMPOSTO",
        branchParams, [&](const db::ResultRow& row) {
            item.taxes.push_back({Text(row, 0), Text(row, 1), Text(row, 2), Text(row, 3)});
        });
    // Rules of the operation's group and of every group named for the branch in GRUPOIMPFILI.
    db.ForEachRow("SELECT CDGRUPOFISC, CDIMPOSTO, CDNCM, CDARVPROD, IDABRANGENCIA, IDAPLICACAO, VRALIQIMPO,"
                  " VRPERREDBC, VRMVA, CDSITUTRIB, CDFISCIMPO FROM REGRAIMPOSTO"
                  " WHERE CDGRUPOFISC = :P_CDGRUPOFISC OR CDGRUPOFISC IN"
                  " (SELECT CDGRUPOFISC FROM GRUPOIMPFILI WHERE CDFILIAL = :P_CDFILIAL)",
                  branchParams, [&](const db::ResultRow& row) {
                      tax::Rule rule;
                      rule.group = Text(row, 0);
                      rule.tax = Text(row, 1);
                      rule.ncmPrefix = Text(row, 2);
                      rule.treeNode = Text(row, 3);
                      const std::string scope = Text(row, 4), application = Text(row, 5);
                      // An empty scope defaults to 'T' and an empty application to 'M'; only the
                      // first character of each is kept.
                      rule.scope = scope.empty() ? 'T' : scope[0];
                      rule.application = application.empty() ? 'M' : application[0];
                      // A null rate is left unset, unlike reduction and margin, which read as zero
                      // when null.
                      if (!row.IsNull(6)) rule.rate = Scaled(row, 6, 4);
                      rule.baseReduction = Scaled(row, 7, 4);
                      rule.margin = Scaled(row, 8, 4);
                      rule.cst = Text(row, 9);
                      rule.fiscalCode = Text(row, 10);
                      item.rules.push_back(std::move(rule));
                  });

    // The item value is the total less the discount, in cents: 100.00 with 5.50 off gives 10000 -
    // 550 = 9450.
    item.value = Cents(a.itemTotal, "total do item") - Cents(a.discount, "desconto do item");
    return item;
}

// What an item added to the totals last time: by tax code, value and base in cents.
using Contribution = std::map<std::string, std::pair<int64_t, int64_t>>;

// Reads what the item added last time, as a map from tax code to value and base in cents; it is
// empty for an item never taxed.
Contribution PreviousContribution(db::Database& db, const net::GetImpoItemArgs& a,
                                  const std::string& branch) {
    const db::SqlParams key = {
        {"P_CDFILIAL", branch}, {"P_CDCODTRAB", a.workCode}, {"P_NRSEQITPROD", a.itemSequence}};
    Contribution previous;
    auto read = [&](const db::ResultRow& row) {
        previous[Text(row, 0)] = {Scaled(row, 1, 2), Scaled(row, 2, 2)};
    };
    bool worked = false;
    // A work row of another posting (the form kept its work code) is not this item's.
    db.ForEachRow(
        "SELECT NRLANCTONF FROM IMPOTRABITEM WHERE CDFILIAL = :P_CDFILIAL AND CDCODTRAB = :P_CDCODTRAB"
        " AND NRSEQITPROD = :P_NRSEQITPROD",
        key, [&](const db::ResultRow& row) { worked = Text(row, 0) == a.postingNumber; });
    // worked is set by each row read, so the last row decides. Work rows are preferred; without
    // them, a posting already stored is read from ITEMPROIMPOS, and a new posting with no work
    // rows starts from nothing.
    if (worked) {
        db.ForEachRow(
            "SELECT CDIMPOSTO, VRIMPOSTOIT, VRBASECALCIT FROM IMPOTRABVALOR WHERE CDFILIAL = :P_CDFILIAL"
            " AND CDCODTRAB = :P_CDCODTRAB AND NRSEQITPROD = :P_NRSEQITPROD",
            key, read);
    } else if (IsStoredPosting(a.postingNumber)) {
        db.ForEachRow(
            "SELECT CDIMPOSTO, VRIMPOSTOIT, VRBASECALCIT FROM ITEMPROIMPOS WHERE CDFILIAL = :P_CDFILIAL"
            " AND NRLANCTONF = :P_NRLANCTONF AND NRSEQITPROD = :P_NRSEQITPROD",
            {{"P_CDFILIAL", branch}, {"P_NRLANCTONF", a.postingNumber}, {"P_NRSEQITPROD", a.itemSequence}},
            read);
    }
    return previous;
}

// Replaces the item's work rows. Values are deleted before the item row, and the item row, with
// posting number and call time, is written before its values; then one value row is written per
// computed tax.
void StoreContribution(MethodContext& call, const net::GetImpoItemArgs& a, const std::string& branch,
                       const std::vector<TaxRow>& rows) {
    db::Database& db = call.Db();
    const db::SqlParams key = {
        {"P_CDFILIAL", branch}, {"P_CDCODTRAB", a.workCode}, {"P_NRSEQITPROD", a.itemSequence}};
    db.Execute("DELETE FROM IMPOTRABVALOR WHERE CDFILIAL = :P_CDFILIAL AND CDCODTRAB = :P_CDCODTRAB"
               " AND NRSEQITPROD = :P_NRSEQITPROD",
               key);
    db.Execute("DELETE FROM IMPOTRABITEM WHERE CDFILIAL = :P_CDFILIAL AND CDCODTRAB = :P_CDCODTRAB"
               " AND NRSEQITPROD = :P_NRSEQITPROD",
               key);
    db::SqlParams item = key;
    item.emplace_back("P_NRLANCTONF", a.postingNumber);
    item.emplace_back("P_DTREGISTRO", call.Now());
    db.Execute("INSERT INTO IMPOTRABITEM (CDFILIAL, CDCODTRAB, NRSEQITPROD, NRLANCTONF, DTREGISTRO)"
               " VALUES (:P_CDFILIAL, :P_CDCODTRAB, :P_NRSEQITPROD, :P_NRLANCTONF, :P_DTREGISTRO)",
               item);
    for (const TaxRow& row : rows) {
        db::SqlParams values = key;
        values.emplace_back("P_CDIMPOSTO", row.tax);
        values.emplace_back("P_VRIMPOSTOIT", Money(row.value));
        values.emplace_back("P_VRBASECALCIT", Money(row.base));
        db.Execute("INSERT INTO IMPOTRABVALOR (CDFILIAL, CDCODTRAB, NRSEQITPROD, CDIMPOSTO, VRIMPOSTOIT, "
                   "VRBASECALCIT)"
                   " VALUES (:P_CDFILIAL, :P_CDCODTRAB, :P_NRSEQITPROD, :P_CDIMPOSTO, :P_VRIMPOSTOIT, "
                   ":P_VRBASECALCIT)",
                   values);
    }
}

Packet ItemRowsPacket(const net::GetImpoItemArgs& a, const std::vector<TaxRow>& rows) {
    Packet packet;
    packet.fields = ImpoItemAFLayout();
    for (const TaxRow& r : rows) {
        // Values follow the layout order; IDPREIMPENTR is always "N" and VRPDEDIMPOIT always zero.
        packet.rows.push_back(PacketRow{RowStatus::Unmodified,
                                        {Variant(a.product),
                                         TextOrNull(a.brand),
                                         Variant(r.tax),
                                         Variant(r.abbreviation),
                                         TextOrNull(r.treatment),
                                         Variant("N"),
                                         Rate(r.rate),
                                         Money(r.value),
                                         Money(r.accountingValue),
                                         Money(r.base),
                                         Money(0),
                                         Rate(r.baseReduction),
                                         Variant(r.fiscalCode),
                                         Variant(r.stFlag),
                                         TextOrNull(r.cst),
                                         Variant(r.cfop),
                                         Variant(r.cfopSuffix),
                                         TextOrNull(r.cstNfe),
                                         TextOrNull(r.baseModality),
                                         TextOrNull(r.stBaseModality),
                                         TextOrNull(r.creditType),
                                         TextOrNull(r.creditBasis),
                                         Rate(r.fcpRate)},
                                        {}});
    }
    return packet;
}

std::string PacketText(const PacketRow& row, int field) {
    // A negative index means the sent packet lacks the field, which reads as empty here and as
    // zero in PacketCents.
    if (field < 0) return {};
    const Variant& v = row.values[static_cast<size_t>(field)];
    return v.IsNull() ? std::string() : text::Trim(v.AsString());
}

int64_t PacketCents(const PacketRow& row, int field, const std::string& code) {
    if (field < 0) return 0;
    const Variant& v = row.values[static_cast<size_t>(field)];
    if (v.IsNull()) return 0;
    // Null counts as zero, but a non-numeric value refuses rather than being treated as zero.
    if (!v.IsNumeric()) throw MethodRefusal("O total do imposto " + code + " não é um número.");
    return Cents(v.AsFloat(), ("do total do imposto " + code).c_str());
}

// The client's totals with this item's previous contribution replaced by the new one; document-level taxes
// ("C") as sent: a tax the clerk totals for the whole document is not also summed from the items, which would
// give the document two totals of one tax. New item taxes are appended.
Packet Totals(const net::GetImpoItemArgs& a, const std::string& branch, const Contribution& previous,
              const std::vector<TaxRow>& rows) {
    Packet sent;
    // An argument that is not a packet leaves the sent totals empty, so the answer holds only the
    // new item's taxes.
    if (a.documentTotals.IsPacket()) {
        try {
            sent = FromDataPacket(a.documentTotals.AsPacket());
        } catch (const PacketError& e) {
            throw MethodRefusal(std::string("O pacote dos totais de impostos é inválido: ") + e.what());
        }
    }
    const int code = sent.FieldIndex("CDIMPOSTOT");
    // An empty packet is allowed, but one with fields must carry the tax code.
    if (!sent.fields.empty() && code < 0)
        throw MethodRefusal("O pacote dos totais de impostos não tem o campo CDIMPOSTOT.");
    const PacketLayout& layout = TrabImposNFTotLayout();
    // from maps each output field to its index in the sent packet, or -1 when absent, which is
    // copied as null.
    std::vector<int> from;
    for (const FieldDef& f : layout)
        from.push_back(sent.FieldIndex(f.name));
    const int value = sent.FieldIndex("VRIMPOSTOT"), base = sent.FieldIndex("VRBCALIMPTOT"),
              kind = sent.FieldIndex("IDPRODNOTA");

    std::map<std::string, const TaxRow*> fresh;
    for (const TaxRow& r : rows)
        fresh[r.tax] = &r;

    Packet out;
    out.fields = layout;
    std::set<std::string> seen;
    for (const PacketRow& row : sent.rows) {
        // Rows the client deleted are dropped from the answer.
        if (row.status == RowStatus::Deleted) continue;
        PacketRow copy{RowStatus::Unmodified, {}, {}};
        for (size_t i = 0; i < layout.size(); ++i)
            copy.values.push_back(from[i] < 0 ? Variant::Null() : row.values[static_cast<size_t>(from[i])]);
        const std::string tax = PacketText(row, code);
        // The tax code is read trimmed; a second row with the same code refuses the call.
        if (!seen.insert(tax).second)
            throw MethodRefusal("Os totais de impostos trazem o imposto " + tax + " mais de uma vez.");
        if (PacketText(row, kind) != "C") {
            // Worked example: sent 150.00, previous 30.00 and new 45.00 give 15000 - 3000 + 4500 =
            // 16500, answered as 165.00. A tax the item no longer has is only subtracted; one it
            // had no previous share in is only added.
            int64_t total = PacketCents(row, value, tax), totalBase = PacketCents(row, base, tax);
            if (auto it = previous.find(tax); it != previous.end()) {
                total -= it->second.first;
                totalBase -= it->second.second;
            }
            if (auto it = fresh.find(tax); it != fresh.end()) {
                total += it->second->value;
                totalBase += it->second->base;
            }
            copy.values[kTotalValue] = Money(total);
            copy.values[kTotalBase] = Money(totalBase);
        }
        out.rows.push_back(std::move(copy));
    }
    // Taxes of the item missing from the sent totals become new rows in layout order, with the
    // error and warning fields "0" and IDPRODNOTA "P".
    for (const TaxRow& r : rows) {
        if (seen.count(r.tax)) continue;
        out.rows.push_back(PacketRow{RowStatus::Unmodified,
                                     {Variant(r.abbreviation), Money(r.value), Variant(branch),
                                      TextOrNull(a.postingNumber), Variant(r.tax), Variant("0"), Variant("0"),
                                      TextOrNull(r.treatment), Money(r.base), Variant("P")},
                                     {}});
    }
    // A layout breach found by ValidatePacket becomes a refusal naming the problem.
    try {
        ValidatePacket(out);
    } catch (const PacketError& e) {
        throw MethodRefusal(std::string("Os totais de impostos não cabem no seu leiaute: ") + e.what());
    }
    return out;
}

Variant GetImpoItem(MethodContext& call) {
    net::GetImpoItemArgs a = FromCall<net::GetImpoItemArgs>(call);
    CheckArguments(call, a);
    // The item's branch is the given one, else the receiving branch, and the receiving branch
    // falls back to it in turn. Rules, taxes and the destination state come from the receiving
    // branch, while the stored contribution is keyed by the item's branch.
    const std::string branch = !a.branch.empty() ? a.branch : a.receivingBranch;
    if (branch.empty())
        throw MethodRefusal("A filial do item deve ser informada para gerar os seus impostos.");
    const std::string receiving = !a.receivingBranch.empty() ? a.receivingBranch : branch;

    const tax::ItemInput item = ReadItemInput(call, a, receiving);
    const std::vector<TaxRow> rows = tax::ComputeTaxes(item);
    // The previous contribution is read and the totals computed before StoreContribution
    // overwrites the work rows, so a refusal in Totals comes before this call writes them.
    const Contribution previous = PreviousContribution(call.Db(), a, branch);
    const Packet totals = Totals(a, branch, previous, rows);
    StoreContribution(call, a, branch, rows);

    return net::AnswerWriter(net::kGetImpoItemAnswer)
        .Set("cdsImpoItemAF", Variant(ToDataPacket(ItemRowsPacket(a, rows))))
        .Set("cdsImpoNFAF", Variant(ToDataPacket(totals)))
        // The client stops generating the following items when told "N"; it asked with its own flag.
        .Set("regenerate", a.regenerate == "N" ? "N" : "S")
        .Finish();
}

// ---------------------------------------------------------------------------------------------------------
// GetContAF

Variant GetContAF(MethodContext& call) {
    // Lists the distinct related rows of a posting, taking the branch and posting number from
    // PostingKeyArgs; NVL counts a null IDDELETE as not deleted.
    ExpectArgCount(call, 2, 2);
    const PostingKey key = PostingKeyArgs(call);
    return Variant(QueryPacket(call.Db(), ContAFLayout(),
                               "SELECT DISTINCT CDFILDEST, CDFILLANC, NRAUTOFORN FROM NFRELACAF"
                               " WHERE CDFILLANC = :P_CDFILIAL AND NRLANCTONF = :P_NRLANCTONF"
                               " AND NVL(IDDELETE, 'N') <> 'S' ORDER BY CDFILDEST, CDFILLANC, NRAUTOFORN",
                               KeyParams(key)));
}

} // namespace

void RegisterTaxMethods(MethodRegistry& registry) {
    // Handing out a work code and keeping an item's taxes under it are writes: a repeated request is answered
    // from its record, so a code is never handed out twice and an item never counted twice.
    registry.Add(net::kLancNFEntrada, net::kGetProxCodProd, MethodKind::Write, GetProxCodProd);
    registry.Add(net::kLancNFEntrada, net::GetImpoItemArgs::kMethod, MethodKind::WorkWrite, GetImpoItem);
    registry.Add(net::kLancNFEntrada, net::kGetContAF, MethodKind::Read, GetContAF);
}

} // namespace dfe::appserver
