// The screen follows the list row: its operation type, its participant, whether it may be changed, and
// the commands that depend on it.
#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_lookups.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/header/origin_rules.h"
#include "dfe11000/items/item_controls.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/module/screen_layout.h"
#include "dfe11000/posting/entry_date_block.h"
#include "dfe11000/posting/posting_editor.h"
#include "dfe11000/posting/posting_list.h"
#include "dfe11000/posting/posting_loader.h"
#include "support/consiste.h"

namespace dfe::dfe11000 {

// Runs after the list opens. The product grid's column 5 and boSeqItProd are always updated. All
// the rest is skipped while boAtuaRoma is set, and that includes the reset of boAlteraLib and
// boAltLiberacao at the end.
void PostingList::cdsRomaneioNFAfterOpen() {
    ModuleState& state = Cli_dfe11000();
    // Guards the column count so that Column(5) exists. The column is shown only for types whose
    // IDNFRETIND is "S".
    if (ui_.items.dbgItemProduto->ColumnCount() > 5)
        ui_.items.dbgItemProduto->Column(5).SetVisible(header_.TipoOper().IDNFRETIND == "S");
    state.boSeqItProd = true;
    if (state.boAtuaRoma) return;
    editing_.ClearGrupoFiscal();
    // When a new posting is being inserted, it keeps the type chosen in cdsNotaFiscalNewRecord.
    // The browsed row's type would otherwise overwrite it.
    if (data_.cdsNotaFiscal.State() != DataSetState::Insert) {
        const std::string kind = FieldText(data_.cdsRomaneioNF, "CDTIPOOPER");
        // The type is set first, because the Show and Enable steps below all read
        // header_.TipoOper() for the current type.
        header_.SetCurrentType(kind);
        // Worked out from the entry-date window parameter, the processing date and the row's
        // DTENTRSAID. It uses an empty DateTime when the list is closed or has no such field.
        // LockByRow reads the result later.
        state.boBloqueia =
            EntryDateBlocks(EntryDateWindowOf(data_.cdsParamDFE), state.dtDataProc,
                            data_.cdsRomaneioNF.Active() && data_.cdsRomaneioNF.FindField("DTENTRSAID")
                                ? data_.cdsRomaneioNF.FieldByName("DTENTRSAID").AsDateTime()
                                : DateTime());
        editing_.ControlaBotoes(*data_.dtsRomaneioNF);
        ShowRowCompany();
        ShowRowOperationType();
        ShowRowParticipant();
        // Runs after the notebook pages for the type and the participant have been chosen.
        layout_.AjustaPanels(0);
        ShowRowCommands();
        LoadRowRelatedDocuments();
        EnableRowEditors();
        ShowRowInstallmentsAndTaxes();
    }
    state.boAlteraLib = false;
    state.boAltLiberacao = false;
}

// Does nothing when the company lookup already holds the row's company. Otherwise it reopens the
// lookup with the header's company edit text and an empty P_TODOS.
void PostingList::ShowRowCompany() {
    const std::string company = FieldText(data_.cdsRomaneioNF, "CDEMPRESA");
    if (FieldText(lookups_.qryEmpresa, "CDEMPRESA") == company) return;
    lookups_.qryEmpresa.Close();
    lookups_.qryEmpresa.ParamByName("P_EMPRESA") = Variant(ui_.header.dbeCdEmpresa->Text());
    lookups_.qryEmpresa.ParamByName("P_TODOS") = Variant("");
    lookups_.qryEmpresa.Open();
}

// Type "05" shows item page 1 with the NF_SR caption and origin page 0. Any other type shows the
// Dad_Prod caption. Without IDOPERDEVONF "S", both notebooks go to page 0. With it, origin goes to
// page 1, and items go to page 2 only when DevolucaoOrigem() is true and IDNFRETIND is not "S".
void PostingList::ShowRowOperationType() {
    const std::string& kind = header_.CurrentType();
    if (kind == "05") {
        ui_.items.nbkItensNF->SetPageIndex(1);
        ui_.items.grbDadosProd->SetCaption(frame_.form.msgPadrao.Msg("NF_SR"));
        ui_.origin.nbkNFOrigem->SetPageIndex(0);
    } else {
        ui_.items.grbDadosProd->SetCaption(frame_.form.msgPadrao.Msg("Dad_Prod"));
        if (header_.TipoOper().IDOPERDEVONF != "S") {
            ui_.items.nbkItensNF->SetPageIndex(0);
            ui_.origin.nbkNFOrigem->SetPageIndex(0);
        } else {
            ui_.origin.nbkNFOrigem->SetPageIndex(1);
            ui_.items.nbkItensNF->SetPageIndex(
                origin_.DevolucaoOrigem() && header_.TipoOper().IDNFRETIND != "S" ? 2 : 0);
        }
    }
    // For reversal types, the CFOP description is tinted. Its text is replaced with the mensEstor
    // message only when the posting is in edit and the field exists.
    if (header_.TipoOper().IDNFESTCANC == "S") {
        ui_.document.dbeDescCFOp->SetColor(Color::clInfoBk);
        if (Field* nature =
                data_.cdsNotaFiscal.Active() ? data_.cdsNotaFiscal.FindField("DSCDFISOPENF") : nullptr;
            nature && InEdit(data_.cdsNotaFiscal))
            nature->SetAsString(frame_.form.msgPadrao.Msg("mensEstor"));
    } else {
        ui_.document.dbeDescCFOp->SetColor(Color::clWindow);
    }
    // Type "11" selects transport page 1 with the E_SN caption. Every other type selects page 0
    // with the Transportadora caption.
    const bool withoutInvoice = kind == "11";
    ui_.transport.nbkTransport->SetPageIndex(withoutInvoice ? 1 : 0);
    ui_.transport.grbTransport->SetCaption(
        frame_.form.msgPadrao.Msg(withoutInvoice ? "E_SN" : "Transportadora"));
}

void PostingList::ShowRowParticipant() {
    // The same person-type mask is applied to the supplier lookup's number and to the row's
    // number, wherever that field exists.
    const std::string mask = support::PictPess(FieldText(data_.cdsRomaneioNF, "IDTPIJURNF"));
    if (Field* supplier = lookups_.qryFornecedor.FindField("NRINSJURFORN")) supplier->SetEditMask(mask);
    if (Field* number = data_.cdsRomaneioNF.FindField("NRINSJURNF")) number->SetEditMask(mask);
    const std::string participant = FieldText(data_.cdsRomaneioNF, "IDORIGDESTNF");
    // "C" selects page 0 with the Cliente caption. "L" selects page 2, and any other value, empty
    // included, selects page 1. On those two pages the caption is Exportador for import types and
    // Fornecedor otherwise.
    if (participant == "C") {
        ui_.header.nbkDestino->SetPageIndex(0);
        ui_.header.grbFornecedor->SetCaption("Cliente");
    } else {
        ui_.header.nbkDestino->SetPageIndex(participant == "L" ? 2 : 1);
        ui_.header.grbFornecedor->SetCaption(header_.TipoOper().IDNFIMPORTACAOIND == "S" ? "Exportador"
                                                                                         : "Fornecedor");
    }
}

void PostingList::ShowRowCommands() {
    // These are enabled only when the main data source is enabled, the list has rows, and the
    // row's participant is a supplier ("F").
    const bool supplierRow = frame_.form.dtsPadrao.Enabled() && data_.cdsRomaneioNF.Active() &&
                             !data_.cdsRomaneioNF.IsEmpty() &&
                             FieldText(data_.cdsRomaneioNF, "IDORIGDESTNF") == "F";
    ui_.commands.mnuConheTransp->SetEnabled(supplierRow);
    ui_.branch.sbtConheTransp->SetEnabled(supplierRow);
    ui_.commands.mnuGeraSaida->SetEnabled(supplierRow);
    ui_.branch.sbtGeraSaida->SetEnabled(supplierRow);
}

void PostingList::LoadRowRelatedDocuments() {
    // Runs only for a browsed supplier row. Client rows and rows in edit leave the transport
    // button and the menu check as they were.
    if (data_.cdsRomaneioNF.State() != DataSetState::Browse ||
        FieldText(data_.cdsRomaneioNF, "IDORIGDESTNF") != "F")
        return;
    ModuleState& state = Cli_dfe11000();
    // Fills the module state with the row's person type and number, and clears the branch, just
    // before the item load.
    state.stTp = FieldText(data_.cdsRomaneioNF, "IDTPIJURNF");
    state.stNr = FieldText(data_.cdsRomaneioNF, "NRINSJURNF");
    state.stFili.clear();
    loader_.GetItemNotaFisc();
    // The transport button is shown pressed, and the menu item checked, when the load returned at
    // least one row.
    const bool related = data_.cdsItemNotaFisc.Active() && !data_.cdsItemNotaFisc.IsEmpty();
    ui_.branch.sbtConheTransp->SetDown(related);
    ui_.commands.mnuConheTransp->SetChecked(related);
}

void PostingList::EnableRowEditors() {
    const std::string& kind = header_.CurrentType();
    const bool inserted = data_.cdsRomaneioNF.State() == DataSetState::Insert;
    // Types "03" and "14" allow the origin and branch edits only while a row is being inserted.
    // Other types allow them unless IDOPERDEVONF is "S", and always while inserting. Example: type
    // "01" with IDOPERDEVONF "S" is closed when browsed and open when inserted.
    const bool originKind = kind == "03" || kind == "14";
    const bool origin = originKind ? inserted : (header_.TipoOper().IDOPERDEVONF != "S" || inserted);
    for (Control* c : std::initializer_list<Control*>{ui_.origin.dbeCdSerie, ui_.origin.dbeNrNotaFisc,
                                                      ui_.origin.btpNotaFiscOrigem, ui_.origin.dbeSerieSaida,
                                                      ui_.origin.dbeNumeroSaida, ui_.origin.btpNFSaida,
                                                      ui_.header.dbeCdFilial, ui_.header.dbeNrInsJurClie})
        c->SetEnabled(origin);
    // The participant number follows the same rule, except that types "03" and "14" are closed
    // when browsed. It also requires the type's IDINFCPFCNPJNF to be "N".
    const bool participant = (inserted || (!originKind && header_.TipoOper().IDOPERDEVONF != "S")) &&
                             header_.TipoOper().IDINFCPFCNPJNF == "N";
    ui_.header.dbeNrInsJurNF->SetEnabled(participant);
    // The search buttons also need the supplier-search parameter not to be "N", and both
    // IDDOCREPLIC and DSNOTAFISORIGOL to be empty.
    const bool searches = participant && FieldText(data_.cdsParamDFE, "IDCONSFORNFJ") != "N" &&
                          FieldText(data_.cdsRomaneioNF, "IDDOCREPLIC").empty() &&
                          FieldText(data_.cdsRomaneioNF, "DSNOTAFISORIGOL").empty();
    for (Control* c : std::initializer_list<Control*>{ui_.header.btpFornecedor, ui_.header.btpFiliEmit,
                                                      ui_.header.btpCliente})
        c->SetEnabled(searches);
}

void PostingList::ShowRowInstallmentsAndTaxes() {
    const std::string handling = FieldText(data_.cdsParamDFE, "IDTRATAVENC");
    const bool entryInstallments = FieldText(data_.cdsParamDFE, "IDLANCENTRVENC") == "S";
    // The installments page needs all of these: the row uses installments, the treatment is not
    // "N", entry installments are "S", and the list has rows.
    ui_.pages.tshVencimento->SetEnabled(FieldText(data_.cdsRomaneioNF, "IDUTILVENC") != "N" &&
                                        handling != "N" && entryInstallments &&
                                        data_.cdsRomaneioNF.Active() && !data_.cdsRomaneioNF.IsEmpty());
    // The payables grid is read-only when the treatment is manual with entry installments, or when
    // the posting's IDDOCFINANC is "L".
    ui_.pages.dbgContaPagar->SetReadOnly((handling == "M" && entryInstallments) ||
                                         FieldText(data_.cdsNotaFiscal, "IDDOCFINANC") == "L");
    // The menu copies the page's state, so it has to be set after the page.
    ui_.commands.mnuVencimentos->SetEnabled(ui_.pages.tshVencimento->Enabled());
    // The tax grids are enabled only once a type is current.
    if (!header_.CurrentType().empty()) header_.EnableTaxGridsByOperation();
}

void PostingList::dtsRomaneioNFStateChange() {
    // Suppressed while boAtuaRoma is set, as in cdsRomaneioNFAfterOpen.
    if (Cli_dfe11000().boAtuaRoma) return;
    editing_.ControlaBotoes(*data_.dtsRomaneioNF);
    // The navigator is shown only on the list page and only while the list is not being edited.
    frame_.form.dbnPadrao.SetVisible(frame_.form.pgcPadrao.ActivePage() == &frame_.form.tshFolhaDados &&
                                     !IsEditing(data_.dtsRomaneioNF->State()));
    frame_.form.Repaint();
    // Sets the active page again after the repaint. If no page is active, nothing is set.
    if (TabSheet* page = frame_.form.pgcPadrao.ActivePage()) frame_.form.pgcPadrao.SetActivePage(page);
}

} // namespace dfe::dfe11000
