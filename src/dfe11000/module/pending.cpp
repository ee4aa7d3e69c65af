#include "dfe11000/module/pending.h"

#include "platform/core/abort.h"
#include "support/current_dialogs.h"

namespace dfe::dfe11000 {
namespace {

void Tell(std::string_view operation) {
    support::CurrentDialogs().ShowError(ErrorRequest{
        std::string(operation) + ": operação ainda não disponível nesta versão.", {}, kNotAvailableCode});
}

} // namespace

void NotAvailableYet(std::string_view operation) {
    Tell(operation);
    ThrowAbort();
}

// Told, not abandoned: stopping here would keep the clerk inside the issue panel.
void GetNFE() {
    Tell("Importação dos dados da NF-e");
}

void ConsisteAF() {
    NotAvailableYet("Consistência das AFs");
}

void CriaGeraEtiq() {
    NotAvailableYet("Geração de etiquetas");
}

void CriaReplicacao() {
    NotAvailableYet("Replicação de documentos");
}

void CriaProdNFAF() {
    Tell("Relação de produtos da autorização de fornecimento");
}

// Told, not abandoned: the server checks the protocol it holds for the key, so the posting can still close.
void CriaInfoNFe() {
    Tell("Informações NF-e");
}

} // namespace dfe::dfe11000
