/*
 * Runs the NF-e intake against a new PostgreSQL database. The schema is migrated and the demo
 * notes stored, then a signed note is taken in and its duplicate and refused outcomes are checked.
 * After that an embedded server opened on the same target reads the stored notes back through an
 * in-process connection. The first database handle lives only inside the inner block, which ends
 * before the server opens its own handle.
 */
#include "appserver/intake/demo_nfe.h"
#include "appserver/intake/nfe_intake.h"
#include "appserver/schema/schema_migrator.h"
#include "appserver/server/embedded_server.h"
#include "nfe_files.h"
#include "nfe_stored_values.h"
#include "platform/db/postgres_cluster.h"
#include "platform/net/check_result.h"
#include "platform/net/connection_names.h"
#include "platform/net/net_connection.h"

#include <gtest/gtest.h>

namespace dfe::appserver::testing {
namespace {

// The intake and its methods on PostgreSQL, which holds column widths and types to the letter.
using NfeIntakeOnPostgres = db::testing::PostgresTest;

TEST_F(NfeIntakeOnPostgres, StoresReadsAndRefusesAsOnSqlite) {
    // NewDatabase yields one target string, which is used twice: first for the direct handle and
    // then for the server.
    const std::string target = NewDatabase();
    {
        auto db = db::OpenDatabase(target);
        ApplyMigrations(*db, EmbeddedSchemaFiles(), true);
        // StoreDemoNfe returns one line per demo file, and each line must contain ": aceita ". A
        // demo file the intake does not store therefore fails with its own line shown.
        for (const std::string& line : StoreDemoNfe(*db))
            EXPECT_NE(line.find(": aceita "), std::string::npos) << line;
        const std::string signedBytes = ReadBytes(TestNfe("35_serra_azul_000012490_assinada.xml"));
        const intake::IntakeResult r = intake::IntakeNfe(*db, signedBytes, "assinada.xml");
        ASSERT_EQ(r.outcome, intake::IntakeOutcome::Stored) << r.reason;
        EXPECT_NE(r.verdicts.find("assinatura válida"), std::string::npos) << r.verdicts;
        // ExpectStoredAsWritten compares what is stored under r.key with the exact bytes read from
        // the file.
        ExpectStoredAsWritten(*db, r.key, signedBytes);
        const std::string demo = ReadBytes(DemoNfe("35_serra_azul_000012480.xml"));
        ExpectStoredAsWritten(*db, "35261211222333000181550010000124801273645100", demo);
        // The demo bytes are sent a second time under another file name, and the answer must be
        // Duplicate. The file name given to the intake does not make a note new.
        EXPECT_EQ(intake::IntakeNfe(*db, demo, "outra vez").outcome, intake::IntakeOutcome::Duplicate);
        EXPECT_EQ(intake::IntakeNfe(*db, ReadBytes(TestNfe("cte_57.xml")), "cte").outcome,
                  intake::IntakeOutcome::Refused);
    }
    EmbeddedServer server(db::OpenDatabase(target));
    net::TNetConnection lanc(net::kLancNFEntrada);
    lanc.SetHost(std::string(net::kInProcessHost));
    lanc.Connect();
    net::CallArgs all;
    // A single empty-string argument is passed. The count below shows that it lists every stored
    // note.
    all.Str("");
    const Packet listed =
        FromDataPacket(net::CheckResultServ(lanc.Call("ListaNFeRecebidas", all)).AsPacket());
    // The list holds every demo file plus the one signed note stored above.
    EXPECT_EQ(listed.rows.size(), EmbeddedDemoNfeFiles().size() + 1);
    net::CallArgs key;
    key.Str("41261200012345678909550010000000571192837465");
    const Variant shown = net::CheckResultServ(lanc.Call("GetNFeRecebida", key));
    // Item 3 of the answer array is a packet, and for this key it must hold exactly one row.
    EXPECT_EQ(FromDataPacket(shown.AsArray().Items()[3].AsPacket()).rows.size(), 1u) << "the lot";
}

} // namespace
} // namespace dfe::appserver::testing
