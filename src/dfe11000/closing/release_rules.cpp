/*
 * Two checks before a posting goes ahead. SenhaLiberacao asks for a release password when
 * ReleaseNeeded says the entry date calls for it. The server checks the password, and acceptance
 * is kept in the module state for later runs. Verif_Liberacao asks the server about the entry date
 * and, when a "Lib00200_2" row comes back, has the clerk confirm before going on. A refusal in
 * either abandons the command with ThrowAbort.
 */
#include "dfe11000/closing/release_rules.h"

#include "dfe11000/closing/release_window.h"
#include "dfe11000/header/header_controls.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/server/server_gateway.h"
#include "platform/core/abort.h"
#include "platform/core/text.h"
#include "platform/net/answer_reader.h"
#include "platform/net/release_calls.h"
#include "support/conf_senha.h"
#include "support/show_msg.h"

namespace dfe::dfe11000 {
namespace {

const std::vector<std::string> kMessages = {
    "Lanc_Bloq_Impl|Implantação (último lançamento do dia) já realizada para a data informada, a "
    "confirmação deste lançamento pode provocar irregularidades no estoque. Deseja confirmar a operação?",
};

// The answer is an empty DateTime when the data set is inactive or empty, or the field is missing
// or null.
DateTime DateOf(const DataSet& ds, const char* name) {
    const Field* field = ds.Active() && !ds.IsEmpty() ? ds.FindField(name) : nullptr;
    return field && !field->IsNull() ? field->AsDateTime() : DateTime();
}

} // namespace

ReleaseRules::ReleaseRules(const Parts& parts)
    : frame_(parts.frame), server_(parts.server), data_(parts.data), branchUi_(parts.branchUi),
      documentUi_(parts.documentUi) {
    frame_.form.msgPadrao.AddLines(kMessages);
}

void ReleaseRules::SenhaLiberacao() {
    ModuleState& st = Cli_dfe11000();
    // On the list page the date comes from the list row. On the form page it comes from the text
    // typed in the entry-date field.
    const DateTime entry = frame_.form.pgcPadrao.ActivePage() == &frame_.form.tshFolhaDados
                               ? DateOf(data_.cdsRomaneioNF, "DTENTRSAID")
                               : ReadTypedDate(documentUi_.dbdEntrSaid->EditText()).date;
    // A posting without entry date has no window to leave.
    if (entry.IsEmpty() || !ReleaseNeeded(EntryDateParamsOf(data_.cdsParamDFE), st.dtDataProc, entry)) return;
    // Once a password was accepted in this module's state, it is not asked for again.
    if (st.boAltLiberacao) return;
    // The password dialog calls this check with the operation and the typed password. The server
    // also gets the branch and the posting number, and answers whether it accepts and with what
    // message.
    const support::ReleaseCheck check = [this](const std::string& op, const std::string& password) {
        std::string branch = branchUi_.medCdFilial->Text();
        std::string posting = FieldText(data_.cdsRomaneioNF, "NRLANCTONF");
        const Variant answer = server_.Call(server_.netAutoriza, net::kConfSenhaLiberacao,
                                            net::CallArgs().Str(op).Str(password).Str(branch).Str(posting),
                                            CallOptions{.busyText = "Verificando a senha de liberação..."});
        const net::AnswerReader reader(answer, net::kConfSenhaLiberacaoAnswer);
        return support::ReleaseVerdict{reader.Text("accepted") == "S", reader.Text("message")};
    };
    if (!support::CriaConf_Senha(branchUi_.medCdFilial->Text(), FieldText(data_.cdsRomaneioNF, "NRLANCTONF"),
                                 check))
        ThrowAbort();
    // After acceptance the password is not asked for again and boBloqueia is cleared.
    st.boAltLiberacao = true;
    st.boBloqueia = false;
}

void ReleaseRules::Verif_Liberacao() {
    DataSet& answer = data_.cdsLiberacao;
    if (answer.Active()) answer.EmptyDataSet();
    const DataSet& nf = data_.cdsNotaFiscal;
    const Variant packet = server_.Call(server_.netLancNFEntrada, "Verif_Liberacao",
                                        net::CallArgs()
                                            .Str(FieldText(nf, "CDFILIRECE"))
                                            .Date(DateOf(nf, "DTENTRSAID"))
                                            .Str(FieldText(nf, "CDFILIAL"))
                                            .Str(FieldText(nf, "NRLANCTONF")));
    answer.SetData(packet);
    bool implanted = false;
    // The search stops at the first "Lib00200_2" row, in any letter case.
    for (answer.First(); !answer.Eof() && !implanted; answer.Next())
        implanted = text::SameText(FieldText(answer, "CDERRO"), "Lib00200_2");
    if (!implanted) return;
    if (support::ShowMsg(frame_.form.msgPadrao, "Lanc_Bloq_Impl", DialogType::Confirmation, mb::YesNo) !=
        mr::Yes)
        ThrowAbort();
    // boAlteraLib records that the clerk confirmed the posting over the implantation.
    Cli_dfe11000().boAlteraLib = true;
}

} // namespace dfe::dfe11000
