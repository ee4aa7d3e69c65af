// The closing's warnings written back into the posting, and the jump from an error to its place.
#include "dfe11000/closing/error_list.h"

#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/items/item_controls.h"
#include "dfe11000/items/item_rules.h"
#include "dfe11000/items/taxes.h"
#include "dfe11000/module/caption_group_box.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/posting/posting_editor.h"
#include "platform/core/text.h"

namespace dfe::dfe11000 {
// Item and tax rows are told apart by CDOBJETO. The header case is chosen by CDERRO being
// "NOTAFISCAL", and then CDOBJETO and CDOBJETO2 are the fiscal operation code and its description
// written into the header.
void ErrorListRules::Atualiza_ErrosAvisos() {
    const ClosingRow row = CurrentRow();
    ModuleState& state = Cli_dfe11000();
    if (row.object == "ITEMPROCFOP" || row.object == "ITEMPRODUTO") {
        // The item's own checks are not the server's findings: they stay out of the way.
        FlagDuring quiet(state.boAtuaNovoCod, true, false);
        if (row.object == "ITEMPROCFOP")
            items_.TakeClosingCfop(row.object2, row.object4);
        else
            items_.TakeClosingWarnings(row.object2, row.object3, row.object4);
    } else if (row.object == "TRABITPROIMPOS") {
        // CDOBJETO2 packs two keys: its first four characters, and two more taken from position 4.
        taxes_.TakeClosingItemTax(text::Left(row.object2, 4), text::Mid(row.object2, 4, 2), row.object3,
                                  row.value);
    } else if (row.object == "TRABIMPOSNFTOT") {
        taxes_.TakeClosingTotal(row.object2, row.object3, row.object4, row.value);
    } else if (row.code == "NOTAFISCAL") {
        DataSet& header = data_.cdsNotaFiscal;
        // Without a loaded header there is nothing to mark.
        if (!header.Active() || header.IsEmpty()) return;
        ControlsPause pause(header);
        // A header already in edit is kept in edit and posted at once with the new values.
        if (!InEdit(header)) header.Edit();
        header.FieldByName("CDFISOPENTF").SetAsString(row.object);
        header.FieldByName("DSCDFISOPENF").SetAsString(row.object2);
        header.Post();
    }
}

// Menus are updated only when the page actually changes.
void ErrorListRules::ShowFormPage() {
    if (frame_.form.pgcPadrao.ActivePage() == &frame_.form.tshFormulario) return;
    frame_.form.pgcPadrao.SetActivePage(&frame_.form.tshFormulario);
    editing_.AtualizaMenus();
}

// Only the first character of the code counts, and an empty code does nothing. stErroFech is set
// before any focus moves.
void ErrorListRules::PosicionaErro(const std::string& code) {
    if (code.empty()) return;
    Cli_dfe11000().stErroFech = "S";
    const char target = code.front();
    // The item grid of the page the items notebook shows.
    const auto itemGrid = [this]() -> Control* {
        switch (itemUi_.nbkItensNF->PageIndex()) {
        case 1:
            return itemUi_.dbgItemNotaFisc;
        case 2:
            return itemUi_.dbgItemsNFForn;
        default:
            return itemUi_.dbgItemProduto;
        }
    };
    switch (target) {
    case '0': {
        ShowFormPage();
        Control* const participant[] = {headerUi_.dbeNrInsJurClie, headerUi_.dbeNrInsJurNF,
                                        headerUi_.dbeCdFilial};
        // The destination notebook's page picks the participant field. A page outside 0 to 2
        // leaves the focus where it is.
        const int page = headerUi_.nbkDestino->PageIndex();
        if (page >= 0 && page < 3) FocusIfPossible(participant[page]);
        break;
    }
    case '1':
        ShowFormPage();
        FocusIfPossible(itemUi_.dbgItemProImpos);
        break;
    case '2':
        ShowFormPage();
        FocusIfPossible(itemUi_.dbgImposNFTot);
        break;
    case '3':
    case 'C':
    case 'D':
    case 'E':
    case 'F':
        ShowFormPage();
        FocusIfPossible(itemUi_.dbeVrNotaFisc);
        break;
    case '4':
        // The due-date page is used only while it is enabled; otherwise the product grid takes the
        // focus.
        if (pageUi_.tshVencimento->Enabled()) {
            if (frame_.form.pgcPadrao.ActivePage() != pageUi_.tshVencimento) {
                frame_.form.pgcPadrao.SetActivePage(pageUi_.tshVencimento);
                editing_.AtualizaMenus();
            }
            FocusIfPossible(pageUi_.dbgContaPagar);
        } else {
            ShowFormPage();
            FocusIfPossible(itemUi_.dbgItemProduto);
        }
        break;
    case '5':
        ShowFormPage();
        // Column 5 shows only when the operation type's IDNFRETIND is "S"; a grid with five or
        // fewer columns is left as it is.
        if (itemUi_.dbgItemProduto->ColumnCount() > 5)
            itemUi_.dbgItemProduto->Column(5).SetVisible(header_.TipoOper().IDNFRETIND == "S");
        itemUi_.nbkItensNF->SetPageIndex(0);
        itemUi_.grbDadosProd->SetCaption(CaptionGroupBox(frame_.form.msgPadrao.Msg("Dad_Prod")));
        FocusIfPossible(itemUi_.dbgItemProduto);
        break;
    case '6':
        ShowFormPage();
        transportUi_.nbkTransport->SetPageIndex(1);
        // The transport notebook turns to its second page, and the product group box takes the
        // "E_SN" caption.
        itemUi_.grbDadosProd->SetCaption(CaptionGroupBox(frame_.form.msgPadrao.Msg("E_SN")));
        FocusIfPossible(transportUi_.dbgItemSemNF);
        break;
    case '7':
        ShowFormPage();
        FocusIfPossible(documentUi_.dbdEntrSaid);
        break;
    case '8':
        ShowFormPage();
        FocusIfPossible(documentUi_.dbeNumero);
        break;
    case '9':
    case 'G':
        ShowFormPage();
        FocusIfPossible(itemGrid());
        break;
    case 'A':
    case 'B':
        ShowFormPage();
        FocusIfPossible(itemUi_.dbgItemProduto);
        break;
    default:
        break;
    }
}

} // namespace dfe::dfe11000
