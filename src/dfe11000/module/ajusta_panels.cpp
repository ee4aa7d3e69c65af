// The record page's layout by operation type: where the origin and remittance panels sit, where the item
// panel and everything below it land, which fields are painted as required, and the origin choices of a
// return.
#include "dfe11000/module/screen_layout.h"

#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/items/item_controls.h"
#include "dfe11000/module/caption_group_box.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/server/server_gateway.h"

#include <algorithm>

namespace dfe::dfe11000 {
namespace {

// Tag value that marks the controls moved together with the item panel; AjustaPanels shifts every
// control carrying it by one shared delta, so their distances to each other stay as designed.
constexpr int kMovedWithItems = 4;

// True when kind equals one of the listed codes exactly; an empty list gives false.
bool OneOf(const std::string& kind, std::initializer_list<const char*> kinds) {
    for (const char* k : kinds) {
        if (kind == k) return true;
    }
    return false;
}

} // namespace

// Only stores references to the frame, server, data, controls and header rules; nothing is laid
// out until a method is called.
ScreenLayout::ScreenLayout(const Parts& parts)
    : frame_(parts.frame), server_(parts.server), data_(parts.data), ui_(parts.ui), header_(parts.header) {}

// Pads a caption with one space on each side unless that side already has one; an empty text stays
// empty. Example: "Corpo" becomes " Corpo ", and " Corpo " is returned unchanged, so applying it
// twice changes nothing.
std::string CaptionGroupBox(std::string_view text) {
    std::string caption(text);
    if (caption.empty()) return caption;
    if (caption.front() != ' ') caption.insert(caption.begin(), ' ');
    if (caption.back() != ' ') caption.push_back(' ');
    return caption;
}

// Pads the caption of each listed group box; since the padding does nothing to a caption that
// already has it, calling this again is harmless.
void ScreenLayout::GroupBoxPadraoZym() {
    for (GroupBox* group :
         {ui_.items.grbDadosProd, ui_.items.grbImposNF, ui_.items.grbItEncargo, ui_.transport.grbTransport,
          ui_.items.grbMensagem, ui_.items.grbTotalNF, ui_.items.grbImposItem, ui_.items.grbProdEmiss,
          ui_.header.grbFornecedor, ui_.header.grbDestReme, ui_.origin.grbNFOrigem, ui_.header.grbInscrEstad})
        group->SetCaption(CaptionGroupBox(group->Caption()));
}

// The origin panels are used for kinds "03" and "14" and for any return; a triangular operation
// adds the remittance panel and 50 more pixels to the base. Example: a non-triangular return gives
// base 402, remittance panel at 394 and origin panel at 344, so origin comes first; a triangular
// return gives base 452, remittance at 344 and origin at 394; a plain kind gives base 344.
void ScreenLayout::AjustaPanels(int offset) {
    const std::string& kind = header_.CurrentType();
    const OperationType type = header_.TipoOper();
    const bool isReturn = type.IDOPERDEVONF == "S";
    const bool triangular = type.IDOPTRIANGULAR == "S";
    const bool usesOrigin = kind == "03" || kind == "14" || isReturn;

    const int base = usesOrigin ? (triangular ? 452 : 402) : (triangular ? 394 : 344);
    const bool originFirst = usesOrigin && !triangular;
    ui_.origin.panDadosNFRemessa->SetTop(originFirst ? 394 : 344);
    ui_.origin.panNFOrigem->SetTop(originFirst ? 344 : 394);

    // delta is how far the item panel must go to reach base + offset. Example: base 344, offset 0,
    // panel now at 402 gives delta -58, and every tagged control moves up 58. A zero delta skips
    // the loop.
    const int delta = base + offset - ui_.items.panItemProduto->Top();
    if (delta != 0) {
        // Components that are not controls have no position; the dynamic_cast drops them.
        for (Component* c : frame_.form.Components()) {
            auto* control = dynamic_cast<Control*>(c);
            if (control && control->Tag() == kMovedWithItems) control->SetTop(control->Top() + delta);
        }
    }
    // Visibility follows the same flags as the positions: origin whenever it is used, remittance
    // only for triangular operations, whatever the kind.
    ui_.origin.panNFOrigem->SetVisible(usesOrigin);
    ui_.origin.panDadosNFRemessa->SetVisible(triangular);
    // Must come after the shift, since it reads where the totals group's parent ended up.
    KeepBelowDetails();

    ColorsByOperationType();

    // Only a return has the single/list origin choice; for other types those controls are left as
    // they were.
    if (isReturn) AjustaOrigemDevolucao();
}

// The groups below the visible area sit under the detail panels: a triangular return's stack reaches past
// their designed places, and a group covered by the total could not be used.
void ScreenLayout::KeepBelowDetails() {
    // The parent of grbTotalNF is the bottom detail panel; grbNatFreteCTe is pushed to its lower
    // edge, and nbkCte and grbDAE to 3 pixels below grbNatFreteCTe. std::max means these controls
    // only ever move down here.
    const Control* last = ui_.items.grbTotalNF->Parent();
    GroupBox& nature = *ui_.transport.grbNatFreteCTe;
    nature.SetTop(std::max(nature.Top(), last->Top() + last->Height()));
    const int below = nature.Top() + nature.Height() + 3;
    for (Control* c : std::initializer_list<Control*>{ui_.transport.nbkCte, ui_.transport.grbDAE})
        c->SetTop(std::max(c->Top(), below));
}

// The document editors take the colour of what the operation type asks of them.
void ScreenLayout::ColorsByOperationType() {
    // Kind "14" opens the origin number and series; "09" and "10" the model; "09", "10", "12" and
    // "13" both series and number; "08" only the number; any other kind leaves both in clInfoBk.
    const std::string& kind = header_.CurrentType();
    ui_.origin.dbeNrNotaFisc->SetColor(kind == "14" ? Color::clWindow : Color::clInfoBk);
    ui_.origin.dbeCdSerie->SetColor(kind == "14" ? Color::clWindow : Color::clInfoBk);
    ui_.document.dbeModDocFis->SetColor(OneOf(kind, {"09", "10"}) ? Color::clWindow : Color::clInfoBk);
    if (OneOf(kind, {"09", "10", "12", "13"})) {
        ui_.document.dbeSerie->SetColor(Color::clWindow);
        ui_.document.dbeNumero->SetColor(Color::clWindow);
    } else if (kind != "08") {
        ui_.document.dbeSerie->SetColor(Color::clInfoBk);
        ui_.document.dbeNumero->SetColor(Color::clInfoBk);
    } else {
        ui_.document.dbeSerie->SetColor(Color::clInfoBk);
        ui_.document.dbeNumero->SetColor(Color::clWindow);
    }
    // Runs last, so an emitter-numbered type makes the number clWindow whatever colour the kind
    // gave it.
    if (header_.IdUtilEmisNF() == "S") ui_.document.dbeNumero->SetColor(Color::clWindow);
}

void ScreenLayout::AjustaOrigemDevolucao() {
    // With the header dataset closed, branch and posting go to the server as empty strings.
    std::string branch =
        data_.cdsNotaFiscal.Active() ? data_.cdsNotaFiscal.FieldByName("CDFILIAL").AsString() : std::string();
    std::string posting = data_.cdsNotaFiscal.Active()
                              ? data_.cdsNotaFiscal.FieldByName("NRLANCTONF").AsString()
                              : std::string();
    data_.cdsCountNFOrig.SetData(server_.Call(server_.netLancNFEntrada, "GetCountNFOrig",
                                              net::CallArgs().StrRef(branch).StrRef(posting)));
    // An empty answer counts as no origin notes.
    const int64_t count =
        data_.cdsCountNFOrig.IsEmpty() ? 0 : data_.cdsCountNFOrig.FieldByName("NRREGISTROS").AsInteger();
    const bool inserting = data_.cdsNotaFiscal.State() == DataSetState::Insert;

    // Example: editing a saved posting with 3 origins leaves rbtUnica unchecked and disabled, the
    // single-note edits and button disabled, rbtLista checked but disabled and btpLista disabled.
    // When inserting, rbtUnica is checked and enabled, which enables the single-note edits.
    ui_.origin.rbtUnica->SetChecked(count == 1 || inserting);
    ui_.origin.rbtUnica->SetEnabled(inserting);
    const bool single = inserting && ui_.origin.rbtUnica->Checked();
    ui_.origin.dbeSerieSaida->SetEnabled(single);
    ui_.origin.dbeNumeroSaida->SetEnabled(single);
    ui_.origin.btpNFSaida->SetEnabled(single);
    ui_.origin.rbtLista->SetChecked(count > 1);
    ui_.origin.rbtLista->SetEnabled(inserting && header_.TipoOper().IDUTLLISTORI == "S");
    ui_.origin.btpLista->SetEnabled(ui_.origin.rbtLista->Checked() && ui_.origin.rbtLista->Enabled());

    // Bound edits show CDSERIE and NRNOTAFISC of dtsItemNotaFisc on white; unbound ones get no
    // source and an empty field name, so they show no record data, on button face.
    const bool bound = ui_.origin.rbtUnica->Checked() || inserting;
    for (DBEdit* edit : {ui_.origin.dbeSerieSaida, ui_.origin.dbeNumeroSaida}) {
        edit->SetColor(bound ? Color::clWhite : Color::clBtnFace);
        edit->SetDataSource(bound ? data_.dtsItemNotaFisc : nullptr);
    }
    ui_.origin.dbeSerieSaida->SetDataField(bound ? "CDSERIE" : "");
    ui_.origin.dbeNumeroSaida->SetDataField(bound ? "NRNOTAFISC" : "");
}

// Page 1 gives dbgItemNotaFisc, page 2 dbgItemsNFForn, and any other page index, 0 included,
// dbgItemProduto.
DBGrid* ScreenLayout::VisibleItemGrid() const {
    switch (ui_.items.nbkItensNF->PageIndex()) {
    case 1:
        return ui_.items.dbgItemNotaFisc;
    case 2:
        return ui_.items.dbgItemsNFForn;
    default:
        return ui_.items.dbgItemProduto;
    }
}

} // namespace dfe::dfe11000
