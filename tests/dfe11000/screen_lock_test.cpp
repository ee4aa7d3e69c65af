// The screen lock of a posting: a replicated posting shown read-only but for its entry date, one that must
// equal its NF-e letting only the items' quantities be typed.
#include "module_fixture.h"

#include "platform/ui/scenario_driver.h"

#include <sstream>

namespace dfe::dfe11000 {
namespace {

class ScreenLockTest : public testing::ModuleTest {
protected:
    // The fixed branch's list, with the posting's record page shown.
    void ShowRecord(const std::string& number) {
        support::zymora::LocalContext().fixedBranch = true;
        std::ostringstream out;
        ScenarioDriver driver(app, out);
        driver.SetScreenOpener([this](const std::string&) { Open(); });
        ASSERT_TRUE(driver.Run("open DFE11000\nclick sbtConfirma\n").passed) << out.str();
        ASSERT_TRUE(Form().data.cdsRomaneioNF.Locate("NRLANCTONF", Variant(number)));
        std::ostringstream out2;
        ScenarioDriver record(app, out2);
        ASSERT_TRUE(record.Run("click mnuFormulario\nexpect page pgcPadrao tshFormulario\n").passed)
            << out2.str();
    }
    TfrmLancNFEntrada& Form() { return *Cli_dfe11000().frmLancNFEntrada; }
    int Tag(const char* field) { return Form().data.cdsItemProduto.FieldByName(field).Tag(); }
};

TEST_F(ScreenLockTest, AReplicatedPostingInBrowseKeepsOnlyItsEntryDateOpen) {
    ShowRecord("0000000008"); // replicated from Campinas
    PostingControls& ui = Form().ui;
    EXPECT_TRUE(Cli_dfe11000().boBloqueiaReplic);
    EXPECT_TRUE(ui.dbeSerie->ReadOnly());
    EXPECT_TRUE(ui.dbeNumero->ReadOnly());
    EXPECT_TRUE(ui.dbgItemProduto->ReadOnly());
    EXPECT_FALSE(ui.dbdEntrSaid->ReadOnly());
    EXPECT_FALSE(ui.btpSerieNF->Enabled());
    EXPECT_FALSE(ui.cbbFreteConta->Enabled());

    // Not browsed, it is not the replica's lock that applies.
    Form().data.cdsNotaFiscal.Edit();
    Form().Loader().BloqueiaNF(false);
    EXPECT_FALSE(Cli_dfe11000().boBloqueiaReplic);
    EXPECT_FALSE(ui.dbeSerie->ReadOnly());
    EXPECT_TRUE(ui.btpSerieNF->Enabled());
}

TEST_F(ScreenLockTest, APostingThatMustEqualItsNfeLetsOnlyQuantitiesBeTyped) {
    lookups_->Execute("UPDATE PARAMDFE SET IDGERNFIGUALXML = 'S' WHERE CDFILIAL = '0001'");
    ShowRecord("0000000006"); // generated from Serra Azul's NF-e
    PostingControls& ui = Form().ui;
    EXPECT_TRUE(ui.dbeSerie->ReadOnly());
    EXPECT_TRUE(ui.dbeChaveAcesso->ReadOnly());
    EXPECT_FALSE(ui.btpFornecedor->Enabled());
    EXPECT_FALSE(ui.dbgItemProduto->ReadOnly());
    EXPECT_EQ(Tag("QTITEMPROD"), 0);
    EXPECT_EQ(Tag("VRUNITITEM"), 1);
    EXPECT_EQ(Tag("CDPRODUTO"), 1);
}

TEST_F(ScreenLockTest, AKeyFromAnNfeLocksTheDocumentIdentityAlone) {
    lookups_->Execute("UPDATE PARAMDFE SET IDGERNFIGUALXML = 'N' WHERE CDFILIAL = '0001'");
    ShowRecord("0000000006");
    PostingControls& ui = Form().ui;
    for (Control* c : {static_cast<Control*>(ui.dbeSerie), static_cast<Control*>(ui.dbeNumero),
                       static_cast<Control*>(ui.dbeChaveAcesso), static_cast<Control*>(ui.dbdDtEmissao)})
        EXPECT_TRUE(c->ReadOnly()) << c->Name();
    EXPECT_FALSE(ui.btpSerieNF->Enabled());
    EXPECT_EQ(Tag("VRUNITITEM"), 0);
}

} // namespace
} // namespace dfe::dfe11000
