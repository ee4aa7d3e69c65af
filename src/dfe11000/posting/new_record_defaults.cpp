// What a new posting starts with.
#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_lookups.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/items/taxes.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/posting/editing_helpers.h"
#include "dfe11000/posting/posting_editor.h"
#include "support/zymora.h"

namespace dfe::dfe11000 {
namespace {

// Skips any field the data set lacks, so a default for an absent column is simply not applied.
void SetValue(DataSet& ds, std::string_view name, const Variant& value) {
    if (Field* field = ds.FindField(name)) field->SetValue(value);
}

} // namespace

void PostingEditor::cdsNotaFiscalNewRecord() {
    ModuleState& st = Cli_dfe11000();
    DataSet& nf = data_.cdsNotaFiscal;
    // This marker means the posting has no number yet. pgcPadraoChange then loads nothing from the
    // server for it.
    SetValue(nf, "NRLANCTONF", Variant("NOVOCODIGO"));
    SetValue(nf, "IDENTRSAIDOP", Variant("E"));
    SetValue(nf, "IDSTATUS", Variant("P"));
    // Stripping the time keeps the entry date to the processing day.
    const DateTime processing = st.dtDataProc.DatePart();
    SetValue(nf, "DTENTRSAID", Variant(processing));
    SetValue(nf, "DTCOMPFATUR", Variant(DateTime::Today()));
    // Blind entry: the clerk types the issue date from the paper, nothing is suggested.
    const bool blindEntry = FieldText(data_.cdsParamDFE, "IDOCINFORNF") == "S" &&
                            processing.WholeDays() == st.dtDataProc.WholeDays();
    SetValue(nf, "DTEMISSAO", blindEntry ? Variant::Null() : Variant(processing));
    // The receiving branch comes from the branch panel's edit. The branch of the posting comes
    // from FiliProc().
    SetValue(nf, "CDFILIRECE", Variant(ui_.branch.medCdFilial->Text()));
    SetValue(nf, "CDFILIAL", Variant(support::zymora::FiliProc()));
    SetValue(nf, "IDSISTEMA", Variant("DFE"));

    // Imported postings keep the type that is already current. A posting typed by hand always
    // starts as type "01".
    const bool imported = st.boImportaAF || st.boNFImpNFe || boChaveAceita;
    const std::string kind = imported ? header_.CurrentType() : std::string("01");
    // The list row is not there yet and the type edit still shows the browsed row's: the lookup reads the
    // new posting's type itself.
    header_.SetCurrentType(kind);
    header_.ReopenTipoOperacForCurrent();
    // If the type is unknown, CDTIPOOPER is left null and "00" becomes current. Otherwise the
    // participant comes from the type, and falls back to supplier "F" when the type leaves it
    // empty.
    if (lookups_.qryTipoOperac.IsEmpty()) {
        SetValue(nf, "CDTIPOOPER", Variant::Null());
        header_.SetCurrentType("00");
    } else {
        SetValue(nf, "CDTIPOOPER", Variant(kind));
        const std::string participant = FieldText(lookups_.qryTipoOperac, "IDORIGDESTOP");
        SetValue(nf, "IDORIGDESTNF", Variant(participant.empty() ? std::string("F") : participant));
    }
    // Clears the working data a previous posting left behind: the tax work code, the item list,
    // the closing error flag and the supplier limit flag.
    taxes_.ForgetWorkCode();
    st.stlItemNF.clear();
    st.stErroFech = "N";
    st.stLimitForn = "S";
    ui_.document.dbeChaveAcesso->SetTag(0);
    // The NF-e defaults apply only to postings not imported from an NF-e, so an import keeps its
    // own values.
    if (!st.boNFImpNFe) {
        SetValue(nf, "IDTPAMBNFE", Variant("0"));
        SetValue(nf, "IDSTATUSNFE", Variant("P"));
        SetValue(nf, "IDTIPOEMISNFE", Variant("0"));
        SetValue(nf, "IDNFGERADAVIAXML", Variant("N"));
    }
}

} // namespace dfe::dfe11000
