// The delete command: every check before the server is asked, in the order the clerk meets them.
#include "dfe11000/closing/deletion_rules.h"

#include "dfe11000/closing/release_rules.h"
#include "dfe11000/header/access_key_rules.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/posting/editing_helpers.h"
#include "dfe11000/posting/posting_editor.h"
#include "dfe11000/posting/posting_loader.h"
#include "dfe11000/server/inventory_check.h"
#include "dfe11000/server/server_gateway.h"
#include "platform/core/abort.h"
#include "platform/net/deletion_calls.h"
#include "support/show_msg.h"
#include "support/zymora.h"

namespace dfe::dfe11000 {
namespace {

// Each entry is "key|text". The constructor adds them to msgPadrao, and Refused uses the same keys
// both to compare server error codes and as the codes of the errors it shows.
const std::vector<std::string> kMessages = {
    "Ocorr_Atend|Nota fiscal não pode ser excluída! Existe ocorrência de atendimento (%s) para esta nota.",
    "Excl_Lanc|ATENÇÃO! Ao confirmar essa exclusão, o sistema estará excluindo todo o lançamento. Se quiser "
    "excluir apenas um ítem, selecione-o e pressione <CTRL+DELETE>. Confirma exclusão de todo lançamento?",
    "Exc_msg|Excluindo nota fiscal...",
    "Nao_Excl|Existe análise/auditoria para a nota fiscal selecionada.",
    "Amostra_Cad|Existe amostra de processamento cadastrada para a NF.",
    "Nota_Emit|Operação Bloqueada!Nota fiscal emitida ou aprovada.",
    "Lanc_Aprov|Operação bloqueada. Nota Fiscal está aprovada ou transmitida.",
    "DtInteg|Data de entrada fora do período contábil de integração.",
    "Erro|Ocorreu um erro inesperado na tentativa de Fechamento da Nota Fiscal.",
    "Implan_Rea|Implantação (último lançamento do dia) já realizada para a data informada.",
    "Del_Est_Irreg|Não foi possível deletar a nota fiscal: alguns itens gerariam valores negativos para o "
    "estoque caso fossem excluídos.",
    "OpcExc|Não foi possível deletar a nota fiscal: Alguns itens gerariam valores negativos para o estoque "
    "caso fossem excluídos.",
    "opc_exc1|[Exclui] Exclui todos os produtos da nota fiscal, gerando estoque negativo.",
    "opc_exc2|[Cancela] Cancela exclusão da nota fiscal.",
    "BtnExc1|Exclui",
    "BtnExc2|Cancela",
    "Sim|Sim",
    "Nao|Não",
};

// Entries for msgPadrao2. The Manif keys are looked up by appending the manifestation code "4" or
// "8".
const std::vector<std::string> kMessages2 = {
    "BloqManif_Exc|Atenção! Nota Fiscal com manifestação %s. Deseja confirmar a operação?",
    "Manif4|Operação Confirmada",
    "Manif8|Ciência da Emissão",
    "mens_Log|Nota fiscal de número de lançamento igual a  %s pertencente a capa de RE foi excluída.",
    "REMRELAC|Operação bloqueada! Nota fiscal relacionada a nota fiscal de remessa filial %s, lançamento %s "
    "e "
    "data %s.",
    "NF_LancAG|Operação Bloqueada! Existe uma nota fiscal de retorno de armazenagem associada. A mesma "
    "deverá "
    "ser excluída para que seja possível efetuar alteração/exclusão.",
    "bloq_orig|Operação bloqueada. Nota fiscal não pode ser excluída pois existe a nota de nº %s do tipo de "
    "operação %s (%s) que tem esta nota como origem.",
    "Op_Bloq|Operação Bloqueada! Nota Fiscal transmitida, aceita ou denegada eletronicamente.",
};

// Unlike the DateOf used by the server answer, this one keeps the time part of the value.
DateTime DateOf(const DataSet& ds, const char* name) {
    const Field* field = ds.Active() && !ds.IsEmpty() ? ds.FindField(name) : nullptr;
    return field && !field->IsNull() ? field->AsDateTime() : DateTime();
}

} // namespace

// Every collaborator comes from parts. The messages are registered here so that later Msg lookups
// in both deletion files find these keys.
DeletionRules::DeletionRules(const Parts& parts)
    : frame_(parts.frame), server_(parts.server), data_(parts.data), branchUi_(parts.branchUi),
      commandUi_(parts.commandUi), pageUi_(parts.pageUi), headerLookups_(parts.headerLookups),
      header_(parts.header), accessKey_(parts.accessKey), loader_(parts.loader), editing_(parts.editing),
      release_(parts.release), errors_(parts.errors), posting_(parts.posting) {
    frame_.form.msgPadrao.AddLines(kMessages);
    frame_.msgPadrao2.AddLines(kMessages2);
}

// The checks run in a fixed order. AtualizaStatusNF and the inventory check come before
// GetNotaFiscal, and RefuseQualityOccurrence and Confirma_Liberacao read cdsNotaFiscal only after
// it has been reloaded.
void DeletionRules::sbtExcluirClick() {
    ModuleState& st = Cli_dfe11000();
    const DataSet& row = data_.cdsRomaneioNF;
    if (!row.Active() || row.IsEmpty())
        return support::MensErro(frame_.form.msgMensagensPadroes, "Sem_Regi", true);

    AtualizaStatusNF();
    // Inventory is validated only when stock control is not "N" in the parameters and the
    // operation type updates stock.
    if (FieldText(data_.cdsParamDFE, "IDCTRLESTQ") != "N" && header_.TipoOper().IDATUESTTPOP != "N")
        ValidaInventario(server_, branchUi_.medCdFilial->Text(),
                         support::zymora::DataProc(branchUi_.medCdFilial->Text()));
    loader_.GetNotaFiscal();
    RefuseQualityOccurrence();
    ReleaseOrUndo();
    Confirma_Liberacao(server_, branchUi_.medCdFilial->Text(), st.boAltLiberacao,
                       DateOf(data_.cdsNotaFiscal, "DTENTRSAID"));
    header_.Vd_FiliInat();

    if (support::ShowMsg(frame_.form.msgPadrao, "Excl_Lanc", DialogType::Confirmation, mb::YesNo) !=
        mr::Yes) {
        // Declining the confirmation clears the release-change flag and deletes nothing.
        st.boAltLiberacao = false;
    } else if (ConfirmManifestation()) {
        frame_.form.Repaint();
        const bool monthlyBase = HandOverMonthlyBase();
        // Replicas are handed over before Exclui_NF, so the boReplic set there is sent with the
        // request.
        HandOverReplicas();
        // The first round sends "0" as release text. When the monthly base was handed to Ger41300,
        // this module does not delete the posting itself.
        if (!monthlyBase) Exclui_NF("0");
    }
    // Reached on every path that throws no exception, so the number-change flag never outlives the
    // command.
    st.boAlteraNumNF = false;
}

void DeletionRules::RefuseQualityOccurrence() {
    const DataSet& nf = data_.cdsNotaFiscal;
    DataSet& occurrences = data_.cdsMovOcorr;
    // Occurrences are fetched for the nota fiscal's branch and posting number. When any exist, the
    // message shows the first one's number.
    occurrences.SetData(
        server_.Call(server_.netLancNFEntrada, net::kGetMovOcorr,
                     net::CallArgs().Str(FieldText(nf, "CDFILIAL")).Str(FieldText(nf, "NRLANCTONF"))));
    if (occurrences.IsEmpty()) return;
    occurrences.First();
    support::MensErro(
        FillPercentS(frame_.form.msgPadrao.Msg("Ocorr_Atend"), FieldText(occurrences, "NROCORRMOV")), true);
}

void DeletionRules::ReleaseOrUndo() {
    // Any exception from the password release first undoes the editing state and is then rethrown,
    // so the command still stops.
    try {
        release_.SenhaLiberacao();
    } catch (...) {
        editing_.ReleaseFailed();
        throw;
    }
}

bool DeletionRules::ConfirmManifestation() {
    const DataSet& nf = data_.cdsNotaFiscal;
    const std::string key = FieldText(nf, "NRACESSONFE");
    // A nota fiscal with no access key, or with a manifestation code other than 4 or 8, goes on
    // without asking.
    if (key.empty()) return true;
    const std::string code = accessKey_.ManifestationCode(key);
    if (code != "4" && code != "8") return true;
    const std::string question =
        FillPercentS(frame_.msgPadrao2.Msg("BloqManif_Exc"), frame_.msgPadrao2.Msg("Manif" + code));
    if (support::MsgAlertEx(question, DialogType::Confirmation,
                            {frame_.form.msgPadrao.Msg("Sim"), frame_.form.msgPadrao.Msg("Nao")},
                            "BloqManif_Exc") == 10)
        return true;
    // Refusing undoes the editing state the same way a failed release does, and the caller then
    // skips the deletion.
    editing_.ReleaseFailed();
    return false;
}

bool DeletionRules::HandOverMonthlyBase() {
    const DataSet& row = data_.cdsRomaneioNF;
    const Variant answer =
        server_.Call(server_.netLancNFEntrada, net::kBaseCalcMensal,
                     net::CallArgs().Str(FieldText(row, "CDFILIAL")).Str(FieldText(row, "NRLANCTONF")));
    // A null or false answer means there is no monthly base, so the caller goes on to Exclui_NF.
    if (answer.IsNull() || !answer.AsBoolean()) return false;
    // Values are the branch in process, the row's branch, the posting number, then "False" and
    // "0", joined with "|".
    OpenGer41300(branchUi_.medCdFilial->Text() + "|" + FieldText(row, "CDFILIAL") + "|" +
                 FieldText(row, "NRLANCTONF") + "|False|0");
    frame_.form.Repaint();
    return true;
}

void DeletionRules::HandOverReplicas() {
    // Nothing is handed over unless the replicate-document button is down.
    if (!commandUi_.sbtReplicDoc->Down()) return;
    const DataSet& row = data_.cdsRomaneioNF;
    OpenGer41300(branchUi_.medCdFilial->Text() + "|" + FieldText(row, "CDFILIAL") + "|" +
                 FieldText(row, "NRLANCTONF") + "|0");
    Cli_dfe11000().boReplic = true;
    frame_.form.Repaint();
}

// A module that could not be opened cannot have let the deletion go on: the clerk was told why.
void DeletionRules::OpenGer41300(const std::string& values) {
    // A module that fails to load aborts the command, so no deletion follows.
    if (!support::zymora::LoadBPL("Ger41300", values)) ThrowAbort();
}

} // namespace dfe::dfe11000
