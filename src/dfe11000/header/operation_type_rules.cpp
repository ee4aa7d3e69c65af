// The operation type rule and the purchase-authorization (AF) requirement of purchases.
#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_lookups.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/header/participant_rules.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/server/module_parameters.h"
#include "support/consiste.h"
#include "support/show_msg.h"

namespace dfe::dfe11000 {
// The typed code is padded by Ajusta to two characters and written into cdsRomaneioNF and
// cdsNotaFiscal. It is also kept in stTipoOperAtual before ReopenTipoOperac runs, so the lookup
// and Vd_BloqueiaNfCMP both work from the new code.
void HeaderRules::Vd_TpOper() {
    ModuleState& state = Cli_dfe11000();
    const std::string typed = ui_.dbeCdTipoOper->Text();
    if (support::EmptyString(typed)) RefuseOn(ui_.dbeCdTipoOper, "Oper_Inf");
    const std::string code = support::Ajusta(typed, 2);
    // cdsRomaneioNF is written only when its code differs, so retyping the same code leaves that
    // field untouched.
    if (FieldText(data_.cdsRomaneioNF, "CDTIPOOPER") != code)
        SetWhileEditing(data_.cdsRomaneioNF, "CDTIPOOPER", code);
    SetWhileEditing(data_.cdsNotaFiscal, "CDTIPOOPER", code);
    stTipoOperAtual = code;
    ReopenTipoOperac();
    if (lookups_.qryTipoOperac.IsEmpty()) RefuseOn(ui_.dbeCdTipoOper, "Oper_Cad");
    TipoOper();

    SetWhileEditing(data_.cdsRomaneioNF, "NMTIPOOPER", FieldText(lookups_.qryTipoOperac, "NMTIPOOPER"));
    if (InEdit(data_.cdsNotaFiscal)) {
        // The document's origin/destination kind comes from the operation type, and an empty one
        // on the type defaults to "F".
        const std::string kind = FieldText(lookups_.qryTipoOperac, "IDORIGDESTOP");
        data_.cdsNotaFiscal.FieldByName("IDORIGDESTNF").SetAsString(kind.empty() ? "F" : kind);
        data_.cdsNotaFiscal.FieldByName("IDGERAVENC")
            .SetAsString(FieldText(lookups_.qryTipoOperac, "IDGERAVENC"));
        data_.cdsNotaFiscal.FieldByName("IDUTILVENC")
            .SetAsString(FieldText(lookups_.qryTipoOperac, "IDUTILVENC"));
    }
    // The AF check runs after the type's defaults are copied, with stTipoOperAtual already holding
    // the new code.
    Vd_BloqueiaNfCMP();

    // The default supplier is applied only while the document is edited, the type asks for a
    // CPF/CNPJ on the document, and boIncluiFiltro is off. Its registration number is copied into
    // NRINSJURNF, and then the participant field's exit handler runs so the number goes through
    // the same path as a typed one.
    if (InEdit(data_.cdsNotaFiscal) && FieldText(lookups_.qryTipoOperac, "IDINFCPFCNPJNF") == "S" &&
        !state.boIncluiFiltro) {
        lookups_.qryFornePadr.Close();
        lookups_.qryFornePadr.ParamByName("P_CDFORNECED") =
            Variant(FieldText(lookups_.qryTipoOperac, "CDFORNECEDPADR"));
        lookups_.qryFornePadr.Open();
        data_.cdsNotaFiscal.FieldByName("NRINSJURNF")
            .SetAsString(FieldText(lookups_.qryFornePadr, "NRINSJURFORN"));
        participants_.dbeNrInsJurNFExit();
    }

    // The service-location controls change only for service types. When IDUTLOCPRESTSERV is "S"
    // they are enabled and the two edits are coloured clInfoBk; otherwise they are disabled and
    // coloured clBtnFace. A non-service type leaves them as they were.
    if (TipoOper().IDNFPRESTSERV == "S") {
        const bool asked = TipoOper().IDUTLOCPRESTSERV == "S";
        for (Control* c : std::initializer_list<Control*>{
                 documentUi_.grbLocPrestServ, documentUi_.btpEstadoOrig, documentUi_.btpMunicipio})
            c->SetEnabled(asked);
        for (DBEdit* edit : {documentUi_.dbeEstado, documentUi_.dbeMunicipio})
            edit->SetColor(asked ? Color::clInfoBk : Color::clBtnFace);
    }
}

// The check is skipped while an AF is imported (boImportaAF). Otherwise the branch parameters are
// loaded and qryParamCMPProd1 is opened for the typed branch; an empty result means no exempt
// products. A refusal only happens while the module's own form is the active one.
void HeaderRules::Vd_BloqueiaNfCMP() {
    if (Cli_dfe11000().boImportaAF) return;
    const std::string branch = branchUi_.medCdFilial->Text();
    parameters_.GetParamDFE(branch);
    lookups_.qryParamCMPProd1.Close();
    lookups_.qryParamCMPProd1.ParamByName("P_CDFILIAL") = Variant(branch);
    lookups_.qryParamCMPProd1.Open();

    const bool here = frame_.form.App().ActiveForm() == &frame_.form;
    const bool noExemptProducts = lookups_.qryParamCMPProd1.IsEmpty();
    const std::string kind = stTipoOperAtual;
    // With IDUTBLOQOPAF "S", any type other than "01" whose registration demands an AF is refused.
    // The return then skips the purchase rule below, which only concerns type "01".
    if (FieldText(data_.cdsParamDFE, "IDUTBLOQOPAF") == "S" && kind != "01") {
        // The lookup is reopened when it holds another type, for a call that did not come through
        // Vd_TpOper.
        if (FieldText(lookups_.qryTipoOperac, "CDTIPOOPER") != kind) ReopenTipoOperac();
        if (FieldText(lookups_.qryTipoOperac, "IDEXIGEAF") == "S" && here && noExemptProducts)
            RefuseOn(ui_.dbeCdTipoOper, "Blq_NF_TOPER");
        return;
    }
    const std::string fiscal = FieldText(data_.cdsParamDFE, "DSPARFILFIS");
    // The second character of DSPARFILFIS is the third switch: "NS" gives 'S' and counts as yes,
    // while a value shorter than two characters counts as no.
    const bool purchasesNeedAF = FieldText(data_.cdsParamDFE, "IDBLOQCMPSAFFIL") == "S" ||
                                 FieldText(data_.cdsParamDFE, "IDBLOQCMPSAF") == "S" ||
                                 (fiscal.size() >= 2 && fiscal[1] == 'S');
    if (purchasesNeedAF && here && noExemptProducts && kind == "01")
        RefuseOn(ui_.dbeCdTipoOper, "Blq_NF_CMP");
}

} // namespace dfe::dfe11000
