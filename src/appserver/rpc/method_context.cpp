/*
 * Argument access and branch checks for a running remote method; each shortfall or denial throws
 * MethodRefusal, which Dispatch turns into a refusal.
 */
#include "appserver/rpc/method_context.h"

#include "appserver/security/operator_logins.h"

namespace dfe::appserver {

void MethodContext::ExpectArgs(size_t count) const {
    if (args_.size() < count) {
        throw MethodRefusal("O método " + method_ + " espera " + std::to_string(count) +
                            " argumento(s) e recebeu " + std::to_string(args_.size()));
    }
}

const Variant& MethodContext::Arg(size_t index) const {
    // The index is zero-based: Arg(2) needs at least three arguments.
    ExpectArgs(index + 1);
    return args_[index].value;
}

void MethodContext::RequireBranch(const std::string& branch) const {
    if (branch.empty() || !sessionCall_) return;
    if (!WorksAtBranch(db_, operator_, branch))
        throw MethodRefusal("O operador " + operator_ + " não tem acesso à filial " + branch + ".");
}

void MethodContext::SetArg(size_t index, Variant value) {
    ExpectArgs(index + 1);
    // Writes into the request's own argument vector, from which the answer's by-reference values
    // are built.
    args_[index].value = std::move(value);
}

} // namespace dfe::appserver
