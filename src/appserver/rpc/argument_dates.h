#pragma once

#include "platform/net/rpc_message.h"

#include <optional>
#include <string>

namespace dfe::appserver {

// The refusal of a request that carries a date the calendar does not hold (out of range or not a number),
// as an argument or inside an array argument; nothing when every date is one. Checked before any method
// runs, so no rule ever computes with such a number.
std::optional<std::string> UnsupportedDateArgument(const net::RpcRequest& request);

} // namespace dfe::appserver
