/*
 * Keeps an application's forms and routes input to them. Each Application makes itself the current
 * instance on construction and restores the previous one on destruction. It tracks the registered
 * forms, the forms it owns, the order in which forms were activated and the forms waiting for
 * release. Input entry points run their work inside Dispatch. A release scheduled while
 * dispatchDepth_ is nonzero waits in released_ for ProcessDeferred. A key passes through the
 * message hook, the active form's preview handler, the active control, menu shortcuts and then
 * dialog handling of Tab, Esc and Enter; a character takes a similar chain.
 */
#include "platform/ui/application.h"

#include "platform/ui/button.h"
#include "platform/ui/menu.h"
#include "platform/ui/scripted_dialogs.h"

#include "platform/core/text.h"

#include <algorithm>

namespace dfe {
namespace {

Application* gCurrent = nullptr;

// The character a key-down also types, as the message loop translates it.
std::optional<char32_t> TranslatedChar(int key, ShiftState shift) {
    // Ctrl with a letter types a control code from 1 to 26, e.g. Ctrl+C: 'C' (67) - 'A' (65) + 1 =
    // 3.
    if (shift.ctrl && key >= 'A' && key <= 'Z') return static_cast<char32_t>(key - 'A' + 1);
    // Any other Ctrl or Alt combination types nothing. Without them, only Back, Enter and Escape
    // map to characters here.
    if (shift.ctrl || shift.alt) return std::nullopt;
    switch (key) {
    case key::Back:
        return U'\b';
    case key::Enter:
        return U'\r';
    case key::Escape:
        return U'\x1b';
    default:
        return std::nullopt;
    }
}

// The dialog's default button: the visible, enabled button that answers OK.
Button* OkButtonOf(const Container& container) {
    // Depth first in child order. A hidden or disabled container is skipped before the recursion,
    // so its whole subtree is skipped too.
    for (Control* child : container.Children()) {
        if (!child->Visible() || !child->Enabled()) continue;
        if (auto* button = dynamic_cast<Button*>(child); button && button->ModalResult() == mr::Ok)
            return button;
        if (auto* inner = dynamic_cast<const Container*>(child))
            if (Button* found = OkButtonOf(*inner)) return found;
    }
    return nullptr;
}

// Ctrl held for one key: the application-wide state says so while the key is processed.
class CtrlScope {
public:
    // The previous state is restored only when this scope set it, and nested scopes unwind in
    // reverse order.
    CtrlScope(Application& app, bool held) : app_(app), previous_(app.IsCtrlDown()), held_(held) {
        if (held_) app_.SetCtrlDown(true);
    }
    CtrlScope(const CtrlScope&) = delete;
    CtrlScope& operator=(const CtrlScope&) = delete;
    ~CtrlScope() {
        if (held_) app_.SetCtrlDown(previous_);
    }

private:
    Application& app_;
    bool previous_;
    bool held_;
};

} // namespace

// Instances nest: each new one becomes current, and its destructor restores the one before only if
// it is still current.
Application::Application() : previous_(gCurrent) {
    gCurrent = this;
}

Application::~Application() {
    // Owned forms are destroyed while this instance is still current, so their OnDestroy handlers
    // still find it through Current.
    DestroyAllForms();
    if (gCurrent == this) gCurrent = previous_;
}

Application* Application::Current() {
    return gCurrent;
}
void Application::SetCurrent(Application* application) {
    // previous_ is left unchanged, so destruction restores the instance that was current at
    // construction.
    gCurrent = application;
}

void Application::Register(Form& form) {
    forms_.push_back(&form);
    // Observers hear of a joining form after it is listed. Unregister notifies before removing, so
    // in both cases they can still find the form.
    NotifyForms(form, true);
}

void Application::Unregister(Form& form) {
    NotifyForms(form, false);
    // The form is dropped from every list, so no dangling pointer to it remains.
    std::erase(forms_, &form);
    std::erase(activationOrder_, &form);
    std::erase(released_, &form);
    if (mainForm_ == &form) mainForm_ = nullptr;
    if (activeForm_ == &form) {
        // The form is going away: no handler of it may run now, so the next one only becomes active.
        activeForm_ = nullptr;
        // Picks the most recently activated visible form without running any OnActivate or
        // OnDeactivate handler.
        for (auto it = activationOrder_.rbegin(); it != activationOrder_.rend(); ++it)
            if ((*it)->Visible()) {
                activeForm_ = *it;
                break;
            }
    }
}

Form* Application::FindForm(std::string_view name) const {
    for (Form* f : forms_)
        if (text::SameText(f->Name(), name)) return f;
    return nullptr;
}

void Application::DestroyForm(Form& form) {
    // Forms the application does not own are ignored.
    auto it =
        std::find_if(ownedForms_.begin(), ownedForms_.end(), [&](const auto& p) { return p.get() == &form; });
    if (it == ownedForms_.end()) return;
    // The owning pointer leaves the list before OnDestroy runs, so a handler that destroys the
    // same form again finds nothing and returns.
    auto doomed = std::move(*it);
    ownedForms_.erase(it);
    std::erase(released_, &form);
    if (doomed->OnDestroy) doomed->OnDestroy(*doomed);
    doomed.reset();
}

void Application::DestroyAllForms() {
    // Destroys from the last form added to the first.
    while (!ownedForms_.empty()) {
        auto doomed = std::move(ownedForms_.back());
        ownedForms_.pop_back();
        try {
            if (doomed->OnDestroy) doomed->OnDestroy(*doomed);
        } catch (...) {
            // Shutting down: a failing handler must not keep the other forms alive.
        }
        doomed.reset();
    }
    // Every owned form is gone, so pending releases are dropped.
    released_.clear();
}

void Application::SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

DialogService& Application::Dialogs() {
    // An injected service wins. Otherwise a ScriptedDialogs is made on first use and kept.
    if (dialogs_) return *dialogs_;
    if (!defaultDialogs_) defaultDialogs_ = std::make_unique<ScriptedDialogs>();
    return *defaultDialogs_;
}

void Application::Activate(Form* form) {
    if (form == activeForm_) return;
    Form* old = activeForm_;
    // activeForm_ changes before OnDeactivate runs. If that handler activates yet another form,
    // the check below skips activating `form`.
    activeForm_ = form;
    if (form) {
        std::erase(activationOrder_, form);
        activationOrder_.push_back(form);
    }
    if (old && old->OnDeactivate) old->OnDeactivate(*old);
    if (form && activeForm_ == form) {
        // A form with no focused control gets its first focusable control before OnActivate runs.
        if (!form->ActiveControl())
            if (Control* first = form->FindNextControl(nullptr, true)) form->FocusControl(first);
        if (form->OnActivate) form->OnActivate(*form);
    }
}

void Application::ActivateAnother(const Form& leaving) {
    // Picks the most recently activated visible form other than `leaving`. With none, no form
    // stays active.
    for (auto it = activationOrder_.rbegin(); it != activationOrder_.rend(); ++it) {
        if (*it != &leaving && (*it)->Visible()) {
            Activate(*it);
            return;
        }
    }
    Activate(nullptr);
}

void Application::ScheduleRelease(Form& form) {
    // A duplicate request is ignored. Outside any dispatch, the form is destroyed at once.
    if (std::find(released_.begin(), released_.end(), &form) == released_.end()) released_.push_back(&form);
    if (dispatchDepth_ == 0) ProcessDeferred();
}

void Application::ProcessDeferred() {
    while (!released_.empty()) {
        Form* form = released_.front();
        // Each entry is removed before it is destroyed, so a release scheduled again during
        // OnDestroy becomes a new entry and never repeats the current one.
        released_.erase(released_.begin());
        try {
            DestroyForm(*form);
        } catch (const ScriptFailure&) {
            throw;
        } catch (const std::exception& error) {
            Dialogs().ShowError(std::string(error.what()));
        }
    }
}

// The dialog's own failure is returned rather than thrown; a null result means the error was
// shown.
std::exception_ptr Application::ReportError(const std::string& text) {
    try {
        Dialogs().ShowError(text);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

int Application::SubscribeFocus(FocusObserver observer) {
    // SubscribeForms draws from the same counter, so ids are unique across both observer lists.
    int id = nextFocusObserver_++;
    focusObservers_.emplace_back(id, std::move(observer));
    return id;
}

void Application::UnsubscribeFocus(int id) {
    std::erase_if(focusObservers_, [id](const auto& entry) { return entry.first == id; });
}

void Application::NotifyFocus(Form& form, Control* from, Control* to) {
    // Iterating over a copy lets observers subscribe or unsubscribe during the notification. One
    // removed meanwhile still gets this call.
    auto observers = focusObservers_;
    for (auto& [id, observer] : observers)
        observer(form, from, to);
}

int Application::SubscribeForms(FormListObserver observer) {
    int id = nextFocusObserver_++;
    formObservers_.emplace_back(id, std::move(observer));
    return id;
}

void Application::UnsubscribeForms(int id) {
    std::erase_if(formObservers_, [id](const auto& entry) { return entry.first == id; });
}

void Application::NotifyForms(Form& form, bool joined) {
    auto observers = formObservers_;
    for (auto& [id, observer] : observers)
        observer(form, joined);
}

// Returns the key left after processing, or key::None when something consumed it.
int Application::KeyDown(int key, ShiftState shift) {
    int result = key::None;
    Dispatch([&] { result = ProcessKeyDown(key, shift); });
    return result;
}

void Application::PressKey(int key, ShiftState shift) {
    Dispatch([&] {
        int after = ProcessKeyDown(key, shift);
        if (after == key::None) return;
        if (auto ch = TranslatedChar(after, shift)) {
            CtrlScope ctrl(*this, shift.ctrl);
            ProcessChar(*ch);
        }
    });
}

// A typed character from the platform is kept unless a handler changed the key, in which case
// CharForKey maps the new key. Without one, the character is derived from the key. With key::None,
// only the character is processed.
void Application::NativeKey(int key, ShiftState shift, char32_t typed) {
    Dispatch([&] {
        std::optional<char32_t> ch = typed != 0 ? std::optional<char32_t>(typed) : std::nullopt;
        if (key != key::None) {
            const int after = ProcessKeyDown(key, shift);
            if (after == key::None) return;
            if (typed == 0)
                ch = TranslatedChar(after, shift);
            else if (after != key)
                ch = CharForKey(after, typed);
        }
        if (!ch) return;
        CtrlScope ctrl(*this, shift.ctrl);
        ProcessChar(*ch);
    });
}

void Application::TypeText(std::string_view utf8) {
    for (char32_t ch : text::Decode(utf8)) {
        Dispatch([&] {
            const int code = KeyCodeForChar(ch);
            char32_t typed = ch;
            if (code != key::None) {
                ShiftState shift;
                // Only ASCII capitals get Shift, so 'A' is pressed as its key code with Shift and
                // 'a' as the same code without.
                shift.shift = ch >= 'A' && ch <= 'Z';
                const int after = ProcessKeyDown(code, shift);
                if (after == key::None) return;
                if (after != code) {
                    auto mapped = CharForKey(after, ch);
                    if (!mapped) return; // it became Tab or Enter and was handled as such
                    typed = *mapped;
                }
            }
            ProcessChar(typed);
        });
    }
}

int Application::ProcessKeyDown(int key, ShiftState shift) {
    CtrlScope ctrl(*this, shift.ctrl);
    Message message{MessageKind::KeyDown, key, shift};
    bool handled = false;
    // The hook may change message.key or set handled. Either a handled message or a key of
    // key::None consumes it.
    if (msgEventForm_) {
        MessageHook hook = msgEventForm_; // the hook may replace itself while it runs
        hook(message, handled);
    }
    if (handled || message.key == key::None) return key::None;
    key = message.key;

    Form* form = activeForm_;
    if (!form) return key;
    if (form->KeyPreview() && form->OnKeyDown) {
        // Handlers take the key by reference and consume it by setting key::None.
        form->OnKeyDown(*form, key, shift);
        if (key == key::None) return key::None;
    }
    if (Control* control = form->ActiveControl()) {
        if (control->OnKeyDown) {
            control->OnKeyDown(*control, key, shift);
            if (key == key::None) return key::None;
        }
        // A key the control handled is still returned, so PressKey and NativeKey go on to type its
        // character.
        if (control->HandleKeyDown(key, shift)) return key;
    }
    // Only Ctrl, Alt or F1 through F12 are tried as menu shortcuts.
    if ((shift.ctrl || shift.alt || (key >= key::F1 && key <= key::F12)) && MenuShortcut(*form, key, shift))
        return key::None;
    // Tab moves focus but still falls through, and the key is returned.
    if (key == key::Tab && !shift.ctrl && !shift.alt) form->SelectNext(!shift.shift);
    // Esc that nothing in a dialog took cancels it, as its Cancel button would (closing asks first); Enter
    // presses its OK button.
    if (key == key::Escape && !shift.ctrl && !shift.alt && form->IsModal()) {
        form->Close();
        return key::None;
    }
    if (key == key::Enter && !shift.ctrl && !shift.alt && form->IsModal()) {
        if (Button* ok = OkButtonOf(*form)) {
            Click(*ok);
            return key::None;
        }
    }
    return key;
}

void Application::ProcessChar(char32_t ch) {
    Message message{MessageKind::Char, static_cast<int>(ch), {}};
    bool handled = false;
    if (msgEventForm_) {
        MessageHook hook = msgEventForm_;
        hook(message, handled);
    }
    // The hook consumes a character by setting handled or zeroing the key; handlers below zero
    // `ch`.
    if (handled || message.key == 0) return;
    ch = static_cast<char32_t>(message.key);
    Form* form = activeForm_;
    if (!form) return;
    if (form->KeyPreview() && form->OnKeyPress) {
        form->OnKeyPress(*form, ch);
        if (ch == 0) return;
    }
    Control* control = form->ActiveControl();
    if (!control) return;
    if (control->OnKeyPress) {
        control->OnKeyPress(*control, ch);
        if (ch == 0) return;
    }
    control->HandleChar(ch);
}

bool Application::MenuShortcut(Form& form, int key, ShiftState shift) {
    // The first MainMenu holding a matching shortcut wins, and its item is clicked directly.
    for (Component* component : form.Components()) {
        auto* root = dynamic_cast<MainMenu*>(component);
        if (!root) continue;
        if (MenuItem* item = root->FindShortCut(key, shift)) {
            item->Click();
            return true;
        }
    }
    return false;
}

void Application::Click(Control& control) {
    Dispatch([&] {
        // Clicks on hidden controls, or on controls disabled in their chain, are ignored. Focus
        // moves before Click, so focus handlers run first.
        if (!control.Showing() || !control.EnabledInChain()) return;
        if (control.TakesFocusOnClick() && control.CanFocus() && !control.Focused()) control.SetFocus();
        control.Click();
    });
}

void Application::DoubleClick(Control& control) {
    Dispatch([&] {
        if (!control.Showing() || !control.EnabledInChain()) return;
        if (control.TakesFocusOnClick() && control.CanFocus() && !control.Focused()) control.SetFocus();
        if (control.OnDblClick) control.OnDblClick(control);
    });
}

void Application::Click(MenuItem& item) {
    // A menu item is clicked without the visibility and enabled checks.
    Dispatch([&] { item.Click(); });
}

} // namespace dfe
