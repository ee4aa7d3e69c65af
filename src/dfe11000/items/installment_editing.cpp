// An installment typed or corrected by the clerk, and the installment commands.
#include "dfe11000/header/header_controls.h"
#include "dfe11000/items/detail_deletion.h"
#include "dfe11000/items/item_lookups.h"
#include "dfe11000/items/payables.h"
#include "dfe11000/items/row_writes.h"
#include "dfe11000/items/typed_number.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/posting/posting_loader.h"
#include "platform/core/abort.h"
#include "platform/ui/db_grid.h"
#include "support/btn_pesquisa.h"
#include "support/consiste.h"
#include "support/lib02800.h"
#include "support/show_msg.h"
#include "support/zymora.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace dfe::dfe11000 {
namespace {

// These are "code|text" pairs added to the form's messages. The "cdsContaPagar" entry is the name
// that ConfirmDetailDeletion puts into "Excl_Items".
const std::vector<std::string> kMessages = {
    "QuantDia_Inf|Nº de Dias ou Vencimento devem ser informados.",
    "QuantDia_Inv|Nº de dias deve ser maior ou igual a zero.",
    "Nº_Inf|Nº de dias deve ser informado.",
    "DtVenc_Inf|Data de vencimento deve ser informada.",
    "DtVenc_Inv|Data de vencimento deve ser maior ou igual à data de emissão.",
    "Valor_m|Valor deve ser maior que zero.",
    "Valor_inf|Valor deve ser informado.",
    "TpCtPag|Tipo de Conta a Pagar",
    "N_TpCtPag|Não há tipo de conta a pagar cadastrado.",
    "TpCtPag_N|Tipo de conta a pagar não cadastrado.",
    "Abe|Em Aberto",
    "Lib|Liberado",
    "Bai|Baixado",
    "cdsContaPagar|o vencimento",
};

// These go to the frame's msgPadrao2, not to the form's list.
const std::vector<std::string> kMessages2 = {
    "FormaPgto_AF_N_Def|Operação bloqueada! AF e/ou Fornecedor sem forma de pagamento definida.",
};

// NRSEQVENPAG is padded by Ajusta to two characters, so sequence 4 becomes a two-character number.
constexpr int kSequenceWidth = 2;
// CDTPCTPAGAR is padded to six characters before its lookup and before it is remembered.
constexpr int kPayableTypeWidth = 6;
constexpr int kMoneyDigits = 2;
// Where the apportionment menu opens below its button.
constexpr int kPopupBelow = 21;

// Days and due dates are counted from this date part of DTEMISSAO. An absent or null field gives a
// default DateTime instead.
DateTime IssueDate(const DataSet& header) {
    const Field* issue = header.FindField("DTEMISSAO");
    return issue && !issue->IsNull() ? issue->AsDateTime().DatePart() : DateTime();
}

// FieldByName is used here, so the named field must exist in the dataset.
bool Filled(const DataSet& ds, std::string_view name) {
    return !ds.FieldByName(name).IsNull();
}

} // namespace

PayableRules::PayableRules(const Parts& parts)
    : frame_(parts.frame), server_(parts.server), data_(parts.data), pageUi_(parts.pageUi),
      commandUi_(parts.commandUi), headerUi_(parts.headerUi), transportUi_(parts.transportUi),
      lookups_(parts.lookups), headerLookups_(parts.headerLookups), header_(parts.header),
      taxes_(parts.taxes), loader_(parts.loader) {
    frame_.form.msgPadrao.AddLines(kMessages);
    frame_.msgPadrao2.AddLines(kMessages2);
}

void PayableRules::Wire() {
    DataSet& installments = data_.cdsContaPagar;
    installments.BeforeInsert = [this](DataSet&) { cdsContaPagarBeforeInsert(); };
    installments.OnNewRecord = [this](DataSet&) { cdsContaPagarNewRecord(); };
    installments.BeforePost = [this](DataSet&) { cdsContaPagarBeforePost(); };
    installments.BeforeDelete = [this](DataSet&) { cdsContaPagarBeforeDelete(); };
    // The status column shows the text from IDSTATPAGText instead of the stored letter.
    installments.FieldByName("IDSTATPAG").OnGetText = [this](Field& f, std::string& text, bool) {
        text = IDSTATPAGText(f);
    };
    for (const char* name : {"VRORIGPAG", "VRATUAPAG"})
        RoundTypedNumber(installments.FieldByName(name), kMoneyDigits);

    DataSet& header = data_.cdsNotaFiscal;
    // A change to any of these three header fields can regenerate the installments through
    // HeaderValueChanged.
    for (const char* name : {"DTEMISSAO", "VRNOTAFISC", "DTENTRSAID"})
        header.FieldByName(name).OnChange = [this](Field& field) { HeaderValueChanged(field); };

    DBGrid& grid = *pageUi_.dbgContaPagar;
    grid.OnColExit = [this](Component&) { dbgContaPagarColExit(); };
    grid.OnExit = [this](Component&) { dbgContaPagarExit(); };
    grid.OnEditButtonClick = [this](Component&) { dbgContaPagarEditButtonClick(); };

    commandUi_.mnuVencimentos->OnClick = [this](Component&) { mnuVencimentosClick(); };
    commandUi_.sbtRateio->OnClick = [this](Component&) { sbtRateioClick(); };
    commandUi_.mnuRateio->OnClick = [this](Component&) { sbtRateioClick(); };
    commandUi_.mnuManuRateProd->OnClick = [this](Component&) { mnuManuRateProdClick(); };
    commandUi_.mnuContRatePaga->OnClick = [this](Component&) { mnuContRatePagaClick(); };
}

// The installments follow the document's value and dates while there are none yet.
void PayableRules::HeaderValueChanged(const Field& field) {
    const DataSet& installments = data_.cdsContaPagar;
    // Regeneration needs the header in edit with boAlteraNF set. DTENTRSAID counts only once
    // cdsTrabImposNFTot is active. The installments must be active, empty and not inserting, so
    // rows already typed are never replaced.
    if (!InEdit(data_.cdsNotaFiscal) || !Cli_dfe11000().boAlteraNF) return;
    if (field.FieldName() == "DTENTRSAID" && !data_.cdsTrabImposNFTot.Active()) return;
    if (!installments.Active() || !installments.IsEmpty() || installments.State() == DataSetState::Insert)
        return;
    GravaVencimento();
}

// Brings the installments page and grid forward, selects the column when one is given, shows the
// message and aborts, so nothing after a refusal in the caller runs.
void PayableRules::Refuse(const char* code, const char* column) {
    frame_.form.pgcPadrao.SetActivePage(pageUi_.tshVencimento);
    FocusIfPossible(pageUi_.dbgContaPagar);
    if (column) pageUi_.dbgContaPagar->SetSelectedField(column);
    support::MensErro(frame_.form.msgPadrao, code, true);
    ThrowAbort();
}

// Any exception from the check, including one from the barcode library, first brings the given
// column into view and is then rethrown unchanged.
template <class Check> void PayableRules::OnInstallmentsPage(const char* column, Check check) {
    try {
        check();
    } catch (...) {
        frame_.form.pgcPadrao.SetActivePage(pageUi_.tshVencimento);
        FocusIfPossible(pageUi_.dbgContaPagar);
        pageUi_.dbgContaPagar->SetSelectedField(column);
        throw;
    }
}

// Days and due date follow each other from the issue date.
void PayableRules::CheckDays(bool refuseNegative) {
    DataSet& installments = data_.cdsContaPagar;
    // Days are truncated before being added: 2.7 days from an issue on the 10th gives a due date
    // on the 12th. Negative days are refused only when refuseNegative is true, and every call here
    // passes true.
    const double days = installments.FieldByName("QTDIASVENPAG").AsFloat();
    if (refuseNegative && days < 0) Refuse("QuantDia_Inv", "QTDIASVENPAG");
    const DateTime due = IssueDate(data_.cdsNotaFiscal).AddDays(std::trunc(days));
    installments.FieldByName("DTORIGVENPAG").SetAsDateTime(due);
}

// A due date before the issue date is refused. Otherwise days become the difference in whole days:
// issue on day 10 and due on day 40 give 30.
void PayableRules::CheckDueDate() {
    DataSet& installments = data_.cdsContaPagar;
    const DateTime due = installments.FieldByName("DTORIGVENPAG").AsDateTime().DatePart();
    const DateTime issue = IssueDate(data_.cdsNotaFiscal);
    if (due < issue) Refuse("DtVenc_Inv", "DTORIGVENPAG");
    installments.FieldByName("QTDIASVENPAG")
        .SetAsFloat(static_cast<double>(due.WholeDays() - issue.WholeDays()));
}

// An empty list forgets the remembered sequence, type and class, so the first row starts at 1 with
// no inherited type. Otherwise stContaPagar holds the highest sequence: rows "01", "03" and "02"
// give "03", and the new row gets "04".
void PayableRules::cdsContaPagarBeforeInsert() {
    DataSet& installments = data_.cdsContaPagar;
    ModuleState& state = Cli_dfe11000();
    if (installments.IsEmpty()) {
        state.stContaPagar.clear();
        state.stTpCtPag.clear();
        state.stCdClassFina.clear();
        return;
    }
    // The next number follows the highest: the grid's order is by due date, so the row the clerk stands on
    // need not be the last numbered.
    int highest = 0;
    for (int row = 1; row <= installments.RecordCount(); ++row) {
        installments.ReadRecordAt(row, [&] {
            highest = std::max(highest, std::atoi(FieldText(installments, "NRSEQVENPAG").c_str()));
        });
    }
    state.stContaPagar = support::Ajusta(std::to_string(highest), kSequenceWidth);
}

void PayableRules::cdsContaPagarNewRecord() {
    const ModuleState& state = Cli_dfe11000();
    // Defaults are filled only for a row started in the grid or during an NFe import (boNFImpNFe).
    // Other inserts keep whatever their caller writes.
    if (frame_.form.ActiveControl() != pageUi_.dbgContaPagar && !state.boNFImpNFe) return;
    DataSet& installments = data_.cdsContaPagar;
    const DataSet& header = data_.cdsNotaFiscal;
    installments.FieldByName("CDEMPRESA").SetAsString(headerUi_.dbeCdEmpresa->Text());
    installments.FieldByName("CDFILIAL").SetAsString(FieldText(header, "CDFILIAL"));
    installments.FieldByName("NRLANCTONF").SetAsString(FieldText(header, "NRLANCTONF"));
    installments.FieldByName("NRPARCELAPAG").SetAsString("00");
    installments.FieldByName("IDSTATPAG").SetAsString("A");
    // With no remembered sequence the row gets 1; otherwise it gets the remembered value plus one.
    const int next = state.stContaPagar.empty() ? 1 : std::atoi(state.stContaPagar.c_str()) + 1;
    installments.FieldByName("NRSEQVENPAG")
        .SetAsString(support::Ajusta(std::to_string(next), kSequenceWidth));
    // The cursor lands on the days column, the first value the clerk types.
    pageUi_.dbgContaPagar->SetSelectedField("QTDIASVENPAG");
}

void PayableRules::dbgContaPagarColExit() {
    DataSet& installments = data_.cdsContaPagar;
    // Only the column just left is checked, and only while a row is edited from the grid itself.
    if (!InEdit(installments) || frame_.form.ActiveControl() != pageUi_.dbgContaPagar) return;
    const Field* selected = pageUi_.dbgContaPagar->SelectedField();
    const std::string column = selected ? selected->FieldName() : std::string();
    // Days recompute the due date and a due date recomputes the days, so the two always agree with
    // the issue date.
    if (column == "QTDIASVENPAG" && Filled(installments, "QTDIASVENPAG")) CheckDays(true);
    if (column == "DTORIGVENPAG" && Filled(installments, "DTORIGVENPAG")) CheckDueDate();
    if (column == "VRORIGPAG" && Filled(installments, "VRORIGPAG") &&
        installments.FieldByName("VRORIGPAG").AsFloat() <= 0)
        Refuse("Valor_m", "VRORIGPAG");
    if (column == "CDTPCTPAGAR") Vd_TpCtPag();
    if (column == "CDBARRAPAG") Vd_CodBarras(FieldText(installments, "CDBARRAPAG"));
}

void PayableRules::dbgContaPagarExit() {
    if (InEdit(data_.cdsNotaFiscal) && InEdit(data_.cdsContaPagar)) data_.cdsContaPagar.Post();
}

// The current value and due date are copied from the original ones before any check. If both days
// and due date are empty, the row is refused without selecting a column.
void PayableRules::cdsContaPagarBeforePost() {
    DataSet& installments = data_.cdsContaPagar;
    Field& days = installments.FieldByName("QTDIASVENPAG");
    Field& due = installments.FieldByName("DTORIGVENPAG");
    Field& value = installments.FieldByName("VRORIGPAG");
    installments.FieldByName("VRATUAPAG").SetValue(value.Value());
    installments.FieldByName("DTATUAVENPAG").SetValue(due.Value());
    if (days.IsNull() && due.IsNull()) Refuse("QuantDia_Inf", nullptr);
    // Without boGeraVenc, an installment whose previous value was non-zero keeps days and date in
    // step. Changed days win over a changed date when both changed.
    if (!Cli_dfe11000().boGeraVenc) {
        // A changed installment of a value already given keeps days and date together.
        const bool valued = value.OldValue().IsNull() ? false : value.OldValue().AsFloat() != 0;
        if (valued && !days.IsNull() && !(days.Value() == days.OldValue())) {
            CheckDays(true);
            // This copy is repeated because CheckDays changed DTORIGVENPAG after the first copy.
            installments.FieldByName("DTATUAVENPAG").SetValue(due.Value());
        } else if (valued && !due.IsNull() && !(due.Value() == due.OldValue())) {
            CheckDueDate();
        }
    }
    // The checks run in this order: value above zero, payable type, days, due date, value present,
    // then barcode. The first failure decides which column is selected.
    if (!value.IsNull() && value.AsFloat() <= 0) Refuse("Valor_m", "VRORIGPAG");
    Vd_TpCtPag();
    if (days.IsNull()) Refuse("Nº_Inf", "QTDIASVENPAG");
    if (due.IsNull()) Refuse("DtVenc_Inf", "DTORIGVENPAG");
    if (value.IsNull()) Refuse("Valor_inf", "VRORIGPAG");
    Vd_CodBarras(FieldText(installments, "CDBARRAPAG"));
}

void PayableRules::cdsContaPagarBeforeDelete() {
    ConfirmDetailDeletion(frame_, data_.cdsNotaFiscal, data_.cdsContaPagar);
}

std::string PayableRules::IDSTATPAGText(const Field& status) const {
    // The status text shows only while the installments page is active. "A" reads "Abe" without
    // NRLANBOLPAG and "Lib" with it, "B" reads "Bai", and any other value reads empty.
    if (frame_.form.pgcPadrao.ActivePage() != pageUi_.tshVencimento) return {};
    const std::string value = status.AsString();
    if (value == "A")
        return frame_.form.msgPadrao.Msg(FieldText(data_.cdsContaPagar, "NRLANBOLPAG").empty() ? "Abe"
                                                                                               : "Lib");
    if (value == "B") return frame_.form.msgPadrao.Msg("Bai");
    return {};
}

void PayableRules::Vd_TpCtPag() {
    OnInstallmentsPage("CDTPCTPAGAR", [this] {
        DataSet& installments = data_.cdsContaPagar;
        ModuleState& state = Cli_dfe11000();
        const std::string typed = FieldText(installments, "CDTPCTPAGAR");
        // An empty type clears the class and then reuses the last validated type and class, if
        // there is one, so consecutive installments can share them.
        if (typed.empty()) {
            installments.FieldByName("CDCLASSFINA").Clear();
            if (!state.stTpCtPag.empty()) {
                installments.FieldByName("CDTPCTPAGAR").SetAsString(state.stTpCtPag);
                installments.FieldByName("CDCLASSFINA").SetAsString(state.stCdClassFina);
            }
            return;
        }
        const std::string type = support::Ajusta(typed, kPayableTypeWidth);
        // The padded code is written back only when padding changed it, which avoids a needless
        // field change.
        if (type != typed) installments.FieldByName("CDTPCTPAGAR").SetAsString(type);
        db::TADOIBQuery& lookup = lookups_.qryVdTpCtPag;
        lookup.Close();
        lookup.ParamByName("P_CDTPCTPAGAR") = Variant(type);
        lookup.Open();
        // An unknown type is refused. A known one sets the class and becomes the remembered pair
        // for the next empty row.
        if (lookup.IsEmpty()) Refuse("TpCtPag_N", "CDTPCTPAGAR");
        const std::string financialClass = FieldText(lookup, "CDCLASSFINA");
        installments.FieldByName("CDCLASSFINA").SetAsString(financialClass);
        state.stTpCtPag = type;
        state.stCdClassFina = financialClass;
    });
}

void PayableRules::Vd_CodBarras(const std::string& code) {
    // An empty barcode is skipped. Otherwise lib02800 validates it and its digitable line is
    // written into DSLINHBARPAG.
    if (code.empty()) return;
    OnInstallmentsPage("CDBARRAPAG", [&] {
        support::lib02800::Vd_CodigoBarras(code);
        EditFieldText(data_.cdsContaPagar, "DSLINHBARPAG", support::lib02800::TransformaBarraLinhaDigi(code));
    });
}

void PayableRules::Vd_DataVenc() {
    DataSet& installments = data_.cdsContaPagar;
    // Nothing is checked when there are no installments or the current row has no due date.
    if (!installments.Active() || installments.IsEmpty() || !Filled(installments, "DTORIGVENPAG")) return;
    const DateTime issue = IssueDate(data_.cdsNotaFiscal);
    // quiet keeps the grid's controls paused while the loop moves the cursor through every
    // installment.
    ControlsPause quiet(installments);
    for (installments.First(); !installments.Eof(); installments.Next()) {
        // The first installment due before the issue date is refused, and the cursor is left on
        // that row.
        if (installments.FieldByName("DTORIGVENPAG").AsDateTime().DatePart() < issue)
            Refuse("DtVenc_Inv", "DTORIGVENPAG");
    }
}

void PayableRules::dbgContaPagarEditButtonClick() {
    const Field* selected = pageUi_.dbgContaPagar->SelectedField();
    // The search only serves the payable-type column; the button does nothing in other columns.
    if (!selected || selected->FieldName() != "CDTPCTPAGAR") return;
    db::TADOIBQuery& types = lookups_.qryTpCtPag;
    types.Close();
    types.Open();
    const std::string title =
        frame_.form.msgPadrao.Msg("TpCtPag") + "|" + frame_.form.msgPadrao.Msg("N_TpCtPag");
    // A cancelled search leaves the row unchanged.
    if (!support::Pesquisar(title, lookups_.dtsTpCtPag)) return;
    EditFieldText(data_.cdsContaPagar, "CDTPCTPAGAR", FieldText(types, "CDTPCTPAGAR"));
}

void PayableRules::Renumber(const std::string& posting) {
    // The new posting number is passed on to ReplacePostingNumber for the installments dataset.
    ReplacePostingNumber(data_.cdsContaPagar, posting);
}

// ---- Commands

void PayableRules::mnuVencimentosClick() {
    // While the document is edited, an identification field that has focus runs its exit handler
    // so its checks come first. The page then changes without pgcPadraoChange.
    if (InEdit(data_.cdsNotaFiscal)) {
        // A participant or carrier identification being typed is checked before the page changes.
        Control* active = frame_.form.ActiveControl();
        const bool identification =
            active && (active == transportUi_.dbeNrInsJurTran || active == headerUi_.dbeCdInscEsta ||
                       headerUi_.grbFornecedor->ContainsControl(*active) ||
                       headerUi_.grbDestReme->ContainsControl(*active));
        if (identification) active->DoExit();
        frame_.form.pgcPadrao.SetActivePage(pageUi_.tshVencimento);
        return;
    }
    frame_.form.pgcPadrao.SetActivePage(pageUi_.tshVencimento);
    // When browsing, pgcPadraoChange runs after the page is switched, so the page's data follows
    // the switch.
    loader_.pgcPadraoChange();
}

void PayableRules::sbtRateioClick() {
    // A disabled button also blocks mnuRateio, which shares this handler.
    if (!commandUi_.sbtRateio->Enabled()) return;
    commandUi_.pmnRateio->PopupAt(*commandUi_.sbtRateio, 0, kPopupBelow);
}

void PayableRules::mnuManuRateProdClick() {
    const DataSet& row = data_.cdsRomaneioNF;
    // Ger03600 receives the branch, posting and company of cdsRomaneioNF as a "|"-joined string.
    support::zymora::LoadBPL("Ger03600", FieldText(row, "CDFILIAL") + "|" + FieldText(row, "NRLANCTONF") +
                                             "|" + FieldText(row, "CDEMPRESA"));
}

void PayableRules::mnuContRatePagaClick() {
    // The installments are reloaded first, so the due date passed on reflects the stored rows.
    loader_.GetContaPagar();
    const DataSet& row = data_.cdsRomaneioNF;
    std::string supplier;
    // The supplier comes from cdsRomaneioNF on the data sheet page and from the document on the
    // form page. Any other page does nothing.
    if (frame_.form.pgcPadrao.ActivePage() == &frame_.form.tshFolhaDados) {
        supplier = FieldText(row, "CDFORNECED");
    } else if (frame_.form.pgcPadrao.ActivePage() == &frame_.form.tshFormulario) {
        supplier = FieldText(data_.cdsNotaFiscal, "CDFORNECED");
    } else {
        return;
    }
    const DataSet& installments = data_.cdsContaPagar;
    const Field* due = installments.FindField("DTORIGVENPAG");
    // The current installment's due date is passed on, or an empty text when there are none,
    // giving for example "company|supplier|number|".
    const std::string dueText = due && !installments.IsEmpty() ? due->AsString() : std::string();
    support::zymora::LoadBPL("PAG20000", headerUi_.dbeCdEmpresa->Text() + "|" + supplier + "|" +
                                             FieldText(row, "NRNOTAFISC") + "|" + dueText);
}

} // namespace dfe::dfe11000
