/*
 * Mirrors the toolkit's menus in Qt: MenuBarView keeps a QMenuBar in step with the form's first
 * MainMenu, and ShowPopupMenu builds a one-off QMenu for a PopupMenu. The bar view subscribes to
 * the menu and to each item. A property change of a known item is applied to its QAction in place,
 * while item-list changes, unknown items and component changes schedule one rebuild on the next
 * event-loop turn. Clicks run through the form's RunEvent and are dropped when the form no longer
 * owns the item, and a shared alive flag stops queued timers and callbacks from reaching a
 * destroyed view.
 */
#include "qtui/menu_view.h"

#include "qtui/control_views.h"
#include "qtui/form_view.h"

#include "platform/ui/application.h"
#include "platform/ui/property_names.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace dfe::qtui {
namespace {

// The shortcut follows a tab, so Qt shows it right-aligned as text without binding it; an item is
// made checkable only while checked, so unchecked items show no check box.
void ApplyItem(QAction& action, const MenuItem& item) {
    action.setText(QString::fromStdString(item.Caption()) +
                   (item.ShortCut() ? QStringLiteral("\t") + ShortCutText(item) : QString()));
    action.setEnabled(item.Enabled());
    action.setVisible(item.Visible());
    action.setCheckable(item.Checked());
    action.setChecked(item.Checked());
}

bool IsSeparator(const MenuItem& item) {
    return item.Caption() == "-";
}

// Ownership is checked again inside RunEvent, since the item may have been removed or freed
// between the click and the run.
void ClickItem(FormView& form, MenuItem* item) {
    Form& model = form.Model();
    form.RunEvent([&model, item] {
        if (StillOwned(model, item)) model.App().Click(*item);
    });
}

// Hidden items are skipped outright, submenus are filled recursively, and no subscription is made:
// each ShowPopupMenu call builds a new menu.
void FillPopup(FormView& form, QMenu& menu, const std::vector<MenuItem*>& items) {
    for (MenuItem* item : items) {
        if (!item->Visible()) continue;
        if (IsSeparator(*item)) {
            menu.addSeparator();
            continue;
        }
        if (!item->Items().empty()) {
            QMenu* sub = menu.addMenu(QString::fromStdString(item->Caption()));
            sub->setEnabled(item->Enabled());
            FillPopup(form, *sub, item->Items());
            continue;
        }
        QAction* action = menu.addAction(QString());
        ApplyItem(*action, *item);
        // The connection has the menu as context, so it ends when the menu is deleted.
        QObject::connect(action, &QAction::triggered, &menu, [&form, item] { ClickItem(form, item); });
    }
}

} // namespace

// Shortcuts are shown, not bound: the toolkit's key dispatch runs them.
QString ShortCutText(const MenuItem& item) {
    // Modifiers always come in Ctrl, Shift, Alt order: ctrl and shift give "Ctrl+Shift+" followed
    // by the key's name.
    const auto& sc = item.ShortCut();
    if (!sc) return {};
    std::string text;
    if (sc->shift.ctrl) text += "Ctrl+";
    if (sc->shift.shift) text += "Shift+";
    if (sc->shift.alt) text += "Alt+";
    text += KeyName(sc->key);
    return QString::fromStdString(text);
}

const MenuItem* CommandItemOf(const Form& form, const Control& button) {
    const std::string& name = button.Name();
    // A button named sbtSave maps to the menu item mnuSave, searched depth first through every
    // MainMenu the form owns; names of three characters or fewer, or without the sbt prefix, have
    // no item.
    if (name.size() <= 3 || name.compare(0, 3, "sbt") != 0) return nullptr;
    const std::string wanted = "mnu" + name.substr(3);
    std::function<const MenuItem*(const std::vector<MenuItem*>&)> search =
        [&](const std::vector<MenuItem*>& items) -> const MenuItem* {
        for (const MenuItem* item : items) {
            if (item->Name() == wanted) return item;
            if (const MenuItem* found = search(item->Items())) return found;
        }
        return nullptr;
    };
    for (const Component* c : form.Components())
        if (const auto* menu = dynamic_cast<const MainMenu*>(c))
            if (const MenuItem* found = search(menu->Items())) return found;
    return nullptr;
}

// Searches the owner's components and, recursively, theirs; the pointer is only compared, never
// dereferenced, so a freed component simply gives false.
bool StillOwned(const Component& owner, const Component* component) {
    for (Component* c : owner.Components())
        if (c == component || StillOwned(*c, component)) return true;
    return false;
}

MenuBarView::MenuBarView(FormView& form, QMenuBar& bar)
    : form_(form), bar_(&bar), alive_(std::make_shared<bool>(true)) {}

// Queued timers and subscription callbacks hold only a weak pointer to this flag, so once it is
// false they do nothing.
MenuBarView::~MenuBarView() {
    *alive_ = false;
}

void MenuBarView::Unsubscribe() {
    for (auto& [component, id] : subscriptions_)
        if (component == menu_ || StillOwned(form_.Model(), component)) component->Unsubscribe(id);
    subscriptions_.clear();
}

void MenuBarView::ComponentsChanged() {
    MainMenu* first = nullptr;
    // Only the first MainMenu among the form's components drives the bar.
    for (Component* c : form_.Model().Components())
        if ((first = dynamic_cast<MainMenu*>(c))) break;
    // On a new menu the old subscriptions are dropped without unsubscribing, since their
    // components may no longer exist.
    if (first != menu_) {
        // The old menu may be gone: its subscriptions went with it.
        subscriptions_.clear();
        actions_.clear();
        menu_ = first;
    }
    ScheduleRebuild();
}

void MenuBarView::ItemChanged(Component& component, std::string_view property) {
    auto* item = dynamic_cast<MenuItem*>(&component);
    auto it = item ? actions_.find(item) : actions_.end();
    // An item-list change, an item with no action yet, or an action Qt has already deleted all
    // need the whole bar rebuilt.
    if (property == prop::kItems || it == actions_.end() || !it->second) {
        ScheduleRebuild();
        return;
    }
    ApplyItem(*it->second, *item);
    // Items with submenus are never checkable, as in AddItems.
    if (!item->Items().empty()) it->second->setCheckable(false);
}

void MenuBarView::ScheduleRebuild() {
    // stale_ stays true until Rebuild runs, so any number of changes in one turn cost a single
    // rebuild.
    if (stale_) return;
    stale_ = true;
    std::weak_ptr<bool> alive = alive_;
    // The bar is the timer's context, so the call is dropped if the bar goes first; the alive flag
    // covers the view going first.
    QTimer::singleShot(0, bar_, [this, alive] {
        if (auto a = alive.lock(); a && *a && stale_) Rebuild();
    });
}

void MenuBarView::Subscribe(Component& component) {
    std::weak_ptr<bool> alive = alive_;
    const int id = component.Subscribe([this, alive](Component& changed, std::string_view property) {
        if (auto a = alive.lock(); a && *a) ItemChanged(changed, property);
    });
    subscriptions_.emplace_back(&component, id);
}

void MenuBarView::Rebuild() {
    stale_ = false;
    QMenuBar* bar = bar_.data();
    if (!bar) return;
    Unsubscribe();
    actions_.clear();
    // Menus of the old bar are its children: they go with their actions.
    for (QMenu* old : bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    bar->clear();
    // The bar is hidden while the form has no main menu.
    bar->setVisible(menu_ != nullptr);
    if (!menu_) return;
    Subscribe(*menu_);
    AddItems(*bar, menu_->Items());
}

void MenuBarView::AddItems(QWidget& parent, const std::vector<MenuItem*>& items) {
    for (MenuItem* item : items) {
        // Every item is subscribed, separators and submenu holders included, so a change to any of
        // them is seen.
        Subscribe(*item);
        if (IsSeparator(*item)) {
            // Separators are added only inside menus; on the bar itself they are skipped.
            if (auto* menu = qobject_cast<QMenu*>(&parent)) menu->addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (!item->Items().empty()) {
            auto* sub = new QMenu(QString::fromStdString(item->Caption()), &parent);
            action = sub->menuAction();
            AddItems(*sub, item->Items());
        } else {
            action = new QAction(&parent);
            std::weak_ptr<bool> alive = alive_;
            // Clicks are ignored while a rebuild is pending, since the item behind the action may
            // already have changed or gone.
            QObject::connect(action, &QAction::triggered, action, [this, alive, item] {
                if (auto a = alive.lock(); a && *a && !stale_) ClickItem(form_, item);
            });
        }
        action->setObjectName(QString::fromStdString(item->Name()));
        // The map lets ItemChanged find an item's action without a rebuild.
        actions_[item] = action;
        ApplyItem(*action, *item);
        if (!item->Items().empty()) action->setCheckable(false);
        parent.addAction(action);
    }
}

void ShowPopupMenu(FormView& form, PopupMenu& menu, QPoint at) {
    auto* popup = new QMenu(form.Frame());
    // popup() returns at once; the menu deletes itself when it closes, together with its actions
    // and connections.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setObjectName(QString::fromStdString(menu.Name()));
    FillPopup(form, *popup, menu.Items());
    popup->popup(at);
}

} // namespace dfe::qtui
