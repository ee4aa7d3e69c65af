/*
 * Gives each command of a standard form that has no click handler a handler that reports it as not
 * available yet, named by its hint or caption. Printing is overwritten outright. After that, every
 * menu root among the form's components and the whole control tree are walked recursively, filling
 * only empty OnClick slots, so this must run after the real handlers are wired.
 */
#include "dfe11000/module/pending_commands.h"

#include "dfe11000/module/pending.h"
#include "platform/ui/button.h"
#include "platform/ui/menu.h"
#include "support/btn_pesquisa.h"
#include "support/frm_padrao.h"

namespace dfe::dfe11000 {
namespace {

// Drops each '&' and then any trailing spaces, so "&Filtro  " becomes "Filtro".
std::string PlainCaption(const std::string& caption) {
    std::string plain;
    for (char ch : caption)
        if (ch != '&') plain += ch;
    while (!plain.empty() && plain.back() == ' ')
        plain.pop_back();
    return plain;
}

void TellWhenClicked(NotifyEvent& onClick, const std::string& caption) {
    onClick = [name = PlainCaption(caption)](Component&) { NotAvailableYet(name); };
}

// An item with subitems is never wired itself, only its leaves. Separators ("-") and leaves that
// already have a handler are left alone.
void WireItems(const std::vector<MenuItem*>& items) {
    for (MenuItem* item : items) {
        if (!item->Items().empty())
            WireItems(item->Items());
        else if (!item->OnClick && item->Caption() != "-")
            TellWhenClicked(item->OnClick, item->Caption());
    }
}

void WireButtons(const Container& container) {
    for (Control* child : container.Children()) {
        if (auto* inner = dynamic_cast<const Container*>(child)) WireButtons(*inner);
        auto* button = dynamic_cast<SpeedButton*>(child);
        // Search buttons run their pick list by themselves.
        if (!button || button->OnClick || dynamic_cast<support::TBtnPesquisa*>(button)) continue;
        // A button tied to a popup menu opens it at the button's lower-left corner (x 0, y the
        // button's height) instead of reporting.
        if (PopupMenu* menu = button->GetPopupMenu()) {
            button->OnClick = [menu, button](Component&) { menu->PopupAt(*button, 0, button->Height()); };
            continue;
        }
        const std::string name = PlainCaption(button->Hint().empty() ? button->Caption() : button->Hint());
        button->OnClick = [name, button](Component&) {
            // A toggle keeps the state it showed: nothing was done.
            if (button->GroupIndex() > 0) button->SetDown(!button->Down());
            NotAvailableYet(name);
        };
    }
}

} // namespace

void WirePendingCommands(support::TfrmPadrao& form) {
    // The base form's printing does nothing by itself: the reports come with their own work.
    TellWhenClicked(form.sbtImprimir.OnClick, "Impressão");
    TellWhenClicked(form.mnuImprimir.OnClick, "Impressão");
    for (Component* component : form.Components())
        if (auto* menu = dynamic_cast<MenuRoot*>(component)) WireItems(menu->Items());
    WireButtons(form);
}

} // namespace dfe::dfe11000
