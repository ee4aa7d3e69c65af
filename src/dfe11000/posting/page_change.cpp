// Switching between the list, the record page and the installments page: leaving a page runs the exit
// rules of the focused control; showing the list empties the posting, showing another page loads it.
#include "dfe11000/header/document_rules.h"
#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_lookups.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/header/transport_rules.h"
#include "dfe11000/items/item_controls.h"
#include "dfe11000/items/item_rules.h"
#include "dfe11000/module/branch_panel.h"
#include "dfe11000/module/caption_group_box.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/posting/posting_editor.h"
#include "dfe11000/posting/posting_loader.h"
#include "platform/core/abort.h"
#include "platform/ui/ui_error.h"
#include "support/consiste.h"
#include "support/current_dialogs.h"

namespace dfe::dfe11000 {
namespace {

// This is the same marker that cdsNotaFiscalNewRecord writes into NRLANCTONF.
constexpr const char* kNewPosting = "NOVOCODIGO";

// These are the data-bound edit kinds whose exit rules run when the record page is left. Grids are
// handled separately.
bool IsDataEdit(const Control* c) {
    return dynamic_cast<const DBEdit*>(c) || dynamic_cast<const DBDateEdit*>(c) ||
           dynamic_cast<const DBRichEdit*>(c) || dynamic_cast<const DBMemo*>(c);
}

// A column index at or beyond the grid's column count is ignored.
void SetColumnVisible(DBGrid& grid, int column, bool visible) {
    if (column < grid.ColumnCount()) grid.Column(column).SetVisible(visible);
}

// Shows an error of a leaving rule and tells whether the rule let the clerk go.
bool RunLeavingRule(const std::function<void()>& rule) {
    try {
        rule();
        return true;
    } catch (const Abort&) {
        return false;
    } catch (const ScriptFailure&) {
        throw;
    } catch (const std::exception& e) {
        support::CurrentDialogs().ShowError(ErrorRequest{e.what(), {}, {}});
        return false;
    }
}

} // namespace

// Acts only while the posting is in edit and some control has focus; otherwise allowChange is left
// as it was. On the record page, a data edit inside the supplier or destination group runs its own
// exit, and a grid runs the stock check instead. On the installments page, a focused grid runs its
// exit.
void PostingLoader::pgcPadraoChanging(bool& allowChange) {
    if (!InEdit(data_.cdsNotaFiscal)) return;
    Control* focused = frame_.form.ActiveControl();
    if (!focused) return;
    const TabSheet* page = frame_.form.pgcPadrao.ActivePage();
    if (page == &frame_.form.tshFormulario) {
        if (IsDataEdit(focused) && (ui_.header.grbFornecedor->ContainsControl(*focused) ||
                                    ui_.header.grbDestReme->ContainsControl(*focused)))
            allowChange = RunLeavingRule([focused] { focused->DoExit(); });
        else if (focused->IsGrid())
            allowChange = RunLeavingRule([this] { items_.Vd_VerifProdEst(); });
    } else if (page == ui_.pages.tshVencimento && focused->IsGrid()) {
        allowChange = RunLeavingRule([focused] { focused->DoExit(); });
    }
}

void PostingLoader::mnuFolhaDadosClick() {
    // The change handler is run explicitly after the page is set, the same way ShowListPage does
    // it.
    frame_.form.pgcPadrao.SetActivePage(&frame_.form.tshFolhaDados);
    pgcPadraoChange();
}

void PostingLoader::mnuFormularioClick() {
    if (InEdit(data_.cdsNotaFiscal)) {
        // A focused grid's exit runs directly here, not through RunLeavingRule. Any exception it
        // throws therefore stops the switch.
        if (Control* focused = frame_.form.ActiveControl(); focused && focused->IsGrid()) focused->DoExit();
    }
    frame_.form.pgcPadrao.SetActivePage(&frame_.form.tshFormulario);
    pgcPadraoChange();
}

// Reads the notebook page rather than the data, so the caption follows whatever page the
// participant logic chose last.
void PostingLoader::ParticipantCaption() {
    if (ui_.header.nbkDestino->PageIndex() == 0)
        ui_.header.grbFornecedor->SetCaption("Cliente");
    else
        ui_.header.grbFornecedor->SetCaption(header_.TipoOper().IDNFIMPORTACAOIND == "S" ? "Exportador"
                                                                                         : "Fornecedor");
}

void PostingLoader::LockByRow() {
    // A posting being inserted is never locked. Otherwise any one of the five row conditions locks
    // it, and that includes boBloqueia from the list's AfterOpen.
    if (data_.cdsNotaFiscal.State() == DataSetState::Insert) {
        BloqueiaNF(false);
    } else {
        BloqueiaNF(FieldText(data_.cdsRomaneioNF, "IDBLOQUEADO") == "S" || Cli_dfe11000().boBloqueia ||
                   FieldText(data_.cdsRomaneioNF, "IDNFDEVOOL") == "S" ||
                   !FieldText(data_.cdsRomaneioNF, "IDDOCREPLIC").empty() ||
                   !FieldText(data_.cdsRomaneioNF, "DSNOTAFISORIGOL").empty());
    }
    // With manual treatment and entry installments, the payables grid is read-only whether or not
    // the posting is locked.
    if (FieldText(data_.cdsParamDFE, "IDTRATAVENC") == "M" &&
        FieldText(data_.cdsParamDFE, "IDLANCENTRVENC") == "S")
        ui_.pages.dbgContaPagar->SetReadOnly(true);
}

// Closes only the posting's detail sets. cdsNotaFiscal and the list stay open.
void PostingLoader::CloseLoadedPosting() {
    for (DataSet* ds : {&data_.cdsItemNotaFisc, &data_.cdsItemProduto, &data_.cdsItemEncargo,
                        &data_.cdsDadosAdic, &data_.cdsContaPagar, &data_.cdsImposNFTot,
                        &data_.cdsTrabImposNFTot, &data_.cdsTrabItProImpos, &data_.cdsNFRelacAF})
        ds->Close();
}

void PostingLoader::ShowRecordPage() {
    // Returns early when the record page is already showing, so the posting is not loaded a second
    // time.
    if (frame_.form.pgcPadrao.ActivePage() == &frame_.form.tshFormulario) return;
    frame_.form.pgcPadrao.SetActivePage(&frame_.form.tshFormulario);
    pgcPadraoChange();
}

// Central handler for every page switch. It sets the caption and locks first, then loads or clears
// the posting for the new page, then adjusts the menus, locks, model pages and commands.
void PostingLoader::pgcPadraoChange() {
    ModuleState& state = Cli_dfe11000();
    const TabSheet* page = frame_.form.pgcPadrao.ActivePage();
    const bool listPage = page == &frame_.form.tshFolhaDados;
    ParticipantCaption();
    LockByRow();
    frame_.form.dbnPadrao.SetVisible(listPage);
    // On the record page, a posting in edit has its document model checked again with false.
    if (page == &frame_.form.tshFormulario && InEdit(data_.cdsNotaFiscal)) document_.Vd_ModDocFisc(false);

    // The number comes from the list row, not from the loaded posting.
    const std::string number = FieldText(data_.cdsRomaneioNF, "NRLANCTONF");
    bool loaded = false;
    if (listPage) {
        if (!branch_.FiltroAtivo() && ui_.pages.dbgPadrao->CanFocus()) ui_.pages.dbgPadrao->SetFocus();
        // Returning to the list drops the detail sets, so the next record page loads them fresh.
        CloseLoadedPosting();
    } else if (number.empty() || number == kNewPosting) {
        // A posting not yet numbered has nothing on the server to load but its installments.
        if (number.empty() && !InEdit(data_.cdsNotaFiscal) && page == ui_.pages.tshVencimento) {
            // Resets boVenc to false when the block ends, even if GetContaPagar throws. The flag
            // is therefore true only during that call.
            struct VencScope {
                bool& flag;
                ~VencScope() { flag = false; }
            } venc{state.boVenc};
            state.boVenc = true;
            GetContaPagar();
        }
    } else if (!InEdit(data_.cdsNotaFiscal)) {
        GetNFDadosGerais();
        loaded = true;
    }
    // Passing loaded lets the work tables be rebuilt only right after a server load.
    if (!listPage && data_.cdsNotaFiscal.Active()) ShowLoadedPosting(loaded);
    editing_.AtualizaMenus();
    LockAfterLoad();
    ShowRowDocumentModel();
    if (frame_.form.ActiveControl() && !branch_.FiltroAtivo()) {
        // Find and verify are enabled only on the list page, when it has rows and nothing is in
        // edit. They are not touched when no control has focus or a filter is active.
        const bool find = listPage && !InEdit(data_.cdsNotaFiscal) && data_.cdsRomaneioNF.Active() &&
                          !data_.cdsRomaneioNF.IsEmpty();
        frame_.form.mnuProcurar.SetEnabled(find);
        frame_.form.sbtProcurar.SetEnabled(find);
        frame_.form.mnuVerificar.SetEnabled(find);
        frame_.form.sbtVerificar.SetEnabled(find);
    }
    // The CFOP code can never be edited. The description can, unless IDBLOQCFOPNF is "S" while the
    // type's IDOBINFCSTCFOPEN is not "S". Example: "S" and "N" leave the description disabled.
    ui_.document.dbeCodiCFOp->SetEnabled(false);
    ui_.document.dbeDescCFOp->SetEnabled(
        !(FieldText(data_.cdsParamDFE, "IDBLOQCFOPNF") == "S" && header_.TipoOper().IDOBINFCSTCFOPEN != "S"));
    if (editing_.RelacAF() && !listPage && data_.cdsNotaFiscal.Active() && SupplierNotHomologated()) {
        GetNFRelacAF();
        // The item grid stays enabled only while no AF relations came back.
        ui_.items.dbgItemProduto->SetEnabled(data_.cdsNFRelacAF.IsEmpty());
    }
    if (!state.stIDTPIJURFORN.empty() && !state.stNRINSJURFORN.empty()) {
        // Uses the person type saved by ShowLoadedPosting, so the mask also holds on pages reached
        // without a reload.
        if (Field* number2 =
                data_.cdsNotaFiscal.Active() ? data_.cdsNotaFiscal.FindField("NRINSJURNF") : nullptr)
            number2->SetEditMask(support::PictPess(state.stIDTPIJURFORN));
    }
}

bool PostingLoader::SupplierNotHomologated() const {
    // The first active set that has the field decides, cdsParamForne before qryFornecedor. When
    // neither has it, the supplier counts as homologated.
    for (const DataSet* ds : {static_cast<const DataSet*>(&data_.cdsParamForne),
                              static_cast<const DataSet*>(&lookups_.qryFornecedor)}) {
        if (ds->Active() && ds->FindField("IDFORNEHOMO")) return FieldText(*ds, "IDFORNEHOMO") == "N";
    }
    return false;
}

void PostingLoader::ShowLoadedPosting(bool loaded) {
    ModuleState& state = Cli_dfe11000();
    // Keeps the posting's import flag and participant identification in the module state for the
    // later steps that read it.
    state.stIdNFImpAF = FieldText(data_.cdsNotaFiscal, "IDNOTAIMPAF");
    state.stIDTPIJURFORN = FieldText(data_.cdsNotaFiscal, "IDTPIJURNF");
    state.stNRINSJURFORN = FieldText(data_.cdsNotaFiscal, "NRINSJURNF");
    ShowKeyNotebook();
    const bool reversal = header_.TipoOper().IDNFESTCANC == "S";
    ui_.items.dbgItemsNFForn->SetReadOnly(reversal);
    // Reversal postings show items as read-only with row selection. Other postings clear row
    // selection.
    const int rowSelect = grid_option::RowSelect;
    ui_.items.dbgItemsNFForn->SetOptions(reversal ? (ui_.items.dbgItemsNFForn->Options() | rowSelect)
                                                  : (ui_.items.dbgItemsNFForn->Options() & ~rowSelect));
    // Rebuilt only from what the server just sent: while a posting is edited they hold the clerk's changes.
    if (loaded) AtualizaTabTrab();
    ShowParticipantLookup();
    state.boAlteraNF = true;
    // A posting being inserted stops here, before columns, lookups and the carrier are shown for a
    // stored posting.
    if (data_.cdsNotaFiscal.State() == DataSetState::Insert) return;
    ShowLoadedColumns();
    header_.ReopenInscrEstad();
    // Any bonus type other than "N" shows the bonus columns, which are 11 in the product grid and
    // 10 in the supplier items grid.
    const bool bonus = header_.TipoOper().CDTIPOOPERBONIF != "N";
    SetColumnVisible(*ui_.items.dbgItemProduto, 11, bonus);
    SetColumnVisible(*ui_.items.dbgItemsNFForn, 10, bonus);
    transport_.ShowCarrier();
}

// Service types select key page 1. When the parameter relates products to services, the service
// list is loaded only if it is not already open with rows. Otherwise the service code controls are
// made visible.
void PostingLoader::ShowKeyNotebook() {
    const bool service = header_.TipoOper().IDNFPRESTSERV == "S";
    ui_.document.ntbChave->SetPageIndex(service ? 1 : 0);
    if (!service) return;
    if (FieldText(data_.cdsParamGeral, "IDUTRELPRODSERV") == "S") {
        if (!data_.cdsListServProd.Active() || data_.cdsListServProd.IsEmpty()) GetListServProd();
    } else {
        for (Control* c : std::initializer_list<Control*>{
                 ui_.document.lblCdServico, ui_.document.dbeCdServico, ui_.document.btpCodServico})
            c->SetVisible(true);
    }
}

void PostingLoader::ShowParticipantLookup() {
    const std::string participant = FieldText(data_.cdsNotaFiscal, "IDORIGDESTNF");
    const std::string number = FieldText(data_.cdsNotaFiscal, "NRINSJURNF");
    // Each participant lookup is reopened only when it does not already hold this posting's
    // issuing branch, client or supplier. An early return also skips the caption update at the
    // end.
    if (participant == "L") {
        ui_.header.nbkDestino->SetPageIndex(2);
        const std::string branch = FieldText(data_.cdsNotaFiscal, "CDFILIEMIT");
        if (FieldText(lookups_.qryFiliEmit, "CDFILIAL") == branch && lookups_.qryFiliEmit.Active()) return;
        lookups_.qryFiliEmit.Close();
        lookups_.qryFiliEmit.ParamByName("P_CDFILIAL") = Variant(branch);
        lookups_.qryFiliEmit.Open();
    } else if (participant == "C") {
        ui_.header.nbkDestino->SetPageIndex(0);
        if (lookups_.qryCliente.Active() &&
            FieldText(lookups_.qryCliente, "CDCLIENTE") == FieldText(data_.cdsNotaFiscal, "CDCLIENTE"))
            return;
        lookups_.qryCliente.Close();
        lookups_.qryCliente.ParamByName("P_TODOS") = Variant("N");
        lookups_.qryCliente.ParamByName("P_NRINSJURCLIE") = Variant(number);
        lookups_.qryCliente.Open();
    } else {
        ui_.header.nbkDestino->SetPageIndex(1);
        if (lookups_.qryFornecedor.Active() &&
            FieldText(lookups_.qryFornecedor, "CDFORNECED") == FieldText(data_.cdsNotaFiscal, "CDFORNECED"))
            return;
        lookups_.qryFornecedor.Close();
        // The person type is passed only when the supplier query declares that parameter.
        if (lookups_.qryFornecedor.HasParam("P_IDTPIJURFORN"))
            lookups_.qryFornecedor.ParamByName("P_IDTPIJURFORN") =
                Variant(FieldText(data_.cdsNotaFiscal, "IDTPIJURNF"));
        lookups_.qryFornecedor.ParamByName("P_NRINSJURFORN") = Variant(number);
        lookups_.qryFornecedor.Open();
    }
    ParticipantCaption();
}

void PostingLoader::LockAfterLoad() {
    ModuleState& state = Cli_dfe11000();
    const bool equalToXml = FieldText(data_.cdsParamDFE, "IDGERNFIGUALXML") == "S";
    const bool rowFromXml = FieldText(data_.cdsRomaneioNF, "IDNFGERADAVIAXML") == "S";
    const DataSetState header = data_.cdsNotaFiscal.State();
    // An insert is unlocked unless it is imported or comes from XML and the equal-to-XML parameter
    // is "S". Other states take the row's lock.
    if (header == DataSetState::Insert) {
        if (!(state.boNFImpNFe || rowFromXml)) BloqueiaNF(false);
        if (!equalToXml) BloqueiaNF(false);
    } else {
        LockByRow();
    }
    // A browsed row generated from XML is locked when the equal-to-XML parameter is "S".
    if (header == DataSetState::Browse && rowFromXml && equalToXml) BloqueiaNF(true);
    // While browsing the locks above hold: unblocking here would open a blocked posting to typing.
    if (InEdit(data_.cdsNotaFiscal))
        BloqueiaNF(FieldText(data_.cdsNotaFiscal, "IDNFGERADAVIAXML") == "S" && equalToXml &&
                   state.boNFImpNFe);
    if (FieldText(data_.cdsParamDFE, "IDTRATAVENC") == "M" &&
        FieldText(data_.cdsParamDFE, "IDLANCENTRVENC") == "S")
        ui_.pages.dbgContaPagar->SetReadOnly(true);
}

void PostingLoader::ShowRowDocumentModel() {
    // Only a browsed posting has its model pages set from its stored model code.
    if (data_.cdsNotaFiscal.State() != DataSetState::Browse) return;
    document_.ShowModelPages(FieldText(data_.cdsNotaFiscal, "CDMODDOCFISC"));
}

} // namespace dfe::dfe11000
