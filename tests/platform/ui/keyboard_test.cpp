/*
 * Checks the UI's keyboard path. An application-wide hook sees each key first and may rewrite or
 * swallow it. Then the form's KeyPreview handler and the control's own handlers run, then KeyPress
 * filters. The tests also cover editing in edits, memos and masked edits (selection, caret keys,
 * undo, clipboard), menu shortcuts, and ParseKeyStroke. The fixture builds one shown form with two
 * edits and a rich-text memo, and installs the hook described above the class.
 */
#include "platform/ui/controls.h"
#include "platform/ui/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace dfe {
namespace {

// A posting-form-like hook: Enter becomes Tab except in the memo, the period becomes the comma when the
// decimal separator is the comma, PageDown is swallowed; nothing is rewritten while Ctrl is held.
class KeyboardTest : public ::testing::Test {
protected:
    // app is declared first, so it exists before form is taken from app.CreateForm.
    KeyboardTest() : form(app.CreateForm<Form>()) {
        app.SetDialogs(&dialogs);
        edtA = &form.Add<Edit>("edtA");
        edtB = &form.Add<Edit>("edtB");
        memo = &form.Add<RichEdit>("dreTexto");
        // After Show, edtA holds the focus, as the tests below assume.
        form.Show();
        app.SetMsgEventForm([this](Message& m, bool&) {
            ++hookCalls;
            // Only KeyDown messages are rewritten; any key while Ctrl is down passes untouched.
            if (m.kind != MessageKind::KeyDown || app.IsCtrlDown()) return;
            Control* active = form.ActiveControl();
            // The rich-text memo keeps Enter for new lines. Setting a key to 0 swallows it.
            if (m.key == key::Enter && active && !active->IsRichText())
                m.key = key::Tab;
            else if (m.key == key::Period && app.DecimalSeparator() == ',')
                m.key = key::Comma;
            else if (m.key == key::PageDown)
                m.key = 0;
        });
    }

    Application app;
    ScriptedDialogs dialogs;
    Form& form;
    Edit* edtA = nullptr;
    Edit* edtB = nullptr;
    RichEdit* memo = nullptr;
    int hookCalls = 0;
};

TEST_F(KeyboardTest, TheHookSeesEveryKeyFirstAndMayRewriteIt) {
    // Enter becomes Tab, which moves focus from edtA to edtB. PageDown is swallowed to 0. The hook
    // ran once per key.
    EXPECT_EQ(app.KeyDown(key::Enter), key::Tab);
    EXPECT_EQ(form.ActiveControl(), edtB);
    EXPECT_EQ(app.KeyDown(key::PageDown), 0);
    EXPECT_EQ(hookCalls, 2);
}

TEST_F(KeyboardTest, EnterStaysEnterInARichTextEditor) {
    memo->SetFocus();
    // Enter in the memo stays a newline and focus does not move.
    app.PressKey(key::Enter);
    EXPECT_EQ(form.ActiveControl(), memo);
    EXPECT_EQ(memo->Text(), "\n");
}

TEST_F(KeyboardTest, WithCtrlHeldNothingIsRewritten) {
    // Ctrl given with the key holds Ctrl for that key, so Enter stays Enter and focus stays on
    // edtA.
    EXPECT_EQ(app.KeyDown(key::Enter, {.ctrl = true}), key::Enter);
    EXPECT_EQ(form.ActiveControl(), edtA);
    // SetCtrlDown holds Ctrl across keys until it is cleared.
    app.SetCtrlDown(true);
    EXPECT_EQ(app.KeyDown(key::PageDown), key::PageDown);
    app.SetCtrlDown(false);
    EXPECT_EQ(app.KeyDown(key::PageDown), 0);
}

TEST_F(KeyboardTest, CtrlIsHeldOnlyForTheKeyThatCarriesIt) {
    app.KeyDown(key::Enter, {.ctrl = true});
    // Ctrl given with a key is released when that key is done.
    EXPECT_FALSE(app.IsCtrlDown());
}

TEST_F(KeyboardTest, ThePeriodTypesACommaOnlyWhenTheSeparatorIsTheComma) {
    // With the default comma separator, "1.5" types "1,5"; after switching to '.', the period is
    // kept.
    app.TypeText("1.5");
    EXPECT_EQ(edtA->Text(), "1,5");
    app.SetDecimalSeparator('.');
    edtB->SetFocus();
    app.TypeText("1.5");
    EXPECT_EQ(edtB->Text(), "1.5");
}

TEST_F(KeyboardTest, ASwallowedKeyReachesNoHandler) {
    // A swallowed key reaches neither the form's preview nor the control. F12 reaches both once.
    int formKeys = 0, controlKeys = 0;
    form.SetKeyPreview(true);
    form.OnKeyDown = [&](Component&, int&, ShiftState) { ++formKeys; };
    edtA->OnKeyDown = [&](Component&, int&, ShiftState) { ++controlKeys; };
    app.KeyDown(key::PageDown);
    EXPECT_EQ(formKeys + controlKeys, 0);
    app.KeyDown(key::F12);
    EXPECT_EQ(formKeys, 1);
    EXPECT_EQ(controlKeys, 1);
}

TEST_F(KeyboardTest, KeyPreviewLetsTheFormSwallowBeforeTheControl) {
    form.SetKeyPreview(true);
    // With KeyPreview, the form's handler runs first; zeroing F12 there keeps it from edtA.
    form.OnKeyDown = [](Component&, int& k, ShiftState) {
        if (k == key::F12) k = 0;
    };
    int controlKeys = 0;
    edtA->OnKeyDown = [&](Component&, int&, ShiftState) { ++controlKeys; };
    app.KeyDown(key::F12);
    EXPECT_EQ(controlKeys, 0);
}

TEST_F(KeyboardTest, KeyPressFiltersCharactersAndTypingRespectsLimits) {
    // Zeroing ch drops the character; Backspace is let through. "1a2b34" keeps 1, 2, 3, 4, and the
    // limit of 3 stops at "123"; Back then removes the 3.
    edtA->OnKeyPress = [](Component&, char32_t& ch) {
        if (ch != U'\b' && (ch < '0' || ch > '9')) ch = 0;
    };
    edtA->SetMaxLength(3);
    app.TypeText("1a2b34");
    EXPECT_EQ(edtA->Text(), "123");
    app.PressKey(key::Back);
    EXPECT_EQ(edtA->Text(), "12");
}

TEST_F(KeyboardTest, EnteringAnEditSelectsItsTextSoTypingReplacesIt) {
    // Focusing selects all, so "novo" replaces "antigo". After that nothing is selected, so "s" is
    // appended.
    edtB->SetText("antigo");
    edtB->SetFocus();
    app.TypeText("novo");
    EXPECT_EQ(edtB->Text(), "novo");
    app.TypeText("s");
    EXPECT_EQ(edtB->Text(), "novos");
}

TEST_F(KeyboardTest, UpperCaseEditsAndCtrlVPaste) {
    // Upper case also applies to non-ASCII letters, and pasted text is upper-cased too: "sp"
    // arrives as "SP".
    edtA->SetCharCase(CharCase::Upper);
    app.TypeText("ação");
    EXPECT_EQ(edtA->Text(), "AÇÃO");
    app.SetClipboard("sp");
    app.PressKey('V', {.ctrl = true});
    EXPECT_EQ(edtA->Text(), "AÇÃOSP");
}

TEST_F(KeyboardTest, ReadOnlyEditsIgnoreTyping) {
    // Neither typing nor Backspace changes a read-only edit.
    edtA->SetReadOnly(true);
    app.TypeText("x");
    app.PressKey(key::Back);
    EXPECT_EQ(edtA->Text(), "");
}

TEST_F(KeyboardTest, MenuShortcutsRunTheirItem) {
    auto& menu = form.Create<MainMenu>("mnuPrincipal");
    auto& item = menu.AddItem("mnuRateio", "Rateio");
    // The shortcut text is parsed into a key stroke. Once the item is disabled its shortcut does
    // nothing, so clicks stays at 1.
    item.SetShortCut("Ctrl+T");
    int clicks = 0;
    item.OnClick = [&](Component&) { ++clicks; };
    app.KeyDown('T', {.ctrl = true});
    item.SetEnabled(false);
    app.KeyDown('T', {.ctrl = true});
    EXPECT_EQ(clicks, 1);
}

// Inside an edit the desktop's editing keys act in the edit; the same keys are menu shortcuts elsewhere.
TEST_F(KeyboardTest, EditingKeysInAnEditComeBeforeMenuShortcuts) {
    auto& menu = form.Create<MainMenu>("mnuPrincipal");
    int clicks = 0;
    for (const char* shortcut : {"Ctrl+A", "Ctrl+C", "Ctrl+V", "Ctrl+X", "Ctrl+Z"}) {
        auto& item = menu.AddItem(std::string("mnu") + shortcut, shortcut);
        item.SetShortCut(shortcut);
        item.OnClick = [&](Component&) { ++clicks; };
    }
    // Sequence in the edit: Ctrl+A selects all, Ctrl+C copies "abc", Ctrl+X empties the edit, two
    // pastes give "abcabc", and Ctrl+Z takes back one paste. No menu item fires.
    app.Dispatch([&] { edtA->SetFocus(); });
    app.TypeText("abc");
    app.NativeKey('A', {.ctrl = true}, 0);
    EXPECT_TRUE(edtA->AllSelected());
    app.NativeKey('C', {.ctrl = true}, 0);
    EXPECT_EQ(app.Clipboard(), "abc");
    app.NativeKey('X', {.ctrl = true}, 0);
    EXPECT_EQ(edtA->Text(), "");
    app.NativeKey('V', {.ctrl = true}, 0);
    app.NativeKey('V', {.ctrl = true}, 0);
    EXPECT_EQ(edtA->Text(), "abcabc");
    app.NativeKey('Z', {.ctrl = true}, 0);
    EXPECT_EQ(edtA->Text(), "abc");
    EXPECT_EQ(clicks, 0);

    auto& button = form.Add<Button>("btnOutra");
    // With a button focused, the same Ctrl+A runs the menu item.
    app.Dispatch([&] { button.SetFocus(); });
    app.NativeKey('A', {.ctrl = true}, 0);
    EXPECT_EQ(clicks, 1);
}

// The caret keys and Ctrl+Z in an edit entered with "abc" (all selected). A key is a key code with its
// modifiers, or text typed.
struct CaretKey {
    int key = 0;
    ShiftState shift{};
    const char* typed = nullptr;
};
struct CaretCase {
    const char* name;
    std::vector<CaretKey> keys;
    // The text expected after the keys, and the caret as a character offset into it.
    const char* text;
    size_t caret;
    const char* selected; // what Ctrl+C copies when something is selected
};

// A typed entry sets only text; key stays 0, and the loops test typed first.
CaretKey Typed(const char* text) {
    return {.typed = text};
}
constexpr ShiftState kShift{.shift = true};
constexpr ShiftState kCtrl{.ctrl = true};

TEST_F(KeyboardTest, CaretKeysAndUndoInAnEdit) {
    // Trace of "typing replaces a Shift selection": End puts the caret at 3, and two Shift+Left
    // keys select "bc". Typing Z replaces the selection, giving "aZ" with the caret at 2.
    const std::vector<CaretCase> cases = {
        {"typing replaces the selection", {Typed("x")}, "x", 1, ""},
        {"Home types at the start", {{key::Home}, Typed("x")}, "xabc", 1, ""},
        {"End types at the end", {{key::Home}, {key::End}, Typed("x")}, "abcx", 4, ""},
        {"Left leaves the selection at its start", {{key::Left}, Typed("x")}, "xabc", 1, ""},
        {"Shift+Home selects back to the start",
         {{key::End}, {key::Left}, {key::Home, kShift}},
         "abc",
         0,
         "ab"},
        {"Shift+End selects to the end", {{key::Home}, {key::Right}, {key::End, kShift}}, "abc", 3, "bc"},
        {"typing replaces a Shift selection",
         {{key::End}, {key::Left, kShift}, {key::Left, kShift}, Typed("Z")},
         "aZ",
         2,
         ""},
        {"Backspace takes the character before the caret",
         {{key::End}, {key::Left}, {key::Back}},
         "ac",
         1,
         ""},
        {"Delete takes the character after the caret", {{key::Home}, {key::Delete}}, "bc", 0, ""},
        {"Delete at the end takes nothing", {{key::End}, {key::Delete}}, "abc", 3, ""},
        {"Ctrl+Z takes back one step", {Typed("xy"), {'Z', kCtrl}}, "x", 1, ""},
        {"Ctrl+Z steps back to the text entered",
         {Typed("xy"), {'Z', kCtrl}, {'Z', kCtrl}, {'Z', kCtrl}},
         "abc",
         3,
         ""},
        {"Ctrl+Z takes back a typing at the start", {{key::Home}, Typed("x"), {'Z', kCtrl}}, "abc", 3, ""},
        {"Ctrl+Z takes back a deletion", {{key::Home}, {key::Delete}, {'Z', kCtrl}}, "abc", 3, ""},
        {"Ctrl+Z takes back a cut", {{'X', kCtrl}, {'Z', kCtrl}}, "abc", 3, ""},
        {"caret keys change nothing to take back", {{key::Home}, {key::End}, {'Z', kCtrl}}, "abc", 3, ""},
    };
    for (const CaretCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Focus leaves edtB and returns after the text is set, so edtB is entered with "abc" all
        // selected. The text set from code also starts the undo history afresh.
        app.Dispatch([&] { edtB->SetFocus(); });
        edtB->SetText("abc");
        app.Dispatch([&] { edtA->SetFocus(); });
        app.Dispatch([&] { edtB->SetFocus(); });
        ASSERT_TRUE(edtB->AllSelected());
        for (const CaretKey& k : c.keys) {
            if (k.typed)
                app.TypeText(k.typed);
            else
                app.NativeKey(k.key, k.shift, 0);
        }
        EXPECT_EQ(edtB->Text(), c.text);
        EXPECT_EQ(edtB->Caret(), c.caret);
        // The clipboard is emptied so a copy proves what was selected; when nothing should be,
        // SelLength must be 0.
        app.SetClipboard("");
        if (*c.selected) {
            app.NativeKey('C', kCtrl, 0);
            EXPECT_EQ(app.Clipboard(), c.selected);
        } else {
            EXPECT_EQ(edtB->SelLength(), 0u);
        }
    }
}

// In a text of three lines ("ab", "cd", "ef") entered all selected, Home and End keep to the caret's line and
// Ctrl+Home and Ctrl+End go to the ends of the whole text; in a one-line edit both reach its ends.
TEST_F(KeyboardTest, HomeAndEndInAMemoKeepToTheLine) {
    // Offsets in "ab\ncd\nef": a=0, b=1, c=3, d=4, e=6, f=7, end=8. For example, Ctrl+Home then
    // four Rights put the caret at 4; Home goes to 3, and "x" gives "ab\nxcd\nef" with the caret
    // at 4.
    constexpr ShiftState kCtrlShift{.shift = true, .ctrl = true};
    const CaretKey right{key::Right};
    const std::vector<CaretCase> cases = {
        {"Ctrl+End goes to the end of the text",
         {{key::Home, kCtrl}, {key::End, kCtrl}},
         "ab\ncd\nef",
         8,
         ""},
        {"Ctrl+Home goes to the start of the text",
         {{key::End, kCtrl}, {key::Home, kCtrl}},
         "ab\ncd\nef",
         0,
         ""},
        {"Home goes to the start of the last line", {{key::End, kCtrl}, {key::Home}}, "ab\ncd\nef", 6, ""},
        {"End goes to the end of the first line", {{key::Home, kCtrl}, {key::End}}, "ab\ncd\nef", 2, ""},
        {"Home and typing in the middle line",
         {{key::Home, kCtrl}, right, right, right, right, {key::Home}, Typed("x")},
         "ab\nxcd\nef",
         4,
         ""},
        {"End and typing in the middle line",
         {{key::Home, kCtrl}, right, right, right, {key::End}, Typed("x")},
         "ab\ncdx\nef",
         6,
         ""},
        {"Home at the start of a line stays",
         {{key::Home, kCtrl}, right, right, right, {key::Home}},
         "ab\ncd\nef",
         3,
         ""},
        {"End at the end of a line stays", {{key::Home, kCtrl}, {key::End}, {key::End}}, "ab\ncd\nef", 2, ""},
        {"Shift+End selects to the end of the line",
         {{key::Home, kCtrl}, {key::End, kShift}},
         "ab\ncd\nef",
         2,
         "ab"},
        {"Shift+Ctrl+End selects to the end of the text",
         {{key::Home, kCtrl}, right, {key::End, kCtrlShift}},
         "ab\ncd\nef",
         8,
         "b\ncd\nef"},
    };
    for (const CaretCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The memo is entered afresh with its text all selected; the first key of each case ends
        // that selection.
        app.Dispatch([&] { edtA->SetFocus(); });
        memo->SetText("ab\ncd\nef");
        app.Dispatch([&] { memo->SetFocus(); });
        for (const CaretKey& k : c.keys) {
            if (k.typed)
                app.TypeText(k.typed);
            else
                app.NativeKey(k.key, k.shift, 0);
        }
        EXPECT_EQ(memo->Text(), c.text);
        EXPECT_EQ(memo->Caret(), c.caret);
        app.SetClipboard("");
        if (*c.selected) {
            app.NativeKey('C', kCtrl, 0);
            EXPECT_EQ(app.Clipboard(), c.selected);
        } else {
            EXPECT_EQ(memo->SelLength(), 0u);
        }
    }
    // In a one-line edit, Ctrl+Home and Ctrl+End reach 0 and 3, the same as Home and End.
    app.Dispatch([&] { edtB->SetFocus(); });
    edtB->SetText("abc");
    app.NativeKey(key::Home, kCtrl, 0);
    EXPECT_EQ(edtB->Caret(), 0u);
    app.NativeKey(key::End, kCtrl, 0);
    EXPECT_EQ(edtB->Caret(), 3u);
}

// A text set from code is not the clerk's typing: Ctrl+Z cannot go back past it.
TEST_F(KeyboardTest, UndoStopsAtATextSetFromCode) {
    app.TypeText("ab");
    // Setting text from code clears the undo steps of the typing before it.
    edtA->SetText("novo");
    app.NativeKey('Z', kCtrl, 0);
    EXPECT_EQ(edtA->Text(), "novo");
    EXPECT_FALSE(edtA->CanUndo());
}

TEST_F(KeyboardTest, InAMaskedEditUndoTakesBackPositionsAndShiftHomeSelectsAll) {
    auto& date = form.Add<MaskEdit>("medData");
    // Typing "1012" fills the day and month, skipping the separators. Ctrl+Z clears only the last
    // position filled, leaving "10/1 /    ".
    date.SetEditMask(kDateEditMask);
    app.Dispatch([&] { date.SetFocus(); });
    app.TypeText("1012");
    EXPECT_EQ(date.EditText(), "10/12/    ");
    app.NativeKey('Z', kCtrl, 0);
    EXPECT_EQ(date.EditText(), "10/1 /    ");
    app.NativeKey(key::Home, kShift, 0);
    EXPECT_TRUE(date.AllSelected());
    app.TypeText("3");
    EXPECT_EQ(date.EditText(), "3 /  /    ");
    app.NativeKey('Z', kCtrl, 0);
    EXPECT_EQ(date.EditText(), "10/1 /    ");
    app.NativeKey(key::Home, {}, 0);
    app.TypeText("1");
    EXPECT_EQ(date.EditText(), "10/11/    ");
    // A value put in from code while all is selected is still replaced by typing.
    app.NativeKey(key::Home, kShift, 0);
    // A value set from code while all is selected keeps the selection, so typing "3" replaces it.
    date.SetText("01/02/2026");
    app.TypeText("3");
    EXPECT_EQ(date.EditText(), "3 /  /    ");
}

TEST_F(KeyboardTest, InstallingAHookReplacesTheOneBeforeAndClearingRemovesIt) {
    int second = 0;
    // Installing a hook replaces the fixture's, so hookCalls stays 0. After clearing it, Enter
    // comes back unchanged.
    app.SetMsgEventForm([&](Message&, bool&) { ++second; });
    app.KeyDown(key::Enter);
    EXPECT_EQ(hookCalls, 0);
    EXPECT_EQ(second, 1);
    app.ClearMsgEventForm();
    EXPECT_EQ(app.KeyDown(key::Enter), key::Enter);
}

TEST(KeyStrokeTest, ParsesNamesModifiersAndCodes) {
    struct Case {
        const char* text;
        int key;
        ShiftState shift;
    };
    // A bare number is taken as a key code, as "190" gives key::Period.
    const Case cases[] = {
        {"Tab", key::Tab, {}},
        {"Shift+Tab", key::Tab, {.shift = true}},
        {"Ctrl+V", 'V', {.ctrl = true}},
        {"F12", key::F12, {}},
        {"PageDown", key::PageDown, {}},
        {"190", key::Period, {}},
        {"Alt+PageUp", key::PageUp, {.alt = true}},
    };
    for (const auto& c : cases) {
        auto stroke = ParseKeyStroke(c.text);
        ASSERT_TRUE(stroke) << c.text;
        EXPECT_EQ(stroke->key, c.key) << c.text;
        EXPECT_EQ(stroke->shift, c.shift) << c.text;
    }
    // Rejected: the empty text, a modifier with no key, an unknown modifier, F13, a number that is
    // not a key code, and an unknown name.
    for (const char* bad : {"", "Ctrl+", "Hyper+A", "F13", "999", "Nada"})
        EXPECT_FALSE(ParseKeyStroke(bad)) << bad;
}

} // namespace
} // namespace dfe
