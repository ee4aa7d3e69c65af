// How the item grids answer the clerk: the checks of a column being left, entering and leaving the grids, the
// keys they filter or turn into commands, and how their cells are drawn.
#include "dfe11000/closing/error_list.h"
#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_lookups.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/header/origin_rules.h"
#include "dfe11000/items/item_controls.h"
#include "dfe11000/items/item_rules.h"
#include "dfe11000/items/payables.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/module/pending.h"
#include "dfe11000/server/inventory_check.h"
#include "platform/core/text.h"
#include "platform/ui/keys.h"
#include "platform/ui/menu.h"
#include "support/consiste.h"
#include "support/show_msg.h"

namespace dfe::dfe11000 {
namespace {

// Characters every key rule lets through: editing keys and the punctuation of numbers and codes.
bool PassesThrough(char32_t ch) {
    // Any other character is refused by the key rules that use this, unless a rule allows it
    // itself, as the code columns allow digits.
    switch (ch) {
    case 8:
    case 9:
    case 13:
    case U'%':
    case U'&':
    case U'\'':
    case U'(':
    case U',':
    case U'-':
    case U'.':
        return true;
    default:
        return false;
    }
}

// Only ASCII 0 to 9.
bool IsDigit(char32_t ch) {
    return ch >= U'0' && ch <= U'9';
}

// Empty when no column is selected, so every name comparison on it fails.
std::string SelectedName(const DBGrid& grid) {
    const Field* field = grid.SelectedField();
    return field ? field->FieldName() : std::string();
}

// These columns are drawn right-aligned.
bool IsNumericColumn(const std::string& field) {
    return OneOf(field, {"QTITEMPROD", "VRUNITITEM", "VRTOTAITEM", "VRDESCITEM", "VRDESPERITEM"});
}

// Passed to DrawImage as the images' transparent colour.
constexpr Color kImageTransparent = Color::clOlive;

} // namespace

// ---- Leaving a column

void ItemRules::CheckReturnDuplicate() {
    // Refuses a product already present as an origin item on another row: with row 1 holding X as
    // origin, typing X on row 2 raises PROD_DUP, while row 1 itself does not.
    DataSet& items = data_.cdsItemProduto;
    const std::string code = FieldText(items, "CDARVPROD");
    const std::string sequence = FieldText(items, "NRSEQITPROD");
    DataSet& rows = ItemProdutoLocal();
    if (!rows.Active()) return;
    bool duplicate = false;
    for (int row = 1; row <= rows.RecordCount() && !duplicate; ++row)
        rows.ReadRecordAt(row, [&] {
            // The row being edited is not a duplicate of itself.
            duplicate = FieldText(rows, "CDARVPROD") == code && FieldText(rows, "IDITEMORIGEM") == "S" &&
                        FieldText(rows, "NRSEQITPROD") != sequence;
        });
    if (duplicate) support::MensErro(frame_.msgPadrao2, "PROD_DUP", true);
}

// Checks only the column being left. An empty code is refused only when the operation requires it,
// the row is not deleted and FiscalControl() holds; the CST is also not required from a supplier
// with IDSIMPLESNACIONAL "S". A filled code of the wrong length, such as "1020" for a CST, is
// always refused.
void ItemRules::CheckFiscalCodeColumn(const std::string& column) {
    DataSet& items = data_.cdsItemProduto;
    const OperationType type = header_.TipoOper();
    const bool deleted = FieldText(items, "IDDELETE") == "S";
    DBGrid& grid = *ui_.dbgItemProduto;
    if (column == "CDSITUTRIBPR") {
        const std::string cst = FieldText(items, "CDSITUTRIBPR");
        const bool required = type.IDNFESTCANC == "N" && type.IDOBINFCSTICMENT == "S" && !deleted &&
                              FieldText(data_.cdsParamForne, "IDSIMPLESNACIONAL") != "S";
        if (cst.empty() && required && FiscalControl()) {
            FocusIfPossible(&grid);
            grid.SetSelectedField("CDSITUTRIBPR");
            support::MensErro(frame_.msgPadrao2, "Cst_Inf", true);
        }
        if (!cst.empty() && text::Length(cst) != 3) {
            FocusIfPossible(&grid);
            grid.SetSelectedField("CDSITUTRIBPR");
            support::MensErro(frame_.msgPadrao2, "Cst_Inv", true);
        }
    } else if (column == "CDFISOPEITEM") {
        const std::string cfop = FieldText(items, "CDFISOPEITEM");
        const bool required = type.IDOBINFCSTCFOPEN == "S" && type.IDNFESTCANC == "N" && !deleted;
        if (cfop.empty() && required && FiscalControl()) {
            FocusIfPossible(&grid);
            grid.SetSelectedField("CDFISOPEITEM");
            support::MensErro(frame_.msgPadrao2, "Cfop_Inf", true);
        }
        if (!cfop.empty() && text::Length(cfop) != 4) {
            FocusIfPossible(&grid);
            grid.SetSelectedField("CDFISOPEITEM");
            support::MensErro(frame_.msgPadrao2, "Cfop_Inv", true);
        }
    }
}

void ItemRules::dbgItemProdutoColExit() {
    DataSet& items = data_.cdsItemProduto;
    // Runs only while an item is in edit and has a product; fiscal code checks are skipped below
    // for return operations and type "03".
    if (!InEdit(items) || FieldText(items, "CDARVPROD").empty()) return;
    DBGrid& grid = *ui_.dbgItemProduto;
    const std::string column = SelectedName(grid);
    const OperationType type = header_.TipoOper();
    const std::string& code = header_.CurrentType();

    if (column == "CDARVPROD") {
        if (type.IDNFRETIND == "S" && type.IDOPERDEVONF == "S") CheckReturnDuplicate();
        // Only another product clears what was typed for the row: leaving the column again keeps it.
        const std::string product = FieldText(items, "CDARVPROD");
        // True only when the product differs from the last one that passed, so the row's typed
        // values are reset only for a new product.
        Vd_Produto(product != checkedCode_);
        Vd_VerifProdEst();
        Control* active = frame_.form.ActiveControl();
        // A refused stock placement ends every check here and leaves checkedCode_ as it was, so
        // the product is checked as new next time.
        if (active == ui_.dbgItemProduto || active == ui_.dbgItemsNFForn)
            if (!StockPlacement(PlacementMoment::LeavingProduct)) return;
        checkedCode_ = product;
    }
    if (type.IDOPERDEVONF != "S" && code != "03") CheckFiscalCodeColumn(column);
    if (column == "QTITEMPROD") {
        if (items.FieldByName("QTITEMPROD").IsNull())
            support::MensErro(frame_.form.msgPadrao, "Quant_Inf", true);
        // Zero or negative quantities are refused, except for type "03" and adjustment operations.
        if (items.FieldByName("QTITEMPROD").AsFloat() <= 0 && code != "03" && type.IDNFAJUSTE != "S")
            support::MensErro(frame_.form.msgPadrao, "Quant_Inv", true);
    }
    if (column == "VRUNITITEM") {
        if (items.FieldByName("VRUNITITEM").IsNull())
            support::MensErro(frame_.form.msgPadrao, "ValorUnit_Inf", true);
        if (TakenFromXml() && FieldText(data_.cdsParamDFE, "IDGERNFIGUALXML") == "S") {
            DerivePrice(items, items.FieldByName("QTITEMPROD").AsFloat());
        } else if (code != "03") {
            DeriveTotal(items);
        }
    }
    if (column == "VRTOTAITEM" && items.FieldByName("VRTOTAITEM").IsNull())
        support::MensErro(frame_.form.msgPadrao, "ValorTotal_Inf", true);
    const double discount = items.FieldByName("VRDESCITEM").AsFloat();
    // Checked whatever the column: a discount of 50 on a total of 40 selects state.stColunaDesc
    // and is refused; a zero discount never is.
    if (discount > 0 && discount > items.FieldByName("VRTOTAITEM").AsFloat()) {
        grid.SetSelectedField(Cli_dfe11000().stColunaDesc);
        support::MensErro(frame_.msgPadrao2, "Desc_Men", true);
    }
    const double percent = items.FieldByName("VRDESPERITEM").AsFloat();
    // With IDTPLANCDESC "P", a VRDESPERITEM of 120 or -5 is refused; 0 and 100 pass.
    if (FieldText(data_.cdsParamDFE, "IDTPLANCDESC") == "P" && (percent < 0 || percent > 100))
        support::MensErro(frame_.form.msgPadrao, "PercDesc_Inv", true);
    if (column == "CDARVPROD") grid.SetSelectedField("QTITEMPROD");
}

// ---- Entering and leaving the grids

void ItemRules::GridEnter(DBGrid& grid) {
    OriginRules& origin = origin_;
    origin.Vd_ForneNFRemessa(true);
    origin.Vd_NumeroNFRemessa(true);
    origin.Vd_NFOrigObrig();

    DataSet& header = data_.cdsNotaFiscal;
    const Field* service = header.Active() ? header.FindField("CDSERVICOPROD") : nullptr;
    // The related service products are reloaded unless they are loaded, not empty, and the
    // header's service code equals its old value.
    if (service && !service->AsString().empty() && FieldText(data_.cdsParamDFE, "IDUTRELPRODSERV") == "S") {
        const bool unchanged = service->AsString() == service->OldValue().AsString();
        if (!(data_.cdsProdRelacServ.Active() && !data_.cdsProdRelacServ.IsEmpty() && unchanged))
            LoadServiceProducts();
    }
    ModuleState& state = Cli_dfe11000();
    try {
        // A refused release enables and focuses the entry date so it can be corrected, then the
        // error goes on.
        Confirma_Liberacao(server_, FieldText(header, "CDFILIAL"), state.boAltLiberacao,
                           header.FieldByName("DTENTRSAID").AsDateTime());
    } catch (...) {
        documentUi_.dbdEntrSaid->SetEnabled(true);
        FocusIfPossible(documentUi_.dbdEntrSaid);
        throw;
    }
    // Entering the installments grid of an edited header that has none generates them.
    if (InEdit(header) && &grid == pageUi_.dbgContaPagar && data_.cdsContaPagar.Active() &&
        data_.cdsContaPagar.IsEmpty())
        payables_.GravaVencimento();

    if (&grid != ui_.dbgItemProduto) {
        if (grid.ColumnCount() > 0) grid.SetSelectedIndex(0);
        return;
    }
    grid.SetSelectedIndex(0);
    DataSet& items = data_.cdsItemProduto;
    // An empty item grid of an edited header gets a blank first row, if its first column can be
    // typed in.
    if (InEdit(header) && items.Active() && items.IsEmpty() && items.State() == DataSetState::Browse &&
        !grid.Column(0).ReadOnly()) {
        pageUi_.scbFormulario->SetVertScrollPosition(220);
        items.Append();
    }
    const bool fromXml = state.boNFImpNFe || FieldText(data_.cdsRomaneioNF, "IDNFGERADAVIAXML") == "S";
    if (fromXml && FieldText(data_.cdsParamDFE, "IDGERNFIGUALXML") == "S") return;
    // A code "03" posting takes quantity, price and discounts from its origin: they are not typed.
    const bool fromOrigin = header_.CurrentType() == "03";
    // Tag 1 makes the key filter drop every key in that column. XML postings kept equal to the XML
    // return above and keep their tags; for type "03" the total's tag is left as it was.
    for (const char* name : {"QTITEMPROD", "VRUNITITEM", "VRDESCITEM", "VRDESPERITEM"})
        items.FieldByName(name).SetTag(fromOrigin ? 1 : 0);
    if (!fromOrigin) items.FieldByName("VRTOTAITEM").SetTag(0);
}

void ItemRules::GridExit(DBGrid& grid) {
    DataSet& items = data_.cdsItemProduto;
    // A row left with no quantity runs the column-exit checks once more.
    if (items.Active() && items.FieldByName("QTITEMPROD").IsNull()) dbgItemProdutoColExit();
    if (!InEdit(items)) return;
    // A row in edit with no product is blank and is dropped rather than posted.
    if (FieldText(items, "CDARVPROD").empty()) {
        items.Cancel();
        return;
    }
    try {
        items.Post();
    } catch (...) {
        frame_.form.pgcPadrao.SetActivePage(&frame_.form.tshFormulario);
        if (Cli_dfe11000().stValidQuant != "N") FocusIfPossible(&grid);
        throw;
    }
}

void ItemRules::dbgItemProdutoColEnter() {
    DBGrid& grid = *ui_.dbgItemProduto;
    const std::string column = SelectedName(grid);
    // The sequence column and rows without a product are not typed in: the selection returns to
    // the first column.
    if (column == "NRSEQITPROD" || FieldText(data_.cdsItemProduto, "CDARVPROD").empty()) {
        if (grid.SelectedIndex() != 0) grid.SetSelectedIndex(0);
        return;
    }
    // Price and total of XML items kept equal to the XML get the menu that blocks copying; any
    // other column gets no popup menu.
    const bool lockedPrice = OneOf(column, {"VRUNITITEM", "VRTOTAITEM"}) && TakenFromXml() &&
                             FieldText(data_.cdsParamDFE, "IDGERNFIGUALXML") == "S";
    grid.SetPopupMenu(lockedPrice ? commandUi_.pmnBloqueiaCopy : nullptr);
    SetBonusEditing(grid);
}

// The bonus flag is toggled, not typed: its column is not edited in place.
void ItemRules::SetBonusEditing(DBGrid& grid) {
    // Clears the Editing option on the bonus column and sets it on any other, keeping the grid's
    // other options.
    const bool bonus = SelectedName(grid) == "IDPRODBONIF";
    const int options = grid.Options();
    grid.SetOptions(bonus ? options & ~grid_option::Editing : options | grid_option::Editing);
}

// ---- Keys

void ItemRules::dbgItemProdutoKeyPress(char32_t& ch) {
    DBGrid& grid = *ui_.dbgItemProduto;
    const Field* field = grid.SelectedField();
    if (!field) return;
    const std::string& column = field->FieldName();
    DataSet& items = data_.cdsItemProduto;
    // Columns tagged 1 in GridEnter take no key at all.
    if (field->Tag() == 1) {
        ch = 0;
        return;
    }
    if (column == "QTITEMORIG" && !PassesThrough(ch)) ch = 0;
    if (OneOf(column, {"VRUNITITEM", "VRTOTAITEM"}) && header_.TipoOper().IDNFRETIND == "S" &&
        FieldText(items, "IDITEMORIGEM") == "S" && !PassesThrough(ch))
        ch = 0;
    // CST and CFOP take digits and the pass-through characters only.
    if (OneOf(column, {"CDSITUTRIBPR", "CDFISOPEITEM"}) && !IsDigit(ch) && !PassesThrough(ch)) ch = 0;
    // A dropped key (0) never asks about labels; a refused confirmation drops the typed key.
    if (column == "QTITEMPROD" && ch != 0 && !PassesThrough(ch) && !ConfirmLabelRegeneration()) ch = 0;
}

// A quantity typed over an item with labels: used labels forbid it, available ones are made again once the
// new quantity is stored.
bool ItemRules::ConfirmLabelRegeneration() {
    DataSet& items = data_.cdsItemProduto;
    const bool browseOrEdit = items.State() == DataSetState::Browse || items.State() == DataSetState::Edit;
    // Nothing to confirm outside receiving branches with IDFUNCAOFILI "O" and IDETIQPRODOL "S",
    // while the items are neither browsed nor edited, or for a blocked header.
    if (FieldText(headerLookups_.qryFiliRece, "IDFUNCAOFILI") != "O" ||
        FieldText(data_.cdsParamDFE, "IDETIQPRODOL") != "S" || !browseOrEdit ||
        FieldText(data_.cdsNotaFiscal, "IDBLOQUEADO") == "S")
        return true;
    const std::string sequence = FieldText(items, "NRSEQITPROD");
    // Already confirmed for this item, so further keys of the same quantity do not ask again.
    if (labelsToRegenerate_ == sequence) return true;
    try {
        LoadLabels();
        bool labelled = false, used = false;
        DataSet& labels = data_.cdsEtiqRegera;
        for (int row = 1; row <= labels.RecordCount(); ++row)
            labels.ReadRecordAt(row, [&] {
                if (FieldText(labels, "NRSEQITPROD") != sequence) return;
                labelled = true;
                used = used || FieldText(labels, "IDSTATUSETIQ") != "A";
            });
        if (used) support::MensErro(frame_.msgPadrao2, "Etiq_Usad", true);
        if (!labelled) return true;
        if (support::ShowMsg(frame_.msgPadrao2, "Etiq_Conf", DialogType::Confirmation, mb::YesNo) != 6)
            return false;
    } catch (const std::exception&) {
        return false;
    }
    // Remembered so SettleLabelRegeneration removes this item's labels once the quantity is
    // stored.
    labelsToRegenerate_ = sequence;
    return true;
}

// Once the new quantity is stored the item's labels leave the list, to be made again; a cancelled edit
// keeps them.
void ItemRules::SettleLabelRegeneration(bool stored) {
    if (labelsToRegenerate_.empty()) return;
    // Taken and then cleared, as a moved-from string is not guaranteed empty, so a pending
    // regeneration is settled at most once.
    const std::string sequence = std::move(labelsToRegenerate_);
    labelsToRegenerate_.clear();
    DataSet& labels = data_.cdsEtiqRegera;
    // Labels go only when the quantity was stored and the current item is still the confirmed one.
    if (!stored || !labels.Active() || FieldText(data_.cdsItemProduto, "NRSEQITPROD") != sequence) return;
    for (labels.First(); !labels.Eof();) {
        if (FieldText(labels, "NRSEQITPROD") == sequence)
            labels.Delete();
        else
            labels.Next();
    }
}

void ItemRules::GridKeyDown(DBGrid& grid, int& key, ShiftState shift) {
    ModuleState& state = Cli_dfe11000();
    // Ctrl+Delete is swallowed for postings that came from an XML.
    if (key == key::Delete && shift.ctrl &&
        (FieldText(data_.cdsRomaneioNF, "IDNFGERADAVIAXML") == "S" || state.boNFImpNFe)) {
        key = 0;
        return;
    }
    DataSet* ds = grid.GetDataSet();
    if (&grid == ui_.dbgItemProduto && key == key::Enter && InEdit(data_.cdsItemProduto)) {
        const std::string& code = header_.CurrentType();
        const std::string column = SelectedName(grid);
        // Enter on the discount column, or on the total for type "03", commits the cell and posts
        // the row; for types "05", "07", "09" and "10" the key goes on as usual.
        const bool posts = column == state.stColunaDesc || (code == "03" && column == "VRTOTAITEM");
        if (posts && !OneOf(code, {"05", "07", "09", "10"})) {
            grid.CommitInplace();
            data_.cdsItemProduto.Post();
            key = 0;
            return;
        }
    }
    if (&grid == ui_.dbgItemProduto && key == key::Space && SelectedName(grid) == "IDPRODBONIF") {
        ToggleBonus();
        key = 0;
        return;
    }
    // Insert without Ctrl appends at the end of an editable grid in browse state; the key is
    // swallowed in every case, so the grid does not act on it.
    if (key == key::Insert && !shift.ctrl) {
        if (!grid.ReadOnly() && ds && ds->Active() && ds->State() == DataSetState::Browse) {
            ds->Last();
            ds->Append();
        }
        key = 0;
    }
}

// Nothing happens on a closed dataset or an empty one not in edit. Any value but "S" flips to "S",
// and the row is posted at once.
void ItemRules::ToggleBonus() {
    DataSet& items = data_.cdsItemProduto;
    if (!items.Active() || (items.IsEmpty() && !InEdit(items))) return;
    if (!InEdit(items)) items.Edit();
    Field& bonus = items.FieldByName("IDPRODBONIF");
    bonus.SetAsString(bonus.AsString() == "S" ? "N" : "S");
    items.Post();
}

// ---- Drawing

void ItemRules::DrawItemCell(DBGrid& grid, Canvas& canvas, const Rect& rect, GridColumn& column,
                             GridDrawState state) {
    const DataSet& items = data_.cdsItemProduto;
    // Fills inside a one-pixel border: selected cells take the highlight colours, and rows marked
    // deleted are drawn in red.
    const Rect inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    canvas.brushColor = state.selected ? Color::clHighlight : Color::clInfoBk;
    canvas.fontColor = state.selected                        ? Color::clHighlightText
                       : FieldText(items, "IDDELETE") == "S" ? Color::clRed
                                                             : Color::clWindowText;
    canvas.FillRect(inner);
    const std::string& name = column.FieldName();
    if (name == "IDAVISOSITEM") {
        const std::string warnings = FieldText(items, "IDAVISOSITEM");
        if (!warnings.empty()) {
            // The error image when the warnings hold a '1' or the error list reports the product,
            // otherwise the no-error image; empty warnings draw nothing.
            const bool error = warnings.find('1') != std::string::npos ||
                               errors_.ResultErroItem(FieldText(items, "CDPRODUTO"));
            canvas.DrawImage(rect.left + 4, rect.top + 2, error ? "imgComErro" : "imgSemErro",
                             kImageTransparent);
        }
    } else if (name == "IDPRODBONIF") {
        canvas.DrawImage(rect.left + 5, rect.top + 2,
                         FieldText(items, "IDPRODBONIF") == "S" ? "imgCheck" : "imgUncheck",
                         kImageTransparent);
    } else if (const Field* field = column.GetField()) {
        const std::string text = field->DisplayText();
        // Numeric columns are right-aligned 2 pixels from the edge; the others start 2 pixels in.
        const int x = IsNumericColumn(name) ? rect.right - 2 - canvas.TextWidth(text) : rect.left + 2;
        canvas.TextOut(x, rect.top + 2, text);
    }
    // The focus rectangle is drawn only while the grid itself has focus.
    if (state.selected && state.focused && grid.Focused()) canvas.DrawFocusRect(inner);
}

// Column and key-press events go to the item grid only. Enter goes to the item and installments
// grids, so entering the installments can generate them. Exit and drawing go to both item grids,
// and key-down to the item, dbgItemNotaFisc and dbgDadosAdic grids.
void ItemRules::WireGrids() {
    DBGrid& items = *ui_.dbgItemProduto;
    items.OnColExit = [this](Component&) { dbgItemProdutoColExit(); };
    items.OnColEnter = [this](Component&) { dbgItemProdutoColEnter(); };
    items.OnCellClick = [this](DBGrid& grid, GridColumn&) { SetBonusEditing(grid); };
    items.OnDblClick = [this](Component&) {
        if (SelectedName(*ui_.dbgItemProduto) == "IDPRODBONIF") ToggleBonus();
    };
    items.OnKeyPress = [this](Component&, char32_t& ch) { dbgItemProdutoKeyPress(ch); };
    for (DBGrid* grid : {ui_.dbgItemProduto, pageUi_.dbgContaPagar})
        grid->OnEnter = [this, grid](Component&) { GridEnter(*grid); };
    for (DBGrid* grid : {ui_.dbgItemProduto, ui_.dbgItemsNFForn}) {
        grid->OnExit = [this, grid](Component&) { GridExit(*grid); };
        grid->OnDrawColumnCell = [this](DBGrid& g, Canvas& canvas, const Rect& rect, int, GridColumn& column,
                                        GridDrawState state) {
            DrawItemCell(g, canvas, rect, column, state);
        };
    }
    for (DBGrid* grid : {ui_.dbgItemProduto, ui_.dbgItemNotaFisc, ui_.dbgDadosAdic})
        grid->OnKeyDown = [this, grid](Component&, int& key, ShiftState shift) {
            GridKeyDown(*grid, key, shift);
        };
}

} // namespace dfe::dfe11000
