/*
 * Drives GeraEntradaEstoque on the kGeraMoviEstTer connection of the demo server and checks what
 * it writes to MOVESTOQUE, ITEMMOVESTOQUE, NFMOVESTOQUE and LOTEESTOQUE. The fixture turns plain
 * structs into the two packets the method takes: the ticked return documents and the products.
 * Generate sends them, and Status and ProblemsOf read the answer array back. db_ is a second
 * handle on the fixture's temporary database, so tests can count and query rows directly. The
 * tests cover a full entry, refusals with problem rows, retries, rollback, malformed requests and
 * one run on PostgreSQL.
 */
#include "demo_server.h"

#include "platform/db/postgres_cluster.h"
#include "platform/net/request_token.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace dfe::appserver {
namespace {

// The demo's outsourced roasting at Curitiba: the roaster's processing invoice is posting 0000000016, its
// returns of the beans 0000000014 (3,588.00) and 0000000015 (2,392.00). Ground coffee (0000001058) is kept in
// stock without lots, milk (0000000101) by lot; Curitiba's default series is "2", its processing date
// 2026-12-09, its only warehouse and location 000001.
class OutsourcingEntry : public testing::DemoServer {
protected:
    // The defaults describe one valid row: 380 units of the ground coffee at branch 0003's
    // warehouse and location, with no lot. Each test changes only the fields it varies, using
    // designated initializers.
    struct Product {
        const char* product = "0000001058";
        double quantity = 380;
        const char* warehouse = "000001";
        const char* location = "000001";
        const char* lot = "";
        const char* subLot = "";
        const char* branch = "0003";
    };

    // DemoServer::SetUp must run first so the in-process server exists before gera_ connects.
    void SetUp() override {
        DemoServer::SetUp();
        gera_.SetHost(std::string(net::kInProcessHost));
        gera_.Connect();
        db_ = temp_.Open();
    }

    // Each number becomes one Unmodified row for branch 0003 with VRNOTAFISC 1.0. An empty list
    // yields a packet with fields and no rows.
    static Packet Ticked(const std::vector<const char*>& numbers) {
        Packet p;
        p.fields = {{"CDFILIAL", FieldType::String, 4},
                    {"NRLANCTONF", FieldType::String, 10},
                    {"VRNOTAFISC", FieldType::Float}};
        for (const char* number : numbers)
            p.rows.push_back({RowStatus::Unmodified, {Variant("0003"), Variant(number), Variant(1.0)}, {}});
        return p;
    }
    // There are six string fields of width 20, and QTITEMPROD comes last. The malformed-request
    // test depends on that order when it pops the last field and value to drop the quantity.
    static Packet Products(const std::vector<Product>& products) {
        Packet p;
        for (const char* name :
             {"CDPRODUTO", "CDFILIMOVI", "CDALMOXARIFE", "CDLOCALESTOQ", "NRLOTEESTQ", "NRSUBLOTE"})
            p.fields.push_back({name, FieldType::String, 20});
        p.fields.push_back({"QTITEMPROD", FieldType::Float});
        for (const Product& x : products)
            p.rows.push_back({RowStatus::Unmodified,
                              {Variant(x.product), Variant(x.branch), Variant(x.warehouse),
                               Variant(x.location), Variant(x.lot), Variant(x.subLot), Variant(x.quantity)},
                              {}});
        return p;
    }

    // This overload takes the packets as raw variants, so tests can send a non-packet, a broken
    // packet or another posting and operator. The arguments go in a fixed order: branch, posting,
    // ticked documents, products and operator.
    Variant Generate(const Variant& ticked, const Variant& products, const char* posting = "0000000016",
                     const char* op = "ADMIN") {
        return gera_.Call("GeraEntradaEstoque",
                          net::CallArgs().Str("0003").Str(posting).Var(ticked).Var(products).Str(op));
    }
    // By default both returns of the processing, 0000000014 and 0000000015, are ticked.
    Variant Generate(const std::vector<Product>& products,
                     const std::vector<const char*>& ticked = {"0000000014", "0000000015"}) {
        return Generate(Variant(ToDataPacket(Ticked(ticked))), Variant(ToDataPacket(Products(products))));
    }
    // CheckResultServ throws ServerRefusal on a refused answer, as the PostgreSQL test shows.
    // Status therefore applies only to answers that were not refused, and refusals are read with
    // RefusalOf.
    static std::string Status(const Variant& answer) {
        return net::CheckResultServ(answer).AsArray().Items().at(0).AsString();
    }
    // Item 1 of the answer holds the problem rows. It is read without CheckResultServ.
    static Packet ProblemsOf(const Variant& answer) { return PacketOf(answer.AsArray().Items().at(1)); }

    // The table name is concatenated into the SQL, so only the fixed names used here are passed.
    int64_t Count(const char* table) {
        return db_->Query(std::string("SELECT COUNT(*) FROM ") + table).rows[0].values[0].AsInteger();
    }
    // Nothing of an entry was kept.
    void ExpectNothingRecorded(const std::string& why) {
        EXPECT_EQ(Count("MOVESTOQUE"), 0) << why;
        EXPECT_EQ(Count("ITEMMOVESTOQUE"), 0) << why;
        EXPECT_EQ(Count("NFMOVESTOQUE"), 0) << why;
    }

    net::TNetConnection gera_{net::kGeraMoviEstTer};
    std::unique_ptr<db::Database> db_;
};

TEST_F(OutsourcingEntry, RecordsTheEntryWithItsProductsAndReturnDocuments) {
    // The second product is lot-controlled, so it carries a lot and sub-lot. Its row becomes item
    // 0002.
    const Variant answer = Generate(
        {Product{}, Product{.product = "0000000101", .quantity = 12.5, .lot = "LNOVO", .subLot = "0001"}});
    EXPECT_EQ(Status(answer), "OK");

    const Packet entry =
        db_->Query("SELECT CDFILIAL, NRMOVESTQ, IDTIPOMOVEST, CDSERIE, CDFILLANC, NRLANCTONF,"
                   " DTMOVIMENTO, CDOPERADOR FROM MOVESTOQUE");
    ASSERT_EQ(entry.rows.size(), 1u);
    const auto& e = entry.rows[0].values;
    // This is the branch's first movement, so it is numbered 0000000001.
    EXPECT_EQ(e[0].AsString() + "/" + e[1].AsString(), "0003/0000000001");
    EXPECT_EQ(e[2].AsString(), "E");
    EXPECT_EQ(e[3].AsString(), "2"); // the branch's default series
    EXPECT_EQ(e[4].AsString() + "/" + e[5].AsString(), "0003/0000000016");
    EXPECT_EQ(e[6].AsDateTime(), DateTime::FromDate(2026, 12, 9));
    EXPECT_EQ(e[7].AsString(), "ADMIN");

    const Packet items = db_->Query("SELECT NRSEQITMOV, CDPRODUTO, QTMOVIMENTO, CDALMOXARIFE, CDLOCALESTOQ,"
                                    " NRLOTEESTQ FROM ITEMMOVESTOQUE ORDER BY NRSEQITMOV");
    ASSERT_EQ(items.rows.size(), 2u);
    EXPECT_EQ(items.rows[0].values[1].AsString(), "0000001058");
    EXPECT_EQ(items.rows[0].values[2].AsFloat(), 380);
    EXPECT_EQ(items.rows[0].values[4].AsString(), "000001");
    // The unlotted product was sent with an empty lot string and is stored as NULL.
    EXPECT_TRUE(items.rows[0].values[5].IsNull());
    // Item sequence numbers are four-digit strings counting from 0001 in product order.
    EXPECT_EQ(items.rows[1].values[0].AsString(), "0002");
    EXPECT_EQ(items.rows[1].values[2].AsFloat(), 12.5);

    // The documents with the values stored for them, not those the client sent.
    const Packet docs = db_->Query("SELECT NRLANCTONF, VRNOTAFISC FROM NFMOVESTOQUE ORDER BY NRLANCTONF");
    ASSERT_EQ(docs.rows.size(), 2u);
    EXPECT_EQ(docs.rows[0].values[1].AsFloat(), 3588.00);
    EXPECT_EQ(docs.rows[1].values[1].AsFloat(), 2392.00);
    // A lot seen for the first time joins the branch's lots.
    EXPECT_EQ(db_->Query("SELECT 1 FROM LOTEESTOQUE WHERE CDFILIAL = '0003' AND CDPRODESTO = '0000000101'"
                         " AND NRLOTEESTQ = 'LNOVO' AND NRSUBLOTE = '0001'")
                  .rows.size(),
              1u);
}

TEST_F(OutsourcingEntry, AProcessingWithoutReturnDocumentsTicked) {
    // An empty ticked list is still accepted. It writes one item and no document rows.
    EXPECT_EQ(Status(Generate({Product{}}, {})), "OK");
    EXPECT_EQ(Count("NFMOVESTOQUE"), 0);
    EXPECT_EQ(Count("ITEMMOVESTOQUE"), 1);
}

TEST_F(OutsourcingEntry, ProductsThatCannotEnterTheStockAreListedAndNothingIsRecorded) {
    const struct {
        Product product;
        const char* code;
    } cases[] = {
        {{.product = "0000000002"}, "PROD_NCAD"}, // a subgroup of the tree
        {{.product = "0000009999"}, "PROD_NCAD"}, // unknown
        {{.product = "0000001240"}, "PROD_NEST"}, // kept in stock as another product
        {{.product = "0000001219"}, "PROD_INAT"}, // inactive here
        {{.product = "0000000101"}, "LOTE_INF"},  {{.warehouse = "ALM001"}, "ALMOX_CAD"}, // the head office's
        {{.location = "LOC009"}, "LOCAL_CAD"},    {{.branch = "0009"}, "FILI_NCAD"},
    };
    // Each case sends the valid default product next to the faulty one, so exactly one problem row
    // proves that only the faulty row is flagged. Status must be IrreEsto for every fault kind.
    for (const auto& c : cases) {
        const Variant answer = Generate({Product{}, c.product});
        ASSERT_EQ(Status(answer), "IrreEsto") << c.code;
        const Packet problems = ProblemsOf(answer);
        ASSERT_EQ(problems.rows.size(), 1u) << c.code; // the good row has none
        EXPECT_EQ(Field(problems, "CDERRO").AsString(), c.code);
        // For warehouse, location and branch faults the product is the default one, so CDOBJETO
        // still holds the product code and not the faulty value.
        EXPECT_EQ(Field(problems, "CDOBJETO").AsString(), c.product.product);
        EXPECT_NE(Field(problems, "CDOBJETO3").AsString(), "") << c.code;
    }
    // The product is shown by its code in the tree.
    EXPECT_EQ(Field(ProblemsOf(Generate({Product{.product = "0000001240"}})), "CDOBJETO2").AsString(),
              "9.01.007");
    // None of the refused calls above may have written a header, an item or a document.
    ExpectNothingRecorded("IrreEsto");
}

TEST_F(OutsourcingEntry, DocumentsWithErrorsAndABranchWithoutSeriesStopTheEntry) {
    // A note-level flag is set on 0000000014 and an item-level flag on 0000000015. Each ticked
    // document then yields one ErroAvis row, in document order.
    db_->Execute(
        "UPDATE NOTAFISCAL SET IDAVISOS = '1' WHERE CDFILIAL = '0003' AND NRLANCTONF = '0000000014'");
    db_->Execute(
        "UPDATE ITEMPRODUTO SET IDAVISOSITEM = '01' WHERE CDFILIAL = '0003' AND NRLANCTONF = '0000000015'");
    Variant answer = Generate({Product{}});
    ASSERT_EQ(Status(answer), "ErroAvis");
    const Packet problems = ProblemsOf(answer);
    ASSERT_EQ(problems.rows.size(), 2u);
    // CDOBJETO names the document as "branch - posting number".
    EXPECT_EQ(Field(problems, "CDOBJETO", 0).AsString(), "0003 - 0000000014");
    EXPECT_EQ(Field(problems, "CDOBJETO", 1).AsString(), "0003 - 0000000015");
    EXPECT_EQ(Field(problems, "CDOBJETO4", 1).AsString(), "0001"); // the item
    // An unticked document's errors are not the entry's.
    EXPECT_EQ(Status(Generate({Product{}}, {"0000000015"})), "ErroAvis");
    // The flags are reset to values that the final OK call shows no longer stop the entry.
    db_->Execute(
        "UPDATE ITEMPRODUTO SET IDAVISOSITEM = '0' WHERE CDFILIAL = '0003' AND NRLANCTONF = '0000000015'");
    db_->Execute(
        "UPDATE NOTAFISCAL SET IDAVISOS = '02' WHERE CDFILIAL = '0003' AND NRLANCTONF = '0000000014'");

    // Without a default series the entry is refused with Serie_NCad before anything is written.
    db_->Execute("UPDATE FILIAL SET CDSERIE = NULL WHERE CDFILIAL = '0003'");
    answer = Generate({Product{}});
    EXPECT_EQ(Status(answer), "Serie_NCad");
    ExpectNothingRecorded("Serie_NCad");

    // Any series restores the entry, and the header takes the new one.
    db_->Execute("UPDATE FILIAL SET CDSERIE = '3' WHERE CDFILIAL = '0003'");
    EXPECT_EQ(Status(Generate({Product{}})), "OK"); // warnings alone do not stop it
}

TEST_F(OutsourcingEntry, ARepeatedRequestIsAnsweredAgainWithoutASecondEntry) {
    Variant first, again;
    {
        net::RetryTokenScope scope; // as the retry policy repeats a call whose answer was lost
        // Both calls run inside one scope, with Restart between them.
        first = Generate({Product{}});
        scope.Restart();
        again = Generate({Product{}});
    }
    EXPECT_EQ(Status(first), "OK");
    // The repeated call must return an answer equal to the first and write no second header or
    // item.
    EXPECT_EQ(again, first);
    EXPECT_EQ(Count("MOVESTOQUE"), 1);
    EXPECT_EQ(Count("ITEMMOVESTOQUE"), 1);

    // A new request for the same processing is refused: its goods already entered.
    EXPECT_EQ(RefusalOf(Generate({Product{}})),
              "Entrada no estoque do lançamento 0003/0000000016 já gerada (movimento 0003/0000000001).");
    // And a return document goes into one entry only.
    db_->Execute(
        "INSERT INTO NOTAFISCAL (CDFILIAL, NRLANCTONF, CDEMPRESA, CDFILIRECE, IDENTRSAIDOP, CDTIPOOPER,"
        " IDORIGDESTNF, CDFORNECED, IDTPIJURNF, NRINSJURNF, NRNOTAFISC, VRNOTAFISC) VALUES ('0003',"
        " '0000000017', '01', '0003', 'E', '21', 'F', 'J45128763000150', 'J', '45128763000150',"
        " '000000801', 300)");
    // The refusal names the note's number and the movement that already used it.
    EXPECT_EQ(RefusalOf(Generate(Variant(ToDataPacket(Ticked({"0000000014"}))),
                                 Variant(ToDataPacket(Products({Product{}}))), "0000000017")),
              "Nota fiscal 000000781 (lançamento 0003/0000000014) já utilizada no movimento de estoque "
              "0003/0000000001.");
    EXPECT_EQ(Count("MOVESTOQUE"), 1);
}

TEST_F(OutsourcingEntry, AFailureWhileRecordingKeepsNothing) {
    // The trigger aborts only the insert of item 0002. By then the header and item 0001 of the
    // same call are already written, so an empty result afterwards shows the whole write is
    // undone. The trigger uses SQLite's RAISE(ABORT) syntax.
    db_->ExecuteScript("CREATE TRIGGER FALHA BEFORE INSERT ON ITEMMOVESTOQUE WHEN NEW.NRSEQITMOV = '0002'"
                       " BEGIN SELECT RAISE(ABORT, 'falha simulada'); END");
    // The second product sets only a quantity of 5, so it becomes item 0002, the row the trigger
    // rejects.
    EXPECT_NE(RefusalOf(Generate({Product{}, Product{.quantity = 5}})).find("falha simulada"),
              std::string::npos);
    ExpectNothingRecorded("rolled back");
}

TEST_F(OutsourcingEntry, AMalformedRequestIsRefusedWithAClearTextAndTheServerStaysUp) {
    // All case answers are computed while the array is initialized, so every call runs before any
    // check.
    const Variant ticked(ToDataPacket(Ticked({"0000000014"})));
    const Variant products(ToDataPacket(Products({Product{}})));
    // The quantity field and its value are removed from each row, leaving a packet without
    // QTITEMPROD.
    Packet noQuantity = Products({Product{}});
    noQuantity.fields.pop_back();
    for (PacketRow& row : noQuantity.rows)
        row.values.pop_back();
    // The code has 11 characters, one more than the 10 the method accepts for CDPRODUTO.
    Packet longCode = Products({Product{.product = "00000010581"}});
    Packet nullQuantity = Products({Product{}});
    nullQuantity.rows[0].values.back() = Variant::Null();
    const struct {
        Variant answer;
        const char* refusal;
    } cases[] = {
        {gera_.Call("GeraEntradaEstoque", net::CallArgs().Str("0003").Str("0000000016")), "espera 5"},
        {Generate(ticked, Variant("x")), "(dados dos produtos) de GeraEntradaEstoque deve ser um pacote"},
        {Generate(ticked, Variant(DataPacket("lixo"))), "não é um pacote de dados válido"},
        {Generate(ticked, Variant(ToDataPacket(noQuantity))), "não tem o campo QTITEMPROD"},
        {Generate(ticked, Variant(ToDataPacket(longCode))), "linha 1: CDPRODUTO tem mais de 10 caracteres"},
        {Generate(ticked, Variant(ToDataPacket(nullQuantity))), "quantidade não informada"},
        {Generate({Product{.quantity = 0}}), "quantidade deve ser maior que zero"},
        {Generate({Product{.quantity = -3}}), "quantidade deve ser maior que zero"},
        {Generate({Product{.product = ""}}), "produto não informado"},
        {Generate({}), "Nenhum produto informado"},
        {Generate({Product{}}, {"0000000014", "0000000014"}), "linha 2: lançamento repetido"},
        {Generate(ticked, products, "0000000016", ""), "Operador não informado"},
        {Generate(ticked, products, "0000000555"), "Lançamento 0003/0000000555 não encontrado"},
        {Generate(ticked, products, "0000000014"), "não é de industrialização por terceiros"},
        {Generate({Product{}}, {"0000000016"}), "0003/0000000016 não é um retorno de industrialização"},
        {Generate({Product{}}, {"0000000005"}), "0003/0000000005 não é um retorno de industrialização"},
    };
    // Each refusal is matched by substring and printed in full when it does not match.
    for (const auto& c : cases)
        EXPECT_NE(RefusalOf(c.answer).find(c.refusal), std::string::npos)
            << c.refusal << ": " << RefusalOf(c.answer);
    // No case may have written anything, and a valid call afterwards must still succeed.
    ExpectNothingRecorded("refused");
    EXPECT_EQ(Status(Generate({Product{}})), "OK");
}

// The same entry on PostgreSQL: the schema, the demo and the write, the lot it registers included.
using OutsourcingEntryOnPostgres = db::testing::PostgresTest;

// Repeats the entry on PostgreSQL on a freshly migrated database. Only 0000000014 is ticked, and
// the milk comes in under the new lot LNOVO. The same request sent again outside any retry scope
// must be refused.
TEST_F(OutsourcingEntryOnPostgres, RecordsOnceAsOnSqlite) {
    const std::string target = NewDatabase();
    ApplyMigrations(*db::OpenDatabase(target), EmbeddedSchemaFiles(), true);
    EmbeddedServer server(db::OpenDatabase(target));
    net::TNetConnection gera(net::kGeraMoviEstTer), stock(net::kEstoque);
    for (auto* c : {&gera, &stock}) {
        c->SetHost(std::string(net::kInProcessHost));
        c->Connect();
    }
    Packet ticked;
    // Unlike Ticked, this packet has no VRNOTAFISC field, and the call still succeeds.
    ticked.fields = {{"CDFILIAL", FieldType::String, 4}, {"NRLANCTONF", FieldType::String, 10}};
    ticked.rows.push_back({RowStatus::Unmodified, {Variant("0003"), Variant("0000000014")}, {}});
    Packet products;
    for (const char* name :
         {"CDPRODUTO", "CDFILIMOVI", "CDALMOXARIFE", "CDLOCALESTOQ", "NRLOTEESTQ", "NRSUBLOTE"})
        products.fields.push_back({name, FieldType::String, 20});
    products.fields.push_back({"QTITEMPROD", FieldType::Float});
    products.rows.push_back({RowStatus::Unmodified,
                             {Variant("0000000101"), Variant("0003"), Variant("000001"), Variant("000001"),
                              Variant("LNOVO"), Variant("0001"), Variant(12.5)},
                             {}});
    const auto generate = [&] {
        return gera.Call("GeraEntradaEstoque", net::CallArgs()
                                                   .Str("0003")
                                                   .Str("0000000016")
                                                   .Var(Variant(ToDataPacket(ticked)))
                                                   .Var(Variant(ToDataPacket(products)))
                                                   .Str("ADMIN"));
    };
    EXPECT_EQ(net::CheckResultServ(generate()).AsArray()[0], Variant("OK"));
    // The second identical request makes CheckResultServ throw ServerRefusal.
    EXPECT_THROW(net::CheckResultServ(generate()), net::ServerRefusal);
    const Packet lots = FromDataPacket(
        net::CheckResultServ(stock.Call("GetLotesEstoque", net::CallArgs().Str("0003").Str("0000000101")))
            .AsPacket());
    // The new lot must appear in the branch's lots, read through the kEstoque connection.
    EXPECT_TRUE(std::any_of(lots.rows.begin(), lots.rows.end(),
                            [](const PacketRow& r) { return r.values[0] == Variant("LNOVO"); }));
    EXPECT_EQ(
        net::CheckResultServ(stock.Call("Produto_Ctrl_Lote", net::CallArgs().Str("0003").Str("0000000101"))),
        Variant("S"));
}

} // namespace
} // namespace dfe::appserver
