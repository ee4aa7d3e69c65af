// The keys clerks type by: Enter moves on like Tab, the discount column keeps Enter, the document total jumps
// to the installments, Up and Down move between fields, Page Up and Page Down jump between the form's groups
// and the period types the decimal comma in number fields.
#include "dfe11000/module/keyboard_hook.h"

#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/items/item_controls.h"
#include "dfe11000/module/branch_panel.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/module/screen_layout.h"
#include "dfe11000/posting/open_listed_posting.h"
#include "dfe11000/posting/posting_loader.h"

namespace dfe::dfe11000 {
namespace {

// Gives the field name under a grid's cursor, or an empty string for any non-grid control or a
// grid with no selected field, so callers compare without null checks.
std::string SelectedFieldName(const Control& control) {
    const auto* grid = dynamic_cast<const DBGrid*>(&control);
    const Field* field = grid ? grid->SelectedField() : nullptr;
    return field ? field->FieldName() : std::string();
}

// True only when the focused control edits a float field, through a grid's selected column or a
// data edit's bound field; any other control, or a missing field, gives false.
bool EditsFloat(const Control& control) {
    if (const auto* grid = dynamic_cast<const DBGrid*>(&control)) {
        const Field* field = grid->SelectedField();
        return field && field->DataType() == FieldType::Float;
    }
    if (const auto* edit = dynamic_cast<const DBEdit*>(&control)) {
        const Field* field = edit->BoundField();
        return field && field->DataType() == FieldType::Float;
    }
    return false;
}

// A null control counts as unusable, so the page jumps can test optional grids directly.
bool Usable(const Control* control) {
    return control && control->Enabled();
}

} // namespace

// The hook keeps references to everything in Parts; the Data and Ui structs are copied, but they
// only hold references, so every dataset, control struct and rules object must outlive the hook.
KeyboardHook::KeyboardHook(const Parts& parts)
    : frame_(parts.frame), data_(parts.data), ui_(parts.ui), header_(parts.header), branch_(parts.branch),
      layout_(parts.layout), loader_(parts.loader) {}

// Only the items grid counts, only while its dataset is in edit, and only on the column named by
// Cli_dfe11000().stColunaDesc; a grid with no selected column never counts.
bool KeyboardHook::OnDiscountColumn(Control& active) const {
    if (&active != ui_.items.dbgItemProduto || !InEdit(data_.cdsItemProduto)) return false;
    const std::string field = SelectedFieldName(active);
    return !field.empty() && field == Cli_dfe11000().stColunaDesc;
}

// The installments page is made active before its grid is focused, since the grid sits on that
// page.
void KeyboardHook::ShowInstallments() {
    frame_.form.pgcPadrao.SetActivePage(ui_.pages.tshVencimento);
    FocusIfPossible(ui_.pages.dbgContaPagar);
}

// Loads the listed posting as the page change does when the record page was not showing.
void KeyboardHook::ShowRecordPageAt(Control* target) {
    loader_.ShowRecordPage();
    FocusIfPossible(target);
}

void KeyboardHook::OpenListed() {
    OpenListedPosting(data_.cdsRomaneioNF, loader_, header_, ui_.document);
}

// Returns the key that replaces Enter. Enter is kept on the discount column, or with type "03" on
// the VRTOTAITEM column, unless the type is 07, 09 or 10. On the list it opens the row unless the
// filter is active, and on any control but the document total it becomes Tab. On the total it
// jumps to the installments when the type is not 11 and that page is enabled; for example, type
// "01" with the page enabled jumps and swallows the key.
int KeyboardHook::EnterRule(Control& active, const std::string& kind) {
    const bool discount =
        OnDiscountColumn(active) || (&active == ui_.items.dbgItemProduto && InEdit(data_.cdsItemProduto) &&
                                     kind == "03" && SelectedFieldName(active) == "VRTOTAITEM");
    if (discount && !OneOf(kind, {"07", "09", "10"})) return key::Enter;
    // A list row is opened by Enter as by a double click.
    if (&active == ui_.pages.dbgPadrao && !branch_.FiltroAtivo()) {
        OpenListed();
        return key::None;
    }
    if (&active != ui_.items.dbeVrNotaFisc) return key::Tab;
    if (kind != "11" && ui_.pages.tshVencimento->Enabled()) {
        ShowInstallments();
        return key::None;
    }
    // The dataset must be open and the field present before it is read; otherwise the document
    // counts as using installments.
    const bool noInstallments = data_.cdsRomaneioNF.Active() && data_.cdsRomaneioNF.FindField("IDUTILVENC") &&
                                data_.cdsRomaneioNF.FieldByName("IDUTILVENC").AsString() == "N";
    // Types 07, 09 and 11, or a document without installments, move on with Tab; anything else
    // keeps Enter.
    if (OneOf(kind, {"07", "09", "11"}) || noInstallments) return key::Tab;
    return key::Enter;
}

// The group the focus is in, as the Page Up and Page Down map names it: the control itself when it is one of
// the named grids, else its nearest named parent.
Control* KeyboardHook::GroupOf(Control& active) const {
    // Grids are matched first, as themselves, so a listed grid maps to itself even when one of its
    // parents is a listed group.
    const Control* grids[] = {ui_.items.dbgItemProduto, ui_.items.dbgItemNotaFisc,  ui_.items.dbgItemsNFForn,
                              ui_.items.dbgDadosAdic,   ui_.transport.dbgItemSemNF, ui_.pages.dbgPadrao,
                              ui_.pages.dbgContaPagar};
    for (const Control* grid : grids) {
        if (grid == &active) return &active;
    }
    const Control* groups[] = {ui_.header.grbFornecedor, ui_.header.grbInscrEstad, ui_.header.grbDestReme,
                               ui_.items.grbProdEmiss,   ui_.items.grbImposItem,   ui_.items.grbImposNF,
                               ui_.items.grbItEncargo,   ui_.items.grbTotalNF};
    // Walks up the parents; the first listed group, or the first control sitting directly on the
    // destination notebook, wins. Null means no group, and both page jumps then do nothing.
    for (Control* c = &active; c; c = c->Parent()) {
        for (const Control* group : groups) {
            if (group == c) return c;
        }
        if (c->Parent() == ui_.header.nbkDestino) return c;
    }
    return nullptr;
}

bool KeyboardHook::IsItemGrid(const Control* c) const {
    return c == ui_.items.dbgItemProduto || c == ui_.items.dbgItemNotaFisc || c == ui_.items.dbgItemsNFForn;
}

// Moves forward through the record: header groups to the emission date, destination to the visible
// item grid, item groups to item taxes, charges or the total, whichever is usable first, and on to
// the installments or the open list row.
void KeyboardHook::PageDown(Control* group) {
    if (!group) return;
    if (group == ui_.header.grbFornecedor || group == ui_.header.grbInscrEstad ||
        group->Parent() == ui_.header.nbkDestino) {
        FocusIfPossible(ui_.document.dbdDtEmissao);
    } else if (group == ui_.header.grbDestReme) {
        FocusIfPossible(layout_.VisibleItemGrid());
    } else if (IsItemGrid(group) || group == ui_.items.grbProdEmiss) {
        if (Usable(ui_.items.dbgItemProImpos))
            FocusIfPossible(ui_.items.dbgItemProImpos);
        else if (Usable(ui_.items.dbgItemEncargo))
            FocusIfPossible(ui_.items.dbgItemEncargo);
        else
            FocusIfPossible(ui_.items.dbeVrNotaFisc);
    } else if (group == ui_.items.grbImposItem) {
        FocusIfPossible(ui_.items.dbgImposNFTot);
    } else if (group == ui_.items.grbImposNF) {
        if (Usable(ui_.items.dbgItemEncargo)) FocusIfPossible(ui_.items.dbgItemEncargo);
    } else if (group == ui_.items.grbItEncargo) {
        FocusIfPossible(ui_.items.dbeVrNotaFisc);
    } else if (group == ui_.items.dbgDadosAdic || group == ui_.transport.dbgItemSemNF) {
        if (ui_.pages.tshVencimento->Enabled()) ShowInstallments();
    } else if (group == ui_.items.grbTotalNF) {
        // When the transport notebook shows its second page, the no-NF item grid comes next;
        // otherwise the installments, if enabled.
        if (ui_.transport.nbkTransport->PageIndex() == 1)
            FocusIfPossible(ui_.transport.dbgItemSemNF);
        else if (ui_.pages.tshVencimento->Enabled())
            ShowInstallments();
    } else if (group == ui_.pages.dbgPadrao) {
        OpenListed();
    }
}

// Type 11 goes back to the no-NF item grid rather than the document total.
Control* KeyboardHook::AfterTotal(const std::string& kind) const {
    return kind == "11" ? static_cast<Control*>(ui_.transport.dbgItemSemNF) : ui_.items.dbeVrNotaFisc;
}

// Moves backward through the record; from the supplier group it returns to the list only while the
// list source is browsing.
void KeyboardHook::PageUp(Control* group, const std::string& kind) {
    if (!group) return;
    if (group == ui_.header.grbFornecedor) {
        if (data_.dtsRomaneioNF->State() == DataSetState::Browse) {
            frame_.form.pgcPadrao.SetActivePage(&frame_.form.tshFolhaDados);
            FocusIfPossible(ui_.pages.dbgPadrao);
        }
    } else if (group == ui_.header.grbInscrEstad || group == ui_.header.grbDestReme) {
        FocusIfPossible(header_.ParticipantField());
    } else if (IsItemGrid(group)) {
        FocusIfPossible(ui_.document.dbdDtEmissao);
    } else if (group == ui_.items.grbImposItem || group == ui_.items.grbProdEmiss) {
        FocusIfPossible(layout_.VisibleItemGrid());
    } else if (group == ui_.items.grbImposNF) {
        FocusIfPossible(ui_.items.dbgItemProImpos);
    } else if (group == ui_.items.grbItEncargo) {
        FocusIfPossible(Usable(ui_.items.dbgImposNFTot) ? static_cast<Control*>(ui_.items.dbgImposNFTot)
                                                        : layout_.VisibleItemGrid());
    } else if (group == ui_.items.dbgDadosAdic) {
        FocusIfPossible(AfterTotal(kind));
    } else if (group == ui_.items.grbTotalNF) {
        FocusIfPossible(Usable(ui_.items.dbgItemEncargo) ? static_cast<Control*>(ui_.items.dbgItemEncargo)
                                                         : layout_.VisibleItemGrid());
    } else if (group == ui_.transport.dbgItemSemNF) {
        FocusIfPossible(ui_.items.dbeVrNotaFisc);
    } else if (group == ui_.pages.dbgContaPagar) {
        // From the installments grid, only when no installment is being edited: reloads the record
        // page and focuses where PageUp from the totals side lands.
        if (!InEdit(data_.cdsContaPagar)) ShowRecordPageAt(AfterTotal(kind));
    }
}

// Sees application-wide messages and acts only on key downs while this form is active, has a
// focused control and Ctrl is not held. It rewrites message.key instead of consuming the message;
// key::None drops the key.
void KeyboardHook::OnMessage(Message& message, bool& /*handled*/) {
    if (message.kind != MessageKind::KeyDown) return;
    support::TfrmPadrao& form = frame_.form;
    Control* active = form.ActiveControl();
    if (!active || form.App().ActiveForm() != &form || form.App().IsCtrlDown() || message.shift.ctrl) return;
    const std::string& kind = header_.CurrentType();
    switch (message.key) {
    case key::Enter:
        // Rich text controls get Enter unchanged.
        if (!active->IsRichText()) message.key = EnterRule(*active, kind);
        return;
    case key::Tab:
        // Tab on the discount column becomes Enter, with the same type exception as EnterRule.
        if (OnDiscountColumn(*active) && !OneOf(kind, {"07", "09", "10"})) message.key = key::Enter;
        return;
    case key::PageDown:
    case key::PageUp: {
        // While the filter is active, the page keys pass through unchanged.
        if (branch_.FiltroAtivo()) return;
        const bool down = message.key == key::PageDown;
        // The key is cleared before jumping so the focused control does not also page.
        message.key = key::None;
        Control* group = GroupOf(*active);
        if (down)
            PageDown(group);
        else
            PageUp(group, kind);
        return;
    }
    case key::Period:
    case key::Decimal:
        // The period and the keypad decimal become a comma only when the separator is a comma and
        // the field is a float; typing "1.5" there gives "1,5".
        if (form.App().DecimalSeparator() == ',' && EditsFloat(*active)) message.key = key::Comma;
        return;
    default:
        break;
    }
    // Grids and rich text keep Up and Down for their rows and lines; elsewhere Up goes to the
    // previous control and Down becomes Tab.
    if (active->IsGrid() || active->IsRichText()) return;
    if (message.key == key::Up) {
        message.key = key::None;
        form.SelectNext(false);
    } else if (message.key == key::Down) {
        message.key = key::Tab;
    }
}

// Plain F12 jumps to the branch code, only while that edit is enabled and the invoice is not being
// edited; the key is cleared only when it jumps.
void KeyboardHook::FormKeyDown(int& key, ShiftState shift) {
    if (key != key::F12 || shift.ctrl || shift.alt || shift.shift) return;
    if (!ui_.branch.medCdFilial->Enabled()) return;
    if (InEdit(data_.cdsNotaFiscal)) return;
    FocusIfPossible(ui_.branch.medCdFilial);
    key = key::None;
}

} // namespace dfe::dfe11000
