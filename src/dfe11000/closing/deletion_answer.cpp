// The server's deletion and its answer: the posting gone from the list, or the reasons it stays.
#include "dfe11000/closing/deletion_rules.h"

#include "dfe11000/closing/error_list.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/posting/editing_helpers.h"
#include "dfe11000/posting/posting_editor.h"
#include "dfe11000/posting/posting_loader.h"
#include "dfe11000/server/server_gateway.h"
#include "platform/core/abort.h"
#include "platform/core/text.h"
#include "platform/net/deletion_calls.h"
#include "support/current_dialogs.h"
#include "support/format_msg.h"
#include "support/show_msg.h"
#include "support/zymora.h"

#include <algorithm>

namespace dfe::dfe11000 {
namespace {

DateTime DateOf(const DataSet& ds, const char* name) {
    const Field* field = ds.Active() && !ds.IsEmpty() ? ds.FindField(name) : nullptr;
    return field && !field->IsNull() ? field->AsDateTime().DatePart() : DateTime();
}

} // namespace

// Whether the posting was deleted is decided only by cdsErrosFech being empty once the server call
// returns. OfferRelease calls this method again with release codes, so a second refusal goes
// through Refused the same way.
void DeletionRules::Exclui_NF(const std::string& releaseText) {
    // The lists are cleared before each call, including the repeat from OfferRelease, so rows from
    // an earlier round cannot decide this one.
    errors_.ClearLists();
    // Reloading first keeps cdsNotaFiscal current for the fields that CallServer reads from it.
    loader_.GetNotaFiscal();
    CallServer(releaseText);
    frame_.form.Repaint();
    if (data_.cdsErrosFech.IsEmpty())
        Deleted();
    else
        Refused();
}

void DeletionRules::CallServer(const std::string& releaseText) {
    ModuleState& st = Cli_dfe11000();
    const DataSet& row = data_.cdsRomaneioNF;
    const DataSet& nf = data_.cdsNotaFiscal;
    net::DeletaNotaFiscalArgs sent;
    sent.branch = FieldText(row, "CDFILIAL");
    sent.postingNumber = FieldText(row, "NRLANCTONF");
    sent.stockPosting = FieldText(row, "NRLANCESTQ");
    sent.branchInProcess = branchUi_.medCdFilial->Text();
    sent.entryDate = DateOf(row, "DTENTRSAID");
    // The stock window: from the evolved date (or the entry, when earlier) to the processing day (or the
    // entry, when later), never ending before the evolved date.
    const DateTime entry = DateOf(nf, "DTENTRSAID").IsEmpty() ? sent.entryDate : DateOf(nf, "DTENTRSAID");
    const DateTime evolved = st.dtEvolEstoq;
    const DateTime processing = st.dtDataProc.DatePart();
    // Example: evolved day 10, entry day 5, processing day 20 gives from 5 and to max(20, 10) =
    // 20. With entry day 25 instead, from is 10 and to is max(25, 10) = 25.
    sent.stockFrom = entry >= evolved ? evolved : entry;
    sent.stockTo = std::max(processing >= entry ? processing : entry, evolved);
    sent.onlineStock = FieldText(data_.cdsParamDFE, "IDESTONLINE");
    sent.releaseCodes = releaseText;
    sent.warehouse = FieldText(nf, "CDALMOXARIFE");
    sent.operationType = FieldText(nf, "CDTIPOOPER");
    sent.replicated = st.boReplic;
    sent.integrationCode = FieldText(nf, "CDINTEGRACAO");
    sent.accessKey = FieldText(nf, "NRACESSONFE");
    sent.logText = FillPercentS(frame_.msgPadrao2.Msg("mens_Log"), FieldText(nf, "NRLANCTONF"));
    sent.reversalFlag = Variant(header_.TipoOper().IDNFESTCANC);
    sent.operatorCode = support::zymora::Operador();

    CallOptions options;
    options.busyText = frame_.form.msgPadrao.Msg("Exc_msg");
    options.retry = true;
    // Each attempt sends the same request; the server answers a repeat from its record, and a posting already
    // gone answers as deleted.
    net::DeletaNotaFiscalArgs args = sent;
    const Variant answer = server_.Call(
        server_.netLancNFEntrada, net::DeletaNotaFiscalArgs::kMethod,
        [&] {
            args = sent;
            return net::ToCallArgs(args);
        },
        options);
    // The answer is handed to the error list; Exclui_NF then reads its outcome from cdsErrosFech.
    errors_.TakeAnswer(answer);
}

// The row is removed only locally. MergeChangeLog makes the removal part of the list's base data
// rather than a pending change.
void DeletionRules::Deleted() {
    DataSet& list = data_.cdsRomaneioNF;
    list.Delete();
    list.MergeChangeLog();
    // pgcPadraoChange runs only when the page really changes, so an unchanged page is not
    // reloaded.
    if (frame_.form.pgcPadrao.ActivePage() != &frame_.form.tshFolhaDados) {
        frame_.form.pgcPadrao.SetActivePage(&frame_.form.tshFolhaDados);
        loader_.pgcPadraoChange();
    }
    FocusIfPossible(pageUi_.dbgPadrao);
    // With the last row gone, editing is switched to the insert-disabled state.
    if (list.IsEmpty()) editing_.DisableForInsert();
}

// The error is shown with its code, then ThrowAbort ends the whole chain, so Refused stops at the
// first blocking row it reaches.
void DeletionRules::Stop(const std::string& text, const char* code) {
    support::CurrentDialogs().ShowError(ErrorRequest{text, {}, code});
    ThrowAbort();
}

void DeletionRules::Refused() {
    DataSet& rows = data_.cdsErrosFech;
    const DataSet& irregular = data_.cdsProdIrreg;
    // Scans every row of the answer, not just the current one, and compares codes
    // case-insensitively with SameText, unlike the exact == checks in the loop below.
    auto holds = [&](const char* code) {
        bool found = false;
        for (int at = 1; at <= rows.RecordCount() && !found; ++at)
            rows.ReadRecordAt(at, [&] { found = text::SameText(FieldText(rows, "CDERRO"), code); });
        return found;
    };
    // Returns CDOBJETO of the first row whose code matches, or an empty string when none does.
    auto objectOf = [&](const char* code) {
        std::string object;
        for (int at = 1; at <= rows.RecordCount(); ++at)
            rows.ReadRecordAt(at, [&] {
                if (object.empty() && text::SameText(FieldText(rows, "CDERRO"), code))
                    object = FieldText(rows, "CDOBJETO");
            });
        return object;
    };
    // An unexpected failure's detail is shown once per answer, however many rows lead to it.
    bool detailShown = false;
    for (int at = 1; at <= rows.RecordCount(); ++at) {
        std::string code, object, object2, object3;
        rows.ReadRecordAt(at, [&] {
            code = FieldText(rows, "CDERRO");
            object = FieldText(rows, "CDOBJETO");
            object2 = FieldText(rows, "CDOBJETO2");
            object3 = FieldText(rows, "CDOBJETO3");
        });
        // Negative-stock rows only collect the first ten characters of the object as an irregular
        // product; they never stop the loop.
        if (code == net::deletion_row::kNegativeStock) {
            errors_.AddIrregularProduct(text::Left(object, 10));
            continue;
        }
        // These codes are also message keys, so each one shows its own text and uses its own key
        // as the error code.
        for (const char* stop : {"Nao_Excl", "Amostra_Cad", "Nota_Emit", "Lanc_Aprov"})
            if (code == stop) Stop(frame_.form.msgPadrao.Msg(stop), stop);
        if (code == "REMRELAC")
            Stop(support::FormatMsg(frame_.msgPadrao2.Msg("REMRELAC"), {object, object2, object3}),
                 "REMRELAC");
        if (code == "NF_LancAG") Stop(frame_.msgPadrao2.Msg("NF_LancAG"), "NF_LancAG");
        // Because holds looks at the whole answer, this check and the LIB00200_2 check fire on the
        // first non-negative-stock row that reaches them, whichever row carries the code.
        if (holds("DFE11000_7")) Stop(frame_.form.msgPadrao.Msg("DtInteg"), "DtInteg");
        // After a failure the remaining checks for this row are skipped, so later rows can still
        // add irregular products before the loop ends.
        if (holds(net::deletion_row::kFailed)) {
            if (!detailShown)
                support::ShowDetailError(frame_.form.msgPadrao.Msg("Erro"),
                                         objectOf(net::deletion_row::kFailed));
            detailShown = true;
            continue;
        }
        if (holds("LIB00200_2")) Stop(frame_.form.msgPadrao.Msg("Implan_Rea"), "Implan_Rea");
        if (code == net::deletion_row::kOrigin) {
            const std::string type = text::Left(object, 2);
            const std::string name = object.size() > 2 ? object.substr(2) : std::string();
            Stop(support::FormatMsg(frame_.msgPadrao2.Msg("bloq_orig"), {object2, type, name}), "bloq_orig");
        }
    }
    // A failure is not a stock irregularity: with no product listed there is nothing to release.
    if (detailShown && irregular.IsEmpty()) ThrowAbort();
    // Unless the parameter allows negative stock ("S"), the clerk gets the error, is moved to the
    // form page with commands re-enabled, and no release is offered.
    if (FieldText(data_.cdsParamDFE, "IDPERMESTNEG") != "S") {
        support::CurrentDialogs().ShowError(
            ErrorRequest{frame_.form.msgPadrao.Msg("Del_Est_Irreg"), {}, "Del_Est_Irreg"});
        if (frame_.form.pgcPadrao.ActivePage() != &frame_.form.tshFormulario) {
            frame_.form.pgcPadrao.SetActivePage(&frame_.form.tshFormulario);
            loader_.pgcPadraoChange();
        }
        errors_.EnableCommands(true);
        return;
    }
    OfferRelease();
}

void DeletionRules::OfferRelease() {
    // The release text is read before the dialog is shown and is sent as releaseCodes on the next
    // call.
    const std::string release = errors_.ResultIrreg();
    const std::string question = frame_.form.msgPadrao.Msg("OpcExc") + "\n\n" +
                                 frame_.form.msgPadrao.Msg("opc_exc1") + "\n" +
                                 frame_.form.msgPadrao.Msg("opc_exc2");
    const int answer = support::MsgAlertEx(
        question, DialogType::Confirmation,
        {frame_.form.msgPadrao.Msg("BtnExc1"), frame_.form.msgPadrao.Msg("BtnExc2")}, "OpcExc");
    frame_.form.Repaint();
    // 10 is the result ConfirmManifestation also takes as its first button; here that button is
    // Exclui, which re-runs the deletion with the release codes instead of "0".
    if (answer == 10) Exclui_NF(release);
}

} // namespace dfe::dfe11000
