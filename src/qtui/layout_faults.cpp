/*
 * Walks a form's control views from the root and collects a readable fault line for each thing Qt
 * draws wrong right now: captions and edit values wider than their widgets, tab titles wider than
 * their tabs, grid texts through CheckGridTexts, shown siblings that overlap, controls leaving a
 * client area that does not scroll, and scroll boxes that scroll sideways. Only shown widgets are
 * judged, on their current geometry and font, and the walk recurses into each shown child view.
 * One fault list is passed down the whole walk and only grows.
 */
#include "qtui/layout_faults.h"

#include "qtui/control_view.h"
#include "qtui/form_view.h"
#include "qtui/grid_view.h"

#include "platform/ui/controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>

namespace dfe::qtui {
namespace {

std::string Name(const ControlView& view) {
    return view.Model().Name();
}

// Visible as the clerk sees it: the widget and every parent up to the window.
bool Shown(const QWidget* widget) {
    // Zero-sized widgets count as hidden, so a collapsed control is neither measured nor reported.
    return widget && widget->isVisibleTo(widget->window()) && widget->width() > 0 && widget->height() > 0;
}

int TextWidth(const QWidget& widget, const QString& text) {
    QString plain = text;
    // Mnemonic ampersands are removed before measuring, since Qt draws them as an underline rather
    // than a character.
    plain.remove(QLatin1Char('&'));
    return widget.fontMetrics().horizontalAdvance(plain);
}

void CheckCaption(const ControlView& view, std::vector<std::string>& faults) {
    QWidget* widget = view.Widget();
    if (!Shown(widget)) return;
    const auto cut = [&](const QString& text) {
        faults.push_back(Name(view) + ": \"" + text.toStdString() + "\" does not fit");
    };
    // Tool and push buttons are tried before QAbstractButton, so that last button branch is left
    // with check boxes and radio buttons.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // Word-wrapped labels are skipped because they break onto further lines instead of being
        // cut.
        if (!label->wordWrap() && !label->text().isEmpty() &&
            TextWidth(*label, label->text()) > label->contentsRect().width())
            cut(label->text());
    } else if (auto* tool = qobject_cast<QToolButton*>(widget)) {
        // The added constants allow for frame and padding: 4 pixels for a tool button, 12 for a
        // push button, 16 for a group title; a 60-pixel push button thus reports any caption wider
        // than 48 pixels.
        if (tool->toolButtonStyle() != Qt::ToolButtonIconOnly && !tool->text().isEmpty() &&
            TextWidth(*tool, tool->text()) + 4 > tool->width())
            cut(tool->text());
    } else if (auto* push = qobject_cast<QPushButton*>(widget)) {
        if (!push->text().isEmpty() && TextWidth(*push, push->text()) + 12 > push->width()) cut(push->text());
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // Check boxes and radio buttons are judged by Qt's size hint, which includes the
        // indicator, with 2 pixels of slack.
        if (!button->text().isEmpty() && button->sizeHint().width() > button->width() + 2)
            cut(button->text());
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        // The edit's value must fit with 4 pixels to spare inside its contents rect; an empty
        // value measures 0.
        if (TextWidth(*line, line->text()) > line->contentsRect().width() - 4) cut(line->text());
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        if (!group->title().isEmpty() && TextWidth(*group, group->title()) + 16 > group->width())
            cut(group->title());
    }
    // Only tab bars directly under this widget are checked here; tab bars of nested controls are
    // found when the walk reaches their own views.
    for (QTabBar* bar : widget->findChildren<QTabBar*>(Qt::FindDirectChildrenOnly)) {
        if (!Shown(bar)) continue;
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isTabVisible(i) && TextWidth(*bar, bar->tabText(i)) > bar->tabRect(i).width())
                cut(bar->tabText(i));
    }
}

void Check(const ControlView& view, std::vector<std::string>& faults) {
    CheckCaption(view, faults);
    CheckGridTexts(view, faults);
    std::vector<const ControlView*> shown;
    for (const auto& child : view.Children())
        if (Shown(child->Widget()) && child->Widget()->parentWidget() == view.ClientArea())
            shown.push_back(child.get());
    QWidget* client = view.ClientArea();
    auto* area = qobject_cast<QScrollArea*>(view.Widget());
    // Inside a scroll area a child may lie outside the client rect, so leaving is not reported
    // there.
    const bool scrolls = client && area;
    // A scroll box scrolls down; sideways it hides the right end of its controls.
    if (area && area->horizontalScrollBar()->isVisible()) faults.push_back(Name(view) + " scrolls sideways");
    for (size_t i = 0; i < shown.size(); ++i) {
        const QRect box = shown[i]->Widget()->geometry();
        if (client && !scrolls && !client->rect().contains(box))
            faults.push_back(Name(*shown[i]) + " leaves " + Name(view));
        // Each pair is compared once (j after i), giving one line per overlapping pair.
        for (size_t j = i + 1; j < shown.size(); ++j)
            if (box.intersects(shown[j]->Widget()->geometry()))
                faults.push_back(Name(*shown[i]) + " overlaps " + Name(*shown[j]));
    }
    // Recursion covers every shown child, including those not placed in the client area.
    for (const auto& child : view.Children())
        if (Shown(child->Widget())) Check(*child, faults);
}

} // namespace

std::vector<std::string> ShownLayoutFaults(const FormView& form) {
    std::vector<std::string> faults;
    // A form with no root view yields an empty list.
    if (const ControlView* root = form.Root()) Check(*root, faults);
    return faults;
}

} // namespace dfe::qtui
