// How the screen follows the header's and the details' data-source states.
#include "dfe11000/closing/release_rules.h"
#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/items/item_controls.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/posting/editing_helpers.h"
#include "dfe11000/posting/posting_editor.h"
#include "dfe11000/server/inventory_check.h"
#include "platform/data/data_source.h"
#include "support/zymora.h"

namespace dfe::dfe11000 {
namespace {} // namespace

// Each detail source keeps the handler it already had and runs it before EditaTabela. The header's
// dataset events are replaced, except AfterScroll, which goes through ChainHandler.
void PostingEditor::Wire() {
    // The navigator walks the list (dtsPadrao stays on cdsRomaneioNF); the header's own source carries the
    // header's state reactions, so both keep working.
    data_.dtsNotaFiscal->OnStateChange = [this](DataSource&) { dtsPadraoStateChange(); };
    for (DataSource* detail :
         {data_.dtsItemProduto, data_.dtsItemNotaFisc, data_.dtsItemEncargo, data_.dtsContaPagar,
          data_.dtsDadosAdic, data_.dtsTrabImpoNFTot, data_.dtsTrabItProImpos}) {
        auto previous = detail->OnStateChange;
        detail->OnStateChange = [this, previous](DataSource& source) {
            if (previous) previous(source);
            // boChange is read at every state change, not when the handlers are wired.
            EditaTabela(source, Cli_dfe11000().boChange);
        };
    }
    data_.cdsNotaFiscal.OnNewRecord = [this](DataSet&) { cdsNotaFiscalNewRecord(); };
    data_.cdsNotaFiscal.BeforeEdit = [this](DataSet&) { cdsNotaFiscalBeforeEdit(); };
    data_.cdsNotaFiscal.AfterEdit = [this](DataSet&) { cdsNotaFiscalAfterEdit(); };
    data_.cdsNotaFiscal.BeforePost = [this](DataSet&) { cdsNotaFiscalBeforePost(); };
    ChainHandler(data_.cdsNotaFiscal.AfterScroll, [this](DataSet&) { cdsNotaFiscalAfterScroll(); });
}

void PostingEditor::dtsPadraoStateChange() {
    const DataSetState s = data_.dtsNotaFiscal->State();
    const bool editing = IsEditing(s);
    const bool inserting = s == DataSetState::Insert;
    ControlaBotoes(*data_.dtsNotaFiscal);
    // The branch editors open only on a module where ModuFili is false, and only while the header
    // is not editing.
    EnableBranchEditors(!support::zymora::ModuFili() && !editing);
    for (Control* c : std::initializer_list<Control*>{ui_.header.lblEmpresa, ui_.header.btpEmpresa,
                                                      ui_.header.lblTipoOper, ui_.header.btpTipoOper})
        c->SetEnabled(inserting);
    ui_.header.dbeCdEmpresa->SetEnabled(inserting);
    ui_.header.dbeCdTipoOper->SetEnabled(inserting);
    // The navigator shows only outside an edit and only on the data page.
    frame_.form.dbnPadrao.SetVisible(!editing &&
                                     frame_.form.pgcPadrao.ActivePage() == &frame_.form.tshFolhaDados);
    // Entering Edit without boAlteraLib checks the release first. On failure, a pending
    // accounts-payable change is cancelled, ReleaseFailed runs and the exception goes on, so the
    // edit does not go ahead.
    if (s == DataSetState::Edit && !Cli_dfe11000().boAlteraLib) {
        try {
            release_.Verif_Liberacao();
        } catch (...) {
            if (data_.cdsContaPagar.Active()) data_.cdsContaPagar.Cancel();
            ReleaseFailed();
            throw;
        }
    }
    // Outside an edit, the service-location controls are disabled. cdsNotaFiscalBeforeEdit decides
    // them again from the operation type.
    if (!editing) {
        ui_.document.grbLocPrestServ->SetEnabled(false);
        ui_.document.btpEstadoOrig->SetEnabled(false);
        ui_.document.btpMunicipio->SetEnabled(false);
    }
}

void PostingEditor::EditaTabela(DataSource& source, bool change) {
    const bool editing = IsEditing(source.State());
    if (&source == data_.dtsContaPagar) {
        // The payable-type column shows its ellipsis button only while accounts payable are being
        // edited.
        if (GridColumn* column = ui_.pages.dbgContaPagar->FindColumn("CDTPCTPAGAR"))
            column->SetButtonStyle(editing ? ColumnButton::Ellipsis : ColumnButton::None);
    }
    if (!editing || !change) return;
    // Changes to the tax totals count only while their grid has focus and boAlteraNF is set.
    // Changes to the item taxes count only while their grid has focus.
    if (&source == data_.dtsTrabImpoNFTot &&
        !(ui_.items.dbgImposNFTot->Focused() && Cli_dfe11000().boAlteraNF))
        return;
    if (&source == data_.dtsTrabItProImpos && !ui_.items.dbgItemProImpos->Focused()) return;
    // Only a header with a row that is only being browsed is switched into Edit.
    if (!data_.cdsNotaFiscal.Active() || data_.cdsNotaFiscal.IsEmpty() ||
        data_.cdsNotaFiscal.State() != DataSetState::Browse)
        return;
    data_.cdsNotaFiscal.Edit();
    // stGrupoFiscal is emptied each time a detail change puts the header into Edit.
    stGrupoFiscal.clear();
}

// Stock moves unless either flag is exactly "N"; an empty flag counts as moving.
bool PostingEditor::StockMoves() {
    return FieldText(data_.cdsParamDFE, "IDCTRLESTQ") != "N" && header_.TipoOper().IDATUESTTPOP != "N";
}

void PostingEditor::cdsNotaFiscalBeforeEdit() {
    // The stock check runs before the header enters Edit, for the branch typed in and its
    // processing date.
    if (StockMoves())
        ValidaInventario(server_, ui_.branch.medCdFilial->Text(),
                         support::zymora::DataProc(ui_.branch.medCdFilial->Text()));
    boCancelaCpfCnpj = false;
    // The accepted access key is forgotten unless an NF-e import is running.
    if (!Cli_dfe11000().boImportaNFe) boChaveAceita = false;
    // Only service operations adjust the service-location controls.
    if (header_.TipoOper().IDNFPRESTSERV != "S") return;
    const bool located = header_.TipoOper().IDUTLOCPRESTSERV == "S";
    ui_.document.grbLocPrestServ->SetEnabled(located);
    ui_.document.btpEstadoOrig->SetEnabled(located);
    ui_.document.btpMunicipio->SetEnabled(located);
    for (DBEdit* edit : {ui_.document.dbeEstado, ui_.document.dbeMunicipio})
        edit->SetColor(located ? Color::clInfoBk : Color::clBtnFace);
}

// Only the first edit of a posting, before anything was changed: a stored VRPRODUTOS is kept, a zero one
// starts from the document's value.
void PostingEditor::cdsNotaFiscalAfterEdit() {
    // Example: VRPRODUTOS 0 and VRNOTAFISC 150.00 give VRPRODUTOS 150.00. A stored VRPRODUTOS of
    // 80.00 is kept.
    if (data_.cdsNotaFiscal.ChangeCount() > 0) return;
    Field* products = data_.cdsNotaFiscal.FindField("VRPRODUTOS");
    const Field* document = data_.cdsNotaFiscal.FindField("VRNOTAFISC");
    // Without either field, the header is left as it is.
    if (!products || !document) return;
    if (products->AsFloat() == 0 && !document->IsNull()) products->SetAsFloat(document->AsFloat());
}

// Another header row: the state and municipality remembered belong to the one left.
void PostingEditor::cdsNotaFiscalAfterScroll() {
    ClearServiceLocationMemory();
}

void PostingEditor::cdsNotaFiscalBeforePost() {
    // Records the state and municipality being saved, as the values left behind by the next edit.
    stEstadoAnt = FieldText(data_.cdsNotaFiscal, "SGESTADO");
    stMunicipioAnt = FieldText(data_.cdsNotaFiscal, "CDMUNICIPIO");
}

// The branch panel's editors: usable only outside an edit (and never on a fixed-branch module).
void PostingEditor::EnableBranchEditors(bool enabled) {
    ui_.branch.medCdFilial->SetEnabled(enabled);
    ui_.branch.btpFilial->SetEnabled(enabled);
    ui_.branch.lblFilial->SetEnabled(enabled);
}

} // namespace dfe::dfe11000
