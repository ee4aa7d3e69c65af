/*
 * Checks every argument of a request, descending into nested arrays, for date values outside the
 * supported calendar range.
 */
#include "appserver/rpc/argument_dates.h"

namespace dfe::appserver {
namespace {

bool HoldsOnlySupportedDates(const Variant& v) {
    if (v.Type() == VariantType::DateTime) return IsSupportedDate(v.AsDateTime().Days());
    if (!v.IsArray()) return true;
    for (const Variant& element : v.AsArray().Items()) {
        if (!HoldsOnlySupportedDates(element)) return false;
    }
    return true;
}

} // namespace

std::optional<std::string> UnsupportedDateArgument(const net::RpcRequest& request) {
    for (size_t i = 0; i < request.args.size(); ++i) {
        if (!HoldsOnlySupportedDates(request.args[i].value)) {
            // Positions are reported counting from one: a bad date in args[0] is named Argumento
            // 1.
            return "Argumento " + std::to_string(i + 1) + " de " + request.method + " não é uma data válida.";
        }
    }
    return std::nullopt;
}

} // namespace dfe::appserver
