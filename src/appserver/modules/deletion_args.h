#pragma once

#include "appserver/modules/posting_calls.h"
#include "platform/net/deletion_calls.h"

namespace dfe::appserver {

// The deletion and the status calls read into their contracts (platform/net/deletion_calls.h), refused as
// call_arguments.h refuses.
template <> net::DeletaNotaFiscalArgs FromCall<net::DeletaNotaFiscalArgs>(const MethodContext& call);
template <> net::GetSituacaoArgs FromCall<net::GetSituacaoArgs>(const MethodContext& call);
template <> net::GetAtual_SituArgs FromCall<net::GetAtual_SituArgs>(const MethodContext& call);

} // namespace dfe::appserver
