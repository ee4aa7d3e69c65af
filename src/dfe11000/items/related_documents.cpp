// The related documents of a posting and the lots of an imported invoice's items.
#include "dfe11000/items/related_documents.h"
#include "dfe11000/items/detail_deletion.h"

#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_lookups.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/items/item_controls.h"
#include "dfe11000/items/item_rules.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/posting/posting_loader.h"
#include "dfe11000/server/server_gateway.h"
#include "platform/core/abort.h"
#include "platform/core/text.h"
#include "platform/data/handler_guard.h"
#include "platform/net/connection_references.h"
#include "platform/net/origin_calls.h"
#include "support/consiste.h"
#include "support/current_dialogs.h"
#include "support/pesq_lista.h"
#include "support/show_msg.h"

#include <algorithm>

namespace dfe::dfe11000 {
namespace {

// The constructor adds these to the form's message list; each entry starts with the code that
// Refuse, MensErro and Msg look up, such as "Lanc_Inf" or "Nota".
const std::vector<std::string> kMessages = {
    "Lanc_Inf|Lançamento deve ser informado.",
    "Lanc_Cad|Lançamento não cadastrado.",
    "Lanc_JCad|Lançamento já informado.",
    "Lanc_CVenc|Entrada sem nota fiscal informada possui cobrança independente.",
    "Lanc_Inv05|Lançamento de simples remessa já cobrado anteriormente em outro documento.",
    "Lanc_Inv11|Lançamento sem nota fiscal já incluído em outro documento.",
    "Nota|Notas Fiscais|Não há notas fiscais cadastradas.",
    "Excl_Items|Confirma exclusão d%s ?",
    "cdsItemNotaFisc|o item",
    "Lote_Inf|Lote deve ser informado.",
};

// A reference key: branch (4), " - ", posting number (10).
constexpr size_t kKeyWidth = 17;
// Width of a posting number: the longest bare number CheckTypedReference accepts, the width it
// adjusts one to, and the length it slices from offset 7 of a key.
constexpr size_t kNumberWidth = 10;

// Empty when from lies past the end; substr clips count at the end, so Slice("0001 - 12", 7, 10)
// gives "12".
std::string Slice(const std::string& text, size_t from, size_t count) {
    return from < text.size() ? text.substr(from, count) : std::string();
}

// The key a stored row names: its reference text, or its branch and posting when a load left it empty.
std::string RowKey(const DataSet& rows) {
    const std::string key = text::Trim(FieldText(rows, "LANCAMENTO"));
    if (!key.empty()) return key;
    const std::string posting = FieldText(rows, "NRLANCTONFIT");
    // For example, branch "0001" and posting "0000000123" give "0001 - 0000000123"; a row with
    // neither reference nor posting gives an empty key.
    return posting.empty() ? std::string() : FieldText(rows, "CDFILIALIT") + " - " + posting;
}

// A row's sequence number; 0 when it holds none.
int SequenceOf(const std::string& text) {
    const std::string sequence = text::Trim(text);
    // More than nine digits gives 0, so std::stoi cannot overflow an int; " 012 " gives 12, while
    // "12a" or blank text give 0.
    if (sequence.empty() || sequence.size() > 9 ||
        !std::all_of(sequence.begin(), sequence.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stoi(sequence);
}

// The candidate's document into the related row. The supplier's name is only shown: the candidates list it
// wider than the row keeps it, so it is cut to the row's width, as a loaded row's is.
void CopyDocument(DataSet& related, const DataSet& candidates) {
    related.FieldByName("CDFILIALIT").SetAsString(FieldText(candidates, "CDFILIAL"));
    related.FieldByName("NRLANCTONFIT").SetAsString(FieldText(candidates, "NRLANCTONF"));
    related.FieldByName("CDSERIEENTR").SetAsString(FieldText(candidates, "CDSERIEENTR"));
    related.FieldByName("NRNOTAFISC").SetAsString(FieldText(candidates, "NRNOTAFISC"));
    Field& name = related.FieldByName("NMRAZSOCFORN");
    name.SetAsString(text::Left(FieldText(candidates, "NMRAZSOCFORN"), static_cast<size_t>(name.Size())));
    related.FieldByName("VRNOTAFISC").SetValue(candidates.FieldByName("VRNOTA").Value());
}

} // namespace

RelatedDocumentRules::RelatedDocumentRules(const Parts& parts)
    : frame_(parts.frame), server_(parts.server), data_(parts.data), ui_(parts.ui), branchUi_(parts.branchUi),
      headerUi_(parts.headerUi), originUi_(parts.originUi), transportUi_(parts.transportUi),
      headerLookups_(parts.headerLookups), header_(parts.header), items_(parts.items), loader_(parts.loader) {
    // The codes must be on the list before any check refuses or the search asks for its title.
    frame_.form.msgPadrao.AddLines(kMessages);
}

// Both grids' reference buttons open the same search. The supplier items grid keeps the OnEnter
// handler it had when Wire ran and calls it before selecting its column.
void RelatedDocumentRules::Wire() {
    DataSet& related = data_.cdsItemNotaFisc;
    related.BeforeInsert = [this](DataSet&) { cdsItemNotaFiscBeforeInsert(); };
    related.OnNewRecord = [this](DataSet&) { cdsItemNotaFiscNewRecord(); };
    related.BeforePost = [this](DataSet&) { cdsItemNotaFiscBeforePost(); };
    related.AfterPost = [this](DataSet&) { cdsItemNotaFiscAfterPost(); };
    related.AfterCancel = [this](DataSet&) { cdsItemNotaFiscAfterCancel(); };
    related.BeforeDelete = [this](DataSet&) { cdsItemNotaFiscBeforeDelete(); };
    ui_.dbgItemNotaFisc->OnEditButtonClick = [this](Component&) { dbgItemNotaFiscEditButtonClick(); };
    transportUi_.dbgItemSemNF->OnEditButtonClick = [this](Component&) { dbgItemNotaFiscEditButtonClick(); };
    transportUi_.dbgItemSemNF->OnColExit = [this](Component&) { dbgItemSemNFColExit(); };
    ui_.dbgItemsNFForn->OnEnter = [this, previous = ui_.dbgItemsNFForn->OnEnter](Component& sender) {
        if (previous) previous(sender);
        dbgItemsNFFornEnter();
    };
}

std::string RelatedDocumentRules::OperationCode() const {
    const std::string typed = text::Trim(headerUi_.dbeCdTipoOper->Text());
    // The operation typed in the header wins; blank text falls back to the header's current type.
    return typed.empty() ? header_.CurrentType() : typed;
}

DBGrid* RelatedDocumentRules::ActiveGrid() const {
    // Any active control other than the related documents grid counts as the grid of entries
    // without invoice.
    return frame_.form.ActiveControl() == ui_.dbgItemNotaFisc ? ui_.dbgItemNotaFisc
                                                              : transportUi_.dbgItemSemNF;
}

void RelatedDocumentRules::ShowReferenceButton(bool shown) {
    DBGrid* grid = ActiveGrid();
    // Column 0 is the reference column; a grid with no columns is left alone.
    if (grid->ColumnCount() == 0) return;
    GridColumn& reference = grid->Column(0);
    reference.SetButtonStyle(shown ? ColumnButton::Ellipsis : ColumnButton::None);
    // The grid of entries without invoice keeps its reference column open to typing.
    if (grid != transportUi_.dbgItemSemNF || shown) reference.SetReadOnly(!shown);
}

// ---- Rows started and finished

void RelatedDocumentRules::cdsItemNotaFiscBeforeInsert() {
    ShowReferenceButton(true);
    // Only when the grid of entries without invoice has columns and is off its first column.
    if (transportUi_.dbgItemSemNF->ColumnCount() > 0 && transportUi_.dbgItemSemNF->SelectedIndex() != 0) {
        // Moving to the first column is no exit of a row being typed.
        DetachedHandler<NotifyEvent> quiet(transportUi_.dbgItemSemNF->OnColExit);
        transportUi_.dbgItemSemNF->SetSelectedIndex(0);
    }
}

int RelatedDocumentRules::HighestSequence() const {
    DataSet& rows = data_.cdsItemNotaFisc;
    int highest = 0;
    // Reads every stored row by record number; a row without a numeric sequence counts as 0, so an
    // empty list gives 0.
    for (int recNo = 1; recNo <= rows.RecordCount(); ++recNo) {
        rows.ReadRecordAt(recNo,
                          [&] { highest = std::max(highest, SequenceOf(FieldText(rows, "NRSEQUITNOTA"))); });
    }
    return highest;
}

void RelatedDocumentRules::cdsItemNotaFiscNewRecord() {
    const DataSet& header = data_.cdsNotaFiscal;
    // A row started while the header is not in edit keeps these fields empty.
    if (!InEdit(header)) return;
    DataSet& related = data_.cdsItemNotaFisc;
    related.FieldByName("CDFILIAL").SetAsString(FieldText(header, "CDFILIAL"));
    related.FieldByName("NRLANCTONF").SetAsString(FieldText(header, "NRLANCTONF"));
    // After the highest number in use too: typed rows and loaded postings do not count in inCodiItemNF.
    const int next = std::max(Cli_dfe11000().inCodiItemNF, HighestSequence()) + 1;
    // For example, inCodiItemNF 3 with 5 as the highest in use gives 6, adjusted by
    // support::Ajusta to width 3.
    related.FieldByName("NRSEQUITNOTA").SetAsString(support::Ajusta(std::to_string(next), 3));
    if (ui_.dbgItemNotaFisc->FindColumn("NRLANCTONFIT"))
        ui_.dbgItemNotaFisc->SetSelectedField("NRLANCTONFIT");
}

void RelatedDocumentRules::cdsItemNotaFiscBeforePost() {
    // Operation "01" posts rows unchecked; any other runs the full check, whose refusal throws an
    // abort that stops the post.
    if (OperationCode() != "01") Vd_ItemNotaFisc();
}

void RelatedDocumentRules::cdsItemNotaFiscAfterPost() {
    ShowReferenceButton(false);
    int& counter = Cli_dfe11000().inCodiItemNF;
    // The counter is raised to the posted row's number, so the next new row starts after it.
    counter = std::max(counter, SequenceOf(FieldText(data_.cdsItemNotaFisc, "NRSEQUITNOTA")));
}

void RelatedDocumentRules::cdsItemNotaFiscAfterCancel() {
    ShowReferenceButton(false);
    // After a cancel the cursor moves back one row.
    data_.cdsItemNotaFisc.Prior();
}

void RelatedDocumentRules::cdsItemNotaFiscBeforeDelete() {
    // Deletions started from any other control go ahead without a question; on a stored posting a
    // silent abort stops them, and on a new posting the clerk is asked to confirm.
    if (frame_.form.ActiveControl() != ui_.dbgItemNotaFisc) return;
    if (!Cli_dfe11000().boInsert) ThrowAbort();
    ConfirmDetailDeletion(frame_, data_.cdsNotaFiscal, data_.cdsItemNotaFisc);
}

void RelatedDocumentRules::StartRow() {
    DataSet& related = data_.cdsItemNotaFisc;
    if (!related.Active()) related.CreateDataSet();
    related.Append();
}

// ---- Choosing in the search

void RelatedDocumentRules::LoadCandidates(const std::string& kind) {
    const DataSet& header = data_.cdsNotaFiscal;
    net::GetItemNFArgs args;
    args.branch = text::Trim(branchUi_.medCdFilial->Text());
    args.kind = kind;
    // Origin "C" or "F" names the issuer by person type and registration number; any other origin
    // names it by the issuing branch.
    if (OneOf(FieldText(header, "IDORIGDESTNF"), {"C", "F"})) {
        args.issuer.personType = FieldText(header, "IDTPIJURNF");
        args.issuer.number = FieldText(header, "NRINSJURNF");
    } else {
        args.issuer.issuingBranch = FieldText(header, "CDFILIEMIT");
    }
    // A stored posting being changed still names what it named: those rows stay its candidates.
    if (!Cli_dfe11000().boInsert) args.postingNumber = FieldText(header, "NRLANCTONF");
    args.every = "T";
    // The answer replaces cdsItemNF, where the search and CheckTypedReference look keys up.
    data_.cdsItemNF.SetData(
        server_.Call(server_.netLancNFEntrada, args.kMethod, [&args] { return net::ToCallArgs(args); }));
}

void RelatedDocumentRules::dbgItemNotaFiscEditButtonClick() {
    DataSet& related = data_.cdsItemNotaFisc;
    // Kind "04" for operation "05", "10" for any other.
    LoadCandidates(OperationCode() == "05" ? "04" : "10");
    std::string& chosen = Cli_dfe11000().stLista;
    chosen.clear();
    // When the search is abandoned, a row being typed is cancelled so no blank row remains.
    if (!support::PesquisaListaMsg(*data_.dtsItemNF, "DSLANCAMENTO", frame_.form.msgPadrao.Msg("Nota"),
                                   chosen, 0)) {
        if (InEdit(related)) related.Cancel();
        return;
    }
    // Unfiltered so that the Locate in AddChosen searches every candidate.
    data_.cdsItemNF.SetFiltered(false);
    // The row opened by the button is dropped; AddChosen appends one row for each chosen document.
    if (InEdit(related)) related.Cancel();
    AddChosen(chosen);
}

void RelatedDocumentRules::AddChosen(const std::string& selection) {
    DataSet& candidates = data_.cdsItemNF;
    DataSet& related = data_.cdsItemNotaFisc;
    if (!related.Active()) related.CreateDataSet();
    // The selection is read as entries of one separator character and a 17-character key: at 0 the
    // key is characters 1 to 17, the next entry starts at 18, and the loop ends once fewer than
    // two characters remain. Keys not among the candidates are skipped.
    for (size_t at = 0; selection.size() - at > 1; at = std::min(selection.size(), at + 1 + kKeyWidth)) {
        const std::string key = Slice(selection, at + 1, kKeyWidth);
        if (!candidates.Locate("DSLANCAMENTO", Variant(key))) continue;
        const std::string branch = FieldText(candidates, "CDFILIAL");
        const std::string posting = FieldText(candidates, "NRLANCTONF");
        bool present = false;
        {
            // BeforePost is detached during the search, so a post the search may cause does not
            // run the row check.
            DetachedHandler<DataSet::Handler> quiet(related.BeforePost);
            present = related.Locate("CDFILIALIT;NRLANCTONFIT", {Variant(branch), Variant(posting)});
        }
        // A document already related is not added twice; a row left open is cancelled.
        if (present) {
            if (InEdit(related)) related.Cancel();
            continue;
        }
        if (!InEdit(related)) related.Append();
        related.FieldByName("LANCAMENTO").SetAsString(FieldText(candidates, "DSLANCAMENTO"));
        CopyDocument(related, candidates);
        // This post goes through BeforePost, so each added row is checked like a typed one.
        related.Post();
    }
}

// ---- Checking a row

void RelatedDocumentRules::dbgItemSemNFColExit() {
    // Leaving a column of the grid of entries without invoice checks the row being typed at once,
    // not only when it is posted.
    if (InEdit(data_.cdsItemNotaFisc)) Vd_ItemNotaFisc();
}

void RelatedDocumentRules::dbgItemsNFFornEnter() {
    // Entering the supplier items grid selects its fifth column when it has one.
    if (ui_.dbgItemsNFForn->ColumnCount() > 4) ui_.dbgItemsNFForn->SetSelectedIndex(4);
}

void RelatedDocumentRules::Refuse(const char* code) {
    // Shows the record page, focuses the grid of the operation ("05" or "11", no grid otherwise),
    // reopens the edit of a non-empty list so the clerk can correct it, shows the message and
    // aborts; it never returns.
    loader_.ShowRecordPage();
    const std::string operation = OperationCode();
    FocusIfPossible(operation == "05"   ? ui_.dbgItemNotaFisc
                    : operation == "11" ? transportUi_.dbgItemSemNF
                                        : nullptr);
    DataSet& related = data_.cdsItemNotaFisc;
    if (related.Active() && !InEdit(related) && !related.IsEmpty()) related.Edit();
    support::MensErro(frame_.form.msgPadrao, code, true);
    ThrowAbort();
}

void RelatedDocumentRules::Vd_ItemNotaFisc() {
    const std::string code = OperationCode();
    // Candidates are reloaded before any check: kind "04" for "05", "10" for "11", empty for other
    // codes.
    LoadCandidates(code == "05" ? "04" : code == "11" ? "10" : "");
    DataSet& related = data_.cdsItemNotaFisc;
    if (!related.Active() || !InEdit(related)) return;
    const bool origin = OneOf(code, {"03", "14"});
    const bool isReturn = header_.TipoOper().IDOPERDEVONF == "S";
    // Neither an origin code nor a return: a typed reference is required and checked against the
    // server.
    if (!origin && !isReturn) {
        if (text::Trim(FieldText(related, "LANCAMENTO")).empty()) Refuse("Lanc_Inf");
        CheckTypedReference(code);
        return;
    }
    const bool unnamed =
        FieldText(related, "CDFILIALIT").empty() && FieldText(related, "NRLANCTONFIT").empty();
    if (!origin) {
        // With rbtUnica checked, the single origin is taken when the outgoing list has exactly one
        // row or when the row names none.
        if (originUi_.rbtUnica->Checked()) {
            if (data_.cdsNFOrigSaid.RecordCount() == 1 || unnamed) TakeOrigin(data_.cdsNFOrigSaid);
        } else if (unnamed) {
            // A row that already names its origin keeps it: the list's current row may be another one.
            TakeOrigin(data_.cdsNFOrigLista);
        }
        return;
    }
    // For "03" and "14" the origin invoice number must be typed in the origin panel.
    if (text::Trim(originUi_.dbeNrNotaFisc->Text()).empty()) Refuse("Lanc_Inf");
    if (unnamed) TakeOrigin(data_.cdsNFOrigem);
}

void RelatedDocumentRules::TakeOrigin(const DataSet& origin) {
    // An inactive or empty origin leaves the row as it is.
    if (!origin.Active() || origin.IsEmpty()) return;
    DataSet& related = data_.cdsItemNotaFisc;
    related.FieldByName("CDFILIALIT").SetAsString(FieldText(origin, "CDFILIAL"));
    related.FieldByName("NRLANCTONFIT").SetAsString(FieldText(origin, "NRLANCTONF"));
}

void RelatedDocumentRules::CheckTypedReference(const std::string& code) {
    DataSet& related = data_.cdsItemNotaFisc;
    std::string key = text::Trim(FieldText(related, "LANCAMENTO"));
    if (key.find('-') == std::string::npos) {
        // A bare posting number of the branch; one longer than any posting number names none.
        if (text::Length(key) > kNumberWidth) Refuse("Lanc_Cad");
        std::string branch = FieldText(data_.cdsNotaFiscal, "CDFILIAL");
        if (branch.empty()) branch = text::Trim(branchUi_.medCdFilial->Text());
        // For example, "123" typed on branch "0001" becomes "0001 - " and "123" adjusted to 10
        // characters; the branch comes from the header, or from the branch panel when the header
        // has none.
        key = branch + " - " + support::Ajusta(key, static_cast<int>(kNumberWidth));
    }
    // Branch from the first four characters, posting from offset 7, after the " - ".
    const net::CallArgs keyArgs = net::CallArgs().Str(Slice(key, 0, 4)).Str(Slice(key, 7, kNumberWidth));
    if (code == "11") {
        data_.cdsValidCntPagar.SetData(server_.Call(server_.netLancNFEntrada, "GetValidCntPagar", keyArgs));
        // Any row returned refuses the entry.
        if (!data_.cdsValidCntPagar.IsEmpty()) Refuse("Lanc_CVenc");
    }
    // The full key is written back before the server check, so a refused row shows the form that
    // was checked.
    related.FieldByName("LANCAMENTO").SetAsString(key);
    data_.cdsValidItNF.SetData(server_.Call(server_.netLancNFEntrada, "GetValidItNF", keyArgs));
    if (data_.cdsValidItNF.IsEmpty()) Refuse("Lanc_Cad");

    DataSet& candidates = data_.cdsItemNF;
    // A key the server knows but the candidates lack is refused for "05" and "11"; under other
    // codes the row keeps its key without the document's fields.
    if (!candidates.Locate("DSLANCAMENTO", Variant(key))) {
        if (code == "05") Refuse("Lanc_Inv05");
        if (code == "11") Refuse("Lanc_Inv11");
        return;
    }
    if (NamedByAnotherRow(key)) Refuse("Lanc_JCad");
    CopyDocument(related, candidates);
}

// The other rows as they are stored: the row being changed is not compared with its stored self, so
// checking it twice, retyping it or cancelling it never blocks its key.
bool RelatedDocumentRules::NamedByAnotherRow(const std::string& key) const {
    DataSet& related = data_.cdsItemNotaFisc;
    // Only a row in Edit is skipped by its record number; in any other state current is 0 and
    // every stored row is compared.
    const int current = related.State() == DataSetState::Edit ? related.RecNo() : 0;
    bool found = false;
    for (int recNo = 1; recNo <= related.RecordCount() && !found; ++recNo) {
        if (recNo == current) continue;
        // RowKey's fallback lets rows loaded with an empty reference compare by branch and
        // posting.
        related.ReadRecordAt(recNo, [&] { found = RowKey(related) == key; });
    }
    return found;
}

// ---- Lots after an import

void RelatedDocumentRules::PreencheLote() {
    const DataSet& params = data_.cdsParamDFE;
    const ModuleState& state = Cli_dfe11000();
    const bool useLot = FieldText(params, "IDUTILLOTE") == "S";
    if (!useLot && FieldText(params, "IDUTILALMOX") != "S") return;
    // Runs only when stSugAlmox is "N", or "S" with lots in use.
    if (state.stSugAlmox != "N" && !(state.stSugAlmox == "S" && useLot)) return;
    // Both server connections are referenced for the whole loop, which calls them for each item.
    net::ConnectionReference postingHold(server_.References(), server_.netLancNFEntrada);
    net::ConnectionReference stockHold(server_.References(), server_.netEstoque);
    DataSet& items = data_.cdsItemProduto;
    if (!items.Active()) return;
    // Walks from the current item to the end; each item still in edit is posted before moving on,
    // and a false from FillItemLot stops the batch with that item left as it is.
    while (!items.IsEmpty() && !items.Eof()) {
        if (!FillItemLot()) return;
        if (InEdit(items)) items.Post();
        items.Next();
    }
}

bool RelatedDocumentRules::LotControlled() {
    const DataSet& items = data_.cdsItemProduto;
    // One server request for each call, with the item's moving branch and stock product; the item
    // is lot controlled when IDUTCTRLLOTE is "S".
    data_.cdsVerifLote.SetData(server_.Call(
        server_.netLancNFEntrada, "GetProdFili",
        net::CallArgs().Str(FieldText(items, "CDFILIMOVI")).Str(FieldText(items, "CDPRODESTO"))));
    return FieldText(data_.cdsVerifLote, "IDUTCTRLLOTE") == "S";
}

// The lot the item's authorization gave it; empty without authorizations.
std::string RelatedDocumentRules::AuthorizationLot() const {
    DataSet& authorized = data_.cdsItemAutF;
    // Without the product and lot fields there is nothing to search.
    if (!authorized.Active() || !authorized.FindField("CDPRODUTO") || !authorized.FindField("NRLOTEESTQ"))
        return {};
    const std::string product = FieldText(data_.cdsItemProduto, "CDPRODUTO");
    const std::string brand = FieldText(data_.cdsItemProduto, "CDMARCA");
    // The brand joins the search only when the item has one and the authorizations carry a brand
    // field; otherwise the product alone is searched.
    const bool found = !brand.empty() && authorized.FindField("CDMARCA")
                           ? authorized.Locate("CDPRODUTO;CDMARCA", {Variant(product), Variant(brand)})
                           : authorized.Locate("CDPRODUTO", Variant(product));
    return found ? text::Trim(FieldText(authorized, "NRLOTEESTQ")) : std::string();
}

bool RelatedDocumentRules::FillItemLot() {
    DataSet& items = data_.cdsItemProduto;
    const DataSet& params = data_.cdsParamDFE;
    ModuleState& state = Cli_dfe11000();
    const bool useLot = FieldText(params, "IDUTILLOTE") == "S";
    // The lot too: another item's lot of the invoice must not be proposed for this one.
    state.stLoteProdXML.clear();
    state.stValLoteProdXML = DateTime();
    state.stFabLoteProdXML = DateTime();
    // Lot-controlled items, with lots in use, get "N" and are asked below; the others get the
    // default placement and "S". Without this parameter, stSugAlmoEstPr keeps the value it had.
    if (FieldText(params, "IDSUGALMLOESTPR") == "S") {
        state.stSugAlmoEstPr = "S";
        if (useLot && LotControlled())
            state.stSugAlmoEstPr = "N";
        else
            items_.SuggestDefaultPlacement();
    }
    // Without stock control, or with a suggested placement, the item ends here; "N" reaches this
    // branch only without stock control and clears the lot.
    if (FieldText(params, "IDCTRLESTQ") != "S" || state.stSugAlmoEstPr != "N") {
        if (state.stSugAlmoEstPr == "N") {
            items_.ClearLot();
        }
        return true;
    }
    const std::string updatesStock = FieldText(headerLookups_.qryTipoOperac, "IDATUESTTPOP");
    // Items without lot control, or with lots not in use, lose their lot; the placement dialog is
    // asked only when the operation updates stock ("S"), and its answer is the result.
    if (!LotControlled() || !useLot) {
        items_.ClearLot();
        return updatesStock != "S" || items_.PlacementDialog(true);
    }
    // The lot of the imported invoice is read first; a lot from an authorization then overrides it
    // without a dialog.
    items_.ReadXmlLot();
    const std::string authorizedLot = AuthorizationLot();
    if (!authorizedLot.empty()) {
        items_.SetLot(authorizedLot);
        return true;
    }
    // Asked again for the same item until it has its lot; abandoning the dialog ends the batch.
    for (;;) {
        if (!InEdit(items)) items.Edit();
        {
            FlagDuring noLot(state.boLote, false, true);
            if (!items_.PlacementDialog()) return false;
        }
        // Done once the operation does not update stock ("N") or a lot was entered; otherwise
        // Lote_Inf is shown and the dialog opens again.
        if (updatesStock == "N" || !text::Trim(FieldText(items, "NRLOTEESTQ")).empty()) return true;
        support::MensErro(frame_.form.msgPadrao, "Lote_Inf", false);
    }
}

} // namespace dfe::dfe11000
