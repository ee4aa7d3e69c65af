// The commands of the error list: the closing-error dialog and what its answer runs, the item's errors, and
// the refresh of the posting from the server.
#include "dfe11000/closing/error_list.h"

#include "dfe11000/closing/closing_flags.h"
#include "dfe11000/closing/closing_rules.h"
#include "dfe11000/dialogs/frm_erros.h"
#include "dfe11000/dialogs/frm_filtro_nf_entrada.h"
#include "dfe11000/dialogs/frm_vis_erro_lanc_entr.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/module/pending.h"
#include "dfe11000/posting/posting_editor.h"
#include "dfe11000/posting/posting_loader.h"

namespace dfe::dfe11000 {

// Each run starts from a clean result: no dialog answer, no release code, no return generated,
// warnings on and the apportionment offered. When a monthly base row was found, its own module has
// the posting and nothing is shown. Otherwise the dialog opens only when the visible list has
// rows, and an "A" answer runs ConsisteAF.
void ErrorListRules::mnuErrosLancClick() {
    ClosingFlags& flags = closingFlags_;
    flags.chResultErros.clear();
    flags.stCodLibFech.clear();
    flags.boGeraDevolucao = false;
    flags.boAvisaOcorrencia = true;
    flags.stOfereceRateio = "S";
    if (flags.boBaseMensal) return;
    if (data_.cdsErrosVisual.Active() && !data_.cdsErrosVisual.IsEmpty()) {
        flags.stErrosExibidos = "S";
        if (CriaErros(posting_) == "A") ConsisteAF(posting_);
    }
    // When the dialog's run left chResultErros at "F", the form is repainted and the closing runs
    // again with the release code gathered in stCodLibFech.
    if (flags.chResultErros == "F") {
        frame_.form.Repaint();
        closing_.FechaNotaFiscal(flags.stCodLibFech);
    }
}

void ErrorListRules::EnableCommands(bool enabled) {
    commandUi_.sbtErros->SetEnabled(enabled);
    commandUi_.mnuErros->SetEnabled(enabled);
}

void ErrorListRules::sbtErrosClick() {
    // The button and the menu item both land here (see Wire), so a disabled button also keeps the
    // menu item from acting.
    if (!commandUi_.sbtErros->Enabled()) return;
    bool& alteraNF = Cli_dfe11000().boAlteraNF;
    // boAlteraNF is held at false while the error list runs, through the guard.
    FlagDuring quiet(alteraNF, false, alteraNF);
    mnuErrosLancClick();
}

void ErrorListRules::mnuErrosItemClick() {
    CriaVisErroLancEntr(posting_, "I", FieldText(data_.cdsItemProduto, "CDPRODUTO"));
}

// Lookups are reopened first. On the list page only the list is read again. On the form page every
// part of the posting is read from the server and the working tax tables are emptied before
// AtualizaTabTrab runs.
void ErrorListRules::sbtVerificarClick() {
    ModuleState& state = Cli_dfe11000();
    header_.ReopenTipoOperacForCurrent();
    header_.OpenBranchLookup(branchUi_.medCdFilial->Text());
    if (frame_.form.pgcPadrao.ActivePage() == &frame_.form.tshFolhaDados) {
        // The list is read again as the last confirmed filter asked for it.
        if (TfrmFiltroNFEntrada* filter = filterDialog_()) filter->sbtConfirmaClick();
        return;
    }
    PostingLoader& loader = loader_;
    loader.GetNotaFiscal();
    loader.GetItemNotaFisc();
    loader.GetItemProduto();
    loader.GetItemEncargo();
    loader.GetContaPagar();
    loader.GetDadosAdic();
    loader.GetImposNFTot();
    loader.GetItemProImpos();
    data_.cdsTrabImposNFTot.EmptyOrCreateDataSet();
    data_.cdsTrabItProImpos.EmptyOrCreateDataSet();
    loader.ShowParticipantLookup();
    {
        FlagDuring quiet(state.boAlteraNF, false, true);
        loader.AtualizaTabTrab();
    }
    // The loaded columns are not shown while the header is being inserted.
    if (data_.cdsNotaFiscal.State() != DataSetState::Insert) loader.ShowLoadedColumns();
    // Menus and buttons follow the reloaded posting.
    editing_.AtualizaMenus();
    editing_.ControlaBotoes(*data_.dtsNotaFiscal);
}

} // namespace dfe::dfe11000
