// Leaving the operation type: the type's rule, then the screen adapted to the type, and its search.
#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_lookups.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/items/item_controls.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/module/screen_layout.h"
#include "dfe11000/posting/posting_editor.h"
#include "dfe11000/posting/posting_list.h"
#include "dfe11000/server/module_parameters.h"
#include "platform/core/abort.h"

namespace dfe::dfe11000 {
namespace {

// The top both transport boxes move to for a return operation type.
constexpr int kReturnDetailsTop = 1160;

} // namespace

void HeaderRules::dbeCdTipoOperExit() {
    ModuleState& state = Cli_dfe11000();
    // Narrows the lookup back to the typed code after any search, and drops the cached attributes
    // so TipoOper rereads them for the code just left.
    state.stTodos = "N";
    ForgetOperationType();
    TipoOper();
    ShowItemGridOriginColumn();
    // A reference, so every later read sees any change Vd_TpOper makes to the current type.
    const std::string& kind = stTipoOperAtual;
    if (InEdit(data_.cdsNotaFiscal)) {
        Vd_TpOper();
        const std::string treatment = FieldText(data_.cdsParamDFE, "IDTRATAVENC");
        const bool entryInstallments = FieldText(data_.cdsParamDFE, "IDLANCENTRVENC") == "S";
        // The installments page is enabled only when the posting's IDUTILVENC is not "N", the
        // treatment is not "N" and entry installments are "S".
        pageUi_.tshVencimento->SetEnabled(FieldText(data_.cdsNotaFiscal, "IDUTILVENC") != "N" &&
                                          treatment != "N" && entryInstallments);
        // The menu item may be absent; the page's state is mirrored only when it exists.
        if (commandUi_.mnuVencimentos)
            commandUi_.mnuVencimentos->SetEnabled(pageUi_.tshVencimento->Enabled());
        const bool financed = FieldText(data_.cdsNotaFiscal, "IDDOCFINANC") == "L";
        // Under treatment "M", the payables grid is read-only when entry installments are used or
        // the posting is financed ("L"). Under any other treatment, only financing locks it. For
        // example, "M" with entry "S" and not financed is read-only, while another treatment with
        // the same flags stays editable.
        pageUi_.dbgContaPagar->SetReadOnly(treatment == "M" ? (entryInstallments || financed) : financed);
        EnableTaxGridsByOperation();
        // For types 03, 05 and 11, the item data is recreated empty with one appended row.
        if (OneOf(kind, {"03", "05", "11"})) {
            data_.cdsItemNotaFisc.Close();
            data_.cdsItemNotaFisc.CreateDataSet();
            data_.cdsItemNotaFisc.Append();
        }
        // Items page and caption, the reversal text and the transport page, as the list row shows them.
        list_.ShowRowOperationType();
        if (TipoOper().IDOPERDEVONF == "S") {
            transportUi_.grbDAE->SetTop(kReturnDetailsTop);
            transportUi_.nbkCte->SetTop(kReturnDetailsTop);
        }
        // For type 03, the supplier editors can be enabled only while the list row is being
        // inserted.
        const bool gate = kind != "03" || data_.cdsRomaneioNF.State() == DataSetState::Insert;
        ui_.dbeNrInsJurNF->SetEnabled(gate && TipoOper().IDINFCPFCNPJNF == "N");
        parameters_.ApplySupplierSearchRule();
        // The button keeps the state the supplier search rule gave it only when the gate holds.
        ui_.btpFornecedor->SetEnabled(gate && ui_.btpFornecedor->Enabled());
    }

    // A search may have left the lookup on every type: the screen follows the current one.
    if (FieldText(lookups_.qryTipoOperac, "CDTIPOOPER") != kind) ReopenTipoOperac();
    // The transport and output commands need an enabled data source and a non-empty list.
    const bool listed =
        frame_.form.dtsPadrao.Enabled() && data_.cdsRomaneioNF.Active() && !data_.cdsRomaneioNF.IsEmpty();
    // The transport command also needs the supplier page; output generation is refused when the
    // row's type is "03".
    commandUi_.mnuConheTransp->SetEnabled(listed && ui_.nbkDestino->PageIndex() == 1);
    commandUi_.mnuGeraSaida->SetEnabled(listed && FieldText(data_.cdsRomaneioNF, "CDTIPOOPER") != "03");
    branchUi_.sbtConheTransp->SetEnabled(commandUi_.mnuConheTransp->Enabled());
    branchUi_.sbtGeraSaida->SetEnabled(commandUi_.mnuGeraSaida->Enabled());

    ShowParticipantByOperation();
    stIdUtilEmisNF = FieldText(lookups_.qryTipoOperac, "IDUTILEMISNF");
    layout_.AjustaPanels(0);
    EnableOriginEditorsByOperation();
    documentUi_.dbeChaveAcesso->SetColor(TipoOper().IDORIGDESTOP == "F" ? Color::clInfoBk : Color::clWindow);

    // Defaults to true. Only a service type using a service location asks for it, and a refusal
    // cancels the posting and abandons the exit.
    state.boLocPrestServ = true;
    if (TipoOper().IDNFPRESTSERV == "S" && TipoOper().IDUTLOCPRESTSERV == "S") {
        state.boLocPrestServ = askServiceLocation_();
        if (!state.boLocPrestServ) {
            editing_.Cancel();
            ThrowAbort();
        }
    }
    // CDTIPOOPERBONIF defaults to "N", so a type without a bonus code hides both bonus columns.
    // Each column is touched only when its grid has that many columns.
    const bool bonus = TipoOper().CDTIPOOPERBONIF != "N";
    if (itemUi_.dbgItemProduto->ColumnCount() > 11) itemUi_.dbgItemProduto->Column(11).SetVisible(bonus);
    if (itemUi_.dbgItemsNFForn->ColumnCount() > 10) itemUi_.dbgItemsNFForn->Column(10).SetVisible(bonus);
}

void HeaderRules::dbeCdTipoOperChange() {
    // Acts only while the posting is inserted. The old type name is cleared, so it is not shown
    // beside a code being retyped.
    if (data_.cdsNotaFiscal.State() != DataSetState::Insert) return;
    SetWhileEditing(data_.cdsRomaneioNF, "NMTIPOOPER", "");
    const bool gate = stTipoOperAtual != "03" || data_.cdsRomaneioNF.State() == DataSetState::Insert;
    ui_.dbeNrInsJurNF->SetEnabled(gate && TipoOper().IDINFCPFCNPJNF == "N");
    parameters_.ApplySupplierSearchRule();
    ui_.btpFornecedor->SetEnabled(gate && ui_.btpFornecedor->Enabled());
}

// "T" makes the before-open rule send a null code, so the reopened lookup lists every type for the
// search.
void HeaderRules::btpTipoOperBeforePesq() {
    Cli_dfe11000().stTodos = "T";
    ReopenTipoOperac();
}

void HeaderRules::btpTipoOperAfterPesq() {
    // The chosen row is read first: putting the header into edit reopens the lookup for the current type.
    const std::string code = FieldText(lookups_.qryTipoOperac, "CDTIPOOPER");
    const std::string kind = FieldText(lookups_.qryTipoOperac, "IDORIGDESTOP");
    const std::string name = FieldText(lookups_.qryTipoOperac, "NMTIPOOPER");
    if (data_.cdsNotaFiscal.Active() && data_.cdsNotaFiscal.State() == DataSetState::Browse &&
        !data_.cdsNotaFiscal.IsEmpty())
        data_.cdsNotaFiscal.Edit();
    EditFieldText(data_.cdsNotaFiscal, "CDTIPOOPER", code);
    // An empty participant kind is stored as "F", the same default TipoOper gives.
    EditFieldText(data_.cdsNotaFiscal, "IDORIGDESTNF", kind.empty() ? "F" : kind);
    stTipoOperAtual = code;
    EditFieldText(data_.cdsRomaneioNF, "CDTIPOOPER", code);
    EditFieldText(data_.cdsRomaneioNF, "NMTIPOOPER", name);
    // Narrows the lookup rule back to the typed code once the choice is stored.
    Cli_dfe11000().stTodos = "N";
}

} // namespace dfe::dfe11000
