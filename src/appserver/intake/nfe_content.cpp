/*
 * Turns a parsed NF-e 4.00 XML tree into rows of column/value pairs: a header plus items, lots,
 * per-item taxes, charges, installments, payments and volumes. LocateNfe runs first to find the
 * nfeProc or NFe root, infNFe and any authorization protocol. ReadNfeContent then takes the key
 * and issuer, and fills each row set in a fixed order. Every lookup matches element names in the
 * NF-e namespace along slash paths with "|" alternatives, and typed reads refuse the whole
 * document with IntakeRefusal on text too long, a bad number or a bad date. Absent optional fields
 * become nulls.
 */
#include "appserver/intake/nfe_content.h"

#include "appserver/intake/xml_document.h"
#include "platform/core/date_time.h"
#include "platform/core/text.h"

#include <libxml/tree.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <unordered_set>

namespace dfe::appserver::intake {
namespace {

// How a field's text is converted: kept as text, parsed as a decimal, or parsed as a date alone or
// a date with a time.
enum class Kind { Text, Number, Date, Stamp };

// A stored column and where the document keeps it: a path of element names below the row's element;
// alternatives separated by "|" (the first present wins). Text widths are in characters; 0 is unbounded.
struct Column {
    const char* name;
    const char* path;
    Kind kind;
    size_t width = 0;
};

// Matches the exact local name and the NF-e namespace URI. The strncmp plus the terminator check
// compares a string_view that need not be null-terminated, so "det" does not match "detPag". An
// element without a namespace never matches.
bool IsNfeElement(xmlNodePtr node, std::string_view name) {
    if (node->type != XML_ELEMENT_NODE) return false;
    const auto* own = reinterpret_cast<const char*>(node->name);
    return std::strncmp(own, name.data(), name.size()) == 0 && own[name.size()] == '\0' && node->ns &&
           node->ns->href && std::strcmp(reinterpret_cast<const char*>(node->ns->href), kNfeNamespace) == 0;
}

// First matching direct child in document order, or null. A null parent yields null, so lookups
// can be chained without checks.
xmlNodePtr Child(xmlNodePtr parent, std::string_view name) {
    if (!parent) return nullptr;
    for (xmlNodePtr c = parent->children; c; c = c->next) {
        if (IsNfeElement(c, name)) return c;
    }
    return nullptr;
}

// All matching direct children in document order. Empty for a null parent, which lets optional
// groups such as cobr or pag be walked without a check.
std::vector<xmlNodePtr> Children(xmlNodePtr parent, std::string_view name) {
    std::vector<xmlNodePtr> found;
    if (!parent) return found;
    for (xmlNodePtr c = parent->children; c; c = c->next) {
        if (IsNfeElement(c, name)) found.push_back(c);
    }
    return found;
}

// The first element child whatever its name (the one group of a choice such as ICMS/ICMS00).
xmlNodePtr FirstElement(xmlNodePtr parent) {
    // A null parent gives null, which ReadItems relies on when imposto or ICMS is missing.
    if (!parent) return nullptr;
    for (xmlNodePtr c = parent->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE) return c;
    }
    return nullptr;
}

// Walks one segment per loop: "emit/enderEmit/UF" takes emit, then enderEmit, then UF. It stops
// with null at the first missing segment, and an empty path returns the node itself.
xmlNodePtr AtPath(xmlNodePtr node, std::string_view path) {
    while (node && !path.empty()) {
        const size_t slash = path.find('/');
        node = Child(node, path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node;
}

// The first of the "|" alternatives that is present, with the path that found it.
std::pair<xmlNodePtr, std::string_view> Find(xmlNodePtr node, std::string_view alternatives) {
    while (true) {
        // "dest/CNPJ|dest/CPF" tries dest/CNPJ first, then dest/CPF.
        const size_t bar = alternatives.find('|');
        const std::string_view one = alternatives.substr(0, bar);
        if (xmlNodePtr found = AtPath(node, one)) return {found, one};
        // When no alternative is present, the node is null and the returned path is not used by
        // callers.
        if (bar == std::string_view::npos) return {nullptr, one};
        alternatives = alternatives.substr(bar + 1);
    }
}

// The element's text; `scratch` holds it when it is not one text node.
std::string_view ContentView(xmlNodePtr node, std::string& scratch) {
    // Nearly every field is one text node: read it in place.
    if (xmlNodePtr only = node->children; only && !only->next && only->type == XML_TEXT_NODE && only->content)
        return reinterpret_cast<const char*>(only->content);
    // An element with no children reads as empty text, not as absent.
    if (!node->children) return {};
    // Split content (several text nodes, entities, comments) is joined by libxml2 into a copy held
    // in scratch, so the returned view is valid only while scratch lives.
    xmlChar* value = xmlNodeGetContent(node);
    scratch = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return scratch;
}

// Owning copy of ContentView's text, independent of the scratch buffer.
std::string Content(xmlNodePtr node) {
    std::string scratch;
    return std::string(ContentView(node, scratch));
}

// An absent attribute reads as empty, the same as an empty one.
std::string Attribute(xmlNodePtr node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

// Location used in refusal messages, such as "ide/dhEmi (linha 42)".
std::string Where(xmlNodePtr node, std::string_view path) {
    return std::string(path) + " (linha " + std::to_string(xmlGetLineNo(node)) + ")";
}

// Accumulates decimal digits with no checks, so callers confirm with DigitsAt first; "0731" at 0
// with count 4 gives 731.
int Digits(std::string_view text, size_t at, size_t count) {
    int value = 0;
    for (size_t i = at; i < at + count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// Checks the bounds before taking the substring, so a short text fails instead of throwing.
bool DigitsAt(std::string_view text, size_t at, size_t count) {
    return text.size() >= at + count && text::IsDigits(text.substr(at, count));
}

// AAAA-MM-DD, and for a stamp Thh:mm:ss followed by the offset (kept as the issuer's local time).
std::optional<DateTime> ParseXmlDate(std::string_view text, bool stamp) {
    if (!DigitsAt(text, 0, 4) || text.size() < 10 || text[4] != '-' || !DigitsAt(text, 5, 2) ||
        text[7] != '-' || !DigitsAt(text, 8, 2))
        return std::nullopt;
    const int y = Digits(text, 0, 4), m = Digits(text, 5, 2), d = Digits(text, 8, 2);
    // Day 31 passes this range check in any month; the read-back check below decides the rest.
    if (m < 1 || m > 12 || d < 1 || d > 31 || y < 1900) return std::nullopt;
    if (!stamp) {
        // A plain date must be exactly ten characters; anything after the day is refused.
        if (text.size() != 10) return std::nullopt;
        const DateTime date = DateTime::FromDate(y, m, d);
        // Accepts only a date whose day reads back unchanged from DateTime, so a day that FromDate
        // does not keep as given is refused.
        return date.Date().day == d ? std::optional(date) : std::nullopt;
    }
    // Characters past the seconds, such as an offset "-03:00", are not read, so the time is kept
    // as written and not converted.
    if (text.size() < 19 || text[10] != 'T' || !DigitsAt(text, 11, 2) || text[13] != ':' ||
        !DigitsAt(text, 14, 2) || text[16] != ':' || !DigitsAt(text, 17, 2))
        return std::nullopt;
    const int h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
    // Hour 24 and second 60 are refused.
    if (h > 23 || mi > 59 || s > 59) return std::nullopt;
    const DateTime when = DateTime::FromDateTime(y, m, d, h, mi, s);
    return when.Date().day == d ? std::optional(when) : std::nullopt;
}

// Accepts only a whole string in fixed notation: "12.50" and "-3.5" pass, while "1e3", " 5", "5 ",
// "+5" and an empty text fail.
std::optional<double> ParseDecimal(std::string_view text) {
    if (text.empty() || text.front() == '+') return std::nullopt;
    double value = 0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Converts one found element by its Kind, refusing with its path and line when the text does not
// fit. Width is counted in characters with text::Length, so width 2 refuses "SPX".
Variant ReadValue(xmlNodePtr node, std::string_view path, Kind kind, size_t width) {
    std::string scratch;
    const std::string_view text = ContentView(node, scratch);
    switch (kind) {
    case Kind::Text:
        if (width && text::Length(text) > width)
            throw IntakeRefusal("o campo " + Where(node, path) + " tem " +
                                std::to_string(text::Length(text)) + " caracteres; o limite é " +
                                std::to_string(width));
        return Variant(text);
    case Kind::Number:
        // from_chars also accepts "inf" and "nan", so a non-finite result is refused here.
        if (auto value = ParseDecimal(text); value && std::isfinite(*value)) return Variant(*value);
        throw IntakeRefusal("valor numérico inválido em " + Where(node, path) + ": \"" + std::string(text) +
                            "\"");
    case Kind::Date:
    case Kind::Stamp:
        if (auto value = ParseXmlDate(text, kind == Kind::Stamp)) return Variant(*value);
        throw IntakeRefusal("data inválida em " + Where(node, path) + ": \"" + std::string(text) + "\"");
    }
    // Reached only by a Kind value outside the four cases.
    return Variant::Null();
}

// Appends one pair per column in the listed order, with null when no alternative is present.
// Callers check required fields by position, so this order fixes those indices.
void ReadColumns(xmlNodePtr node, std::initializer_list<Column> columns, ColumnValues& row) {
    for (const Column& c : columns) {
        const auto [found, path] = Find(node, c.path);
        row.emplace_back(c.name, found ? ReadValue(found, path, c.kind, c.width) : Variant::Null());
    }
}

// Zero-fills on the left through text::PadLeft, so "7" at width 4 gives "0007".
std::string Padded(std::string_view digits, size_t width) {
    return text::PadLeft(digits, width, '0');
}

// Owning text of the first present alternative, or empty when none is present; an empty element
// and a missing one read alike.
std::string TextAt(xmlNodePtr node, std::string_view alternatives) {
    const auto [found, path] = Find(node, alternatives);
    return found ? Content(found) : std::string();
}

// --- taxes -----------------------------------------------------------------------------------------------

Kind TaxColumnKind(std::string_view column) {
    return column.starts_with("VR") || column.starts_with("QT") ? Kind::Number : Kind::Text;
}

// Text widths for tax columns: 3 for CDSITUTRIBIT and CDENQIPI, 6 for CDCLASSTRIB, 1 for the rest.
// Numeric columns ignore the width.
size_t TaxColumnWidth(std::string_view column) {
    if (column == "CDSITUTRIBIT" || column == "CDENQIPI") return 3;
    if (column == "CDCLASSTRIB") return 6;
    return 1;
}

// One tax column and its "|" alternatives, looked up below the group element.
struct TaxField {
    const char* column;
    const char* path; // below the group element
};

// Builds one tax row per Add call for a single item, keyed by document key and item sequence, and
// appends it to the shared tax list. It holds references, so the key, sequence and vector must
// outlive it, as they do inside ReadItems' loop.
class TaxReader {
public:
    TaxReader(const std::string& key, const std::string& sequence, std::vector<ColumnValues>& rows)
        : key_(key), sequence_(sequence), rows_(rows) {}

    void Add(const char* tax, xmlNodePtr group, std::initializer_list<TaxField> fields,
             std::initializer_list<std::pair<const char*, Variant>> fixed = {}) {
        // The group element's own name (ICMS00, IPITrib...) is stored in DSGRUPOXML; one over 20
        // characters refuses the document.
        const std::string_view groupName = reinterpret_cast<const char*>(group->name);
        if (groupName.size() > 20)
            throw IntakeRefusal("grupo de imposto desconhecido (linha " +
                                std::to_string(xmlGetLineNo(group)) + ")");
        ColumnValues row{{"NRACESSONFE", Variant(key_)},
                         {"NRSEQIMPOIT", Variant(sequence_)},
                         {"SGIMPOSTO", Variant(tax)},
                         {"DSGRUPOXML", Variant(std::string(groupName))}};
        // A column the group lacks stays out of the row: it is stored as null.
        for (const auto& [column, value] : fixed) {
            if (!value.IsNull()) row.emplace_back(column, value);
        }
        // Fields are looked up under the group itself; a missing field adds no column rather than
        // a null.
        for (const TaxField& f : fields) {
            const auto [found, path] = Find(group, f.path);
            if (found)
                row.emplace_back(f.column,
                                 ReadValue(found, path, TaxColumnKind(f.column), TaxColumnWidth(f.column)));
        }
        rows_.push_back(std::move(row));
    }

private:
    const std::string& key_;
    const std::string& sequence_;
    std::vector<ColumnValues>& rows_;
};

// The single group inside ICMS becomes one ICMS row, and a second ICMSST row is added when that
// group carries substitution values. pCredSN and vCredICMSSN fill the rate and value columns only
// when pICMS and vICMS are absent.
void ReadIcms(TaxReader& taxes, xmlNodePtr icms) {
    xmlNodePtr group = FirstElement(icms);
    if (!group) return;
    taxes.Add("ICMS", group,
              {{"CDSITUTRIBIT", "CST|CSOSN"},
               {"IDORIGEMPROD", "orig"},
               {"IDMODBCITNFE", "modBC"},
               {"VRPERREDBCIT", "pRedBC"},
               {"VRBASECALCIT", "vBC"},
               {"VRALIQITEM", "pICMS|pCredSN"},
               {"VRIMPOSTOIT", "vICMS|vCredICMSSN"},
               {"VRADICALIQFECP", "pFCP"},
               {"VRADICFECP", "vFCP"},
               {"VRICMSDESON", "vICMSDeson"}});
    // Substitution values charged in this document win, and the retained ones are read only when
    // neither vBCST nor vICMSST is present, so an item has at most one ICMSST row.
    if (Child(group, "vBCST") || Child(group, "vICMSST")) {
        taxes.Add("ICMSST", group,
                  {{"CDSITUTRIBIT", "CST|CSOSN"},
                   {"IDORIGEMPROD", "orig"},
                   {"IDMODBCSTITNFE", "modBCST"},
                   {"VRMVAST", "pMVAST"},
                   {"VRPERREDBCIT", "pRedBCST"},
                   {"VRBASECALCIT", "vBCST"},
                   {"VRALIQITEM", "pICMSST"},
                   {"VRIMPOSTOIT", "vICMSST"},
                   {"VRADICALIQFECP", "pFCPST"},
                   {"VRADICFECP", "vFCPST"}});
    } else if (Child(group, "vBCSTRet") || Child(group, "vICMSSTRet")) {
        // Tax withheld earlier in the chain (CST 60, CSOSN 500): what the supplier declares as retained.
        taxes.Add("ICMSST", group,
                  {{"CDSITUTRIBIT", "CST|CSOSN"},
                   {"IDORIGEMPROD", "orig"},
                   {"VRBASECALCIT", "vBCSTRet"},
                   {"VRALIQITEM", "pST"},
                   {"VRIMPOSTOIT", "vICMSSTRet"},
                   {"VRADICALIQFECP", "pFCPSTRet"},
                   {"VRADICFECP", "vFCPSTRet"}});
    }
}

// The one group inside PIS or COFINS becomes a row. Its rate and value element names are passed in
// because they differ per tax; quantity-based fields fill the QT and unit columns.
void ReadContribution(TaxReader& taxes, xmlNodePtr tax, const char* name, const char* rate,
                      const char* value) {
    xmlNodePtr group = FirstElement(tax);
    if (!group) return;
    const std::string rateText = rate, valueText = value;
    taxes.Add(name, group,
              {{"CDSITUTRIBIT", "CST"},
               {"VRBASECALCIT", "vBC"},
               {"VRALIQITEM", rateText.c_str()},
               {"QTUNIDTRIBIT", "qBCProd"},
               {"VRUNIDTRIBIT", "vAliqProd"},
               {"VRIMPOSTOIT", valueText.c_str()}});
}

// The ST variants keep their fields directly under PISST or COFINSST and carry no CST, so that
// element itself is the group.
void ReadContributionSt(TaxReader& taxes, xmlNodePtr group, const char* name, const char* rate,
                        const char* value) {
    const std::string rateText = rate, valueText = value;
    taxes.Add(name, group,
              {{"VRBASECALCIT", "vBC"},
               {"VRALIQITEM", rateText.c_str()},
               {"QTUNIDTRIBIT", "qBCProd"},
               {"VRUNIDTRIBIT", "vAliqProd"},
               {"VRIMPOSTOIT", valueText.c_str()}});
}

// CST and cClassTrib at the IBSCBS level are length-checked, then copied into every row. Without
// gIBSCBS, one IBSCBS row holds just those codes. With it, there is one row for each of gIBSUF,
// gIBSMun and gCBS that is present, all sharing the base vBC.
void ReadIbsCbs(TaxReader& taxes, xmlNodePtr ibscbs) {
    // Read raw with Content rather than ReadValue, so their widths of 3 and 6 are checked by hand
    // below.
    const Variant cst = Child(ibscbs, "CST") ? Variant(Content(Child(ibscbs, "CST"))) : Variant::Null();
    const Variant classification =
        Child(ibscbs, "cClassTrib") ? Variant(Content(Child(ibscbs, "cClassTrib"))) : Variant::Null();
    if ((!cst.IsNull() && cst.AsString().size() > 3) ||
        (!classification.IsNull() && classification.AsString().size() > 6))
        throw IntakeRefusal("CST ou cClassTrib do IBS/CBS longo demais (linha " +
                            std::to_string(xmlGetLineNo(ibscbs)) + ")");
    xmlNodePtr gIbsCbs = Child(ibscbs, "gIBSCBS");
    if (!gIbsCbs) {
        taxes.Add("IBSCBS", ibscbs, {}, {{"CDSITUTRIBIT", cst}, {"CDCLASSTRIB", classification}});
        return;
    }
    Variant base = Variant::Null();
    // Read once because all three rows share it; when absent it stays null and Add leaves the
    // column out.
    if (xmlNodePtr vBC = Child(gIbsCbs, "vBC")) base = ReadValue(vBC, "gIBSCBS/vBC", Kind::Number, 0);
    const struct {
        const char* tax;
        const char* group;
        const char* rate;
        const char* value;
    } parts[] = {{"IBSUF", "gIBSUF", "pIBSUF", "vIBSUF"},
                 {"IBSMUN", "gIBSMun", "pIBSMun", "vIBSMun"},
                 {"CBS", "gCBS", "pCBS", "vCBS"}};
    for (const auto& p : parts) {
        xmlNodePtr group = Child(gIbsCbs, p.group);
        if (!group) continue;
        // Null fixed values are dropped by Add, so a missing CST, classification or base adds no
        // column.
        taxes.Add(p.tax, group, {{"VRALIQITEM", p.rate}, {"VRIMPOSTOIT", p.value}},
                  {{"CDSITUTRIBIT", cst}, {"CDCLASSTRIB", classification}, {"VRBASECALCIT", base}});
    }
}

// Each tax present under imposto adds its rows in this fixed order; absent taxes add nothing.
void ReadTaxes(TaxReader& taxes, xmlNodePtr imposto) {
    if (xmlNodePtr icms = Child(imposto, "ICMS")) ReadIcms(taxes, icms);
    if (xmlNodePtr uf = Child(imposto, "ICMSUFDest")) {
        taxes.Add("ICMSUFDEST", uf,
                  {{"VRBASECALCIT", "vBCUFDest"},
                   {"VRALIQITEM", "pICMSUFDest"},
                   {"VRIMPOSTOIT", "vICMSUFDest"},
                   {"VRADICALIQFECP", "pFCPUFDest"},
                   {"VRADICFECP", "vFCPUFDest"}});
    }
    if (xmlNodePtr ipi = Child(imposto, "IPI")) {
        // IPITrib is preferred over IPINT; with neither, no IPI row is written even if cEnq
        // exists.
        if (xmlNodePtr group = Child(ipi, "IPITrib") ? Child(ipi, "IPITrib") : Child(ipi, "IPINT")) {
            // cEnq sits beside the group, not inside it, so it is read here with width 3 and
            // passed as a fixed value.
            const Variant enq = Child(ipi, "cEnq") ? ReadValue(Child(ipi, "cEnq"), "IPI/cEnq", Kind::Text, 3)
                                                   : Variant::Null();
            taxes.Add("IPI", group,
                      {{"CDSITUTRIBIT", "CST"},
                       {"VRBASECALCIT", "vBC"},
                       {"VRALIQITEM", "pIPI"},
                       {"QTUNIDTRIBIT", "qUnid"},
                       {"VRUNIDTRIBIT", "vUnid"},
                       {"VRIMPOSTOIT", "vIPI"}},
                      {{"CDENQIPI", enq}});
        }
    }
    if (xmlNodePtr ii = Child(imposto, "II"))
        taxes.Add("II", ii, {{"VRBASECALCIT", "vBC"}, {"VRIMPOSTOIT", "vII"}});
    if (xmlNodePtr pis = Child(imposto, "PIS")) ReadContribution(taxes, pis, "PIS", "pPIS", "vPIS");
    if (xmlNodePtr pisSt = Child(imposto, "PISST")) ReadContributionSt(taxes, pisSt, "PISST", "pPIS", "vPIS");
    if (xmlNodePtr cofins = Child(imposto, "COFINS"))
        ReadContribution(taxes, cofins, "COFINS", "pCOFINS", "vCOFINS");
    if (xmlNodePtr cofinsSt = Child(imposto, "COFINSST"))
        ReadContributionSt(taxes, cofinsSt, "COFINSST", "pCOFINS", "vCOFINS");
    if (xmlNodePtr is = Child(imposto, "IS")) {
        taxes.Add("IS", is,
                  {{"CDSITUTRIBIT", "CSTIS"},
                   {"CDCLASSTRIB", "cClassTribIS"},
                   {"VRBASECALCIT", "vBCIS"},
                   {"VRALIQITEM", "pIS"},
                   {"VRIMPOSTOIT", "vIS"}});
    }
    if (xmlNodePtr ibscbs = Child(imposto, "IBSCBS")) ReadIbsCbs(taxes, ibscbs);
}

// --- document ----------------------------------------------------------------------------------------------

std::string KeyOf(xmlNodePtr infNFe, const NfeNodes& nodes) {
    // Takes the key from infNFe's Id with a leading "NFe" removed. When Id is absent or is just
    // "NFe", it falls back to the protocol's chNFe, and with no protocol it is empty.
    std::string id = Attribute(infNFe, "Id");
    if (id.starts_with("NFe")) id.erase(0, 3);
    if (!id.empty()) return id;
    return nodes.infProt ? TextAt(nodes.infProt, "chNFe") : std::string();
}

// The first three columns copy values ReadNfeContent set beforehand, so the key and issuer must be
// known before this runs.
void ReadHeader(xmlNodePtr inf, NfeContent& out) {
    ColumnValues& h = out.header;
    h.emplace_back("NRACESSONFE", Variant(out.key));
    h.emplace_back("IDTPIJURNF", Variant(out.issuerType));
    h.emplace_back("NRINSJURNF", Variant(out.issuerId));
    ReadColumns(inf,
                {{"NMRAZSOCEMIT", "emit/xNome", Kind::Text, 60},
                 {"NMFANTEMIT", "emit/xFant", Kind::Text, 60},
                 {"CDINSCESTAEMIT", "emit/IE", Kind::Text, 14},
                 {"SGESTADOEMIT", "emit/enderEmit/UF", Kind::Text, 2},
                 {"CDIBGEORIG", "emit/enderEmit/cMun", Kind::Text, 10},
                 {"IDCRTEMIT", "emit/CRT", Kind::Text, 1},
                 {"NRINSJUREMPR", "dest/CNPJ|dest/CPF|dest/idEstrangeiro", Kind::Text, 20},
                 {"NMRAZSOCDEST", "dest/xNome", Kind::Text, 60},
                 {"CDINSCESTADEST", "dest/IE", Kind::Text, 14},
                 {"SGESTADODEST", "dest/enderDest/UF", Kind::Text, 2},
                 {"CDIBGEDEST", "dest/enderDest/cMun", Kind::Text, 10},
                 {"CDUFNFE", "ide/cUF", Kind::Text, 2},
                 {"CDNUMERICONFE", "ide/cNF", Kind::Text, 8},
                 {"CDDVNFE", "ide/cDV", Kind::Text, 1},
                 {"NMNATOPER", "ide/natOp", Kind::Text, 60},
                 {"CDMODDOCFISC", "ide/mod", Kind::Text, 2},
                 {"CDSERIEENTR", "ide/serie", Kind::Text, 5},
                 {"NRNOTAFISC", "ide/nNF", Kind::Text, 9},
                 {"DTEMISSAO", "ide/dhEmi", Kind::Stamp},
                 {"DTENTRSAID", "ide/dhSaiEnt", Kind::Stamp},
                 {"IDTPNFNFE", "ide/tpNF", Kind::Text, 1},
                 {"IDFINNFE", "ide/finNFe", Kind::Text, 1},
                 {"IDTIPOEMISNFE", "ide/tpEmis", Kind::Text, 1},
                 {"IDTPAMBNFE", "ide/tpAmb", Kind::Text, 1},
                 {"VRBCICMS", "total/ICMSTot/vBC", Kind::Number},
                 {"VRICMS", "total/ICMSTot/vICMS", Kind::Number},
                 {"VRICMSDESON", "total/ICMSTot/vICMSDeson", Kind::Number},
                 {"VRFCP", "total/ICMSTot/vFCP", Kind::Number},
                 {"VRBCST", "total/ICMSTot/vBCST", Kind::Number},
                 {"VRST", "total/ICMSTot/vST", Kind::Number},
                 {"VRFCPST", "total/ICMSTot/vFCPST", Kind::Number},
                 {"VRPRODUTOS", "total/ICMSTot/vProd", Kind::Number},
                 {"VRFRETE", "total/ICMSTot/vFrete", Kind::Number},
                 {"VRSEGURO", "total/ICMSTot/vSeg", Kind::Number},
                 {"VRDESCONTO", "total/ICMSTot/vDesc", Kind::Number},
                 {"VRII", "total/ICMSTot/vII", Kind::Number},
                 {"VRIPI", "total/ICMSTot/vIPI", Kind::Number},
                 {"VRPIS", "total/ICMSTot/vPIS", Kind::Number},
                 {"VRCOFINS", "total/ICMSTot/vCOFINS", Kind::Number},
                 {"VROUTRASDESP", "total/ICMSTot/vOutro", Kind::Number},
                 {"VRNOTAFISC", "total/ICMSTot/vNF", Kind::Number},
                 {"VRBCIBSCBS", "total/IBSCBSTot/vBCIBSCBS", Kind::Number},
                 {"VRIBS", "total/IBSCBSTot/gIBS/vIBS", Kind::Number},
                 {"VRCBS", "total/IBSCBSTot/gCBS/vCBS", Kind::Number},
                 {"IDPGTOFRETEXML", "transp/modFrete", Kind::Text, 1},
                 {"NRINSJURTRANXML", "transp/transporta/CNPJ|transp/transporta/CPF", Kind::Text, 14},
                 {"NMRAZSOCTRANXML", "transp/transporta/xNome", Kind::Text, 60},
                 {"NRPLACAVEICXML", "transp/veicTransp/placa", Kind::Text, 7},
                 {"SGUFVEICXML", "transp/veicTransp/UF", Kind::Text, 2},
                 {"NRFATURAXML", "cobr/fat/nFat", Kind::Text, 60},
                 {"VRORIGFATXML", "cobr/fat/vOrig", Kind::Number},
                 {"VRDESCFATXML", "cobr/fat/vDesc", Kind::Number},
                 {"VRLIQFATXML", "cobr/fat/vLiq", Kind::Number},
                 {"DSINFADFISCO", "infAdic/infAdFisco", Kind::Text},
                 {"DSINFCOMPL", "infAdic/infCpl", Kind::Text}},
                h);
    // The carrier type is F when transporta holds a CPF, otherwise J. It is null when the CNPJ or
    // CPF found reads empty or neither is present.
    const std::string carrier = TextAt(inf, "transp/transporta/CNPJ|transp/transporta/CPF");
    h.emplace_back("IDTPIJURTRANXML",
                   carrier.empty() ? Variant::Null()
                                   : Variant(Child(AtPath(inf, "transp/transporta"), "CPF") ? "F" : "J"));
}

// Reads each det in document order: it checks nItem, builds the item row, then its lots and its
// tax rows. A bad or repeated nItem, a missing prod, cProd or xProd, a lot without nLote, or no
// det at all refuses the whole document.
void ReadItems(xmlNodePtr inf, NfeContent& out) {
    std::unordered_set<std::string> sequences;
    for (xmlNodePtr det : Children(inf, "det")) {
        const std::string number = Attribute(det, "nItem");
        // nItem must be all digits and at most three long.
        if (!text::IsDigits(number) || number.size() > 3)
            throw IntakeRefusal("item sem número válido (nItem \"" + number + "\", linha " +
                                std::to_string(xmlGetLineNo(det)) + ")");
        // Zero-padded to four, so "12" becomes "0012". Repeats are detected on the padded form, so
        // "12" and "012" count as the same item.
        const std::string sequence = Padded(number, 4);
        if (!sequences.insert(sequence).second)
            throw IntakeRefusal("item " + number + " repetido (linha " + std::to_string(xmlGetLineNo(det)) +
                                ")");
        ColumnValues item{{"NRACESSONFE", Variant(out.key)},
                          {"NRSEQITPROD", Variant(sequence)},
                          {"NRITEMXML", Variant(number)}};
        xmlNodePtr prod = Child(det, "prod");
        if (!prod) throw IntakeRefusal("item " + number + " sem o grupo prod");
        ReadColumns(prod,
                    {{"CDPRODUTO", "cProd", Kind::Text, 60},  {"CDEANPROD", "cEAN", Kind::Text, 14},
                     {"NMPRODUTO", "xProd", Kind::Text, 120}, {"CDNCM", "NCM", Kind::Text, 8},
                     {"CDCEST", "CEST", Kind::Text, 7},       {"CDFISOPEITEM", "CFOP", Kind::Text, 4},
                     {"SGUNIDADE", "uCom", Kind::Text, 6},    {"QTITEMPROD", "qCom", Kind::Number},
                     {"VRUNITITEM", "vUnCom", Kind::Number},  {"VRTOTAITEM", "vProd", Kind::Number},
                     {"SGUNIDTRIB", "uTrib", Kind::Text, 6},  {"QTITEMPRODTRIB", "qTrib", Kind::Number},
                     {"VRUNITTRIB", "vUnTrib", Kind::Number}, {"VRFRETEITEM", "vFrete", Kind::Number},
                     {"VRSEGUROITEM", "vSeg", Kind::Number},  {"VRDESCITEM", "vDesc", Kind::Number},
                     {"VROUTROITEM", "vOutro", Kind::Number}, {"IDINDTOT", "indTot", Kind::Text, 1},
                     {"NRPEDIDOXML", "xPed", Kind::Text, 15}, {"NRITEMPEDIDOXML", "nItemPed", Kind::Text, 6}},
                    item);
        // Index 3 is CDPRODUTO and 5 is NMPRODUTO, counting the three key columns first;
        // reordering either list shifts these.
        if (item[3].second.IsNull() || item[5].second.IsNull())
            throw IntakeRefusal("item " + number + " sem código (cProd) ou descrição (xProd)");
        xmlNodePtr imposto = Child(det, "imposto");
        // A missing imposto or ICMS leaves icmsGroup null, and ReadColumns then stores nulls
        // because lookups from null find nothing.
        xmlNodePtr icmsGroup = FirstElement(Child(imposto, "ICMS"));
        ReadColumns(icmsGroup,
                    {{"IDORIGEMPROD", "orig", Kind::Text, 1}, {"CDSITUTRIBPR", "CST|CSOSN", Kind::Text, 3}},
                    item);
        ReadColumns(det, {{"DSINFADPROD", "infAdProd", Kind::Text}}, item);
        out.items.push_back(std::move(item));

        // Lot numbers restart at 1 for each item.
        int lot = 0;
        for (xmlNodePtr rastro : Children(prod, "rastro")) {
            ColumnValues row{{"NRACESSONFE", Variant(out.key)},
                             {"NRSEQITPROD", Variant(sequence)},
                             {"NRSEQLOTE", Variant(int64_t{++lot})}};
            ReadColumns(rastro,
                        {{"NRLOTEPRODXML", "nLote", Kind::Text, 20},
                         {"QTLOTEPRODXML", "qLote", Kind::Number},
                         {"DTFABPRODXML", "dFab", Kind::Date},
                         {"DTVALPRODXML", "dVal", Kind::Date},
                         {"CDAGREGPRODXML", "cAgreg", Kind::Text, 20}},
                        row);
            // Index 3 is NRLOTEPRODXML, after the three key columns.
            if (row[3].second.IsNull()) throw IntakeRefusal("lote sem número (nLote) no item " + number);
            out.lots.push_back(std::move(row));
        }
        // Without imposto no tax rows are written, and the item row keeps nulls for origin and
        // situation.
        if (imposto) {
            TaxReader taxes(out.key, sequence, out.taxes);
            ReadTaxes(taxes, imposto);
        }
    }
    if (out.items.empty()) throw IntakeRefusal("NF-e sem itens (det)");
}

// Turns the header's freight, insurance and other-expense totals into charge rows, one for each
// positive value; zero, negative or absent totals add none. It reads out.header, so it must run
// after ReadHeader.
void ReadCharges(NfeContent& out) {
    const struct {
        const char* column;
        const char* kind;
        const char* name;
    } charges[] = {
        {"VRFRETE", "F", "Frete"}, {"VRSEGURO", "S", "Seguro"}, {"VROUTRASDESP", "O", "Outras despesas"}};
    for (const auto& c : charges) {
        for (const auto& [column, value] : out.header) {
            if (column == c.column && !value.IsNull() && value.AsFloat() > 0) {
                out.charges.push_back({{"NRACESSONFE", Variant(out.key)},
                                       {"IDENCARGO", Variant(c.kind)},
                                       {"NMENCARGO", Variant(c.name)},
                                       {"VRITEMENCA", value}});
            }
        }
    }
}

// Fills installments from cobr/dup, payments from pag/detPag and volumes from transp/vol,
// numbering each list from 1 in document order.
void ReadPayments(xmlNodePtr inf, NfeContent& out) {
    int n = 0;
    for (xmlNodePtr dup : Children(Child(inf, "cobr"), "dup")) {
        ColumnValues row{{"NRACESSONFE", Variant(out.key)},
                         {"NRSEQVENPAG", Variant(Padded(std::to_string(++n), 3))}};
        ReadColumns(dup,
                    {{"NRPARCELAPAG", "nDup", Kind::Text, 60},
                     {"DTORIGVENPAG", "dVenc", Kind::Date},
                     {"VRORIGPAG", "vDup", Kind::Number}},
                    row);
        // Index 4 is VRORIGPAG: two key columns, then nDup and dVenc.
        if (row[4].second.IsNull())
            throw IntakeRefusal("duplicata " + std::to_string(n) + " sem valor (vDup)");
        out.installments.push_back(std::move(row));
    }
    n = 0;
    for (xmlNodePtr detPag : Children(Child(inf, "pag"), "detPag")) {
        ColumnValues row{{"NRACESSONFE", Variant(out.key)}, {"NRSEQPAGTO", Variant(int64_t{++n})}};
        ReadColumns(detPag,
                    {{"IDINDPAGXML", "indPag", Kind::Text, 1},
                     {"IDTPPAGXML", "tPag", Kind::Text, 2},
                     {"VRPAGXML", "vPag", Kind::Number}},
                    row);
        // Index 3 is tPag and 4 is vPag, after the two key columns and indPag.
        if (row[3].second.IsNull() || row[4].second.IsNull())
            throw IntakeRefusal("pagamento " + std::to_string(n) + " sem meio (tPag) ou valor (vPag)");
        out.payments.push_back(std::move(row));
    }
    n = 0;
    for (xmlNodePtr vol : Children(Child(inf, "transp"), "vol")) {
        ColumnValues row{{"NRACESSONFE", Variant(out.key)}, {"NRSEQVOLU", Variant(int64_t{++n})}};
        ReadColumns(vol,
                    {{"DSQTDEVOLUXML", "qVol", Kind::Text, 15},
                     {"DSESPECVOLUXML", "esp", Kind::Text, 60},
                     {"DSMARCAVOLUXML", "marca", Kind::Text, 60},
                     {"DSNUMEVOLUXML", "nVol", Kind::Text, 60},
                     {"VRPLIQUVOLUXML", "pesoL", Kind::Number},
                     {"VRPBRUTOVOLUXML", "pesoB", Kind::Number}},
                    row);
        // A volume needs no field; a vol with none still yields a row of nulls.
        out.volumes.push_back(std::move(row));
    }
}

// A protocol that neither authorizes nor denies (a rejection attached by mistake) leaves the document
// pending.
void ReadProtocol(xmlNodePtr infProt, NfeContent& out) {
    ColumnValues& h = out.header;
    if (!infProt) {
        // The protocol columns are still added as nulls, so the header has the same columns with
        // or without a protocol.
        h.emplace_back("IDSTATUSNFE", Variant("P"));
        h.emplace_back("DSOBSSTATUSNFE", Variant("sem protocolo de autorização"));
        for (const char* column : {"CDSTATPROTNFE", "NRPROTOCOLONFE", "DTHRPROTOCOLNFE"})
            h.emplace_back(column, Variant::Null());
        return;
    }
    // The status comes from the cStat already copied into out.protocol, so ReadNfeContent must
    // fill that first.
    h.emplace_back("IDSTATUSNFE", Variant(ProtocolStatus(out.protocol.status)));
    ReadColumns(infProt,
                {{"DSOBSSTATUSNFE", "xMotivo", Kind::Text, 1000},
                 {"CDSTATPROTNFE", "cStat", Kind::Text, 3},
                 {"NRPROTOCOLONFE", "nProt", Kind::Text, 15},
                 {"DTHRPROTOCOLNFE", "dhRecbto", Kind::Stamp}},
                h);
}

} // namespace

// Maps cStat 100 or 150 to A, and 110, 301, 302 or 303 to D. Anything else, including empty, maps
// to P.
const char* ProtocolStatus(const std::string& cStat) {
    if (cStat == "100" || cStat == "150") return "A";
    if (cStat == "110" || cStat == "301" || cStat == "302" || cStat == "303") return "D";
    return "P";
}

// Accepts an nfeProc wrapper, whose protocol is then located, or a bare NFe root; any other root
// is refused, naming its element and namespace. infNFe must exist with versao exactly "4.00".
NfeNodes LocateNfe(xmlDocPtr doc) {
    xmlNodePtr root = xmlDocGetRootElement(doc);
    const std::string rootName = root ? reinterpret_cast<const char*>(root->name) : "";
    NfeNodes nodes;
    if (IsNfeElement(root, "nfeProc")) {
        nodes.authorizedRoot = true;
        // If the wrapper has no NFe child, nfe stays null and the infNFe check below refuses the
        // document.
        nodes.nfe = Child(root, "NFe");
        // infProt stays null when the wrapper holds no protocol, while authorizedRoot still
        // records the wrapper.
        nodes.infProt = AtPath(root, "protNFe/infProt");
    } else if (IsNfeElement(root, "NFe")) {
        nodes.nfe = root;
    } else {
        throw IntakeRefusal("não é uma NF-e: o elemento raiz é " + rootName +
                            (root && root->ns && root->ns->href
                                 ? " (" + std::string(reinterpret_cast<const char*>(root->ns->href)) + ")"
                                 : std::string(" sem namespace")));
    }
    nodes.infNFe = Child(nodes.nfe, "infNFe");
    if (!nodes.infNFe) throw IntakeRefusal("não é uma NF-e: falta o grupo infNFe");
    const std::string version = Attribute(nodes.infNFe, "versao");
    if (version != "4.00")
        throw IntakeRefusal("leiaute da NF-e \"" + version + "\" não suportado (somente 4.00)");
    return nodes;
}

// The order is needed. The key and issuer come before ReadHeader, which copies them. The protocol
// summary comes before ReadProtocol, which maps its cStat. ReadHeader comes before ReadCharges,
// which reads its totals.
NfeContent ReadNfeContent(const NfeNodes& nodes) {
    xmlNodePtr inf = nodes.infNFe;
    NfeContent out;
    out.key = KeyOf(inf, nodes);
    if (out.key.empty()) throw IntakeRefusal("NF-e sem chave de acesso (infNFe/@Id)");
    // A CNPJ wins over a CPF; the issuer id may be at most 14 characters.
    if (xmlNodePtr cnpj = AtPath(inf, "emit/CNPJ")) {
        out.issuerType = "J";
        out.issuerId = Content(cnpj);
    } else if (xmlNodePtr cpf = AtPath(inf, "emit/CPF")) {
        out.issuerType = "F";
        out.issuerId = Content(cpf);
    } else {
        throw IntakeRefusal("NF-e sem o CNPJ ou CPF do emitente");
    }
    if (out.issuerId.size() > 14) throw IntakeRefusal("CNPJ ou CPF do emitente longo demais");
    // Recipient id, registry and emission text are kept as raw strings beside the rows, empty when
    // absent.
    out.recipientId = TextAt(inf, "dest/CNPJ|dest/CPF");
    out.recipientRegistry = TextAt(inf, "dest/IE");
    out.emitted = TextAt(inf, "ide/dhEmi");
    if (nodes.infProt) {
        out.hasProtocol = true;
        out.protocol = {TextAt(nodes.infProt, "chNFe"), TextAt(nodes.infProt, "cStat"),
                        TextAt(nodes.infProt, "xMotivo"), TextAt(nodes.infProt, "nProt"),
                        TextAt(nodes.infProt, "dhRecbto")};
    }
    ReadHeader(inf, out);
    // The key's own fields are checked against it later; the environment is the one other field every
    // document must have.
    if (TextAt(inf, "ide/tpAmb").empty()) throw IntakeRefusal("NF-e sem o ambiente (ide/tpAmb)");
    ReadProtocol(nodes.infProt, out);
    ReadItems(inf, out);
    ReadCharges(out);
    ReadPayments(inf, out);
    return out;
}

} // namespace dfe::appserver::intake
