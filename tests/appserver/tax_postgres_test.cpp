/*
 * Runs the same sequence of tax and payment-term calls through an embedded server twice, once on a
 * new PostgreSQL database and once on a SQLite file, both migrated with the embedded schema, and
 * requires identical answers. Answers keeps each raw reply in call order, so the comparison is by
 * position; the test then reads the ICMS total left after the beer item was generated a second
 * time.
 */
#include "appserver/schema/schema_migrator.h"
#include "appserver/server/embedded_server.h"
#include "platform/db/postgres_cluster.h"
#include "platform/net/check_result.h"
#include "platform/net/connection_names.h"
#include "platform/net/net_connection.h"
#include "platform/net/tax_calls.h"
#include "temp_database.h"

#include <gtest/gtest.h>

namespace dfe::appserver {
namespace {

// The tax rules, work tables and payment terms on PostgreSQL answer as on SQLite.
using TaxPostgres = db::testing::PostgresTest;

// A work code, an item of beer generated twice under it (the second replaces the first in the totals), an
// authorization's schedule and a supplier without a payment form.
std::vector<Variant> Answers(std::unique_ptr<db::Database> db) {
    EmbeddedServer server(std::move(db));
    net::TNetConnection lanc(net::kLancNFEntrada);
    lanc.SetHost(std::string(net::kInProcessHost));
    // Connected to the in-process host, so no port is set.
    lanc.Connect();
    std::vector<Variant> answers;
    answers.push_back(lanc.Call(net::kGetProxCodProd, net::CallArgs().Str("0001")));
    net::GetImpoItemArgs beer;
    beer.receivingBranch = beer.branch = "0001";
    beer.operationType = "01";
    beer.product = "0000001145";
    beer.itemTotal = 1000;
    beer.supplier = "J12ABC34501DE35";
    beer.participantState = "PR";
    beer.postingNumber = "NOVOCODIGO";
    beer.itemSequence = "0001";
    beer.regenerate = "S";
    beer.workCode = "W000000001";
    answers.push_back(lanc.Call(beer.kMethod, net::ToCallArgs(beer)));
    // The call is expected to have filled beer.fiscalGroup, and beer is sent again below.
    EXPECT_EQ(beer.fiscalGroup, "SP1");
    const Variant first = net::CheckResultServ(answers.back());
    // The first reply's second element holds the document totals; sending them back with a new
    // itemTotal and regenerate S lets the second generation replace this item's share instead of
    // adding to it.
    beer.documentTotals = first.AsArray()[1];
    beer.itemTotal = 1234.56;
    answers.push_back(lanc.Call(beer.kMethod, net::ToCallArgs(beer)));
    net::CriaVencimentosArgs af;
    af.kind = "A";
    af.key = "0001||0001||0000000412";
    af.amount = 1000;
    af.issueDate = DateTime::FromDate(2026, 12, 1);
    answers.push_back(lanc.Call(af.kMethod, net::ToCallArgs(af)));
    net::CriaVencimentosArgs none = af;
    none.kind = "E";
    none.key = "J72815493000129";
    answers.push_back(lanc.Call(none.kMethod, net::ToCallArgs(none)));
    answers.push_back(lanc.Call(net::kGetContAF, net::CallArgs().Str("0001").Str("0000000006")));
    return answers;
}

TEST_F(TaxPostgres, SchemaAppliesAndTheTaxCallsAnswerAsOnSqlite) {
    const std::string target = NewDatabase();
    ApplyMigrations(*db::OpenDatabase(target), EmbeddedSchemaFiles(), true);
    testing::TempDatabase sqliteFile;
    auto sqlite = sqliteFile.Open();
    ApplyMigrations(*sqlite, EmbeddedSchemaFiles(), true);

    const std::vector<Variant> fromPostgres = Answers(db::OpenDatabase(target));
    const std::vector<Variant> fromSqlite = Answers(std::move(sqlite));
    ASSERT_EQ(fromPostgres.size(), fromSqlite.size());
    for (size_t i = 0; i < fromSqlite.size(); ++i) {
        EXPECT_NO_THROW(net::CheckResultServ(fromPostgres[i])) << i;
        // Compared position by position; the index printed on failure names the call that
        // differed.
        EXPECT_EQ(fromPostgres[i], fromSqlite[i]) << i;
    }
    // The beer's totals after the second generation are those of 1,234.56 alone: ICMS 12% = 148.15.
    const Packet totals = FromDataPacket(net::CheckResultServ(fromPostgres[2]).AsArray()[1].AsPacket());
    const int code = totals.FieldIndex("CDIMPOSTOT"), value = totals.FieldIndex("VRIMPOSTOT");
    ASSERT_GE(code, 0);
    EXPECT_EQ(totals.rows[0].values[static_cast<size_t>(code)], Variant("01"));
    // 1234.56 × 12% = 148.1472, which rounds to 148.15; had the first 1000 stayed in the totals,
    // 2234.56 would give 268.15.
    EXPECT_EQ(totals.rows[0].values[static_cast<size_t>(value)], Variant(148.15));
}

} // namespace
} // namespace dfe::appserver
