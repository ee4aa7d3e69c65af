// The document model: the models the operation type allows, electronic ones only where the access key is
// mandatory, and what the model shows on the record page.
#include "dfe11000/header/document_rules.h"
#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/header/participant_rules.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/posting/posting_loader.h"
#include "dfe11000/server/module_parameters.h"
#include "dfe11000/server/server_gateway.h"
#include "platform/core/abort.h"
#include "platform/core/text.h"
#include "support/consiste.h"
#include "support/show_msg.h"

namespace dfe::dfe11000 {

// Either the supplier's parameter or the module's parameter set to "S" makes the access key
// mandatory.
bool DocumentRules::KeyMandatory() const {
    return FieldText(data_.cdsParamForne, "IDOBRCHAVACESFO") == "S" ||
           FieldText(data_.cdsParamDFE, "IDOBRCHAVACES") == "S";
}

// The allowed models into cdsModDocFisc: one model, or all of them with `all` "T"; only the electronic
// ones, where asked, when the key is mandatory and the operation electronic.
void DocumentRules::LoadModels(const std::string& model, const std::string& all, bool electronicWhereKeyed) {
    // Electronic filtering needs all three conditions: the caller asks for it, the key is
    // mandatory, and the operation type is electronic.
    const bool electronic = electronicWhereKeyed && KeyMandatory() && header_.TipoOper().IDTIPOOPERELE == "S";
    // The record's own operation type is preferred, and the header's current type is used only
    // when that field is blank.
    std::string type = FieldText(data_.cdsNotaFiscal, "CDTIPOOPER");
    if (type.empty()) type = header_.CurrentType();
    // The server method and the "S" or "T" argument both follow `electronic`. The answer replaces
    // the whole model list.
    data_.cdsModDocFisc.SetData(
        server_.Call(server_.netLancNFEntrada, electronic ? "GetModFiscEle" : "GetModDocFis",
                     net::CallArgs().Str(model).Str(all).Str(electronic ? "S" : "T").Str(type)));
}

void DocumentRules::ShowModelPages(const std::string& model) {
    // Model "66" shows the second page and every other model the first. For example, "57" shows
    // page 0 with the freight-nature box visible, while "66" shows page 1 with it hidden.
    transportUi_.nbkCte->SetPageIndex(model == "66" ? 1 : 0);
    transportUi_.grbNatFreteCTe->SetVisible(
        OneOf(model, {"07", "08", "8B", "09", "10", "11", "26", "27", "57", "63", "67"}));
}

// With `required` false a blank model passes. A typed model is looked up only when not required or
// while the edit has focus.
void DocumentRules::Vd_ModDocFisc(bool required) {
    if (!InEdit(data_.cdsNotaFiscal)) return;
    try {
        const std::string typed = text::Trim(ui_.dbeModDocFis->Text());
        if (typed.empty()) {
            if (required) Refuse(ui_.dbeModDocFis, "DocFisc_Inf");
        } else if (!required || ui_.dbeModDocFis->Focused()) {
            const std::string model = support::Ajusta(typed, 2);
            // The model is stored before the lookup, so a refused model stays in CDMODDOCFISC.
            SetWhileEditing(data_.cdsNotaFiscal, "CDMODDOCFISC", model);
            LoadModels(model, "", true);
            if (data_.cdsModDocFisc.IsEmpty()) Refuse(ui_.dbeModDocFis, "DocFisc_Cad");
            const std::string description = FieldText(data_.cdsModDocFisc, "DSMODDOCFISC");
            ui_.dbeNmModDocFis->SetText(description);
            SetWhileEditing(data_.cdsNotaFiscal, "DSMODDOCFISC", description);
        }
        // The pages follow the stored model, not the typed text, and are updated on refusal as
        // well.
        ShowModelPages(FieldText(data_.cdsNotaFiscal, "CDMODDOCFISC"));
    } catch (...) {
        // The pages are updated before the record page is shown, then focus returns to the model
        // and the exception is rethrown.
        ShowModelPages(FieldText(data_.cdsNotaFiscal, "CDMODDOCFISC"));
        loader_.ShowRecordPage();
        FocusIfPossible(ui_.dbeModDocFis);
        throw;
    }
}

void DocumentRules::dbeModDocFisExit() {
    if (!InEdit(data_.cdsNotaFiscal)) return;
    Vd_ModDocFisc(false);
    const std::string model = FieldText(data_.cdsNotaFiscal, "CDMODDOCFISC");
    // A blank model leaves the module's remembered model as it was.
    if (!model.empty()) Cli_dfe11000().stModDocFisc = model;
    // The service key edit is highlighted only for a supplier document with an electronic model
    // and an electronic operation where the key is mandatory.
    const bool keyExpected = FieldText(data_.cdsNotaFiscal, "IDORIGDESTNF") == "F" &&
                             FieldText(data_.cdsModDocFisc, "IDMODDOCNFE") == "S" &&
                             header_.TipoOper().IDTIPOOPERELE == "S" && KeyMandatory();
    ui_.dbeChavePServ->SetColor(keyExpected ? Color::clInfoBk : Color::clWindow);
    ShowModelPages(model);
}

void DocumentRules::dbeModDocFisChange() {
    // The description is cleared only when the clerk types, not when the field is set by code.
    if (InEdit(data_.cdsNotaFiscal) && ui_.dbeModDocFis->Focused()) ui_.dbeNmModDocFis->SetText("");
}

void DocumentRules::btpModDocFiscBeforePesq() {
    const bool supplier = FieldText(data_.cdsNotaFiscal, "IDORIGDESTNF") == "F";
    // The supplier's parameters are refreshed first because KeyMandatory reads them during
    // LoadModels.
    if (supplier) participants_.RefreshSupplierParams();
    // All models are listed, narrowed to electronic ones only for a supplier document.
    LoadModels("", "T", supplier);
}

void DocumentRules::btpModDocFiscAfterPesq() {
    // The chosen row is read before the header goes into edit.
    const std::string code = FieldText(data_.cdsModDocFisc, "CDMODDOCFISC");
    const std::string description = FieldText(data_.cdsModDocFisc, "DSMODDOCFISC");
    EditFieldText(data_.cdsNotaFiscal, "CDMODDOCFISC", code);
    EditFieldText(data_.cdsNotaFiscal, "DSMODDOCFISC", description);
    ShowModelPages(code);
}

} // namespace dfe::dfe11000
