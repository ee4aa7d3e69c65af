// The electronic status of a posting whose own NF-e awaits the authority's answer, refreshed before the
// posting may be deleted.
#include "dfe11000/closing/deletion_rules.h"

#include "dfe11000/closing/error_list.h"
#include "dfe11000/header/header_lookups.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/server/server_gateway.h"
#include "platform/core/abort.h"
#include "platform/net/answer_reader.h"
#include "platform/net/deletion_calls.h"
#include "support/current_dialogs.h"
#include "support/show_msg.h"
#include "support/zymora.h"

namespace dfe::dfe11000 {
namespace {

// The national NF-e codes: 100 and 150 authorized, 110, 301 and 302 denied; any other is no new status.
std::string StatusOfCode(int64_t code) {
    if (code == 100 || code == 150) return "A";
    if (code == 110 || code == 301 || code == 302) return "D";
    return {};
}

} // namespace

// Only a posting in status "R" is asked about. The registration lookup is reopened because the
// request needs its environment, certificate and state. Both calls run in one sequence on
// netSituacao. The status is asked first and is stored only when the new one differs. For example,
// "R" with code 100 becomes "A" and is stored.
void DeletionRules::AtualizaStatusNF() {
    const DataSet& nf = data_.cdsNotaFiscal;
    const std::string current = FieldText(nf, "IDSTATUSNFE");
    if (current != "R") return;
    header_.ReopenInscrEstad();
    const DataSet& registration = headerLookups_.qryInscrEstad;
    net::GetSituacaoArgs situation{FieldText(registration, "IDTPAMBIENTENFE"),
                                   FieldText(registration, "NRSERIECERTIFIC"),
                                   FieldText(nf, "NRACESSONFE"),
                                   FieldText(registration, "SGESTADO"),
                                   FieldText(nf, "CDEMPRESA"),
                                   FieldText(registration, "CDESTADOIBGE"),
                                   FieldText(nf, "IDTIPOEMISNFE"),
                                   FieldText(nf, "CDINSCESTA")};
    bool stored = false;
    std::string refusal;
    server_.Sequence({&server_.netSituacao}, {}, [&] {
        const net::AnswerReader status(
            server_.CallIn(server_.netSituacao, situation.kMethod, net::ToCallArgs(situation)),
            net::kGetSituacaoAnswer);
        const Variant& code = status.Element("code");
        // An unanswered request, a null code or an unmapped code gives an empty status, and
        // nothing is stored.
        const std::string next =
            status.Text("answered") == "S" && !code.IsNull() ? StatusOfCode(code.AsInteger()) : std::string();
        if (next.empty() || next == current) return;
        net::GetAtual_SituArgs update{support::zymora::Operador(),
                                      FieldText(nf, "CDFILIAL"),
                                      FieldText(nf, "NRLANCTONF"),
                                      current,
                                      next,
                                      situation.environment,
                                      situation.certificate,
                                      situation.accessKey,
                                      situation.state,
                                      situation.stateIbge,
                                      situation.emissionType,
                                      situation.company,
                                      situation.registration};
        const net::AnswerReader answer(
            server_.CallIn(server_.netSituacao, update.kMethod, net::ToCallArgs(update)),
            net::kGetAtual_SituAnswer);
        // Any stored answer other than "N" counts as stored; an "N" keeps the server's message.
        if (answer.Text("stored") != "N")
            stored = true;
        else
            refusal = answer.Text("message");
    });
    // The posting is read again so the form shows the stored status; the command is then
    // abandoned.
    if (stored) {
        errors_.sbtVerificarClick();
        support::CurrentDialogs().ShowError(ErrorRequest{frame_.msgPadrao2.Msg("Op_Bloq"), {}, "Op_Bloq"});
        ThrowAbort();
    }
    // A refused store is shown, but the deletion goes on.
    if (!refusal.empty()) support::MensErro(refusal, true);
}

} // namespace dfe::dfe11000
