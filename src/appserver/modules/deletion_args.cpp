/*
 * Reads the positional arguments of the deletion call and of the two NF-e status calls into their
 * argument structs, each field at a fixed index with a width bound and a label that names it when
 * the call is refused. Each reader first demands exactly the struct's own argument count, then
 * fills the fields in index order; dates a call leaves out become an empty DateTime instead of a
 * refusal.
 */
#include "appserver/modules/deletion_args.h"

#include "appserver/modules/call_arguments.h"

namespace dfe::appserver {
namespace {

// The release codes and the log text are the client's own texts: read, never judged by width.
constexpr size_t kFreeText = 4096;

} // namespace

template <> net::DeletaNotaFiscalArgs FromCall<net::DeletaNotaFiscalArgs>(const MethodContext& call) {
    using Args = net::DeletaNotaFiscalArgs;
    // The lower and upper bounds are the same, so the call must carry exactly kArgCount arguments,
    // no more and no fewer.
    ExpectArgCount(call, Args::kArgCount, Args::kArgCount);
    Args a;
    a.branch = CodeArg(call, 0, 4, "filial");
    a.postingNumber = CodeArg(call, 1, 10, "lançamento");
    a.stockPosting = CodeArg(call, 2, 10, "lançamento de estoque");
    a.branchInProcess = CodeArg(call, 3, 4, "filial em processo");
    // A missing date is not a refusal: value_or turns it into the empty DateTime, as for the two
    // stock period dates below.
    a.entryDate = DateArg(call, 4, "data de entrada").value_or(DateTime());
    a.stockFrom = DateArg(call, 5, "início do período de estoque").value_or(DateTime());
    a.stockTo = DateArg(call, 6, "fim do período de estoque").value_or(DateTime());
    a.onlineStock = CodeArg(call, 7, 1, "estoque on-line");
    // The raw text is kept whole here; it is split into separate codes only later, by
    // ParseReleaseCodes in the deletion itself.
    a.releaseCodes = CodeArg(call, 8, kFreeText, "códigos de liberação");
    a.warehouse = CodeArg(call, 9, 6, "almoxarifado");
    a.operationType = CodeArg(call, 10, 2, "tipo de operação");
    a.replicated = BoolArg(call, 11, "réplicas");
    a.integrationCode = CodeArg(call, 12, 16, "código de integração");
    a.accessKey = CodeArg(call, 13, 50, "chave de acesso");
    a.logText = CodeArg(call, 14, kFreeText, "texto do registro");
    // Read as a scalar value, not as a code, so no width bound applies to it.
    a.reversalFlag = ScalarValueArg(call, 15, "estorno de NF-e");
    a.operatorCode = CodeArg(call, 16, 12, "operador");
    return a;
}

template <> net::GetSituacaoArgs FromCall<net::GetSituacaoArgs>(const MethodContext& call) {
    using Args = net::GetSituacaoArgs;
    ExpectArgCount(call, Args::kArgCount, Args::kArgCount);
    Args a;
    a.environment = CodeArg(call, 0, 1, "ambiente");
    a.certificate = CodeArg(call, 1, 60, "série do certificado");
    a.accessKey = CodeArg(call, 2, 50, "chave de acesso");
    a.state = CodeArg(call, 3, 2, "estado");
    a.company = CodeArg(call, 4, 2, "empresa");
    a.stateIbge = CodeArg(call, 5, 2, "código IBGE do estado");
    a.emissionType = CodeArg(call, 6, 1, "tipo de emissão");
    a.registration = CodeArg(call, 7, 16, "inscrição estadual");
    return a;
}

// The same values as GetSituacao lead this call's order, but at other indexes: the company comes
// eleventh here and fourth there, so the two readers cannot share a sequence.
template <> net::GetAtual_SituArgs FromCall<net::GetAtual_SituArgs>(const MethodContext& call) {
    using Args = net::GetAtual_SituArgs;
    ExpectArgCount(call, Args::kArgCount, Args::kArgCount);
    Args a;
    a.operatorCode = CodeArg(call, 0, 12, "operador");
    a.branch = CodeArg(call, 1, 4, "filial");
    a.postingNumber = CodeArg(call, 2, 10, "lançamento");
    a.current = CodeArg(call, 3, 1, "situação atual");
    a.newStatus = CodeArg(call, 4, 1, "nova situação");
    a.environment = CodeArg(call, 5, 1, "ambiente");
    a.certificate = CodeArg(call, 6, 60, "série do certificado");
    a.accessKey = CodeArg(call, 7, 50, "chave de acesso");
    a.state = CodeArg(call, 8, 2, "estado");
    a.stateIbge = CodeArg(call, 9, 2, "código IBGE do estado");
    a.emissionType = CodeArg(call, 10, 1, "tipo de emissão");
    a.company = CodeArg(call, 11, 2, "empresa");
    a.registration = CodeArg(call, 12, 16, "inscrição estadual");
    return a;
}

} // namespace dfe::appserver
