/*
 * Drives the Qt dialog service through real modal windows. A ModalClicker timer waits for the next
 * modal widget, records its title and button captions, and clicks the named button, so the
 * blocking call under test can return. The tests check answers from message boxes, custom
 * questions and multi-select lists. They also cover modal forms with a close query, nested busy
 * cursors, and the answers given once the renderer has quit.
 */
#include "qt_fixture.h"

#include "qtui/qt_dialogs.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace dfe::qtui {
namespace {

// Once the next modal window is up, reads its button captions and presses the one named.
class ModalClicker {
public:
    void Press(const QString& caption) {
        caption_ = caption;
        // The dialog call blocks until its window closes, so a timer polls every 5 ms and deletes
        // itself only once a modal widget appears.
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            timer->stop();
            timer->deleteLater();
            for (auto* button : modal->findChildren<QAbstractButton*>()) {
                // Captions carry their mnemonic: the clerk reads them without it.
                const QString shown = QString(button->text()).remove(QLatin1Char('&'));
                if (!shown.isEmpty()) captions.push_back(shown);
                if (shown == caption_) pressed = button;
            }
            title = modal->windowTitle();
            if (auto* list = modal->findChild<QListWidget*>())
                list->item(list->count() - 1)->setCheckState(Qt::Checked);
            if (pressed) pressed->click();
        });
        timer->start();
    }

    QStringList captions;
    QString title;
    QAbstractButton* pressed = nullptr;

private:
    QString caption_;
};

class QtDialogsTest : public QtTest {
protected:
    QtDialogsTest() { app.SetDialogs(&qtDialogs); }
    QtDialogs qtDialogs{renderer};
    ModalClicker clicker;
};

TEST_F(QtDialogsTest, QuestionsAnswerWithTheButtonPressed) {
    clicker.Press("Não");
    EXPECT_EQ(qtDialogs.Confirm("Excluir o lançamento?"), mr::No);
    EXPECT_EQ(clicker.captions, (QStringList{"Sim", "Não"}));
    EXPECT_EQ(clicker.title, "Confirmação");

    // Resetting the clicker clears the captions, title and pressed button from the previous round;
    // the earlier timer has already stopped.
    clicker = {};
    clicker.Press("Cancelar");
    EXPECT_EQ(qtDialogs.ShowMessage({"", "Continuar?", DialogType::Warning, mb::Ok | mb::Cancel, "Aviso"}),
              mr::Cancel);
    EXPECT_EQ(clicker.captions, (QStringList{"OK", "Cancelar"}));

    clicker = {};
    clicker.Press("Manter");
    EXPECT_EQ(
        qtDialogs.AskCustom({"", "O que fazer?", {"Descartar", "Manter"}, DialogType::Confirmation, ""}),
        kFirstCustomAnswer + 1);
}

TEST_F(QtDialogsTest, MultipleChoiceReturnsTheCheckedCodesOrNothing) {
    MultiSelectRequest request{"Filiais", {{"0001", "Matriz"}, {"0002", "Filial Campinas"}}, {"0001"}};
    clicker.Press("OK"); // the clicker also checks the last row
    auto chosen = qtDialogs.SelectMany(request);
    ASSERT_TRUE(chosen.has_value());
    // The result holds the preselected "0001" plus the row the clicker checked.
    EXPECT_EQ(*chosen, (std::vector<std::string>{"0001", "0002"}));

    clicker = {};
    clicker.Press("Cancelar");
    EXPECT_FALSE(qtDialogs.SelectMany(request).has_value());
}

TEST_F(QtDialogsTest, ModalFormEndsWithItsButtonsResult) {
    auto& dialog = app.CreateForm<Form>();
    dialog.SetName("frmPergunta");
    dialog.SetBounds(100, 100, 240, 120);
    auto& ok = dialog.Add<Button>("btnOk");
    ok.SetCaption("Confirmar");
    ok.SetModalResult(mr::Ok);
    ok.SetBounds(8, 8, 90, 26);
    bool refuseClose = true;
    dialog.OnCloseQuery = [&](Form&, bool& canClose) { canClose = !refuseClose; };

    int result = mr::None;
    // First press: the close query refuses and the session goes on; second press ends it.
    QTimer::singleShot(10, [&] {
        Click(WidgetOf(ok));
        EXPECT_TRUE(dialog.IsModal());
        refuseClose = false;
        Click(WidgetOf(ok));
    });
    renderer.RunEvent([&] { result = dialog.ShowModal(); });
    EXPECT_EQ(result, mr::Ok);
    EXPECT_FALSE(dialog.Visible());
    // Both the form and its Qt frame are hidden once the run ends.
    EXPECT_FALSE(renderer.ViewOf(dialog).Frame()->isVisible());
}

TEST_F(QtDialogsTest, BusyIndicatorNestsAndAlwaysGoesAway) {
    {
        BusyScope outer(app.Dialogs(), "Conectando");
        EXPECT_EQ(qtDialogs.BusyDepth(), 1);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        try {
            BusyScope inner(app.Dialogs());
            EXPECT_EQ(qtDialogs.BusyDepth(), 2);
            throw std::runtime_error("falha do servidor");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(qtDialogs.BusyDepth(), 1);
    }
    EXPECT_EQ(qtDialogs.BusyDepth(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // HideBusy at depth zero keeps the depth at zero.
    qtDialogs.HideBusy(); // one too many is ignored
    EXPECT_EQ(qtDialogs.BusyDepth(), 0);
}

TEST_F(QtDialogsTest, AfterQuitQuestionsGiveTheirCancelAnswer) {
    renderer.Quit();
    // After Quit no window opens: Confirm gives No, AskCustom gives the second button's answer,
    // and ShowModal gives Cancel.
    EXPECT_EQ(qtDialogs.Confirm("Sair?"), mr::No);
    EXPECT_EQ(qtDialogs.AskCustom({"", "?", {"A", "B"}, DialogType::Confirmation, ""}),
              kFirstCustomAnswer + 1);
    auto& dialog = app.CreateForm<Form>();
    EXPECT_EQ(dialog.ShowModal(), mr::Cancel);
}

} // namespace
} // namespace dfe::qtui
