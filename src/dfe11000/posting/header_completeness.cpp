// The header completeness check the closing runs.
#include "dfe11000/header/document_rules.h"
#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_lookups.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/posting/posting_editor.h"
#include "platform/core/text.h"
#include "support/show_msg.h"

namespace dfe::dfe11000 {

// Any of these checks can stop the closing before the document rules run.
void PostingEditor::ValidaCampos() {
    auto showRecord = [this] { frame_.form.pgcPadrao.SetActivePage(&frame_.form.tshFormulario); };
    // When the type takes the CPF/CNPJ and none is stored, the clerk is asked through cpfCnpj_.
    // The field is read again afterwards, and it is refused only if still empty.
    if (FieldText(lookups_.qryTipoOperac, "IDINFCPFCNPJNF") == "S" &&
        FieldText(data_.cdsNotaFiscal, "NRCPFCNPJNF").empty()) {
        showRecord();
        cpfCnpj_(data_.cdsNotaFiscal.FieldByName("NRINSJURNF"), *ui_.header.dbeNrInsJurNF,
                 FieldText(lookups_.qryTipoOperac, "DSOPERNFAVISTA"),
                 FieldText(data_.cdsNotaFiscal, "NRCPFCNPJNF"));
        if (FieldText(data_.cdsNotaFiscal, "NRCPFCNPJNF").empty())
            support::MensErro(frame_.form.msgPadrao, "CPFCNPJ_Inf", true);
    }
    // Types 09, 10 and 12 never need a series. For the others, a blank series is refused only on
    // destination page 2 with an emitting branch other than the posting's branch.
    const bool seriesOptional = OneOf(header_.CurrentType(), {"09", "10", "12"});
    if (text::Trim(ui_.document.dbeSerie->Text()).empty() && !seriesOptional) {
        showRecord();
        if (ui_.header.nbkDestino->PageIndex() == 2 &&
            FieldText(data_.cdsNotaFiscal, "CDFILIEMIT") != FieldText(data_.cdsNotaFiscal, "CDFILIAL")) {
            Refuse(ui_.document.dbeSerie, "Serie_Inf");
        }
    }
    if (text::Trim(ui_.header.dbeCdInscEsta->Text()).empty()) {
        showRecord();
        support::MensErro(frame_.form.msgPadrao, "Insc_Inf", true);
    }
    // The fiscal model rule gets false for types 09 and 10 and true for all others, 12 included.
    document_.Vd_ModDocFisc(!OneOf(header_.CurrentType(), {"09", "10"}));
    document_.dbeNumeroExit();
}

} // namespace dfe::dfe11000
