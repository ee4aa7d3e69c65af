/*
 * Builds the Qt widget for each kind of model control and keeps it matched to the model.
 * CreateControlView picks a view class by the control's dynamic type. Each view creates its widget
 * in its constructor and hands it to SetWidget. It overrides Sync to copy the properties it cares
 * about after the base class has applied the common ones. User actions go to the model through
 * Dispatch, and a view reshows state afterwards only when Dispatch reports it still alive. Labels,
 * edits and buttons fit long text by widening into free room to their right or by shrinking the
 * font.
 */
#include "qtui/control_views.h"

#include "qtui/command_icons.h"
#include "qtui/form_view.h"
#include "qtui/grid_view.h"
#include "qtui/menu_view.h"
#include "qtui/qt_palette.h"

#include "platform/data/field.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_edit.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/form.h"
#include "platform/ui/property_names.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace dfe::qtui {

// Drops each single ampersand and turns a doubled one into a literal ampersand. For example,
// "&Save && Exit" becomes "Save & Exit". A lone ampersand at the end is dropped as well.
QString CaptionText(const std::string& caption) {
    QString out;
    const QString in = QString::fromStdString(caption);
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == u'&') {
            if (i + 1 < in.size() && in[i + 1] == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += in[i];
    }
    return out;
}

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The palette is read as a copy, changed, then set back. Base is the background role of text-entry
// widgets, so this colours where the text is typed.
void SetBase(QWidget& widget, Color color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, ToQColor(color));
    widget.setPalette(palette);
}

// Widgets that would change their text on their own (drops, middle-click paste, input methods) are kept
// from it: only the toolkit writes the text.
void KeepTextForModel(QWidget& widget) {
    widget.setAcceptDrops(false);
    widget.setAttribute(Qt::WA_InputMethodEnabled, false);
    // With no context menu there is no paste or undo through a right-click menu either.
    widget.setContextMenuPolicy(Qt::PreventContextMenu);
}

// ---- containers

// A panel: a raised frame with its caption in the middle.
class PanelWidget : public QFrame {
public:
    // Set by the views and read on each paint. A change shows only once the widget repaints.
    QString caption;

protected:
    // The frame is drawn first, then the caption over it. A disabled panel takes the text colour
    // from the Disabled colour group.
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        if (caption.isEmpty()) return;
        QPainter painter(this);
        painter.setPen(
            palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter, caption);
    }
};

class PanelView : public ControlView {
public:
    PanelView(FormView& form, Control& control) : ControlView(form, control), panel_(new PanelWidget) {
        panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
        SetWidget(panel_);
    }
    // Children's widgets sit directly on the frame.
    QWidget* ClientArea() const override { return Widget(); }
    void Sync(std::string_view property) override {
        ControlView::Sync(property);
        // Changing the caption field does not repaint the widget by itself, so update() is called.
        if (property.empty() || property == prop::kCaption) {
            panel_->caption = CaptionText(control_.Caption());
            panel_->update();
        }
    }

private:
    PanelWidget* panel_;
};

class GroupBoxView : public ControlView {
public:
    GroupBoxView(FormView& form, Control& control) : ControlView(form, control), box_(new QGroupBox) {
        SetWidget(box_);
    }
    QWidget* ClientArea() const override { return Widget(); }
    void Sync(std::string_view property) override {
        ControlView::Sync(property);
        if (property.empty() || property == prop::kCaption) box_->setTitle(CaptionText(control_.Caption()));
    }

private:
    QGroupBox* box_;
};

// Child widgets go on inner_, which sits inside the scroll area. Its size is set by FitContents
// rather than by the area, so the scroll bars reach every child.
class ScrollBoxView : public ControlView {
public:
    ScrollBoxView(FormView& form, ScrollBox& control)
        : ControlView(form, control), box_(control), area_(new QScrollArea) {
        inner_ = new QWidget;
        area_->setWidget(inner_);
        // If the area resized the inner widget to its viewport, children past the viewport could
        // not be scrolled to.
        area_->setWidgetResizable(false);
        SetWidget(area_);
    }
    QWidget* ClientArea() const override { return inner_; }
    void Sync(std::string_view property) override {
        ControlView::Sync(property);
        // Adding, moving or resizing children changes how far they reach, so the inner area is
        // fitted again.
        if (property.empty() || property == prop::kChildren) FitContents();
        if (property.empty() || property == prop::kVertScrollPosition)
            area_->verticalScrollBar()->setValue(box_.VertScrollPosition());
    }
    // A scroll box has no bottom: only the extra width reaches its controls, what is left of it beside
    // the vertical bar once they all show.
    QSize Extra() const override { return QSize(std::max(0, RoomWide() - ContentsSize().width()), 0); }

protected:
    void Resized() override { FitContents(); }

private:
    // How far the controls reach, as designed.
    QSize ContentsSize() const {
        int right = 0, bottom = 0;
        for (Control* child : box_.Children()) {
            right = std::max(right, child->Left() + child->Width());
            bottom = std::max(bottom, child->Top() + child->Height());
        }
        return {right, bottom};
    }
    // The width the controls can have without scrolling sideways: beside the vertical bar when they are
    // taller than the box.
    int RoomWide() const {
        const QSize room = area_->maximumViewportSize();
        const bool tall = ContentsSize().height() > room.height();
        return room.width() -
               (tall ? area_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area_) : 0);
    }
    // The inner area reaches the farthest child, so that the scroll bars cover them all.
    void FitContents() {
        const QSize contents = ContentsSize();

        // In the example above the width is max(350 + 134, 484) = 484 and the height is max(600,
        // 300) = 600. Contents wider than the room give an Extra of 0, so the inner area takes the
        // contents' own width and scrolls sideways.
        inner_->resize(std::max(contents.width() + Extra().width(), RoomWide()),
                       std::max(contents.height(), area_->maximumViewportSize().height()));
    }

    ScrollBox& box_;
    QScrollArea* area_;
    QWidget* inner_;
};

// Shows pages as tabs of a QTabWidget. The model decides which page is active; this view only
// follows it.
class PageControlView : public ControlView {
public:
    PageControlView(FormView& form, PageControl& control) : ControlView(form, control), pages_(control) {
        tabs_ = new QTabWidget;
        // The tab bar takes no focus, so keyboard focus stays with the controls the toolkit moves
        // it to.
        tabs_->tabBar()->setFocusPolicy(Qt::NoFocus);
        SetWidget(tabs_);
    }
    void Sync(std::string_view property) override {
        ControlView::Sync(property);
        if (property.empty() || property == prop::kActivePage || property == prop::kChildren)
            ShowActivePage();
    }
    // An index below zero means the page's widget is not among the tabs yet, as before AdoptChild
    // adds it. A tab shows only if its control is visible and, for a TabSheet, also has TabVisible
    // set.
    void SyncPage(ControlView& page) {
        const int index = tabs_->indexOf(page.Widget());
        if (index < 0) return;
        auto* sheet = dynamic_cast<TabSheet*>(&page.Model());
        tabs_->setTabText(index, CaptionText(page.Model().Caption()));
        tabs_->setTabVisible(index, page.Model().Visible() && (!sheet || sheet->TabVisible()));
        tabs_->setTabEnabled(index, page.Model().Enabled());
        ShowActivePage();
    }
    // Every press on the tab bar is swallowed. Right or middle clicks and clicks between tabs do
    // nothing. A left click on a tab asks the model to select that sheet, and the tabs then show
    // whatever page the model made active. When Dispatch reports the view gone, nothing is
    // touched.
    bool MousePress(QWidget* target, QMouseEvent& event) override {
        auto* bar = tabs_->tabBar();
        if (target != bar) return ControlView::MousePress(target, event);
        if (event.button() != Qt::LeftButton) return true;
        const int index = bar->tabAt(event.position().toPoint());
        if (index < 0) return true;
        ControlView* page = form_.ViewAt(tabs_->widget(index));
        auto* sheet = page ? dynamic_cast<TabSheet*>(&page->Model()) : nullptr;
        if (!sheet || Dispatch([this, sheet] { pages_.SelectPage(*sheet); })) ShowActivePage();
        return true; // the model chose the page; Qt only shows it
    }

protected:
    void AdoptChild(ControlView& child) override {
        // A child without a widget gets no tab.
        if (!child.Widget()) return;
        tabs_->addTab(child.Widget(), CaptionText(child.Model().Caption()));
        SyncPage(child);
    }
    void ReleaseChild(ControlView& child) override {
        const int index = tabs_->indexOf(child.Widget());
        if (index >= 0) tabs_->removeTab(index);
    }

private:
    // With no active page, or no view for it, the current tab is left as it is.
    void ShowActivePage() {
        TabSheet* active = pages_.ActivePage();
        ControlView* view = active ? form_.ViewOf(*active) : nullptr;
        if (view && view->Widget()) tabs_->setCurrentWidget(view->Widget());
    }

    PageControl& pages_;
    QTabWidget* tabs_;
};

class TabSheetView : public ControlView {
public:
    TabSheetView(FormView& form, Control& control) : ControlView(form, control) { SetWidget(new QWidget); }
    QWidget* ClientArea() const override { return Widget(); }
    void Sync(std::string_view property) override {
        ControlView::Sync(property);
        // Tab caption, visibility and enabled state live on the owner's tab bar, so these changes
        // are passed on to it.
        if (property.empty() || property == prop::kCaption || property == prop::kTabVisible ||
            property == prop::kVisible || property == prop::kEnabled)
            if (auto* owner = dynamic_cast<PageControlView*>(parent_)) owner->SyncPage(*this);
    }

protected:
    // Only a sheet inside a page control is placed by its parent. Elsewhere its own bounds apply.
    bool PlacedByParent() const override { return dynamic_cast<PageControlView*>(parent_) != nullptr; }
};

// Pages are stacked in a QStackedWidget with no tabs. The model's page index picks the one shown.
class NotebookView : public ControlView {
public:
    NotebookView(FormView& form, Notebook& control) : ControlView(form, control), book_(control) {
        stack_ = new QStackedWidget;
        SetWidget(stack_);
    }
    void Sync(std::string_view property) override {
        ControlView::Sync(property);
        if (property.empty() || property == prop::kPageIndex || property == prop::kChildren) ShowPage();
    }

protected:
    void AdoptChild(ControlView& child) override {
        if (child.Widget()) stack_->addWidget(child.Widget());
    }
    void ReleaseChild(ControlView& child) override { stack_->removeWidget(child.Widget()); }

private:
    // An out-of-range index leaves the current page shown. For example, with 3 pages an index of 3
    // or -1 changes nothing.
    void ShowPage() {
        auto pages = book_.Pages();
        const int index = book_.PageIndex();
        if (index < 0 || index >= static_cast<int>(pages.size())) return;
        if (ControlView* view = form_.ViewOf(*pages[static_cast<size_t>(index)]))
            if (view->Widget()) stack_->setCurrentWidget(view->Widget());
    }

    Notebook& book_;
    QStackedWidget* stack_;
};

class NotebookPageView : public ControlView {
public:
    NotebookPageView(FormView& form, Control& control) : ControlView(form, control) {
        SetWidget(new QWidget);
    }
    QWidget* ClientArea() const override { return Widget(); }

protected:
    // Only a page inside a notebook is placed by its parent.
    bool PlacedByParent() const override { return dynamic_cast<NotebookView*>(parent_) != nullptr; }
};

// Draws the caption as a group box with one radio button per item. The checked button always comes
// from the model's item index.
class RadioGroupView : public ControlView {
public:
    RadioGroupView(FormView& form, RadioGroup& control) : ControlView(form, control), group_(control) {
        box_ = new QGroupBox;
        auto* layout = new QVBoxLayout(box_);
        // Designed groups are tight: the items share the height under the caption.
        layout->setContentsMargins(6, 2, 6, 2);
        layout->setSpacing(0);
        SetWidget(box_);
    }
    QWidget* ClientArea() const override { return Widget(); }
    void Sync(std::string_view property) override {
        ControlView::Sync(property);
        if (property.empty() || property == prop::kCaption) box_->setTitle(CaptionText(control_.Caption()));
        if (property.empty() || property == prop::kItems) Rebuild();
        if (property.empty() || property == prop::kItems || property == prop::kItemIndex) ShowChoice();
    }

private:
    // Deleting the old buttons takes them off the layout. Each new button is mapped to this view
    // in the form because it is a new widget.
    void Rebuild() {
        for (auto* button : buttons_)
            delete button;
        buttons_.clear();
        const auto& items = group_.Items();
        for (size_t i = 0; i < items.size(); ++i) {
            auto* button = new QRadioButton(CaptionText(items[i]), box_);
            // Qt does not uncheck the siblings itself. ShowChoice sets every button from the
            // model.
            button->setAutoExclusive(false);
            button->setFocusPolicy(Qt::NoFocus);
            box_->layout()->addWidget(button);
            form_.Map(button, this);
            const int index = static_cast<int>(i);
            // After a click the group takes the focus if it can, then the choice goes to the
            // model. ShowChoice then replaces whatever Qt toggled with the model's choice.
            QObject::connect(button, &QRadioButton::clicked, button, [this, index] {
                if (Dispatch([this, index] {
                        if (group_.CanFocus() && !group_.Focused()) group_.SetFocus();
                        group_.ChooseAsClerk(index);
                    }))
                    ShowChoice();
            });
            buttons_.push_back(button);
        }
    }
    // An item index of -1, or one past the items, leaves every button unchecked.
    void ShowChoice() {
        for (size_t i = 0; i < buttons_.size(); ++i)
            buttons_[i]->setChecked(static_cast<int>(i) == group_.ItemIndex());
    }

    RadioGroup& group_;
    QGroupBox* box_;
    std::vector<QRadioButton*> buttons_;
};

// ---- plain controls

class LabelView : public ControlView {
public:
    // The caption is centred vertically and starts at the left edge.
    LabelView(FormView& form, Control& control) : ControlView(form, control), label_(new QLabel) {
        label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        SetWidget(label_);
    }
    void Sync(std::string_view property) override {
        ControlView::Sync(property);
        if (property.empty() || property == prop::kCaption) label_->setText(CaptionText(control_.Caption()));
        // A change of position or size changes the room to the right, so the caption is fitted
        // again.
        if (property.empty() || property == prop::kCaption || property == prop::kWidth ||
            property == prop::kLeft || property == prop::kTop || property == prop::kHeight)
            FitText();
    }

protected:
    void Resized() override { FitText(); }

private:
    // Labels size themselves to their caption, as the designer's labels do, as far as the next control to
    // their right; a caption longer than that is drawn in a smaller font rather than cut or covered.
    void FitText() {
        // Fitting starts from the parent's font, taken as the designed one, so a label can grow
        // back after being shrunk. The width is measured without ampersands, plus 2 pixels. The
        // label widens to at most the room on its right and is never made narrower. The font then
        // loses 0.5 points at a time while the caption is still too wide. For example, 10 points
        // needing 120 pixels with 110 of room widens to 110 and steps down to 9.5, 9 and so on,
        // stopping at 6.5 at the lowest.
        QFont font = label_->parentWidget() ? label_->parentWidget()->font() : label_->font();
        const QString text = QString(label_->text()).remove(QLatin1Char('&'));
        const auto needed = [&] { return QFontMetrics(font).horizontalAdvance(text) + 2; };
        if (needed() > label_->width())
            label_->resize(std::min(needed(), std::max(RoomToTheRight(), label_->width())), label_->height());
        for (qreal size = font.pointSizeF(); needed() > label_->width() && size > kSmallestPoints;) {
            size -= 0.5;
            font.setPointSizeF(size);
        }
        label_->setFont(font);
    }
    // Up to the next visible control beside it (or its parent's edge).
    int RoomToTheRight() const {
        // Only visible siblings whose left edge is right of this label's and whose vertical span
        // overlaps it limit the room. For example, a label at left 10, top 20 and height 15 in a
        // parent 300 wide, beside a button at left 150 spanning 18 to 38, gets 150 - 10 - 2 = 138.
        // With a parent of zero width, its own right edge is the start limit.
        const Container* parent = control_.Parent();
        if (!parent) return control_.Width();
        int limit = parent->Width() > 0 ? parent->Width() : control_.Left() + control_.Width();
        const int top = control_.Top(), bottom = control_.Top() + control_.Height();
        for (const Control* other : parent->Children()) {
            if (other == &control_ || !other->Visible() || other->Left() <= control_.Left()) continue;
            if (other->Top() < bottom && top < other->Top() + other->Height())
                limit = std::min(limit, other->Left());
        }
        return limit - control_.Left() - 2;
    }
    static constexpr qreal kSmallestPoints = 6.5;

    QLabel* label_;
};

class EditView : public ControlView {
public:
    // Drags out of the edit are also turned off, so its text leaves the edit only as the toolkit
    // allows.
    EditView(FormView& form, Edit& control) : ControlView(form, control), edit_(control) {
        line_ = new QLineEdit;
        line_->setDragEnabled(false);
        KeepTextForModel(*line_);
        // Whatever reached the widget without the toolkit is put back.
        QObject::connect(line_, &QLineEdit::textEdited, line_, [this] { ShowText(); });
        SetWidget(line_);
    }
    void Sync(std::string_view property) override {
        ControlView::Sync(property);
        if (property.empty() || property == prop::kText || property == prop::kEditMask ||
            property == prop::kCharCase)
            ShowText();
        if (property.empty() || property == prop::kReadOnly) {
            line_->setReadOnly(edit_.ReadOnly());
            ApplyColor();
        }
        if (property.empty() || property == prop::kPasswordChar)
            line_->setEchoMode(edit_.PasswordChar() ? QLineEdit::Password : QLineEdit::Normal);
        if (property.empty() || property == prop::kMaxLength)
            line_->setMaxLength(edit_.MaxLength() > 0 ? edit_.MaxLength() : 32767);
    }
    void Refresh() override { ShowText(); }

protected:
    void Resized() override { FitValue(line_->text()); }
    // A read-only edit looks it: the button face under its text, whatever colour it was given.
    void ApplyColor() override {
        ControlView::ApplyColor();
        SetBase(*line_, edit_.ReadOnly() ? Color::clBtnFace : edit_.GetColor());
    }

private:
    // A mask edit shows its EditText with the mask's literals, other edits their Text. setText is
    // called only on a change, because it resets the caret and selection. An unfocused edit shows
    // its start. A focused one shows the model's caret and selection.
    void ShowText() {
        auto* masked = dynamic_cast<MaskEdit*>(&edit_);
        const QString text = Q(masked ? masked->EditText() : edit_.Text());
        if (line_->text() != text) line_->setText(text);
        // Amounts stand on the right as the grids show them; the focused edit shows where typing goes, the
        // others their beginning (a long name is read from its start).
        const auto* bound = dynamic_cast<DBEdit*>(&edit_);
        const Field* field = bound ? bound->BoundField() : nullptr;
        const bool amount =
            field && (field->DataType() == FieldType::Float || field->DataType() == FieldType::Integer);
        line_->setAlignment((amount ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        FitValue(text);
        const dfe::Form* form = edit_.ParentForm();
        const bool focused = form && form->ActiveControl() == &edit_;
        if (!focused) {
            if (line_->hasSelectedText() || line_->cursorPosition() != 0) line_->setCursorPosition(0);
            return;
        }
        // A masked edit either has everything selected or has the caret at the end of the text.
        if (masked && !masked->Mask().Empty()) {
            // Positions fill in order: the caret follows the last one typed.
            if (edit_.AllSelected())
                line_->selectAll();
            else if (line_->hasSelectedText() || line_->cursorPosition() != text.size())
                line_->setCursorPosition(static_cast<int>(text.size()));
            return;
        }
        const std::u32string chars = text.toStdU32String();
        // The model counts positions in characters, while QLineEdit counts UTF-16 units. For
        // example, in "a😀b" character position 2 is unit 3. Positions past the end are clamped to
        // the text's length.
        const auto units = [&](size_t at) {
            return static_cast<int>(
                QString::fromStdU32String(chars.substr(0, std::min(at, chars.size()))).size());
        };
        const int caret = units(edit_.Caret());
        const int start = units(edit_.SelStart());
        const int end = units(edit_.SelStart() + edit_.SelLength());
        if (start == end) {
            if (line_->hasSelectedText() || line_->cursorPosition() != caret) line_->setCursorPosition(caret);
        } else if (line_->selectionStart() != start || line_->selectionEnd() != end ||
                   line_->cursorPosition() != caret) {
            // The caret stays at the moving end, as Shift+Home and Shift+End leave it.
            const int anchor = caret == start ? end : start;
            // For example, SelStart 2, SelLength 3 and caret 2 give start 2 and end 5, so the
            // anchor is 5 and setSelection(5, -3) selects 2..5 with the caret at 2.
            line_->setSelection(anchor, caret - anchor);
        }
    }

    // A value longer than its edit is given the room it needs: the edit widens into the free space to its
    // right (never over a neighbour), then the value takes a narrower cut of the font at the designed size,
    // then a smaller size down to one still read with ease; past that the edit scrolls as any does. Each
    // fit starts again from the designed font and bounds, so a value grows back when the window gives room.
    void FitValue(const QString& text) {
        // chrome is the frame's width around the contents plus the text margins. For example, a
        // placed width of 100 with 10 of chrome and text 150 wide needs 160. With 130 of room to
        // the right the edit is shown 130 wide and the font must fit the text into 120. Before the
        // first placement, placed is an invalid QRect and the geometry is left alone.
        const QFont designed = line_->parentWidget() ? line_->parentWidget()->font() : line_->font();
        const QRect placed = Placed();
        const int chrome = line_->width() - line_->contentsRect().width() + kValueMargins;
        int width = placed.width();
        const int needed = QFontMetrics(designed).horizontalAdvance(text) + chrome;
        if (needed > width && placed.isValid())
            width = std::max(width, std::min(needed, RoomToTheRight(placed)));
        const QRect shown(placed.topLeft(), QSize(width, placed.height()));
        if (placed.isValid() && line_->geometry() != shown) line_->setGeometry(shown);
        const QFont font = FittingFont(designed, text, width - chrome);
        if (line_->font() != font) line_->setFont(font);
    }
    // Sizes are tried from the designed one down by 0.5 points to 7. At each size the stretch
    // narrows from normal to extra-condensed, and the first fit wins. For example, 9 points goes 9
    // normal, 9 semi-condensed, 9 condensed, 9 extra-condensed, then 8.5 normal. When nothing
    // fits, the last font tried is returned, so the edit scrolls. A designed size below 7 points
    // is returned unchanged.
    static QFont FittingFont(const QFont& designed, const QString& text, int room) {
        if (QFontMetrics(designed).horizontalAdvance(text) <= room) return designed;
        QFont font = designed;
        for (qreal size = designed.pointSizeF(); size >= kSmallestValuePoints; size -= 0.5) {
            font.setPointSizeF(size);
            for (int stretch :
                 {QFont::Unstretched, QFont::SemiCondensed, QFont::Condensed, QFont::ExtraCondensed}) {
                font.setStretch(stretch);
                if (QFontMetrics(font).horizontalAdvance(text) <= room) return font;
            }
        }
        return font;
    }
    // Up to the nearest shown sibling beside it, or its parent's edge, as shown now.
    int RoomToTheRight(const QRect& placed) const {
        QWidget* parent = line_->parentWidget();
        if (!parent) return placed.width();
        // This is the first x past the parent's content area, less the gap kept before its edge.
        int limit = parent->contentsRect().right() + 1 - kGap;
        for (QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Only direct, shown children starting at or past this edit's right edge and
            // overlapping it vertically limit the room.
            if (other == line_ || other->isHidden() || other->x() < placed.right()) continue;
            if (other->y() < placed.bottom() + 1 && placed.top() < other->y() + other->height())
                limit = std::min(limit, other->x() - kGap);
        }
        // The result is at least the placed width, so a crowded edit is never made narrower than
        // designed.
        return std::max(placed.width(), limit - placed.left());
    }
    static constexpr int kValueMargins = 6;
    static constexpr int kGap = 2;
    static constexpr qreal kSmallestValuePoints = 7.0;

    Edit& edit_;
    QLineEdit* line_;
};

class MemoView : public ControlView {
public:
    MemoView(FormView& form, Edit& control) : ControlView(form, control), memo_(control) {
        text_ = new QPlainTextEdit;
        // Text selection by mouse stays allowed, so text can still be selected and read.
        text_->setReadOnly(true); // keys reach the toolkit, never the widget
        text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        KeepTextForModel(*text_);
        SetWidget(text_);
    }
    void Sync(std::string_view property) override {
        ControlView::Sync(property);
        if (property.empty() || property == prop::kText) ShowText();
    }
    void Refresh() override { ShowText(); }

protected:
    void ApplyColor() override {
        ControlView::ApplyColor();
        SetBase(*text_, memo_.GetColor());
        // The plain text edit paints its text on its viewport, so the viewport needs the same Base
        // colour.
        SetBase(*text_->viewport(), memo_.GetColor());
    }

private:
    // The caret is moved from characters to UTF-16 units as in the line edit. Setting the cursor
    // also clears any selection, so a selection the model does not know about is dropped at each
    // refresh.
    void ShowText() {
        const QString text = Q(memo_.Text());
        if (text_->toPlainText() != text) text_->setPlainText(text);
        // The caret shows where typing goes.
        const std::u32string chars = text.toStdU32String();
        const auto caret =
            QString::fromStdU32String(chars.substr(0, std::min(memo_.Caret(), chars.size()))).size();
        if (text_->textCursor().position() != caret || text_->textCursor().hasSelection()) {
            QTextCursor cursor = text_->textCursor();
            cursor.setPosition(static_cast<int>(caret));
            text_->setTextCursor(cursor);
        }
    }

    Edit& memo_;
    QPlainTextEdit* text_;
};

// Buttons, check boxes and radio buttons: a click goes to the toolkit, which decides the state shown.
template <class ButtonWidget> class ClickView : public ControlView {
public:
    // The widget is shown at once. A click is handed to the application as a click on the model
    // control, and ShowState then replaces Qt's own toggle with the model's state if the view is
    // still there.
    ClickView(FormView& form, Control& control, ButtonWidget* widget)
        : ControlView(form, control), button_(widget) {
        SetWidget(widget);
        QObject::connect(widget, &QAbstractButton::clicked, widget, [this] {
            if (Dispatch([this] { control_.ParentForm()->App().Click(control_); })) ShowState();
        });
    }
    void Sync(std::string_view property) override {
        ControlView::Sync(property);
        if (property.empty() || property == prop::kCaption) button_->setText(CaptionText(control_.Caption()));
        // ShowIcon runs before FitCaption, because FitCaption leaves buttons that show an icon
        // alone.
        if (property.empty() || property == prop::kName || property == prop::kWidth ||
            property == prop::kHeight)
            ShowIcon();
        if (property.empty() || property == prop::kCaption || property == prop::kWidth) FitCaption();
        if (property.empty() || property == prop::kChecked || property == prop::kDown) ShowState();
        if (property.empty() || property == prop::kCaption || property == prop::kHint) ShowCommandTip();
    }

protected:
    // Only check boxes, radio buttons and speed buttons take a state from the model. A speed
    // button can stay down only when it belongs to a group, that is, when its GroupIndex is above
    // zero.
    void ShowState() {
        if (auto* box = dynamic_cast<CheckBox*>(&control_)) button_->setChecked(box->Checked());
        if (auto* radio = dynamic_cast<RadioButton*>(&control_)) button_->setChecked(radio->Checked());
        if (auto* speed = dynamic_cast<SpeedButton*>(&control_)) {
            button_->setCheckable(speed->GroupIndex() > 0);
            button_->setChecked(speed->Down());
        }
    }

    ButtonWidget* button_;

private:
    // The standard commands show their icon alone, as a desktop tool bar does; the caption becomes the tip.
    void ShowIcon() {
        // Only speed buttons drawn as tool buttons get icons, looked up by the control's name. The
        // icon side is the button's smaller side less 6, kept between 12 and 24. For example,
        // 22x22 gives 16, 40x60 gives 24 and a button 15 high gives 12. Without an icon the
        // caption is shown instead.
        auto* tool = qobject_cast<QToolButton*>(button_);
        if (!tool || !dynamic_cast<SpeedButton*>(&control_)) return;
        const QIcon icon = CommandIcon(control_.Name());
        hasIcon_ = !icon.isNull();
        tool->setIcon(icon);
        const int side = std::clamp(std::min(control_.Width(), control_.Height()) - 6, 12, 24);
        tool->setIconSize(QSize(side, side));
        tool->setToolButtonStyle(hasIcon_ ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
    }
    bool hasIcon_ = false;

    // A command button tells what it does and its key: the hint (else the caption) and the shortcut of the
    // menu item it stands for.
    void ShowCommandTip() {
        // This applies only to speed buttons. The hint is used, or else the caption without
        // ampersands. For example, the caption "&Save" on a button whose menu item has a shortcut
        // gives "Save (" followed by that shortcut's text and ")".
        if (!dynamic_cast<SpeedButton*>(&control_)) return;
        QString tip = QString::fromStdString(control_.Hint()).trimmed();
        if (tip.isEmpty())
            tip = QString::fromStdString(control_.Caption()).remove(QLatin1Char('&')).trimmed();
        const dfe::Form* form = control_.ParentForm();
        const MenuItem* item = form ? CommandItemOf(*form, control_) : nullptr;
        if (item && item->ShortCut()) tip += QStringLiteral(" (") + ShortCutText(*item) + QStringLiteral(")");
        button_->setToolTip(tip);
    }

    // The button bar was designed for captions under small glyphs: a caption wider than its speed button is
    // drawn in a smaller font rather than cut.
    void FitCaption() {
        // This applies only to push buttons and speed buttons without an icon. The font starts at
        // the parent's size and drops by 0.5 points until the caption fits the button's width less
        // its margins. The smallest size tried is 6.5, and it is kept even when the caption still
        // does not fit.
        if (hasIcon_ || !(dynamic_cast<SpeedButton*>(&control_) || dynamic_cast<Button*>(&control_))) return;
        QFont font = button_->parentWidget() ? button_->parentWidget()->font() : button_->font();
        // A push button needs its frame's margins besides the text.
        const int margins = dynamic_cast<Button*>(&control_) ? 14 : 4;
        const QString text = QString(button_->text()).remove(QLatin1Char('&'));
        const int room = control_.Width() - margins;
        for (qreal size = font.pointSizeF(); size > kSmallestCaptionPoints; size -= 0.5) {
            font.setPointSizeF(size);
            if (QFontMetrics(font).horizontalAdvance(text) <= room) break;
        }
        button_->setFont(font);
    }
    static constexpr qreal kSmallestCaptionPoints = 6.0;
};

// Whether it is checked is set from the model by ShowState.
QRadioButton* NewRadio() {
    auto* radio = new QRadioButton;
    radio->setAutoExclusive(false); // the toolkit unchecks the siblings
    return radio;
}

// The button lies flat until the mouse is over it, and shows its caption until ShowIcon finds an
// icon.
QToolButton* NewSpeedButton() {
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

class ComboBoxView : public ControlView {
public:
    ComboBoxView(FormView& form, ComboBox& control) : ControlView(form, control), combo_(control) {
        box_ = new QComboBox;
        box_->setInsertPolicy(QComboBox::NoInsert);
        // activated fires only for the user's choice. The box takes the focus if it can, the model
        // records the choice, and ShowChoice then shows what the model kept.
        QObject::connect(box_, &QComboBox::activated, box_, [this](int index) {
            if (Dispatch([this, index] {
                    if (combo_.CanFocus() && !combo_.Focused()) combo_.SetFocus();
                    combo_.ChooseAsClerk(index);
                }))
                ShowChoice();
        });
        SetWidget(box_);
    }
    void Sync(std::string_view property) override {
        ControlView::Sync(property);
        if (property.empty() || property == prop::kItems) {
            // The blocker keeps the clear and refill from emitting the box's signals.
            QSignalBlocker block(box_);
            box_->clear();
            for (const auto& item : combo_.Items())
                box_->addItem(Q(item));
        }
        if (property.empty() || property == prop::kItems || property == prop::kItemIndex ||
            property == prop::kText)
            ShowChoice();
        // The list opens or closes only on this property's own notice. A full sync, with an empty
        // name, never pops it open.
        if (property == prop::kDroppedDown) {
            if (combo_.DroppedDown())
                box_->showPopup();
            else
                box_->hidePopup();
        }
    }
    void Refresh() override { ShowChoice(); }

protected:
    void ApplyColor() override {
        ControlView::ApplyColor();
        SetBase(*box_, combo_.GetColor());
    }

private:
    // Only the DropDown style is editable. Turning that on creates a new line edit, which takes no
    // focus, is kept from changing its own text, and is mapped to this view so presses on it reach
    // the view. An item index of -1 clears the choice. In an editable box the typed text then
    // comes from the model.
    void ShowChoice() {
        QSignalBlocker block(box_);
        const bool editable = combo_.Style() == ComboStyle::DropDown;
        if (box_->isEditable() != editable) {
            box_->setEditable(editable);
            if (auto* line = box_->lineEdit()) {
                line->setFocusPolicy(Qt::NoFocus);
                KeepTextForModel(*line);
                form_.Map(line, this);
            }
        }
        box_->setCurrentIndex(combo_.ItemIndex());
        if (editable && box_->currentText() != Q(combo_.Text())) box_->setEditText(Q(combo_.Text()));
    }

    ComboBox& combo_;
    QComboBox* box_;
};

// A control kind this renderer does not know: a frame with its name, so that the form still shows it.
class PlaceholderView : public ControlView {
public:
    // The control is drawn as a plain box. Its caption, or its name when the caption is empty, is
    // shown in the middle.
    PlaceholderView(FormView& form, Control& control) : ControlView(form, control), panel_(new PanelWidget) {
        panel_->setFrameStyle(QFrame::Box | QFrame::Plain);
        SetWidget(panel_);
    }
    QWidget* ClientArea() const override { return Widget(); }
    void Sync(std::string_view property) override {
        ControlView::Sync(property);
        if (property.empty() || property == prop::kCaption)
            panel_->caption =
                control_.Caption().empty() ? Q(control_.Name()) : CaptionText(control_.Caption());
    }

private:
    PanelWidget* panel_;
};

} // namespace

// The form's existing client widget is wrapped as the view of the form's own control.
FormClientView::FormClientView(FormView& form, Control& control, QWidget* client)
    : ControlView(form, control) {
    SetWidget(client);
}

// Each property is also passed on to the form view, which handles the form-level ones.
void FormClientView::Sync(std::string_view property) {
    ControlView::Sync(property);
    form_.Sync(property);
}

// For example, a client designed at 600x400 and shown at 800x450 gives 200x50. A smaller client
// gives 0 in that direction. With no widget or no designed size, the result is an empty size.
QSize FormClientView::Extra() const {
    const QSize designed = form_.DesignedClient();
    QWidget* client = Widget();
    if (!client || designed.isEmpty()) return {};
    return QSize(std::max(0, client->width() - designed.width()),
                 std::max(0, client->height() - designed.height()));
}

// More specific types are tested first. A grid gets its own view, and a Memo is caught before the
// Edit test, which would otherwise take it, so it gets the multi-line view. A kind not listed here
// gets a placeholder frame.
std::unique_ptr<ControlView> CreateControlView(FormView& form, Control& control) {
    if (auto* c = dynamic_cast<DBGrid*>(&control)) return CreateGridView(form, *c);
    if (auto* c = dynamic_cast<Memo*>(&control)) return std::make_unique<MemoView>(form, *c);
    if (auto* c = dynamic_cast<Edit*>(&control)) return std::make_unique<EditView>(form, *c);
    if (auto* c = dynamic_cast<ComboBox*>(&control)) return std::make_unique<ComboBoxView>(form, *c);
    if (dynamic_cast<Button*>(&control))
        return std::make_unique<ClickView<QPushButton>>(form, control, new QPushButton);
    if (dynamic_cast<SpeedButton*>(&control))
        return std::make_unique<ClickView<QToolButton>>(form, control, NewSpeedButton());
    if (dynamic_cast<CheckBox*>(&control))
        return std::make_unique<ClickView<QCheckBox>>(form, control, new QCheckBox);
    if (dynamic_cast<RadioButton*>(&control))
        return std::make_unique<ClickView<QRadioButton>>(form, control, NewRadio());
    if (dynamic_cast<Label*>(&control)) return std::make_unique<LabelView>(form, control);
    if (auto* c = dynamic_cast<RadioGroup*>(&control)) return std::make_unique<RadioGroupView>(form, *c);
    if (auto* c = dynamic_cast<PageControl*>(&control)) return std::make_unique<PageControlView>(form, *c);
    if (dynamic_cast<TabSheet*>(&control)) return std::make_unique<TabSheetView>(form, control);
    if (auto* c = dynamic_cast<Notebook*>(&control)) return std::make_unique<NotebookView>(form, *c);
    if (dynamic_cast<NotebookPage*>(&control)) return std::make_unique<NotebookPageView>(form, control);
    if (dynamic_cast<GroupBox*>(&control)) return std::make_unique<GroupBoxView>(form, control);
    if (auto* c = dynamic_cast<ScrollBox*>(&control)) return std::make_unique<ScrollBoxView>(form, *c);
    if (dynamic_cast<Panel*>(&control)) return std::make_unique<PanelView>(form, control);
    return std::make_unique<PlaceholderView>(form, control);
}

} // namespace dfe::qtui
