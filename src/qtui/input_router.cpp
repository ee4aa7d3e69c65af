/*
 * An event filter that takes key, mouse-press, double-click and context-menu events away from Qt
 * for any widget the renderer maps to a form view, and hands them to the toolkit model instead.
 * Keys are translated by FromQtKey and run through the renderer's RunEvent, making the widget's
 * form active first. Mouse presses go to the control view under the widget. Double clicks go on
 * only when the control has an OnDblClick handler, and context menus only to a popup menu found on
 * the control or one of its parents. Other event types, and widgets outside any form, pass through
 * to Qt untouched.
 */
#include "qtui/input_router.h"

#include "qtui/control_view.h"
#include "qtui/form_view.h"
#include "qtui/qt_keys.h"
#include "qtui/qt_renderer.h"

#include "platform/ui/container.h"
#include "platform/ui/menu.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWidget>

namespace dfe::qtui {
namespace {

// Walks from the control up through its parents and returns the first popup menu set, so a control
// without one uses its container's; nullptr when no control up to the root has one.
PopupMenu* PopupFor(const Control& control) {
    for (const Control* c = &control; c; c = c->Parent())
        if (PopupMenu* menu = c->GetPopupMenu()) return menu;
    return nullptr;
}

// Alt and a letter that a visible menu bar of the window underlines: Qt's menu bar opens that menu.
bool OpensMenu(const QWidget& widget, const QKeyEvent& key) {
    // Only Alt on its own counts (a keypad flag is ignored); Ctrl+Alt or Shift+Alt combinations
    // fall to the toolkit like any other key.
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return false;
    // Compared with the mnemonic Qt takes from each action's text, so a caption "&File" matches
    // Alt+F.
    const QKeySequence typed(Qt::ALT | Qt::Key(key.key()));
    // Every menu bar under the window is looked at; hidden bars are skipped, and only visible,
    // enabled actions answer.
    for (const QMenuBar* bar : widget.window()->findChildren<QMenuBar*>()) {
        if (!bar->isVisible()) continue;
        for (const QAction* action : bar->actions())
            if (action->isVisible() && action->isEnabled() && QKeySequence::mnemonic(action->text()) == typed)
                return true;
    }
    return false;
}

} // namespace

InputRouter::InputRouter(QtRenderer& renderer) : renderer_(renderer) {}

bool InputRouter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride &&
        type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::ContextMenu)
        return false;
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Widgets that belong to no form view keep Qt's own handling.
    FormView* form = renderer_.ViewForWidget(widget);
    if (!form) return false;

    switch (type) {
    case QEvent::ShortcutOverride:
        // Returning false lets Qt's menu bar take the Alt mnemonic; accepting any other override
        // tells Qt the key is wanted as a key press, so no Qt shortcut fires and the press arrives
        // below.
        if (OpensMenu(*widget, *static_cast<QKeyEvent*>(event))) return false;
        event->accept();
        return true;
    case QEvent::KeyRelease:
        // Other shortcuts and accelerators belong to the toolkit: Qt must not run them on its own.
        event->accept();
        return true;
    case QEvent::KeyPress: {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // Accepted and consumed even when the key has no toolkit equivalent, so the widget never
        // acts on raw typing.
        event->accept();
        auto press = FromQtKey(keyEvent->key(), keyEvent->modifiers(), keyEvent->text());
        if (!press) return true;
        Form& model = form->Model();
        Application& app = renderer_.App();
        renderer_.RunEvent([&] {
            // A key typed into a visible form that is not the active one makes it active first, so
            // NativeKey reaches the form the clerk typed in.
            if (app.ActiveForm() != &model && model.Visible()) model.Show();
            app.NativeKey(press->key, press->shift, press->typed);
        });
        return true;
    }
    case QEvent::MouseButtonPress: {
        ControlView* view = form->ViewAt(widget);
        if (!view) return false;
        // The view decides whether the press is consumed or goes on to Qt.
        return view->MousePress(widget, *static_cast<QMouseEvent*>(event));
    }
    case QEvent::MouseButtonDblClick: {
        ControlView* view = form->ViewAt(widget);
        // Without an OnDblClick handler the double click goes on to Qt.
        if (!view || !view->Model().OnDblClick) return false;
        Control& control = view->Model();
        Application& app = renderer_.App();
        renderer_.RunEvent([&] { app.DoubleClick(control); });
        return true;
    }
    case QEvent::ContextMenu: {
        // Only the control's popup menu, never the widget's own (which could paste behind the toolkit).
        ControlView* view = form->ViewAt(widget);
        PopupMenu* menu = view ? PopupFor(view->Model()) : nullptr;
        if (menu) {
            const QPoint at = static_cast<QContextMenuEvent*>(event)->globalPos();
            // The model runs OnPopup and tells the form's view, which shows the menu there.
            renderer_.RunEvent([&] { menu->Popup(at.x(), at.y()); });
        }
        // Consumed even when no popup menu is found, so the widget's own context menu never opens.
        return true;
    }
    default:
        return false;
    }
}

} // namespace dfe::qtui
