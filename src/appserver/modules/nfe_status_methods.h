#pragma once

#include "appserver/rpc/method_registry.h"

namespace dfe::appserver {

// GetSituacao and GetAtual_Situ on rdmSituacao: the electronic status of an NF-e as the server stored it.
void RegisterNfeStatusMethods(MethodRegistry& registry);

} // namespace dfe::appserver
