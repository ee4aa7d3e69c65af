// The clerk's keyboard and mouse on the real window: questions, the find dialog, menus, the ways to the
// record page and leaving the program while a posting is typed.
#include "desktop/desktop_fixture.h"

#include "qtui/control_view.h"
#include "qtui/form_view.h"
#include "qtui/layout_faults.h"

#include "platform/data/dataset.h"
#include "platform/ui/dialog_service.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <vector>

namespace dfe::desktop {
namespace {

struct Stroke {
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

void Strokes(const std::vector<Stroke>& strokes) {
    for (const Stroke& s : strokes)
        QTest::keyClick(DesktopTest::KeyTarget(), static_cast<Qt::Key>(s.key), s.modifiers);
}

TEST_F(DesktopTest, AQuestionAnswersTheKeyboard) {
    struct Case {
        const char* what;
        int buttons;
        std::vector<Stroke> keys;
        int answer;
    };
    const Case cases[] = {
        {"Enter presses the default button", mb::YesNo, {{Qt::Key_Return}}, mr::Yes},
        {"Esc answers no", mb::YesNo, {{Qt::Key_Escape}}, mr::No},
        {"Tab moves to the next button and Space presses it",
         mb::YesNo,
         {{Qt::Key_Tab}, {Qt::Key_Space}},
         mr::No},
        {"the underlined letter", mb::YesNo, {{Qt::Key_N}}, mr::No},
        {"Alt and the underlined letter", mb::YesNo, {{Qt::Key_S, Qt::AltModifier}}, mr::Yes},
        {"Esc cancels where there is a cancel button",
         mb::Yes | mb::No | mb::Cancel,
         {{Qt::Key_Escape}},
         mr::Cancel},
    };
    for (const Case& c : cases) {
        WhenModal([&](QWidget&) { Strokes(c.keys); });
        int answer = 0;
        Renderer().RunEvent([&] {
            answer = App().Dialogs().ShowMessage(
                MessageRequest{"Canc_Fech", "Deseja cancelar?", DialogType::Confirmation, c.buttons, {}});
        });
        EXPECT_EQ(answer, c.answer) << c.what;
    }
}

TEST_F(DesktopTest, TheFindDialogKeepsWhatIsTypedAndFindsTheRow) {
    WhenModal([](QWidget& dialog) {
        auto* field = dialog.findChild<QComboBox*>(QStringLiteral("field"));
        ASSERT_NE(field, nullptr);
        const int number = field->findData(QStringLiteral("NRLANCTONF"));
        ASSERT_GE(number, 0);
        // The labels' letters take the focus to their fields.
        QTest::keyClick(KeyTarget(), Qt::Key_C, Qt::AltModifier);
        QTest::keyClick(KeyTarget(), Qt::Key_Home);
        for (int i = 0; i < number; ++i)
            QTest::keyClick(KeyTarget(), Qt::Key_Down);
        EXPECT_EQ(field->currentIndex(), number);
        QTest::keyClick(KeyTarget(), Qt::Key_V, Qt::AltModifier);
        QTest::keyClicks(KeyTarget(), QStringLiteral("0000000007"));
        auto* value = dialog.findChild<QLineEdit*>(QStringLiteral("value"));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->text(), QStringLiteral("0000000007"));
        QTest::keyClick(KeyTarget(), Qt::Key_Return);
    });
    QWidget* find = WidgetOf("sbtProcurar");
    ASSERT_NE(find, nullptr);
    QTest::mouseClick(find, Qt::LeftButton, {}, find->rect().center());
    Settle();
    EXPECT_EQ(Data("cdsRomaneioNF").FieldByName("NRLANCTONF").AsString(), "0000000007");
}

TEST_F(DesktopTest, TheMenusAnswerAltArrowsEnterAndEsc) {
    Key(Qt::Key_A, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "Alt+A did not open the Arquivo menu";
    Key(Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Esc did not close the menu";
    // Arquivo > Exibir > Nota Fiscal, by the underlined letters, an arrow and Enter.
    Key(Qt::Key_A, Qt::AltModifier);
    Key(Qt::Key_X);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    Settle();
    EXPECT_EQ(ActivePage(), "tshFormulario");
    EXPECT_EQ(Data("cdsNotaFiscal").FieldByName("NRLANCTONF").AsString(), "0000000001");
}

// Every way to the record page shows the posting of the current row, exactly as the page change loads it,
// also after another posting was shown there.
TEST_F(DesktopTest, EveryWayToTheRecordPageShowsTheSelectedPosting) {
    constexpr int kRow = 10;
    const auto reachByPageChange = [&] {
        Renderer().RunEvent([&] { App().Click(dynamic_cast<MenuItem&>(Find("mnuFormulario"))); });
        Settle();
    };
    BackToList(kRow);
    const std::string number = Data("cdsRomaneioNF").FieldByName("NRLANCTONF").AsString();
    reachByPageChange();
    const auto expected = HeaderShown();
    ASSERT_EQ(expected.at("NRLANCTONF"), number);

    struct Way {
        const char* what;
        std::function<void()> reach;
    };
    const Way ways[] = {
        {"a click on the tab",
         [&] {
             auto* bar = WidgetOf("pgcPadrao")->findChild<QTabBar*>();
             ASSERT_NE(bar, nullptr);
             QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
         }},
        {"the menu, by keyboard",
         [&] {
             Key(Qt::Key_A, Qt::AltModifier);
             Key(Qt::Key_X);
             Key(Qt::Key_Down);
             Key(Qt::Key_Return);
         }},
        {"Page Down", [&] { Key(Qt::Key_PageDown); }},
        {"Enter", [&] { Key(Qt::Key_Return); }},
        {"a double click on the row",
         [&] {
             auto* table = qobject_cast<QTableView*>(WidgetOf("dbgPadrao"));
             ASSERT_NE(table, nullptr);
             const QRect cell = table->visualRect(table->model()->index(kRow - 1, 1));
             QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
         }},
    };
    for (const Way& way : ways) {
        // Posting 1 on the record page first, then back to the list and down to the row by keyboard.
        BackToList(1);
        reachByPageChange();
        BackToList(1);
        for (int i = 1; i < kRow; ++i)
            Key(Qt::Key_Down);
        ASSERT_EQ(Data("cdsRomaneioNF").RecNo(), kRow) << way.what;
        way.reach();
        Settle();
        EXPECT_EQ(ActivePage(), "tshFormulario") << way.what;
        const auto shown = HeaderShown();
        for (const auto& [field, value] : expected)
            EXPECT_EQ(shown.count(field) ? shown.at(field) : "(nothing)", value) << way.what << ": " << field;
    }
}

TEST_F(DesktopTest, LeavingWhileAPostingIsTypedAsksAndNoKeepsIt) {
    QWidget* include = WidgetOf("sbtIncluir");
    ASSERT_NE(include, nullptr);
    QTest::mouseClick(include, Qt::LeftButton, {}, include->rect().center());
    Settle();
    ASSERT_EQ(Data("cdsNotaFiscal").State(), DataSetState::Insert);
    Type(QStringLiteral("01"));
    const std::string typed = dynamic_cast<Control&>(Find("dbeCdEmpresa")).Text();

    // Closing the host window: the screen asks, "Não" keeps everything.
    WhenModal([](QWidget&) { QTest::keyClick(KeyTarget(), Qt::Key_N); });
    Renderer().ViewOf(MainForm()).Frame()->close();
    Settle();
    EXPECT_TRUE(MainForm().Visible());
    EXPECT_TRUE(Screen().Visible());
    EXPECT_EQ(Data("cdsNotaFiscal").State(), DataSetState::Insert);
    EXPECT_EQ(dynamic_cast<Control&>(Find("dbeCdEmpresa")).Text(), typed);

    // Sistema > Sair by keyboard: the same question, Esc keeps everything.
    WhenModal([](QWidget&) { QTest::keyClick(KeyTarget(), Qt::Key_Escape); });
    Key(Qt::Key_S, Qt::AltModifier);
    Key(Qt::Key_Return);
    Settle();
    EXPECT_TRUE(MainForm().Visible());
    EXPECT_EQ(Data("cdsNotaFiscal").State(), DataSetState::Insert);

    // The posting given up as the clerk would: Cancelar, and yes.
    WhenModal([](QWidget&) { QTest::keyClick(KeyTarget(), Qt::Key_Return); });
    QWidget* cancel = WidgetOf("sbtCancelar");
    QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
    Settle();
    EXPECT_EQ(Data("cdsNotaFiscal").State(), DataSetState::Browse);
}

// Inside an edit Home, End, Shift and Ctrl+Z do what they do on every desktop, and the widget shows the
// caret and the selection where the typing goes.
TEST_F(DesktopTest, HomeEndShiftAndCtrlZInAnEdit) {
    QWidget* include = WidgetOf("sbtIncluir");
    ASSERT_NE(include, nullptr);
    QTest::mouseClick(include, Qt::LeftButton, {}, include->rect().center());
    Settle();
    ASSERT_EQ(Data("cdsNotaFiscal").State(), DataSetState::Insert);
    ASSERT_NE(Screen().ActiveControl(), nullptr);
    const std::string name = Screen().ActiveControl()->Name();
    ASSERT_EQ(name, "dbeCdEmpresa");
    auto* line = qobject_cast<QLineEdit*>(WidgetOf(name));
    ASSERT_NE(line, nullptr) << name;
    const auto shown = [&] { return dynamic_cast<Control&>(Find(name)).Text(); };
    const std::string proposed = shown();

    // The company code takes two characters; the one the new posting proposes is selected.
    Type(QStringLiteral("1"));
    Key(Qt::Key_Home);
    Type(QStringLiteral("2"));
    Settle();
    EXPECT_EQ(shown(), "21");
    EXPECT_EQ(line->text(), QStringLiteral("21"));
    EXPECT_EQ(line->cursorPosition(), 1);
    Key(Qt::Key_End, Qt::ShiftModifier);
    Settle();
    EXPECT_EQ(line->selectedText(), QStringLiteral("1"));
    Key(Qt::Key_Z, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(shown(), "1");
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(shown(), proposed);
    EXPECT_EQ(line->text(), QString::fromStdString(proposed));
    EXPECT_EQ(Data("cdsNotaFiscal").State(), DataSetState::Insert);

    // Cancelar asks only once the company was left: a question, if any, is answered yes.
    auto* answer = new QTimer;
    answer->setInterval(20);
    QObject::connect(answer, &QTimer::timeout, answer, [answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || !modal->isActiveWindow()) return;
        // The keys go where the window manager has put the focus.
        const QWidget* focus = QApplication::focusWidget();
        if (!focus || !(focus == modal || modal->isAncestorOf(focus))) return;
        answer->stop();
        QTest::keyClick(KeyTarget(), Qt::Key_Return);
    });
    answer->start();
    QWidget* cancel = WidgetOf("sbtCancelar");
    QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
    Settle();
    delete answer;
    EXPECT_EQ(Data("cdsNotaFiscal").State(), DataSetState::Browse);
}

// A click puts the focus (and the typing) in the control clicked; the record page scrolls to the focused
// control.
TEST_F(DesktopTest, AClickFocusesTheControlAndThePageScrollsToTheFocus) {
    BackToList(1);
    Key(Qt::Key_PageDown);
    ASSERT_EQ(ActivePage(), "tshFormulario");
    for (const char* name : {"dbeSerie", "dbeNumero", "dbeSerie"}) {
        QWidget* widget = WidgetOf(name);
        ASSERT_NE(widget, nullptr) << name;
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
        Settle();
        ASSERT_NE(Screen().ActiveControl(), nullptr);
        EXPECT_EQ(Screen().ActiveControl()->Name(), name);
        EXPECT_EQ(QApplication::focusWidget(), widget) << name;
    }
    Control& total = dynamic_cast<Control&>(Find("dbeVrNotaFisc"));
    Renderer().RunEvent([&] { total.SetFocus(); });
    Settle();
    QWidget* shown = WidgetOf("dbeVrNotaFisc");
    EXPECT_FALSE(shown->visibleRegion().isEmpty()) << "the focused total is scrolled out of sight";
}

TEST_F(DesktopTest, TheInstallmentsShowTheirTotalUnderTheGrid) {
    BackToList(1);
    Key(Qt::Key_PageDown);
    auto* bar = WidgetOf("pgcPadrao")->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    Settle();
    ASSERT_EQ(ActivePage(), "tshVencimento");
    auto* line = qobject_cast<QLabel*>(WidgetOf("lblTotalVenc"));
    ASSERT_NE(line, nullptr);
    // The first posting's two installments of 2.231,75.
    EXPECT_EQ(line->text().toStdString(), "Total das parcelas: 4.463,50");
    EXPECT_FALSE(line->visibleRegion().isEmpty());
}

TEST_F(DesktopTest, TheFilterOpenedInTheMiddleOfTheHostWindow) {
    EXPECT_LE(std::abs(filterOffCentre.x()), 2);
    EXPECT_LE(std::abs(filterOffCentre.y()), 2);
}

TEST_F(DesktopTest, TheStatusBarShowsTheSessionTheFieldAndTheRecord) {
    auto* host = Renderer().ViewOf(MainForm()).Window();
    const auto label = [&](const char* name) {
        auto* l = host->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text().toStdString() : std::string("(none)");
    };
    BackToList(3);
    Key(Qt::Key_Down);
    EXPECT_EQ(label("statusSession"), "Operador: ADMIN  |  Filial: 0001");
    const int rows = Data("cdsRomaneioNF").RecordCount();
    EXPECT_EQ(label("statusPosition"), "Registro 4 de " + std::to_string(rows));
    EXPECT_FALSE(label("statusHint").empty());
}

// In a text of several lines Home and End keep to the caret's line, Ctrl+Home and Ctrl+End go to the ends of
// the whole text, as the keys of a keyboard reach it; the widget's caret stands where typing goes.
TEST_F(DesktopTest, HomeAndEndInAMemoKeepToTheLine) {
    Form& notes = App().CreateForm<Form>();
    notes.SetName("frmNotas");
    notes.SetBounds(120, 120, 300, 160);
    auto& memo = notes.Add<Memo>("memNotas");
    memo.SetBounds(8, 8, 280, 140);
    memo.SetText("ab\ncd\nef");
    Renderer().RunEvent([&] {
        notes.Show();
        memo.SetFocus();
    });
    QWidget* frame = Renderer().ViewOf(notes).Frame();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame, 3000));
    auto* text = qobject_cast<QPlainTextEdit*>(Renderer().ViewOf(notes).ViewOf(memo)->Widget());
    ASSERT_NE(text, nullptr);
    struct Step {
        const char* what;
        Stroke key;
        size_t caret;
    };
    const Step steps[] = {
        {"Ctrl+End", {Qt::Key_End, Qt::ControlModifier}, 8},
        {"Home on the last line", {Qt::Key_Home}, 6},
        {"Ctrl+Home", {Qt::Key_Home, Qt::ControlModifier}, 0},
        {"End on the first line", {Qt::Key_End}, 2},
    };
    for (const Step& step : steps) {
        Key(step.key.key, step.key.modifiers);
        EXPECT_EQ(memo.Caret(), step.caret) << step.what;
        EXPECT_EQ(text->textCursor().position(), static_cast<int>(step.caret)) << step.what;
    }
    Type(QStringLiteral("x"));
    EXPECT_EQ(memo.Text(), "abx\ncd\nef");
    Renderer().RunEvent([&] { App().DestroyForm(notes); });
    Settle();
}

// The demo's postings as the clerk reads them: nothing cut, covered or out of its place, as designed and
// maximised.
TEST_F(DesktopTest, TheListAndTheRecordShowEveryValueWhole) {
    const auto faults = [&] {
        Settle(100);
        std::string lines;
        for (const std::string& fault : qtui::ShownLayoutFaults(Renderer().ViewOf(Screen())))
            lines += fault + "\n";
        return lines;
    };
    const auto maximise = [&](bool on) {
        Renderer().RunEvent(
            [&] { Screen().SetWindowState(on ? WindowState::Maximized : WindowState::Normal); });
    };
    for (const bool maximised : {false, true}) {
        const char* size = maximised ? ", maximised" : ", as designed";
        maximise(maximised);
        BackToList(1);
        EXPECT_EQ(faults(), "") << "list" << size;
        Key(Qt::Key_PageDown);
        ASSERT_EQ(ActivePage(), "tshFormulario");
        EXPECT_EQ(faults(), "") << "record page" << size;
        // The navigator and the screen code stay at the right end of the button bar.
        QWidget* code = WidgetOf("lblCodTela");
        EXPECT_GE(code->x() + code->width(), code->parentWidget()->width() - 16) << size;
    }
    maximise(false);
}

// Pictures of the list, the record page and the filter, as designed and maximised, to be looked at.
TEST_F(DesktopTest, PicturesOfTheScreenAsDesignedAndMaximised) {
    const auto picture = [&](const std::string& name) {
        Settle(150);
        EXPECT_TRUE(Renderer().ScreenshotScreen(Picture(name))) << name;
    };
    const auto maximise = [&](Form& form, bool on) {
        Renderer().RunEvent([&] { form.SetWindowState(on ? WindowState::Maximized : WindowState::Normal); });
    };
    picture("desktop_lista.png");
    Key(Qt::Key_PageDown);
    picture("desktop_registro.png");
    maximise(Screen(), true);
    picture("desktop_registro_max.png");
    BackToList();
    picture("desktop_lista_max.png");
    maximise(Screen(), false);

    WhenModal([&](QWidget&) {
        Form* filter = App().ActiveForm();
        ASSERT_NE(filter, nullptr);
        picture("desktop_filtro_tela.png");
        // Without a window manager nothing maximises a top-level window: it is given the screen instead.
        Renderer().ViewOf(*filter).Frame()->setGeometry(0, 0, 1280, 800);
        Settle(150);
        EXPECT_TRUE(Renderer().Screenshot(*filter, Picture("desktop_filtro_max.png")));
        Key(Qt::Key_Escape);
    });
    QWidget* button = WidgetOf("sbtFiltro");
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    Settle();
    EXPECT_EQ(App().ActiveForm(), &Screen());
}

} // namespace
} // namespace dfe::desktop
