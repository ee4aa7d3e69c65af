// The command states of the screen: what may be done with the row shown, by the state of a data source
// (the list's or the header's).
#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/items/item_controls.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/module/screen_layout.h"
#include "dfe11000/posting/posting_editor.h"
#include "dfe11000/posting/posting_list.h"
#include "dfe11000/posting/posting_loader.h"
#include "platform/data/data_source.h"
#include "support/zymora.h"

#include <algorithm>

namespace dfe::dfe11000 {
// Most command enabling happens only while boAlteraNF is set. The move to the form sheet, the
// colours and the supplier editors are updated on every call.
void PostingEditor::ControlaBotoes(DataSource& source) {
    const DataSetState s = source.State();
    const bool browse = s == DataSetState::Browse;
    const bool editing = IsEditing(s);
    const ModuleState& st = Cli_dfe11000();
    if (st.boAlteraNF) {
        const DataSet* ds = source.GetDataSet();
        // No data set, an inactive one or one with no rows all count as empty.
        const bool empty = !ds || !ds->Active() || ds->IsEmpty();
        auto row = [this](const char* field) { return FieldText(data_.cdsRomaneioNF, field); };
        const bool blocked = row("IDBLOQUEADO") == "S";
        const bool financial = FieldText(data_.cdsNotaFiscal, "IDDOCFINANC") == "L";
        const bool replicated = !row("IDDOCREPLIC").empty();
        const bool otherSystem = !row("DSNOTAFISORIGOL").empty();
        const bool equalToXml =
            row("IDNFGERADAVIAXML") == "S" && FieldText(data_.cdsParamDFE, "IDGERNFIGUALXML") == "S";
        const bool listed = data_.cdsRomaneioNF.Active() && !data_.cdsRomaneioNF.IsEmpty();

        EnableCommand(frame_.form.mnuCancelar, frame_.form.sbtCancelar, editing);
        EnableCommand(frame_.form.mnuConfirmar, frame_.form.sbtConfirmar, editing);
        EnableCommand(frame_.form.mnuIncluir, frame_.form.sbtIncluir, browse);
        // A blocked row can still be altered when IDDOCFINANC is "L". A row with IDNFDEVOOL "S", a
        // filled IDDOCREPLIC or DSNOTAFISORIGOL, or one generated equal to its XML cannot.
        EnableCommand(frame_.form.mnuAlterar, frame_.form.sbtAlterar,
                      browse && (!blocked || financial) && !st.boBloqueia && !empty &&
                          row("IDNFDEVOOL") != "S" && !replicated && !otherSystem && !equalToXml);
        // A blocked row may be deleted in two cases: when DSNOTAFISORIGOL is filled with IDSTATUS
        // "P", or when it is financial. A filled IDDOCCREDST prevents deletion in every case.
        EnableCommand(frame_.form.mnuExcluir, frame_.form.sbtExcluir,
                      browse && (!blocked || (otherSystem && row("IDSTATUS") == "P") || financial) &&
                          !st.boBloqueia && !empty && !replicated && row("IDDOCCREDST").empty());
        EnableCommand(frame_.form.mnuProcurar, frame_.form.sbtProcurar,
                      browse && frame_.form.pgcPadrao.ActivePage() == &frame_.form.tshFolhaDados && !empty);
        EnableCommand(frame_.form.mnuVerificar, frame_.form.sbtVerificar, browse && !empty);
        EnableCommand(frame_.form.mnuImprimir, frame_.form.sbtImprimir, browse);
        ui_.commands.mnuListagem->SetEnabled(browse);
        ui_.commands.mnuConfigImpressora->SetEnabled(browse);
        EnableCommand(*ui_.commands.mnuImportaAF, *ui_.commands.sbtImportaAF, browse);
        EnableCommand(*ui_.commands.mnuImportaNFe, *ui_.commands.sbtImportaNFe,
                      browse && FieldText(data_.cdsParamDFE, "IDTPIMPNFE") == "C");
        EnableCommand(*ui_.commands.mnuConsisteAF, *ui_.commands.sbtConsisteAF, browse && !empty);
        // The filter also stays usable while the list is closed (Inactive).
        EnableCommand(*ui_.commands.mnuFiltro, *ui_.commands.sbtFiltro,
                      browse || s == DataSetState::Inactive);
        EnableCommand(*ui_.commands.mnuReplicDoc, *ui_.commands.sbtReplicDoc, true);
        ui_.commands.mnuGerarNFId->SetEnabled(browse && source.Enabled() && !empty);
        ui_.commands.mnuGerarNF->SetEnabled(browse && source.Enabled() && !empty);
        EnableCommand(*ui_.commands.mnuRateio, *ui_.commands.sbtRateio, browse && listed);
        ui_.commands.mnuManuRateProd->SetEnabled(browse && row("IDSTATUS") != "C" && (!blocked || financial));
        ui_.commands.mnuContRatePaga->SetEnabled(browse && ui_.pages.tshVencimento->Enabled());
        // Transport and exit commands need the header source enabled, rows in the list and no edit
        // in progress. Transport also needs nbkDestino on page 1, and exit needs a CDTIPOOPER
        // other than "03".
        const bool headerFree = data_.dtsNotaFiscal->Enabled() && listed && !editing;
        EnableCommand(*ui_.commands.mnuConheTransp, *ui_.branch.sbtConheTransp,
                      headerFree && ui_.header.nbkDestino->PageIndex() == 1);
        EnableCommand(*ui_.commands.mnuGeraSaida, *ui_.branch.sbtGeraSaida,
                      headerFree && row("CDTIPOOPER") != "03");
        EnableCommand(*ui_.commands.mnuAlmoLocal, *ui_.commands.sbtAlmoLocal,
                      data_.dtsNotaFiscal->Enabled() && !empty &&
                          !FieldText(data_.cdsNotaFiscal, "CDALMOXARIFE").empty());
        EnableCommand(*ui_.commands.mnuNFProdRural, *ui_.commands.sbtNFProdRural,
                      InEdit(data_.cdsNotaFiscal));
        ui_.items.btnAtuQtdDev->SetEnabled(listed);
        // The stock date is refreshed on every command update while boAlteraNF holds.
        UpdateStockDate();
    }
    frame_.form.tshFolhaDados.SetEnabled(!editing);
    ui_.commands.mnuFolhaDados->SetEnabled(!editing);
    // Insert moves to the form sheet from any page, but Edit does so only when it started on the
    // list sheet. The switch runs pgcPadraoChange so the loader follows the new page.
    const bool toRecord =
        s == DataSetState::Insert ||
        (s == DataSetState::Edit && frame_.form.pgcPadrao.ActivePage() == &frame_.form.tshFolhaDados);
    if (toRecord && frame_.form.pgcPadrao.ActivePage() != &frame_.form.tshFormulario) {
        frame_.form.tshFormulario.SetEnabled(true);
        frame_.form.pgcPadrao.SetActivePage(&frame_.form.tshFormulario);
        loader_.pgcPadraoChange();
    }
    // The colours follow the current type, the number's optional one (IDUTILEMISNF) included.
    header_.ReopenTipoOperacForCurrent();
    layout_.ColorsByOperationType();
    // For type "03" the supplier editors open only while inserting; for other types they follow
    // IDINFCPFCNPJNF being "N". For example, type "03" in Edit gives false even with the flag at
    // "N".
    const bool typedSupplier =
        (header_.CurrentType() != "03" || data_.cdsRomaneioNF.State() == DataSetState::Insert) &&
        header_.TipoOper().IDINFCPFCNPJNF == "N";
    ui_.header.dbeNrInsJurNF->SetEnabled(typedSupplier);
    ui_.header.btpFornecedor->SetEnabled(typedSupplier &&
                                         FieldText(data_.cdsParamDFE, "IDCONSFORNFJ") != "N" &&
                                         FieldText(data_.cdsRomaneioNF, "IDDOCREPLIC").empty() &&
                                         FieldText(data_.cdsRomaneioNF, "DSNOTAFISORIGOL").empty());
}

// The stock-evolution date: the processing day, or the earlier entry date of the posting being edited.
void PostingEditor::UpdateStockDate() {
    // With the processing date on day 10 and entry dates on days 8 and 12, the result is day 8.
    // Null or missing fields are ignored, and outside an edit the processing day stands.
    ModuleState& st = Cli_dfe11000();
    DateTime date = st.dtDataProc.DatePart();
    if (InEdit(data_.cdsNotaFiscal)) {
        for (const DataSet* ds : {&data_.cdsRomaneioNF, &data_.cdsNotaFiscal}) {
            const Field* entry = ds->Active() ? ds->FindField("DTENTRSAID") : nullptr;
            if (entry && !entry->IsNull()) date = std::min(date, entry->AsDateTime().DatePart());
        }
    }
    st.dtEvolEstoq = date;
}

// Each page item is enabled with its sheet and checked when its sheet is the active one.
void PostingEditor::AtualizaMenus() {
    const TabSheet* active = frame_.form.pgcPadrao.ActivePage();
    ui_.commands.mnuVencimentos->SetEnabled(ui_.pages.tshVencimento->Enabled());
    ui_.commands.mnuVencimentos->SetChecked(active == ui_.pages.tshVencimento &&
                                            ui_.pages.tshVencimento->Enabled());
    ui_.commands.mnuFormulario->SetEnabled(frame_.form.tshFormulario.Enabled());
    ui_.commands.mnuFormulario->SetChecked(active == &frame_.form.tshFormulario);
    ui_.commands.mnuFolhaDados->SetEnabled(frame_.form.tshFolhaDados.Enabled());
    ui_.commands.mnuFolhaDados->SetChecked(active == &frame_.form.tshFolhaDados);
    // The command after verify follows find on the list page.
    const bool findOnList = frame_.form.mnuProcurar.Enabled() && active == &frame_.form.tshFolhaDados;
    ui_.commands.mnuConsisteAF->SetEnabled(findOnList);
    ui_.commands.sbtConsisteAF->SetEnabled(findOnList);
}

// When ModuFili() is false, insertion starts at the branch code editor, which is focused if it can
// take focus. Otherwise the list disables its row commands and pages.
void PostingEditor::DisableForInsert() {
    if (!support::zymora::ModuFili()) {
        if (ui_.branch.medCdFilial->CanFocus()) ui_.branch.medCdFilial->SetFocus();
        return;
    }
    list_.DisableRowCommandsAndPages();
}

} // namespace dfe::dfe11000
