// Deleting a posting from the screen: the delete command's checks in their order, the server's deletion,
// and what its refusals become for the clerk.
#include "dfe11000/closing/deletion_rules.h"
#include "purchase_script.h"

#include "platform/net/closing_calls.h"
#include "platform/ui/scenario_driver.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace dfe::dfe11000 {
namespace {

// Fixture for deleting a posting. Form() dereferences the module's form pointer, so it is called
// only after a script has opened the screen, either by closing a purchase or through ListOn.
class DeletionTest : public testing::PurchaseTest {
protected:
    TfrmLancNFEntrada& Form() { return *Cli_dfe11000().frmLancNFEntrada; }
    // Closes the typed purchase and gives its number.
    std::string ClosedPurchase() {
        // The purchase is typed and closed with "expect no-message", so the script fails if any
        // dialog appears. The number then read from the list row is compared by callers with
        // "NOVOCODIGO" to know that the server really numbered it.
        Script(std::string(testing::kPurchase) + "click sbtConfirmar\nexpect no-message\n");
        return Form().data.cdsRomaneioNF.FieldByName("NRLANCTONF").AsString();
    }
    // The fixed branch's list, positioned on a demo posting.
    void ListOn(const std::string& number) {
        // Opens the module, confirms the branch and waits for the list page, then moves the list
        // cursor to the demo posting the case deletes.
        Script("open DFE11000\nclick sbtConfirma\nexpect page pgcPadrao tshFolhaDados\n");
        ASSERT_TRUE(Form().data.cdsRomaneioNF.Locate("NRLANCTONF", Variant(number)));
    }
    void Delete() {
        // Runs the delete command's click the way the application runs it. Questions and errors
        // then go to the `dialogs` recorder, so a caller must queue the Excl_Lanc answer first
        // unless the refusal comes before the question.
        app.Dispatch([this] { Form().Deletion().sbtExcluirClick(); });
    }
};

TEST_F(DeletionTest, AClosedPurchaseDeletedLeavesTheListAndTheDatabase) {
    const std::string number = ClosedPurchase();
    ASSERT_NE(number, "NOVOCODIGO");
    // The row count is taken before the deletion, so the list can be checked to lose exactly one
    // row.
    const int listed = Form().data.cdsRomaneioNF.RecordCount();
    // The answer is queued before the click, so the confirmation Excl_Lanc finds it when it
    // appears.
    Script(
        "answer yes Excl_Lanc\nclick sbtExcluir\nexpect page pgcPadrao tshFolhaDados\nexpect no-message\n");
    EXPECT_EQ(Form().data.cdsRomaneioNF.RecordCount(), listed - 1);
    EXPECT_FALSE(Form().data.cdsRomaneioNF.Locate("NRLANCTONF", Variant(number)));
    // Every table the closing filled must be left without rows for the number; the table name is
    // streamed so a failure says which one.
    for (const char* table : {"NOTAFISCAL", "ITEMPRODUTO", "CONTAPAGAR", "TITULOPAGAR", "LIVROENTRADA"})
        EXPECT_EQ(Count(table, number), 0) << table;
    EXPECT_EQ(Calls("DeletaNotaFiscal"), 1);
}

TEST_F(DeletionTest, NoToTheQuestionDeletesNothingAndForgetsTheRelease) {
    const std::string number = ClosedPurchase();
    // Set as if a release had been granted; answering no must reset it, and nothing reaches the
    // server.
    Cli_dfe11000().boAltLiberacao = true;
    Script("answer no Excl_Lanc\nclick sbtExcluir\nexpect no-message\n");
    EXPECT_FALSE(Cli_dfe11000().boAltLiberacao);
    EXPECT_EQ(Count("NOTAFISCAL", number), 1);
    EXPECT_EQ(Calls("DeletaNotaFiscal"), 0);
}

TEST_F(DeletionTest, AQualityOccurrenceRefusesBeforeTheQuestion) {
    // Demo posting 0000000008 has a service occurrence. No answer is queued, because the refusal
    // comes before Excl_Lanc: exactly one error and no server call prove it.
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
    // The same posting gets both a processing sample and a remittance relation; the error the
    // clerk ends on is the sample's.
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
    // IDPERMESTNEG "S" lets the branch accept negative stock.
    lookups_->Execute("UPDATE PARAMDFE SET IDPERMESTNEG = 'S' WHERE CDFILIAL = '0001'");
    const std::string number = ClosedPurchase();
    // The goods left the stock meanwhile.
    lookups_->Execute("UPDATE SALDOESTOQUE SET QTSALDO = QTSALDO - 15 WHERE CDFILIAL = '0001'");
    // Two server calls: the first deletion is refused for negative stock, and after the clerk
    // answers OpcExc the second one deletes.
    Script("answer yes Excl_Lanc\nanswer 10 OpcExc\nclick sbtExcluir\nexpect page pgcPadrao tshFolhaDados\n");
    EXPECT_EQ(Calls("DeletaNotaFiscal"), 2);
    EXPECT_EQ(Count("NOTAFISCAL", number), 0);
}

TEST_F(DeletionTest, NegativeStockWithoutPermissionListsTheProducts) {
    // Without the permission the clerk gets Del_Est_Irreg and stays on the record page with the
    // errors button enabled. The single irregular product is listed in cdsProdIrreg, and the
    // posting stays.
    const std::string number = ClosedPurchase();
    lookups_->Execute("UPDATE SALDOESTOQUE SET QTSALDO = QTSALDO - 15 WHERE CDFILIAL = '0001'");
    Script("answer yes Excl_Lanc\nclick sbtExcluir\nexpect message Del_Est_Irreg\nexpect page pgcPadrao "
           "tshFormulario\nexpect enabled sbtErros\n");
    EXPECT_EQ(Form().data.cdsProdIrreg.RecordCount(), 1);
    EXPECT_EQ(Count("NOTAFISCAL", number), 1);
}

TEST_F(DeletionTest, AnUnexpectedFailureShowsItsDetailOnceAndEnds) {
    lookups_->Execute("UPDATE PARAMDFE SET IDPERMESTNEG = 'S' WHERE CDFILIAL = '0001'");
    // The fake server answers with rows in the closing row fields' layout. OCORR_ERRO carries the
    // detail "disco cheio", and the XPTO row after it is not shown: exactly one error, with that
    // detail, is expected.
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
    // Demo posting 0000000010 is a monthly base. Deletion asks BaseCalcMensal once and hands over
    // to the Ger41300 module instead of calling DeletaNotaFiscal.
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
    // Posting 6 is set to "R" and SITUACAONFE holds "A" for this key. The record page still shows
    // "R"; the delete refreshes NOTAFISCAL to "A" from that table, then refuses without calling
    // the server.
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

// The server's reasons, each row as the walk reads it: the message the clerk is stopped with.
struct ReasonCase {
    const char* name;
    // Only the leading columns are written; the test pads each row with empty strings to the six
    // values of the answer.
    std::vector<std::vector<std::string>> rows; // CDERRO, CDOBJETO, CDOBJETO2, CDOBJETO3
    const char* shown;
};

// The answer's objects fill the message in order. For "remittance" the objects are branch 0002,
// posting 0000000004 and date 02/12/2026. For "origin", CDOBJETO "01Compra para comercialização"
// is split into type 01 and name "Compra para comercialização", while CDOBJETO2 gives the number.
// A bare "01" leaves the parentheses empty, and the branch in CDOBJETO3 does not appear in the
// text.
const ReasonCase kReasons[] = {
    {"audit", {{"Nao_Excl"}}, "Existe análise/auditoria para a nota fiscal selecionada."},
    {"issued", {{"Nota_Emit"}}, "Operação Bloqueada!Nota fiscal emitida ou aprovada."},
    {"approved", {{"Lanc_Aprov"}}, "Operação bloqueada. Nota Fiscal está aprovada ou transmitida."},
    {"remittance",
     {{"REMRELAC", "0002", "0000000004", "02/12/2026"}},
     "Operação bloqueada! Nota fiscal relacionada a nota fiscal de remessa filial 0002, lançamento "
     "0000000004 e "
     "data 02/12/2026."},
    {"storage return",
     {{"NF_LancAG"}},
     "Operação Bloqueada! Existe uma nota fiscal de retorno de armazenagem associada. A mesma deverá ser "
     "excluída para que seja possível efetuar alteração/exclusão."},
    // A row of the integrated period anywhere in the answer stops at the first row outside the table.
    {"integrated period",
     {{"XPTO"}, {"DFE11000_7", "0001", "10/12/2026"}},
     "Data de entrada fora do período contábil de integração."},
    {"stock period",
     {{"LIB00200_2", "0001"}},
     "Implantação (último lançamento do dia) já realizada para a data informada."},
    {"origin",
     {{"bloq_orig", "01Compra para comercialização", "0000000006", "0001"}},
     "Operação bloqueada. Nota fiscal não pode ser excluída pois existe a nota de nº 0000000006 do tipo de "
     "operação 01 (Compra para comercialização) que tem esta nota como origem."},
    {"origin without a name",
     {{"bloq_orig", "01", "0000000006"}},
     "Operação bloqueada. Nota fiscal não pode ser excluída pois existe a nota de nº 0000000006 do tipo de "
     "operação 01 () que tem esta nota como origem."},
    // Codes outside the table only: taken as a stock irregularity with no product.
    {"unknown codes",
     {{"XPTO"}, {"ABC"}},
     "Não foi possível deletar a nota fiscal: alguns itens gerariam valores "
     "negativos para o estoque caso fossem excluídos."},
};

class DeletionReasons : public DeletionTest, public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(DeletionReasons, StopWithTheirMessage) {
    const ReasonCase& c = GetParam();
    Answer("DeletaNotaFiscal", [&c](const net::RpcRequest&) -> std::optional<Variant> {
        Packet p;
        for (std::string_view name : net::kClosingRowFields)
            p.fields.push_back({std::string(name), FieldType::String, 250});
        for (std::vector<std::string> row : c.rows) {
            // Pads the row to six values, the width the failure test above also sends.
            row.resize(6);
            std::vector<Variant> values;
            for (const std::string& v : row)
                values.push_back(Variant(v));
            p.rows.push_back({RowStatus::Unmodified, values, {}});
        }
        return Variant(ToDataPacket(p));
    });
    ListOn("0000000006");
    dialogs.ExpectQuestion("Excl_Lanc").Answer(mr::Yes);
    Delete();
    ASSERT_EQ(dialogs.Errors().size(), 1u) << dialogs.Describe();
    EXPECT_EQ(dialogs.Errors()[0].text, c.shown);
    // No case lists an irregular product, not even "unknown codes", which is taken as a stock
    // irregularity without one.
    EXPECT_EQ(Form().data.cdsProdIrreg.RecordCount(), 0);
    EXPECT_EQ(Count("NOTAFISCAL", "0000000006"), 1);
}

// Test names may hold only letters, digits and underscores, so every other character becomes "_":
// "storage return" gives "storage_return", and "issuer's" would give "issuer_s". The cast to
// unsigned char keeps isalnum defined for bytes above 127.
std::string ReasonName(const ::testing::TestParamInfo<ReasonCase>& param) {
    std::string name = param.param.name;
    std::replace_if(
        name.begin(), name.end(), [](char ch) { return !isalnum(static_cast<unsigned char>(ch)); }, '_');
    return name;
}

// One test instance for each entry of kReasons.
INSTANTIATE_TEST_SUITE_P(Each, DeletionReasons, ::testing::ValuesIn(kReasons), ReasonName);

} // namespace
} // namespace dfe::dfe11000
