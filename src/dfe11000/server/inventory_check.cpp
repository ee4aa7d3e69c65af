#include "dfe11000/server/inventory_check.h"

#include "dfe11000/server/server_gateway.h"
#include "platform/data/dataset.h"

namespace dfe::dfe11000 {

void ValidaInventario(ServerGateway& server, const std::string& branch, DateTime date) {
    server.Call(server.netEstoque, "ValidaInventario", net::CallArgs().Str(branch).Date(date));
}

void Confirma_Liberacao(ServerGateway& server, const std::string& branch, bool& released, DateTime entry) {
    if (released) return;
    server.Call(server.netEstoque, "Confirma_Liberacao", net::CallArgs().Str(branch).Date(entry));
}

bool GetVerifReplic(ServerGateway& server, const std::string& branch, const std::string& posting) {
    DataSet replicas("cdsVerifReplic");
    replicas.SetData(
        server.Call(server.netLancNFEntrada, "GetVerifReplic", net::CallArgs().Str(branch).Str(posting)));
    return !replicas.IsEmpty();
}

void HabilitaOperador(ServerGateway& server, const std::string& branch, const std::string& op,
                      const std::string& location, const std::string& warehouse) {
    server.Call(server.netEstoque, "HabilitaOperador",
                net::CallArgs().Str(branch).Str(op).Str(location).Str(warehouse));
}

} // namespace dfe::dfe11000
