// Deleting a posting from the screen: the delete command's checks in their order, the server's deletion,
// and what its refusals become for the clerk.
#include "dfe11000/closing/deletion_rules.h"
#include "module_fixture.h"
#include "purchase_script.h"

#include "platform/net/closing_calls.h"
#include "platform/ui/scenario_driver.h"

#include <sstream>
#include <string>

namespace dfe::dfe11000 {
namespace {

class DeletionTest : public testing::ModuleTest {
protected:
    // Runs the scenario lines; the transcript is the failure's message.
    void Script(const std::string& lines) {
        support::zymora::LocalContext().fixedBranch = true;
        std::ostringstream out;
        ScenarioDriver driver(app, out);
        driver.SetScreenOpener([this](const std::string&) { Open(); });
        const ScenarioResult result = driver.Run(lines);
        ASSERT_TRUE(result.passed) << out.str();
    }
    int64_t Count(const std::string& table, const std::string& number) {
        return lookups_
            ->Query("SELECT COUNT(*) FROM " + table + " WHERE CDFILIAL = '0001' AND NRLANCTONF = :P_NR",
                    {{"P_NR", Variant(number)}})
            .rows[0]
            .values[0]
            .AsInteger();
    }
    TfrmLancNFEntrada& Form() { return *Cli_dfe11000().frmLancNFEntrada; }
    // Closes the typed purchase and gives its number.
    std::string ClosedPurchase() {
        Script(std::string(testing::kPurchase) + "click sbtConfirmar\nexpect no-message\n");
        return Form().data.cdsRomaneioNF.FieldByName("NRLANCTONF").AsString();
    }
    // The fixed branch's list, positioned on a demo posting.
    void ListOn(const std::string& number) {
        Script("open DFE11000\nclick sbtConfirma\nexpect page pgcPadrao tshFolhaDados\n");
        ASSERT_TRUE(Form().data.cdsRomaneioNF.Locate("NRLANCTONF", Variant(number)));
    }
    void Delete() {
        app.Dispatch([this] { Form().Deletion().sbtExcluirClick(); });
    }
};

TEST_F(DeletionTest, AClosedPurchaseDeletedLeavesTheListAndTheDatabase) {
    const std::string number = ClosedPurchase();
    ASSERT_NE(number, "NOVOCODIGO");
    const int listed = Form().data.cdsRomaneioNF.RecordCount();
    Script(
        "answer yes Excl_Lanc\nclick sbtExcluir\nexpect page pgcPadrao tshFolhaDados\nexpect no-message\n");
    EXPECT_EQ(Form().data.cdsRomaneioNF.RecordCount(), listed - 1);
    EXPECT_FALSE(Form().data.cdsRomaneioNF.Locate("NRLANCTONF", Variant(number)));
    for (const char* table : {"NOTAFISCAL", "ITEMPRODUTO", "CONTAPAGAR", "TITULOPAGAR", "LIVROENTRADA"})
        EXPECT_EQ(Count(table, number), 0) << table;
    EXPECT_EQ(Calls("DeletaNotaFiscal"), 1);
}

TEST_F(DeletionTest, NoToTheQuestionDeletesNothingAndForgetsTheRelease) {
    const std::string number = ClosedPurchase();
    Cli_dfe11000().boAltLiberacao = true;
    Script("answer no Excl_Lanc\nclick sbtExcluir\nexpect no-message\n");
    EXPECT_FALSE(Cli_dfe11000().boAltLiberacao);
    EXPECT_EQ(Count("NOTAFISCAL", number), 1);
    EXPECT_EQ(Calls("DeletaNotaFiscal"), 0);
}

TEST_F(DeletionTest, AQualityOccurrenceRefusesBeforeTheQuestion) {
    ListOn("0000000008");
    Delete();
    ASSERT_EQ(dialogs.Errors().size(), 1u) << dialogs.Describe();
    EXPECT_EQ(
        dialogs.Errors()[0].text,
        "Nota fiscal não pode ser excluída! Existe ocorrência de atendimento (0000000412) para esta nota.");
    EXPECT_EQ(Calls("DeletaNotaFiscal"), 0);
    EXPECT_EQ(Count("NOTAFISCAL", "0000000008"), 1);
}

TEST_F(DeletionTest, TheServersReasonStopsWithItsMessage) {
    lookups_->Execute(
        "INSERT INTO AMOSTRAPROC (CDFILIAL, NRLANCTONF, NRAMOSTRA) VALUES ('0001', '0000000006', 'A1')");
    lookups_->Execute(
        "INSERT INTO NFRELACREMESSA (CDFILIAL, NRLANCTONF, CDFILREMESSA, NRLANCREMESSA, DTREMESSA)"
        " VALUES ('0001', '0000000006', '0002', '0000000004', '2026-12-02')");
    ListOn("0000000006");
    dialogs.ExpectQuestion("Excl_Lanc").Answer(mr::Yes);
    Delete();
    ASSERT_FALSE(dialogs.Errors().empty()) << dialogs.Describe();
    EXPECT_EQ(dialogs.Errors().back().text, "Existe amostra de processamento cadastrada para a NF.");
    EXPECT_EQ(Count("NOTAFISCAL", "0000000006"), 1);
}

TEST_F(DeletionTest, NegativeStockIsOfferedForReleaseWhereTheBranchPermitsIt) {
    lookups_->Execute("UPDATE PARAMDFE SET IDPERMESTNEG = 'S' WHERE CDFILIAL = '0001'");
    const std::string number = ClosedPurchase();
    // The goods left the stock meanwhile.
    lookups_->Execute("UPDATE SALDOESTOQUE SET QTSALDO = QTSALDO - 15 WHERE CDFILIAL = '0001'");
    Script("answer yes Excl_Lanc\nanswer 10 OpcExc\nclick sbtExcluir\nexpect page pgcPadrao tshFolhaDados\n");
    EXPECT_EQ(Calls("DeletaNotaFiscal"), 2);
    EXPECT_EQ(Count("NOTAFISCAL", number), 0);
}

TEST_F(DeletionTest, NegativeStockWithoutPermissionListsTheProducts) {
    const std::string number = ClosedPurchase();
    lookups_->Execute("UPDATE SALDOESTOQUE SET QTSALDO = QTSALDO - 15 WHERE CDFILIAL = '0001'");
    Script("answer yes Excl_Lanc\nclick sbtExcluir\nexpect message Del_Est_Irreg\nexpect page pgcPadrao "
           "tshFormulario\nexpect enabled sbtErros\n");
    EXPECT_EQ(Form().data.cdsProdIrreg.RecordCount(), 1);
    EXPECT_EQ(Count("NOTAFISCAL", number), 1);
}

TEST_F(DeletionTest, AnUnexpectedFailureShowsItsDetailOnceAndEnds) {
    lookups_->Execute("UPDATE PARAMDFE SET IDPERMESTNEG = 'S' WHERE CDFILIAL = '0001'");
    Answer("DeletaNotaFiscal", [](const net::RpcRequest&) -> std::optional<Variant> {
        Packet p;
        for (std::string_view name : net::kClosingRowFields)
            p.fields.push_back({std::string(name), FieldType::String, 250});
        for (const char* code : {"OCORR_ERRO", "XPTO"})
            p.rows.push_back(
                {RowStatus::Unmodified,
                 {Variant(code), Variant("disco cheio"), Variant(""), Variant(""), Variant(""), Variant("")},
                 {}});
        return Variant(ToDataPacket(p));
    });
    ListOn("0000000006");
    dialogs.ExpectQuestion("Excl_Lanc").Answer(mr::Yes);
    Delete();
    ASSERT_EQ(dialogs.Errors().size(), 1u) << dialogs.Describe();
    EXPECT_EQ(dialogs.Errors()[0].detail, "disco cheio");
    EXPECT_EQ(Calls("DeletaNotaFiscal"), 1);
    EXPECT_EQ(Count("NOTAFISCAL", "0000000006"), 1);
}

TEST_F(DeletionTest, AMonthlyBaseGoesToItsModuleAndIsNotDeletedHere) {
    ListOn("0000000010");
    dialogs.ExpectQuestion("Excl_Lanc").Answer(mr::Yes);
    Delete();
    // Outside the host the module cannot open, and the clerk is told so.
    ASSERT_FALSE(dialogs.Errors().empty()) << dialogs.Describe();
    EXPECT_NE(dialogs.Errors().back().text.find("Ger41300"), std::string::npos);
    EXPECT_EQ(Calls("BaseCalcMensal"), 1);
    EXPECT_EQ(Calls("DeletaNotaFiscal"), 0);
}

TEST_F(DeletionTest, AnNfeAwaitingTheAuthorityIsRefreshedAndBlocked) {
    const std::string key = "35261211222333000181550010000123981202612089";
    lookups_->Execute(
        "UPDATE NOTAFISCAL SET IDSTATUSNFE = 'R' WHERE CDFILIAL = '0001' AND NRLANCTONF = '0000000006'");
    lookups_->Execute("INSERT INTO SITUACAONFE (NRACESSONFE, IDSTATUSNFE, DTATUALIZACAO) VALUES (:K, 'A',"
                      " '2026-12-10 09:00:00')",
                      {{"K", Variant(key)}});
    ListOn("0000000006");
    Script("click mnuFormulario\nexpect field cdsNotaFiscal.IDSTATUSNFE R\n");
    Delete();
    ASSERT_FALSE(dialogs.Errors().empty()) << dialogs.Describe();
    EXPECT_EQ(dialogs.Errors().back().text,
              "Operação Bloqueada! Nota Fiscal transmitida, aceita ou denegada eletronicamente.");
    EXPECT_EQ(lookups_
                  ->Query("SELECT IDSTATUSNFE FROM NOTAFISCAL WHERE CDFILIAL = '0001' AND NRLANCTONF ="
                          " '0000000006'")
                  .rows[0]
                  .values[0],
              Variant("A"));
    EXPECT_EQ(Calls("DeletaNotaFiscal"), 0);
}

} // namespace
} // namespace dfe::dfe11000
