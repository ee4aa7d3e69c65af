/*
 * Tests the form's keyboard hook, `Keys().OnMessage`, which rewrites or consumes key-downs before
 * the focused control sees them. Enter and Tab follow the kind of posting and the item grid's
 * column, Up and Down move between fields, the period becomes a comma in number fields, Ctrl turns
 * all of this off, and PageDown and PageUp jump between groups of controls. `SetUp` opens the
 * module on its record page, and each test drives the hook through `Hook`. `Hook` returns the key
 * as the hook left it: `key::None` means the hook consumed the key and moved the focus itself. The
 * handlers around the hook (entering grids, column rules, item insertion) are detached while each
 * case is arranged, so only the hook's own decision is measured.
 */
#include "module_fixture.h"

#include <functional>

namespace dfe::dfe11000 {
namespace {

// The list row as a posting not yet numbered, of a participant kind (the participant page follows it).
void Unnumbered(TfrmLancNFEntrada& f, const char* kind = "F") {
    // Clearing NRLANCTONF on the list row makes it a posting the server has not numbered, so
    // changing to the record page has nothing to load. The edit is posted before the header is
    // touched, so each dataset leaves edit state on its own.
    DataSet& list = f.data.cdsRomaneioNF;
    list.Edit();
    list.FieldByName("NRLANCTONF").Clear();
    list.Post();
    DataSet& header = f.data.cdsNotaFiscal;
    header.Edit();
    // The participant kind decides which participant page PageDown lands on: "F", the default,
    // reaches the supplier field, and "L" reaches the branch field (see the "list -> branch
    // participant" case).
    header.FieldByName("IDORIGDESTNF").SetAsString(kind);
    header.Post();
}

class KeyboardHook : public testing::ModuleTest {
protected:
    // Every test starts on the record page with "VRDESCITEM" named as the discount column. The
    // Enter and Tab rewrites on the item grid compare the selected column with this name, so
    // changing it (as the Tab test does with "VRDESPERITEM") turns VRDESCITEM into an ordinary
    // column.
    void SetUp() override {
        form = &Open();
        testing::PrepareRecordPage(*form);
        Cli_dfe11000().stColunaDesc = "VRDESCITEM";
    }

    // Runs the hook for one key-down with the focus on `control`; returns the key as the hook left it.
    int Hook(Control* control, int keyCode) {
        // Focus is moved only when it is elsewhere. Moving it while it is already there would fire
        // nothing, and moving it with the item grid's OnEnter live would reset the column the case
        // selected.
        if (form->ActiveControl() != control) {
            // Entering the item grid selects its first column; the column the case chose stays.
            DetachedHandler<NotifyEvent> entering(form->ui.dbgItemProduto->OnEnter);
            control->SetFocus();
        }
        // The message starts unhandled. The hook changes `message.key` in place, and that changed
        // key is what the test compares against.
        Message message{MessageKind::KeyDown, keyCode, {}};
        bool handled = false;
        // As the application runs it: a rule that gives up is the end of the key.
        app.Dispatch([&] { form->Keys().OnMessage(message, handled); });
        return message.key;
    }

    // A new item row on the column, started without the item rules (they are not what is tested here).
    void EditItemOn(const char* field) {
        // Append runs without BeforeInsert, so no item rule can refuse or fill the row. Every
        // caller cancels the row after its check, so the next case starts from browsed items
        // again.
        DetachedHandler<DataSet::Handler> start(form->data.cdsItemProduto.BeforeInsert);
        form->data.cdsItemProduto.Append();
        SelectColumn(field);
    }
    // The column's own rules are not the hook's: the selection is put there as it is.
    void SelectColumn(const char* field) {
        // Both column handlers are held off, so SetSelectedField changes the column without
        // running either column's exit or entry rules.
        DetachedHandler<NotifyEvent> leave(form->ui.dbgItemProduto->OnColExit);
        DetachedHandler<NotifyEvent> enter(form->ui.dbgItemProduto->OnColEnter);
        form->ui.dbgItemProduto->SetSelectedField(field);
    }

    // Set in SetUp to the form the opened module owns; every helper and case dereferences it.
    TfrmLancNFEntrada* form = nullptr;
};

// Enter normally becomes Tab. It stays Enter on the discount column while an item is edited,
// except for kinds 07, 09 and 10. On the item total column it stays Enter only for kind 03. On the
// document total, Enter is consumed and jumps to the installments grid when that page is enabled.
// Kind 11 gives Tab. With the page off, a posting that uses installments keeps Enter for kind 00,
// while kinds 07 and 09, and postings with IDUTILVENC "N", get Tab.
TEST_F(KeyboardHook, EnterMovesOnExceptOnTheDiscountColumnAndTheDocumentTotal) {
    struct Case {
        const char* what;
        std::function<Control*(TfrmLancNFEntrada&)> control;
        const char* kind;
        const char* itemField; // the item being edited on this column; empty: items browsed
        bool installments;     // the installments page is enabled
        // Written to the list row's IDUTILVENC; "N" marks a posting without installments.
        const char* useInstallments;
        // The key the hook must leave; key::None means it consumed Enter and moved the focus.
        int expected;
    };
    // A field whose exit has no rule, so that moving on from it cannot be refused.
    auto serie = [](TfrmLancNFEntrada& f) -> Control* { return f.ui.dbeCdInscEsta; };
    auto items = [](TfrmLancNFEntrada& f) -> Control* { return f.ui.dbgItemProduto; };
    auto total = [](TfrmLancNFEntrada& f) -> Control* { return f.ui.dbeVrNotaFisc; };
    const Case cases[] = {
        {"plain field", serie, "00", "", true, "S", key::Tab},
        {"discount column", items, "00", "VRDESCITEM", true, "S", key::Enter},
        {"discount column, 07", items, "07", "VRDESCITEM", true, "S", key::Tab},
        {"discount column, 09", items, "09", "VRDESCITEM", true, "S", key::Tab},
        {"discount column, 10", items, "10", "VRDESCITEM", true, "S", key::Tab},
        {"item total, 03", items, "03", "VRTOTAITEM", true, "S", key::Enter},
        {"item total, 00", items, "00", "VRTOTAITEM", true, "S", key::Tab},
        {"other column", items, "00", "QTITEMPROD", true, "S", key::Tab},
        {"discount column, items browsed", items, "00", "", true, "S", key::Tab},
        {"total to installments", total, "00", "", true, "S", key::None},
        {"total, 11", total, "11", "", true, "S", key::Tab},
        {"total, 07, no installments page", total, "07", "", false, "S", key::Tab},
        {"total, 09, no installments page", total, "09", "", false, "S", key::Tab},
        {"total, posting without installments", total, "00", "", false, "N", key::Tab},
        {"total, installments page off", total, "00", "", false, "S", key::Enter},
    };
    // Where Enter goes is the hook's; what entering the installments grid does is the payables' own.
    DetachedHandler<NotifyEvent> installments(form->ui.dbgContaPagar->OnEnter);
    // Each case rewrites every input the hook reads: active page, kind, installments page
    // enablement and IDUTILVENC. No case depends on the one before it.
    for (const Case& c : cases) {
        form->pgcPadrao.SetActivePage(&form->tshFormulario);
        form->Header().SetCurrentType(c.kind);
        form->ui.tshVencimento->SetEnabled(c.installments);
        form->data.cdsRomaneioNF.Edit();
        form->data.cdsRomaneioNF.FieldByName("IDUTILVENC").SetAsString(c.useInstallments);
        form->data.cdsRomaneioNF.Post();
        // With no item field the column is still set to the discount column. This shows that
        // browsed items do not get the rule: the "items browsed" case expects Tab.
        if (*c.itemField) {
            EditItemOn(c.itemField);
        } else {
            SelectColumn("VRDESCITEM");
        }
        EXPECT_EQ(Hook(c.control(*form), key::Enter), c.expected) << c.what;
        // A consumed Enter on the total must have shown the installments page and put the focus on
        // its grid.
        if (c.expected == key::None) {
            EXPECT_EQ(form->pgcPadrao.ActivePage(), form->ui.tshVencimento) << c.what;
            EXPECT_EQ(form->ActiveControl(), form->ui.dbgContaPagar) << c.what;
        }
        // Drops the row EditItemOn appended; when items were only browsed there is nothing to
        // cancel.
        form->data.cdsItemProduto.Cancel();
    }
}

// Tab on the discount column of an edited item becomes Enter for kinds 00 and 03 but not for 07,
// 09 or 10. Any other column keeps Tab.
TEST_F(KeyboardHook, TabOnTheDiscountColumnBecomesEnter) {
    struct Case {
        const char* kind;
        const char* field;
        int expected;
    };
    const Case cases[] = {{"00", "VRDESCITEM", key::Enter}, {"03", "VRDESCITEM", key::Enter},
                          {"07", "VRDESCITEM", key::Tab},   {"09", "VRDESCITEM", key::Tab},
                          {"10", "VRDESCITEM", key::Tab},   {"00", "QTITEMPROD", key::Tab}};
    for (const Case& c : cases) {
        form->Header().SetCurrentType(c.kind);
        EditItemOn(c.field);
        EXPECT_EQ(Hook(form->ui.dbgItemProduto, key::Tab), c.expected) << c.kind << " " << c.field;
        form->data.cdsItemProduto.Cancel();
    }
    // With another column named as the discount column, VRDESCITEM is ordinary and Tab passes
    // through.
    Cli_dfe11000().stColunaDesc = "VRDESPERITEM";
    EditItemOn("VRDESCITEM");
    EXPECT_EQ(Hook(form->ui.dbgItemProduto, key::Tab), key::Tab);
    form->data.cdsItemProduto.Cancel();
}

// Up is consumed and moves the focus backwards, which is why it is compared with FindNextControl
// searching backwards from the number field. Down outside a grid becomes Tab. Inside the item grid
// both arrows stay, since the grid uses them to change rows.
TEST_F(KeyboardHook, UpGoesBackAndDownMovesOnOutsideGrids) {
    form->ui.dbeNumero->SetFocus();
    EXPECT_EQ(Hook(form->ui.dbeNumero, key::Up), key::None);
    EXPECT_EQ(form->ActiveControl(), form->FindNextControl(form->ui.dbeNumero, false));
    EXPECT_EQ(Hook(form->ui.dbeSerie, key::Down), key::Tab);
    EXPECT_EQ(Hook(form->ui.dbgItemProduto, key::Down), key::Down);
    EXPECT_EQ(Hook(form->ui.dbgItemProduto, key::Up), key::Up);
}

// The period and the keypad decimal key become a comma only on number controls, and only when the
// decimal separator is a comma. A text edit, or a period separator, leaves them as they are.
TEST_F(KeyboardHook, ThePeriodTypesTheCommaOnlyInNumberFieldsWithACommaSeparator) {
    struct Case {
        const char* what;
        char separator;
        int key;
        bool onTotal; // the float edit; else the series edit
        int expected;
    };
    const Case cases[] = {
        {"period on a float edit", ',', key::Period, true, key::Comma},
        {"keypad decimal on a float edit", ',', key::Decimal, true, key::Comma},
        {"period on a text edit", ',', key::Period, false, key::Period},
        {"separator is the period", '.', key::Period, true, key::Period},
        {"keypad with period separator", '.', key::Decimal, true, key::Decimal},
    };
    for (const Case& c : cases) {
        app.SetDecimalSeparator(c.separator);
        EXPECT_EQ(Hook(c.onTotal ? static_cast<Control*>(form->ui.dbeVrNotaFisc) : form->ui.dbeSerie, c.key),
                  c.expected)
            << c.what;
    }
    // The separator is put back to comma before the grid checks, since the loop ended on a period
    // separator.
    app.SetDecimalSeparator(',');
    SelectColumn("VRTOTAITEM");
    // The item total column counts as a number field, so the period becomes a comma; the code
    // column CDARVPROD does not.
    EXPECT_EQ(Hook(form->ui.dbgItemProduto, key::Period), key::Comma);
    form->ui.dbgItemProduto->SetSelectedField("CDARVPROD");
    EXPECT_EQ(Hook(form->ui.dbgItemProduto, key::Period), key::Period);
}

TEST_F(KeyboardHook, WithCtrlHeldNothingIsRewritten) {
    // While Ctrl is down the hook rewrites nothing. The focus staying on the grid after PageDown
    // shows that no jump happened either.
    app.SetCtrlDown(true);
    EXPECT_EQ(Hook(form->ui.dbeSerie, key::Enter), key::Enter);
    EXPECT_EQ(Hook(form->ui.dbeSerie, key::Down), key::Down);
    EXPECT_EQ(Hook(form->ui.dbeVrNotaFisc, key::Period), key::Period);
    EXPECT_EQ(Hook(form->ui.dbgItemProduto, key::PageDown), key::PageDown);
    EXPECT_EQ(form->ActiveControl(), form->ui.dbgItemProduto);
    // Ctrl is released so that nothing after this step sees it held.
    app.SetCtrlDown(false);
}

TEST_F(KeyboardHook, PageKeysAreLeftAloneWhileTheBranchIsChosen) {
    // On the list page, with the branch being chosen, Page keys go to the control unchanged and
    // the focus does not leave the branch field.
    form->pgcPadrao.SetActivePage(&form->tshFolhaDados);
    form->ui.medCdFilial->SetFocus();
    EXPECT_EQ(Hook(form->ui.medCdFilial, key::PageDown), key::PageDown);
    EXPECT_EQ(Hook(form->ui.medCdFilial, key::PageUp), key::PageUp);
    EXPECT_EQ(form->ActiveControl(), form->ui.medCdFilial);
}

// Every case expects the key consumed and the focus on the target. The setup lambdas disable
// targets or switch notebook pages, which shows the hook skipping disabled controls and following
// the page a notebook shows. For example, with item taxes and charges both disabled, PageDown from
// the item grid lands on the total.
TEST_F(KeyboardHook, PageDownAndPageUpJumpBetweenTheGroups) {
    using Pick = std::function<Control*(TfrmLancNFEntrada&)>;
    using Setup = std::function<void(TfrmLancNFEntrada&)>;
    struct Case {
        const char* what;
        int key;
        Pick from;
        Pick to;
        Setup setup;
    };
    auto none = [](TfrmLancNFEntrada&) {};
    // The cases run in table order, and the loop below puts back every control and page any
    // earlier setup changed.
    const Case cases[] = {
        {"supplier -> issue date", key::PageDown, [](auto& f) -> Control* { return f.ui.dbeNrInsJurNF; },
         [](auto& f) -> Control* { return f.ui.dbdDtEmissao; }, none},
        {"customer page -> issue date", key::PageDown,
         [](auto& f) -> Control* { return f.ui.dbeNrInsJurClie; },
         [](auto& f) -> Control* { return f.ui.dbdDtEmissao; },
         [](auto& f) { f.ui.nbkDestino->SetPageIndex(0); }},
        {"state registration -> issue date", key::PageDown,
         [](auto& f) -> Control* { return f.ui.dbeCdInscEsta; },
         [](auto& f) -> Control* { return f.ui.dbdDtEmissao; }, none},
        {"recipient -> item grid", key::PageDown, [](auto& f) -> Control* { return f.ui.edtNmDestReme; },
         [](auto& f) -> Control* { return f.ui.dbgItemProduto; }, none},
        {"recipient -> supplier items grid", key::PageDown,
         [](auto& f) -> Control* { return f.ui.edtNmDestReme; },
         [](auto& f) -> Control* { return f.ui.dbgItemsNFForn; },
         [](auto& f) { f.ui.nbkItensNF->SetPageIndex(2); }},
        {"item grid -> item taxes", key::PageDown, [](auto& f) -> Control* { return f.ui.dbgItemProduto; },
         [](auto& f) -> Control* { return f.ui.dbgItemProImpos; }, none},
        {"item grid -> charges", key::PageDown, [](auto& f) -> Control* { return f.ui.dbgItemProduto; },
         [](auto& f) -> Control* { return f.ui.dbgItemEncargo; },
         [](auto& f) { f.ui.dbgItemProImpos->SetEnabled(false); }},
        {"item grid -> total", key::PageDown, [](auto& f) -> Control* { return f.ui.dbgItemProduto; },
         [](auto& f) -> Control* { return f.ui.dbeVrNotaFisc; },
         [](auto& f) {
             f.ui.dbgItemProImpos->SetEnabled(false);
             f.ui.dbgItemEncargo->SetEnabled(false);
         }},
        {"issuer's product -> item taxes", key::PageDown,
         [](auto& f) -> Control* { return f.ui.dbeCdProdEmiss; },
         [](auto& f) -> Control* { return f.ui.dbgItemProImpos; }, none},
        {"item taxes -> document taxes", key::PageDown,
         [](auto& f) -> Control* { return f.ui.dbgItemProImpos; },
         [](auto& f) -> Control* { return f.ui.dbgImposNFTot; }, none},
        {"document taxes -> charges", key::PageDown, [](auto& f) -> Control* { return f.ui.dbgImposNFTot; },
         [](auto& f) -> Control* { return f.ui.dbgItemEncargo; }, none},
        {"document taxes, charges disabled: stays", key::PageDown,
         [](auto& f) -> Control* { return f.ui.dbgImposNFTot; },
         [](auto& f) -> Control* { return f.ui.dbgImposNFTot; },
         [](auto& f) { f.ui.dbgItemEncargo->SetEnabled(false); }},
        {"charges -> total", key::PageDown, [](auto& f) -> Control* { return f.ui.dbgItemEncargo; },
         [](auto& f) -> Control* { return f.ui.dbeVrNotaFisc; }, none},
        {"additional data -> installments", key::PageDown,
         [](auto& f) -> Control* { return f.ui.dbgDadosAdic; },
         [](auto& f) -> Control* { return f.ui.dbgContaPagar; }, none},
        {"entry without invoice -> installments", key::PageDown,
         [](auto& f) -> Control* { return f.ui.dbgItemSemNF; },
         [](auto& f) -> Control* { return f.ui.dbgContaPagar; },
         [](auto& f) { f.ui.nbkTransport->SetPageIndex(1); }},
        {"total -> installments", key::PageDown, [](auto& f) -> Control* { return f.ui.dbeVrNotaFisc; },
         [](auto& f) -> Control* { return f.ui.dbgContaPagar; }, none},
        {"total -> entry without invoice", key::PageDown,
         [](auto& f) -> Control* { return f.ui.dbeVrNotaFisc; },
         [](auto& f) -> Control* { return f.ui.dbgItemSemNF; },
         [](auto& f) { f.ui.nbkTransport->SetPageIndex(1); }},
        // The record page is reached with the page change's own loading: a row not yet numbered has nothing
        // on the server to load (the loading itself is the posting load tests' and the desktop test's).
        {"list -> supplier", key::PageDown, [](auto& f) -> Control* { return f.ui.dbgPadrao; },
         [](auto& f) -> Control* { return f.ui.dbeNrInsJurNF; },
         [](auto& f) {
             // Reaching the record page from the list needs a row not yet numbered, so the page
             // change has nothing to load.
             Unnumbered(f);
             f.pgcPadrao.SetActivePage(&f.tshFolhaDados);
         }},
        {"list -> branch participant", key::PageDown, [](auto& f) -> Control* { return f.ui.dbgPadrao; },
         [](auto& f) -> Control* { return f.ui.dbeCdFilial; },
         [](auto& f) {
             Unnumbered(f, "L");
             f.pgcPadrao.SetActivePage(&f.tshFolhaDados);
         }},
        {"list -> series when the participant is disabled", key::PageDown,
         [](auto& f) -> Control* { return f.ui.dbgPadrao; },
         [](auto& f) -> Control* { return f.ui.dbeSerie; },
         [](auto& f) {
             Unnumbered(f);
             // With the supplier field disabled, PageDown from the list skips it and lands on the
             // series.
             f.ui.dbeNrInsJurNF->SetEnabled(false);
             f.pgcPadrao.SetActivePage(&f.tshFolhaDados);
         }},

        {"supplier -> list", key::PageUp, [](auto& f) -> Control* { return f.ui.dbeNrInsJurNF; },
         [](auto& f) -> Control* { return f.ui.dbgPadrao; }, none},
        {"state registration -> supplier", key::PageUp,
         [](auto& f) -> Control* { return f.ui.dbeCdInscEsta; },
         [](auto& f) -> Control* { return f.ui.dbeNrInsJurNF; }, none},
        {"recipient -> customer", key::PageUp, [](auto& f) -> Control* { return f.ui.edtNmDestReme; },
         [](auto& f) -> Control* { return f.ui.dbeNrInsJurClie; },
         [](auto& f) { f.ui.nbkDestino->SetPageIndex(0); }},
        {"item grid -> issue date", key::PageUp, [](auto& f) -> Control* { return f.ui.dbgItemProduto; },
         [](auto& f) -> Control* { return f.ui.dbdDtEmissao; }, none},
        {"related documents -> issue date", key::PageUp,
         [](auto& f) -> Control* { return f.ui.dbgItemNotaFisc; },
         [](auto& f) -> Control* { return f.ui.dbdDtEmissao; },
         [](auto& f) { f.ui.nbkItensNF->SetPageIndex(1); }},
        {"item taxes -> item grid", key::PageUp, [](auto& f) -> Control* { return f.ui.dbgItemProImpos; },
         [](auto& f) -> Control* { return f.ui.dbgItemProduto; }, none},
        {"issuer's product -> item grid", key::PageUp,
         [](auto& f) -> Control* { return f.ui.dbeCdProdEmiss; },
         [](auto& f) -> Control* { return f.ui.dbgItemProduto; }, none},
        {"document taxes -> item taxes", key::PageUp, [](auto& f) -> Control* { return f.ui.dbgImposNFTot; },
         [](auto& f) -> Control* { return f.ui.dbgItemProImpos; }, none},
        {"charges -> document taxes", key::PageUp, [](auto& f) -> Control* { return f.ui.dbgItemEncargo; },
         [](auto& f) -> Control* { return f.ui.dbgImposNFTot; }, none},
        {"charges -> item grid", key::PageUp, [](auto& f) -> Control* { return f.ui.dbgItemEncargo; },
         [](auto& f) -> Control* { return f.ui.dbgItemProduto; },
         [](auto& f) { f.ui.dbgImposNFTot->SetEnabled(false); }},
        {"additional data -> total", key::PageUp, [](auto& f) -> Control* { return f.ui.dbgDadosAdic; },
         [](auto& f) -> Control* { return f.ui.dbeVrNotaFisc; }, none},
        {"additional data, 11 -> entry without invoice", key::PageUp,
         [](auto& f) -> Control* { return f.ui.dbgDadosAdic; },
         [](auto& f) -> Control* { return f.ui.dbgItemSemNF; },
         [](auto& f) {
             // Kind 11 with the transport notebook on its second page sends PageUp from additional
             // data to the entry without invoice, not to the total.
             f.Header().SetCurrentType("11");
             f.ui.nbkTransport->SetPageIndex(1);
         }},
        {"total -> charges", key::PageUp, [](auto& f) -> Control* { return f.ui.dbeVrNotaFisc; },
         [](auto& f) -> Control* { return f.ui.dbgItemEncargo; }, none},
        {"total -> item grid", key::PageUp, [](auto& f) -> Control* { return f.ui.dbeVrNotaFisc; },
         [](auto& f) -> Control* { return f.ui.dbgItemProduto; },
         [](auto& f) { f.ui.dbgItemEncargo->SetEnabled(false); }},
        {"entry without invoice -> total", key::PageUp, [](auto& f) -> Control* { return f.ui.dbgItemSemNF; },
         [](auto& f) -> Control* { return f.ui.dbeVrNotaFisc; },
         [](auto& f) { f.ui.nbkTransport->SetPageIndex(1); }},
        {"installments -> total", key::PageUp, [](auto& f) -> Control* { return f.ui.dbgContaPagar; },
         [](auto& f) -> Control* { return f.ui.dbeVrNotaFisc; },
         [](auto& f) {
             Unnumbered(f);
             f.pgcPadrao.SetActivePage(f.ui.tshVencimento);
         }},
    };
    // Before each case every target is enabled again, the first notebook pages are shown
    // (destination on page 1), kind is "00", and the record page and installments page are active.
    // The dataset link is enabled, so a previous case's setup cannot leak into this one.
    for (const Case& c : cases) {
        // A fresh arrangement: every target enabled, first pages shown, kind "00", record page active.
        for (Control* control :
             {static_cast<Control*>(form->ui.dbgItemProImpos), static_cast<Control*>(form->ui.dbgItemEncargo),
              static_cast<Control*>(form->ui.dbgImposNFTot), static_cast<Control*>(form->ui.dbeNrInsJurNF)})
            control->SetEnabled(true);
        form->ui.nbkDestino->SetPageIndex(1);
        form->ui.nbkItensNF->SetPageIndex(0);
        form->ui.nbkTransport->SetPageIndex(0);
        form->Header().SetCurrentType("00");
        form->pgcPadrao.SetActivePage(&form->tshFormulario);
        form->ui.tshVencimento->SetEnabled(true);
        form->data.dtsRomaneioNF->SetEnabled(true);
        c.setup(*form);
        // The focus and the dialog log are printed on failure, since a refused jump usually shows
        // up as an unexpected message.
        EXPECT_EQ(Hook(c.from(*form), c.key), key::None) << c.what;
        EXPECT_EQ(form->ActiveControl(), c.to(*form))
            << c.what << ": focus on " << (form->ActiveControl() ? form->ActiveControl()->Name() : "nothing")
            << "\n"
            << dialogs.Describe();
    }
}

} // namespace
} // namespace dfe::dfe11000
