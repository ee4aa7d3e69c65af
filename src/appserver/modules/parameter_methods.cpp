/*
 * Serves the read calls that give the client branch, supplier, company, tax and general
 * parameters, each wrapped by PacketAnswer. Most run a single query and pass its rows through.
 * GetParamDFE and GetParamGeral refuse when no row exists, while the company and supplier answers
 * fill in nulls left by their LEFT JOINs. SupplierParameterAnswer is also used outside this file.
 * It checks the code's length, fills supplier defaults, and answers with four parts: an accepted
 * flag, the parameters, whether the supplier's product rules are in use, and the rules themselves.
 */
#include "appserver/modules/parameter_methods.h"

#include "platform/net/answer_reader.h"
#include "platform/net/posting_calls.h"

#include "appserver/modules/packet_answer.h"
#include "platform/core/text.h"
#include "platform/net/connection_names.h"

namespace dfe::appserver {
namespace {

// Longer supplier codes are answered with "N" and a message by SupplierParameterAnswer rather than
// queried.
constexpr size_t kSupplierCodeWidth = 21;

// Document parameters of the branch, with its processing date.
Variant GetParamDFE(MethodContext& call) {
    const std::string branch = text::Trim(call.Text(0));
    call.RequireBranch(branch);
    // The join with FILIAL supplies DTPROCESSA. A parameter row whose branch is absent from FILIAL
    // also yields no row, and so is refused.
    const Packet p = call.Db().Query("SELECT P.*, F.DTPROCESSA FROM PARAMDFE P"
                                     " JOIN FILIAL F ON F.CDFILIAL = P.CDFILIAL"
                                     " WHERE P.CDFILIAL = :P_CDFILIAL",
                                     {{"P_CDFILIAL", branch}});
    if (p.rows.empty()) {
        throw MethodRefusal("Parâmetros do lançamento de notas fiscais não cadastrados para a filial " +
                            branch + ".");
    }
    return PacketAnswer(p);
}

Variant GetImpFili(MethodContext& call) {
    // There is no refusal here: an unknown or empty branch yields an empty packet.
    return PacketAnswer(call.Db().Query("SELECT CDIMPOSTO, CDGRUPOFISC FROM GRUPOIMPFILI"
                                        " WHERE CDFILIAL = :P_CDFILIAL ORDER BY CDIMPOSTO",
                                        {{"P_CDFILIAL", text::Trim(call.Text(0))}}));
}

// A supplier without its own parameter row gets the defaults: homologated, every other flag "N", numbers 0.
void FillSupplierDefaults(Packet& p) {
    // Only null values change. Floats become 0.0 and integers 0. One-character strings are treated
    // as flags: IDFORNEHOMO gets "S" and every other flag gets "N". Longer strings, such as
    // CDPRODCONSREPE, stay null. A supplier with no PARAMFORNEC row therefore gets a full row of
    // defaults, and its CDFORNECED comes from FORNECEDOR.
    for (PacketRow& row : p.rows) {
        for (size_t i = 0; i < p.fields.size(); ++i) {
            Variant& v = row.values[i];
            if (!v.IsNull()) continue;
            const FieldDef& f = p.fields[i];
            if (f.type == FieldType::Float)
                v = Variant(0.0);
            else if (f.type == FieldType::Integer)
                v = Variant(int64_t{0});
            else if (f.type == FieldType::String && f.size == 1)
                v = Variant(f.name == "IDFORNEHOMO" ? "S" : "N");
        }
    }
}

Variant GetParamForn(MethodContext& call) {
    return SupplierParameterAnswer(call.Db(), text::Trim(call.Text(0)));
}

Variant GetParamEmpresa(MethodContext& call) {
    Packet p = call.Db().Query("SELECT E.CDEMPRESA, P.IDOBRIGNATFRETE FROM EMPRESA E"
                               " LEFT JOIN PARAMEMPRESA P ON P.CDEMPRESA = E.CDEMPRESA"
                               " WHERE E.CDEMPRESA = :P_CDEMPRESA",
                               {{"P_CDEMPRESA", text::Trim(call.Text(0))}});
    // The LEFT JOIN keeps a company that has no PARAMEMPRESA row, and its missing freight flag is
    // answered as "N".
    for (PacketRow& row : p.rows) {
        if (row.values[1].IsNull()) row.values[1] = Variant("N");
    }
    return PacketAnswer(p);
}

Variant GetParamGeral(MethodContext& call) {
    // Only the row with key 1 is read; without it every call is refused.
    const Packet p = call.Db().Query("SELECT * FROM PARAMGERAL WHERE CDPARAMGERAL = 1");
    if (p.rows.empty()) throw MethodRefusal("Parâmetros gerais não cadastrados.");
    return PacketAnswer(p);
}

Variant GetImpImpo(MethodContext& call) {
    return PacketAnswer(
        call.Db().Query("SELECT CDIMPOSTO, CDENCARGOIMPXML FROM IMPIMPOXML ORDER BY CDIMPOSTO"));
}

} // namespace

// An unknown or empty supplier gets empty packets (postings of customers and branches confirm with it too); a
// code that cannot be a supplier is refused.
Variant SupplierParameterAnswer(db::Database& db, const std::string& supplier) {
    // An overlong code gets a two-element array ("N" and the message) instead of an exception, so
    // the caller still receives an answer it can read.
    if (text::Length(supplier) > kSupplierCodeWidth) {
        return Variant::Array({"N", "Código de fornecedor inválido: " + supplier});
    }
    const db::SqlParams params = {{"P_CDFORNECED", supplier}};
    Packet parameters =
        db.Query("SELECT F.CDFORNECED, P.IDFORNEHOMO, P.IDBLQNFRELAFOAF, P.IDOBRIMPXMLNF, P.IDOBRCHAVACESFO,"
                 " P.IDVERINSFORCHNFE, P.IMPVENCXML, P.IDSIMPLESNACIONAL, P.IDBLOQALTPRODREL, P.IDUTPRIGXML,"
                 " P.IDUTILAFXMLFORN, P.IDREACONFVRNF, P.IDIMPVENCXMLCTE, P.IDNGRAVARELAC, P.VRMAXPERMFORN,"
                 " P.QTREPETEPRODNF, P.CDPRODCONSREPE"
                 " FROM FORNECEDOR F LEFT JOIN PARAMFORNEC P ON P.CDFORNECED = F.CDFORNECED"
                 " WHERE F.CDFORNECED = :P_CDFORNECED",
                 params);
    FillSupplierDefaults(parameters);
    // The mode is read straight from PARAMFORNEC, because the parameters query does not select
    // IDUTPRODXFORNDF. A missing row means the rules are not in use.
    const Packet mode =
        db.Query("SELECT IDUTPRODXFORNDF FROM PARAMFORNEC WHERE CDFORNECED = :P_CDFORNECED", params);
    const bool usesRules = !mode.rows.empty() && mode.rows[0].values[0].AsString() == "S";
    // The rules are sent whatever the mode, ordered so the same rules always arrive in the same
    // sequence.
    const Packet rules = db.Query("SELECT IDENTRSAIDOP, CDTIPOOPER, CDFORNECED, CDPRODUTO, IDUTILIZA, CDPAIS,"
                                  " SGESTADO, CDMUNICIPIO FROM PRODXFORNDF WHERE CDFORNECED = :P_CDFORNECED"
                                  " ORDER BY CDTIPOOPER, CDPRODUTO, CDPAIS, SGESTADO, CDMUNICIPIO",
                                  params);
    return net::AnswerWriter(net::kGetParamFornAnswer)
        .Set("accepted", Variant("S"))
        .Set("parameters", PacketAnswer(parameters))
        .Set("stParamForn", Variant(usesRules ? kUsesProdXForn : kNoProdXForn))
        .Set("cdsProdXFornDF", PacketAnswer(rules))
        .Finish();
}

void RegisterParameterMethods(MethodRegistry& registry) {
    // GetParamDFE is registered on the document connection, while the other parameter calls share
    // the posting-entry connection.
    registry.Add(net::kDocFiscEntrada, "GetParamDFE", MethodKind::Read, GetParamDFE);
    registry.Add(net::kLancNFEntrada, "GetImpFili", MethodKind::Read, GetImpFili);
    registry.Add(net::kLancNFEntrada, "GetParamForn", MethodKind::Read, GetParamForn);
    registry.Add(net::kLancNFEntrada, "GetParamEmpresa", MethodKind::Read, GetParamEmpresa);
    registry.Add(net::kLancNFEntrada, "GetParamGeral", MethodKind::Read, GetParamGeral);
    registry.Add(net::kLancNFEntrada, "GetImpImpo", MethodKind::Read, GetImpImpo);
}

} // namespace dfe::appserver
