// The tax rows the clerk corrects, the document totals and their two grids.
#include "dfe11000/header/header_rules.h"
#include "dfe11000/items/charges.h"
#include "dfe11000/items/item_controls.h"
#include "dfe11000/items/item_lookups.h"
#include "dfe11000/items/item_rules.h"
#include "dfe11000/items/payables.h"
#include "dfe11000/items/row_writes.h"
#include "dfe11000/items/taxes.h"
#include "dfe11000/items/typed_number.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "platform/core/abort.h"
#include "platform/ui/canvas.h"
#include "platform/ui/db_grid.h"
#include "support/consiste.h"
#include "support/show_msg.h"

#include <cmath>
#include <string>
#include <vector>

namespace dfe::dfe11000 {
namespace {

// Each entry is "key|text"; errors are shown by key, as MensErro does with "VrImp_inf".
const std::vector<std::string> kMessages = {
    "VrImp_inf|Valor do imposto deve ser informado.",
    "VrImp_m_zero|Valor do imposto deve ser maior que zero",
};

// The "GetImpoItem" key supplies CriaImpostos' busy text, and "Vr_Fecp" is raised in
// cdsTrabItProImposBeforePost.
const std::vector<std::string> kMessages2 = {
    "GetImpoItem|Gerando impostos do item ...",
    "Vr_Fecp|Alíquota FECP deve ser informada.",
};

// Passed as the transparent colour when the mark images are drawn.
constexpr Color kImageTransparent = Color::clOlive;
constexpr int kMoneyDigits = 2;
// Item grid column indexes that dbgItemProImposEnter locks for type "03" operations.
constexpr int kRateColumn = 1;
constexpr int kValueColumn = 2;

// The marks column: warnings, then errors.
void Concatenate(DataSet& ds, const char* warnings, const char* errors) {
    // IDIMAGEM is the warnings text followed by the errors text; DrawTaxCell looks inside it for a
    // '1'.
    ds.FieldByName("IDIMAGEM")
        .SetAsString(ds.FieldByName(warnings).AsString() + ds.FieldByName(errors).AsString());
}

void ZeroWhenNull(DataSet& ds, std::string_view name) {
    Field& field = ds.FieldByName(name);
    if (field.IsNull()) field.SetAsFloat(0);
}

} // namespace

TaxRules::TaxRules(const Parts& parts)
    : frame_(parts.frame), server_(parts.server), data_(parts.data), ui_(parts.ui), headerUi_(parts.headerUi),
      originUi_(parts.originUi), lookups_(parts.lookups), header_(parts.header), origin_(parts.origin),
      items_(parts.items), charges_(parts.charges), payables_(parts.payables), editing_(parts.editing) {
    // The message lines are added here, so any MensErro call that uses these keys must come after
    // construction.
    frame_.form.msgPadrao.AddLines(kMessages);
    frame_.msgPadrao2.AddLines(kMessages2);
}

void TaxRules::Wire() {
    DataSet& taxes = data_.cdsTrabItProImpos;
    taxes.OnFilterRecord = [this](DataSet&) { return cdsTrabItProImposFilterRecord(); };
    taxes.OnNewRecord = [this](DataSet&) { cdsTrabItProImposNewRecord(); };
    taxes.BeforePost = [this](DataSet&) { cdsTrabItProImposBeforePost(); };
    taxes.OnCalcFields = [](DataSet& ds) { Concatenate(ds, "IDAVISIMPOIT", "IDERRIMPOIT"); };
    // These money fields are rounded to two decimals as they are typed.
    for (const char* name : {"VRIMPOSIT", "VRIMPOSVISUIT", "VRADICFECP"})
        RoundTypedNumber(taxes.FieldByName(name), kMoneyDigits);

    DataSet& totals = data_.cdsTrabImposNFTot;
    totals.OnNewRecord = [this](DataSet&) { cdsTrabImposNFTotNewRecord(); };
    totals.BeforePost = [this](DataSet&) { cdsTrabImposNFTotBeforePost(); };
    totals.AfterPost = [this](DataSet&) { cdsTrabImposNFTotAfterPost(); };
    totals.OnCalcFields = [](DataSet& ds) { Concatenate(ds, "IDAVISOSTOT", "IDERROSTOT"); };
    RoundTypedNumber(totals.FieldByName("VRIMPOSTOT"), kMoneyDigits);

    DBGrid& itemGrid = *ui_.dbgItemProImpos;
    DBGrid& totalGrid = *ui_.dbgImposNFTot;
    itemGrid.OnExit = [this](Component&) { dbgItemProImposExit(); };
    // On entering either grid, the charges' handler runs first with that grid, then this class's
    // own.
    itemGrid.OnEnter = [this](Component&) {
        charges_.dbgItemEncargoEnter(*ui_.dbgItemProImpos);
        dbgItemProImposEnter();
    };
    totalGrid.OnEnter = [this](Component&) {
        charges_.dbgItemEncargoEnter(*ui_.dbgImposNFTot);
        dbgImposNFTotEnter();
    };
    // Both grids share one cell painter.
    for (DBGrid* grid : {&itemGrid, &totalGrid}) {
        grid->OnDrawColumnCell = [this](DBGrid& g, Canvas& canvas, const Rect& rect, int, GridColumn& column,
                                        GridDrawState state) { DrawTaxCell(g, canvas, rect, column, state); };
    }
}

// ---- Item tax rows

// The row being judged is read aside: it is not in the view yet, so it is read by its field. Every tax row
// of the posting is judged whenever the item changes, so the sequences are compared where they lie.
bool TaxRules::cdsTrabItProImposFilterRecord() {
    const Variant& tax = data_.cdsTrabItProImpos.FieldByName("NRSEQIMPOIT").Value();
    DataSet& items = data_.cdsItemProduto;
    // With no item dataset, or an empty one not in edit, only tax rows with an empty sequence
    // pass.
    if (!items.Active() || (items.IsEmpty() && !InEdit(items))) return tax.AsString().empty();
    const Variant& item = items.FieldByName("NRSEQITPROD").Value();
    // When both values are strings, their references are compared directly; otherwise both are
    // compared as text.
    if (tax.Type() == VariantType::String && item.Type() == VariantType::String)
        return tax.StringRef() == item.StringRef();
    return tax.AsString() == item.AsString();
}

void TaxRules::cdsTrabItProImposNewRecord() {
    DataSet& taxes = data_.cdsTrabItProImpos;
    ModuleState& state = Cli_dfe11000();
    if (frame_.form.ActiveControl() == ui_.dbgItemProImpos && state.boAlteraNF) {
        // Moving down from the item's last tax starts the next item, while the taxes are the server's.
        items_.StartNextItem();
        // The abort cancels the tax row's append after the next item has started.
        ThrowAbort();
    }
    const DataSet& header = data_.cdsNotaFiscal;
    taxes.FieldByName("CDFILIMPOIT").SetAsString(FieldText(header, "CDFILIAL"));
    taxes.FieldByName("NRLANCIMPOIT").SetAsString(FieldText(header, "NRLANCTONF"));
    // A row typed by hand belongs to the current item, or the filter would hide it at once.
    taxes.FieldByName("NRSEQIMPOIT").SetAsString(FieldText(data_.cdsItemProduto, "NRSEQITPROD"));
    taxes.FieldByName("CDPRODUTO").SetAsString(FieldText(data_.cdsItemProduto, "CDPRODUTO"));
    taxes.FieldByName("NRSEQITPRO").SetAsString("1");
    // These amounts start at zero instead of null.
    for (const char* name :
         {"VRCONTIMPOIT", "VRREDBCIMPOIT", "VR1REDBCIMPOIT", "VRBCALCIMPOIT", "VRPDEDIMPOIT"})
        taxes.FieldByName(name).SetAsFloat(0);
    // The origin quantity column is shown only when the operation's IDNFRETIND is "S"; a grid
    // without that column is left alone.
    if (GridColumn* origin = ui_.dbgItemProduto->FindColumn("QTITEMORIG"))
        origin->SetVisible(header_.TipoOper().IDNFRETIND == "S");
}

void TaxRules::cdsTrabItProImposBeforePost() {
    DataSet& taxes = data_.cdsTrabItProImpos;
    const ModuleState& state = Cli_dfe11000();
    Field& shown = taxes.FieldByName("VRIMPOSVISUIT");
    // The value the clerk typed in the grid is the tax's value (the grid shows only the visible one).
    const bool typed = frame_.form.ActiveControl() == ui_.dbgItemProImpos && !shown.IsNull();
    // VRIMPOSIT is overwritten only when the post comes from the grid and the shown value differs
    // from its old value.
    if (typed && !(shown.Value() == shown.OldValue())) taxes.FieldByName("VRIMPOSIT").SetValue(shown.Value());
    const double rate = FieldNumber(taxes, "VRALIQIMPOIT");
    // A nonzero rate marks the value as computed ("N"); a zero rate with a nonzero visible value
    // marks it as typed ("S"). For example, rate 0 and visible 12.00 give "S", while rate 18 and
    // visible 12.00 give "N". The two branches below can then force "S".
    std::string informed = rate != 0 ? "N" : (FieldNumber(taxes, "VRIMPOSVISUIT") != 0 ? "S" : "N");
    if (FieldText(data_.cdsParamDFE, "IDGERNFIGUALXML") == "S" && state.boNFImpNFe) {
        informed = "S";
    } else if (FieldText(data_.cdsNotaFiscal, "IDNFGERADAVIAXML") == "S" &&
               FromInvoice(FieldText(taxes, "CDIMPOSTOIT"))) {
        informed = "S";
    }
    taxes.FieldByName("IDVALORINFO").SetAsString(informed);
    for (const char* name : {"VRALIQIMPOIT", "VRIMPOSIT", "VRIMPOSVISUIT"})
        ZeroWhenNull(taxes, name);
    // An additional FECP value with a zero FECP rate is refused: the focus moves to the rate
    // column, the message shows, and the abort keeps the row in edit.
    if (FieldNumber(taxes, "VRADICFECP") > 0 && FieldNumber(taxes, "VRADICALIQFECP") == 0) {
        FocusIfPossible(ui_.dbgItemProImpos);
        ui_.dbgItemProImpos->SetSelectedField("VRADICALIQFECP");
        support::MensErro(frame_.msgPadrao2, "Vr_Fecp", true);
        ThrowAbort();
    }
}

void TaxRules::dbgItemProImposExit() {
    // Leaving the grid posts any pending edit, so the BeforePost checks run, and any abort they
    // raise goes on to the caller.
    if (InEdit(data_.cdsTrabItProImpos)) data_.cdsTrabItProImpos.Post();
}

void TaxRules::dbgItemProImposEnter() {
    // The rule applies only to type "03". The column count check keeps the two column indexes
    // within the grid.
    if (header_.CurrentType() != "03") return;
    DBGrid& grid = *ui_.dbgItemProImpos;
    if (grid.ColumnCount() <= kValueColumn) return;
    // An adjustment types either the rate of a valued item or the value of an item without one.
    const bool valueOnly = FieldNumber(data_.cdsItemProduto, "VRTOTAITEM") == 0;
    grid.Column(kRateColumn).SetReadOnly(valueOnly);
    grid.Column(kValueColumn).SetReadOnly(!valueOnly);
}

// ---- Document totals

void TaxRules::cdsTrabImposNFTotNewRecord() {
    // While boAlteraNF holds, a new total typed in the totals grid is aborted before any field is
    // set.
    if (frame_.form.ActiveControl() == ui_.dbgImposNFTot && Cli_dfe11000().boAlteraNF) ThrowAbort();
    DataSet& totals = data_.cdsTrabImposNFTot;
    totals.FieldByName("CDFILIMPTOT").SetAsString(FieldText(data_.cdsNotaFiscal, "CDFILIAL"));
    totals.FieldByName("NRLANCIMPTOT").SetAsString(FieldText(data_.cdsNotaFiscal, "NRLANCTONF"));
    totals.FieldByName("VRBCALIMPTOT").SetAsFloat(0);
}

void TaxRules::cdsTrabImposNFTotBeforePost() {
    const Field& value = data_.cdsTrabImposNFTot.FieldByName("VRIMPOSTOT");
    // A null value and a negative value are refused with different messages; zero passes.
    const char* refusal = value.IsNull() ? "VrImp_inf" : value.AsFloat() < 0 ? "VrImp_m_zero" : nullptr;
    if (!refusal) return;
    FocusIfPossible(ui_.dbgImposNFTot);
    support::MensErro(frame_.form.msgPadrao, refusal, true);
    ThrowAbort();
}

void TaxRules::cdsTrabImposNFTotAfterPost() {
    const DataSet& installments = data_.cdsContaPagar;
    const bool noInstallments = !installments.Active() || installments.IsEmpty();
    // The due dates are written only for an "R" treatment while boAlteraNF holds and no
    // installment exists yet.
    if (FieldText(data_.cdsTrabImposNFTot, "IDTRATIMPO") == "R" && Cli_dfe11000().boAlteraNF &&
        noInstallments)
        payables_.GravaVencimento();
}

// A posting loaded without document totals starts them from the current item's taxes.
void TaxRules::dbgImposNFTotEnter() {
    // A posting whose saved totals are not empty keeps them as they are.
    if (data_.cdsImposNFTot.Active() && !data_.cdsImposNFTot.IsEmpty()) return;
    // A total being typed (refused, the grid takes the focus back) is not rebuilt under the clerk.
    if (InEdit(data_.cdsTrabImposNFTot)) return;
    if (!data_.cdsItemProduto.Active() || data_.cdsItemProduto.IsEmpty()) return;
    ModuleState& state = Cli_dfe11000();
    DataSet& taxes = data_.cdsTrabItProImpos;
    DataSet& totals = data_.cdsTrabImposNFTot;
    // boAlteraNF is false during the rebuild, so the totals' NewRecord does not abort while the
    // totals grid has the focus, and AfterPost does not write due dates. Afterwards it is set to
    // true whatever it held before.
    state.boAlteraNF = false;
    {
        ControlsPause quiet(taxes);
        // The loop walks the tax rows in view. A total that already has the tax's code is deleted
        // and appended again with its value carried, so each code keeps one total; a new code
        // starts at 0.
        for (taxes.First(); !taxes.Eof(); taxes.Next()) {
            const std::string tax = FieldText(taxes, "CDIMPOSTOIT");
            double carried = 0;
            if (totals.Locate("CDIMPOSTOT", Variant(tax))) {
                carried = FieldNumber(totals, "VRIMPOSTOT");
                totals.Delete();
            }
            state.dbImp = Variant(carried);
            totals.Append();
            totals.FieldByName("CDIMPOSTOT").SetAsString(tax);
            totals.FieldByName("SGIMPOSTO").SetAsString(FieldText(taxes, "SGIMPOSTO"));
            totals.FieldByName("IDTRATIMPO").SetAsString(FieldText(taxes, "IDTRATIMPO"));
            totals.FieldByName("IDPRODNOTA").SetAsString("P");
            totals.FieldByName("VRIMPOSTOT").SetAsFloat(carried);
            totals.Post();
        }
        taxes.First();
    }
    state.boAlteraNF = true;
    totals.First();
}

// ---- What the items and the closing ask of the rows

void TaxRules::RemoveItemTaxes(const std::string& sequence) {
    DataSet& taxes = data_.cdsTrabItProImpos;
    if (!taxes.Active()) return;
    const bool filtered = taxes.Filtered();
    taxes.SetFiltered(false);
    // Delete moves on to the following row, so Next runs only on a row that was kept; the filter
    // is lifted so every item's rows are reached.
    for (taxes.First(); !taxes.Eof();) {
        if (FieldText(taxes, "NRSEQIMPOIT") == sequence) {
            taxes.Delete();
        } else {
            taxes.Next();
        }
    }
    // The filter goes back to the state it had before the call.
    taxes.SetFiltered(filtered);
}

void TaxRules::RenumberItemTaxes(const std::string& from, const std::string& to) {
    DataSet& taxes = data_.cdsTrabItProImpos;
    if (!taxes.Active() || !taxes.FindField("NRSEQIMPOIT")) return;
    const bool filtered = taxes.Filtered();
    taxes.SetFiltered(false);
    // The filter is off, so a row whose sequence has just changed stays in view and the walk goes
    // on from it.
    for (taxes.First(); !taxes.Eof(); taxes.Next()) {
        if (FieldText(taxes, "NRSEQIMPOIT") != from) continue;
        taxes.Edit();
        taxes.FieldByName("NRSEQIMPOIT").SetAsString(to);
        taxes.Post();
    }
    taxes.SetFiltered(filtered);
}

void TaxRules::DropOrphanTotals() {
    DataSet& totals = data_.cdsTrabImposNFTot;
    DataSet& taxes = data_.cdsTrabItProImpos;
    if (!totals.Active() || !taxes.Active()) return;
    taxes.SetFiltered(false);
    for (totals.First(); !totals.Eof();) {
        // Only "P" totals are judged. One is deleted when no item's row, among all of them, still
        // carries its tax code.
        const bool orphan = FieldText(totals, "IDPRODNOTA") == "P" &&
                            !taxes.Locate("CDIMPOSTOIT", Variant(FieldText(totals, "CDIMPOSTOT")));
        if (orphan) {
            totals.Delete();
        } else {
            totals.Next();
        }
    }
    // The filter is turned on at the end, whatever state it was in before.
    taxes.SetFiltered(true);
}

void TaxRules::SendTotalsAsSeen() {
    DataSet& totals = data_.cdsTrabImposNFTot;
    // Only a non-empty totals dataset with no pending changes is touched. Its current row is
    // edited so that the dataset then holds one change.
    if (totals.Active() && !totals.IsEmpty() && totals.ChangeCount() == 0) {
        totals.Edit();
        totals.FieldByName("IDAVISOSTOT").SetAsString("01");
        totals.Post();
    }
}

void TaxRules::TakeClosingItemTax(const std::string& sequence, const std::string& tax,
                                  const std::string& warnings, double value) {
    const bool hideCredited = FieldText(data_.cdsParamDFE, "IDPERVISIMPSCRE") == "N";
    // WriteLocated leaves a missing row alone. The visible value follows the same hiding rule as
    // InsertMissing.
    WriteLocated(data_.cdsTrabItProImpos, "NRSEQIMPOIT;CDIMPOSTOIT", {Variant(sequence), Variant(tax)},
                 [&](DataSet& taxes) {
                     taxes.FieldByName("IDAVISIMPOIT").SetAsString(warnings);
                     taxes.FieldByName("VRIMPOSIT").SetAsFloat(value);
                     const std::string fiscal = FieldText(taxes, "CDFISCIMPOIT");
                     const bool hidden = hideCredited && (fiscal == "2" || fiscal == "3");
                     taxes.FieldByName("VRIMPOSVISUIT").SetAsFloat(hidden ? 0.0 : value);
                 });
}

void TaxRules::TakeClosingTotal(const std::string& tax, const std::string& warnings,
                                const std::string& errors, double value) {
    // The totals row is found by tax code alone, with one row per code.
    WriteLocated(data_.cdsTrabImposNFTot, "CDIMPOSTOT", {Variant(tax)}, [&](DataSet& totals) {
        totals.FieldByName("IDAVISOSTOT").SetAsString(warnings);
        totals.FieldByName("IDERROSTOT").SetAsString(errors);
        totals.FieldByName("VRIMPOSTOT").SetAsFloat(value);
    });
}

// Sums the "R" totals whose tax has IDDESCRFONTE "R", an empty source counting as "R". The query
// is reopened for each total, and the cursor ends on the first row.
double TaxRules::TotalImpoRetido() {
    DataSet& totals = data_.cdsTrabImposNFTot;
    if (!totals.Active()) return 0;
    db::TADOIBQuery& tax = lookups_.qryImposto;
    // Summed in cents: a stored total is a number of cents, and a sum of doubles drifts.
    long long cents = 0;
    {
        ControlsPause quiet(totals);
        for (totals.First(); !totals.Eof(); totals.Next()) {
            tax.Close();
            tax.ParamByName("P_CDIMPOSTO") = Variant(FieldText(totals, "CDIMPOSTOT"));
            tax.Open();
            std::string source = FieldText(tax, "IDDESCRFONTE");
            if (source.empty()) source = "R";
            if (FieldText(totals, "IDTRATIMPO") == "R" && source == "R")
                cents += std::llround(FieldNumber(totals, "VRIMPOSTOT") * 100);
        }
        totals.First();
    }
    return static_cast<double>(cents) / 100;
}

// ---- Drawing

void TaxRules::DrawTaxCell(DBGrid& grid, Canvas& canvas, const Rect& rect, GridColumn& column,
                           GridDrawState state) {
    // The default drawing runs first, so the mark image is laid over the normal cell.
    grid.DefaultDrawColumnCell(canvas, rect, column, state);
    const DataSet* ds = grid.GetDataSet();
    const std::string marks = column.FieldName() == "IDIMAGEM" && ds ? FieldText(*ds, "IDIMAGEM") : "";
    if (marks.empty()) return;
    // Any '1' in the marks picks the error image. For example, warnings "0" and errors "1" give
    // "01", which draws the error image; any other non-empty marks draw the no-error one.
    const bool error = marks.find('1') != std::string::npos;
    canvas.DrawImage(rect.left + 4, rect.top + 2, error ? "imgComErro" : "imgSemErro", kImageTransparent);
}

} // namespace dfe::dfe11000
