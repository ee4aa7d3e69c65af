/*
 * Checks that closing the main form first runs the close query of each visible MDI child, and that
 * closing one child asks only that child. The fixture wires scripted dialogs and the main form,
 * then shows two MDI children. Each child appends its name to `asked` when queried. The second
 * child refuses only while `refusing` is set.
 */
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <string>

namespace dfe {
namespace {

// Closing the main window (or leaving the program) asks each open child screen as closing it would.
class MainFormClose : public ::testing::Test {
protected:
    // The handlers read the child's name when they are called, so setting the names after Show
    // still shows up in `asked`.
    MainFormClose() {
        app.SetDialogs(&dialogs);
        app.SetMainForm(&main);
        main.Show();
        for (Form* child : {&first, &second}) {
            child->SetFormStyle(FormStyle::MdiChild);
            child->Show();
        }
        first.SetName("first");
        second.SetName("second");
        for (Form* child : {&first, &second})
            child->OnCloseQuery = [this, child](Form&, bool& canClose) {
                asked += child->Name() + ";";
                // The first child always agrees, so `asked` reveals which children were queried,
                // and only the second can block the close.
                canClose = !refusing || child != &second;
            };
    }

    Application app;
    ScriptedDialogs dialogs;
    Form& main = app.CreateForm<Form>();
    Form& first = app.CreateForm<Form>();
    Form& second = app.CreateForm<Form>();
    std::string asked;
    bool refusing = false;
};

TEST_F(MainFormClose, AChildThatRefusesKeepsTheProgramOpen) {
    refusing = true;
    app.Dispatch([&] { main.Close(); });
    EXPECT_EQ(asked, "first;second;");
    EXPECT_TRUE(main.Visible());
    // After the refusal, both the main form and the refusing child stay shown.
    EXPECT_TRUE(second.Visible());
}

TEST_F(MainFormClose, WhenEveryChildAgreesTheMainWindowCloses) {
    app.Dispatch([&] { main.Close(); });
    EXPECT_EQ(asked, "first;second;");
    EXPECT_FALSE(main.Visible());
}

TEST_F(MainFormClose, HiddenChildrenAreNotAsked) {
    refusing = true;
    // A hidden child is never queried, so its refusal cannot block the close and the main form
    // hides.
    second.Hide();
    app.Dispatch([&] { main.Close(); });
    EXPECT_EQ(asked, "first;");
    EXPECT_FALSE(main.Visible());
}

TEST_F(MainFormClose, ClosingAChildAsksOnlyThatChild) {
    app.Dispatch([&] { first.Close(); });
    EXPECT_EQ(asked, "first;");
    EXPECT_TRUE(main.Visible());
}

} // namespace
} // namespace dfe
