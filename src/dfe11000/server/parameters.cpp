// The module's parameters: the branch's document parameters with its fiscal groups, the supplier's, the
// company's and the installation's, loaded from the server into their datasets.
#include "dfe11000/server/module_parameters.h"

#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/posting/posting_loader.h"
#include "dfe11000/server/server_gateway.h"
#include "platform/core/abort.h"
#include "platform/data/dataset.h"
#include "platform/net/answer_reader.h"
#include "platform/net/net_errors.h"
#include "platform/net/posting_calls.h"
#include "support/show_avi.h"
#include "support/show_msg.h"

namespace dfe::dfe11000 {
namespace {

// Counts as empty when the dataset is closed, has no rows, lacks the field or holds empty text in
// it.
bool EmptyField(const DataSet& ds, const char* name) {
    if (!ds.Active() || ds.IsEmpty()) return true;
    const Field* field = ds.FindField(name);
    return !field || field->AsString().empty();
}

} // namespace

ModuleParameters::ModuleParameters(const Parts& parts)
    : cdsParamDFE_(parts.cdsParamDFE), cdsGrupoImpFili_(parts.cdsGrupoImpFili),
      cdsParamForne_(parts.cdsParamForne), cdsProdXFornDF_(parts.cdsProdXFornDF),
      cdsParamEmpresa_(parts.cdsParamEmpresa), cdsParamGeral_(parts.cdsParamGeral),
      cdsRomaneioNF_(parts.cdsRomaneioNF), headerUi_(parts.headerUi), server_(parts.server),
      header_(parts.header), loader_(parts.loader) {}

// Loaded means the last load finished and the current parameter row belongs to this branch.
bool ModuleParameters::ParamDFELoadedFor(const std::string& branch) const {
    return paramDFEComplete_ && cdsParamDFE_.Active() && !cdsParamDFE_.IsEmpty() &&
           cdsParamDFE_.FieldByName("CDFILIAL").AsString() == branch;
}

void ModuleParameters::GetParamDFE(const std::string& branch) {
    // The server is called only when the branch's parameters are not loaded. The supplier-search
    // rule is applied either way.
    if (!ParamDFELoadedFor(branch)) {
        // Cleared first, so a load that fails leaves the flag false and the next call tries again.
        paramDFEComplete_ = false;
        Variant parameters;
        Variant groups;
        CallOptions options;
        options.retry = true;
        // Both calls run in one sequence over the two connections, under retry. The key goes by
        // reference, so it is set back to the branch before the second call.
        server_.Sequence({&server_.netDocFiscEntr, &server_.netLancNFEntrada}, options, [&] {
            std::string key = branch;
            parameters = server_.CallIn(server_.netDocFiscEntr, "GetParamDFE", net::CallArgs().StrRef(key));
            key = branch;
            groups = server_.CallIn(server_.netLancNFEntrada, "GetImpFili", net::CallArgs().StrRef(key));
        });
        // Both or neither: the fiscal groups must never belong to another branch than the parameters.
        try {
            cdsParamDFE_.SetData(parameters);
            cdsGrupoImpFili_.SetData(groups);
        } catch (...) {
            // If either dataset refuses its data, both are closed, so neither keeps rows from
            // another branch.
            cdsParamDFE_.Close();
            cdsGrupoImpFili_.Close();
            throw;
        }
        paramDFEComplete_ = true;
    }
    ApplySupplierSearchRule();
}

void ModuleParameters::cdsParamDFEAfterOpen() {
    // Example: IDTPLANCDESC "P" binds VRDESPERITEM. Any other value, or an empty dataset, binds
    // VRDESCITEM.
    const bool percent =
        !cdsParamDFE_.IsEmpty() && cdsParamDFE_.FieldByName("IDTPLANCDESC").AsString() == "P";
    const char* field = percent ? "VRDESPERITEM" : "VRDESCITEM";
    loader_.BindDiscountColumn(field);
    // The chosen column name is also kept in the module state.
    Cli_dfe11000().stColunaDesc = field;
}

void ModuleParameters::ApplySupplierSearchRule() {
    // Offered only when the parameters are loaded, IDCONSFORNFJ is not "N", the operation type's
    // IDINFCPFCNPJNF is "N", and the list row has no replication or origin text.
    const bool offered = cdsParamDFE_.Active() && !cdsParamDFE_.IsEmpty() &&
                         cdsParamDFE_.FieldByName("IDCONSFORNFJ").AsString() != "N" &&
                         header_.TipoOper().IDINFCPFCNPJNF == "N" &&
                         EmptyField(cdsRomaneioNF_, "IDDOCREPLIC") &&
                         EmptyField(cdsRomaneioNF_, "DSNOTAFISORIGOL");
    headerUi_.btpFornecedor->SetEnabled(offered);
}

void ModuleParameters::ClearSupplierParams() {
    cdsParamForne_.Close();
    cdsProdXFornDF_.Close();
    stParamForn.clear();
}

void ModuleParameters::GetParamForn(const std::string& supplier) {
    std::string key = supplier;
    CallOptions options;
    options.animation = support::kAviProcurando;
    const Variant answer =
        server_.Call(server_.netLancNFEntrada, "GetParamForn", net::CallArgs().StrRef(key), options);
    // A plain string answer is the server's message: the supplier data is cleared and the message
    // shown.
    if (answer.Type() == VariantType::String) {
        ClearSupplierParams();
        support::MensErro(answer.AsString(), false);
        return;
    }
    const std::string invalid = "Resposta inválida do servidor para os parâmetros do fornecedor.";
    try {
        const net::AnswerReader reader(answer, net::kGetParamFornAnswer);
        // An answer with fewer than two elements is treated as invalid.
        if (reader.Received() < 2) throw net::AnswerError(invalid);
        // A refusal clears the supplier data, and the "parameters" element then carries the
        // message shown.
        if (reader.Text("accepted") == "N") {
            ClearSupplierParams();
            support::MensErro(reader.Text("parameters"), true);
        }
        reader.ExpectComplete();
        cdsParamForne_.SetData(reader.Element("parameters"));
        cdsProdXFornDF_.SetData(reader.Element("cdsProdXFornDF"));
        stParamForn = reader.Text("stParamForn");
    } catch (const net::AnswerError&) {
        ClearSupplierParams();
        support::MensErro(invalid, true);
    } catch (const Abort&) {
        throw;
    } catch (...) {
        // Any other failure clears the supplier data before going on.
        ClearSupplierParams();
        throw;
    }
}

void ModuleParameters::GetParamEmpresa(const std::string& company) {
    std::string key = company;
    // The company is copied into a variable because it is sent by reference.
    cdsParamEmpresa_.SetData(
        server_.Call(server_.netLancNFEntrada, "GetParamEmpresa", net::CallArgs().StrRef(key)));
}

void ModuleParameters::GetParamGeral() {
    // Sends no arguments; the answer replaces cdsParamGeral's data.
    cdsParamGeral_.SetData(server_.Call(server_.netLancNFEntrada, "GetParamGeral", net::CallArgs()));
}

} // namespace dfe::dfe11000
