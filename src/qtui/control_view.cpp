#include "qtui/control_view.h"

#include "qtui/form_view.h"
#include "qtui/qt_palette.h"
#include "qtui/qt_renderer.h"

#include "platform/ui/container.h"
#include "platform/ui/controls.h"
#include "platform/ui/property_names.h"

#include <QEvent>
#include <QMouseEvent>

#include <algorithm>
#include <functional>

namespace dfe::qtui {
namespace {

// Re-lays a container's children out whenever its client area changes size.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(QObject* parent, std::function<void()> resized)
        : QObject(parent), resized_(std::move(resized)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) resized_();
        return false;
    }

private:
    std::function<void()> resized_;
};

} // namespace

ControlView::ControlView(FormView& form, Control& control)
    : form_(form), control_(control), self_(std::make_shared<ControlView*>(this)) {
    std::weak_ptr<ControlView*> weak = self_;
    subscription_ = control_.Subscribe([weak](Component&, std::string_view property) {
        if (auto self = weak.lock()) (*self)->Sync(property);
    });
    form_.MapControl(control_, this);
}

ControlView::~ControlView() {
    *self_ = nullptr;
    children_.clear();
    form_.UnmapControl(control_, this);
    if (widget_) {
        form_.Unmap(widget_);
        // The view of a control that went away while its form lives: its widget goes too, once Qt is out of
        // the event that may be running inside it.
        if (parent_) {
            widget_->hide();
            widget_->deleteLater();
        }
    }
}

void ControlView::Unsubscribe() {
    for (auto& child : children_)
        child->Unsubscribe();
    if (subscription_) control_.Unsubscribe(subscription_);
    subscription_ = 0;
}

void ControlView::SetWidget(QWidget* widget) {
    widget_ = widget;
    widget->setFocusPolicy(Qt::NoFocus); // the toolkit decides where the focus goes
    widget->setObjectName(QString::fromStdString(control_.Name()));
    form_.Map(widget, this);
}

void ControlView::Build() {
    SyncChildren();
    Sync({});
    if (QWidget* client = ClientArea()) {
        std::weak_ptr<ControlView*> weak = self_;
        client->installEventFilter(new ResizeWatcher(client, [weak] {
            if (auto self = weak.lock(); self && *self) (*self)->ApplyChildrenGeometry();
        }));
    }
}

void ControlView::SyncChildren() {
    auto* container = dynamic_cast<Container*>(&control_);
    if (!container) return;
    const auto& models = container->Children();
    // Views of controls that left (destroyed or moved elsewhere) go; the model is not touched.
    std::erase_if(children_, [&](const std::unique_ptr<ControlView>& view) {
        const bool gone = std::find(models.begin(), models.end(), &view->control_) == models.end();
        if (gone) ReleaseChild(*view);
        return gone;
    });
    for (Control* model : models) {
        const bool known = std::any_of(children_.begin(), children_.end(),
                                       [&](const auto& view) { return &view->control_ == model; });
        if (known) continue;
        auto view = CreateControlView(form_, *model);
        view->parent_ = this;
        AdoptChild(*view);
        view->Build();
        children_.push_back(std::move(view));
    }
}

void ControlView::AdoptChild(ControlView& child) {
    if (child.widget_ && ClientArea()) child.widget_->setParent(ClientArea());
}

bool ControlView::MousePress(QWidget*, QMouseEvent& event) {
    if (event.button() != Qt::LeftButton) return event.button() == Qt::MiddleButton; // no paste by mouse
    if (!control_.TakesFocusOnClick() || control_.Focused()) return false;
    if (!Dispatch([this] {
            if (control_.CanFocus()) control_.SetFocus();
        }))
        return true;
    if (control_.Focused()) return false;
    // An exit handler kept the focus: the press never reaches the control.
    form_.RestoreFocus();
    return true;
}

namespace {

bool Overlap(int a1, int a2, int b1, int b2) {
    return a1 < b2 && b1 < a2;
}

// The designed width of a container's client: its own width, or, for pages (sized by their book), how far
// their controls reach.
int DesignedWidth(const Control& container) {
    if (container.Width() > 0 && !dynamic_cast<const TabSheet*>(&container) &&
        !dynamic_cast<const NotebookPage*>(&container))
        return container.Width();
    int right = 0;
    if (const auto* c = dynamic_cast<const Container*>(&container))
        for (const Control* child : c->Children())
            if (child->Visible()) right = std::max(right, child->Left() + child->Width());
    return right;
}

// A control with nothing to its right that reaches its parent's right edge takes the extra width; buttons
// keep their size.
bool StretchesWide(const Control& control) {
    const Container* parent = control.Parent();
    if (!parent || dynamic_cast<const Button*>(&control) || dynamic_cast<const SpeedButton*>(&control) ||
        dynamic_cast<const CheckBox*>(&control) || dynamic_cast<const RadioButton*>(&control))
        return false;
    // Short fields (codes, dates, amounts) keep their size; texts, lists and containers take the room.
    const bool roomy = dynamic_cast<const Container*>(&control) || control.IsGrid() || control.IsRichText() ||
                       dynamic_cast<const Memo*>(&control) || control.Width() >= 150;
    if (!roomy) return false;
    const int right = control.Left() + control.Width();
    if (DesignedWidth(*parent) - right > 16) return false;
    for (const Control* other : parent->Children()) {
        if (other == &control || !other->Visible()) continue;
        if (other->Left() >= right - 1 && Overlap(control.Top(), control.Top() + control.Height(),
                                                  other->Top(), other->Top() + other->Height()))
            return false;
    }
    return true;
}

// Lists, grids, texts, books and scroll boxes with nothing below them take the extra height.
bool StretchesTall(const Control& control) {
    const Container* parent = control.Parent();
    const bool grows = control.IsGrid() || control.IsRichText() || dynamic_cast<const Memo*>(&control) ||
                       dynamic_cast<const PageControl*>(&control) ||
                       dynamic_cast<const Notebook*>(&control) || dynamic_cast<const ScrollBox*>(&control);
    if (!parent || !grows) return false;
    const int bottom = control.Top() + control.Height();
    for (const Control* other : parent->Children()) {
        if (other == &control || !other->Visible()) continue;
        if (other->Top() >= bottom - 1 && Overlap(control.Left(), control.Left() + control.Width(),
                                                  other->Left(), other->Left() + other->Width()))
            return false;
    }
    return true;
}

// A control at the right end of its parent, apart from the rest of its row (the navigator and the screen code
// at the end of the button bar, the buttons at the right of a dialog's bar), keeps its distance from the
// right edge. The controls in a row with no more than a small gap between them go together.
bool AnchoredRight(const Control& control) {
    constexpr int kTogether = 8;   // pixels between controls of one group
    constexpr int kApart = 24;     // pixels between a group and the rest of its row
    constexpr int kAtTheEdge = 16; // pixels from the parent's right edge
    const Container* parent = control.Parent();
    if (!parent || StretchesWide(control)) return false;
    const int parentWidth = DesignedWidth(*parent);
    // The nearest visible sibling in the band of `from`, to its right (or left).
    const auto neighbour = [&](const Control& from, bool right) -> const Control* {
        const Control* nearest = nullptr;
        for (const Control* other : parent->Children()) {
            if (other == &from || !other->Visible()) continue;
            if (!Overlap(from.Top(), from.Top() + from.Height(), other->Top(),
                         other->Top() + other->Height()))
                continue;
            if (right && other->Left() >= from.Left() + from.Width() - 1 &&
                (!nearest || other->Left() < nearest->Left()))
                nearest = other;
            if (!right && other->Left() + other->Width() <= from.Left() + 1 &&
                (!nearest || other->Left() > nearest->Left()))
                nearest = other;
        }
        return nearest;
    };
    const Control* last = &control;
    for (const Control* next = neighbour(*last, true); next; next = neighbour(*last, true)) {
        if (next->Left() - (last->Left() + last->Width()) > kTogether || StretchesWide(*next)) return false;
        last = next;
    }
    if (parentWidth - (last->Left() + last->Width()) > kAtTheEdge) return false;
    const Control* first = &control;
    for (const Control* prior = neighbour(*first, false); prior; prior = neighbour(*first, false)) {
        if (first->Left() - (prior->Left() + prior->Width()) > kApart) break;
        if (first->Left() - (prior->Left() + prior->Width()) > kTogether) return false;
        first = prior;
    }
    return first->Left() > parentWidth / 2;
}

} // namespace

QSize ControlView::Extra() const {
    QWidget* widget = widget_.data();
    if (!widget) return {};
    // Pages are as large as their book: they grow with it.
    if (PlacedByParent()) return parent_ ? parent_->Extra() : QSize();
    return QSize(std::max(0, widget->width() - control_.Width()),
                 std::max(0, widget->height() - control_.Height()));
}

void ControlView::ApplyGeometry() {
    QWidget* widget = widget_.data();
    if (!widget || PlacedByParent()) return;
    int width = std::max(control_.Width(), 0);
    int height = std::max(control_.Height(), 0);
    const QSize extra = parent_ ? parent_->Extra() : QSize();
    if (extra.width() > 0 && StretchesWide(control_)) width += extra.width();
    if (extra.height() > 0 && StretchesTall(control_)) height += extra.height();
    int left = control_.Left();
    if (extra.width() > 0 && AnchoredRight(control_)) left += extra.width();
    const QRect before = widget->geometry();
    placed_ = QRect(left, control_.Top(), width, height);
    widget->setGeometry(placed_);
    if (widget->geometry().size() != before.size()) Resized();
}

void ControlView::ApplyChildrenGeometry() {
    for (auto& child : children_)
        child->ApplyGeometry();
}

void ControlView::ApplyColor() {
    QWidget* widget = widget_.data();
    if (!widget) return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ToQColor(control_.GetColor()));
    palette.setColor(QPalette::Button, ToQColor(Color::clBtnFace));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void ControlView::Sync(std::string_view property) {
    const bool all = property.empty();
    if (property == prop::kChildren) {
        SyncChildren();
        return;
    }
    QWidget* widget = widget_.data();
    if (!widget) return;
    if (all || property == prop::kLeft || property == prop::kTop || property == prop::kWidth ||
        property == prop::kHeight)
        ApplyGeometry();
    if (all || property == prop::kVisible)
        if (!PlacedByParent()) widget->setVisible(control_.Visible());
    if (all || property == prop::kEnabled) widget->setEnabled(control_.Enabled());
    if (all || property == prop::kColor) ApplyColor();
    if (all || property == prop::kHint) widget->setToolTip(QString::fromStdString(control_.Hint()));
    if (all || property == prop::kName) widget->setObjectName(QString::fromStdString(control_.Name()));
}

} // namespace dfe::qtui
