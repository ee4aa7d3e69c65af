// A closing run up to the server's answer: the checks in their order, then the whole posting sent.
#include "dfe11000/closing/closing_flags.h"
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
#include "dfe11000/items/payables.h"
#include "dfe11000/items/related_documents.h"
#include "dfe11000/items/taxes.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/module/pending.h"
#include "dfe11000/posting/posting_editor.h"
#include "dfe11000/posting/posting_list.h"
#include "dfe11000/posting/posting_loader.h"
#include "dfe11000/server/inventory_check.h"
#include "dfe11000/server/module_parameters.h"
#include "dfe11000/server/server_gateway.h"
#include "platform/core/abort.h"
#include "platform/data/packet.h"
#include "platform/net/closing_calls.h"
#include "support/show_msg.h"
#include "support/zymora.h"

#include <algorithm>
#include <vector>

namespace dfe::dfe11000 {
namespace {

// Each entry is "key|text". The constructor adds these to msgPadrao and kMessages2 to msgPadrao2,
// and ShowMsg and MensErro look lines up by their key.
const std::vector<std::string> kMessages = {
    "Item_Cad|Ao menos um item deve ser informado.",
    "Itens_Inf|Informe as notas fiscais de remessa.",
    "ItemSemNF_Inf|Informe as entradas sem nota fiscal.",
    "Forn_Vista|Fornecedor sem forma de pagamento definida: os vencimentos serão gerados à vista.",
    "VrNota_zero|Valor da nota fiscal igual a zero: nenhum vencimento será gerado.",
    "FechaNF|Fechando a nota fiscal ...",
};

const std::vector<std::string> kMessages2 = {
    "Mens_Adic|Mensagem deve ser informada.",
    "Obriga_Natureza|Natureza do frete deve ser informada.",
    "Rat_Aut|O lançamento já possui rateio. Deseja manter o rateio informado?",
    "NF_N_APROV|Não foi possível efetuar a aprovação da nota fiscal.",
    "Valid_Cod_Benef|O código de benefício fiscal informado não foi validado para a operação.",
    "BtnOK|OK",
    "Rat_Manual|Deseja efetuar o rateio manual do lançamento?",
    "AprovaNF|Aprovando a nota fiscal ...",
    "sem_vigencia|Não há versão de análise em vigência para a data do lançamento.",
};

// A delta that carries nothing goes as null.
Variant DeltaOf(const DataSet& ds) {
    // Only an inactive dataset is turned into null here; an active one sends whatever DeltaVariant
    // gives.
    return ds.Active() ? ds.DeltaVariant() : Variant::Null();
}

// Sends every row, not just the changes, for datasets the call takes whole.
Variant AllOf(const DataSet& ds) {
    return ds.Active() ? Variant(ds.DataPacketBytes()) : Variant::Null();
}

// Posts only an active dataset with an edit open; one in browse is left alone.
void PostIfEditing(DataSet& ds) {
    if (ds.Active() && InEdit(ds)) ds.Post();
}

} // namespace

ClosingRules::ClosingRules(const Parts& parts)
    : frame_(parts.frame), server_(parts.server), closingFlags_(parts.closingFlags), data_(parts.data),
      branchUi_(parts.branchUi), pageUi_(parts.pageUi), headerUi_(parts.headerUi),
      documentUi_(parts.documentUi), itemUi_(parts.itemUi), transportUi_(parts.transportUi),
      headerLookups_(parts.headerLookups), parameters_(parts.parameters), header_(parts.header),
      document_(parts.document), accessKey_(parts.accessKey), origin_(parts.origin),
      participants_(parts.participants), transport_(parts.transport), items_(parts.items),
      related_(parts.related), taxes_(parts.taxes), payables_(parts.payables), release_(parts.release),
      errors_(parts.errors), list_(parts.list), loader_(parts.loader), editing_(parts.editing),
      posting_(parts.posting) {
    // The message lines are added once for each constructed instance.
    frame_.form.msgPadrao.AddLines(kMessages);
    frame_.msgPadrao2.AddLines(kMessages2);
}

// Returns true only when this run closed the posting. Any step may leave by exception; the catch
// restores the header unless a nested run closed it, then rethrows.
bool ClosingRules::FechaNotaFiscal(const std::string& releaseCodes) {
    // A closing run again from inside this one (the supplier-limit question) may close the posting; this run
    // then only unwinds.
    struct Depth {
        int& depth;
        ~Depth() { --depth; }
    } depth{++depth_};
    // The Depth guard raises depth_ on entry and lowers it on every exit, including a throw. mine
    // is this run's level, and only the outermost run (1) clears closedAtDepth_.
    const int mine = depth_;
    if (mine == 1) closedAtDepth_ = 0;
    Prepare();
    net::FechaNotaFiscalArgs args;
    bool called = false;
    try {
        ReleaseOrUndo();
        // On the installments page, an installment still being typed is posted first, so the
        // checks see it.
        if (frame_.form.pgcPadrao.ActivePage() == pageUi_.tshVencimento) PostIfEditing(data_.cdsContaPagar);
        CheckHeader();
        CheckItems();
        CheckRelease();
        CheckRemainingHeader();
        PostForCall();
        CollectArguments(args, releaseCodes);
        AskApportionment(args);
        // called is set before the call, so a throw from the call itself still counts as after the
        // call in Abandoned.
        called = true;
        CallServer(args);
        // The copy taken here is the baseline CheckProductsBySupplier compares state and
        // municipality against on the next run.
        data_.cdsNotaFiscalAux.CopyDataFrom(data_.cdsNotaFiscal);
        closingFlags_.boBaseMensal = false;
        apportionByHand_ = args.apportionB;
        if (!errors_.Existe_Erro()) {
            Succeeded();
            Tail();
            // Example: a nested run at depth 2 closes and sets closedAtDepth_ to 2. If the outer
            // run (mine 1) then throws, 2 <= 1 is false and Abandoned is skipped, so the closed
            // posting is not put back in edit. With no closing, 0 <= 1 runs Abandoned.
            closedAtDepth_ = mine;
            return true;
        }
        Failed();
        Tail();
        return false;
    } catch (...) {
        if (closedAtDepth_ <= mine) Abandoned(called);
        throw;
    }
}

// ---- Steps 1 to 4

void ClosingRules::Prepare() {
    // Resets the once-per-run offers that Tail consumes. The original-quantity column is shown
    // only when IDNFRETIND is "S", and the form is scrolled back to the top.
    ModuleState& st = Cli_dfe11000();
    if (GridColumn* origin = itemUi_.dbgItemProduto->FindColumn("QTITEMORIG"))
        origin->SetVisible(header_.TipoOper().IDNFRETIND == "S");
    st.boAlteraNF = false;
    closingFlags_.boAvisaOcorrencia = true;
    closingFlags_.stOfereceRateio = "S";
    pageUi_.scbFormulario->SetVertScrollPosition(0);
}

// An edited posting the server already closed asks the release again; refused, every change is undone.
void ClosingRules::ReleaseOrUndo() {
    // Release is asked only for a posting not being inserted that an earlier success marked. If
    // SenhaLiberacao throws, child datasets drop both the open edit and their change logs, while
    // the list row and header only cancel the edit. Controls and the list are refreshed, and
    // ThrowAbort ends the run.
    if (data_.cdsNotaFiscal.State() == DataSetState::Insert || !closingFlags_.boPedeSenhaFech) return;
    try {
        release_.SenhaLiberacao();
    } catch (...) {
        for (DataSet* ds :
             {&data_.cdsItemProduto, &data_.cdsItemEncargo, &data_.cdsDadosAdic, &data_.cdsContaPagar,
              &data_.cdsTrabImposNFTot, &data_.cdsItemNotaFisc, &data_.cdsNFRelacAF}) {
            if (!ds->Active()) continue;
            if (InEdit(*ds)) ds->Cancel();
            ds->CancelUpdates();
        }
        for (DataSet* ds : {&data_.cdsRomaneioNF, &data_.cdsNotaFiscal})
            if (ds->Active() && InEdit(*ds)) ds->Cancel();
        {
            const FlagDuring changing(Cli_dfe11000().boAlteraNF, true, false);
            editing_.ControlaBotoes(*data_.dtsNotaFiscal);
            list_.cdsRomaneioNFAfterOpen();
        }
        ThrowAbort();
    }
}

// ---- Steps 5 to 7

void ClosingRules::CheckHeader() {
    // Company and operation type are checked only while the type field is enabled.
    if (headerUi_.dbeCdTipoOper->Enabled()) {
        header_.Vd_Empresa(true);
        header_.Vd_TpOper();
    }
    // The participant is checked by destination page: 0 the customer, 1 the supplier, any other
    // the issuing branch.
    switch (headerUi_.nbkDestino->PageIndex()) {
    case 0:
        participants_.Vd_Cliente();
        break;
    case 1:
        participants_.Vd_Fornecedor(true);
        break;
    default:
        participants_.Vd_FiliEmit();
        break;
    }
    document_.Vd_Serie();
    document_.Vd_Numero();
    document_.Vd_DataEmiss(true);
    accessKey_.Vd_DataEmissXML();
    document_.Vd_DataEntr(true, false);

    Control* active = frame_.form.ActiveControl();
    // When focus is still in an item grid, that grid's exit handling runs first. Taxes are rebuilt
    // under boAlteraNF only when product rows exist.
    if (active == itemUi_.dbgItemProduto || active == itemUi_.dbgItemsNFForn) {
        items_.GridExit(*static_cast<DBGrid*>(active));
        const FlagDuring generating(Cli_dfe11000().boAlteraNF, true, false);
        if (data_.cdsItemProduto.Active() && !data_.cdsItemProduto.IsEmpty()) taxes_.CriaImpostos();
    }
    document_.Vd_ValorNF();
    payables_.Vd_DataVenc();
    document_.grbFornecedorExit();
    origin_.Vd_NFOrigObrig();
}

// ---- Steps 8 to 16

void ClosingRules::CheckItems() {
    // The general parameters are refreshed before cdsParamGeral is read below.
    parameters_.GetParamGeral();
    const DataSet& header = data_.cdsNotaFiscal;
    const OperationType type = header_.TipoOper();
    // The CFOP check runs only for an XML posting with an access key, with IDUTCFOPXMLLANNF "S",
    // and with an operation type whose IDCMPVNDBONI is not "S".
    if (FieldText(header, "IDNFGERADAVIAXML") == "S" && !FieldText(header, "NRACESSONFE").empty() &&
        FieldText(data_.cdsParamGeral, "IDUTCFOPXMLLANNF") == "S" && type.IDCMPVNDBONI != "S")
        accessKey_.Vd_CFOPXML_TIPOOPER();

    const std::string& code = header_.CurrentType();
    DataSet& items = data_.cdsItemProduto;
    DataSet& related = data_.cdsItemNotaFisc;
    const bool noItems = !items.Active() || items.IsEmpty();
    const bool noRelated = !related.Active() || related.IsEmpty();
    const bool otherInvoices = FieldText(data_.cdsParamDFE, "IDNFOUTRASNF") == "S" && code == "11";
    const auto stop = [this](int page, Notebook* book, Control* focus, const char* message) {
        frame_.form.pgcPadrao.SetActivePage(&frame_.form.tshFormulario);
        book->SetPageIndex(page);
        FocusIfPossible(focus);
        support::MensErro(frame_.form.msgPadrao, message, true);
    };
    // An item is required unless the type is "05" or other-invoices mode is on. Example: type "11"
    // with IDNFOUTRASNF "S" makes otherInvoices true, so neither "Item_Cad" nor "ItemSemNF_Inf" is
    // raised.
    if (noItems && code != "05" && !otherInvoices) {
        itemUi_.dbgItemProduto->SetSelectedField("CDARVPROD");
        stop(0, itemUi_.nbkItensNF, itemUi_.dbgItemProduto, "Item_Cad");
    }
    if (!otherInvoices && noRelated && code == "05")
        stop(1, itemUi_.nbkItensNF, itemUi_.dbgItemNotaFisc, "Itens_Inf");
    if (!otherInvoices && noRelated && code == "11")
        stop(1, transportUi_.nbkTransport, transportUi_.dbgItemSemNF, "ItemSemNF_Inf");
    // For a type "11" insert with neither items nor related rows, a related row is started before
    // the message.
    if (noItems && code == "11" && header.State() == DataSetState::Insert && noRelated) {
        related_.StartRow();
        support::MensErro(frame_.form.msgPadrao, "Lanc_Inf", true);
    }
    if (OneOf(code, {"03", "05", "11"})) PostIfEditing(related);

    // The operation-type query is reopened first, so GenerateMissingInstallments reads the fields
    // of the current type.
    header_.ReopenTipoOperacForCurrent();
    GenerateMissingInstallments();

    editing_.ValidaCampos();
    // A return with origin needs at least one item with quantity above 0. Records are read by
    // number from 1 to RecordCount, and the loop stops at the first such item.
    if (origin_.DevolucaoOrigem()) {
        bool anyQuantity = false;
        for (int row = 1; row <= items.RecordCount() && !anyQuantity; ++row)
            items.ReadRecordAt(row, [&] { anyQuantity = items.FieldByName("QTITEMPROD").AsFloat() > 0; });
        if (!anyQuantity) {
            FocusIfPossible(itemUi_.dbgItemsNFForn);
            support::MensErro(frame_.form.msgPadrao, "Quant_Inv", true);
        }
    }
    PostIfEditing(items);
    CheckFiscalControl();
}

// Generates installments only when: IDCALCVRTOTANFE is not "S", there are no installments, the
// type uses due dates, it generates them (IDGERAVENC not "N" or boVencAF set), and the participant
// kind is "F" or empty.
void ClosingRules::GenerateMissingInstallments() {
    const DataSet& header = data_.cdsNotaFiscal;
    const DataSet& installments = data_.cdsContaPagar;
    const db::TADOIBQuery& type = headerLookups_.qryTipoOperac;
    const bool empty = !installments.Active() || installments.IsEmpty();
    const bool generates = FieldText(type, "IDGERAVENC") != "N" || Cli_dfe11000().boVencAF;
    if (FieldText(data_.cdsParamGeral, "IDCALCVRTOTANFE") == "S" || !empty ||
        FieldText(type, "IDUTILVENC") == "N" || !generates ||
        !OneOf(FieldText(header, "IDORIGDESTNF"), {"F", ""}))
        return;
    const Field* value = header.FindField("VRNOTAFISC");
    // A null or zero value generates nothing and only shows a notice. A non-zero value generates
    // the installments, with a notice first when the supplier has no payment form.
    if (value && !value->IsNull() && value->AsFloat() != 0) {
        if (FieldText(headerLookups_.qryFornecedor, "IDTPFORPGTFO").empty())
            support::ShowMsg(frame_.form.msgPadrao, "Forn_Vista", DialogType::Information, mb::Ok);
        payables_.GravaVencimento();
    } else {
        support::ShowMsg(frame_.form.msgPadrao, "VrNota_zero", DialogType::Information, mb::Ok);
    }
}

void ClosingRules::CheckFiscalControl() {
    const OperationType type = header_.TipoOper();
    // Return operations, type "03", IDNFESTCANC "S" and postings without fiscal control skip both
    // item checks.
    if (type.IDOPERDEVONF == "S" || header_.CurrentType() == "03") return;
    if (type.IDNFESTCANC == "S" || !items_.FiscalControl()) return;
    if (FieldText(data_.cdsParamForne, "IDSIMPLESNACIONAL") != "S" && type.IDOBINFCSTICMENT == "S")
        items_.Vd_CstItem();
    if (type.IDOBINFCSTCFOPEN == "S" && items_.FiscalControl()) items_.Vd_CfopItem();
}

// ---- Steps 17 to 19

void ClosingRules::CheckRelease() {
    frame_.form.pgcPadrao.SetActivePage(&frame_.form.tshFormulario);
    // Focus goes to the participant's document field for the destination page, or to the series
    // when that field is disabled. If release fails, focus moves to the entry date and the
    // exception goes on.
    Control* participant =
        headerUi_.nbkDestino->PageIndex() == 0   ? static_cast<Control*>(headerUi_.dbeNrInsJurClie)
        : headerUi_.nbkDestino->PageIndex() == 1 ? static_cast<Control*>(headerUi_.dbeNrInsJurNF)
                                                 : static_cast<Control*>(headerUi_.dbeCdFilial);
    FocusIfPossible(participant->Enabled() ? participant : documentUi_.dbeSerie);
    ModuleState& st = Cli_dfe11000();
    try {
        Confirma_Liberacao(server_, branchUi_.medCdFilial->Text(), st.boAltLiberacao,
                           data_.cdsNotaFiscal.FieldByName("DTENTRSAID").AsDateTime());
        // Verif_Liberacao is skipped while boAlteraLib is set.
        if (!st.boAlteraLib) release_.Verif_Liberacao();
    } catch (...) {
        FocusIfPossible(documentUi_.dbdEntrSaid);
        throw;
    }
}

void ClosingRules::CheckRemainingHeader() {
    DataSet& header = data_.cdsNotaFiscal;
    const OperationType type = header_.TipoOper();
    if (type.IDNFESTCANC == "S") {
        // The additional data is posted before its text is read, so text still being typed counts.
        PostIfEditing(data_.cdsDadosAdic);
        if (FieldText(data_.cdsDadosAdic, "DSDADOADIC").empty()) {
            FocusIfPossible(itemUi_.dbgDadosAdic);
            support::MensErro(frame_.msgPadrao2, "Mens_Adic", true);
        }
    }
    const std::string model = FieldText(header, "CDMODDOCFISC");
    if (OneOf(model, {"57", "67", "63"})) {
        transportUi_.nbkCte->SetPageIndex(0);
        transport_.Vd_IBGE();
        const std::string kind = transportUi_.cbbTipoCte->Text();
        // The first character of the combo text is stored, or "0" when the combo is empty.
        // Example: "1 - ..." stores "1".
        SetWhileEditing(header, "CDTIPOCTE", kind.empty() ? std::string("0") : kind.substr(0, 1));
    }
    if (model == "66") {
        transportUi_.nbkCte->SetPageIndex(1);
        transport_.Vd_DestinoNF3e();
    }
    if (InEdit(header) && OneOf(model, {"07", "08", "8B", "09", "10", "11", "26", "27", "57", "63", "67"})) {
        parameters_.GetParamEmpresa(FieldText(header, "CDEMPRESA"));
        DBComboBox& nature = *transportUi_.cbbNatFreteCTe;
        // ItemIndex 0 or below counts as no choice. Then IDNATFRETECTE defaults to "9", unless the
        // company's IDOBRIGNATFRETE is "S", in which case the clerk must choose.
        if (nature.Text().empty() || nature.ItemIndex() <= 0) {
            if (FieldText(data_.cdsParamEmpresa, "IDOBRIGNATFRETE") != "S") {
                header.FieldByName("IDNATFRETECTE").SetAsString("9");
            } else {
                FocusIfPossible(&nature);
                support::MensErro(frame_.msgPadrao2, "Obriga_Natureza", true);
            }
        }
    }
    if (!FieldText(header, "CDMODDOCARREC").empty()) transport_.Vd_ModDocArrecad();
}

// The header is stored before the call; a later abandon puts it back into edit.
void ClosingRules::PostForCall() {
    DataSet& header = data_.cdsNotaFiscal;
    Cli_dfe11000().boIncluiFiltro = false;
    // The edit state is recorded before the post, because the post leaves the header in browse and
    // CheckProductsBySupplier needs to know an edit was made.
    headerWasEdited_ = header.State() == DataSetState::Edit;
    PostIfEditing(header);
    PostIfEditing(data_.cdsItemEncargo);
    RemoveMarkedRows();
    CheckProductsBySupplier();
    transport_.Vd_Estado();
    transport_.Vd_Municipio();
    ModuleState& st = Cli_dfe11000();
    // The NF-e info panel is created at most once: stShowInfoNFE goes from "N" to "S" the first
    // time.
    if (FieldText(data_.cdsParamDFE, "IDUTILNFELANCNF") == "S" && st.stShowInfoNFE == "N" &&
        !FieldText(header, "NRACESSONFE").empty()) {
        st.stShowInfoNFE = "S";
        CriaInfoNFe(posting_);
    }
}

void ClosingRules::RemoveMarkedRows() {
    items_.RemoveMarkedRelations();
    // Item removal runs while the FlagDuring guard holds boManipStatus; the relations are removed
    // before it.
    const FlagDuring manipulating(Cli_dfe11000().boManipStatus, true, false);
    items_.RemoveMarkedItems();
}

// A posting moved to another state or municipality is checked again against the supplier's product rules.
void ClosingRules::CheckProductsBySupplier() {
    const DataSet& header = data_.cdsNotaFiscal;
    const DataSet& loaded = data_.cdsNotaFiscalAux;
    // The check runs only after an edit that changed the state or municipality against the loaded
    // copy, and only in the ProdXFornDF mode.
    if (!headerWasEdited_) return;
    if (FieldText(header, "CDMUNICIPIO") == FieldText(loaded, "CDMUNICIPIO") &&
        FieldText(header, "SGESTADO") == FieldText(loaded, "SGESTADO"))
        return;
    if (parameters_.SupplierString() != "UTILIZA PRODXFORNDDF") return;
    std::string state = FieldText(header, "SGESTADO");
    std::string municipality = FieldText(header, "CDMUNICIPIO");
    // When either header field is empty, both are taken from the state registration instead, so
    // the pair always comes from one source.
    if (state.empty() || municipality.empty()) {
        state = FieldText(headerLookups_.qryInscrEstad, "SGESTADO");
        municipality = FieldText(headerLookups_.qryInscrEstad, "CDMUNICIPIO");
    }
    DataSet& items = data_.cdsItemProduto;
    DataSet& rules = data_.cdsProdXFornDF;
    for (items.First(); !items.Eof(); items.Next()) {
        const std::vector<Variant> key = {Variant("E"),
                                          Variant(headerUi_.dbeCdTipoOper->Text()),
                                          Variant(FieldText(headerLookups_.qryFornecedor, "CDFORNECED")),
                                          Variant(FieldText(items, "CDPRODUTO")),
                                          Variant("S"),
                                          Variant("0055"),
                                          Variant(state),
                                          Variant(municipality)};
        // Each item needs a rule row matching all eight key fields; the first item without one
        // raises the message. With the rules dataset closed, no item matches.
        if (rules.Active() &&
            rules.Locate("IDENTRSAIDOP;CDTIPOOPER;CDFORNECED;CDPRODUTO;IDUTILIZA;CDPAIS;SGESTADO;CDMUNICIPIO",
                         key))
            continue;
        FocusIfPossible(itemUi_.dbgItemProduto);
        itemUi_.dbgItemProduto->SetSelectedField("CDARVPROD");
        support::MensErro(frame_.msgPadrao2, "ProdXFornDF_N_Cad", true);
    }
}

// ---- Steps 23 to 26

void ClosingRules::CollectArguments(net::FechaNotaFiscalArgs& args, const std::string& releaseCodes) {
    ModuleState& st = Cli_dfe11000();
    DataSet& header = data_.cdsNotaFiscal;
    const DataSet& totals = data_.cdsTrabImposNFTot;
    // Totals are taken as shown, and the error lists are emptied, so the answer fills them fresh.
    taxes_.SendTotalsAsSeen();
    errors_.ClearLists();

    const DateTime entry = header.FieldByName("DTENTRSAID").AsDateTime().DatePart();
    const DateTime processing = st.dtDataProc.DatePart();
    const DateTime evolved = st.dtEvolEstoq;
    args.header = DeltaOf(header);
    args.items = DeltaOf(data_.cdsItemProduto);
    args.relatedDocuments = AllOf(data_.cdsItemNotaFisc);
    args.charges = DeltaOf(data_.cdsItemEncargo);
    args.installments = DeltaOf(data_.cdsContaPagar);
    args.additionalData = DeltaOf(data_.cdsDadosAdic);
    args.itemTaxes = AllOf(data_.cdsTrabItProImpos);
    args.taxTotals = AllOf(totals);
    args.authorizationLinks = DeltaOf(data_.cdsNFRelacAF);
    args.allItems = AllOf(data_.cdsItemProduto);
    args.receivingBranch = FieldText(header, "CDFILIRECE");
    args.entryDate = entry;
    args.onlineStock = FieldText(data_.cdsParamDFE, "IDESTONLINE");
    // The stock range runs from the earlier of entry date and stock evolution to the latest of
    // entry, processing and evolution. Example: entry the 10th, processing the 15th and evolution
    // the 12th give the 10th to the 15th. Only the evolution date keeps its time.
    args.stockFrom = entry < evolved ? entry : evolved;
    args.stockTo = std::max(std::max(entry, processing), evolved);
    args.stockPosting = FieldText(data_.cdsRomaneioNF, "NRLANCESTQ");
    const Field* products = header.FindField("VRPRODUTOS");
    args.productsValue = products ? products->AsFloat() : 0;
    args.releaseCodes = releaseCodes;
    args.operationType = FieldText(header, "CDTIPOOPER");
    args.operatorCode = support::zymora::Operador();
    args.otherInvoices = FieldText(data_.cdsParamDFE, "IDNFOUTRASNF");
    args.series = FieldText(header, "CDSERIEENTR");
    args.branchInProcess = support::zymora::FiliProc();
    args.generateReturn = closingFlags_.boGeraDevolucao;
    const Field* value = header.FindField("VRNOTAFISC");
    args.documentValue = value ? value->AsFloat() : 0;
    const OperationType type = header_.TipoOper();
    args.returnFlag = Variant(type.IDOPERDEVONF);
    args.destinationIsBranch = headerUi_.nbkDestino->PageIndex() == 2;
    args.integrationCode = FieldText(header, "CDINTEGRACAO");
    args.nfeItems = Variant::Null();
    // These are the defaults for a new posting; AskApportionment replaces them for a posting that
    // already has a number.
    args.apportionA = "N";
    args.apportionB = "P";
    args.reversalFlag = Variant(type.IDNFESTCANC);
    args.hideCredited = FieldText(data_.cdsParamDFE, "IDPERVISIMPSCRE");
    args.danfeStamp.clear();
    args.showNfeInfo = st.stShowInfoNFE;
    args.supplierLimit = st.stLimitForn;
}

void ClosingRules::AskApportionment(net::FechaNotaFiscalArgs& args) {
    const DataSet& header = data_.cdsNotaFiscal;
    // A new posting has no apportionment to ask about, so it keeps "N" and "P".
    if (FieldText(header, "NRLANCTONF") == "NOVOCODIGO") return;
    CallOptions options;
    options.busyText = frame_.form.msgPadrao.Msg("FechaNF");
    data_.cdsRateioNF.SetData(server_.Call(
        server_.netLancNFEntrada, "GetRateioNF",
        net::CallArgs().Str(FieldText(header, "CDFILIAL")).Str(FieldText(header, "NRLANCTONF")), options));
    args.apportionA = "S";
    // apportionA "S" marks that the apportionment was fetched. apportionB becomes "N" when the
    // type reapportions by hand or none exists; otherwise keeping it (Yes) gives "N" and dropping
    // it gives "S", which later opens manual apportionment in Tail.
    if (FieldText(headerLookups_.qryTipoOperac, "IDREARATMANNF") == "S" || data_.cdsRateioNF.IsEmpty()) {
        args.apportionB = "N";
        return;
    }
    const int keep = support::ShowMsg(frame_.msgPadrao2, "Rat_Aut", DialogType::Confirmation, mb::YesNo);
    args.apportionB = keep == mr::Yes ? "N" : "S";
}

void ClosingRules::CallServer(net::FechaNotaFiscalArgs& args) {
    CallOptions options;
    options.busyText = frame_.form.msgPadrao.Msg("FechaNF");
    options.retry = true;
    // Each attempt sends the same posting; the server answers a repeat from its record.
    const net::FechaNotaFiscalArgs sent = args;
    const Variant answer = server_.Call(
        server_.netLancNFEntrada, net::FechaNotaFiscalArgs::kMethod,
        [&] {
            // The answer may write into args, so each attempt starts from the values collected,
            // not from what an earlier attempt left there.
            args = sent;
            return net::ToCallArgs(args);
        },
        options);
    // The answer is taken before FechaNotaFiscal calls Existe_Erro, which decides between
    // Succeeded and Failed.
    errors_.TakeAnswer(answer);
    Cli_dfe11000().boHabEtiq = true;
}

void ClosingRules::Abandoned(bool afterCall) {
    ModuleState& st = Cli_dfe11000();
    // After the call, the loaded copy is refreshed so the next run compares against this header.
    // The module flags are reset, and a stored, non-empty header is put back into edit because
    // PostForCall posted it.
    if (afterCall && data_.cdsNotaFiscal.Active()) data_.cdsNotaFiscalAux.CopyDataFrom(data_.cdsNotaFiscal);
    st.boAlteraNF = true;
    st.boInsert = false;
    st.boAtuaNovoCod = false;
    st.boAlteraNumNF = false;
    DataSet& header = data_.cdsNotaFiscal;
    if (header.Active() && header.State() == DataSetState::Browse && !header.IsEmpty()) header.Edit();
}

} // namespace dfe::dfe11000
