// The document's issue and entry dates, its total value, and the filter's date ranges.
#include "dfe11000/closing/release_rules.h"
#include "dfe11000/header/document_rules.h"
#include "dfe11000/header/entry_date_rule.h"
#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/items/item_controls.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/posting/posting_loader.h"
#include "dfe11000/server/module_parameters.h"
#include "platform/core/abort.h"
#include "platform/core/text.h"
#include "support/current_dialogs.h"
#include "support/show_msg.h"
#include "support/zymora.h"

namespace dfe::dfe11000 {
namespace {

// The message text with each "%s" replaced, in order, by the next argument.
std::string Fill(std::string text, std::initializer_list<std::string_view> args) {
    // Fill keeps `from` past each inserted argument, so a "%s" inside an argument is never filled
    // again. For example, "De %s a %s" with {"x", "y"} gives "De x a y". Arguments left over when
    // no "%s" remains are dropped, and any "%s" left over when the arguments run out stays in the
    // text.
    size_t from = 0;
    for (std::string_view arg : args) {
        const size_t at = text.find("%s", from);
        if (at == std::string::npos) break;
        text.replace(at, 2, arg);
        from = at + arg.size();
    }
    return text;
}

// Quotes the text exactly as typed, so the clerk sees what was not accepted.
std::string InvalidDateText(const std::string& typed) {
    return "\"" + typed + "\" não é uma data válida.";
}

} // namespace

// The edit is focused before the dialog and the abort follows it, so no caller of this goes past
// an invalid date.
void DocumentRules::RefuseInvalidDate(Control& edit) {
    FocusIfPossible(&edit);
    support::CurrentDialogs().ShowError(ErrorRequest{InvalidDateText(edit.Text()), {}, {}});
    ThrowAbort();
}

// True only in Edit state, so a posting being inserted never counts as a header being changed.
bool DocumentRules::HeaderBeingChanged() const {
    return data_.cdsNotaFiscal.Active() && data_.cdsNotaFiscal.State() == DataSetState::Edit;
}

// With `required` false a blank issue date passes. The blank check comes before the Enabled check,
// so a required blank date is refused even on a disabled edit. The range check needs a valid entry
// date as well, and either parameter may be null when it reaches IssueDateCheck.
void DocumentRules::Vd_DataEmiss(bool required) {
    if (!InEdit(data_.cdsNotaFiscal)) return;
    DBDateEdit& issueEdit = *ui_.dbdDtEmissao;
    const TypedDate issue = ReadTypedDate(issueEdit.EditText());
    if (issue.blank) {
        if (required) RefuseOnRecordPage(&issueEdit, "DtEmis_Inf");
        return;
    }
    // A disabled edit skips the validity and range checks, so whatever it holds is kept.
    if (!issueEdit.Enabled()) return;
    if (!issue.valid) {
        loader_.ShowRecordPage();
        RefuseInvalidDate(issueEdit);
    }
    // Without a usable entry date there is nothing to measure the issue date against, so the check
    // stops without a message.
    const TypedDate entry = ReadTypedDate(ui_.dbdEntrSaid->EditText());
    if (entry.blank || !entry.valid) return;
    ModuleState& st = Cli_dfe11000();
    const IssueDateVerdict verdict =
        IssueDateCheck(issue.date, entry.date, IntegerOrNull(data_.cdsParamDFE, "NRDIASBLOQDTEMI"),
                       IntegerOrNull(data_.cdsParamDFE, "NRDIASAVISDTEMI"));
    if (verdict == IssueDateVerdict::Blocked) RefuseOnRecordPage(&issueEdit, "DtEmis_Bloq");
    // A Questioned date is asked about only while boAvisDtEmis is false. Both date edits' change
    // handlers reset that flag, so editing either date asks again.
    if (verdict != IssueDateVerdict::Questioned || st.boAvisDtEmis) return;
    const int answer = support::MsgAlertEx(
        frame_.form.msgPadrao.Msg("DtEmis_Avis"), DialogType::Confirmation,
        {frame_.form.msgPadrao.Msg("Sim"), frame_.form.msgPadrao.Msg("Nao")}, "DtEmis_Avis");
    // The first custom answer is the "Sim" button. Recording it keeps later exits from asking
    // about the same dates again.
    if (answer == kFirstCustomAnswer) {
        st.boAvisDtEmis = true;
    } else {
        // Not a refusal: the clerk goes back to the date, the caller goes on.
        loader_.ShowRecordPage();
        FocusIfPossible(&issueEdit);
    }
}

// With `reload` the date comes from the DTPROCESSA parameter after the parameters are reloaded.
// Otherwise it comes from the processing date of the branch in process when ModuFili holds, and of
// the typed branch when it does not. Either way only the date part is kept.
DateTime DocumentRules::ProcessingDate(bool reload) {
    if (reload) {
        parameters_.ReloadParamDFE(branchUi_.medCdFilial->Text());
        const Field* processing =
            data_.cdsParamDFE.Active() ? data_.cdsParamDFE.FindField("DTPROCESSA") : nullptr;
        // An inactive parameter set or a missing DTPROCESSA field gives a default DateTime, not an
        // error.
        return processing ? processing->AsDateTime().DatePart() : DateTime();
    }
    const std::string branch =
        support::zymora::ModuFili() ? support::zymora::FiliProc() : branchUi_.medCdFilial->Text();
    return support::zymora::DataProc(branch).DatePart();
}

void DocumentRules::Vd_DataEntr(bool required, bool reload) {
    // This runs before the edit check, so a reload happens even when the header is not being
    // edited.
    const DateTime processing = ProcessingDate(reload);
    DataSet& nf = data_.cdsNotaFiscal;
    if (!InEdit(nf)) return;
    ModuleState& st = Cli_dfe11000();
    DBDateEdit& entryEdit = *ui_.dbdEntrSaid;
    try {
        const TypedDate entry = ReadTypedDate(entryEdit.EditText());
        if (entry.blank) {
            if (required) Refuse(&entryEdit, "DtEntr_Inf");
        } else if (!required || entryEdit.Enabled()) {
            if (!entry.valid) RefuseInvalidDate(entryEdit);
            // The parameters are loaded for the typed branch before EntryDateParamsOf reads them.
            parameters_.GetParamDFE(branchUi_.medCdFilial->Text());
            if (const char* code = EntryDateRefusal(EntryDateParamsOf(data_.cdsParamDFE), processing,
                                                    entry.date, st.boAltLiberacao))
                Refuse(&entryEdit, code);
            const Field& stored = nf.FieldByName("DTENTRSAID");
            const Variant former = stored.OldValue();
            // A posting with no stored entry date counts as changed. Otherwise only a different
            // whole day counts, and the time of day is ignored.
            const bool changed = former.IsNull() || former.AsDateTime().WholeDays() != entry.date.WholeDays();
            // This applies only to an existing posting in Edit state that has a filled
            // NRSEQCAPADOC, and whose stored date differs from both the typed date and the
            // processing date. For example, stored 10th, processing 12th and typed 11th is
            // refused. A stored 12th may be changed.
            if (HeaderBeingChanged() && changed && !former.IsNull() &&
                former.AsDateTime().WholeDays() != processing.WholeDays() &&
                !FieldText(nf, "NRSEQCAPADOC").empty())
                Refuse(&entryEdit, "Dt_Inv_RE");
            const TypedDate issue = ReadTypedDate(ui_.dbdDtEmissao->EditText());
            // Whole days are compared, so an issue date on the same day as the entry date is
            // accepted.
            if (!issue.blank && issue.valid && issue.date.WholeDays() > entry.date.WholeDays())
                Refuse(&entryEdit, "DtEnt_Inv");
        }
        // This reads the stored field, not the edit text, so a blank stored entry date skips the
        // release confirmation.
        if (!FieldText(nf, "DTENTRSAID").empty())
            confirmStockRelease_(branchUi_.medCdFilial->Text(), st.boAltLiberacao,
                                 nf.FieldByName("DTENTRSAID").AsDateTime());
        // DTLANCAMENNF is stamped with the processing date on every pass that reaches here,
        // including the default DateTime when a reload found no DTPROCESSA.
        nf.FieldByName("DTLANCAMENNF").SetAsDateTime(processing);
    } catch (...) {
        loader_.ShowRecordPage();
        FocusIfPossible(&entryEdit);
        frame_.form.Repaint();
        throw;
    }
}

void DocumentRules::Vd_ValorNF() {
    if (!InEdit(data_.cdsNotaFiscal)) return;
    const Field& value = data_.cdsNotaFiscal.FieldByName("VRNOTAFISC");
    // The value counts as empty when the field is null or the edit shows only blanks.
    const bool empty = value.IsNull() || text::Trim(itemUi_.dbeVrNotaFisc->Text()).empty();
    // Only a negative value is refused, and never for operation type "03". A value of zero passes.
    const char* code = empty                                                  ? "VrNF_inf"
                       : value.AsFloat() < 0 && header_.CurrentType() != "03" ? "VrNF_menor"
                                                                              : nullptr;
    if (code) {
        loader_.ShowRecordPage();
        Refuse(itemUi_.dbeVrNotaFisc, code);
    }
}

void DocumentRules::dbdDtEmissaoExit() {
    Vd_DataEmiss(false);
}

// Any change to the issue date resets the warning so it is asked again. boAlteraNumNF is cleared
// only while the edit has focus, that is, when the clerk is typing.
void DocumentRules::dbdDtEmissaoChange() {
    ModuleState& st = Cli_dfe11000();
    st.boAvisDtEmis = false;
    if (ui_.dbdDtEmissao->Focused()) st.boAlteraNumNF = false;
}

// The issue-date verdict also depends on the entry date, so changing the entry date resets the
// warning too.
void DocumentRules::dbdEntrSaidChange() {
    Cli_dfe11000().boAvisDtEmis = false;
}

// The date is compared with the snapshot taken on entry. Verif_Liberacao runs only for an existing
// posting being edited with boAlteraLib set. If Vd_DataEntr aborts, the snapshot is kept, so the
// next exit still sees the change and the installments are not yet regenerated.
void DocumentRules::dbdEntrSaidExit() {
    const TypedDate typed = ReadTypedDate(ui_.dbdEntrSaid->EditText());
    // Outside edit nothing counts as changed, so no installments are regenerated.
    const bool changed = InEdit(data_.cdsNotaFiscal) &&
                         (typed.blank != entryOnEnter_.blank || typed.date != entryOnEnter_.date);
    if (HeaderBeingChanged() && Cli_dfe11000().boAlteraLib && changed) release_.Verif_Liberacao();
    Vd_DataEntr(false, false);
    if (!changed) return;
    // Asked once per change of the date, not again on every exit.
    entryOnEnter_ = typed;
    RegenerateInstallmentsAfterEntryDate();
}

void DocumentRules::Vd_Datas(DateEdit& start, DateEdit& end) {
    const std::string label = frame_.form.msgPadrao.Msg(start.Name());
    // The focus is moved only when the control can take it. ThrowAbort then ends the whole check.
    auto refuse = [&](Control& focus, const char* code, std::string text) {
        if (focus.CanFocus()) focus.SetFocus();
        support::CurrentDialogs().ShowError(ErrorRequest{std::move(text), {}, code});
        ThrowAbort();
    };
    auto coded = [&](Control& focus, const char* code) {
        // The label fills both "%s" places of the message.
        refuse(focus, code, Fill(frame_.form.msgPadrao.Msg(code), {label, label}));
    };
    const TypedDate first = ReadTypedDate(start.EditText());
    const TypedDate last = ReadTypedDate(end.EditText());
    // For "depEmisIni" the range is optional: two blanks pass, and one blank is refused, the end
    // date first. Other ranges require both dates, the start date first.
    if (text::SameText(start.Name(), "depEmisIni")) {
        if (first.blank && last.blank) return;
        if (last.blank) coded(end, "DtFinal_Inf");
        if (first.blank) coded(start, "DtInicial_Inf");
    } else {
        if (first.blank) coded(start, "DtInicial_Inf");
        if (last.blank) coded(end, "DtFinal_Inf");
    }
    // An invalid date carries an empty code and the typed text in its message.
    if (!first.valid) refuse(start, "", InvalidDateText(start.EditText()));
    if (!last.valid) refuse(end, "", InvalidDateText(end.EditText()));
    // Equal dates pass. An end before the start is reported with focus on the start edit.
    if (last.date < first.date) coded(start, "DtFinal_inv");
}

} // namespace dfe::dfe11000
