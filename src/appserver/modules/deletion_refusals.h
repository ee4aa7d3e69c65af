#pragma once

// Why a stored posting may not be deleted: what stands on it elsewhere (audits, samples, postings that name
// it as their origin, a storage return, a remittance), its own NF-e issued or approved, a period already
// integrated or closed for stock.

#include "appserver/modules/call_arguments.h"
#include "appserver/modules/closing_checks.h"
#include "platform/db/database.h"

#include <set>
#include <string>
#include <vector>

namespace dfe::appserver {

// The refusals, in the order the client shows them; `released` are the release codes the clerk accepted
// (the closed stock period is the only refusal one of them lifts).
std::vector<ClosingRow> DeletionRefusals(db::Database& db, const PostingKey& key,
                                         const std::set<std::string>& released);

} // namespace dfe::appserver
