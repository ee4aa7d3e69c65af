// An item row being stored: the ordered checks and completions before, the tax generation after.
#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_lookups.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/header/origin_rules.h"
#include "dfe11000/items/item_controls.h"
#include "dfe11000/items/item_lookups.h"
#include "dfe11000/items/item_rules.h"
#include "dfe11000/items/taxes.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/module/pending.h"
#include "dfe11000/posting/posting_lookups.h"
#include "dfe11000/server/server_gateway.h"
#include "platform/core/abort.h"
#include "platform/core/decimal.h"
#include "platform/core/text.h"
#include "platform/db/database.h"
#include "support/consiste.h"
#include "support/db_picture.h"
#include "support/show_msg.h"

#include <cstdlib>
#include <optional>

namespace dfe::dfe11000 {
namespace {

// Only a null field counts as empty; a stored zero is not empty, so zero values are judged by the
// separate range checks that follow.
bool Empty(const DataSet& ds, const char* field) {
    return ds.FieldByName(field).IsNull();
}

double Number(const DataSet& ds, const char* field) {
    return ds.FieldByName(field).AsFloat();
}

} // namespace

// Applies the module's product picture mask to the raw product code when a picture is set; without
// one the raw code is returned unchanged.
std::string ItemRules::FormattedCode() const {
    const auto& picture = Cli_dfe11000().dbpProduto;
    const std::string code = FieldText(data_.cdsItemProduto, "CDARVPROD");
    return picture ? support::FormatMaskText(picture->Mask(), code) : code;
}

// The supplier's own code when the branch issues with it, otherwise the product code as the clerk sees it.
std::string ItemRules::DefaultIssueCode() const {
    const std::string external = FieldText(data_.cdsItemProduto, "CDPRODINTE");
    // The external code wins only when the parameter is "S" and the row actually has one; an empty
    // external code falls back to the formatted product code even with the parameter on.
    if (FieldText(data_.cdsParamDFE, "IDCODEXTERNONF") == "S" && !external.empty()) return external;
    return FormattedCode();
}

void ItemRules::FocusCurrentItemGrid() {
    // The array order follows the notebook's page indexes 0 to 2; any other page leaves the focus
    // where it is.
    DBGrid* grids[] = {ui_.dbgItemProduto, ui_.dbgItemNotaFisc, ui_.dbgItemsNFForn};
    const int page = ui_.nbkItensNF->PageIndex();
    if (page >= 0 && page < 3) FocusIfPossible(grids[page]);
}

bool ItemRules::FiscalControl() {
    // Every call is a server round trip for the note's branch, and only the answer "S" counts as
    // under fiscal control.
    const Variant answer = server_.Call(server_.netLancNFEntrada, "Utiliza_ControleFiscal",
                                        net::CallArgs().Str(FieldText(data_.cdsNotaFiscal, "CDFILIAL")));
    return answer.AsString() == "S";
}

void ItemRules::ApplyPercentDiscount() {
    // Only the percent discount mode recomputes the discount. Example: quantity 3, unit 10.00 and
    // percent 5 give 3 * (10 * 5 / 100) = 1.50, stored rounded to cents.
    if (FieldText(data_.cdsParamDFE, "IDTPLANCDESC") != "P") return;
    DataSet& items = data_.cdsItemProduto;
    const double discount =
        Number(items, "QTITEMPROD") * (Number(items, "VRUNITITEM") * Number(items, "VRDESPERITEM") / 100);
    items.FieldByName("VRDESCITEM").SetAsFloat(decimal::Round(discount, 2));
}

// Steps of a return row: the quantity against the origin, the discounts, the origin's values in proportion
// and the stock placement.
void ItemRules::CheckReturnRow() {
    DataSet& items = data_.cdsItemProduto;
    // The null check comes before the sign check because a null quantity reads as zero and would
    // otherwise pass as non-negative.
    if (Empty(items, "QTITEMPROD")) {
        ui_.dbgItemsNFForn->SetSelectedField("QTITEMPROD");
        support::MensErro(frame_.form.msgPadrao, "Quant_Inf", true);
    }
    if (Number(items, "QTITEMPROD") < 0) {
        ui_.dbgItemsNFForn->SetSelectedField("QTITEMPROD");
        support::MensErro(frame_.form.msgPadrao, "Quant_Inv_<0", true);
    }
    // The quantity is checked against what the origin still allows before the discounts and the
    // proportional values are derived from it.
    Vd_Quantidade();
    const double percent = Number(items, "VRDESPERITEM");
    if (FieldText(data_.cdsParamDFE, "IDTPLANCDESC") == "P" && (percent < 0 || percent > 100))
        support::MensErro(frame_.form.msgPadrao, "PercDesc_Inv", true);
    const double discount = Number(items, "VRDESCITEM");
    // A zero or negative discount is never compared; only a positive discount larger than the row
    // total is refused.
    if (discount > 0 && discount > Number(items, "VRTOTAITEM")) {
        ui_.dbgItemsNFForn->SetSelectedField(Cli_dfe11000().stColunaDesc);
        support::MensErro(frame_.msgPadrao2, "Desc_Men", true);
    }
    // The return share scales the origin's values. Example: share 0.5 with an origin accounting
    // value of 200.00 gives 100.00.
    const double share = Number(items, "VRFATODEVO");
    items.FieldByName("VRCONTITEM").SetAsFloat(decimal::Round(share * Number(items, "VRCONTIORIG"), 2));
    items.FieldByName("VRBRUTITEM").SetAsFloat(decimal::Round(share * Number(items, "VRBRUTIORIG"), 2));
    // Declining or failing the stock placement aborts the whole post.
    if (!StockPlacement(PlacementMoment::ReturnRow)) ThrowAbort();
}

bool ItemRules::AfObligationApplies() const {
    const DataSet& items = data_.cdsItemProduto;
    // Rows that already carry a supplier authorization number never need the check.
    if (!Empty(items, "NRAUTOFORN")) return false;
    const bool inserting = items.State() == DataSetState::Insert;
    const bool listInserted = data_.cdsRomaneioNF.State() == DataSetState::Insert;
    // Only rows being inserted, or rows edited while the list record itself is being inserted, are
    // subject to it.
    if (!inserting && !(items.State() == DataSetState::Edit && listInserted)) return false;

    const std::string type = FieldText(headerLookups_.qryTipoOperac, "CDTIPOOPER");
    // With the operation block parameter on, a type other than "01" is decided by the operation
    // type's own flag instead of the rules below.
    if (FieldText(data_.cdsParamDFE, "IDUTBLOQOPAF") == "S" && type != "01")
        return FieldText(headerLookups_.qryTipoOperac, "IDEXIGEAF") == "S";
    if (type != "01") return false;
    const std::string perSupplier = FieldText(data_.cdsParamDFE, "IDBLOQCMPSAFFIL");
    // The branch parameter chooses the source: "S" defers to the supplier's flag, "N" to the
    // branch flags, and any other value means no obligation.
    if (perSupplier == "S") return FieldText(headerLookups_.qryFornecedor, "IDBLOQCMPSAFFOR") == "S";
    if (perSupplier == "N") {
        const std::string fiscal = FieldText(data_.cdsParamDFE, "DSPARFILFIS");
        // The second character of the fiscal parameter string also turns the block on. Example:
        // "NS" gives fiscal[1] == 'S', so the block applies.
        return FieldText(data_.cdsParamDFE, "IDBLOQCMPSAF") == "S" || (fiscal.size() > 1 && fiscal[1] == 'S');
    }
    return false;
}

void ItemRules::CheckAfObligation() {
    if (!AfObligationApplies()) return;
    db::TADOIBQuery& rule = lookups_.qryParamCMPProd;
    // Closing first makes Open run again with the new branch and product instead of keeping the
    // previous result.
    rule.Close();
    rule.ParamByName("P_CDFILIAL") = Variant(FieldText(data_.cdsNotaFiscal, "CDFILIAL"));
    rule.ParamByName("P_CDARVPROD") = Variant(FieldText(data_.cdsItemProduto, "CDARVPROD"));
    rule.Open();
    // A product with no rule row for the branch is refused just like one whose rule blocks entries
    // without authorization.
    if (rule.IsEmpty() || FieldText(rule, "IDBLOQNFSAF") == "S")
        support::MensErro(frame_.form.msgPadrao, "Prod_LancAF", true);
}

void ItemRules::CheckFiscalCodes() {
    const OperationType type = header_.TipoOper();
    const ModuleState& state = Cli_dfe11000();
    // Returns, type "03" documents and imported notes (from AF or electronic note) skip the fiscal
    // code checks entirely.
    if (type.IDOPERDEVONF == "S" || header_.CurrentType() == "03" || state.boImportaAF || state.boNFImpNFe)
        return;
    DataSet& items = data_.cdsItemProduto;
    const std::string cst = FieldText(items, "CDSITUTRIBPR");
    const std::string cfop = FieldText(items, "CDFISOPEITEM");
    // A supplier under the simplified regime is exempt from the CST requirement.
    const bool needsCst = cst.empty() && type.IDOBINFCSTICMENT == "S" && type.IDNFESTCANC == "N" &&
                          FieldText(data_.cdsParamForne, "IDSIMPLESNACIONAL") != "S";
    // FiscalControl is a server call, so it is placed last and only reached when the code is
    // actually missing.
    if (needsCst && FiscalControl()) {
        ui_.dbgItemProduto->SetSelectedField("CDSITUTRIBPR");
        support::MensErro(frame_.msgPadrao2, "Cst_Inf", true);
    }
    // Length is checked only when a code is present. Example: a four-character CST such as "0601"
    // is refused here, while an empty one was handled above.
    if (!cst.empty() && text::Length(cst) != 3) support::MensErro(frame_.msgPadrao2, "Cst_Inv", true);
    const bool needsCfop = cfop.empty() && type.IDOBINFCSTCFOPEN == "S" && type.IDNFESTCANC == "N" &&
                           FieldText(items, "IDDELETE") != "S";
    if (needsCfop && FiscalControl()) {
        ui_.dbgItemProduto->SetSelectedField("CDFISOPEITEM");
        support::MensErro(frame_.msgPadrao2, "Cfop_Inf", true);
    }
    if (!cfop.empty() && text::Length(cfop) != 4) support::MensErro(frame_.msgPadrao2, "Cfop_Inv", true);
}

// Adjustment documents may carry zeros and negatives.
void ItemRules::CheckValues() {
    DataSet& items = data_.cdsItemProduto;
    // Adjustment documents skip only the sign and zero checks; null fields are still refused.
    const bool adjustment = header_.TipoOper().IDNFAJUSTE == "S";
    const auto refuse = [&](const char* field, const support::TMessages& table, const char* code) {
        ui_.dbgItemProduto->SetSelectedField(field);
        support::MensErro(table, code, true);
    };
    if (Empty(items, "QTITEMPROD")) refuse("QTITEMPROD", frame_.form.msgPadrao, "Quant_Inf");
    if (!adjustment && Number(items, "QTITEMPROD") <= 0)
        refuse("QTITEMPROD", frame_.form.msgPadrao, "Quant_Inv");
    if (Empty(items, "VRUNITITEM")) refuse("VRUNITITEM", frame_.form.msgPadrao, "ValorUnit_Inf");
    const double unit = Number(items, "VRUNITITEM");
    const double total = Number(items, "VRTOTAITEM");
    // A zero unit price passes only when the total is non-zero. Example: unit 0 with total 5.00
    // passes, but unit 0 with total 0 is refused.
    if (!adjustment && (unit < 0 || (unit == 0 && total == 0)))
        refuse("VRUNITITEM", frame_.form.msgPadrao, "ValorUnit_Inv");
    if (Empty(items, "VRTOTAITEM")) refuse("VRTOTAITEM", frame_.form.msgPadrao, "ValorTotal_Inf");
    if (!adjustment && total <= 0) refuse("VRTOTAITEM", frame_.form.msgPadrao, "ValorTotal_Inv");
    const std::string& discountColumn = Cli_dfe11000().stColunaDesc;
    // Focus goes to the configured discount column, but the value checked is always VRDESCITEM.
    const char* discountField = discountColumn.empty() ? "VRDESCITEM" : discountColumn.c_str();
    const double discount = Number(items, "VRDESCITEM");
    if (discount > 0 && discount > total) refuse(discountField, frame_.msgPadrao2, "Desc_Men");
    const double percent = Number(items, "VRDESPERITEM");
    if (FieldText(data_.cdsParamDFE, "IDTPLANCDESC") == "P" && (percent < 0 || percent > 100))
        refuse(discountField, frame_.form.msgPadrao, "PercDesc_Inv");
}

void ItemRules::NewRowDefaults() {
    DataSet& items = data_.cdsItemProduto;
    // Defaults are filled only for new rows; edited rows keep their stored values.
    if (items.State() != DataSetState::Insert) return;
    if (FieldText(items, "CDPRODEMIS").empty())
        items.FieldByName("CDPRODEMIS").SetAsString(DefaultIssueCode());
    db::TADOIBQuery& valid = postingLookups_.qryValidProd;
    // The validation query is opened for this product only when it is closed; an open query is
    // read as it stands.
    if (!valid.Active()) OpenValidProd(FieldText(items, "CDARVPROD"));
    if (FieldText(items, "DSPRODEMIS").empty())
        items.FieldByName("DSPRODEMIS").SetAsString(FieldText(valid, "NMPRODUTO"));
    items.FieldByName("VRFATOCONV").SetValue(valid.FieldByName("VRFATOCONV").Value());
    items.FieldByName("IDATUVRESTOQ").SetAsString("S");
    // Gross value is total minus discount. Example: 100.00 - 1.50 gives 98.50.
    items.FieldByName("VRBRUTITEM")
        .SetAsFloat(decimal::Round(Number(items, "VRTOTAITEM") - Number(items, "VRDESCITEM"), 2));
    items.FieldByName("VRCONTITEM").SetAsFloat(0);
    items.FieldByName("IDCONFORITEM").SetAsString("S");
}

// The price posted against the branch's last purchase of the product; false when the clerk abandons.
bool ItemRules::PriceTolerance() {
    const ModuleState& state = Cli_dfe11000();
    DataSet& items = data_.cdsItemProduto;
    // With no parameter row the tolerance is zero, which turns the comparison off.
    const double tolerance = data_.cdsParamDFE.Active() && !data_.cdsParamDFE.IsEmpty()
                                 ? Number(data_.cdsParamDFE, "VRPETOLEENTR")
                                 : 0.0;
    const double quantity = Number(items, "QTITEMPROD");
    if (header_.CurrentType() == "03" || state.boImportaAF || tolerance == 0 || quantity <= 0) return true;
    // Without the branch the goods move in, the server has no last purchase to give.
    const std::string movement = FieldText(items, "CDFILIMOVI");
    if (movement.empty()) return true;
    double factor = Number(items, "VRFATOCONV");
    // A zero conversion factor is treated as 1 so the unit price never divides by zero.
    if (factor == 0) factor = 1;
    // Net price per stock unit. Example: total 120.00, discount 0, quantity 10 and factor 12 give
    // 1.00; a tolerance of 10 then gives limits 1.10 and 0.90.
    const double price = (Number(items, "VRTOTAITEM") - Number(items, "VRDESCITEM")) / quantity / factor;
    const double upper = price + tolerance * price / 100;
    const double lower = price - tolerance * price / 100;
    data_.cdsCustoCmpProd.SetData(
        server_.Call(server_.netLancNFEntrada, "GetCustoCmpProd",
                     net::CallArgs().Str(movement).Str(FieldText(items, "CDPRODESTO"))));
    // An empty result reads as a last price of zero, which always passes.
    const double last = data_.cdsCustoCmpProd.IsEmpty() ? 0.0 : Number(data_.cdsCustoCmpProd, "VRLIQCMPPROD");
    // Compared at the cent the clerk sees, so a last purchase equal to the limit passes.
    if (last == 0 || (decimal::Round(last, 2) <= decimal::Round(upper, 2) &&
                      decimal::Round(last, 2) >= decimal::Round(lower, 2)))
        return true;
    const support::TMessages& m = frame_.form.msgPadrao;
    const std::string question = m.Msg("Situ") + "\n\n" + m.Msg("UltCom") +
                                 support::PadL(decimal::Format("#,##0.00", last), 34) + "\n" +
                                 m.Msg("VrProd") + support::PadL(decimal::Format("#,##0.00", price), 30);
    const int answer =
        support::MsgAlertEx(question, DialogType::Warning, {m.Msg("Btn1"), m.Msg("Btn2")}, "Situ");
    // Any answer other than 11 accepts the price and lets the post continue.
    if (answer != 11) return true;
    FocusCurrentItemGrid();
    return false;
}

// The AF product relation of a posting that came from an AF import: its dialog is not available yet, so
// the row keeps its own issue code.
void ItemRules::RelateToAF() {
    const std::string fiscal = FieldText(data_.cdsParamDFE, "DSPARFILFIS");
    // The relation runs only when the first character of the fiscal parameter string is 'S'.
    if (fiscal.empty() || fiscal[0] != 'S') return;
    data_.cdsVerifNFImpAF.SetData(server_.Call(server_.netLancNFEntrada, "GetVerifNFImpAF",
                                               net::CallArgs()
                                                   .Str(FieldText(data_.cdsNotaFiscal, "CDFILIAL"))
                                                   .Str(FieldText(data_.cdsNotaFiscal, "NRLANCTONF"))));
    if (data_.cdsVerifNFImpAF.IsEmpty()) return;
    // The confirmation flag is cleared before the relation is created; the edit-time stock
    // placement in the before-post handler reads it.
    boProdAFConfirmado = false;
    CriaProdNFAF(posting_);
}

void ItemRules::CompleteIssueCode() {
    DataSet& items = data_.cdsItemProduto;
    std::string code = FieldText(items, "CDPRODEMIS");
    // Dots are removed only for the emptiness test; the stored code keeps them. Example: "..."
    // trims to empty and is replaced by the default.
    std::erase(code, '.');
    if (text::Trim(code).empty()) items.FieldByName("CDPRODEMIS").SetAsString(DefaultIssueCode());
    if (FieldText(items, "DSPRODEMIS").empty())
        items.FieldByName("DSPRODEMIS").SetAsString(FieldText(items, "NMPRODUTO"));
}

// The server's number for a return row of a list: the row's taxes follow it, and a number another row holds
// is not taken (both are part of the keys the closing stores).
void ItemRules::RenumberItem(const std::string& number) {
    DataSet& items = data_.cdsItemProduto;
    const std::string current = FieldText(items, "NRSEQITPROD");
    if (number == current) return;
    // In Edit the row's own record number is skipped so its current number is not seen as taken by
    // another row.
    const int self = items.State() == DataSetState::Edit ? items.RecNo() : 0;
    for (int row = 1; row <= items.RecordCount(); ++row) {
        if (row == self) continue;
        bool taken = false;
        items.ReadRecordAt(row, [&] { taken = FieldText(items, "NRSEQITPROD") == number; });
        // A duplicate leaves both the field and the tax rows untouched.
        if (taken) return;
    }
    items.FieldByName("NRSEQITPROD").SetAsString(number);
    // The taxes are moved from the old number to the new one after the field is set.
    taxes_.RenumberItemTaxes(current, number);
}

void ItemRules::cdsItemProdutoBeforePost() {
    DataSet& items = data_.cdsItemProduto;
    ModuleState& state = Cli_dfe11000();
    const OperationType type = header_.TipoOper();
    const bool deleted = FieldText(items, "IDDELETE") == "S";
    const bool returnOrigin = origin_.DevolucaoOrigem();
    // The checks' lookups read one moment of the catalogue, in one transaction that ends before any question.
    std::optional<db::ReadSnapshot> snapshot(std::in_place, postingLookups_.qryValidProd.Connection());
    // Rows marked for deletion skip product validation but still pass through the renumbering and
    // issue code steps.
    if (!deleted) Vd_Produto(false);

    if (data_.cdsRomaneioNF.State() == DataSetState::Edit && type.IDOPERDEVONF == "S" &&
        (returnOrigin || !state.stLista.empty()) && originUi_.rbtLista->Checked()) {
        CallOptions options;
        // With result checking off, an empty or non-text answer yields an empty number and the row
        // keeps its own.
        options.checkResult = false;
        const Variant answer = server_.Call(server_.netLancNFEntrada, "GetNrSeqItProd",
                                            net::CallArgs()
                                                .Str(FieldText(data_.cdsRomaneioNF, "CDFILIAL"))
                                                .Str(FieldText(data_.cdsRomaneioNF, "NRLANCTONF"))
                                                .Str(FieldText(items, "CDPRODUTO"))
                                                .Str(decimal::ToShortest(Number(items, "VRUNITITEM"))),
                                            options);
        const std::string number = answer.TextIf() ? *answer.TextIf() : std::string();
        if (!number.empty()) RenumberItem(number);
    }

    // While new codes are being updated, all checks and completions are skipped; only the issue
    // code completion below still runs.
    if (!state.boAtuaNovoCod && !deleted) {
        ApplyPercentDiscount();
        // A type "03" document without a return origin gets no row checks at all.
        if (header_.CurrentType() == "03" || returnOrigin) {
            if (returnOrigin) CheckReturnRow();
        } else {
            if (FieldText(items, "CDARVPROD").empty()) {
                ui_.dbgItemProduto->SetSelectedField("CDARVPROD");
                support::MensErro(frame_.form.msgPadrao, "Prod_Inf", true);
            }
            Vd_VerifProdEst();
            CheckAfObligation();
            CheckFiscalCodes();
            CheckValues();
            snapshot.reset();
            Control* active = frame_.form.ActiveControl();
            // The edit-time stock placement applies only when one of the item grids has focus, the
            // note is being altered, the row is edited and no AF product was confirmed.
            if ((active == ui_.dbgItemProduto || active == ui_.dbgItemsNFForn) && state.boAlteraNF &&
                items.State() == DataSetState::Edit && !boProdAFConfirmado) {
                if (!StockPlacement(PlacementMoment::EditedRow)) ThrowAbort();
            }
        }
        // Releases the snapshot on the return path too, before PriceTolerance may open a dialog.
        snapshot.reset();
        NewRowDefaults();
        if (!PriceTolerance()) ThrowAbort();
        // Recomputed after the defaults and tolerance steps, so the stored discount follows the
        // final quantity and price.
        ApplyPercentDiscount();
        if (Empty(items, "NRAUTOFORN")) {
            // When the trimmed previous code equals the current product code, the issue code and
            // description are rewritten from the defaults.
            if (items.State() == DataSetState::Edit &&
                text::TrimRight(FieldText(items, "CDPRODANT")) == FieldText(items, "CDARVPROD")) {
                items.FieldByName("CDPRODEMIS").SetAsString(DefaultIssueCode());
                items.FieldByName("DSPRODEMIS").SetAsString(FieldText(items, "NMPRODUTO"));
            }
            items.FieldByName("CDPRODANT").SetAsString(FormattedCode());
        }
        // A null discount is stored as zero so later sums do not read null.
        if (Empty(items, "VRDESCITEM")) items.FieldByName("VRDESCITEM").SetAsFloat(0);
        if (items.State() == DataSetState::Insert) {
            RelateToAF();
            // A brand is taken from the AF relation only when the row has none and a matching
            // branch, posting and product row exists.
            if (FieldText(items, "CDMARCA").empty() && data_.cdsNFRelacAF.Active() &&
                data_.cdsNFRelacAF.Locate("CDFILIAL;NRLANCTONF;CDPRODUTO",
                                          {Variant(FieldText(items, "CDFILIAL")),
                                           Variant(FieldText(items, "NRLANCTONF")),
                                           Variant(FieldText(items, "CDPRODUTO"))}))
                items.FieldByName("CDMARCA").SetAsString(FieldText(data_.cdsNFRelacAF, "CDMARCA"));
        }
    }
    CompleteIssueCode();
    if (items.State() == DataSetState::Edit) {
        // Edited rows keep the issue editors' texts in module state.
        state.stCdProdEmiss = ui_.dbeCdProdEmiss->Text();
        state.stDsProdEmiss = ui_.dreDsProdEmiss->Text();
    }
}

void ItemRules::Vd_Quantidade() {
    DataSet& items = data_.cdsItemProduto;
    ModuleState& state = Cli_dfe11000();
    const bool industrial = header_.TipoOper().IDNFRETIND == "S";
    // Column 5 is shown only for industrial return operations.
    if (ui_.dbgItemProduto->ColumnCount() > 5) ui_.dbgItemProduto->Column(5).SetVisible(industrial);
    try {
        std::string origins;
        DataSet& documents = data_.cdsItemNotaFisc;
        if (documents.Active()) {
            // Origin documents are joined as "_branch - number" pieces. Example: (01, 100) and
            // (02, 7) give "_01 - 100_02 - 7_", and with no rows the list is just "_".
            for (int row = 1; row <= documents.RecordCount(); ++row)
                documents.ReadRecordAt(row, [&] {
                    origins += "_" + FieldText(documents, "CDFILIALIT") + " - " +
                               FieldText(documents, "NRLANCTONFIT");
                });
        }
        origins += "_";
        std::string list = origins;
        data_.cdsVd_QuantDev.SetData(server_.Call(server_.netLancNFEntrada, "GetVd_QuantDev", [&] {
            // The list is passed by reference, so it is reset to the origin list each time the
            // arguments are built.
            list = origins;
            return net::CallArgs()
                .Str(FieldText(items, "CDFILIAL"))
                .Str(FieldText(items, "NRLANCTONF"))
                .Str(FieldText(items, "CDARVPROD"))
                .Float(Number(items, "VRUNITITEM"))
                .StrRef(list)
                .Str(FieldText(items, "NRLOTEESTQ"))
                .Str(FieldText(items, "NRSUBLOTE"));
        }));
        const double returned =
            data_.cdsVd_QuantDev.IsEmpty() ? 0.0 : Number(data_.cdsVd_QuantDev, "QTITEMDEVO");
        const double origin = Number(items, "QTITEMORIG");
        const double related = Number(items, "QTITRELACNFSUBS");
        const double quantity = Number(items, "QTITEMPROD");
        const double old = items.FieldByName("QTITEMPROD").OldValue().AsFloat();
        // Quantities are kept to the thousandth; compare there so a float's last bit refuses nothing.
        const auto over = [](double a, double b) { return decimal::Round(a, 3) > decimal::Round(b, 3); };
        bool refused = false;
        // Example for an origin row with differing related quantity: origin 10, returned 4, old 3
        // and quantity 8 give 8 + (4 - 3) = 9, which does not exceed 10 and passes.
        if (FieldText(items, "IDITEMORIGEM") == "S") {
            if (origin != related) {
                refused = over(quantity + (returned - old), origin);
            } else {
                ui_.dbgItemsNFForn->SetSelectedField("QTITEMPROD");
                refused = over(quantity + related, origin);
            }
        } else {
            refused = over(quantity, origin);
        }
        if (refused) {
            frame_.form.pgcPadrao.SetActivePage(&frame_.form.tshFormulario);
            ui_.nbkItensNF->SetPageIndex(industrial ? 0 : 2);
            ui_.dbgItemsNFForn->SetSelectedField("QTITEMPROD");
            support::MensErro(frame_.msgPadrao2, "Quant_Devo_Inv", true);
        }
    } catch (...) {
        // Any failure marks the quantity invalid and shows the form page before rethrowing it to
        // the caller.
        state.stValidQuant = "N";
        frame_.form.pgcPadrao.SetActivePage(&frame_.form.tshFormulario);
        throw;
    }
}

void ItemRules::cdsItemProdutoAfterPost() {
    DataSet& items = data_.cdsItemProduto;
    ModuleState& state = Cli_dfe11000();
    // Label regeneration is settled before anything else, whichever path follows.
    SettleLabelRegeneration(true);
    if (!state.boAtuaNovoCod) {
        const std::string code = header_.CurrentType();
        Control* active = frame_.form.ActiveControl();
        const bool issueEditor = active == ui_.dbeCdProdEmiss || active == ui_.dreDsProdEmiss;
        // Taxes are generated only for live rows posted from outside the issue editors, for
        // operation codes other than 05, 07, 09 and 10, and only while altering or under code
        // "14".
        const bool generates = FieldText(items, "IDDELETE") != "S" && !issueEditor &&
                               !OneOf(code, {"05", "07", "09", "10"}) && (state.boAlteraNF || code == "14");
        if (generates) {
            const bool fromAf = state.boImportaAF && !state.boNFImpNFe;
            // AF imports get service taxes unless the note is being altered and the general
            // parameter allows relating AF products.
            if (fromAf && !(state.boAlteraNF && FieldText(data_.cdsParamGeral, "IDPERMRELPRAFNF") == "S")) {
                taxes_.CriaImpostosServ();
            } else {
                taxes_.CriaImpostos();
            }
            if (state.boAlteraNF && data_.cdsTrabItProImpos.Active()) {
                data_.cdsTrabItProImpos.First();
                if (frame_.form.pgcPadrao.ActivePage() == &frame_.form.tshFormulario &&
                    frame_.form.ActiveControl() == ui_.dbgItemProduto) {
                    // With no tax rows a new item row is appended; otherwise focus moves to the
                    // tax grid's column 1.
                    if (data_.cdsTrabItProImpos.IsEmpty()) {
                        items.Append();
                    } else if (ui_.dbgItemProImpos->CanFocus()) {
                        ui_.dbgItemProImpos->SetFocus();
                        ui_.dbgItemProImpos->SetSelectedIndex(1);
                    }
                }
            }
        }
        if (items.State() == DataSetState::Browse) SetCodeColumnEditable(false);
        // An inserted row returns here without marking the local copy stale.
        if (items.State() == DataSetState::Insert) return;
    }
    // Reached after browse or edit posts, and always when new codes are being updated.
    localCopyStale_ = true;
}

} // namespace dfe::dfe11000
