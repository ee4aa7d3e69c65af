/*
 * Brings a database's schema up to date through the embedded migrations. For a demo database, it
 * then feeds each compiled-in demo NF-e through the normal intake, one description line per
 * document, but only when some migration was actually applied.
 */
#include "appserver/intake/demo_nfe.h"

#include "appserver/intake/nfe_intake.h"
#include "appserver/schema/schema_migrator.h"

namespace dfe::appserver {

std::vector<std::string> StoreDemoNfe(db::Database& db) {
    std::vector<std::string> lines;
    for (const EmbeddedFile& file : EmbeddedDemoNfeFiles()) {
        const intake::IntakeResult result = intake::IntakeNfe(db, file.content, file.name);
        lines.push_back(intake::DescribeIntake(file.name, result));
    }
    return lines;
}

PreparedDatabase PrepareDatabase(db::Database& db, bool withDemo) {
    PreparedDatabase prepared;
    prepared.applied = ApplyMigrations(db, EmbeddedSchemaFiles(), withDemo);
    if (withDemo && !prepared.applied.empty()) prepared.nfe = StoreDemoNfe(db);
    return prepared;
}

} // namespace dfe::appserver
