// What follows the server's answer to a closing: the numbers taken over and the posting reloaded, or the
// marked rows restored and the errors shown; then the follow-up calls both share.
#include "dfe11000/closing/closing_flags.h"
#include "dfe11000/closing/closing_rules.h"
#include "dfe11000/closing/error_list.h"
#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_lookups.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/items/item_controls.h"
#include "dfe11000/items/item_rules.h"
#include "dfe11000/items/payables.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/posting/posting_editor.h"
#include "dfe11000/posting/posting_loader.h"
#include "dfe11000/server/server_gateway.h"
#include "platform/core/text.h"
#include "platform/net/check_result.h"
#include "platform/net/closing_calls.h"
#include "support/show_msg.h"
#include "support/zymora.h"

#include <optional>
#include <vector>

namespace dfe::dfe11000 {
namespace {

// The placeholder a posting number holds until the server gives one. Renumber and UpdateListRow
// replace only fields that still hold it, so a number the posting already has is never
// overwritten.
constexpr const char* kNewNumber = "NOVOCODIGO";

// An index at or past the column count is skipped, so a grid built with fewer columns is left as
// it is instead of reaching Column() out of range.
void ShowColumn(DBGrid& grid, int index) {
    if (grid.ColumnCount() > index) grid.Column(index).SetVisible(true);
}

} // namespace

// ---- Success

void ClosingRules::Succeeded() {
    // Runs when the answer left no error. It sets the close flag first, so the next run on this
    // posting asks for release again (ReleaseOrUndo returns early only while the flag is false).
    // It then takes over the server's numbers, merges the logs, reloads the posting and makes the
    // follow-up server calls.
    ModuleState& st = Cli_dfe11000();
    DataSet& rows = data_.cdsErrosFech;
    closingFlags_.boPedeSenhaFech = true;
    // Every closing row is looked at. A warning or "NOTAFISCAL" row refreshes the error and
    // warning lists, and an "NF_N_APROV" row shows the not-approved message.
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const std::string code = FieldText(rows, "CDERRO");
        if (code == net::closing_row::kWarning || code == "NOTAFISCAL") errors_.Atualiza_ErrosAvisos();
        if (code == "NF_N_APROV")
            support::ShowMsg(frame_.msgPadrao2, "NF_N_APROV", DialogType::Information, mb::Ok);
    }
    ShowTaxColumns();
    ErrorListRules& errors = errors_;
    // Both numbers are read from the closing rows before ClearLists empties them. Each is empty
    // when the server sent no such row.
    const std::string posting = errors.ClosingRowObject(net::closing_row::kPostingNumber);
    const std::string stockPosting = errors.ClosingRowObject(net::closing_row::kStockPosting);
    if (errors.HasClosingRow("V_Cod_Ben"))
        support::MsgAlertEx(frame_.msgPadrao2.Msg("Valid_Cod_Benef"), DialogType::Warning,
                            {frame_.msgPadrao2.Msg("BtnOK")}, "Valid_Cod_Benef");
    errors.ClearLists();
    // With no posting number in the answer, the header keeps whatever number it holds.
    if (!posting.empty()) Renumber(posting);

    const std::string& code = header_.CurrentType();
    // For type "11" with IDNFOUTRASNF "S", the item rows are fetched from the server when none are
    // loaded, or when the dataset is closed.
    if (code == "11" && (!data_.cdsItemProduto.Active() || data_.cdsItemProduto.IsEmpty()) &&
        FieldText(data_.cdsParamDFE, "IDNFOUTRASNF") == "S")
        loader_.GetItemProduto();
    // Merging makes the current rows the new baseline, so the next closing's DeltaOf carries only
    // edits made after this one. Inactive datasets are skipped.
    for (DataSet* ds : {&data_.cdsNotaFiscal, &data_.cdsItemProduto, &data_.cdsItemEncargo,
                        &data_.cdsContaPagar, &data_.cdsDadosAdic, &data_.cdsTrabItProImpos,
                        &data_.cdsTrabImposNFTot, &data_.cdsNFRelacAF, &data_.cdsItemNotaFisc})
        if (ds->Active()) ds->MergeChangeLog();

    // The list row takes the posting's key first: the loaders read the posting the list row names.
    UpdateListRow(stockPosting);
    PostingLoader& loader = loader_;
    loader.GetNotaFiscal();
    loader.GetItemProImpos();
    loader.GetImposNFTot();
    loader.GetDadosAdic();
    loader.AtualizaTabTrab();

    // The form returns to the form page. The state-change handler runs with boAlteraNF already
    // true, and the product-code column ends read-only with an ellipsis button.
    frame_.form.pgcPadrao.SetActivePage(&frame_.form.tshFormulario);
    st.boAlteraNF = true;
    editing_.dtsPadraoStateChange();
    if (GridColumn* codeColumn = itemUi_.dbgItemProduto->FindColumn("CDARVPROD")) {
        codeColumn->SetReadOnly(true);
        codeColumn->SetButtonStyle(ColumnButton::Ellipsis);
    }
    EnableBranchSelectors();
    errors_.EnableCommands(false);

    const DataSet& header = data_.cdsNotaFiscal;
    // Only the first character of the parameter counts: "SIM" calls, and an empty value gives ""
    // and no call.
    if (FieldText(data_.cdsParamDFE, "DSPARFILFIS").substr(0, 1) == "S")
        server_.Call(server_.netLancNFEntrada, net::kGeraArqExp,
                     net::CallArgs()
                         .Str(branchUi_.medCdFilial->Text())
                         .Date(header.FieldByName("DTENTRSAID").AsDateTime()));
    // The delivery set is emptied, or created, so the settlement call gets an empty delivery
    // packet beside the full item packet. It is emptied again afterwards, and boBaixaTotalAF is
    // reset so it applies to this one closing only.
    data_.cdsEntrega.EmptyOrCreateDataSet();
    server_.Call(server_.netLancNFEntrada, net::kGeraBaixaTotal,
                 net::CallArgs()
                     .Var(Variant(data_.cdsItemProduto.DataPacketBytes()))
                     .Var(Variant(data_.cdsEntrega.DataPacketBytes()))
                     .Bool(closingFlags_.boBaixaTotalAF)
                     .Str(FieldText(data_.cdsRomaneioNF, "CDFILIAL"))
                     .Str(FieldText(data_.cdsRomaneioNF, "NRLANCTONF")));
    data_.cdsEntrega.EmptyDataSet();
    closingFlags_.boBaixaTotalAF = false;

    // The occurrence call is made only for a return operation or type "16", only for a posting
    // inserted in this session, and only when the participant kind is not "L". Example:
    // IDOPERDEVONF "S", boInsert true and kind "F" call the server; the same with kind "L" does
    // not.
    if ((header_.TipoOper().IDOPERDEVONF == "S" || code == "16") && st.boInsert &&
        FieldText(header, "IDORIGDESTNF") != "L") {
        net::GetOcorrAtendArgs occurrence;
        occurrence.participantKind = FieldText(header, "IDORIGDESTNF");
        occurrence.customer = FieldText(header, "CDCLIENTE");
        occurrence.supplier = FieldText(header, "CDFORNECED");
        occurrence.issuingBranch = FieldText(header, "CDFILIEMIT");
        occurrence.relatedBranch = FieldText(data_.cdsItemNotaFisc, "CDFILIALIT");
        occurrence.relatedPosting = FieldText(data_.cdsItemNotaFisc, "NRLANCTONFIT");
        occurrence.branchInProcess = support::zymora::FiliProc();
        occurrence.operatorCode = support::zymora::Operador();
        occurrence.operatorName = support::zymora::Operador();
        occurrence.branch = FieldText(data_.cdsRomaneioNF, "CDFILIAL");
        occurrence.postingNumber = FieldText(data_.cdsRomaneioNF, "NRLANCTONF");
        server_.Call(server_.netLancNFEntrada, net::GetOcorrAtendArgs::kMethod, net::ToCallArgs(occurrence));
    }
    // boVencAF also makes GenerateMissingInstallments generate when IDGERAVENC is "N"; clearing it
    // limits that to the run that closed.
    st.boVencAF = false;
}

// The server's number replaces the placeholder wherever the posting still holds it.
void ClosingRules::Renumber(const std::string& posting) {
    // The header number and IDUTILVENC are written together, and only while the number is still
    // the placeholder. An edit already open is reused rather than started again.
    DataSet& header = data_.cdsNotaFiscal;
    if (FieldText(header, "NRLANCTONF") == kNewNumber) {
        if (!InEdit(header)) header.Edit();
        header.FieldByName("NRLANCTONF").SetAsString(posting);
        header.FieldByName("IDUTILVENC").SetAsString(FieldText(headerLookups_.qryTipoOperac, "IDUTILVENC"));
        header.Post();
    }
    // Item and payable renumbering run while the FlagDuring guard holds boAtuaNovoCod.
    const FlagDuring renumbering(Cli_dfe11000().boAtuaNovoCod, true, false);
    items_.Renumber(posting);
    payables_.Renumber(posting);
}

// Copies the closed header into the list row so the list matches the reloaded posting. Nothing is
// done when the list is closed, or when the row is not in edit and the list is empty.
void ClosingRules::UpdateListRow(const std::string& stockPosting) {
    DataSet& row = data_.cdsRomaneioNF;
    if (!row.Active()) return;
    ModuleState& st = Cli_dfe11000();
    const FlagDuring updating(st.boAtuaRoma, true, false);
    if (!InEdit(row)) {
        if (row.IsEmpty()) return;
        row.Edit();
    }
    const DataSet& header = data_.cdsNotaFiscal;
    for (const char* name :
         {"CDFILIAL", "NRLANCTONF", "DTENTRSAID", "CDSERIEENTR", "CDEMPRESA", "VRNOTAFISC", "CDFILIRECE",
          "IDTPIJURNF", "IDSTATUS", "NRINSJURNF", "IDENTRSAIDOP", "IDBLOQUEADO", "NRNOTAFISC", "CDTIPOOPER",
          "DTEMISSAO", "CDFILIEMIT", "IDORIGDESTNF", "IDNFGERADAVIAXML"}) {
        // A name missing from either dataset is skipped, so the list may carry only some of these
        // fields.
        Field* target = row.FindField(name);
        const Field* source = header.FindField(name);
        if (target && source) target->SetValue(source->Value());
    }
    // Names are shown in the list as wide as its column; a longer registered name is cut there.
    const auto copy = [&row](const char* name, const DataSet& from, const char* field) {
        if (Field* target = row.FindField(name))
            target->SetAsString(text::Left(FieldText(from, field), static_cast<size_t>(target->Size())));
    };
    copy("NMTIPOOPER", headerLookups_.qryTipoOperac, "NMTIPOOPER");
    copy("IDUTILVENC", headerLookups_.qryTipoOperac, "IDUTILVENC");
    copy("NMFILIAL", headerLookups_.qryFiliEmit, "NMFILIAL");
    copy("NMRAZSOCCLIE", headerLookups_.qryCliente, "NMRAZSOCCLIE");
    copy("NMRAZSOCFORN", headerLookups_.qryFornecedor, "NMRAZSOCFORN");
    // The stock number is taken only when the server sent one and the row still holds the
    // placeholder.
    if (!stockPosting.empty() && FieldText(row, "NRLANCESTQ") == kNewNumber)
        row.FieldByName("NRLANCESTQ").SetAsString(stockPosting);
    row.Post();
}

// ---- Failure

void ClosingRules::Failed() {
    // The rows removed before the call come back, still marked: the clerk sees what he marked.
    items_.RestoreMarkedRows();
    // Restores what the run removed and lays out the errors. The close flag is cleared, so the
    // next run does not ask for release; with boBaseMensal set, the edit is cancelled.
    errors_.MontaErrosVisual();
    ShowTaxColumns();
    closingFlags_.boPedeSenhaFech = false;
    errors_.mnuErrosLancClick();
    if (closingFlags_.boBaseMensal) editing_.Cancel();
}

void ClosingRules::ShowTaxColumns() {
    // Column 10 of the product grid is always shown. For types "07", "09" and "10" the two tax
    // grids are left untouched.
    ShowColumn(*itemUi_.dbgItemProduto, 10);
    if (OneOf(header_.CurrentType(), {"07", "09", "10"})) return;
    ShowColumn(*itemUi_.dbgItemProImpos, 3);
    ShowColumn(*itemUi_.dbgImposNFTot, 2);
}

void ClosingRules::EnableBranchSelectors() {
    // The branch selectors are enabled only when ModuFili() is false and the header is not in
    // edit.
    const bool free = !support::zymora::ModuFili() && !InEdit(data_.cdsNotaFiscal);
    for (Control* c :
         {static_cast<Control*>(branchUi_.medCdFilial), static_cast<Control*>(branchUi_.btpFilial),
          static_cast<Control*>(branchUi_.lblFilial)})
        c->SetEnabled(free);
}

// ---- Both

void ClosingRules::Tail() {
    // Runs after both outcomes. It clears the item list, locks the code columns and gives the
    // follow-up offers, each of which fires once per run.
    ModuleState& st = Cli_dfe11000();
    ClosingFlags& flags = closingFlags_;
    st.stlItemNF.clear();
    // When the list row is being edited while the header sits in browse, the header is put into
    // edit as well.
    if (InEdit(data_.cdsRomaneioNF) && data_.cdsNotaFiscal.State() == DataSetState::Browse)
        data_.cdsNotaFiscal.Edit();
    for (DBGrid* grid : {itemUi_.dbgItemNotaFisc, transportUi_.dbgItemSemNF, itemUi_.dbgItemProduto}) {
        // Column 1 of the product grid and column 0 of the others are locked; a grid with too few
        // columns is skipped.
        const int index = grid == itemUi_.dbgItemProduto ? 1 : 0;
        if (grid->ColumnCount() <= index) continue;
        grid->Column(index).SetReadOnly(true);
        grid->Column(index).SetButtonStyle(ColumnButton::Ellipsis);
    }
    EnableBranchSelectors();

    const DataSet& header = data_.cdsNotaFiscal;
    const DataSet& row = data_.cdsRomaneioNF;
    // The three keys are joined with "|". Example: branch 1, posting 123 and company 5 give
    // "1|123|5" for Ger03600.
    const std::string listArgs =
        FieldText(row, "CDFILIAL") + "|" + FieldText(row, "NRLANCTONF") + "|" + FieldText(row, "CDEMPRESA");
    // Prepare sets stOfereceRateio to "S", and it is set to "N" here before the question is asked.
    // So the offer, and the approval call nested in it, come at most once per run.
    if (FieldText(headerLookups_.qryTipoOperac, "IDREARATMANNF") == "S" && flags.stOfereceRateio == "S") {
        flags.stOfereceRateio = "N";
        if (support::ShowMsg(frame_.msgPadrao2, "Rat_Manual", DialogType::Confirmation, mb::YesNo) == mr::Yes)
            support::zymora::LoadBPL("Ger03600", listArgs);
        if (FieldText(data_.cdsParamGeral, "IDPERAPROVNFXML") == "S" &&
            FieldText(header, "IDNFGERADAVIAXML") == "S") {
            net::AprovaNotaFiscalArgs approval;
            approval.branch = FieldText(header, "CDFILIAL");
            approval.postingNumber = FieldText(header, "NRLANCTONF");
            approval.receivingBranch = FieldText(header, "CDFILIRECE");
            approval.operatorCode = support::zymora::Operador();
            approval.branchInProcess = support::zymora::FiliProc();
            approval.company = FieldText(header, "CDEMPRESA");
            approval.supplier = FieldText(header, "CDFORNECED");
            approval.operationType = FieldText(header, "CDTIPOOPER");
            CallOptions options;
            options.busyText = frame_.msgPadrao2.Msg("AprovaNF");
            const Variant approved =
                server_.Call(server_.netLancNFEntrada, net::AprovaNotaFiscalArgs::kMethod,
                             net::ToCallArgs(approval), options);
            if (!approved.AsBoolean())
                support::ShowMsg(frame_.msgPadrao2, "NF_N_APROV", DialogType::Information, mb::Ok);
        }
    }
    // apportionByHand_ holds the apportionB value written back by the closing call; "S" opens the
    // same apportionment module without asking.
    if (flags.stErrosExibidos == "N") {
        flags.stErrosExibidos = "S";
        if (apportionByHand_ == "S") support::zymora::LoadBPL("Ger03600", listArgs);
    }
    if (FieldText(data_.cdsParamDFE, "IDAVNFNOCORR") == "S" && flags.boAvisaOcorrencia)
        support::zymora::LoadBPL("GQL00800", "||");

    // Whatever the analysis version says, the posting stays closed: an error is shown, not thrown.
    CallOptions quiet;
    // With checkResult off, an error answer comes back as a value. Its text then goes through the
    // same comparisons as a normal answer: "ok" and "nada" are silent, "sem_vigencia" gets its own
    // message, and any other text goes to MensErro.
    quiet.checkResult = false;
    const Variant version = server_.Call(
        server_.netLancNFEntrada, net::kGetVersaoAna,
        net::CallArgs().Str(FieldText(row, "NRLANCTONF")).Str(branchUi_.medCdFilial->Text()), quiet);
    const std::optional<std::string> refusal = net::ErrorAnswerText(version);
    const std::string answer = refusal ? *refusal : version.AsString();
    if (answer == "sem_vigencia") {
        support::ShowMsg(frame_.msgPadrao2, "sem_vigencia", DialogType::Information, mb::Ok);
    } else if (answer != "ok" && answer != "nada") {
        support::MensErro(answer, false);
    }
    // These are the same resets Abandoned makes; the posting now counts as an existing one, not a
    // new insert.
    st.boAlteraNF = true;
    st.boInsert = false;
    st.boAtuaNovoCod = false;
    st.boAlteraNumNF = false;
}

} // namespace dfe::dfe11000
