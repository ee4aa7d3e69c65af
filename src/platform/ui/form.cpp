/*
 * Runs a form's life and its focus. Construction registers the form with the application. Show,
 * Hide, Close and ShowModal move it between visible, hidden, modal and released, asking
 * OnCloseQuery and OnClose first. FocusControl moves the focus by running DoExit from the old
 * control up to the common ancestor, then DoEnter down to the new one; an exit handler that calls
 * FocusControl only redirects that move. Tab order comes from a depth-first walk of the windowed
 * children.
 */
#include "platform/ui/form.h"

#include "platform/ui/application.h"
#include "platform/ui/property_names.h"
#include "platform/ui/simple_controls.h"
#include "platform/ui/ui_error.h"

#include <algorithm>

namespace dfe {
namespace {

// Depth first, each container before its own children; a non-windowed control is skipped together
// with everything it contains.
void CollectTabList(const Container& container, std::vector<Control*>& out) {
    for (Control* child : container.Children()) {
        if (!child->IsWindowed()) continue;
        out.push_back(child);
        if (auto* inner = dynamic_cast<Container*>(child)) CollectTabList(*inner, out);
    }
}

// Leaving the program must not lose a screen's work: each open child screen is asked as when it is closed
// itself, and the first that refuses keeps the program open.
bool ChildScreensLetGo(Application& app) {
    const std::vector<Form*> forms = app.Forms();
    for (Form* form : forms) {
        // Only visible MDI child screens with a close-query handler are asked; the others cannot
        // refuse.
        if (form->GetFormStyle() != FormStyle::MdiChild || !form->Visible() || !form->OnCloseQuery) continue;
        bool canClose = true;
        form->OnCloseQuery(*form, canClose);
        if (!canClose) return false;
    }
    return true;
}

} // namespace

Form::Form(Application& application) : app_(application) {
    // A new form starts hidden; Show or ShowModal makes it visible.
    SetVisible(false);
    SetColor(Color::clBtnFace);
    app_.Register(*this);
}

Form::~Form() {
    // Controls go while the form is whole, so that they can leave its focus.
    DestroyOwnedComponents();
    app_.Unregister(*this);
}

void Form::RunCreate() {
    if (OnCreate) OnCreate(*this);
}

void Form::ForgetControl(const Control& control) {
    // Called for a control leaving the form: if it is or contains the focused control or a pending
    // redirect, that pointer is cleared.
    if (activeControl_ && control.ContainsControl(*activeControl_)) activeControl_ = nullptr;
    if (redirect_ && control.ContainsControl(*redirect_)) redirect_ = nullptr;
}

namespace {

// Scrolls every scroll box around the control just enough to show it whole (its top when it is taller than
// the box), as the clerk expects of a page longer than the window.
void ScrollInView(Control& control) {
    // top starts relative to the parent and gains each ancestor's Top as the walk climbs. E.g. in
    // a box 100 high at position 0, a control at 150 and 30 high ends at 180, past 100, so the box
    // scrolls to 80.
    int top = control.Top();
    for (Control* c = control.Parent(); c; top += c->Top(), c = c->Parent()) {
        auto* box = dynamic_cast<ScrollBox*>(c);
        if (!box) continue;
        const int position = box->VertScrollPosition();
        const int bottom = top + control.Height();
        if (top < position || control.Height() > box->Height()) {
            box->SetVertScrollPosition(top);
        } else if (bottom > position + box->Height()) {
            box->SetVertScrollPosition(bottom - box->Height());
        }
    }
}

} // namespace

void Form::FocusControl(Control* target) {
    if (target) {
        // A null target is allowed and takes the focus off every control; a target must lie inside
        // this form and not be the form itself.
        if (target->ParentForm() != this || target == this)
            throw UiError("o controle " + target->Name() + " não pertence ao formulário " + Name());
        if (!target->CanFocus())
            throw UiError("não é possível dar o foco a " + target->Name() +
                          ": o controle está desabilitado ou invisível");
    }
    if (movingFocus_) {
        // An exit handler chose where the focus goes; the move in progress honours it.
        redirect_ = target;
        redirectSet_ = true;
        return;
    }
    if (target == activeControl_) return;

    Control* old = activeControl_;
    std::vector<Control*> exits;
    // Exits run from the old control up to, but not including, the first ancestor that also holds
    // the target. E.g. moving from an edit in panel P1 to one in panel P2: the edit then P1 exit,
    // then P2 and the new edit enter.
    for (Control* c = old; c && c != this && !(target && c->ContainsControl(*target)); c = c->Parent())
        exits.push_back(c);

    movingFocus_ = true;
    redirectSet_ = false;
    redirect_ = nullptr;
    try {
        for (Control* c : exits)
            c->DoExit();
    } catch (...) {
        movingFocus_ = false;
        if (redirectSet_ && redirect_ != old) {
            activeControl_ = redirect_;
            app_.NotifyFocus(*this, old, activeControl_);
        }
        throw;
    }
    movingFocus_ = false;
    // A redirect, even to null, replaces the target; a redirect back to the old control keeps the
    // focus where it was, with no enters.
    if (redirectSet_) target = redirect_;
    if (target == old) return;

    std::vector<Control*> enters;
    for (Control* c = target; c && c != this && !(old && c->ContainsControl(*old)); c = c->Parent())
        enters.push_back(c);
    // The active control, the scrolling and the notification are in place before any DoEnter, so
    // enter handlers already see the new focus.
    activeControl_ = target;
    if (target) ScrollInView(*target);
    app_.NotifyFocus(*this, old, target);
    // Enters run outermost first, the reverse of the collected order.
    for (auto it = enters.rbegin(); it != enters.rend(); ++it) {
        (*it)->DoEnter();
        if (activeControl_ != target) break; // an enter handler sent the focus elsewhere
    }
}

Control* Form::FindNextControl(const Control* from, bool forward) const {
    std::vector<Control*> list;
    CollectTabList(*this, list);
    if (list.empty()) return nullptr;
    const auto size = static_cast<long>(list.size());
    // From no control, or one not in the list, forward starts before the first entry and backward
    // after the last. Indices wrap: with 4 entries, forward from index 3 tries 0; size steps try
    // each entry once, and from is never chosen.
    long start = forward ? -1 : size;
    if (from) {
        auto it = std::find(list.begin(), list.end(), from);
        if (it != list.end()) start = it - list.begin();
    }
    for (long step = 1; step <= size; ++step) {
        long index = forward ? start + step : start - step;
        index = ((index % size) + size) % size;
        Control* candidate = list[static_cast<size_t>(index)];
        if (candidate != from && candidate->CanFocus() && candidate->TabStop()) return candidate;
    }
    return nullptr;
}

bool Form::SelectNext(bool forward) {
    Control* next = FindNextControl(activeControl_, forward);
    if (!next) return false;
    FocusControl(next);
    return true;
}

void Form::DefocusHidden() {
    if (!activeControl_ || (activeControl_->Showing() && activeControl_->EnabledInChain())) return;
    Control* old = activeControl_;
    Control* c = activeControl_->Parent();
    // A hidden or disabled focused control passes the focus to its nearest focusable ancestor
    // below the form, or to no control.
    while (c && c != this && !c->CanFocus())
        c = c->Parent();
    activeControl_ = (c == this) ? nullptr : c;
    app_.NotifyFocus(*this, old, activeControl_);
}

void Form::Show() {
    if (!Visible()) {
        SetVisible(true);
        if (OnShow) OnShow(*this);
    }
    // Visible is tested again because OnShow may hide the form; an already visible form is only
    // activated.
    if (Visible()) app_.Activate(this);
}

void Form::Hide() {
    if (!Visible()) return;
    SetVisible(false);
    if (OnHide) OnHide(*this);
    if (app_.ActiveForm() == this) app_.ActivateAnother(*this);
}

void Form::Close() {
    // A modal form closes by taking a result; ModalFinished then asks OnCloseQuery and OnClose.
    if (modal_) {
        SetModalResult(mr::Cancel);
        return;
    }
    // Closing the main form first asks its open child screens.
    if (app_.MainForm() == this && !ChildScreensLetGo(app_)) return;
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(*this, canClose);
    if (!canClose) return;
    // By default an MDI child minimizes and any other form hides; OnClose may change the action.
    CloseAction action = formStyle_ == FormStyle::MdiChild ? CloseAction::Minimize : CloseAction::Hide;
    if (OnClose) OnClose(*this, action);
    switch (action) {
    case CloseAction::None:
        return;
    case CloseAction::Hide:
        Hide();
        return;
    case CloseAction::Minimize:
        SetWindowState(WindowState::Minimized);
        return;
    case CloseAction::Free:
        Release();
        return;
    }
}

void Form::SetModalResult(int result) {
    // Setters notify observers only on a real change.
    if (result == modalResult_) return;
    modalResult_ = result;
    Changed(prop::kModalResult);
}

bool Form::CloseModal() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(*this, canClose);
    // A refusal, like CloseAction::None below, resets the result to None so the modal loop goes
    // on.
    if (!canClose) {
        modalResult_ = mr::None;
        return false;
    }
    CloseAction action = CloseAction::Hide;
    if (OnClose) OnClose(*this, action);
    if (action == CloseAction::None) {
        modalResult_ = mr::None;
        return false;
    }
    // Free is carried out only after ShowModal returns and hides the form.
    releaseAfterModal_ = action == CloseAction::Free;
    return true;
}

bool Form::ModalFinished() {
    // Nothing is asked while no result is set.
    return modalResult_ != mr::None && CloseModal();
}

int Form::ShowModal() {
    if (modal_ || Visible())
        throw UiError("o formulário " + Name() + " já está visível e não pode ser modal");
    modal_ = true;
    modalResult_ = mr::None;
    releaseAfterModal_ = false;
    int result = mr::None;
    try {
        Show();
        result = app_.Dialogs().RunModal(*this);
    } catch (...) {
        modal_ = false;
        Hide();
        throw;
    }
    modal_ = false;
    Hide();
    if (releaseAfterModal_) Release();
    return result;
}

void Form::Release() {
    Hide();
    // The form is hidden at once; its destruction is left to the application's schedule.
    app_.ScheduleRelease(*this);
}

void Form::SetWindowState(WindowState state) {
    if (state == windowState_) return;
    windowState_ = state;
    Changed(prop::kWindowState);
}

void Form::SetFormStyle(FormStyle style) {
    if (style == formStyle_) return;
    formStyle_ = style;
    Changed(prop::kFormStyle);
}

void Form::SetBorderIcons(int icons) {
    if (icons == borderIcons_) return;
    borderIcons_ = icons;
    Changed(prop::kBorderIcons);
}

void Form::Repaint() {
    // Repaint stores no value: it only sends the repaint property to observers.
    Changed(prop::kRepaint);
}

} // namespace dfe
