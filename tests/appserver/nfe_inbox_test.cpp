/*
 * Tests the folder watcher that moves NF-e files into the database, the expansion of command-line
 * folders into files, and the intake and call commands run as a separate program. It also tests
 * the inbox served alongside the TCP server and the in-process methods that list and show received
 * documents. TempFolder gives each test its own directory. Received counts the rows of
 * NFERECEBIDA. NfeInbox writes a line per settled file to the stream it is given, and the tests
 * search that output. Scan returns how many files it settled, and a file is settled only once a
 * later scan sees it unchanged.
 */
#include "appserver/intake/demo_nfe.h"
#include "appserver/intake/nfe_inbox.h"
#include "appserver/server/embedded_server.h"
#include "nfe_files.h"
#include "platform/net/check_result.h"
#include "platform/net/connection_names.h"
#include "platform/net/net_connection.h"
#include "platform/net/net_errors.h"
#include "server_process.h"
#include "temp_database.h"

#include <gtest/gtest.h>

#include <sstream>

namespace dfe::appserver::testing {
namespace {

namespace fs = std::filesystem;

// A folder of its own per test, removed afterwards.
class TempFolder {
public:
    // The process id and the test name keep concurrent runs and separate tests apart. Anything
    // left from an earlier run is removed first.
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                ("dfe_nfe_" + std::to_string(getpid()) + "_" + std::string(info ? info->name() : "pasta"));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& Path() const { return path_; }
    void Write(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps the bytes unchanged. The temporary stream is closed, and so flushed,
        // at the end of the statement, before the next scan looks.
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }

private:
    fs::path path_;
};

size_t Received(db::Database& db) {
    // COUNT(*) yields one row with one column.
    return static_cast<size_t>(db.Query("SELECT COUNT(*) FROM NFERECEBIDA").rows[0].values[0].AsInteger());
}

TEST(NfeInbox, MovesEachSettledFileToAcceptedOrRefusedWithItsReason) {
    TempDatabase temp;
    temp.OpenDemoWithoutNfe();
    TempFolder inbox;
    inbox.Write("serra.xml", ReadBytes(DemoNfe("35_serra_azul_000012480.xml")));
    inbox.Write("cte.xml", ReadBytes(TestNfe("cte_57.xml")));
    inbox.Write("nota.pdf", "%PDF-1.4");
    std::ostringstream out;
    intake::NfeInbox watcher(
        inbox.Path(), [&temp] { return temp.Open(); }, out);

    // The first look only records each file, so nothing is moved yet.
    EXPECT_EQ(watcher.Scan(), 0) << "a file is taken only once it has stopped changing";
    // Rewriting nota.pdf changes it between looks. The second scan therefore settles the two
    // untouched XML files and leaves the PDF for later.
    inbox.Write("nota.pdf", "%PDF-1.4 ainda sendo gravado");
    EXPECT_EQ(watcher.Scan(), 2);
    EXPECT_TRUE(fs::exists(inbox.Path() / "nota.pdf")) << "it changed since the last look";
    // The third look finds nota.pdf unchanged and refuses it as malformed XML.
    EXPECT_EQ(watcher.Scan(), 1);

    EXPECT_TRUE(fs::exists(inbox.Path() / "accepted" / "serra.xml"));
    EXPECT_TRUE(fs::exists(inbox.Path() / "refused" / "cte.xml"));
    // Each refused file gets a companion named after it with .motivo.txt, holding the reason and a
    // newline.
    EXPECT_EQ(ReadBytes(inbox.Path() / "refused" / "cte.xml.motivo.txt"),
              "não é uma NF-e: o elemento raiz é cteProc (http://www.portalfiscal.inf.br/cte)\n");
    EXPECT_NE(ReadBytes(inbox.Path() / "refused" / "nota.pdf.motivo.txt").find("XML malformado"),
              std::string::npos);
    const std::string lines = out.str();
    EXPECT_NE(lines.find("serra.xml: aceita 35261211222333000181550010000124801273645100 (filial 0001"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("cte.xml: recusada: não é uma NF-e"), std::string::npos) << lines;
    // Only the NF-e reaches the table; the refused CT-e and PDF store nothing.
    EXPECT_EQ(Received(*temp.Open()), 1u);

    // The same file again: stored once, and its copy in accepted/ keeps its name free.
    inbox.Write("serra.xml", ReadBytes(DemoNfe("35_serra_azul_000012480.xml")));
    // One scan sees the new copy and the next settles it. Since accepted/serra.xml exists, the
    // copy moves under a .1 suffix, and the row count stays at one.
    watcher.Scan();
    EXPECT_EQ(watcher.Scan(), 1);
    EXPECT_TRUE(fs::exists(inbox.Path() / "accepted" / "serra.xml.1"));
    EXPECT_NE(out.str().find("serra.xml: já recebida"), std::string::npos);
    EXPECT_EQ(Received(*temp.Open()), 1u);
}

TEST(NfeInbox, ADatabaseFailureLeavesTheFileToBeTriedAgain) {
    TempDatabase temp;
    temp.OpenDemoWithoutNfe();
    TempFolder inbox;
    inbox.Write("serra.xml", ReadBytes(DemoNfe("35_serra_azul_000012480.xml")));
    std::ostringstream out;
    bool down = true;
    intake::NfeInbox watcher(
        inbox.Path(),
        [&]() -> std::unique_ptr<db::Database> {
            // While down is true, the opener throws DatabaseError, as a database out of service
            // would.
            if (down) throw db::DatabaseError("banco fora do ar");
            return temp.Open();
        },
        out);
    // The first look records the file. The next two try to store it, fail, return 0 and leave the
    // file where it is.
    watcher.Scan();
    EXPECT_EQ(watcher.Scan(), 0);
    EXPECT_EQ(watcher.Scan(), 0);
    EXPECT_TRUE(fs::exists(inbox.Path() / "serra.xml"));
    // The message appears once, although the store failed on two scans.
    EXPECT_EQ(out.str(), "serra.xml: não recebida agora (banco fora do ar); fica na caixa de entrada\n")
        << "told once, not at every look";
    down = false;
    // Once the database opens again, the waiting file is settled on the next scan.
    EXPECT_EQ(watcher.Scan(), 1);
    EXPECT_TRUE(fs::exists(inbox.Path() / "accepted" / "serra.xml"));
}

TEST(NfeInbox, AFolderOnTheCommandLineStandsForItsFilesInNameOrder) {
    TempFolder folder;
    folder.Write("b.xml", "");
    folder.Write("a.xml", "");
    folder.Write(".oculto.xml", "");
    folder.Write("a.xml.motivo.txt", "");
    fs::create_directories(folder.Path() / "accepted");
    // The folder yields a.xml and b.xml in name order and skips the hidden file, the .motivo.txt
    // companion and the accepted subfolder. A path that is not a folder is passed through as
    // given, even though it does not exist.
    const auto files = intake::IntakeFilesOf({folder.Path().string(), "/outro/c.xml"});
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].filename(), "a.xml");
    EXPECT_EQ(files[1].filename(), "b.xml");
    EXPECT_EQ(files[2], "/outro/c.xml");
}

TEST(IntakeCommand, PrintsOneLinePerDocumentAndExitsThreeWhenOneWasRefused) {
    TempDatabase temp;
    temp.OpenDemoWithoutNfe();
    TempFolder folder;
    folder.Write("1.xml", ReadBytes(DemoNfe("41_joao_silva_cpf_000000057.xml")));
    folder.Write("2.xml", "<NFe");
    // RunServerProgram runs the server program with these arguments and returns its exit status
    // and its output.
    auto [status, out] = RunServerProgram({"intake", "--db", temp.Path(), folder.Path().string()});
    // The exit status is 3 because 2.xml was refused, even though 1.xml was stored in the same
    // run.
    EXPECT_EQ(status, 3) << out;
    EXPECT_NE(out.find("1.xml: aceita 41261200012345678909550010000000571192837465 (filial 0003"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("2.xml: recusada: XML malformado"), std::string::npos) << out;

    std::tie(status, out) =
        RunServerProgram({"intake", "--db", temp.Path(), (folder.Path() / "1.xml").string()});
    // A document already stored is not a refusal, so the exit status is 0.
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("1.xml: já recebida"), std::string::npos) << out;

    // The call command reads the stored document back through GetNFeRecebida. Its printed fields
    // show the issuer's CPF and a lot number taken from the document.
    std::tie(status, out) =
        RunServerProgram({"call", "--db", temp.Path(), "Dfe11000.rdmLancNFEntrada", "GetNFeRecebida",
                          "41261200012345678909550010000000571192837465"});
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("\"NRINSJURNF\": \"12345678909\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"NRLOTEPRODXML\": \"G2612-09\""), std::string::npos) << out;
}

TEST(ServeInbox, TakesInFilesWhileServing) {
    TempDatabase temp;
    temp.OpenDemoWithoutNfe();
    TempFolder inbox;
    // Port 0 lets the system choose the port, and --inbox makes the server watch the temporary
    // folder while serving.
    ServerProcess server({"serve", "--db", temp.Path(), "--port", "0", "--inbox", inbox.Path().string()});
    // A positive value means the server is listening.
    ASSERT_GT(server.WaitListening(), 0);
    // The next output line announces the inbox.
    EXPECT_NE(server.ReadLine().find("caixa de entrada de NF-e"), std::string::npos);
    // The file is written only after the server is running, so taking it in proves the watcher
    // works during serving.
    inbox.Write("moinho.xml", ReadBytes(DemoNfe("35_moinho_paulista_000000891.xml")));
    EXPECT_NE(server.ReadLine().find("moinho.xml: aceita 35261245678901000175550010000008911738495060"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(inbox.Path() / "accepted" / "moinho.xml"));
    // SIGTERM ends the server with exit status 0.
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
}

class NfeMethods : public ::testing::Test {
protected:
    // Stores the demo documents, hands the database to an embedded server and connects lanc_ to it
    // in process, without TCP.
    void SetUp() override {
        auto db = temp_.OpenDemoWithoutNfe();
        StoreDemoNfe(*db);
        server_ = std::make_unique<EmbeddedServer>(std::move(db));
        lanc_.SetHost(std::string(net::kInProcessHost));
        lanc_.Connect();
    }
    TempDatabase temp_;
    std::unique_ptr<EmbeddedServer> server_;
    net::TNetConnection lanc_{net::kLancNFEntrada};
};

TEST_F(NfeMethods, ListTheReceivedDocumentsAndShowOneWithItsDetails) {
    const Packet every =
        FromDataPacket(net::CheckResultServ(lanc_.Call("ListaNFeRecebidas", net::CallArgs())).AsPacket());
    EXPECT_EQ(every.rows.size(), EmbeddedDemoNfeFiles().size());
    net::CallArgs campinas;
    campinas.Str("0002");
    // Passing branch 0002 narrows the list to the single document received there.
    const Packet atCampinas =
        FromDataPacket(net::CheckResultServ(lanc_.Call("ListaNFeRecebidas", campinas)).AsPacket());
    ASSERT_EQ(atCampinas.rows.size(), 1u);
    EXPECT_EQ(atCampinas.rows[0].values[static_cast<size_t>(atCampinas.FieldIndex("NRNOTAFISC"))].AsString(),
              "891");

    net::CallArgs key;
    key.Str("35261211222333000181550010000124801273645100");
    const Variant answer = net::CheckResultServ(lanc_.Call("GetNFeRecebida", key));
    const std::vector<Variant>& shown = answer.AsArray().Items();
    // The answer is an array of eight packets, one per group the comment below names.
    ASSERT_EQ(shown.size(), 8u);
    // Header, items, taxes (four groups of each item), lots, charges, installments, payments, volumes.
    const size_t counts[] = {1, 3, 12, 3, 1, 3, 1, 2};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(FromDataPacket(shown[i].AsPacket()).rows.size(), counts[i]) << "element " << i;

    net::CallArgs unknown;
    unknown.Str("35261211222333000181550010000124801273645199");
    // Only from here on does a refusal throw. The unknown key differs from a stored one only in
    // its last two digits, and it raises ServerRefusal.
    lanc_.SetThrowException(true);
    EXPECT_THROW(lanc_.Call("GetNFeRecebida", unknown), net::ServerRefusal);
}

} // namespace
} // namespace dfe::appserver::testing
