// The company of the posting: its rule, its exit (with the choice of the state registration when the company
// has several at the branch) and its search.
#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_lookups.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/posting/posting_editor.h"
#include "platform/core/abort.h"
#include "support/consiste.h"
#include "support/show_msg.h"

namespace dfe::dfe11000 {

void HeaderRules::Vd_Empresa(bool required) {
    ModuleState& state = Cli_dfe11000();
    const std::string typed = ui_.dbeCdEmpresa->Text();
    if (required && support::EmptyString(typed)) RefuseOn(ui_.dbeCdEmpresa, "Empr_Inf");
    // Closing with the focus elsewhere only needs a company: the lookups may show another one by now, so
    // nothing is copied from them either.
    if (required && frame_.form.ActiveControl() != ui_.dbeCdEmpresa) return;

    // The company code is adjusted to width 2 before it is stored and looked up.
    const std::string company = support::Ajusta(typed, 2);
    SetWhileEditing(data_.cdsRomaneioNF, "CDEMPRESA", company);
    lookups_.qryEmpresa.Close();
    lookups_.qryEmpresa.ParamByName("P_EMPRESA") = Variant(company);
    lookups_.qryEmpresa.ParamByName("P_TODOS") = Variant("");
    lookups_.qryEmpresa.Open();
    if (lookups_.qryEmpresa.IsEmpty()) RefuseOn(ui_.dbeCdEmpresa, "Empr_Cad");

    // A state registration chosen earlier narrows the branch relation to it. With none chosen, the
    // "T" flag accepts any of the company's registrations.
    const bool chosen = !state.stInscEstaImp.empty();
    lookups_.qryValidEmpr.Close();
    lookups_.qryValidEmpr.ParamByName("P_CDEMPRESA") = Variant(company);
    lookups_.qryValidEmpr.ParamByName("P_CDFILIAL") = Variant(branchUi_.medCdFilial->Text());
    lookups_.qryValidEmpr.ParamByName("P_CDINSCESTA") = Variant(chosen ? state.stInscEstaImp : std::string());
    lookups_.qryValidEmpr.ParamByName("P_TCDINSCESTA") = Variant(chosen ? "" : "T");
    lookups_.qryValidEmpr.Open();
    if (lookups_.qryValidEmpr.IsEmpty()) RefuseOn(ui_.dbeCdEmpresa, "Empr_Rel");

    SetWhileEditing(data_.cdsRomaneioNF, "NMRAZSOCEMPR", FieldText(lookups_.qryEmpresa, "NMRAZSOCEMPR"));
    // Header fields are written only in edit. The registration and the municipal registration come
    // from the relation row found above.
    if (InEdit(data_.cdsNotaFiscal)) {
        data_.cdsNotaFiscal.FieldByName("CDEMPRESA").SetAsString(company);
        data_.cdsNotaFiscal.FieldByName("CDINSCESTA")
            .SetAsString(FieldText(lookups_.qryValidEmpr, "CDINSCESTA"));
        data_.cdsNotaFiscal.FieldByName("CDINSCMUNI")
            .SetAsString(FieldText(lookups_.qryValidEmpr, "CDINSCMUNI"));
    }
}

// boRetornoInscEsta starts true. When the company has more than one relation row at the branch,
// the registration dialog decides, and a refusal cancels the posting's edit and aborts.
void HeaderRules::dbeCdEmpresaExit() {
    ModuleState& state = Cli_dfe11000();
    state.boRetornoInscEsta = true;
    if (InEdit(data_.cdsNotaFiscal)) {
        state.stTodos = "N";
        Vd_Empresa(false);
        lookups_.qryEmprRelacFili.Close();
        lookups_.qryEmprRelacFili.ParamByName("P_CDEMPRESA") =
            Variant(FieldText(data_.cdsRomaneioNF, "CDEMPRESA"));
        lookups_.qryEmprRelacFili.ParamByName("P_CDFILIAL") = Variant(branchUi_.medCdFilial->Text());
        lookups_.qryEmprRelacFili.Open();
        if (lookups_.qryEmprRelacFili.RecordCount() > 1) {
            state.boRetornoInscEsta = chooseRegistration_(state.boImportaAF);
            if (!state.boRetornoInscEsta) {
                editing_.Cancel();
                ThrowAbort();
            }
        }
    }
    if (!state.boRetornoInscEsta) return;
    // The company rule runs again after the choice, so the header takes the relation row for the
    // registration now in effect.
    if (InEdit(data_.cdsNotaFiscal)) Vd_Empresa(false);
    lookups_.qryInscrEstad.Close();
    lookups_.qryInscrEstad.ParamByName("P_CDEMPRESA") = Variant(FieldText(data_.cdsNotaFiscal, "CDEMPRESA"));
    lookups_.qryInscrEstad.ParamByName("P_CDINSCESTA") =
        Variant(FieldText(data_.cdsNotaFiscal, "CDINSCESTA"));
    // The registration lookup is reopened from the header's company and registration. The access
    // key's country check reads this lookup.
    lookups_.qryInscrEstad.Open();
}

void HeaderRules::dbeCdEmpresaChange() {
    // Typing a new company while inserting blanks the stored company name until the exit rule
    // finds it again.
    if (data_.cdsNotaFiscal.State() == DataSetState::Insert && InEdit(data_.cdsRomaneioNF))
        EditFieldText(data_.cdsRomaneioNF, "NMRAZSOCEMPR", "");
}

void HeaderRules::btpEmpresaBeforePesq() {
    // Every company is listed; the typed code stays, so a cancelled search leaves the posting as it was.
    Cli_dfe11000().stTodos = "T";
    lookups_.qryEmpresa.Close();
    // The single blank code together with P_TODOS "T" lists every company. P_FILIAL is filled only
    // when the query declares it.
    lookups_.qryEmpresa.ParamByName("P_EMPRESA") = Variant(" ");
    lookups_.qryEmpresa.ParamByName("P_TODOS") = Variant("T");
    if (lookups_.qryEmpresa.HasParam("P_FILIAL"))
        lookups_.qryEmpresa.ParamByName("P_FILIAL") = Variant(branchUi_.medCdFilial->Text());
    lookups_.qryEmpresa.Open();
}

void HeaderRules::btpEmpresaAfterPesq() {
    // A browsing, non-empty header is put into edit so the chosen company can be written into it.
    if (data_.cdsNotaFiscal.Active() && data_.cdsNotaFiscal.State() == DataSetState::Browse &&
        !data_.cdsNotaFiscal.IsEmpty())
        data_.cdsNotaFiscal.Edit();
    const std::string company = FieldText(lookups_.qryEmpresa, "CDEMPRESA");
    EditFieldText(data_.cdsRomaneioNF, "CDEMPRESA", company);
    EditFieldText(data_.cdsRomaneioNF, "NMRAZSOCEMPR", FieldText(lookups_.qryEmpresa, "NMRAZSOCEMPR"));
    EditFieldText(data_.cdsNotaFiscal, "CDEMPRESA", company);
    // The registration is taken from the registration lookup's current row, which may still belong
    // to the previous company.
    EditFieldText(data_.cdsNotaFiscal, "CDINSCESTA", FieldText(lookups_.qryInscrEstad, "CDINSCESTA"));
    Cli_dfe11000().stTodos = "N";
}

void HeaderRules::ReopenInscrEstad() {
    // The company comes from the edit's text. The registration is "" when the header is closed or
    // has no such field.
    const Field* registration =
        data_.cdsNotaFiscal.Active() ? data_.cdsNotaFiscal.FindField("CDINSCESTA") : nullptr;
    lookups_.qryInscrEstad.Close();
    lookups_.qryInscrEstad.ParamByName("P_CDEMPRESA") = Variant(ui_.dbeCdEmpresa->Text());
    lookups_.qryInscrEstad.ParamByName("P_CDINSCESTA") =
        Variant(registration ? registration->AsString() : "");
    lookups_.qryInscrEstad.Open();
}

} // namespace dfe::dfe11000
