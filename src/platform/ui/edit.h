#pragma once

#include "platform/ui/control.h"

#include <algorithm>
#include <string>
#include <vector>

namespace dfe {

enum class CharCase { Normal, Upper, Lower };

// A one-line text editor. Entering it selects the whole text, so that typing replaces it; typing then goes
// in at the caret, which Home, End and the arrows move (with Shift, selecting). Ctrl+Z takes back the
// typing step by step until the text is set from code again. Every change of the text runs OnChange,
// whether typed or set from code.
class Edit : public Control {
public:
    Edit();
    std::string_view Kind() const override { return "Edit"; }

    std::string Text() const override { return text_; }
    void SetText(std::string text) override;
    CharCase GetCharCase() const { return charCase_; }
    void SetCharCase(CharCase charCase);
    // Shown in place of every character (a password); 0 shows the text.
    char32_t PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char32_t ch);
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool on) { autoSelect_ = on; }
    bool AllSelected() const;
    void SelectAll();
    // The caret and the selection, in characters of the text shown.
    size_t Caret() const { return caret_; }
    size_t SelStart() const { return std::min(caret_, anchor_); }
    size_t SelLength() const { return caret_ > anchor_ ? caret_ - anchor_ : anchor_ - caret_; }
    bool CanUndo() const { return !undo_.empty(); }

    void DoEnter() override;
    bool HandleKeyDown(int& key, ShiftState shift) override;
    void HandleChar(char32_t ch) override;

protected:
    // Whether the text may be changed by typing now; a data-bound edit puts its dataset into edit here.
    virtual bool BeginTyping();
    // Puts one typed character in; the mask edit overrides it.
    virtual void InsertTyped(char32_t ch);
    virtual void DeleteLast();
    virtual void ClearAll() { ReplaceText({}); }
    // Types one character as the clerk would: the selection gives way, the step can be taken back.
    void TypeChar(char32_t ch);
    // What Ctrl+Z puts back, and how; a masked edit keeps its positions.
    virtual std::string TypedState() const { return text_; }
    virtual void RestoreTyped(std::string state);
    // Whether the caret may stand anywhere in the text; a masked edit fills its positions in order.
    virtual bool FreeCaret() const { return true; }
    // A text of several lines: Home and End keep to the caret's line.
    virtual bool MultiLine() const { return false; }
    // Setting the text from code ends what Ctrl+Z can take back and puts the caret at the end.
    void ForgetTyping();
    // How many characters typing may reach (0: no limit); a bound edit adds its field's size.
    virtual int TypingLimit() const { return MaxLength(); }
    // Changes the text as typing does (no limit check), telling observers and OnChange.
    void ReplaceText(std::string text);
    char32_t ApplyCase(char32_t ch) const;

private:
    bool HasSelection() const { return caret_ != anchor_; }
    void Deselect() { anchor_ = caret_; }
    // Takes the selected characters out; the caret stands where they were.
    void DeleteSelection();
    void MoveCaret(int key, ShiftState shift);
    // Runs one step of typing, remembering the text before it when the step changed it.
    template <class Step> void Typing(Step step);
    std::string SelectedText() const;

    std::string text_;
    CharCase charCase_ = CharCase::Normal;
    char32_t passwordChar_ = 0;
    bool autoSelect_ = true;
    size_t caret_ = 0;
    size_t anchor_ = 0;
    std::vector<std::string> undo_;
    static constexpr size_t kUndoSteps = 200;
};

// A multi-line editor; Enter types a line break unless WantReturns is off. Home and End go to the ends of
// the caret's line, Ctrl+Home and Ctrl+End to the ends of the whole text.
class Memo : public Edit {
public:
    std::string_view Kind() const override { return "Memo"; }
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool on) { wantReturns_ = on; }
    void HandleChar(char32_t ch) override;
    bool HandleKeyDown(int& key, ShiftState shift) override;

protected:
    bool MultiLine() const override { return true; }

private:
    bool wantReturns_ = true;
};

class RichEdit : public Memo {
public:
    std::string_view Kind() const override { return "RichEdit"; }
    bool IsRichText() const override { return true; }
};

} // namespace dfe
