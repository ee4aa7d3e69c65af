// The header panel (company and operation type): entering it, and leaving it, which fixes both and adapts
// the record page to the operation type.
#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_lookups.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/header/participant_rules.h"
#include "dfe11000/items/item_controls.h"
#include "dfe11000/module/branch_panel.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/module/screen_layout.h"
#include "dfe11000/posting/posting_editor.h"
#include "dfe11000/posting/posting_list.h"
#include "dfe11000/posting/posting_loader.h"
#include "dfe11000/server/module_parameters.h"
#include "platform/core/abort.h"
#include "support/zymora.h"

namespace dfe::dfe11000 {

// Keeps a reference to every part, so each must outlive these rules. The four callbacks are moved
// in: panExit calls checkInventory_ and choosePlacement_, and dbeCdTipoOperExit calls
// askServiceLocation_.
HeaderRules::HeaderRules(Parts parts)
    : frame_(parts.frame), data_(parts.data), ui_(parts.ui), branchUi_(parts.branchUi),
      commandUi_(parts.commandUi), pageUi_(parts.pageUi), documentUi_(parts.documentUi),
      originUi_(parts.originUi), transportUi_(parts.transportUi), itemUi_(parts.itemUi),
      lookups_(parts.lookups), parameters_(parts.parameters), branch_(parts.branch), list_(parts.list),
      loader_(parts.loader), editing_(parts.editing), layout_(parts.layout),
      participants_(parts.participants), chooseRegistration_(std::move(parts.chooseRegistration)),
      choosePlacement_(std::move(parts.choosePlacement)),
      askServiceLocation_(std::move(parts.askServiceLocation)),
      checkInventory_(std::move(parts.checkInventory)) {}

// Each handler captures this, so the controls must not fire them once these rules are gone. Until
// Wire runs, none of the header controls' events and not the operation type lookup's before-open
// reach these rules.
void HeaderRules::Wire() {
    lookups_.qryTipoOperac.BeforeOpen = [this](DataSet&) { qryTipoOperacBeforeOpen(); };
    ui_.dbeCdEmpresa->OnExit = [this](Component&) { dbeCdEmpresaExit(); };
    ui_.dbeCdEmpresa->OnChange = [this](Component&) { dbeCdEmpresaChange(); };
    ui_.dbeCdTipoOper->OnExit = [this](Component&) { dbeCdTipoOperExit(); };
    ui_.dbeCdTipoOper->OnChange = [this](Component&) { dbeCdTipoOperChange(); };
    ui_.pan->OnEnter = [this](Component&) { panEnter(); };
    ui_.pan->OnExit = [this](Component&) { panExit(); };
    ui_.btpEmpresa->OnBeforePesq = [this](support::TBtnPesquisa&, bool&) { btpEmpresaBeforePesq(); };
    ui_.btpEmpresa->OnAfterPesq = [this](support::TBtnPesquisa&) { btpEmpresaAfterPesq(); };
    ui_.btpTipoOper->OnBeforePesq = [this](support::TBtnPesquisa&, bool&) { btpTipoOperBeforePesq(); };
    ui_.btpTipoOper->OnAfterPesq = [this](support::TBtnPesquisa&) { btpTipoOperAfterPesq(); };
}

// Clears the branch panel's include-after-filter mark on entry. panExit reads the same mark to
// decide whether the company and type editors stay enabled.
void HeaderRules::panEnter() {
    branch_.ForgetIncludeAfterFilter();
}

void HeaderRules::panExit() {
    ModuleState& state = Cli_dfe11000();
    // Set true only on the cancellation path below, so every other exit leaves it false.
    state.boCanlcelNfe = false;
    // Called for its effect: it refreshes the cached attributes for the typed or current code
    // before the rules below read them.
    TipoOper();
    ShowItemGridOriginColumn();
    const std::string branch = branchUi_.medCdFilial->Text();

    // A browsed posting only gets its parameters, lookup, colours and tax grids refreshed. The
    // stock, placement and origin-editor rules below run only in edit.
    if (data_.cdsNotaFiscal.State() == DataSetState::Browse) {
        parameters_.GetParamDFE(branch);
        ReopenTipoOperac();
        // The series and number colours of the layout rule, without moving the panels.
        const std::string& kind = stTipoOperAtual;
        // Types 09, 10, 12 and 13 get clWindow for both editors. For "08" the series is clInfoBk
        // and the number clWindow. Any other type gets clInfoBk for both, unless IDUTILEMISNF is
        // "S", which turns the number clWindow.
        const Color series = OneOf(kind, {"09", "10", "12", "13"}) ? Color::clWindow : Color::clInfoBk;
        documentUi_.dbeSerie->SetColor(series);
        documentUi_.dbeNumero->SetColor(kind == "08" || stIdUtilEmisNF == "S" ? Color::clWindow : series);
        list_.ShowRowOperationType();
        EnableTaxGridsByOperation();
    } else if (InEdit(data_.cdsNotaFiscal)) {
        // The inventory check is skipped when the branch parameter IDCTRLESTQ or the type's
        // IDATUESTTPOP is "N". On a refusal, focus returns to the type editor and the exception
        // propagates, so the exit is abandoned and the flag reset at the end is skipped.
        if (FieldText(data_.cdsParamDFE, "IDCTRLESTQ") != "N" && TipoOper().IDATUESTTPOP != "N") {
            try {
                checkInventory_(branch, support::zymora::DataProc(branch));
            } catch (...) {
                FocusFirstPossible({ui_.dbeCdTipoOper});
                throw;
            }
        }
        Vd_BloqueiaNfCMP();
        // Read before ForgetIncludeAfterFilter clears it below.
        const bool open = branch_.boIncluiAposFiltro;
        for (Control* c :
             std::initializer_list<Control*>{ui_.lblEmpresa, ui_.btpEmpresa, ui_.dbeCdEmpresa,
                                             ui_.lblTipoOper, ui_.btpTipoOper, ui_.dbeCdTipoOper})
            c->SetEnabled(open);
        branch_.ForgetIncludeAfterFilter();

        // Reloaded for the branch so the flags read next are that branch's.
        parameters_.GetParamDFE(branch);
        const std::string suggestStock = FieldText(data_.cdsParamDFE, "IDSUGALMLOESTPR");
        // Only ever set to "S" here; a branch that stops suggesting does not clear it.
        if (suggestStock == "S") state.stSugAlmoEstPr = "S";
        // The placement is asked only when the branch uses IDUTILALLONF, the suggestion flag is
        // exactly "N" (an empty value does not count) and the posting has no warehouse yet.
        if (FieldText(data_.cdsParamDFE, "IDUTILALLONF") == "S" && suggestStock == "N" &&
            FieldText(data_.cdsNotaFiscal, "CDALMOXARIFE").empty()) {
            if (choosePlacement_()) {
                commandUi_.mnuAlmoLocal->SetEnabled(true);
                commandUi_.sbtAlmoLocal->SetEnabled(true);
                state.stSugAlmox = "S";
            } else if (!state.boImportaAF) {
                // The posting is gone: nothing below applies to it.
                editing_.Cancela();
                state.boCanlcelNfe = true;
                state.boProdInsert = state.boImportaAF = state.boIncluiFiltro = false;
                return;
            }
        }

        layout_.AjustaPanels(0);
        EnableOriginEditorsByOperation();
        list_.ShowRowOperationType();

        // The origin series and number editors are bound to the item data only for a single origin
        // or a new posting. Otherwise they are unbound and greyed.
        const bool bound =
            originUi_.rbtUnica->Checked() || data_.cdsNotaFiscal.State() == DataSetState::Insert;
        for (DBEdit* edit : {originUi_.dbeSerieSaida, originUi_.dbeNumeroSaida}) {
            edit->SetColor(bound ? Color::clWhite : Color::clBtnFace);
            edit->SetDataSource(bound ? data_.dtsItemNotaFisc : nullptr);
        }
        originUi_.dbeSerieSaida->SetDataField(bound ? "CDSERIE" : "");
        originUi_.dbeNumeroSaida->SetDataField(bound ? "NRNOTAFISC" : "");
        if (!state.boNFImpNFe && !state.boImportaAF && TipoOper().IDOPERDEVONF == "S")
            layout_.AjustaOrigemDevolucao();
    }

    // For a type with IDINFCPFCNPJNF other than "S": on the supplier page with a registration
    // number typed, the participant's exit rule runs again. Otherwise, on the record page, focus
    // goes to the participant field or to the series.
    if (FieldText(lookups_.qryTipoOperac, "IDINFCPFCNPJNF") != "S") {
        if (ui_.nbkDestino->PageIndex() == 1 && !FieldText(data_.cdsNotaFiscal, "NRINSJURNF").empty()) {
            participants_.dbeNrInsJurNFExit();
        } else if (frame_.form.pgcPadrao.ActivePage() == &frame_.form.tshFormulario) {
            FocusFirstPossible({ParticipantField(), documentUi_.dbeSerie});
        }
    }

    // A service type shows the key notebook's page 1 and colours the service key clInfoBk.
    if (TipoOper().IDNFPRESTSERV == "S") {
        documentUi_.ntbChave->SetPageIndex(1);
        documentUi_.dbeChavePServ->SetColor(Color::clInfoBk);
        // The general parameters are read only when not already open.
        if (!data_.cdsParamGeral.Active()) parameters_.GetParamGeral();
        const bool relation = FieldText(data_.cdsParamGeral, "IDUTRELPRODSERV") == "S";
        for (Control* c : std::initializer_list<Control*>{documentUi_.lblCdServico, documentUi_.dbeCdServico,
                                                          documentUi_.btpCodServico})
            c->SetVisible(relation);
        // The service-product list is fetched only when it is closed or empty.
        if (relation && (!data_.cdsListServProd.Active() || data_.cdsListServProd.IsEmpty()))
            loader_.GetListServProd();
    } else {
        documentUi_.ntbChave->SetPageIndex(0);
    }
    // The import and insert flags are cleared on every exit that gets here; the cancellation path
    // clears them itself before returning.
    state.boProdInsert = state.boImportaAF = state.boIncluiFiltro = false;
}

} // namespace dfe::dfe11000
