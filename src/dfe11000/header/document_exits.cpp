// The document identity's events, the refusals its rules share, and the exits of the panels that hold the
// series and number, the dates and the whole issue panel.
#include "dfe11000/header/document_rules.h"
#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_lookups.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/header/participant_rules.h"
#include "dfe11000/items/charges.h"
#include "dfe11000/items/item_controls.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/posting/posting_editor.h"
#include "dfe11000/posting/posting_loader.h"
#include "platform/core/abort.h"
#include "platform/core/text.h"
#include "support/consiste.h"
#include "support/current_dialogs.h"
#include "support/inscricao_vigencia.h"
#include "support/show_msg.h"
#include "support/zymora.h"

#include <cwctype>

namespace dfe::dfe11000 {
namespace {

// The texts of the document identity's refusals and question.
const std::vector<std::string> kMessages = {
    "DocFisc_Inf|Modelo de documento fiscal deve ser informado.",
    "DocFisc_Cad|Modelo de documeto fiscal não cadastrado para o tipo de operação informado.",
    "Serie_Cad|Série de documentos de entrada não cadastrada.",
    "Num_Inv| não é um número válido.",
    "Nume_Inf|Número deve ser informado.",
    "Doc_Inf_P|Documento informado já cadastrado para a filial",
    "Data_Ent|data de entrada",
    "DtEmis_Inf|Data emissão deve ser informada.",
    "DtEmis_Bloq|Data de emissão fora do período permitido.",
    "DtEmis_Avis|Data de emissão anterior à data limite. Confirma Operação?",
    "Sim|Sim",
    "Nao|Não",
    "DtEntr_Inf|Data entrada deve ser informada.",
    "Data_Mai|Data entrada deve ser menor ou igual a data de processamento.",
    "Data_Men|Data entrada deve ser maior ou igual a data de processamento.",
    "Data_M|Data de entrada informada fora do periodo permitido.",
    "Dt_Inv_RE|Data de entrada não pode ser alterada. RE já gerado para o dia.",
    "DtEnt_Inv|Data de entrada deve ser maior ou igual a data emissão .",
    "VrNF_inf|Valor total da nota fiscal deve ser informado.",
    "VrNF_menor|Valor total da nota fiscal deve ser maior que zero.",
};

} // namespace

// The references are stored as given and the callbacks are moved in. The "code|text" lines of
// kMessages are added so every refusal code in these files can be looked up.
DocumentRules::DocumentRules(Parts parts)
    : frame_(parts.frame), data_(parts.data), ui_(parts.ui), branchUi_(parts.branchUi), pageUi_(parts.pageUi),
      headerUi_(parts.headerUi), originUi_(parts.originUi), transportUi_(parts.transportUi),
      itemUi_(parts.itemUi), lookups_(parts.lookups), server_(parts.server), parameters_(parts.parameters),
      loader_(parts.loader), editing_(parts.editing), header_(parts.header),
      participants_(parts.participants), charges_(parts.charges), release_(parts.release),
      filterDialog_(std::move(parts.filterDialog)),
      confirmStockRelease_(std::move(parts.confirmStockRelease)), fillFromNFe_(std::move(parts.fillFromNFe)) {
    frame_.form.msgPadrao.AddLines(kMessages);
}

void DocumentRules::Wire() {
    lookups_.qrySerieEntr.BeforeOpen = [this](DataSet&) { qrySerieEntrBeforeOpen(); };
    ui_.dbeModDocFis->OnExit = [this](Component&) { dbeModDocFisExit(); };
    ui_.dbeModDocFis->OnChange = [this](Component&) { dbeModDocFisChange(); };
    ui_.btpModDocFisc->OnBeforePesq = [this](support::TBtnPesquisa&, bool&) { btpModDocFiscBeforePesq(); };
    ui_.btpModDocFisc->OnAfterPesq = [this](support::TBtnPesquisa&) { btpModDocFiscAfterPesq(); };
    ui_.dbeSerie->OnEnter = [this](Component&) { dbeSerieEnter(); };
    ui_.dbeSerie->OnExit = [this](Component&) { dbeSerieExit(); };
    ui_.dbeSerie->OnChange = [this](Component&) { dbeSerieChange(); };
    // Series are upper case, here and in the origin documents.
    for (DBEdit* series : {ui_.dbeSerie, originUi_.dbeSerieSaida, originUi_.dbeCdSerie})
        series->OnKeyPress = [](Component&, char32_t& ch) {
            if (ch < 0x80) ch = static_cast<char32_t>(std::towupper(static_cast<wint_t>(ch)));
        };
    ui_.btpSerieNF->OnBeforePesq = [this](support::TBtnPesquisa&, bool&) { btpSerieNFBeforePesq(); };
    ui_.btpSerieNF->OnAfterPesq = [this](support::TBtnPesquisa&) { btpSerieNFAfterPesq(); };
    ui_.dbeNumero->OnExit = [this](Component&) { dbeNumeroExit(); };
    ui_.dbeNumero->OnChange = [this](Component&) { dbeNumeroChange(); };
    // The right arrow would leave the number's last position for the key edit's mask.
    ui_.dbeNumero->OnKeyDown = [](Component&, int& key, ShiftState) {
        // Setting the key to 0 swallows the right arrow, which is key code 39.
        if (key == 39) key = 0;
    };
    ui_.dbdDtEmissao->OnExit = [this](Component&) { dbdDtEmissaoExit(); };
    ui_.dbdDtEmissao->OnChange = [this](Component&) { dbdDtEmissaoChange(); };
    // Snapshot of the entry date, compared by dbdEntrSaidExit to decide whether it changed.
    ui_.dbdEntrSaid->OnEnter = [this](Component&) {
        entryOnEnter_ = ReadTypedDate(ui_.dbdEntrSaid->EditText());
    };
    ui_.dbdEntrSaid->OnExit = [this](Component&) { dbdEntrSaidExit(); };
    ui_.dbdEntrSaid->OnChange = [this](Component&) { dbdEntrSaidChange(); };
    itemUi_.dbeVrNotaFisc->OnExit = [this](Component&) { Vd_ValorNF(); };
    // The supplier checks run before the participants' exit. An abort in the first stops the
    // second.
    ui_.Panel9->OnExit = [this](Component&) {
        grbFornecedorExit();
        participants_.Panel9Exit();
    };
    ui_.Panel3->OnExit = [this](Component&) { Panel3Exit(); };
    ui_.panDatas->OnExit = [this](Component&) { grbDestRemeExit(); };
    ui_.panEmisData->OnExit = [this](Component&) { panEmisDataExit(); };
}

// The control is focused before the message so that focus ends on the refused field.
void DocumentRules::Refuse(Control* focus, const char* code) {
    FocusIfPossible(focus);
    support::MensErro(frame_.form.msgPadrao, code, true);
}

// Takes a ready-made text. The code goes with it in the request and does not pick the text. This
// always aborts.
void DocumentRules::RefuseText(Control* focus, const char* code, const std::string& text) {
    FocusIfPossible(focus);
    support::CurrentDialogs().ShowError(ErrorRequest{text, {}, code});
    ThrowAbort();
}

// The record page is shown first so the focused control is on the visible page.
void DocumentRules::RefuseOnRecordPage(Control* focus, const char* code) {
    loader_.ShowRecordPage();
    Refuse(focus, code);
}

void DocumentRules::RegenerateInstallmentsAfterEntryDate() {
    participants_.AskInstallments();
}

// ---- The panels' exits

void DocumentRules::grbFornecedorExit() {
    // Runs when either the packing list or the document is in edit. The origin is validated before
    // the series and the number.
    if (!InEdit(data_.cdsRomaneioNF) && !InEdit(data_.cdsNotaFiscal)) return;
    participants_.Vd_Origem();
    const std::string& kind = header_.CurrentType();
    const bool noSeries = text::Trim(ui_.dbeSerie->Text()).empty();
    // A blank series is refused only outside types 09, 10 and 12, when the issuing branch is not
    // the branch in process, and only if the series lookup returns rows. For example, type "01",
    // issuer "2" and branch in process "1" with rows gives "Serie_Inf".
    if (noSeries && !OneOf(kind, {"09", "10", "12"}) &&
        FieldText(data_.cdsNotaFiscal, "CDFILIEMIT") != support::zymora::FiliProc()) {
        db::TADOIBQuery& series = lookups_.qrySerieEntr;
        // The lookup is opened only when closed, and its parameter is set by
        // qrySerieEntrBeforeOpen at opening.
        if (!series.Active()) series.Open();
        if (!series.IsEmpty()) Refuse(ui_.dbeSerie, "Serie_Inf");
    }
    // The number is validated when a series is present, and also without one for types 08, 09, 10
    // and 12.
    if (!noSeries || OneOf(kind, {"08", "09", "10", "12"})) Vd_Numero();
    charges_.AddChargeLines();
}

void DocumentRules::Panel3Exit() {
    Vd_DataEntr(false, false);
}

// The issue date is required and checked before the entry date, which then has a valid issue date
// to compare against.
void DocumentRules::grbDestRemeExit() {
    Vd_DataEmiss(true);
    Vd_DataEntr(true, false);
}

void DocumentRules::panEmisDataExit() {
    DataSet& nf = data_.cdsNotaFiscal;
    if (!InEdit(nf)) return;
    ModuleState& st = Cli_dfe11000();
    const OperationType type = header_.TipoOper();
    const bool supplier = FieldText(nf, "IDORIGDESTNF") == "F";
    const bool service = type.IDNFPRESTSERV == "S";
    // Key focusing and filling from the electronic document apply only to a supplier document with
    // an operation that is not a return, when the number was not being altered and there is no
    // closing error.
    if (!st.boAlteraNumNF && supplier && type.IDOPERDEVONF != "S" && st.stErroFech != "S") {
        if (frame_.form.pgcPadrao.ActivePage() == &frame_.form.tshFormulario &&
            !ui_.dbeChaveAcesso->Focused() && support::EmptyString(ui_.dbeChaveAcesso->Text()) && !service)
            FocusIfPossible(ui_.dbeChaveAcesso);
        // Filling from the electronic document happens only when no item rows exist yet. A service
        // document uses the service key edit.
        if (!data_.cdsItemProduto.Active() || data_.cdsItemProduto.IsEmpty()) {
            if (editing_.boChaveAceita && !service) {
                FocusIfPossible(ui_.dbeChaveAcesso);
                fillFromNFe_();
            } else if (service) {
                FocusIfPossible(ui_.dbeChavePServ);
                fillFromNFe_();
            }
        }
    }
    // An electronic operation whose supplier parameters demand XML import is refused on a new
    // posting unless the document was imported or its key accepted.
    if (supplier && type.IDTIPOOPERELE == "S" && FieldText(data_.cdsParamForne, "IDOBRIMPXMLNF") == "S" &&
        !st.boNFImpNFe && st.boInsert && !editing_.boChaveAceita)
        Refuse(ui_.dbeNumero, "Blq_NFe_ForXML");
    const Field& entry = nf.FieldByName("DTENTRSAID");
    // The state registration must be in force on the stored entry date, and this is checked on
    // every exit while in edit.
    if (!support::Verifica_Vigencia_Insc(FieldText(nf, "CDINSCESTA"), FieldText(nf, "CDEMPRESA"),
                                         entry.AsDateTime()))
        Refuse(ui_.dbdEntrSaid, "Insc_Vig");
}

} // namespace dfe::dfe11000
