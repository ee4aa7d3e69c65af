// The branch in process: its lookup, the branch rule and the operator's relation to the branch.
#include "dfe11000/header/header_lookups.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/server/module_parameters.h"
#include "support/consiste.h"
#include "support/show_msg.h"
#include "support/zymora.h"

namespace dfe::dfe11000 {

void HeaderRules::OpenBranchLookup(const std::string& branch) {
    lookups_.qryFiliRece.Close();
    // An empty branch is sent as a null parameter, which is how the search opens the lookup with
    // no branch.
    lookups_.qryFiliRece.ParamByName("P_CDFILIAL") = branch.empty() ? Variant::Null() : Variant(branch);
    lookups_.qryFiliRece.Open();
}

// Returns "" when the branch is not found. The lookup is left open on its result.
std::string HeaderRules::BranchName(const std::string& branch) {
    OpenBranchLookup(branch);
    return lookups_.qryFiliRece.IsEmpty() ? std::string()
                                          : lookups_.qryFiliRece.FieldByName("NMFILIAL").AsString();
}

// An empty branch is refused only when required. The full check runs on exit, or on closing while
// the branch edit has the focus.
void HeaderRules::Vd_Filial(bool required) {
    ModuleState& state = Cli_dfe11000();
    const std::string typed = branchUi_.medCdFilial->Text();
    if (support::EmptyString(typed)) {
        if (required) RefuseOn(branchUi_.medCdFilial, "Filial_Inf");
        return;
    }
    if (!required || frame_.form.ActiveControl() == branchUi_.medCdFilial) {
        // The typed code is adjusted to width 4 and written back only when that changed it, to
        // avoid a needless text change.
        const std::string branch = support::Ajusta(typed, 4);
        if (branch != typed) branchUi_.medCdFilial->SetText(branch);
        OpenBranchLookup(branch);
        if (lookups_.qryFiliRece.IsEmpty()) RefuseOn(branchUi_.medCdFilial, "Filial_Cad");
        branchUi_.edtNmFilial->SetText(lookups_.qryFiliRece.FieldByName("NMFILIAL").AsString());
        state.stTodos = "N";
        lookups_.qryFiliOffLine.Close();
        lookups_.qryFiliOffLine.ParamByName("P_CDFILIAL") = Variant(branch);
        lookups_.qryFiliOffLine.Open();
        // A branch in the offline list that still has offline invoices is blocked with
        // OpBloq_NFOff.
        if (!lookups_.qryFiliOffLine.FieldByName("CDFILIAL").IsNull()) {
            lookups_.qryNFOffLine.Close();
            lookups_.qryNFOffLine.ParamByName("P_CDFILIAL") = Variant(branch);
            lookups_.qryNFOffLine.Open();
            if (!lookups_.qryNFOffLine.FieldByName("CDFILIAL").IsNull()) {
                if (branchUi_.medCdFilial->CanFocus()) branchUi_.medCdFilial->SetFocus();
                support::MensErro(frame_.form.msgMensagensPadroes, "OpBloq_NFOff", true);
            }
        }
    }
    // The processing date is refreshed from the branch edit's text even when the full check was
    // skipped.
    state.dtDataProc = support::zymora::DataProc(branchUi_.medCdFilial->Text());
}

void HeaderRules::Vd_FiliInat() {
    const std::string branch = branchUi_.medCdFilial->Text();
    if (support::EmptyString(branch)) return;
    OpenBranchLookup(branch);
    // Only a found branch with IDCNTRRESC "S" is refused as inactive.
    if (lookups_.qryFiliRece.IsEmpty() || lookups_.qryFiliRece.FieldByName("IDCNTRRESC").AsString() != "S")
        return;
    FocusFirstPossible({branchUi_.medCdFilial});
    support::MensErro(frame_.form.msgPadrao, "Filial_Inat", true);
}

void HeaderRules::btpFilialBeforePesq() {
    // stTodos is "T" while the search lists every branch, and the after-search handler sets it
    // back to "N".
    Cli_dfe11000().stTodos = "T";
    OpenBranchLookup({});
}

void HeaderRules::btpFilialAfterPesq() {
    branchUi_.medCdFilial->SetText(lookups_.qryFiliRece.FieldByName("CDFILIAL").AsString());
    branchUi_.edtNmFilial->SetText(lookups_.qryFiliRece.FieldByName("NMFILIAL").AsString());
    Cli_dfe11000().stTodos = "N";
}

void HeaderRules::Vd_OperadorRelac() {
    parameters_.GetParamGeral();
    // The operator's relation to the branch is checked only when the general parameter
    // IDBLOQLANCNFOPFIL is "S". An empty parameter set skips it.
    if (data_.cdsParamGeral.IsEmpty() ||
        data_.cdsParamGeral.FieldByName("IDBLOQLANCNFOPFIL").AsString() != "S")
        return;
    lookups_.qryOperRelac.Close();
    lookups_.qryOperRelac.ParamByName("P_CDFILIAL") = Variant(branchUi_.medCdFilial->Text());
    lookups_.qryOperRelac.ParamByName("P_CDOPERADOR") = Variant(support::zymora::Operador());
    lookups_.qryOperRelac.Open();
    if (lookups_.qryOperRelac.IsEmpty()) {
        if (branchUi_.medCdFilial->CanFocus()) branchUi_.medCdFilial->SetFocus();
        support::MensErro(frame_.form.msgMensagensPadroes, "Oper_N_Relac", true);
    }
}

} // namespace dfe::dfe11000
