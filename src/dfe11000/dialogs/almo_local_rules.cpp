// The warehouse and location choice's rules: the proposal from the header or the branch's parameters, the
// checks against the branch's warehouses and locations, the stock system's consent and what is written.
#include "dfe11000/dialogs/almo_local_rules.h"

#include "dfe11000/dialogs/frm_almo_local.h"
#include "dfe11000/dialogs/stock_place_queries.h"
#include "dfe11000/module/frm_lanc_nf_entrada.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/server/inventory_check.h"
#include "dfe11000/server/server_gateway.h"
#include "platform/core/abort.h"
#include "platform/core/text.h"
#include "support/show_msg.h"
#include "support/zymora.h"

namespace dfe::dfe11000 {

// The dialog's events are connected here. Leaving a code field checks it with required false, so
// an empty field passes on exit and is refused only by the confirm button. Showing the dialog runs
// FormActivate before FormShow, so the enabling and the proposal are in place before the items
// arrive from the server.
void AlmoLocalRules::Wire() {
    dialog_.OnShow = [this](Form&) {
        FormActivate();
        FormShow();
    };
    dialog_.medCdAlmoxEstoq->OnExit = [this](Component&) { Vd_Almoxarifado(false); };
    dialog_.medCdLocalEstoq->OnExit = [this](Component&) { Vd_Localizacao(false); };
    // Another warehouse makes the location meaningless.
    dialog_.medCdAlmoxEstoq->OnChange = [this](Component&) {
        dialog_.edtDsAlmoxEstoq->SetText("");
        dialog_.medCdLocalEstoq->SetText("");
    };
    dialog_.medCdLocalEstoq->OnChange = [this](Component&) { dialog_.edtDsLocalEstoq->SetText(""); };
    // The search is let through after the warehouse query is opened with an empty code for the
    // posting's branch. The after-search handler then reads the chosen row's description from that
    // same query.
    dialog_.btpAlmoxarifado->OnBeforePesq = [this](support::TBtnPesquisa&, bool& go) {
        go = true;
        FindWarehouse({});
    };
    dialog_.btpAlmoxarifado->OnAfterPesq = [this](support::TBtnPesquisa&) {
        dialog_.edtDsAlmoxEstoq->SetText(FieldText(dialog_.qryAlmoxarifado, "DSALMOXARIFE"));
    };
    // Locations are searched under the warehouse as currently typed, trimmed, so the list follows
    // the warehouse on screen rather than the header's.
    dialog_.btpLocalEstoque->OnBeforePesq = [this](support::TBtnPesquisa&, bool& go) {
        go = true;
        FindLocation(text::Trim(dialog_.medCdAlmoxEstoq->Text()), {});
    };
    dialog_.btpLocalEstoque->OnAfterPesq = [this](support::TBtnPesquisa&) {
        dialog_.edtDsLocalEstoq->SetText(FieldText(dialog_.qryLocalEstoque, "DSLOCALESTOQ"));
    };
    // The OK button and a double-click on the items grid both go through the same confirmation,
    // with the same checks.
    dialog_.bbtOK.OnClick = [this](Component&) { sbtConfirmaClick(); };
    dialog_.dbgItensCmp->OnDblClick = [this](Component&) { sbtConfirmaClick(); };
    dialog_.OnClose = [this](Form&, CloseAction& action) { FormClose(action); };
}

// Outside an edit of the posting header the dialog only shows values. Nothing is validated or
// written back.
bool AlmoLocalRules::Editing() const {
    return InEdit(posting_.data.cdsNotaFiscal);
}

// ThrowAbort ends the caller's remaining steps, so code after a Refuse call runs only when the
// rule held.
void AlmoLocalRules::Refuse(Control* control, const char* code) {
    FocusIfPossible(control);
    support::MensErro(dialog_.msgPadrao, code, true);
    ThrowAbort();
}

// The query is left on the row it found, and callers read DSALMOXARIFE from it afterwards. The
// branch comes from the posting's branch edit.
bool AlmoLocalRules::FindWarehouse(const std::string& code) {
    return dfe11000::FindWarehouse(dialog_.qryAlmoxarifado, posting_.ui.medCdFilial->Text(), code);
}

bool AlmoLocalRules::FindLocation(const std::string& warehouse, const std::string& code) {
    return dfe11000::FindLocation(dialog_.qryLocalEstoque, posting_.ui.medCdFilial->Text(), warehouse, code);
}

// boConfirma is reset on every activation, so closing without a confirmed choice reports Cancel.
// Each field is enabled only while editing and when its branch parameter is "S". The header's
// value wins over the branch default: an empty header CDALMOXARIFE with a parameter of "01"
// proposes "01".
void AlmoLocalRules::FormActivate() {
    boConfirma = false;
    const DataSet& params = posting_.data.cdsParamDFE;
    const bool warehouses = Editing() && FieldText(params, "IDUTILALMOX") == "S";
    const bool locations = Editing() && FieldText(params, "IDUTILLCESTQ") == "S";
    dialog_.medCdAlmoxEstoq->SetEnabled(warehouses);
    dialog_.btpAlmoxarifado->SetEnabled(warehouses);
    dialog_.medCdLocalEstoq->SetEnabled(locations);
    dialog_.btpLocalEstoque->SetEnabled(locations);

    const DataSet& header = posting_.data.cdsNotaFiscal;
    std::string warehouse = FieldText(header, "CDALMOXARIFE");
    if (warehouse.empty()) warehouse = FieldText(params, "CDALMOXARIFE");
    std::string location = FieldText(header, "CDLOCALESTOQ");
    if (location.empty()) location = FieldText(params, "CDLOCALESTOQ");
    // The warehouse is set before the location because the warehouse's change handler empties the
    // location.
    dialog_.medCdAlmoxEstoq->SetText(warehouse);
    dialog_.medCdLocalEstoq->SetText(location);
    // A proposed code that is not found just leaves its description blank. Only the exit and
    // confirm rules refuse it.
    if (!warehouse.empty() && FindWarehouse(warehouse))
        dialog_.edtDsAlmoxEstoq->SetText(FieldText(dialog_.qryAlmoxarifado, "DSALMOXARIFE"));
    if (!location.empty() && FindLocation(warehouse, location))
        dialog_.edtDsLocalEstoq->SetText(FieldText(dialog_.qryLocalEstoque, "DSLOCALESTOQ"));
}

// The items of the posting are fetched by the header's branch and posting number, with a busy text
// and the retry option. They go into the dialog's own item dataset.
void AlmoLocalRules::FormShow() {
    const DataSet& header = posting_.data.cdsNotaFiscal;
    CallOptions options;
    options.busyText = dialog_.msgPadrao.Msg("GetProduto");
    options.busyOn = &dialog_;
    options.retry = true;
    const Variant items = posting_.server.Call(
        posting_.server.netLancNFEntrada, "GetProdAlmoLoca",
        [&] {
            return net::CallArgs().Str(FieldText(header, "CDFILIAL")).Str(FieldText(header, "NRLANCTONF"));
        },
        options);
    dialog_.cdsItemProduto.SetData(items);
}

// An empty code passes unless required, and is then refused with Almox_Inf. An unknown code is
// refused with Almox_Cad, so the description line is reached only for a found warehouse.
void AlmoLocalRules::Vd_Almoxarifado(bool required) {
    const std::string code = text::Trim(dialog_.medCdAlmoxEstoq->Text());
    if (code.empty()) {
        if (required) Refuse(dialog_.medCdAlmoxEstoq, "Almox_Inf");
        return;
    }
    if (!FindWarehouse(code)) Refuse(dialog_.medCdAlmoxEstoq, "Almox_Cad");
    dialog_.edtDsAlmoxEstoq->SetText(FieldText(dialog_.qryAlmoxarifado, "DSALMOXARIFE"));
}

void AlmoLocalRules::Vd_Localizacao(bool required) {
    const std::string code = text::Trim(dialog_.medCdLocalEstoq->Text());
    if (code.empty()) {
        if (required) Refuse(dialog_.medCdLocalEstoq, "Local_Inf");
        return;
    }
    // The location must exist under the warehouse typed now. The same location code under another
    // warehouse is refused with Local_Cad.
    if (!FindLocation(text::Trim(dialog_.medCdAlmoxEstoq->Text()), code))
        Refuse(dialog_.medCdLocalEstoq, "Local_Cad");
    dialog_.edtDsLocalEstoq->SetText(FieldText(dialog_.qryLocalEstoque, "DSLOCALESTOQ"));
}

// Each code is required only where its parameter switches it on. With the parameter off, the field
// may hold an empty or unchecked value that is still written.
void AlmoLocalRules::sbtConfirmaClick() {
    if (Editing()) {
        const DataSet& params = posting_.data.cdsParamDFE;
        if (FieldText(params, "IDUTILALMOX") == "S") Vd_Almoxarifado(true);
        if (FieldText(params, "IDUTILLCESTQ") == "S") Vd_Localizacao(true);
        const std::string warehouse = text::Trim(dialog_.medCdAlmoxEstoq->Text());
        const std::string location = text::Trim(dialog_.medCdLocalEstoq->Text());
        // Confirmed only once the stock system consented: a refusal must not count as a choice made.
        try {
            HabilitaOperador(posting_.server, posting_.ui.medCdFilial->Text(), support::zymora::Operador(),
                             location, warehouse);
        } catch (...) {
            FocusIfPossible(dialog_.medCdAlmoxEstoq);
            throw;
        }
        boConfirma = true;
        // The choice goes into the header and, for an AF import, into every row of the posting's
        // item dataset. The cursor ends on the first row again.
        DataSet& header = posting_.data.cdsNotaFiscal;
        header.FieldByName("CDALMOXARIFE").SetAsString(warehouse);
        header.FieldByName("CDLOCALESTOQ").SetAsString(location);
        DataSet& items = posting_.data.cdsItemProduto;
        if (Cli_dfe11000().boImportaAF && items.Active()) {
            for (items.First(); !items.Eof(); items.Next()) {
                items.Edit();
                items.FieldByName("CDALMOXARIFE").SetAsString(warehouse);
                items.FieldByName("CDLOCALESTOQ").SetAsString(location);
                items.Post();
            }
            items.First();
        }
    }
    // Outside an edit boConfirma keeps the false set on activation, so the result is Cancel.
    dialog_.SetModalResult(boConfirma ? mr::Ok : mr::Cancel);
}

void AlmoLocalRules::FormClose(CloseAction& action) {
    // The creator frees the dialog; the command that opened it is let go however it ends.
    action = CloseAction::Hide;
    posting_.ui.sbtAlmoLocal->SetDown(false);
}

} // namespace dfe::dfe11000
