// The error list of a failed closing: the failure test, the visible rows built from the server's rows, the
// irregular products and the release codes of a deletion.
#include "dfe11000/closing/error_list.h"

#include "dfe11000/closing/closing_flags.h"
#include "dfe11000/closing/closing_rules.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "platform/core/abort.h"
#include "platform/core/text.h"
#include "platform/net/closing_calls.h"
#include "support/current_dialogs.h"
#include "support/db_picture.h"
#include "support/roti_fiscal.h"
#include "support/show_msg.h"
#include "support/zymora.h"

namespace dfe::dfe11000 {
namespace {

// A visible row's text is cut to kTextWidth characters and its tax abbreviation to kTaxWidth.
constexpr size_t kTextWidth = 250;
constexpr size_t kTaxWidth = 10;

} // namespace

ErrorListRules::ErrorListRules(const Parts& parts)
    : frame_(parts.frame), closingFlags_(parts.closingFlags), dtmRotiFiscal_(parts.dtmRotiFiscal),
      filterDialog_(parts.filterDialog), data_(parts.data), branchUi_(parts.branchUi),
      commandUi_(parts.commandUi), pageUi_(parts.pageUi), headerUi_(parts.headerUi),
      documentUi_(parts.documentUi), itemUi_(parts.itemUi), transportUi_(parts.transportUi),
      header_(parts.header), items_(parts.items), taxes_(parts.taxes), loader_(parts.loader),
      editing_(parts.editing), closing_(parts.closing), posting_(parts.posting) {
    // The message lists get this class's lines once, at construction, so Msg can find them by
    // code.
    frame_.form.msgPadrao.AddLines(kErrorListMessages);
    frame_.msgPadrao2.AddLines(kErrorListMessages2);
}

// The button and the menu item share sbtErrosClick so both honour its enabled check. DSERRO shows
// its stored text through DisplayText with the same row's SGIMPOSTO.
void ErrorListRules::Wire() {
    commandUi_.sbtErros->OnClick = [this](Component&) { sbtErrosClick(); };
    commandUi_.mnuErros->OnClick = [this](Component&) { sbtErrosClick(); };
    commandUi_.mnuErrosLanc->OnClick = [this](Component&) { mnuErrosLancClick(); };
    commandUi_.mnuErrosItem->OnClick = [this](Component&) { mnuErrosItemClick(); };
    data_.cdsErrosVisual.FieldByName("DSERRO").OnGetText = [this](Field& field, std::string& text, bool) {
        text = DisplayText(field.AsString(), FieldText(data_.cdsErrosVisual, "SGIMPOSTO"));
    };
}

std::string ErrorListRules::DisplayText(const std::string& stored, const std::string& tax) const {
    // Without the fiscal routines module, the stored text is shown as it is.
    return dtmRotiFiscal_ ? dtmRotiFiscal_->DisplayText(stored, tax) : stored;
}

ErrorTexts ErrorListRules::Texts() const {
    const auto& picture = Cli_dfe11000().dbpProduto;
    // With no product picture loaded, the mask is empty.
    return ErrorTexts{frame_.form.msgPadrao, frame_.msgPadrao2, picture ? picture->Mask() : std::string()};
}

// Reads the row under the cursor of cdsErrosFech. value stays 0.0 when CDOBJETO5 is missing or
// null.
ClosingRow ErrorListRules::CurrentRow() const {
    const DataSet& rows = data_.cdsErrosFech;
    ClosingRow row{FieldText(rows, "CDERRO"),    FieldText(rows, "CDOBJETO"),  FieldText(rows, "CDOBJETO2"),
                   FieldText(rows, "CDOBJETO3"), FieldText(rows, "CDOBJETO4"), 0.0};
    if (const Field* value = rows.FindField("CDOBJETO5"); value && !value->IsNull())
        row.value = value->AsFloat();
    return row;
}

// Rows are read by record number, from 1 to RecordCount. An inactive list answers false without
// calling `found`.
bool ErrorListRules::AnyClosingRow(const std::function<bool()>& found) {
    DataSet& rows = data_.cdsErrosFech;
    if (!rows.Active()) return false;
    for (int at = 1; at <= rows.RecordCount(); ++at) {
        bool hit = false;
        rows.ReadRecordAt(at, [&] { hit = found(); });
        if (hit) return true;
    }
    return false;
}

bool ErrorListRules::HasClosingRow(std::string_view code) {
    return AnyClosingRow([&] { return text::SameText(FieldText(data_.cdsErrosFech, "CDERRO"), code); });
}

std::string ErrorListRules::ClosingRowObject(std::string_view code) {
    std::string object;
    AnyClosingRow([&] {
        if (!text::SameText(FieldText(data_.cdsErrosFech, "CDERRO"), code)) return false;
        object = FieldText(data_.cdsErrosFech, "CDOBJETO");
        return true;
    });
    return object;
}

bool ErrorListRules::HasClosingObject(std::string_view object) {
    // Unlike HasClosingRow, the object is compared exactly, letter case included.
    return AnyClosingRow([&] { return FieldText(data_.cdsErrosFech, "CDOBJETO") == object; });
}

// The unexpected-failure row is looked for only when a failure row exists. Its CDOBJETO is the
// detail shown before abandoning.
bool ErrorListRules::Existe_Erro() {
    if (!HasClosingRow(net::closing_row::kFailed)) return false;
    if (HasClosingRow(net::closing_row::kUnexpected)) {
        support::ShowDetailError(frame_.form.msgPadrao.Msg("Erro"),
                                 ClosingRowObject(net::closing_row::kUnexpected));
        ThrowAbort();
    }
    return true;
}

// Both lists are emptied first, so no run keeps rows of an earlier one. Each server row passes two
// steps. DescribeClosingRow decides its own line, stop or monthly base, and FollowClosingRow
// decides what follows it. A stop or a limit question ends the whole loop by abandoning, so later
// rows are not listed.
void ErrorListRules::MontaErrosVisual() {
    data_.cdsErrosVisual.EmptyOrCreateDataSet();
    data_.cdsProdIrreg.EmptyOrCreateDataSet();
    DataSet& rows = data_.cdsErrosFech;
    if (!rows.Active()) return;
    const ErrorTexts texts = Texts();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const ClosingRow row = CurrentRow();
        const RowOutcome listed = DescribeClosingRow(row, texts);
        switch (listed.kind) {
        // StopWith never returns, so this case does not go on into Visible.
        case RowKind::Stop:
            StopWith(listed);
        case RowKind::Visible:
            AppendVisible(listed);
            break;
        case RowKind::MonthlyBase:
            // With boBaseMensal set, mnuErrosLancClick shows nothing; the monthly base module
            // takes over.
            closingFlags_.boBaseMensal = true;
            OpenMonthlyBase();
            break;
        default:
            break;
        }
        // The product is recorded whatever kind the row was given.
        if (listed.irregularProduct) AddIrregularProduct(row.object);

        const RowOutcome then = FollowClosingRow(row, texts);
        switch (then.kind) {
        case RowKind::Visible:
            AppendVisible(then);
            break;
        case RowKind::Mark:
            Atualiza_ErrosAvisos();
            break;
        case RowKind::Stop:
            StopWith(then);
        case RowKind::LimitAsk:
            // AskSupplierLimit never returns either.
            AskSupplierLimit();
        default:
            break;
        }
    }
}

void ErrorListRules::StopWith(const RowOutcome& stop) {
    support::CurrentDialogs().ShowError(ErrorRequest{stop.text, {}, stop.messageCode});
    ThrowAbort();
}

// The clerk may close over the supplier's purchase limit. The closing then runs again from its start; this
// run ends with it, since its rows are that run's now.
void ErrorListRules::AskSupplierLimit() {
    // Yes drops the supplier limit for the next run before starting it with release "0".
    if (support::ShowMsg(frame_.msgPadrao2, "Lim_Ult", DialogType::Confirmation, mb::YesNo) == mr::Yes) {
        Cli_dfe11000().stLimitForn = "N";
        closing_.FechaNotaFiscal("0");
    }
    ThrowAbort();
}

// The values are pipe-separated: the typed branch, the list row's branch, its posting number,
// "False" and "0". For example, branch "0001" and posting "123" give "0001|0001|123|False|0".
void ErrorListRules::OpenMonthlyBase() {
    const DataSet& row = data_.cdsRomaneioNF;
    support::zymora::LoadBPL("Ger41300", branchUi_.medCdFilial->Text() + "|" + FieldText(row, "CDFILIAL") +
                                             "|" + FieldText(row, "NRLANCTONF") + "|False|0");
}

void ErrorListRules::AppendVisible(const RowOutcome& row) {
    DataSet& visible = data_.cdsErrosVisual;
    // The list is a message list: a text wider than its column is cut, never refused.
    const std::string shown = text::Left(row.text, kTextWidth);
    // A once-only row is skipped when its text, already cut to 250 characters, is listed. Two
    // texts that differ only after character 250 therefore count as the same.
    if (row.once) {
        for (int at = 1; at <= visible.RecordCount(); ++at) {
            bool same = false;
            visible.ReadRecordAt(at, [&] { same = FieldText(visible, "DSERRO") == shown; });
            if (same) return;
        }
    }
    visible.Append();
    // Only the first character of the position is kept; it is the code PosicionaErro acts on.
    visible.FieldByName("CDERRO").SetAsString(text::Left(row.position, 1));
    visible.FieldByName("DSERRO").SetAsString(shown);
    visible.FieldByName("SGIMPOSTO").SetAsString(text::Left(row.tax, kTaxWidth));
    visible.Post();
}

void ErrorListRules::AddIrregularProduct(const std::string& product) {
    DataSet& irregular = data_.cdsProdIrreg;
    irregular.Append();
    irregular.FieldByName("CDPRODUTO").SetAsString(product);
    irregular.Post();
}

bool ErrorListRules::ResultErroItem(const std::string& product) {
    DataSet& irregular = data_.cdsProdIrreg;
    // The answer is false when the list is inactive, empty or has no CDPRODUTO column.
    if (!irregular.Active() || irregular.IsEmpty() || !irregular.FindField("CDPRODUTO")) return false;
    for (int row = 1; row <= irregular.RecordCount(); ++row) {
        bool found = false;
        irregular.ReadRecordAt(row, [&] { found = FieldText(irregular, "CDPRODUTO") == product; });
        if (found) return true;
    }
    return false;
}

std::string ErrorListRules::ResultIrreg() {
    const DataSet& irregular = data_.cdsProdIrreg;
    return irregular.Active() && !irregular.IsEmpty() ? "#LIB00200_3#" : "0#LIB00200_2#";
}

void ErrorListRules::TakeAnswer(const Variant& rows) {
    // The answer replaces every earlier row of cdsErrosFech.
    data_.cdsErrosFech.SetData(rows);
}

void ErrorListRules::ClearLists() {
    data_.cdsErrosFech.EmptyOrCreateDataSet();
    data_.cdsErrosVisual.EmptyOrCreateDataSet();
    data_.cdsProdIrreg.EmptyOrCreateDataSet();
}

} // namespace dfe::dfe11000
