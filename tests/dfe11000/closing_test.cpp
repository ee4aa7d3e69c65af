// The product's main road as a clerk walks it: a purchase typed with its supplier, document, items and
// installments, closed with "Fechar NF"; the server's number reaches the list row, and the database holds the
// posting, its stock movements, payable titles and fiscal book lines.
#include "purchase_script.h"

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace dfe::dfe11000 {
namespace {

using ClosingTest = testing::PurchaseTest;

TEST_F(ClosingTest, APurchaseClosedIsStoredAsStockPayablesAndFiscalBook) {
    Script(std::string(testing::kPurchase) + "click sbtConfirmar\nexpect no-message\n");
    TfrmLancNFEntrada& form = *Cli_dfe11000().frmLancNFEntrada;
    const std::string number = form.data.cdsRomaneioNF.FieldByName("NRLANCTONF").AsString();
    ASSERT_NE(number, "NOVOCODIGO");
    EXPECT_EQ(form.data.cdsNotaFiscal.FieldByName("NRLANCTONF").AsString(), number);
    EXPECT_EQ(Count("NOTAFISCAL", number), 1);
    EXPECT_EQ(Count("ITEMPRODUTO", number), 1);
    EXPECT_EQ(Count("CONTAPAGAR", number), 2);
    EXPECT_EQ(Count("TITULOPAGAR", number), 2);
    EXPECT_EQ(Count("LIVROENTRADA", number), 1);
}

// What a new posting sends: the release codes of a first run, the apportionment of a posting without one,
// the stock window from the entry date to the processing date.
TEST_F(ClosingTest, ANewPostingSendsAFirstRunsArguments) {
    net::RpcRequest sent;
    Answer("FechaNotaFiscal", [&sent](const net::RpcRequest& request) -> std::optional<Variant> {
        sent = request;
        return std::nullopt; // the server closes it
    });
    Script(std::string(testing::kPurchase) + "click sbtConfirmar\nexpect no-message\n");
    ASSERT_EQ(sent.args.size(), 36u);
    EXPECT_EQ(sent.args[17].value.AsString(), "0");
    EXPECT_EQ(sent.args[29].value.AsString(), "N");
    EXPECT_EQ(sent.args[30].value.AsString(), "P");
    EXPECT_EQ(sent.args[35].value.AsString(), "S");
    EXPECT_EQ(sent.args[10].value.AsString(), "0001");
    EXPECT_FALSE(sent.args[0].value.IsNull()) << "the header's delta";
    EXPECT_FALSE(sent.args[9].value.IsNull()) << "all the items";
    EXPECT_LE(sent.args[13].value.AsDateTime(), sent.args[14].value.AsDateTime());
}

// A stock implantation made after the entry date is a warning: the first closing lists it, the clerk accepts
// it in the error dialog with "Fechar NF", and the second closing, carrying its release code, posts.
TEST_F(ClosingTest, AWarningAcceptedInTheErrorDialogClosesTheSecondTime) {
    lookups_->Execute("INSERT INTO IMPLANTESTQ (CDFILIAL, DTIMPLANT) VALUES ('0001', :P_DATA)",
                      {{"P_DATA", Variant(support::zymora::DataProc("0001").DatePart().AddDays(5))}});
    Script(std::string(testing::kPurchase) + R"(click sbtConfirmar
expect form frmErros
expect cell dbgErros 1 DSERRO "Implantação (último lançamento do dia) já realizada para a data informada."
click bbtOK
expect no-message
)");
    TfrmLancNFEntrada& form = *Cli_dfe11000().frmLancNFEntrada;
    const std::string number = form.data.cdsRomaneioNF.FieldByName("NRLANCTONF").AsString();
    ASSERT_NE(number, "NOVOCODIGO");
    EXPECT_EQ(Count("NOTAFISCAL", number), 1);
    EXPECT_EQ(Count("LIVROENTRADA", number), 1);
}

// A branch that asks the NF-e information panel before closing an electronic document: the panel is not built
// yet, so the clerk is told once per posting and the posting still closes.
TEST_F(ClosingTest, TheNfeInformationPanelNotBuiltYetIsToldOnceAndThePostingCloses) {
    lookups_->Execute("UPDATE PARAMDFE SET IDUTILNFELANCNF = 'S' WHERE CDFILIAL = '0001'");
    lookups_->Execute("INSERT INTO IMPLANTESTQ (CDFILIAL, DTIMPLANT) VALUES ('0001', :P_DATA)",
                      {{"P_DATA", Variant(support::zymora::DataProc("0001").DatePart().AddDays(5))}});
    Script(std::string(testing::kPurchase) + R"(click sbtConfirmar
expect message "Informações NF-e: operação ainda não disponível nesta versão."
expect form frmErros
click bbtOK
expect no-message
)");
    const std::string number =
        Cli_dfe11000().frmLancNFEntrada->data.cdsRomaneioNF.FieldByName("NRLANCTONF").AsString();
    ASSERT_NE(number, "NOVOCODIGO");
    EXPECT_EQ(Count("NOTAFISCAL", number), 1);
}

// The checks run in their order: with several faults at once, the earliest check is the one the clerk meets,
// with its message and its field, and nothing reaches the server. Each case adds one fault to those of the
// case after it, so every check is shown to run before the later ones. The faults are written into the
// header, as a loaded or imported posting may hold them; typed, each field's own exit would refuse them.
struct StepCase {
    const char* name;
    std::vector<const char*> blanked; // header fields emptied before "Fechar NF"
    const char* message;
    const char* focus;
    int paramGeralCalls; // the general parameters are read after the header checks
};

class ClosingStepOrderTest : public ClosingTest, public ::testing::WithParamInterface<StepCase> {};

// A purchase from the flour mill without items: the last fault of every case.
const std::string kHeaderWithoutItems =
    testing::kPurchaseHeader + "type dbeVrNotaFisc 568,00\npress Tab\nexpect no-message\n";

TEST_P(ClosingStepOrderTest, TheEarliestFailingCheckStopsTheClosing) {
    const StepCase& c = GetParam();
    Script(kHeaderWithoutItems);
    TfrmLancNFEntrada& form = *Cli_dfe11000().frmLancNFEntrada;
    for (const char* field : c.blanked)
        form.data.cdsNotaFiscal.FieldByName(field).Clear();
    const int paramGeral = Calls("GetParamGeral");
    std::ostringstream out;
    ScenarioDriver driver(app, out);
    const ScenarioResult result =
        driver.Run(std::string("click sbtConfirmar\nexpect message ") + c.message +
                   "\nexpect no-message\nexpect focus " + c.focus + "\nexpect state cdsNotaFiscal insert\n");
    EXPECT_TRUE(result.passed) << out.str();
    EXPECT_EQ(Calls("GetParamGeral") - paramGeral, c.paramGeralCalls);
    EXPECT_EQ(Calls("FechaNotaFiscal"), 0);
    EXPECT_EQ(form.data.cdsNotaFiscal.FieldByName("NRLANCTONF").AsString(), "NOVOCODIGO");
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ClosingStepOrderTest,
    ::testing::Values(
        // The command's own check of the company's registration on the entry date comes first.
        StepCase{"EntryDate", {"DTENTRSAID", "DTEMISSAO"}, "Insc_Vig", "dbdEntrSaid", 0},
        StepCase{"IssueDate", {"DTEMISSAO"}, "DtEmis_Inf", "dbdDtEmissao", 0},
        StepCase{"Items", {}, "Item_Cad", "dbgItemProduto", 1}),
    [](const ::testing::TestParamInfo<StepCase>& step) { return std::string(step.param.name); });

} // namespace
} // namespace dfe::dfe11000
