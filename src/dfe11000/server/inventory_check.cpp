/*
 * Sends the stock and replication checks to the server: the inventory check, the stock-period
 * release and the operator's consent call methods on netEstoque and return nothing. Replication is
 * asked of netLancNFEntrada: its answer fills a local dataset, and any row means replicas exist.
 * The overloads taking the form pass the form's gateway on to the gateway versions.
 */
#include "dfe11000/server/inventory_check.h"

#include "dfe11000/module/frm_lanc_nf_entrada.h"
#include "dfe11000/server/server_gateway.h"
#include "platform/data/dataset.h"

namespace dfe::dfe11000 {

void ValidaInventario(ServerGateway& server, const std::string& branch, DateTime date) {
    server.Call(server.netEstoque, "ValidaInventario", net::CallArgs().Str(branch).Date(date));
}

void ValidaInventario(TfrmLancNFEntrada& form, const std::string& branch, DateTime date) {
    ValidaInventario(form.server, branch, date);
}

void Confirma_Liberacao(TfrmLancNFEntrada& form, const std::string& branch, bool& released, DateTime entry) {
    // A posting already released makes no server call.
    if (released) return;
    form.server.Call(form.server.netEstoque, "Confirma_Liberacao", net::CallArgs().Str(branch).Date(entry));
}

bool GetVerifReplic(ServerGateway& server, const std::string& branch, const std::string& posting) {
    DataSet replicas("cdsVerifReplic");
    replicas.SetData(
        server.Call(server.netLancNFEntrada, "GetVerifReplic", net::CallArgs().Str(branch).Str(posting)));
    // Any row in the answer counts as a replica.
    return !replicas.IsEmpty();
}

bool GetVerifReplic(TfrmLancNFEntrada& form, const std::string& branch, const std::string& posting) {
    return GetVerifReplic(form.server, branch, posting);
}

void HabilitaOperador(TfrmLancNFEntrada& form, const std::string& branch, const std::string& op,
                      const std::string& location, const std::string& warehouse) {
    form.server.Call(form.server.netEstoque, "HabilitaOperador",
                     net::CallArgs().Str(branch).Str(op).Str(location).Str(warehouse));
}

} // namespace dfe::dfe11000
