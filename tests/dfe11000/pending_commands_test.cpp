/*
 * Checks that each command of the entry screen answers a click. Commands still pending show a
 * not-available dialog that names their caption, and the freight toggle refuses without changing
 * its state. A button that only carries a menu drops that menu down, and no menu leaf or speed
 * button is left without a click handler. Run clears the dialog records before dispatching, so
 * each check reads only the dialog that one click produced.
 */
#include "module_fixture.h"

#include "dfe11000/module/pending.h"
#include "platform/ui/button.h"
#include "platform/ui/menu.h"
#include "support/btn_pesquisa.h"

namespace dfe::dfe11000 {
namespace {

// Depth-first search through ownership. The owner's direct lookup is tried first, then each owned
// component's subtree; it returns the first match, or nullptr when no descendant has the name.
Component* Deep(const Component& owner, const std::string& name) {
    if (Component* c = owner.FindComponent(name)) return c;
    for (Component* c : owner.Components())
        if (Component* found = Deep(*c, name)) return found;
    return nullptr;
}

class PendingCommands : public testing::ModuleTest {
protected:
    void SetUp() override { form = &Open(); }

    // Runs a command as the clerk's click does, whatever its enabled state.
    void Run(Component& command) {
        dialogs.ClearRecords();
        // Menu items and controls keep OnClick on different types, so the command is cast to
        // whichever one it is. Casting to a reference throws std::bad_cast if it is neither.
        NotifyEvent& onClick = dynamic_cast<MenuItem*>(&command) ? dynamic_cast<MenuItem&>(command).OnClick
                                                                 : dynamic_cast<Control&>(command).OnClick;
        ASSERT_TRUE(onClick) << command.Name() << " does nothing";
        // Calling the handler directly, rather than through Click, bypasses the enabled check.
        // This is how a disabled command can still be tested.
        app.Dispatch([&] { onClick(command); });
    }

    TfrmLancNFEntrada* form = nullptr;
};

// A command not built yet says so by its name, never nothing.
TEST_F(PendingCommands, EachCommandNotBuiltYetSaysSo) {
    const std::pair<const char*, const char*> commands[] = {
        {"mnuImportaNFe", "Importar NF-e"},
        {"sbtImportaNFe", "Importar NF-e"},
        {"mnuImportaAF", "Importar AF"},
        {"mnuImprimir", "Impressão"},
        {"sbtImprimir", "Impressão"},
        {"mnuGeraSaida", "Gerar NF Saída"},
        {"sbtGeraSaida", "Gerar Saída"},
        {"mnuConheTransp", "Conhecimento de Transporte"},
        {"mnuConsisteAF", "Consistir AF"},
        {"sbtConsisteAF", "Consistir AF"},
        {"mnuEspelhoNF", "Espelho de Notas Fiscais de Entrada"},
        {"mnuEtiqProd", "Etiqueta de Produtos"},
        {"mnuGerarNFId", "Replicar Documento"},
        {"mnuGerarNF", "Copiar Nota Fiscal"},
        {"mnuConfigImpressora", "Configurar Impressora"},
    };
    // Each pair is a component name and the caption that must open its message. Menu and button
    // twins of one command may carry different captions, as mnuGeraSaida and sbtGeraSaida do.
    for (const auto& [name, caption] : commands) {
        Component* command = Deep(*form, name);
        ASSERT_NE(command, nullptr) << name;
        Run(*command);
        const DialogRecord* shown = dialogs.Last();
        ASSERT_NE(shown, nullptr) << name << " said nothing";
        EXPECT_EQ(shown->code, kNotAvailableCode) << name;
        EXPECT_EQ(shown->text, std::string(caption) + ": operação ainda não disponível nesta versão.")
            << name;
    }
}

TEST_F(PendingCommands, TheFreightToggleKeepsItsStateWhenItSaysSo) {
    SpeedButton& toggle = *form->ui.sbtConheTransp;
    // The state is read before the click, so the check holds whichever way the toggle started.
    const bool down = toggle.Down();
    app.Dispatch([&] { toggle.Click(); });
    EXPECT_EQ(toggle.Down(), down);
    EXPECT_TRUE(dialogs.Shown(kNotAvailableCode));
}

TEST_F(PendingCommands, AButtonThatOnlyHoldsAMenuDropsItDown) {
    SpeedButton& replicate = *form->ui.sbtReplicDoc;
    app.Dispatch([&] { replicate.Click(); });
    // The popup must be anchored to the button that was clicked, and no not-available dialog may
    // appear alongside it.
    EXPECT_EQ(form->ui.pmnReplicDoc->PopupAnchor(), &replicate);
    EXPECT_FALSE(dialogs.Shown(kNotAvailableCode));
}

// No menu item or command button of the screen is left without something to say.
TEST_F(PendingCommands, NoCommandOfTheScreenDoesNothing) {
    // Submenus are walked recursively and only leaves need a handler. Items captioned "-" are
    // separators and are exempt.
    std::function<void(const std::vector<MenuItem*>&)> items = [&](const std::vector<MenuItem*>& list) {
        for (MenuItem* item : list) {
            if (!item->Items().empty()) {
                items(item->Items());
            } else if (item->Caption() != "-") {
                EXPECT_TRUE(item->OnClick) << item->Name();
            }
        }
    };
    for (Component* c : form->Components())
        if (auto* menu = dynamic_cast<MenuRoot*>(c)) items(menu->Items());
    std::function<void(const Container&)> buttons = [&](const Container& container) {
        for (Control* child : container.Children()) {
            if (auto* inner = dynamic_cast<const Container*>(child)) buttons(*inner);
            if (auto* button = dynamic_cast<SpeedButton*>(child)) {
                // TBtnPesquisa buttons pass without an OnClick of their own; every other speed
                // button, at any nesting depth, needs one.
                EXPECT_TRUE(button->OnClick || dynamic_cast<support::TBtnPesquisa*>(button))
                    << button->Name();
            }
        }
    };
    buttons(*form);
}

} // namespace
} // namespace dfe::dfe11000
