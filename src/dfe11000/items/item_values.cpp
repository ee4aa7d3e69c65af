// Quantity, unit price and total kept consistent, the calculated fields, the header's values written before
// a confirmation and the local copy of the items.
#include "dfe11000/closing/error_list.h"
#include "dfe11000/header/header_lookups.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/header/origin_rules.h"
#include "dfe11000/items/item_controls.h"
#include "dfe11000/items/item_rules.h"
#include "dfe11000/items/taxes.h"
#include "dfe11000/items/typed_number.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "platform/core/decimal.h"

namespace dfe::dfe11000 {
namespace {

// Decimals kept by each value, those of its display format: a quantity and a unit price to the thousandth,
// money to the cent.
constexpr int kQuantityDigits = 3;
constexpr int kUnitPriceDigits = 3;
constexpr int kMoneyDigits = 2;

// Suspends the total rules while a rule writes one of the values itself, so that a derived value never
// flows back into the one it came from (a total rounded to the cent must not change the typed price).
class TotalGuard {
public:
    // The guard saves the current boTotaItem and sets it; each of the three validate handlers
    // below returns at once while it is set. The destructor puts back the saved value, not false,
    // so a guard created while another is alive leaves the flag set until the outer one ends.
    TotalGuard() : was_(Cli_dfe11000().boTotaItem) { Cli_dfe11000().boTotaItem = true; }
    ~TotalGuard() { Cli_dfe11000().boTotaItem = was_; }
    // Copying is refused because each copy's destructor would restore the flag again.
    TotalGuard(const TotalGuard&) = delete;
    TotalGuard& operator=(const TotalGuard&) = delete;

private:
    bool was_;
};

} // namespace

// Either mark is enough: the list row's (cdsRomaneioNF) or the header's (cdsNotaFiscal), each
// compared with "S".
bool ItemRules::TakenFromXml() const {
    return FieldText(data_.cdsRomaneioNF, "IDNFGERADAVIAXML") == "S" ||
           FieldText(data_.cdsNotaFiscal, "IDNFGERADAVIAXML") == "S";
}

// Unit price times quantity, to the cent: cut when the origin includes consumer invoices (their totals were
// cut), rounded half away from zero otherwise.
void ItemRules::DeriveTotal(DataSet& items) {
    // Worked case: price 0.125 and quantity 3 give 0.375, which becomes 0.37 when stExisteDadosNF
    // is "S" and 0.38 otherwise.
    const double product =
        items.FieldByName("VRUNITITEM").AsFloat() * items.FieldByName("QTITEMPROD").AsFloat();
    const double total = Cli_dfe11000().stExisteDadosNF == "S" ? decimal::Truncate(product, kMoneyDigits)
                                                               : decimal::Round(product, kMoneyDigits);
    // The guard starts only for the write, so writing VRTOTAITEM does not run VRTOTAITEMValidate,
    // which would derive the price back from the rounded total.
    TotalGuard guard;
    items.FieldByName("VRTOTAITEM").SetAsFloat(total);
}

// A changed quantity normally moves the total. When the document came from an electronic invoice
// and IDGERNFIGUALXML is "S", the invoice's total is kept and the unit price is derived from it
// instead.
void ItemRules::QTITEMPRODValidate(Field& field) {
    // The flag is set only while a TotalGuard is alive, so the change came from one of these
    // rules' own writes.
    if (Cli_dfe11000().boTotaItem) return;
    DataSet& items = field.Owner();
    if (TakenFromXml() && FieldText(data_.cdsParamDFE, "IDGERNFIGUALXML") == "S") {
        DerivePrice(items, field.AsFloat());
        return;
    }
    DeriveTotal(items);
}

// The invoice's total stands: the price follows it (a quantity of 0 counts as 1).
void ItemRules::DerivePrice(DataSet& items, double quantity) {
    // Worked case: total 10.00 and quantity 4 give a price of 2.500; with quantity 0 the price
    // equals the total.
    if (quantity == 0) quantity = 1;
    TotalGuard guard;
    items.FieldByName("VRUNITITEM")
        .SetAsFloat(decimal::Round(items.FieldByName("VRTOTAITEM").AsFloat() / quantity, kUnitPriceDigits));
}

// The XML test here differs from TakenFromXml: it reads boNFImpNFe and the list row's mark, not
// the header's. When that test and IDGERNFIGUALXML hold, a typed price leaves the total alone;
// otherwise the total follows.
void ItemRules::VRUNITITEMValidate(Field& field) {
    if (Cli_dfe11000().boTotaItem) return;
    const bool fromXml =
        Cli_dfe11000().boNFImpNFe || FieldText(data_.cdsRomaneioNF, "IDNFGERADAVIAXML") == "S";
    if (fromXml && FieldText(data_.cdsParamDFE, "IDGERNFIGUALXML") == "S") return;
    DeriveTotal(field.Owner());
}

// A typed total sets the unit price to total divided by quantity, to the thousandth. Worked case:
// 10.00 over 3 gives 3.333. A quantity of zero or less is skipped, which also avoids the division,
// and so are consumer-invoice origins (stExisteDadosNF "S"), whose total stands with its price.
void ItemRules::VRTOTAITEMValidate(Field& field) {
    if (Cli_dfe11000().boTotaItem) return;
    DataSet& items = field.Owner();
    const double quantity = items.FieldByName("QTITEMPROD").AsFloat();
    if (quantity <= 0 || Cli_dfe11000().stExisteDadosNF == "S") return;
    TotalGuard guard;
    items.FieldByName("VRUNITITEM").SetAsFloat(decimal::Round(field.AsFloat() / quantity, kUnitPriceDigits));
}

// VRFATODEVO is the share of the origin's quantity this row returns, only when the origin is a
// return. Worked case: 2 of 8 gives 0.25. An origin quantity of 0 gives 0. ProdOK comes from the
// error list for the row's product code.
void ItemRules::cdsItemProdutoCalcFields() {
    DataSet& items = data_.cdsItemProduto;
    const double origin = items.FieldByName("QTITEMORIG").AsFloat();
    const double share =
        origin != 0 && origin_.DevolucaoOrigem() ? items.FieldByName("QTITEMPROD").AsFloat() / origin : 0.0;
    items.FieldByName("VRFATODEVO").SetAsFloat(share);
    items.FieldByName("ProdOK").SetAsBoolean(
        errors_.ResultErroItem(items.FieldByName("CDPRODUTO").AsString()));
}

// Any pending label regeneration is dropped and the code column locked again. The scroll handler
// is then called directly so the row left current gets the same refresh a scroll would give it.
void ItemRules::cdsItemProdutoAfterCancel() {
    SettleLabelRegeneration(false);
    SetCodeColumnEditable(false);
    if (Cli_dfe11000().boLote) data_.cdsItemProduto.Prior();
    cdsItemProdutoAfterScroll();
}

void ItemRules::cdsItemProdutoAfterScroll() {
    DataSet& taxes = data_.cdsTrabItProImpos;
    if (taxes.Active()) {
        // Turning the filter off and on again makes the tax working set evaluate its filter anew
        // for the row now current.
        taxes.SetFiltered(false);
        taxes.SetFiltered(true);
    }
    DataSet& items = data_.cdsItemProduto;
    // Resetting the remembered code on each scroll means a later column exit compares against this
    // row's own product, not the previous row's.
    checkedCode_ = FieldText(items, "CDARVPROD");
    if (header_.CurrentType() == "03" && InEdit(data_.cdsNotaFiscal) && taxes.Active()) {
        const double sum = taxes.Aggregate("SUM(VRIMPOSIT)").AsFloat();
        // For type "03" while the header is being edited, the total's tag becomes 1 when this
        // row's filtered taxes add up to anything but zero, and 0 otherwise.
        items.FieldByName("VRTOTAITEM").SetTag(sum != 0 ? 1 : 0);
    }
    // The unit price cannot be typed on a row taken from the origin when the operation type has
    // IDNFRETIND "S".
    const bool originPrice = header_.TipoOper().IDNFRETIND == "S" && FieldText(items, "IDITEMORIGEM") == "S";
    if (GridColumn* price = ui_.dbgItemProduto->FindColumn("VRUNITITEM")) price->SetReadOnly(originPrice);
}

// The auxiliary set is emptied, or created when it has no structure yet, then given every row of
// `items`, and the stale mark is cleared.
void ItemRules::AtualizaItemProdutoLocal(const DataSet& items) {
    DataSet& local = data_.cdsItemProdutoAux;
    local.EmptyOrCreateDataSet();
    local.CopyDataFrom(items);
    localCopyStale_ = false;
}

DataSet& ItemRules::ItemProdutoLocal() {
    // The refresh happens only when the items are open; otherwise the auxiliary set is returned as
    // it was last copied.
    if (localCopyStale_ && data_.cdsItemProduto.Active()) AtualizaItemProdutoLocal(data_.cdsItemProduto);
    return data_.cdsItemProdutoAux;
}

// An inactive item set totals 0. Rows marked IDDELETE "S" are skipped, and the sum is rounded to
// the cent once at the end. Worked case: 10.00, 5.50 (marked) and 2.25 give 12.25.
double ItemRules::TotalItens() const {
    DataSet& items = data_.cdsItemProduto;
    if (!items.Active()) return 0;
    double total = 0;
    for (int row = 1; row <= items.RecordCount(); ++row) {
        items.ReadRecordAt(row, [&] {
            if (FieldText(items, "IDDELETE") != "S") total += items.FieldByName("VRTOTAITEM").AsFloat();
        });
    }
    return decimal::Round(total, kMoneyDigits);
}

void ItemRules::Atualiza_Valores() {
    DataSet& header = data_.cdsNotaFiscal;
    if (InEdit(header)) {
        // What the clerk typed in the header's editors and has not left yet.
        header.UpdateRecord();
        const db::TADOIBQuery& carrier = headerLookups_.qryPesqTransp;
        const std::string carrierNumber = FieldText(header, "NRINSJURTRAN");
        // The carrier's type is taken only when the carrier lookup's current row is the header's
        // own carrier, so a lookup left on another carrier or a blank number changes nothing.
        if (!carrierNumber.empty() && FieldText(carrier, "NRINSJURTRAN") == carrierNumber)
            header.FieldByName("IDTPIJURTRAN").SetAsString(FieldText(carrier, "IDTPIJURTRAN"));
    }
    taxes_.DropOrphanTotals();
    ModuleState& state = Cli_dfe11000();
    // The product codes typed in the issuer editors are kept in the module state alongside the
    // header values.
    state.stCdProdEmiss = ui_.dbeCdProdEmiss->Text();
    state.stDsProdEmiss = ui_.dreDsProdEmiss->Text();
}

// None of the item rules run until Wire has attached them; the constructor only stores references
// and registers messages.
void ItemRules::Wire() {
    WireGrids();
    commandUi_.sbtAlmoLocal->OnClick = [this](Component&) { sbtAlmoLocalClick(); };
    commandUi_.mnuAlmoLocal->OnClick = [this](Component&) { mnuAlmoLocalClick(); };
    ui_.dbgItemProduto->OnEditButtonClick = [this](Component&) { dbgItemProdutoEditButtonClick(); };

    DataSet& items = data_.cdsItemProduto;
    items.BeforeInsert = [this](DataSet&) { cdsItemProdutoBeforeInsert(); };
    items.OnNewRecord = [this](DataSet&) { cdsItemProdutoNewRecord(); };
    items.AfterCancel = [this](DataSet&) { cdsItemProdutoAfterCancel(); };
    items.AfterScroll = [this](DataSet&) { cdsItemProdutoAfterScroll(); };
    items.OnCalcFields = [this](DataSet&) { cdsItemProdutoCalcFields(); };
    items.BeforePost = [this](DataSet&) { cdsItemProdutoBeforePost(); };
    items.AfterPost = [this](DataSet&) { cdsItemProdutoAfterPost(); };
    items.BeforeDelete = [this](DataSet&) { cdsItemProdutoBeforeDelete(); };
    // Both the items and their auxiliary copy get the same field rules. Each handler works on
    // field.Owner(), so a derived value is written into the dataset whose field changed. Each
    // value is also rounded to the decimals of its display format as it is typed.
    for (DataSet* ds : {&data_.cdsItemProduto, &data_.cdsItemProdutoAux}) {
        ds->FieldByName("QTITEMPROD").OnValidate = [this](Field& f) { QTITEMPRODValidate(f); };
        ds->FieldByName("VRUNITITEM").OnValidate = [this](Field& f) { VRUNITITEMValidate(f); };
        ds->FieldByName("VRTOTAITEM").OnValidate = [this](Field& f) { VRTOTAITEMValidate(f); };
        RoundTypedNumber(ds->FieldByName("QTITEMPROD"), kQuantityDigits);
        RoundTypedNumber(ds->FieldByName("VRUNITITEM"), kUnitPriceDigits);
        RoundTypedNumber(ds->FieldByName("VRTOTAITEM"), kMoneyDigits);
        RoundTypedNumber(ds->FieldByName("VRDESCITEM"), kMoneyDigits);
        RoundTypedNumber(ds->FieldByName("VRDESPERITEM"), kMoneyDigits);
    }
}

} // namespace dfe::dfe11000
