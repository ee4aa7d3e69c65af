// The cancel routine: every pending change of the posting is discarded and the list takes over again.
#include "dfe11000/header/header_controls.h"
#include "dfe11000/items/item_controls.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/posting/editing_helpers.h"
#include "dfe11000/posting/posting_editor.h"
#include "dfe11000/posting/posting_list.h"
#include "dfe11000/posting/posting_loader.h"
#include "platform/data/data_source.h"
#include "support/zymora.h"

namespace dfe::dfe11000 {
namespace {

// Inactive sets are skipped. Otherwise the row in edit or insert is cancelled first, and then the
// set's cached changes are dropped.
void CancelChanges(DataSet& ds) {
    if (!ds.Active()) return;
    ds.Cancel();
    ds.CancelUpdates();
}

} // namespace

void PostingEditor::Cancela() {
    ModuleState& st = Cli_dfe11000();
    {
        // Holds boCancela at true through this block and leaves it false afterwards, before the
        // state flags further down are cleared.
        const FlagDuring cancelling(st.boCancela, true, false);
        st.boImpAFParaXML = false;
        st.boIncluiFiltro = false;
        HideColumn(*ui_.items.dbgItemProduto, 10);
        st.stAuxiliaEntr = "S";
        ResetPostingTexts();
        {
            // The list row handling below must not see the posting as changeable while it is discarded.
            const FlagDuring notChanging(st.boAlteraNF, false, true);
            if (data_.cdsNotaFiscal.Active()) data_.cdsNotaFiscal.Cancel();
            if (data_.cdsRomaneioNF.Active()) data_.cdsRomaneioNF.Cancel();
            // The list's after-open handling runs only when the list still has rows after its
            // cancel.
            if (data_.cdsRomaneioNF.Active() && !data_.cdsRomaneioNF.IsEmpty())
                list_.cdsRomaneioNFAfterOpen();
            // cdsNotaFiscal was already cancelled above; passing it here also drops its cached
            // updates.
            for (DataSet* ds : {&data_.cdsNotaFiscal, &data_.cdsItemProduto, &data_.cdsItemEncargo,
                                &data_.cdsDadosAdic, &data_.cdsContaPagar, &data_.cdsTrabImposNFTot,
                                &data_.cdsItemNotaFisc, &data_.cdsNFRelacAF})
                CancelChanges(*ds);
            EnableBranchEditors(!support::zymora::ModuFili() && !InEdit(data_.cdsNotaFiscal));
            for (DBGrid* grid :
                 {ui_.items.dbgItemProduto, ui_.items.dbgItemNotaFisc, ui_.transport.dbgItemSemNF})
                FirstColumnButton(*grid, ColumnButton::None);
            ui_.commands.mnuErros->SetEnabled(false);
            ui_.commands.sbtErros->SetEnabled(false);
        }
        frame_.form.pgcPadrao.SetActivePage(&frame_.form.tshFolhaDados);
        // Runs once boAlteraNF is restored, because ControlaBotoes recomputes most command states
        // only while that flag is set.
        ControlaBotoes(*data_.dtsRomaneioNF);
        const bool listed = data_.cdsRomaneioNF.Active() && !data_.cdsRomaneioNF.IsEmpty();
        const bool browsed = data_.dtsRomaneioNF->State() == DataSetState::Browse;
        // The data sheet needs a browsing, non-empty list; the form sheet only needs a non-empty
        // list.
        frame_.form.tshFolhaDados.SetEnabled(browsed && listed);
        ui_.commands.mnuFolhaDados->SetEnabled(browsed && listed);
        frame_.form.tshFormulario.SetEnabled(listed);
        ui_.commands.mnuFormulario->SetEnabled(listed);
        loader_.pgcPadraoChange();
    }
    // These flags are reset after the boCancela block has closed.
    for (bool* flag :
         {&st.boInsert, &st.boVencAF, &st.boAltLiberacao, &st.boAlteraLib, &st.boNFImpNFe, &st.boAlteraNumNF})
        *flag = false;
    st.stlItemNF.clear();
    boRelacAF = true;
    ClearLotMemory(st);
}

// A refused release takes the posting back to the list as it was.
void PostingEditor::CancelDetailsAndRow() {
    // Details, release data included, are cancelled before the list row and then the header row.
    for (DataSet* ds :
         {&data_.cdsItemProduto, &data_.cdsItemEncargo, &data_.cdsDadosAdic, &data_.cdsContaPagar,
          &data_.cdsTrabImposNFTot, &data_.cdsItemNotaFisc, &data_.cdsNFRelacAF, &data_.cdsLiberacao})
        CancelChanges(*ds);
    if (data_.cdsRomaneioNF.Active()) data_.cdsRomaneioNF.Cancel();
    if (data_.cdsNotaFiscal.Active()) data_.cdsNotaFiscal.Cancel();
}

void PostingEditor::ReleaseFailed() {
    CancelDetailsAndRow();
    ControlaBotoes(*data_.dtsRomaneioNF);
    // As in Cancela, the list handling runs only when rows remain.
    if (data_.cdsRomaneioNF.Active() && !data_.cdsRomaneioNF.IsEmpty()) list_.cdsRomaneioNFAfterOpen();
}

} // namespace dfe::dfe11000
