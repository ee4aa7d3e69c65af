/*
 * Mirrors a Form model in Qt widgets. The constructor builds a FormWindow, wrapped in an MDI child
 * window when the form has the MdiChild style and the renderer has a host area. It then builds the
 * client view tree and the menu bar, and subscribes to the form's popup menus. Sync applies model
 * changes (caption, geometry, window state, visibility, components) to the window. Window events
 * come back through FormWindow to CloseRequested and Activated, which act on the model as renderer
 * events. Two maps tie widgets and controls to their views, and a shared alive flag keeps popup
 * callbacks away from a destroyed view.
 */
#include "qtui/form_view.h"

#include "qtui/control_views.h"
#include "qtui/menu_view.h"
#include "qtui/qt_palette.h"
#include "qtui/qt_renderer.h"

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "platform/ui/property_names.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace dfe::qtui {

// Qt never closes the window itself; the request goes to the form, which may refuse, and the
// window hides only when the model's visibility changes.
void FormWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    // view_ is null after Detach, once the view is being destroyed.
    if (view_) view_->CloseRequested();
}

void FormWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Only a top-level window reports activation here; a form inside an MDI child is not a window,
    // and its activation arrives through the MDI area's subWindowActivated.
    if (event->type() == QEvent::ActivationChange && view_ && isWindow() && isActiveWindow())
        view_->Activated();
}

// Order matters: BuildWindow creates the "client" widget the root view takes over, and
// ApplyGeometry comes last because it needs the root view's widget as Client.
FormView::FormView(QtRenderer& renderer, Form& form) : renderer_(renderer), form_(form) {
    FormWindow* window = BuildWindow();
    root_ = std::make_unique<FormClientView>(
        *this, form_,
        window->centralWidget()->findChild<QWidget*>(QStringLiteral("client"), Qt::FindDirectChildrenOnly));
    root_->Build();
    menu_ = std::make_unique<MenuBarView>(*this, *window->menuBar());
    menu_->ComponentsChanged();
    menu_->RebuildNow();
    WatchPopups();
    ApplyGeometry();
}

void FormView::WatchPopups() {
    for (Component* component : form_.Components()) {
        auto* popup = dynamic_cast<PopupMenu*>(component);
        if (!popup) continue;
        const bool known =
            std::any_of(popups_.begin(), popups_.end(), [&](const auto& p) { return p.first == popup; });
        if (known) continue;
        // The callback holds only a weak pointer: once the destructor sets the flag false or the
        // flag is released, a popup that outlives this view calls nothing on it.
        std::weak_ptr<bool> alive = alive_;
        const int id = popup->Subscribe([this, alive](Component& menu, std::string_view property) {
            auto a = alive.lock();
            if (!a || !*a || property != prop::kPopup) return;
            auto& popupMenu = static_cast<PopupMenu&>(menu);
            // The popup position is relative to the anchor control when there is one and is mapped
            // to the screen through its widget; otherwise it is used as given.
            QPoint at(popupMenu.PopupX(), popupMenu.PopupY());
            if (const Control* anchor = popupMenu.PopupAnchor()) {
                if (ControlView* view = ViewOf(*anchor)) at = view->Widget()->mapToGlobal(at);
            }
            ShowPopupMenu(*this, popupMenu, at);
        });
        popups_.emplace_back(popup, id);
    }
}

FormView::~FormView() {
    *alive_ = false;
    // The flag is cleared first, so popup callbacks stop before the views go; Detach then keeps
    // window events away from this half-destroyed view.
    menu_.reset();
    root_.reset();
    if (FormWindow* window = window_.data()) window->Detach();
    QWidget* frame = Frame();
    if (!frame) return;
    frame->hide();
    // DeleteWidgetsNow sets deleteNow_ when the renderer is going away; otherwise deleteLater lets
    // the current event finish with these widgets.
    if (deleteNow_)
        delete frame;
    else
        frame->deleteLater();
}

QWidget* FormView::Frame() const {
    if (QMdiSubWindow* sub = subWindow_.data()) return sub;
    return window_;
}

QMainWindow* FormView::Window() const {
    return window_;
}

QWidget* FormView::Client() const {
    return root_ ? root_->Widget() : nullptr;
}

FormWindow* FormView::BuildWindow() {
    auto* window = new FormWindow(this);
    window_ = window;
    window->setObjectName(QString::fromStdString(form_.Name()));
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* client = new QWidget(central);
    client->setObjectName(QStringLiteral("client"));
    layout->addWidget(client);
    // The main form hosts the module windows under its own controls.
    if (form_.App().MainForm() == &form_) {
        mdiArea_ = new QMdiArea(central);
        mdiArea_->setObjectName(QStringLiteral("mdiArea"));
        mdiArea_->setBackground(QColor(128, 128, 128));
        layout->addWidget(mdiArea_, 1);
        QObject::connect(mdiArea_, &QMdiArea::subWindowActivated, mdiArea_, [this](QMdiSubWindow* sub) {
            if (sub) renderer_.SubWindowActivated(sub);
        });
        QStatusBar* status = window->statusBar();
        status->setObjectName(QStringLiteral("statusBar"));
        // The hint label stretches over the free room; position and session sit on the right as
        // permanent widgets.
        for (const char* name : {"statusHint", "statusPosition", "statusSession"}) {
            auto* label = new QLabel(status);
            label->setObjectName(QString::fromLatin1(name));
            if (name == std::string_view("statusHint"))
                status->addWidget(label, 1);
            else
                status->addPermanentWidget(label);
        }
    }
    window->setCentralWidget(central);
    // The sub window starts hidden; ApplyVisibility shows it through Frame, which prefers the sub
    // window.
    if (QMdiArea* area = HostArea()) {
        QMdiSubWindow* sub = area->addSubWindow(window);
        sub->setObjectName(QString::fromStdString(form_.Name()) + QStringLiteral("Frame"));
        sub->hide();
        subWindow_ = sub;
    }
    return window;
}

QMdiArea* FormView::HostArea() const {
    if (form_.GetFormStyle() != FormStyle::MdiChild) return nullptr;
    return renderer_.HostArea();
}

void FormView::Sync(std::string_view property) {
    // An empty property means every property, except kComponents, which is handled only when
    // named.
    const bool all = property.empty();
    FormWindow* window = window_.data();
    if (!window) return;
    if (all || property == prop::kCaption) {
        window->setWindowTitle(CaptionText(form_.Caption()));
        if (QMdiSubWindow* sub = subWindow_.data()) sub->setWindowTitle(CaptionText(form_.Caption()));
    }
    if (all || property == prop::kLeft || property == prop::kTop || property == prop::kWidth ||
        property == prop::kHeight || property == prop::kChildren)
        ApplyGeometry();
    if (all || property == prop::kWindowState) ApplyWindowState();
    if (all || property == prop::kVisible) ApplyVisibility();
    if (property == prop::kComponents) {
        menu_->ComponentsChanged();
        // Popups destroyed meanwhile took their subscriptions with them.
        std::erase_if(popups_, [this](const auto& p) { return !StillOwned(form_, p.first); });
        WatchPopups();
    }
}

void FormView::ApplyGeometry() {
    QWidget* client = Client();
    FormWindow* window = window_.data();
    if (!client || !window) return;
    // The client area is as large as the form was designed, and never cuts a control off. A form given no
    // size at all gets a small window rather than none.
    int width = form_.Width(), height = form_.Height();
    // Only when both sizes are unset; a form of 0×100 keeps 0 and then grows to its controls.
    if (width <= 0 && height <= 0) {
        width = 320;
        height = 240;
    }
    // For example, a 400×300 form with a visible child at left 350 and width 100 gets a width of
    // 450.
    for (Control* child : form_.Children()) {
        if (!child->Visible()) continue;
        width = std::max(width, child->Left() + child->Width());
        height = std::max(height, child->Top() + child->Height());
    }
    // In the host window, the client is as tall as the lowest visible control and is hidden when
    // there is none, leaving all the room to the MDI area; the window takes the form's designed
    // size, at least 320×240.
    if (mdiArea_) {
        // The host window: its own controls on top, the module windows below.
        int bottom = 0;
        for (Control* child : form_.Children())
            if (child->Visible()) bottom = std::max(bottom, child->Top() + child->Height());
        client->setFixedHeight(bottom);
        client->setVisible(bottom > 0);
        window->resize(std::max(form_.Width(), 320), std::max(form_.Height(), 240));
        // Position is applied only before the first show, so the clerk's own moves are kept.
        if (!shown_) window->move(form_.Left(), form_.Top());
        return;
    }
    // Relayout re-places every control, so it runs only when the designed size really changes.
    if (designed_ != QSize(width, height)) {
        designed_ = QSize(width, height);
        if (auto* root = dynamic_cast<FormClientView*>(root_.get())) root->Relayout();
    }
    // The room the scroll boxes' vertical bars take: a larger window than designed, which the stretching
    // gives to the boxes, so that they never scroll sideways as designed.
    width += ScrollBarAllowance(form_);
    client->setMinimumSize(width, height);
    QMenuBar* bar = window->menuBar();
    // The menu bar's height is added so the client keeps its designed height below it.
    const int menuHeight = bar->isVisible() ? bar->sizeHint().height() : 0;
    if (QMdiSubWindow* sub = subWindow_.data()) {
        // expandedTo keeps the sub window at least as large as its size hint, which includes the
        // MDI frame; negative positions are moved to 0 inside the area.
        sub->resize(sub->sizeHint().expandedTo(QSize(width, height + menuHeight)));
        if (!shown_) sub->move(std::max(form_.Left(), 0), std::max(form_.Top(), 0));
    } else {
        window->resize(width, height + menuHeight);
        if (!shown_) window->move(form_.Left(), form_.Top());
    }
}

// Searches nested containers recursively and keeps the largest allowance. A visible scroll box
// needs a vertical bar when its content's bottom passes its height less both frames. The allowance
// is then how far content right + frames + bar width goes past the box width; with width 200,
// content right 190, frames 2 and a 16-pixel bar: 190 + 2 + 16 − 200 = 8.
int FormView::ScrollBarAllowance(const Container& container) const {
    int allowance = 0;
    for (const Control* child : container.Children()) {
        if (!child->Visible()) continue;
        const auto* inner = dynamic_cast<const Container*>(child);
        if (!inner) continue;
        if (dynamic_cast<const ScrollBox*>(child)) {
            int right = 0, bottom = 0;
            for (const Control* c : inner->Children()) {
                right = std::max(right, c->Left() + c->Width());
                bottom = std::max(bottom, c->Top() + c->Height());
            }
            const QStyle* style = QApplication::style();
            const int frame = 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth);
            if (bottom > child->Height() - frame)
                allowance =
                    std::max(allowance,
                             right + frame + style->pixelMetric(QStyle::PM_ScrollBarExtent) - child->Width());
        }
        allowance = std::max(allowance, ScrollBarAllowance(*inner));
    }
    return allowance;
}

void FormView::ApplyWindowState() {
    QWidget* frame = Frame();
    // A hidden form keeps its state until shown; ApplyVisibility calls this again before showing.
    if (!frame || !form_.Visible()) return;
    switch (form_.GetWindowState()) {
    case WindowState::Minimized:
        frame->showMinimized();
        break;
    case WindowState::Maximized:
        frame->showMaximized();
        break;
    case WindowState::Normal:
        // Normal restores only a minimized or maximized window, so a plain visible one is not
        // shown again.
        if (frame->isMinimized() || frame->isMaximized()) frame->showNormal();
        break;
    }
}

void FormView::ApplyVisibility() {
    QWidget* frame = Frame();
    if (!frame) return;
    if (!form_.Visible()) {
        frame->hide();
        return;
    }
    // The showing steps run only when the frame goes from hidden to visible; a second call for a
    // visible form does nothing.
    if (!frame->isVisible()) {
        if (FormWindow* window = window_.data(); window && form_.IsModal())
            window->setWindowModality(Qt::ApplicationModal);
        // Only modal top-level forms are centred, and only at their first show; MDI children are
        // placed by ApplyGeometry.
        if (!shown_ && form_.IsModal() && !subWindow_) CentreOnOwner(*frame);
        shown_ = true;
        ApplyWindowState();
        if (!frame->isVisible()) frame->show();
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) frame->raise();
        frame->activateWindow();
        // Once visible, Qt's focus is put on the model's active control.
        RestoreFocus();
    }
}

void FormView::ShowStatus(const QString& session, const QString& hint, const QString& position) {
    FormWindow* window = window_.data();
    if (!window || !mdiArea_) return;
    const std::pair<const char*, const QString*> parts[] = {
        {"statusSession", &session}, {"statusHint", &hint}, {"statusPosition", &position}};
    for (const auto& [name, text] : parts)
        if (auto* label = window->statusBar()->findChild<QLabel*>(QString::fromLatin1(name)))
            if (label->text() != *text) label->setText(*text);
}

void FormView::CentreOnOwner(QWidget& frame) {
    // The owner is the window the clerk was in; the host window when there is none.
    QWidget* owner = QApplication::activeWindow();
    // When this frame is already active or no window is, the main form's frame is the owner,
    // unless this is the main form.
    if (owner == &frame || !owner) {
        Form* main = form_.App().MainForm();
        FormView* mainView = main && main != &form_ ? renderer_.FindView(*main) : nullptr;
        owner = mainView ? mainView->Frame() : nullptr;
    }
    if (!owner || !owner->isVisible()) return;
    const QRect area = owner->frameGeometry();
    QPoint at = area.center() - QPoint(frame.width() / 2, frame.height() / 2);
    if (const QScreen* screen = owner->screen()) {
        const QRect room = screen->availableGeometry();
        // std::max keeps the upper bound at or above the lower one, as clamp requires: with room 0
        // to 1279 and a frame 1400 wide, the bound is max(0, −121) = 0, so x becomes 0.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - frame.width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - frame.height())));
    }
    frame.move(at);
}

void FormView::FocusChanged(Control* to) {
    ControlView* view = to ? ViewOf(*to) : nullptr;
    // With no control, the focus goes to the form's client widget.
    QWidget* target = view ? view->FocusWidget() : Client();
    // The focus is drawn on every kind of control (combos, radios and check boxes too), as after Tab.
    if (target) target->window()->setAttribute(Qt::WA_KeyboardFocusChange, true);
    // setFocus only when the focus is elsewhere, so a widget that has it is not told again.
    if (target && QApplication::focusWidget() != target) target->setFocus(Qt::OtherFocusReason);
    if (view) view->Refresh();
}

void FormView::RestoreFocus() {
    FocusChanged(form_.ActiveControl());
}

void FormView::RefreshFocused() {
    if (Control* active = form_.ActiveControl())
        if (ControlView* view = ViewOf(*active)) view->Refresh();
}

QPixmap FormView::Grab() {
    QWidget* frame = Frame();
    if (!frame) return {};
    frame->ensurePolished();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (FormWindow* window = window_.data())
        if (auto* layout = window->layout()) layout->activate();
    return frame->grab();
}

void FormView::Map(QWidget* widget, ControlView* view) {
    widgets_[widget] = view;
}

void FormView::Unmap(QWidget* widget) {
    widgets_.erase(widget);
}

void FormView::MapControl(const Control& control, ControlView* view) {
    controls_[&control] = view;
}

void FormView::UnmapControl(const Control& control, const ControlView* view) {
    auto it = controls_.find(&control);
    // Erased only if the entry still points to this view, so an older view's teardown does not
    // remove a newer view mapped to the same control.
    if (it != controls_.end() && it->second == view) controls_.erase(it);
}

ControlView* FormView::ViewOf(const Control& control) const {
    auto it = controls_.find(&control);
    return it == controls_.end() ? nullptr : it->second;
}

ControlView* FormView::ViewAt(QWidget* widget) const {
    // Walks up from the widget to the nearest mapped one and stops at this form's window, so
    // widgets of an enclosing window, such as the MDI host, are never matched.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        auto it = widgets_.find(w);
        if (it != widgets_.end()) return it->second;
        if (w == window_) break;
    }
    return nullptr;
}

void FormView::RunEvent(const std::function<void()>& action) {
    renderer_.RunEvent(action);
}

void FormView::CloseRequested() {
    Form& form = form_;
    // The lambda holds the form, not this view.
    renderer_.RunEvent([&form] { form.Close(); });
}

void FormView::Activated() {
    Form& form = form_;
    // Nothing to do when the form is already active or hidden; visibility is checked again when
    // the event runs.
    if (form.App().ActiveForm() == &form || !form.Visible()) return;
    renderer_.RunEvent([&form] {
        if (form.Visible()) form.Show();
    });
}

void FormView::Unsubscribe() {
    for (auto& [popup, id] : popups_)
        if (StillOwned(form_, popup)) popup->Unsubscribe(id);
    popups_.clear();
    menu_->Unsubscribe();
    if (root_) root_->Unsubscribe();
}

} // namespace dfe::qtui
