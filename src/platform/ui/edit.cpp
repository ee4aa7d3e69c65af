/*
 * Implements the typing of the text editors: keys and characters move a caret and an anchor,
 * counted in decoded characters rather than bytes, over text_. Each typed change runs inside
 * Typing, which records the prior TypedState for Ctrl+Z. Every change of the text goes through
 * ReplaceText, which clamps the caret and anchor and notifies observers and OnChange, while
 * SetText from code also clears the undo history. Virtual hooks let a masked edit or a memo change
 * how characters go in and where the caret may stand.
 */
#include "platform/ui/edit.h"

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/property_names.h"

#include "platform/core/text.h"

namespace dfe {

Edit::Edit() = default;

void Edit::SetText(std::string text) {
    // The case is applied to the whole text set from code, as InsertTyped applies it to typed
    // characters one by one.
    text = text::Sanitize(text);
    if (charCase_ == CharCase::Upper) text = text::Upper(text);
    if (charCase_ == CharCase::Lower) text = text::Lower(text);
    undo_.clear();
    ReplaceText(std::move(text));
    // ForgetTyping runs after ReplaceText, so the caret ends at the end even when ReplaceText
    // returned early on an unchanged text.
    ForgetTyping();
}

void Edit::ForgetTyping() {
    undo_.clear();
    caret_ = anchor_ = text::Length(text_);
}

void Edit::ReplaceText(std::string text) {
    // An identical text changes nothing: there is no notification, no OnChange, and the caret and
    // selection stay.
    if (text == text_) return;
    text_ = std::move(text);
    // A masked edit fills its positions in order: its caret stays after the last one filled.
    const size_t length = text::Length(text_);
    if (!FreeCaret()) caret_ = anchor_ = length;
    // Clamping keeps caret and anchor inside the new text: e.g. caret 8 over a text cut to 5
    // characters becomes 5.
    caret_ = std::min(caret_, length);
    anchor_ = std::min(anchor_, length);
    Changed(prop::kText);
    FireChange();
}

bool Edit::AllSelected() const {
    const size_t length = text::Length(text_);
    // An empty text is never all selected, even though start and length are both 0 there.
    return length > 0 && SelStart() == 0 && SelLength() == length;
}

void Edit::SelectAll() {
    anchor_ = 0;
    caret_ = text::Length(text_);
}

std::string Edit::SelectedText() const {
    const auto chars = text::Decode(text_);
    // Selection offsets are in characters, so the text is decoded before cutting and encoded again
    // after.
    return text::Encode(std::u32string_view(chars).substr(SelStart(), SelLength()));
}

void Edit::RestoreTyped(std::string state) {
    ReplaceText(std::move(state));
    // Undo puts the caret after the restored text, with nothing selected.
    caret_ = anchor_ = text::Length(text_);
}

template <class Step> void Edit::Typing(Step step) {
    // Steps that leave TypedState unchanged (a refused character, Delete at the end) add no undo
    // entry; at most kUndoSteps entries stay, and the oldest is dropped first.
    std::string before = TypedState();
    step();
    if (TypedState() == before) return;
    if (undo_.size() == kUndoSteps) undo_.erase(undo_.begin());
    undo_.push_back(std::move(before));
}

void Edit::SetPasswordChar(char32_t ch) {
    if (ch == passwordChar_) return;
    passwordChar_ = ch;
    Changed(prop::kPasswordChar);
}

void Edit::SetCharCase(CharCase charCase) {
    if (charCase == charCase_) return;
    charCase_ = charCase;
    Changed(prop::kCharCase);
    // Re-applies the new case to the current text through SetText, which also clears the undo
    // history and puts the caret at the end.
    SetText(text_);
}

char32_t Edit::ApplyCase(char32_t ch) const {
    if (charCase_ == CharCase::Upper) return text::UpperChar(ch);
    if (charCase_ == CharCase::Lower) return text::LowerChar(ch);
    return ch;
}

void Edit::DoEnter() {
    // With AutoSelect the whole text is selected, so the first key typed replaces it; otherwise
    // the caret goes to the end with nothing selected.
    if (autoSelect_)
        SelectAll();
    else
        caret_ = anchor_ = text::Length(text_);
    Control::DoEnter();
}

void Edit::MoveCaret(int key, ShiftState shift) {
    const bool select = shift.shift;
    const size_t length = text::Length(text_);
    if (!FreeCaret()) {
        // Positions are filled in order: the caret stays at the end, Shift+Home or Shift+Left selects all.
        if (select && (key == key::Home || key == key::Left))
            SelectAll();
        else if (!select)
            caret_ = anchor_ = length;
        return;
    }
    // Left or Right without Shift over a selection only collapses it to its start or its end; it
    // moves no further character.
    if (!select && HasSelection() && (key == key::Left || key == key::Right)) {
        caret_ = key == key::Left ? SelStart() : SelStart() + SelLength();
    } else if (key == key::Home) {
        // In a text of several lines Home and End keep to the caret's line; with Ctrl, the whole text's ends.
        size_t to = 0;
        if (MultiLine() && !shift.ctrl && caret_ > 0) {
            const auto chars = text::Decode(text_);
            // Searches backward from the character before the caret, and caret_ > 0 keeps the -1
            // from wrapping. E.g. in "ab\ncd" with caret 4, the break at 2 is found and Home goes
            // to 3.
            const size_t lineBreak = chars.rfind(U'\n', std::min(caret_, chars.size()) - 1);
            if (lineBreak != std::u32string::npos) to = lineBreak + 1;
        }
        caret_ = to;
    } else if (key == key::End) {
        size_t to = length;
        // On the last line find returns npos, and min turns it into the text's length.
        if (MultiLine() && !shift.ctrl) to = std::min(text::Decode(text_).find(U'\n', caret_), length);
        caret_ = to;
    } else if (key == key::Left) {
        if (caret_ > 0) --caret_;
    } else if (key == key::Right) {
        if (caret_ < length) ++caret_;
    }
    // Without Shift the selection collapses onto the new caret; with Shift the anchor stays and
    // the selection grows or shrinks.
    if (!select) anchor_ = caret_;
}

void Edit::DeleteSelection() {
    if (!HasSelection()) return;
    // A masked edit has no partial deletion: any selection clears every position.
    if (!FreeCaret()) {
        ClearAll();
        return;
    }
    const size_t start = SelStart();
    auto chars = text::Decode(text_);
    chars.erase(start, SelLength());
    // The caret is set before ReplaceText so that its clamping starts from the deleted range's
    // start, and it is clamped again once the new text is in.
    caret_ = anchor_ = start;
    ReplaceText(text::Encode(chars));
    caret_ = anchor_ = std::min(start, text::Length(text_));
}

bool Edit::HandleKeyDown(int& key, ShiftState shift) {
    // Select all, copy, paste, cut and undo act in the edit, as everywhere on the desktop, before any menu
    // shortcut of the same keys (Ctrl+A is "Alterar" outside the edits).
    if (shift.ctrl && !shift.alt && (key == 'A' || key == 'C' || key == 'V' || key == 'X' || key == 'Z'))
        return true;
    if (key == key::Delete && !shift.ctrl && !shift.alt) {
        // Without a selection, Delete acts only when a character follows the caret; a masked edit
        // never deletes forward.
        const bool atCharacter = FreeCaret() && caret_ < text::Length(text_);
        if ((HasSelection() || atCharacter) && !ReadOnly() && BeginTyping()) {
            Typing([&] {
                if (HasSelection()) {
                    DeleteSelection();
                    return;
                }
                auto chars = text::Decode(text_);
                const size_t at = caret_;
                chars.erase(at, 1);
                ReplaceText(text::Encode(chars));
                caret_ = anchor_ = std::min(at, text::Length(text_));
            });
        }
        // Delete returns true whether or not it changed the text.
        return true;
    }
    if (key == key::Home || key == key::End || key == key::Left || key == key::Right) {
        MoveCaret(key, shift);
        return true;
    }
    return false;
}

bool Edit::BeginTyping() {
    return true;
}

void Edit::DeleteLast() {
    if (caret_ == 0) return;
    auto chars = text::Decode(text_);
    // min guards a caret beyond the decoded length; the character before the caret goes, and the
    // caret moves back onto its place.
    const size_t at = std::min(caret_, chars.size()) - 1;
    chars.erase(at, 1);
    caret_ = anchor_ = at;
    ReplaceText(text::Encode(chars));
    caret_ = anchor_ = std::min(at, text::Length(text_));
}

void Edit::InsertTyped(char32_t ch) {
    ch = ApplyCase(ch);
    // A text already at the limit refuses the character: with limit 5 and 5 characters, a sixth is
    // dropped, nothing changes, and no undo step is kept.
    if (TypingLimit() > 0 && text::Length(text_) >= static_cast<size_t>(TypingLimit())) return;
    auto chars = text::Decode(text_);
    const size_t at = std::min(caret_, chars.size());
    chars.insert(chars.begin() + static_cast<std::ptrdiff_t>(at), ch);
    ReplaceText(text::Encode(chars));
    caret_ = anchor_ = std::min(at + 1, text::Length(text_));
}

void Edit::TypeChar(char32_t ch) {
    // The paste character is never inserted itself; it stands for the clipboard's contents.
    const bool paste = ch == 22;
    if (!BeginTyping()) return;
    Typing([&] {
        // A selection gives way first; a backspace over a selection removes only the selection,
        // not one more character.
        if (HasSelection()) {
            DeleteSelection();
            if (ch == U'\b') return;
        }
        if (ch == U'\b') {
            DeleteLast();
            return;
        }
        if (paste) {
            auto* form = ParentForm();
            if (!form) return;
            // Pasted text is sanitized and its control characters dropped, and each kept character
            // goes through InsertTyped, so case, limit and mask apply one by one; the whole paste
            // is one undo step.
            for (char32_t c : text::Decode(text::Sanitize(form->App().Clipboard())))
                if (c >= 32) InsertTyped(c);
            return;
        }
        InsertTyped(ch);
    });
}

void Edit::HandleChar(char32_t ch) {
    if (ch == 1) { // Ctrl+A
        SelectAll();
        return;
    }
    if (ch == 3) { // Ctrl+C: the selection, or the whole text when nothing is selected
        if (auto* form = ParentForm()) form->App().SetClipboard(HasSelection() ? SelectedText() : text_);
        return;
    }
    // Read-only edits still select and copy; everything below changes the text.
    if (ReadOnly()) return;
    if (ch == 26) { // Ctrl+Z
        // Each Ctrl+Z pops one state; RestoreTyped runs outside Typing, so undoing adds no new
        // entry.
        if (undo_.empty() || !BeginTyping()) return;
        std::string state = std::move(undo_.back());
        undo_.pop_back();
        RestoreTyped(std::move(state));
        return;
    }
    if (ch == 24) { // Ctrl+X: the selection (or the whole text) goes to the clipboard and leaves the edit
        auto* form = ParentForm();
        if (!form || !BeginTyping()) return;
        Typing([&] {
            if (!HasSelection()) SelectAll();
            form->App().SetClipboard(SelectedText());
            DeleteSelection();
        });
        return;
    }
    // Other control characters are dropped; only backspace and paste go on with the printable
    // ones.
    if (ch < 32 && ch != U'\b' && ch != 22) return;
    TypeChar(ch);
}

void Memo::HandleChar(char32_t ch) {
    // A carriage return goes in as a line feed, the break that Home and End look for; without
    // WantReturns, or when read-only, it is swallowed.
    if (ch == U'\r') {
        if (wantReturns_ && !ReadOnly()) TypeChar(U'\n');
        return;
    }
    Edit::HandleChar(ch);
}

bool Memo::HandleKeyDown(int& key, ShiftState shift) {
    // Enter is reported handled only while it types line breaks; otherwise Edit decides.
    if (key == key::Enter && wantReturns_) return true;
    return Edit::HandleKeyDown(key, shift);
}

} // namespace dfe
