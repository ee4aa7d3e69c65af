#pragma once

#include "appserver/rpc/method_registry.h"

namespace dfe::appserver {

// The deletion of a posting and what the delete command asks before it (rdmLancNFEntrada), and the
// electronic status of a posting's NF-e (rdmSituacao).
void RegisterDeletionMethods(MethodRegistry& registry);

} // namespace dfe::appserver
