/*
 * Turns the argument structs of the deletion and status calls into CallArgs, appending each field
 * in a fixed order on which the call's positional parameters depend. The overloads that take a
 * non-const struct append some of its fields with the Ref methods; the GetSituacaoArgs overload
 * only reads its fields.
 */
#include "platform/net/deletion_calls.h"

namespace dfe::net {

CallArgs ToCallArgs(DeletaNotaFiscalArgs& a) {
    CallArgs args;
    args.Str(a.branch).Str(a.postingNumber).Str(a.stockPosting).Str(a.branchInProcess).Date(a.entryDate);
    args.DateRef(a.stockFrom).DateRef(a.stockTo).Str(a.onlineStock).StrRef(a.releaseCodes).Str(a.warehouse);
    args.Str(a.operationType).Bool(a.replicated).Str(a.integrationCode).Str(a.accessKey).Str(a.logText);
    args.Var(a.reversalFlag).Str(a.operatorCode);
    return args;
}

CallArgs ToCallArgs(const GetSituacaoArgs& a) {
    CallArgs args;
    for (const std::string* text : {&a.environment, &a.certificate, &a.accessKey, &a.state, &a.company,
                                    &a.stateIbge, &a.emissionType, &a.registration})
        args.Str(*text);
    return args;
}

CallArgs ToCallArgs(GetAtual_SituArgs& a) {
    CallArgs args;
    args.Str(a.operatorCode).Str(a.branch).Str(a.postingNumber).Str(a.current).StrRef(a.newStatus);
    // The order differs from GetSituacaoArgs: here company comes after stateIbge and emissionType.
    for (const std::string* text : {&a.environment, &a.certificate, &a.accessKey, &a.state, &a.stateIbge,
                                    &a.emissionType, &a.company, &a.registration})
        args.Str(*text);
    return args;
}

} // namespace dfe::net
