// The branch panel on top of the form: choosing the branch, and what leaving it sets off (the branch's
// parameters, then the filter and the list).
#include "dfe11000/module/branch_panel.h"

#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/screen_layout.h"
#include "dfe11000/posting/posting_editor.h"
#include "dfe11000/server/module_parameters.h"
#include "platform/data/data_source.h"
#include "support/btn_pesquisa.h"
#include "support/zymora.h"

#include <utility>

namespace dfe::dfe11000 {

// showFilter is moved in; every other part is kept by reference and must outlive the panel.
BranchPanel::BranchPanel(Parts parts)
    : frame_(parts.frame), data_(parts.data), ui_(parts.ui), header_(parts.header),
      parameters_(parts.parameters), layout_(parts.layout), editing_(parts.editing),
      showFilter_(std::move(parts.showFilter)) {}

// The filter's speed button and menu item both run sbtFiltroClick. The search button's events go
// to the header rules; the before event's bool is left as the button passed it.
void BranchPanel::Wire() {
    ui_.branch.medCdFilial->OnChange = [this](Component&) { medCdFilialChange(); };
    ui_.branch.medCdFilial->OnEnter = [this](Component&) { medCdFilialEnter(); };
    ui_.branch.medCdFilial->OnExit = [this](Component&) { medCdFilialExit(); };
    ui_.branch.panFilial->OnEnter = [this](Component&) { panFilialEnter(); };
    ui_.branch.panFilial->OnExit = [this](Component&) { panFilialExit(); };
    ui_.commands.sbtFiltro->OnClick = [this](Component&) { sbtFiltroClick(); };
    ui_.commands.mnuFiltro->OnClick = [this](Component&) { sbtFiltroClick(); };
    ui_.branch.btpFilial->OnBeforePesq = [this](support::TBtnPesquisa&, bool&) {
        header_.btpFilialBeforePesq();
    };
    ui_.branch.btpFilial->OnAfterPesq = [this](support::TBtnPesquisa&) { header_.btpFilialAfterPesq(); };
}

// A typed change blanks the shown name until the exit validates the code again.
void BranchPanel::medCdFilialChange() {
    ui_.branch.edtNmFilial->SetText("");
}

// While the branch edit has the focus the filter, transport and output commands are off; each
// speed button copies its menu item's state, so the two stay in step.
void BranchPanel::medCdFilialEnter() {
    ui_.commands.mnuFiltro->SetEnabled(false);
    ui_.commands.mnuConheTransp->SetEnabled(false);
    ui_.commands.mnuGeraSaida->SetEnabled(false);
    ui_.commands.sbtFiltro->SetEnabled(ui_.commands.mnuFiltro->Enabled());
    ui_.branch.sbtConheTransp->SetEnabled(ui_.commands.mnuConheTransp->Enabled());
    ui_.branch.sbtGeraSaida->SetEnabled(ui_.commands.mnuGeraSaida->Enabled());
}

// An empty code skips the branch check; the related operator is checked either way.
void BranchPanel::medCdFilialExit() {
    if (!ui_.branch.medCdFilial->Text().empty()) header_.Vd_Filial(false);
    header_.Vd_OperadorRelac();
}

// Entering with the branch edit focused locks the form and due-date pages and the include commands
// and shows the data sheet; the rest is disabled only while the list is not being edited. The flag
// is cleared so only a confirm made during this visit counts on exit.
void BranchPanel::panFilialEnter() {
    if (FiltroAtivo()) {
        frame_.form.tshFormulario.SetEnabled(false);
        ui_.pages.tshVencimento->SetEnabled(false);
        frame_.form.sbtIncluir.SetEnabled(false);
        frame_.form.mnuIncluir.SetEnabled(false);
        frame_.form.pgcPadrao.SetActivePage(&frame_.form.tshFolhaDados);
        if (!IsEditing(data_.dtsRomaneioNF->State())) layout_.Habilita(false);
    }
    boFiltroConfirmado = false;
}

// Branch check first, then, outside a list edit, the branch's parameters, then the list. A confirm
// made during the stay takes the list as it stands; otherwise the filter is shown and a false
// answer counts as an empty list. An empty list enables and focuses the grid in ModuFili modules,
// else puts the focus back in the branch edit.
void BranchPanel::panFilialExit() {
    header_.Vd_Filial(true);
    if (!IsEditing(data_.dtsRomaneioNF->State())) {
        parameters_.GetParamDFE(ui_.branch.medCdFilial->Text());
        bool emptyList = false;
        if (boFiltroConfirmado) {
            boFiltroConfirmado = false;
            emptyList = !data_.cdsRomaneioNF.Active() || data_.cdsRomaneioNF.IsEmpty();
        } else {
            emptyList = !showFilter_();
        }
        if (emptyList) {
            if (support::zymora::ModuFili()) {
                data_.dtsRomaneioNF->SetEnabled(true);
                if (ui_.pages.dbgPadrao->CanFocus()) ui_.pages.dbgPadrao->SetFocus();
            } else if (ui_.branch.medCdFilial->CanFocus()) {
                ui_.branch.medCdFilial->SetFocus();
            }
        }
        // The include the filter asked for starts only after the filter has been dealt with.
        if (boIncluiAposFiltro) editing_.Include();
    }
    ui_.document.dbeCodiCFOp->SetEnabled(false);
    header_.TipoOper();
    // The description is locked only when the open parameters set IDBLOQCFOPNF to "S" and the
    // operation type does not set IDOBINFCSTCFOPEN to "S"; closed parameters leave it enabled.
    const bool locked = data_.cdsParamDFE.Active() &&
                        data_.cdsParamDFE.FieldByName("IDBLOQCFOPNF").AsString() == "S" &&
                        header_.TipoOper().IDOBINFCSTCFOPEN != "S";
    ui_.document.dbeDescCFOp->SetEnabled(!locked);
}

void BranchPanel::sbtFiltroClick() {
    // Both flags are cleared first so only choices made in this showing count; the filter's result
    // itself is not used here.
    boFiltroConfirmado = false;
    boIncluiAposFiltro = false;
    showFilter_();
    if (boIncluiAposFiltro) editing_.Include();
}

bool BranchPanel::FiltroAtivo() const {
    // A form with no active control gives false.
    return frame_.form.ActiveControl() != nullptr && frame_.form.ActiveControl() == ui_.branch.medCdFilial;
}

} // namespace dfe::dfe11000
