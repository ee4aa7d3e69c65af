// What the operation type decides on the record page: the items page and its caption, the reversal text,
// the transport page, the tax grids, the origin-document editors and the participant page.
#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_lookups.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/items/item_controls.h"
#include "dfe11000/module/caption_group_box.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "support/show_msg.h"

namespace dfe::dfe11000 {
// Column 5 exists only when the grid has more than five columns. It is shown only when the type's
// IDNFRETIND is "S".
void HeaderRules::ShowItemGridOriginColumn() {
    if (itemUi_.dbgItemProduto->ColumnCount() > 5)
        itemUi_.dbgItemProduto->Column(5).SetVisible(TipoOper().IDNFRETIND == "S");
}

// Goes by stTipoOperAtual, not the typed text. For "05" the tax grids and the issuer group are
// disabled but the charge grid stays enabled. For "09" the tax and charge grids are disabled and
// the issuer group stays enabled.
void HeaderRules::EnableTaxGridsByOperation() {
    const std::string& kind = stTipoOperAtual;
    const bool taxes = !OneOf(kind, {"05", "07", "09", "10"});
    itemUi_.dbgItemProImpos->SetEnabled(taxes);
    itemUi_.dbgImposNFTot->SetEnabled(taxes);
    itemUi_.dbgItemEncargo->SetEnabled(kind != "09");
    itemUi_.grbProdEmiss->SetEnabled(kind != "05");
}

void HeaderRules::EnableOriginEditorsByOperation() {
    // Enabled for types 03 and 14, and for any type whose IDOPERDEVONF is "S".
    const bool origin = OneOf(stTipoOperAtual, {"03", "14"}) || TipoOper().IDOPERDEVONF == "S";
    for (Control* c : std::initializer_list<Control*>{originUi_.dbeCdSerie, originUi_.dbeNrNotaFisc,
                                                      originUi_.btpNotaFiscOrigem, originUi_.dbeSerieSaida,
                                                      originUi_.dbeNumeroSaida, originUi_.btpNFSaida})
        c->SetEnabled(origin);
}

// The participant page by the type's participant kind; a type without one is a supplier operation.
void HeaderRules::ShowParticipantByOperation() {
    // The kind comes from qryTipoOperac, while the caption below reads TipoOper, which reads
    // qryTpOper for the typed or current code.
    std::string kind = FieldText(lookups_.qryTipoOperac, "IDORIGDESTOP");
    if (kind.empty()) kind = "F";
    const bool listShown = frame_.form.pgcPadrao.ActivePage() == &frame_.form.tshFolhaDados;
    const bool recordShown = frame_.form.pgcPadrao.ActivePage() == &frame_.form.tshFormulario;
    // The series is a focus fallback only on the record page; elsewhere the null entry is passed.
    Control* series = recordShown ? documentUi_.dbeSerie : nullptr;
    if (kind == "C") {
        ui_.nbkDestino->SetPageIndex(0);
        // The client page returns early with its fixed caption, so the exporter caption applies
        // only to the branch and supplier pages.
        if (!listShown) FocusFirstPossible({ui_.dbeNrInsJurClie, series});
        ui_.grbFornecedor->SetCaption(CaptionGroupBox("Cliente"));
        return;
    }
    if (kind == "L") {
        ui_.nbkDestino->SetPageIndex(2);
        if (!listShown) FocusFirstPossible({ui_.dbeCdFilial, series});
    } else {
        ui_.nbkDestino->SetPageIndex(1);
        if (!listShown) FocusFirstPossible({ui_.dbeNrInsJurNF, series});
    }
    // A type with IDNFIMPORTACAOIND "S" captions the group as the exporter, whether page 1 or page
    // 2 is shown.
    ui_.grbFornecedor->SetCaption(CaptionGroupBox(TipoOper().IDNFIMPORTACAOIND == "S"
                                                      ? frame_.form.msgMensagensPadroes.Msg("Exportador")
                                                      : frame_.form.msgPadrao.Msg("Fornecedor")));
}

// Page 1 and any page index other than 0 or 2 give the supplier registration editor.
DBEdit* HeaderRules::ParticipantField() const {
    switch (ui_.nbkDestino->PageIndex()) {
    case 0:
        return ui_.dbeNrInsJurClie;
    case 2:
        return ui_.dbeCdFilial;
    default:
        return ui_.dbeNrInsJurNF;
    }
}

// Focus moves before the message is shown.
void HeaderRules::RefuseOn(Control* focus, const char* code) {
    FocusFirstPossible({focus});
    support::MensErro(frame_.form.msgPadrao, code, true);
}

} // namespace dfe::dfe11000
