// The document's series and number, and the number another posting of the same participant already holds.
#include "dfe11000/dialogs/frm_filtro_nf_entrada.h"
#include "dfe11000/header/document_rules.h"
#include "dfe11000/header/entry_date_rule.h"
#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_lookups.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/header/participant_rules.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/posting/posting_loader.h"
#include "dfe11000/server/server_gateway.h"
#include "platform/core/abort.h"
#include "platform/core/text.h"
#include "platform/net/posting_calls.h"
#include "support/consiste.h"
#include "support/current_dialogs.h"
#include "support/zymora.h"

#include <algorithm>

namespace dfe::dfe11000 {
namespace {

// As the date-and-time text of the library: the time only when the date has one.
std::string DateAndTimeText(DateTime value) {
    // The time is shown only when the value has a fractional day. A value at midnight shows the
    // date alone, and one with a half-day fraction shows "hh:nn:ss" as well.
    return value.Format(value.Days() == static_cast<double>(value.WholeDays()) ? "dd/mm/yyyy"
                                                                               : "dd/mm/yyyy hh:nn:ss");
}

bool OnlyZeros(const std::string& number) {
    // An empty number is not all zeros, so blank numbers are left to the blank rule. "000" counts
    // as all zeros.
    return !number.empty() && std::all_of(number.begin(), number.end(), [](char c) { return c == '0'; });
}

} // namespace

void DocumentRules::qrySerieEntrBeforeOpen() {
    const ModuleState& st = Cli_dfe11000();
    Variant series = Variant::Null();
    // Any stTodos other than "N" leaves the parameter null, which the series search uses to list
    // every series.
    if (st.stTodos == "N") {
        const TfrmFiltroNFEntrada* filter = filterDialog_();
        // The filter's series list wins while its dialog is open. The dialog pointer may be null,
        // and then the typed series is used.
        const std::string typed =
            filter && filter->boFiltroAberto ? filter->stListaSerie : text::Trim(ui_.dbeSerie->Text());
        // An empty text stays null instead of becoming an empty series.
        if (!typed.empty()) series = Variant(typed);
    }
    lookups_.qrySerieEntr.ParamByName("P_CDSERIE") = series;
}

void DocumentRules::Vd_Serie() {
    if (!InEdit(data_.cdsNotaFiscal)) return;
    ModuleState& st = Cli_dfe11000();
    try {
        // "N" is set before reopening so that qrySerieEntrBeforeOpen filters by the typed series.
        st.stTodos = "N";
        lookups_.qrySerieEntr.Close();
        lookups_.qrySerieEntr.Open();
        const std::string series = text::Trim(ui_.dbeSerie->Text());
        if (!series.empty()) {
            db::TADOIBQuery& known = lookups_.qryVdSerieEntr;
            known.Close();
            known.ParamByName("P_CDSERIEENTR") = Variant(series);
            known.Open();
            // A typed series must exist in the known-series lookup.
            if (known.IsEmpty()) Refuse(ui_.dbeSerie, "Serie_Cad");
        } else if (!OneOf(header_.CurrentType(), {"09", "10", "12", "13"}) &&
                   FieldText(data_.cdsNotaFiscal, "CDFILIEMIT") != support::zymora::FiliProc() &&
                   !participants_.AFWithoutSupplier()) {
            Refuse(ui_.dbeSerie, "Serie_Inf");
        }
    } catch (...) {
        loader_.ShowRecordPage();
        FocusIfPossible(ui_.dbeSerie);
        throw;
    }
}

void DocumentRules::dbeSerieEnter() {
    pageUi_.scbFormulario->SetVertScrollPosition(0);
}

void DocumentRules::dbeSerieExit() {
    Vd_Serie();
}

void DocumentRules::dbeSerieChange() {
    if (ui_.dbeSerie->Focused()) Cli_dfe11000().boAlteraNumNF = false;
}

void DocumentRules::btpSerieNFBeforePesq() {
    // "T" makes the lookup open unfiltered for the search, and the after-search handler sets it
    // back to "N".
    Cli_dfe11000().stTodos = "T";
    lookups_.qrySerieEntr.Close();
    lookups_.qrySerieEntr.Open();
}

void DocumentRules::btpSerieNFAfterPesq() {
    // The chosen row is read from the lookup and copied into the document.
    const std::string series = FieldText(lookups_.qrySerieEntr, "CDSERIEENTR");
    EditFieldText(data_.cdsNotaFiscal, "CDSERIEENTR", series);
    Cli_dfe11000().stTodos = "N";
}

void DocumentRules::RefuseNumber(const std::string& number) {
    FocusIfPossible(ui_.dbeNumero);
    const char* code = "Num_Inv";
    support::CurrentDialogs().ShowError(
        ErrorRequest{"\"" + number + "\"" + frame_.form.msgPadrao.Msg(code), {}, code});
    ThrowAbort();
}

void DocumentRules::Vd_Numero() {
    DataSet& nf = data_.cdsNotaFiscal;
    // A browsed posting's number is not the clerk's to fix.
    if (!InEdit(nf)) return;
    const ModuleState& st = Cli_dfe11000();
    std::string number = text::Trim(ui_.dbeNumero->Text());
    try {
        // The trimmed number is stored before any check, so a refused number still stays in the
        // field.
        SetWhileEditing(nf, "NRNOTAFISC", number);
        // After trimming, only spaces inside the number remain to refuse.
        if (number.find(' ') != std::string::npos) RefuseNumber(number);
        // Zeros of any length are no number, however wide the branch's numbers are.
        if (OnlyZeros(number)) RefuseNumber(number);
        // A blank number is accepted for types 08, 09, 10, 12 and 13, when the header's issuing
        // flag is "S", for an issuer that is the branch in process, or when replication is
        // blocked.
        if (number.empty()) {
            if (!OneOf(header_.CurrentType(), {"08", "09", "10", "12", "13"}) &&
                header_.IdUtilEmisNF() != "S" && FieldText(nf, "CDFILIEMIT") != support::zymora::FiliProc() &&
                !st.boBloqueiaReplic)
                Refuse(ui_.dbeNumero, "Nume_Inf");
        } else if (FieldText(nf, "IDNFGERADAVIAXML") != "S") {
            // A null width parameter gives 0 to Ajusta. Numbers from an XML-generated document are
            // stored unchanged.
            const int64_t width = IntegerOrNull(data_.cdsParamDFE, "NRTAMNUMNFUT").value_or(0);
            SetWhileEditing(nf, "NRNOTAFISC", support::Ajusta(number, static_cast<int>(width)));
        }
    } catch (...) {
        FocusIfPossible(ui_.dbeNumero);
        throw;
    }
    // A model is proposed only on insert with both the edit and the field blank. This is outside
    // the try, so its failure does not refocus the number.
    if (nf.State() == DataSetState::Insert && text::Trim(ui_.dbeModDocFis->Text()).empty() &&
        FieldText(nf, "CDMODDOCFISC").empty())
        participants_.ProposeModel();
    ShowModelPages(FieldText(nf, "CDMODDOCFISC"));
}

void DocumentRules::dbeNumeroExit() {
    Vd_Numero();
}

void DocumentRules::dbeNumeroChange() {
    if (ui_.dbeNumero->Focused()) Cli_dfe11000().boAlteraNumNF = false;
}

void DocumentRules::Vd_NrInteiro() {
    const std::string number = FieldText(data_.cdsNotaFiscal, "NRNOTAFISC");
    const std::string trimmed = text::Trim(number);
    // The trimmed number must be one to 18 ASCII digits, which always fits a signed 64-bit
    // integer. The message shows the stored number untrimmed.
    const bool digits =
        !trimmed.empty() && trimmed.size() <= 18 &&
        std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) RefuseNumber(number);
}

void DocumentRules::Valida_Numero() {
    DataSet& nf = data_.cdsNotaFiscal;
    if (!InEdit(nf)) return;
    const std::string series = FieldText(nf, "CDSERIEENTR");
    const std::string model = FieldText(nf, "CDMODDOCFISC");
    const std::string number = FieldText(nf, "NRNOTAFISC");
    // With a blank series, model or number there is no duplicate to look for.
    if (series.empty() || model.empty() || number.empty()) return;
    // A posting being changed is not its own duplicate.
    const bool inserting = nf.State() == DataSetState::Insert;
    // A new posting searches with "T" and no posting of its own. An edited one passes "N" with its
    // branch and posting number, so it does not find itself.
    const std::string scope = inserting ? "T" : "N";
    const std::string branch = inserting ? std::string() : FieldText(nf, "CDFILIAL");
    const std::string posting = inserting ? std::string() : FieldText(nf, "NRLANCTONF");
    const std::string inProcess = support::zymora::FiliProc();
    DataSet* answer = nullptr;
    // Destination page 1 checks the supplier's numbers with the operation type and model, page 0
    // the customer's and page 2 the issuing branch's. Any other page skips the check.
    switch (headerUi_.nbkDestino->PageIndex()) {
    case 1: {
        const net::GetNrFornArgs args{.supplier = FieldText(nf, "CDFORNECED"),
                                      .series = series,
                                      .number = number,
                                      .scope = scope,
                                      .postingBranch = branch,
                                      .postingNumber = posting,
                                      .newPosting = inserting,
                                      .operationType = FieldText(nf, "CDTIPOOPER"),
                                      .branchInProcess = inProcess,
                                      .model = model};
        data_.cdsConForn.SetData(
            server_.Call(server_.netLancNFEntrada, net::GetNrFornArgs::kMethod, net::ToCallArgs(args)));
        answer = &data_.cdsConForn;
        break;
    }
    case 0:
    case 2: {
        const bool customer = headerUi_.nbkDestino->PageIndex() == 0;
        const net::DuplicateNumberArgs args{.participant =
                                                FieldText(nf, customer ? "CDCLIENTE" : "CDFILIEMIT"),
                                            .series = series,
                                            .number = number,
                                            .scope = scope,
                                            .postingBranch = branch,
                                            .postingNumber = posting,
                                            .newPosting = inserting,
                                            .branchInProcess = inProcess};
        // The answer is kept in the dataset that matches the page, so it can be read for the
        // message below.
        answer = customer ? &data_.cdsConfNumClie : &data_.cdsConfNumFil;
        answer->SetData(server_.Call(server_.netLancNFEntrada, customer ? net::kGetNrClie : net::kGetNrFilial,
                                     net::ToCallArgs(args)));
        break;
    }
    default:
        return;
    }
    if (answer->IsEmpty()) return;
    // Only the first row is reported, with its receiving branch and entry date.
    answer->First();
    // The text joins the message, the receiving branch, a carriage return, the "data de entrada"
    // label and the entry date, then a final period.
    RefuseText(ui_.dbeNumero, "Doc_Inf_P",
               frame_.form.msgPadrao.Msg("Doc_Inf_P") + " " + FieldText(*answer, "CDFILIRECE") + ",\r" +
                   frame_.form.msgPadrao.Msg("Data_Ent") + " " +
                   DateAndTimeText(answer->FieldByName("DTENTRSAID").AsDateTime()) + ".");
}

} // namespace dfe::dfe11000
