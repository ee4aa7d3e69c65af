#pragma once

#include "appserver/schema/schema_files.h"
#include "platform/db/database.h"

#include <span>
#include <string>
#include <vector>

namespace dfe::appserver {

// The NF-e documents written for the demo company ("nfe/35_serra_azul_000012480.xml"...), compiled in.
std::span<const EmbeddedFile> EmbeddedDemoNfeFiles();

// Takes them in through the intake, as any received document; returns one line per document. A document
// already stored is left as it is.
std::vector<std::string> StoreDemoNfe(db::Database& db);

// What `init`, the embedded server and the tests' demo databases all do: the schema brought up to date and,
// with the demo, its data and the demo NF-e documents, taken in whenever a migration was applied (a new
// database, or one of an older version), so every demo database holds the documents the imports read.
struct PreparedDatabase {
    std::vector<std::string> applied; // the migrations applied
    std::vector<std::string> nfe;     // one line per demo document
};
PreparedDatabase PrepareDatabase(db::Database& db, bool withDemo);

} // namespace dfe::appserver
