// The screen lock: a blocked, replicated or NF-e-generated posting is shown read-only, wholly or in part.
#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/items/item_controls.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/posting/posting_loader.h"
#include "platform/core/text.h"

namespace dfe::dfe11000 {
namespace {

// Counts grids, edits, rich edits and date edits as data controls, whose read-only state the lock
// switches.
bool IsDataControl(const Component* c) {
    return dynamic_cast<const DBGrid*>(c) || dynamic_cast<const DBEdit*>(c) ||
           dynamic_cast<const DBRichEdit*>(c) || dynamic_cast<const DBDateEdit*>(c);
}

} // namespace

// The replica lock wins and returns early. Otherwise the NF-e lock or the lock argument decides,
// and the equal-to-NF-e rules below then reopen parts of the screen.
void PostingLoader::BloqueiaNF(bool lock) {
    ModuleState& state = Cli_dfe11000();
    // Cleared on every call, so the flag only ever marks the posting shown now.
    state.boBloqueiaReplic = false;
    const DataSetState header = data_.cdsNotaFiscal.State();
    const bool fromXml = FieldText(data_.cdsRomaneioNF, "IDNFGERADAVIAXML") == "S" ||
                         FieldText(data_.cdsNotaFiscal, "IDNFGERADAVIAXML") == "S";
    // Applies only when IDGERNFIGUALXML is "S". While inserting, only the header's flag counts;
    // otherwise either the list's or the header's flag counts.
    const bool xmlLock =
        FieldText(data_.cdsParamDFE, "IDGERNFIGUALXML") == "S" &&
        (header == DataSetState::Insert ? FieldText(data_.cdsNotaFiscal, "IDNFGERADAVIAXML") == "S"
                                        : fromXml);
    // Used only when the NF-e lock does not apply: a browsed or edited posting that came from an
    // NF-e keeps its document identity fixed.
    const bool keyLock = (header == DataSetState::Browse || header == DataSetState::Edit) && fromXml;
    // A list row with any IDDOCREPLIC, while the header is only being browsed.
    const bool replicaLock =
        !FieldText(data_.cdsRomaneioNF, "IDDOCREPLIC").empty() && header == DataSetState::Browse;

    auto dataControls = [this](bool readOnly) {
        for (Component* c : frame_.form.Components()) {
            if (IsDataControl(c)) static_cast<Control*>(c)->SetReadOnly(readOnly);
        }
    };
    auto headerButtons = [this](bool enabled) {
        for (Control* c :
             std::initializer_list<Control*>{ui_.document.btpSerieNF, ui_.document.btpModDocFisc,
                                             ui_.transport.btpTransport, ui_.transport.cbbFreteConta})
            c->SetEnabled(enabled);
    };
    Control* entryDate = ui_.document.dbdEntrSaid;
    if (replicaLock) {
        state.boBloqueiaReplic = true;
        dataControls(true);
        headerButtons(false);
        // The entry date can be missing. When present, it stays writable even though every other
        // data control was made read-only.
        if (entryDate) entryDate->SetReadOnly(false);
        return;
    }
    if (xmlLock) {
        dataControls(true);
        headerButtons(false);
        ui_.header.btpFornecedor->SetEnabled(false);
    } else {
        dataControls(lock);
        headerButtons(!lock);
        // Example: with type "03" and the header in Browse, the search stays disabled. A return
        // operation (IDOPERDEVONF other than "N") never enables it.
        ui_.header.btpFornecedor->SetEnabled(
            FieldText(data_.cdsParamDFE, "IDCONSFORNFJ") != "N" && !lock &&
            (!OneOf(header_.CurrentType(), {"03", "14"}) || header == DataSetState::Insert) &&
            header_.TipoOper().IDOPERDEVONF == "N");
        if (keyLock) LockDocumentIdentity();
    }

    // A posting that must equal its NF-e keeps only its entry date and the items' quantities open.
    const bool equalToXml = FieldText(data_.cdsParamDFE, "IDGERNFIGUALXML") == "S";
    // A posting already blocked through state.boBloqueia never gets the equal-to-NF-e openings.
    const bool mayFollowXml = equalToXml && fromXml && !state.boBloqueia;
    auto openEntryDate = [entryDate] {
        if (!entryDate) return;
        entryDate->SetEnabled(true);
        entryDate->SetReadOnly(false);
    };
    if (FieldText(data_.cdsNotaFiscal, "IDBLOQUEADO") != "S" && mayFollowXml) openEntryDate();
    // The items follow the list's IDBLOQUEADO, while the entry date above follows the header's.
    const bool quantitiesOnly = FieldText(data_.cdsRomaneioNF, "IDBLOQUEADO") != "S" && mayFollowXml;
    if (quantitiesOnly) ui_.items.dbgItemProduto->SetReadOnly(false);
    MarkItemFields(quantitiesOnly);
    // This runs after the marking above and overrides it. When unlocked, the NF-e lock reopens the
    // entry date and quantities; without the NF-e lock, every item field is untagged.
    if (!lock && xmlLock) {
        openEntryDate();
        ui_.items.dbgItemProduto->SetReadOnly(false);
        MarkItemFields(true);
    } else if (!lock) {
        MarkItemFields(false);
    }
}

// Makes the supplier's document and the number, series, model, issue date and access key
// read-only, and disables their search buttons.
void PostingLoader::LockDocumentIdentity() {
    for (Control* c : std::initializer_list<Control*>{ui_.header.dbeNrInsJurNF, ui_.document.dbeSerie,
                                                      ui_.document.dbeNumero, ui_.document.dbeModDocFis,
                                                      ui_.document.dbdDtEmissao, ui_.document.dbeChaveAcesso})
        c->SetReadOnly(true);
    for (Control* c : std::initializer_list<Control*>{ui_.header.btpFornecedor, ui_.document.btpSerieNF,
                                                      ui_.document.btpModDocFisc})
        c->SetEnabled(false);
}

void PostingLoader::MarkItemFields(bool quantitiesOnly) {
    // Tag 1: the item rules refuse typing in the field; only the quantity stays open.
    for (int i = 0; i < data_.cdsItemProduto.FieldCount(); ++i) {
        Field& field = data_.cdsItemProduto.FieldAt(i);
        // Example: with quantitiesOnly true, QTITEMPROD gets tag 0 and every other field gets tag
        // 1. With false, every field gets tag 0.
        field.SetTag(quantitiesOnly && !text::SameText(field.FieldName(), "QTITEMPROD") ? 1 : 0);
    }
}

} // namespace dfe::dfe11000
