// Where an item's goods enter stock: the product's default placement at the branch, the lot the electronic
// invoice names, and the placement dialog when the parameters want the clerk to say.
#include "dfe11000/dialogs/desc_estoq_prod_cli.h"
#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_lookups.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/items/item_rules.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/server/product_catalogue.h"
#include "dfe11000/server/server_gateway.h"
#include "platform/net/connection_references.h"

namespace dfe::dfe11000 {
namespace {

// A missing field or a null value gives an empty DateTime instead of throwing, so a lot answer
// without dates stores empty dates.
DateTime DateOf(const DataSet& ds, const char* field) {
    const Field* f = ds.FindField(field);
    return f && !f->IsNull() ? f->AsDateTime() : DateTime();
}

// An empty date becomes an empty string, so the dialog gets no text rather than a formatted empty
// date; any other date is written day/month/year.
std::string DateText(DateTime date) {
    return date.IsEmpty() ? std::string() : date.Format("dd/mm/yyyy");
}

} // namespace

// Sets stSugAlmoEstPr to "S" and lowers it to "N" in two cases: the product keeps no stock control
// at the branch, or the branch uses locations or warehouses and the product's branch record leaves
// that one empty. The item's warehouse and location are written only while the flag is still "S".
// StockPlacement then reads the flag to decide whether the dialog opens.
void ItemRules::SuggestDefaultPlacement() {
    DataSet& items = data_.cdsItemProduto;
    ModuleState& state = Cli_dfe11000();
    const std::string branch = FieldText(data_.cdsNotaFiscal, "CDFILIAL");
    const std::string stockProduct = FieldText(items, "CDPRODESTO");
    // The flag is set before either return, so each call leaves an answer for this product and
    // never the previous item's.
    state.stSugAlmoEstPr = "S";
    if (!Produto_Ctrl_Estoque(server_, branch, stockProduct)) {
        state.stSugAlmoEstPr = "N";
        return;
    }
    // cdsProdFili is replaced by the server's record for this branch and stock product, and the
    // next two lines read from it.
    data_.cdsProdFili.SetData(
        server_.Call(server_.netEstoque, "GetProdFiliNFE", net::CallArgs().Str(branch).Str(stockProduct)));
    const std::string warehouse = FieldText(data_.cdsProdFili, "CDALMOXARIFE");
    const std::string location = FieldText(data_.cdsProdFili, "CDLOCALESTOQ");
    // For example, a branch that uses locations, with a product that has a warehouse but an empty
    // location, gives "N": nothing is written, and the dialog may be needed.
    if ((Utiliza_LocalEstoque(server_, branch) && location.empty()) ||
        (Utiliza_Almoxarifado(server_, branch) && warehouse.empty()))
        state.stSugAlmoEstPr = "N";
    if (state.stSugAlmoEstPr == "S") {
        EditFieldText(items, "CDALMOXARIFE", warehouse);
        EditFieldText(items, "CDLOCALESTOQ", location);
    }
}

// The two ConnectionReference objects are tied to the stock and posting connections and live until
// the method returns, across every server call and the dialog below.
bool ItemRules::StockPlacement(PlacementMoment moment) {
    DataSet& items = data_.cdsItemProduto;
    DataSet& header = data_.cdsNotaFiscal;
    ModuleState& state = Cli_dfe11000();
    const std::string stockProduct = FieldText(items, "CDPRODESTO");
    const std::string useLot = FieldText(data_.cdsParamDFE, "IDUTILLOTE");
    net::ConnectionReference stockHold(server_.References(), server_.netEstoque);
    net::ConnectionReference postingHold(server_.References(), server_.netLancNFEntrada);

    // When the clerk leaves the product of a new item, the header's warehouse and location seed
    // the item; SuggestDefaultPlacement, just below, may then overwrite them with the product's
    // own.
    if (moment == PlacementMoment::LeavingProduct && items.State() == DataSetState::Insert) {
        items.FieldByName("CDALMOXARIFE").SetAsString(FieldText(header, "CDALMOXARIFE"));
        items.FieldByName("CDLOCALESTOQ").SetAsString(FieldText(header, "CDLOCALESTOQ"));
    }
    // The suggestion runs only when lots are not used and the parameters ask for it; otherwise
    // stSugAlmoEstPr keeps whatever value it already held.
    if (useLot != "S" && FieldText(data_.cdsParamDFE, "IDSUGALMLOESTPR") == "S") SuggestDefaultPlacement();

    // The XML lot values are cleared on each call, so a previous item's lot never reaches this
    // item's dialog; ReadXmlLot fills them again only when the server has a lot.
    state.stLoteProdXML.clear();
    state.stValLoteProdXML = DateTime();
    state.stFabLoteProdXML = DateTime();
    // Return rows skip the lot check entirely, so for them the XML lot values stay cleared.
    if (moment != PlacementMoment::ReturnRow && FieldText(data_.cdsParamDFE, "IDCTRLESTQ") == "S") {
        data_.cdsVerifLote.SetData(
            server_.Call(server_.netLancNFEntrada, "GetProdFili",
                         net::CallArgs().Str(FieldText(items, "CDFILIMOVI")).Str(stockProduct)));
        if (FieldText(data_.cdsVerifLote, "IDUTCTRLLOTE") == "S" && useLot == "S") ReadXmlLot();
    }

    // The dialog opens only when both conditions hold. With stSugAlmox "S", stSugAlmoEstPr "S" and
    // lots not used, byHeader is false and the method returns true with no dialog. With lots used,
    // both hold and the dialog opens. A flag holding neither "S" nor "N" also skips the dialog.
    const bool byHeader = state.stSugAlmox == "N" || (state.stSugAlmox == "S" && useLot == "S");
    const bool byProduct = state.stSugAlmoEstPr == "N" || (state.stSugAlmoEstPr == "S" && useLot == "S");
    if (!byHeader || !byProduct) return true;
    return PlacementDialog();
}

void ItemRules::ReadXmlLot() {
    const DataSet& header = data_.cdsNotaFiscal;
    ModuleState& state = Cli_dfe11000();
    const std::string key = FieldText(header, "NRACESSONFE");
    // The lot lookup applies only to a document generated from XML that has an access key; it is
    // matched by that key and by the item's sequence.
    if (FieldText(header, "IDNFGERADAVIAXML") != "S" || key.empty()) return;
    data_.cdsDadosLoteXML.SetData(
        server_.Call(server_.netLancNFEntrada, "GetDadosLoteXML",
                     net::CallArgs().Str(key).Str(FieldText(data_.cdsItemProduto, "NRSEQITPROD"))));
    // An empty answer leaves the values StockPlacement cleared.
    if (data_.cdsDadosLoteXML.IsEmpty()) return;
    state.stLoteProdXML = FieldText(data_.cdsDadosLoteXML, "NRLOTEPRODXML");
    state.stValLoteProdXML = DateOf(data_.cdsDadosLoteXML, "DTVALPRODXML");
    state.stFabLoteProdXML = DateOf(data_.cdsDadosLoteXML, "DTFABPRODXML");
}

void ItemRules::SetLot(const std::string& lot) {
    EditFieldText(data_.cdsItemProduto, "NRLOTEESTQ", lot);
}

void ItemRules::ClearLot() {
    // Both lot fields get a single space, not an empty text.
    EditFieldText(data_.cdsItemProduto, "NRLOTEESTQ", " ");
    EditFieldText(data_.cdsItemProduto, "NRSUBLOTE", " ");
}

// Gathers the header, the operation, the parameters and the XML lot into StockPlacementArgs, then
// returns DescEstoqProdCli's result. An operation that does not update stock returns true without
// a dialog, unless it is an origin return or a complement.
bool ItemRules::PlacementDialog(bool asInserted) {
    DataSet& items = data_.cdsItemProduto;
    DataSet& header = data_.cdsNotaFiscal;
    const ModuleState& state = Cli_dfe11000();
    const std::string branch = FieldText(header, "CDFILIAL");
    const bool isReturn = FieldText(headerLookups_.qryTpOper, "IDOPERDEVONF") == "S";
    bool afPilot = false;
    // A header still in insert gets no server call, and afPilot stays false.
    if (header.State() != DataSetState::Insert) {
        afPilot = server_
                      .Call(server_.netLancNFEntrada, "GetVerifAfPiloto",
                            net::CallArgs().Str(branch).Str(FieldText(header, "NRLANCTONF")))
                      .AsBoolean();
    }
    const std::string kind = header_.TipoOper().IDORIGDESTOP;
    // The participant follows the origin/destination kind: "C" takes the customer, "L" the
    // receiving branch, and any other value the supplier.
    const std::string participant = kind == "C"   ? FieldText(header, "CDCLIENTE")
                                    : kind == "L" ? FieldText(header, "CDFILIRECE")
                                                  : FieldText(header, "CDFORNECED");
    const db::TADOIBQuery& operation = headerLookups_.qryTipoOperac;
    const bool updatesStock = FieldText(operation, "IDATUESTTPOP") == "S";
    // originReturn needs a return operation whose DSOPERNFORIG holds an 'S' anywhere in its text.
    const bool originReturn = isReturn && FieldText(operation, "DSOPERNFORIG").find('S') != std::string::npos;
    const bool complement = header_.CurrentType() == "03";

    StockPlacementArgs args;
    args.branch = branch;
    args.items = &items;
    args.operationType = headerUi_.dbeCdTipoOper->Text();
    args.participant = participant;
    args.remittanceSupplier = FieldText(header, "CDFORNECEDREME");
    args.xmlLot = state.stLoteProdXML;
    args.xmlManufactured = DateText(state.stFabLoteProdXML);
    args.xmlExpiry = DateText(state.stValLoteProdXML);
    args.flags.thirdParty = header_.TipoOper().IDENTRTERCEIRO == "S";
    args.flags.afPilot = afPilot;
    args.flags.isReturn = isReturn;
    args.flags.useLot = FieldText(data_.cdsParamDFE, "IDUTILLOTE") == "S";
    // The caller can force insert behaviour even when the items dataset is not in insert state.
    args.flags.inserting = asInserted || items.State() == DataSetState::Insert;
    args.flags.useWarehouse = FieldText(data_.cdsParamDFE, "IDUTILALMOX") == "S";
    args.flags.useLocation = FieldText(data_.cdsParamDFE, "IDUTILLCESTQ") == "S";
    // The origin lot is kept only for an origin item that already carries a lot number.
    args.flags.keepOriginLot =
        FieldText(items, "IDITEMORIGEM") == "S" && !FieldText(items, "NRLOTEESTQ").empty();
    if (!updatesStock) {
        // Nothing enters stock: only a return of goods that went out, or a complement, names their lots.
        if (!originReturn && !complement) return true;
        args.flags.movesStock = false;
        args.flags.isReturn = true;
        const bool confirmed = DescEstoqProdCli(posting_, server_.netEstoque, args);
        // After the dialog, an item still in edit gets the header's warehouse and location again,
        // overwriting whatever the dialog set.
        if (InEdit(items)) {
            items.FieldByName("CDALMOXARIFE").SetAsString(FieldText(header, "CDALMOXARIFE"));
            items.FieldByName("CDLOCALESTOQ").SetAsString(FieldText(header, "CDLOCALESTOQ"));
        }
        return confirmed;
    }
    // When stock is updated, an origin return or a complement is still sent to the dialog as a
    // return.
    if (originReturn || complement) args.flags.isReturn = true;
    return DescEstoqProdCli(posting_, server_.netEstoque, args);
}

} // namespace dfe::dfe11000
