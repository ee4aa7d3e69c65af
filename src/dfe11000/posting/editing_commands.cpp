// The four editing commands of a posting: include, change, confirm and cancel.
#include "dfe11000/closing/closing_rules.h"
#include "dfe11000/closing/error_list.h"
#include "dfe11000/closing/release_rules.h"
#include "dfe11000/header/access_key_rules.h"
#include "dfe11000/header/document_rules.h"
#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_lookups.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/header/origin_rules.h"
#include "dfe11000/header/participant_rules.h"
#include "dfe11000/header/transport_rules.h"
#include "dfe11000/items/item_controls.h"
#include "dfe11000/items/item_rules.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/pending.h"
#include "dfe11000/module/screen_layout.h"
#include "dfe11000/posting/editing_helpers.h"
#include "dfe11000/posting/posting_editor.h"
#include "dfe11000/posting/posting_list.h"
#include "dfe11000/posting/posting_loader.h"
#include "dfe11000/server/inventory_check.h"
#include "dfe11000/server/module_parameters.h"
#include "platform/core/abort.h"
#include "platform/core/text.h"
#include "support/consiste.h"
#include "support/current_dialogs.h"
#include "support/inscricao_vigencia.h"
#include "support/show_msg.h"
#include "support/zymora.h"

namespace dfe::dfe11000 {

// Every collaborator is taken from the one Parts value; only the CPF/CNPJ callable is moved out of
// it, the other members are initialised from the parts as given.
PostingEditor::PostingEditor(Parts parts)
    : frame_(parts.frame), server_(parts.server), data_(parts.data), ui_(parts.ui), lookups_(parts.lookups),
      header_(parts.header), document_(parts.document), accessKey_(parts.accessKey), origin_(parts.origin),
      participants_(parts.participants), transport_(parts.transport), items_(parts.items),
      taxes_(parts.taxes), closing_(parts.closing), errors_(parts.errors), release_(parts.release),
      parameters_(parts.parameters), layout_(parts.layout), list_(parts.list), loader_(parts.loader),
      cpfCnpj_(std::move(parts.cpfCnpj)) {}

// Empties stEstadoAnt and stMunicipioAnt together; ResetPostingTexts calls it, so both Include and
// Change start with neither remembered.
void PostingEditor::ClearServiceLocationMemory() {
    stEstadoAnt.clear();
    stMunicipioAnt.clear();
}

// Shared reset of Include and Change: module flags go back to their defaults ("N", with
// stLimitForn "S"). The supplier string is emptied, so the next LoadSupplierParams reloads the
// supplier parameters instead of keeping the ones already in cdsParamForne.
void PostingEditor::ResetPostingTexts() {
    ModuleState& st = Cli_dfe11000();
    parameters_.SetSupplierString({});
    st.stShowInfoNFE = "N";
    st.stSugAlmox = "N";
    st.stSugAlmoEstPr = "N";
    st.stErroFech = "N";
    st.stLimitForn = "S";
    st.stVerifVrNF = "N";
    ClearLotMemory(st);
    st.stLista.clear();
    st.boBloqueia = false;
    st.boNFImpNFe = false;
    st.stIdNFImpAF = "N";
    st.stIDTPIJURFORN.clear();
    st.stNRINSJURFORN.clear();
    boRelacAF = true;
    // The replication button and menu start released; Change sets them again from the server when
    // the button is enabled.
    ui_.commands.sbtReplicDoc->SetDown(false);
    ui_.commands.mnuReplicDoc->SetChecked(false);
    stErroNFE = "N";
    ClearServiceLocationMemory();
    SetPrestServ({}, {});
}

void PostingEditor::Include() {
    ModuleState& st = Cli_dfe11000();
    // The data sheet is made active before anything is reset, so the rebuild below runs with that
    // page showing.
    frame_.form.pgcPadrao.SetActivePage(&frame_.form.tshFolhaDados);
    ResetPostingTexts();
    accessKey_.boChaveManual = false;
    header_.ForgetOperationType();
    header_.Vd_FiliInat();

    frame_.form.tshFormulario.SetEnabled(true);
    ui_.commands.mnuFormulario->SetEnabled(true);
    st.boInsert = true;
    EnableBranchEditors(false);
    // The record page stays hidden while it is rebuilt, also when a step fails.
    ui_.pages.scbFormulario->SetVisible(false);
    const ShowOnExit reveal(*ui_.pages.scbFormulario);

    // The posting dataset is recreated and then put in insert state; InsertListRow writes company
    // and registrations into this new record, so it must come after the Insert.
    RecreateEmpty(data_.cdsNotaFiscal);
    data_.cdsNotaFiscal.Insert();

    // The participant lookups are closed, so nothing of the previously shown posting's customer,
    // supplier or registration remains.
    lookups_.qryCliente.Close();
    lookups_.qryFornecedor.Close();
    lookups_.qryInscrEstad.Close();
    // A new posting opens on destination page 1, the supplier page FocusAfterChange also uses; its
    // caption reads "Exportador" only when the operation type's IDNFIMPORTACAOIND is "S".
    ui_.header.nbkDestino->SetPageIndex(1);
    ui_.header.grbFornecedor->SetCaption(header_.TipoOper().IDNFIMPORTACAOIND == "S" ? "Exportador"
                                                                                     : "Fornecedor");

    // Every detail dataset of the posting is recreated the same way, so a new posting starts with
    // no items, charges, payables, additional data, tax work rows or related AF rows.
    for (DataSet* ds :
         {&data_.cdsItemProduto, &data_.cdsItemEncargo, &data_.cdsItemNotaFisc, &data_.cdsContaPagar,
          &data_.cdsDadosAdic, &data_.cdsTrabImposNFTot, &data_.cdsTrabItProImpos, &data_.cdsNFRelacAF})
        RecreateEmpty(*ds);

    InsertListRow();

    layout_.AjustaPanels(0);
    // The company edit can only take the focus once the record page shows again.
    ui_.pages.scbFormulario->SetVisible(true);
    ui_.pages.scbFormulario->SetVertScrollPosition(0);
    // The series edit's exit handler is detached while the focus moves to the company edit and
    // restored right after. If the series edit held the focus, its exit rule therefore does not
    // run against the blank new record.
    auto seriesExit = ui_.document.dbeSerie->OnExit;
    ui_.document.dbeSerie->OnExit = nullptr;
    if (ui_.header.dbeCdEmpresa->CanFocus()) ui_.header.dbeCdEmpresa->SetFocus();
    ui_.document.dbeSerie->OnExit = seriesExit;

    // The new posting has no code yet, and stContaPagar starts at "0".
    st.inCodigo = 0;
    st.stContaPagar = "0";
    HideColumn(*ui_.items.dbgItemProImpos, 3);
    HideColumn(*ui_.items.dbgImposNFTot, 2);
    HideColumn(*ui_.items.dbgItemProduto, 10);
    data_.cdsNotaFiscal.FieldByName("NRINSJURNF").SetEditMask(support::PictPess("I"));
    ui_.header.dbeNrInsJurNF->SetMaxLength(20);
    // Due dates are offered only when all three settings allow them. For example, IDUTILVENC "S"
    // and IDTRATAVENC "S" with IDLANCENTRVENC "N" leave the page disabled. The menu, when present,
    // follows the page.
    ui_.pages.tshVencimento->SetEnabled(FieldText(lookups_.qryTipoOperac, "IDUTILVENC") != "N" &&
                                        FieldText(data_.cdsParamDFE, "IDTRATAVENC") != "N" &&
                                        FieldText(data_.cdsParamDFE, "IDLANCENTRVENC") == "S");
    if (ui_.commands.mnuVencimentos)
        ui_.commands.mnuVencimentos->SetEnabled(ui_.pages.tshVencimento->Enabled());
    for (DBGrid* grid : {ui_.items.dbgItemProduto, ui_.items.dbgItemNotaFisc, ui_.transport.dbgItemSemNF})
        FirstColumnButton(*grid, ColumnButton::Ellipsis);
}

// The list row of a new posting: branch lookup's company, the branch in process, the code the server
// replaces on closing.
void PostingEditor::InsertListRow() {
    // The list dataset is created on first use, then one row is appended for the new posting.
    if (!data_.cdsRomaneioNF.Active()) data_.cdsRomaneioNF.CreateDataSet();
    const std::string company = FieldText(lookups_.qryFiliRece, "CDEMPRESA");
    data_.cdsRomaneioNF.Append();
    SetWhileEditing(data_.cdsRomaneioNF, "CDEMPRESA", company);
    SetWhileEditing(data_.cdsRomaneioNF, "CDFILIAL", support::zymora::FiliProc());
    SetWhileEditing(data_.cdsRomaneioNF, "NRLANCTONF", "NOVOCODIGO");
    SetWhileEditing(data_.cdsRomaneioNF, "CDTIPOOPER", FieldText(lookups_.qryTipoOperac, "CDTIPOOPER"));
    SetWhileEditing(data_.cdsRomaneioNF, "NMTIPOOPER", FieldText(lookups_.qryTipoOperac, "NMTIPOOPER"));
    SetWhileEditing(data_.cdsNotaFiscal, "CDEMPRESA", company);
    SetWhileEditing(data_.cdsNotaFiscal, "CDINSCESTA", FieldText(lookups_.qryFiliRece, "CDINSCESTA"));
    SetWhileEditing(data_.cdsNotaFiscal, "CDINSCMUNI", FieldText(lookups_.qryFiliRece, "CDINSCMUNI"));
    // An empty company skips this. When qryEmpresa already holds the company, nothing is redone;
    // otherwise ShowRowCompany runs first, and the name is read from qryEmpresa only after that
    // call.
    if (!company.empty() && FieldText(lookups_.qryEmpresa, "CDEMPRESA") != company) {
        list_.ShowRowCompany();
        const std::string name = FieldText(lookups_.qryEmpresa, "NMRAZSOCEMPR");
        SetWhileEditing(data_.cdsRomaneioNF, "NMRAZSOCEMPR", name);
        ui_.header.dbeNmEmpresa->SetText(name);
    }
}

// Every guard runs before any dataset enters edit: the inventory check when stock moves, the
// inactive-branch check, the release password and the manifestation question. A guard that throws
// leaves the posting in browse state.
void PostingEditor::Change() {
    ModuleState& st = Cli_dfe11000();
    ResetPostingTexts();
    accessKey_.boChaveManual = false;
    st.boSeqItProd = true;
    if (StockMoves())
        ValidaInventario(server_, ui_.branch.medCdFilial->Text(),
                         support::zymora::DataProc(ui_.branch.medCdFilial->Text()));
    header_.Vd_FiliInat();
    // The replication state is asked of the server only while the button is enabled; otherwise it
    // stays released from ResetPostingTexts.
    if (ui_.commands.sbtReplicDoc->Enabled()) {
        const bool replicated =
            GetVerifReplic(server_, loader_.PostingKey().first, FieldText(data_.cdsNotaFiscal, "NRLANCTONF"));
        ui_.commands.sbtReplicDoc->SetDown(replicated);
        ui_.commands.mnuReplicDoc->SetChecked(replicated);
    }
    // A failed release password is handled by ReleaseFailed and then rethrown, so Change stops and
    // the caller sees the same exception.
    try {
        release_.SenhaLiberacao();
    } catch (...) {
        ReleaseFailed();
        throw;
    }
    AskManifestation();

    st.stLista.clear();
    EnableBranchEditors(false);
    stGrupoFiscal.clear();
    st.stModDocFisc = FieldText(data_.cdsNotaFiscal, "CDMODDOCFISC");
    // On the due-dates page only the payables go into edit. The posting record stays in browse,
    // and boInsert and the focus are left as they were.
    if (frame_.form.pgcPadrao.ActivePage() == ui_.pages.tshVencimento) {
        data_.cdsContaPagar.Edit();
        return;
    }
    // Switching pages here does not go through the page control's own handler, so pgcPadraoChange
    // is called explicitly to load the record page.
    if (frame_.form.pgcPadrao.ActivePage() != &frame_.form.tshFormulario) {
        frame_.form.pgcPadrao.SetActivePage(&frame_.form.tshFormulario);
        loader_.pgcPadraoChange();
    }
    data_.cdsNotaFiscal.Edit();
    ui_.pages.scbFormulario->SetVertScrollPosition(0);
    // Include sets boInsert to true; from here on the record counts as an existing posting being
    // changed.
    st.boInsert = false;
    FocusAfterChange();
}

// The recipient's manifestation of the listed posting decides whether it may still be changed.
void PostingEditor::AskManifestation() {
    // Only the first character of IDSTATUSMANIF counts. With "1" or "4" the clerk confirms, and
    // any reply other than 10 aborts. With "2" or "3" an error is shown and Change always aborts.
    // Any other value, empty included, lets the change go on. For example, "4" fills BloqManif_Exc
    // with Manif8.
    const std::string manifestation = FieldText(data_.cdsRomaneioNF, "IDSTATUSMANIF").substr(0, 1);
    if (manifestation == "1" || manifestation == "4") {
        const std::string text =
            FillPercentS(frame_.form.msgPadrao.Msg("BloqManif_Exc"),
                         frame_.form.msgPadrao.Msg(manifestation == "1" ? "Manif4" : "Manif8"));
        if (support::MsgAlertEx(text, DialogType::Confirmation, {"Sim", "Não"}, "BloqManif_Exc") != 10)
            ThrowAbort();
    } else if (manifestation == "2" || manifestation == "3") {
        support::CurrentDialogs().ShowError(
            ErrorRequest{FillPercentS(frame_.form.msgPadrao.Msg("BloqManif_Alt"),
                                      frame_.form.msgPadrao.Msg(manifestation == "2" ? "Manif5" : "Manif6")),
                         {},
                         "BloqManif_Alt"});
        ThrowAbort();
    }
}

void PostingEditor::FocusAfterChange() {
    // The series edit is the fallback whenever the preferred control is missing or disabled;
    // nothing is focused if the chosen control cannot take the focus.
    auto focusOr = [this](Control* preferred) {
        Control* target =
            preferred && preferred->Enabled() ? preferred : static_cast<Control*>(ui_.document.dbeSerie);
        if (target->CanFocus()) target->SetFocus();
    };
    // Page 0 focuses the customer's registration, page 1 the supplier's, and any other page the
    // branch.
    switch (ui_.header.nbkDestino->PageIndex()) {
    case 0:
        focusOr(ui_.header.dbeNrInsJurClie);
        break;
    case 1:
        // A type whose supplier comes from the CPF/CNPJ runs the supplier rule before the focus moves on.
        if (!ui_.header.dbeNrInsJurNF->Enabled() && header_.TipoOper().IDINFCPFCNPJNF == "S")
            participants_.dbeNrInsJurNFExit();
        focusOr(ui_.header.dbeNrInsJurNF);
        break;
    default:
        focusOr(ui_.header.dbeCdFilial);
        break;
    }
}

void PostingEditor::Confirm() {
    ModuleState& st = Cli_dfe11000();
    st.stErroFech = "N";
    st.stLimitForn = "S";
    header_.Vd_FiliInat();
    stFechamento = "N";
    // A posting in edit whose status is "D" is refused with NF_Digit.
    if (InEdit(data_.cdsNotaFiscal) && FieldText(data_.cdsNotaFiscal, "IDSTATUS") == "D")
        support::MensErro(frame_.form.msgPadrao, "NF_Digit", true);
    LoadSupplierParams();
    // The value check runs once. On the first confirm, stVerifVrNF is set to "S" before the
    // refusal, so a second confirm skips it. ResetPostingTexts sets the flag back to "N" for the
    // next posting.
    if (st.stVerifVrNF == "N" && FieldText(data_.cdsParamForne, "IDREACONFVRNF") == "S" &&
        FieldText(data_.cdsNotaFiscal, "IDNFGERADAVIAXML") == "N") {
        st.stVerifVrNF = "S";
        Refuse(ui_.items.dbeVrNotaFisc, "Verif_Valor");
    }
    document_.Vd_ModDocFisc(false);
    // Pending exit rules run before the header rules, so these rules see what the exit rules set.
    RunPendingExit();
    ConfirmHeaderRules();

    // Both flags are cleared before closing; a true boHabEtiq below can then only come from
    // FechaNotaFiscal.
    boCancelaCpfCnpj = false;
    st.boHabEtiq = false;
    // Replication is offered only for a posting that was closed, with the number the server gave it.
    const bool offerReplication =
        !ui_.commands.sbtReplicDoc->Down() && FieldText(data_.cdsParamDFE, "IDAVNFNREPEN") == "S";
    // When closing fails, Confirm returns at once. The replication question, labels and the
    // cleanup below are skipped, and the edit state is left as the closing left it.
    if (!closing_.FechaNotaFiscal("0")) return;
    if (offerReplication &&
        support::ShowMsg(frame_.form.msgPadrao, "NF_NRepli", DialogType::Confirmation, mb::YesNo) == mr::Yes)
        CriaReplicacao();
    // Labels are generated only with an empty error list, an "O" receiving branch, boHabEtiq set
    // during closing and IDETIQPRODOL "S".
    if (!errors_.Existe_Erro() && FieldText(lookups_.qryFiliRece, "IDFUNCAOFILI") == "O" && st.boHabEtiq &&
        FieldText(data_.cdsParamDFE, "IDETIQPRODOL") == "S")
        CriaGeraEtiq();
    // After a successful closing, the label, key, XML and lot memories are reset for the next
    // posting.
    st.boConsEtiq = false;
    if (data_.cdsEtiqRegera.Active()) data_.cdsEtiqRegera.EmptyDataSet();
    layout_.AjustaPanels(0);
    ui_.document.dbeChaveAcesso->SetTag(0);
    if (data_.cdsItemProduto.Active()) data_.cdsItemProduto.First();
    st.boImpAFParaXML = false;
    st.stAuxiliaEntr = "S";
    boChaveAceita = false;
    accessKey_.boChaveManual = false;
    ClearLotMemory(st);
}

// The parameters are reloaded unless cdsParamForne already holds this supplier and the supplier
// string is filled. With an empty supplier, nothing is loaded and cdsParamForne keeps its rows.
void PostingEditor::LoadSupplierParams() {
    const std::string supplier = FieldText(lookups_.qryFornecedor, "CDFORNECED");
    if (FieldText(data_.cdsParamForne, "CDFORNECED") == supplier && !parameters_.SupplierString().empty())
        return;
    if (!supplier.empty()) parameters_.GetParamForn(supplier);
}

// Steps of the confirmation between the document model and the replication question.
void PostingEditor::ConfirmHeaderRules() {
    const ModuleState& st = Cli_dfe11000();
    // Checked only while the posting is in edit: the state registration must be in force on the
    // entry date.
    if (InEdit(data_.cdsNotaFiscal) &&
        !support::Verifica_Vigencia_Insc(FieldText(data_.cdsNotaFiscal, "CDINSCESTA"),
                                         FieldText(data_.cdsNotaFiscal, "CDEMPRESA"),
                                         data_.cdsNotaFiscal.FieldByName("DTENTRSAID").AsDateTime()))
        Refuse(ui_.document.dbdEntrSaid, "Insc_Vig");
    // For a type with IDNFESTCANC "S", text made only of spaces counts as empty.
    if (header_.TipoOper().IDNFESTCANC == "S" && text::Trim(ui_.document.dbeDescCFOp->Text()).empty())
        Refuse(ui_.document.dbeDescCFOp, "justInf");
    if (FieldText(data_.cdsNotaFiscal, "IDNFGERADAVIAXML") == "S" &&
        FieldText(data_.cdsParamDFE, "IDGERNFIGUALXML") == "S" && stErroNFE == "S")
        Refuse(ui_.document.dbeNumero, "ErroNFE");
    // A new supplier posting of an electronic type must come from an imported XML or an accepted
    // key when the supplier's parameters demand it. The record page is shown first so the number
    // edit can take the focus.
    if (FieldText(data_.cdsNotaFiscal, "IDORIGDESTNF") == "F" && header_.TipoOper().IDTIPOOPERELE == "S" &&
        FieldText(data_.cdsParamForne, "IDOBRIMPXMLNF") == "S" && !st.boNFImpNFe && st.boInsert &&
        !boChaveAceita) {
        frame_.form.pgcPadrao.SetActivePage(&frame_.form.tshFormulario);
        Refuse(ui_.document.dbeNumero, "Blq_NFe_ForXML");
    }
    // The recalculation and the key, remittance and transport validations follow the refusals
    // above.
    items_.Atualiza_Valores();
    accessKey_.Vd_ChaveAcesso();
    origin_.Vd_ForneNFRemessa(true);
    origin_.Vd_NumeroNFRemessa(true);
    transport_.vd_Transpor();
}

// A missing or unfocusable control still gets the error; only the focus move is skipped.
void PostingEditor::Refuse(Control* focus, const char* code) {
    if (focus && focus->CanFocus()) focus->SetFocus();
    support::MensErro(frame_.form.msgPadrao, code, true);
}

// The exit rule of the control left focused, which the command button's click does not leave.
void PostingEditor::RunPendingExit() {
    // Which controls count depends on the nbkCte page; the two collection-document controls count
    // on every page. Only these get DoExit, and nothing runs when no control has the focus.
    Control* focused = frame_.form.ActiveControl();
    if (!focused) return;
    const int ctePage = ui_.transport.nbkCte->PageIndex();
    const bool pending =
        (ctePage == 0 && (focused == ui_.transport.dbeIbgeDest || focused == ui_.transport.cbbTipoCte)) ||
        (ctePage == 1 && (focused == ui_.transport.dbeChaveRef || focused == ui_.transport.cbbFinEmisDoc ||
                          focused == ui_.transport.dbeIbgeNF3e)) ||
        focused == ui_.transport.cbbModDocArrec || focused == ui_.transport.dbeDocArrecad;
    if (pending) focused->DoExit();
}

void PostingEditor::Cancel() {
    ModuleState& st = Cli_dfe11000();
    st.stErroFech = "N";
    st.stLimitForn = "S";
    st.stModDocFisc.clear();
    // When a detail was cancelled, Cancel stops here, after the three resets above but before
    // anything else, and the posting stays in edit.
    if (CancelEditedDetail()) return;
    // Declining the question puts the posting back into edit and marks it changed; accepting, or a
    // clear boRetornoInscEsta, cancels the whole posting.
    if (st.boRetornoInscEsta &&
        support::ShowMsg(frame_.form.msgPadrao, "Cancel", DialogType::Confirmation, mb::YesNo) != mr::Yes) {
        data_.cdsNotaFiscal.Edit();
        st.boAlteraNF = true;
        boCancelaCpfCnpj = false;
    } else {
        Cancela();
        st.stIdNFImpAF = "N";
        st.stIDTPIJURFORN.clear();
        st.stNRINSJURFORN.clear();
        boCancelaCpfCnpj = true;
        st.boNFImpNFe = false;
        accessKey_.boChaveManual = false;
    }
    st.stTodos = "N";
    // An empty list in browse state leaves only inserting possible.
    if (data_.dtsRomaneioNF->State() == DataSetState::Browse && data_.cdsRomaneioNF.IsEmpty())
        DisableForInsert();
    st.boAlteraNumNF = false;
    if (data_.cdsEtiqRegera.Active()) data_.cdsEtiqRegera.EmptyDataSet();
    st.boConsEtiq = false;
    st.stInscEstaImp.clear();
    ClearLotMemory(st);
}

// Only the detail being edited is cancelled when the focus is on it; true when one was.
bool PostingEditor::CancelEditedDetail() {
    // The due-dates page is checked before the focused control. The cases are tried in order, and
    // a match whose dataset is not in edit does not stop the search. False sends Cancel on to the
    // whole posting.
    if (frame_.form.pgcPadrao.ActivePage() == ui_.pages.tshVencimento && InEdit(data_.cdsContaPagar)) {
        data_.cdsContaPagar.Cancel();
        return true;
    }
    Control* focused = frame_.form.ActiveControl();
    if (!focused) return false;
    const std::pair<bool, DataSet*> cases[] = {
        {focused->Tag() == kItemControlTag, &data_.cdsItemProduto},
        {focused == ui_.items.dbgItemEncargo, &data_.cdsItemEncargo},
        {focused == ui_.items.dbgDadosAdic, &data_.cdsDadosAdic},
        {focused == ui_.items.dbgItemProImpos, &data_.cdsTrabItProImpos},
        {focused == ui_.items.dbgItemNotaFisc || focused == ui_.transport.dbgItemSemNF,
         &data_.cdsItemNotaFisc},
        {focused == ui_.items.dbgImposNFTot, &data_.cdsTrabImposNFTot},
    };
    for (const auto& [matches, ds] : cases) {
        if (matches && InEdit(*ds)) {
            ds->Cancel();
            return true;
        }
    }
    return false;
}

} // namespace dfe::dfe11000
