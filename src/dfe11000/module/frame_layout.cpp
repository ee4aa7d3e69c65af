/*
 * Builds the form's outer frame: the branch panel under the button bar, the extra commands in the
 * file menu and toolbar, and the page control with its list, installments and record pages. Each
 * builder fills the controls struct it is given and touches the standard form's own members
 * directly. BuildPages places the page control 30 below the button bar, which is the height
 * BuildBranchPanel gives the branch panel, so changing one height means changing the other. The
 * branch lookup's data source is created here from the lookups' query and bound to the branch
 * search button.
 */
#include "dfe11000/module/frame_layout.h"

#include "dfe11000/module/layout_helpers.h"
#include "platform/ui/data_source_component.h"
#include "platform/ui/menu.h"

namespace dfe::dfe11000 {

void BuildBranchPanel(support::TfrmPadrao& form, BranchPanelControls& c, HeaderLookups& lookups) {
    // The lookup's data source is created first so the search button below can be bound to it.
    lookups.dtsFiliRece = AddSource(form, "dtsFiliRece", lookups.qryFiliRece);
    // Placed right under the button bar with height 30, the offset BuildPages adds when it
    // positions the page control.
    c.panFilial = Place<Panel>(form, "panFilial", 0, form.panBotoes.Height(), 663, 30);
    c.panFilial->SetTabStop(true);
    c.lblFilial = AddLabel(*c.panFilial, "lblFilial", "Filial de Origem", 8, 8, 100);
    c.medCdFilial = Place<MaskEdit>(*c.panFilial, "medCdFilial", 112, 4, 40, 21);
    // The mask, the four-character cap and the upper case together keep the branch code to at most
    // four upper-case characters.
    c.medCdFilial->SetEditMask(">aaaa;0; ");
    c.medCdFilial->SetMaxLength(4);
    c.medCdFilial->SetCharCase(CharCase::Upper);
    c.btpFilial = SearchButton(*c.panFilial, "btpFilial", c.medCdFilial, "Filial", 154, 4);
    c.btpFilial->SetEmptyError("Não há filial cadastrada.");
    c.btpFilial->SetDataSource(lookups.dtsFiliRece);
    // The lookup fields are given code first, then name.
    c.btpFilial->SetFields({"CDFILIAL", "NMFILIAL"});
    c.edtNmFilial = Displayed(Place<Edit>(*c.panFilial, "edtNmFilial", 178, 4, 218, 21));
    // The freight-bill toggle and the outgoing invoice sit beside the branch they act for.
    c.sbtConheTransp = Place<SpeedButton>(*c.panFilial, "sbtConheTransp", 400, 4, 78, 22);
    c.sbtConheTransp->SetCaption("Conhecimento");
    // A group index with all-up allowed lets this single button stay down or come back up on its
    // own click, so it works as an on/off toggle.
    c.sbtConheTransp->SetGroupIndex(1);
    c.sbtConheTransp->SetAllowAllUp(true);
    c.sbtGeraSaida = Place<SpeedButton>(*c.panFilial, "sbtGeraSaida", 480, 4, 76, 22);
    c.sbtGeraSaida->SetCaption("Gerar Saída");
}

void BuildCommands(support::TfrmPadrao& form, CommandControls& c) {
    // The base form's confirm command is renamed to close the invoice; the button and the menu
    // item keep separate accelerators.
    form.sbtConfirmar.SetCaption("&Fechar NF");
    form.sbtConfirmar.SetHint("Fechar Nota Fiscal");
    form.mnuConfirmar.SetCaption("Fechar &NF");

    MenuItem& file = form.mnuArquivo;
    c.mnuFiltro = &file.AddItem("mnuFiltro", "&Filtrar");
    c.sbtFiltro = &form.AddCommandButton("sbtFiltro", "&Filtrar");
    c.mnuConheTransp = &file.AddItem("mnuConheTransp", "Conhecimento de Transporte");
    c.mnuGeraSaida = &file.AddItem("mnuGeraSaida", "&Gerar NF Saída");

    // Replication is reached from the file menu and from a toolbar button whose popup offers the
    // two replication entries.
    c.mnuReplicDoc = &file.AddItem("mnuReplicDoc", "&Replicação de Documentos");
    c.sbtReplicDoc = &form.AddCommandButton("sbtReplicDoc", "&Replicar");
    c.sbtReplicDoc->SetHint("Replicar Documento");
    c.pmnReplicDoc = &form.Create<PopupMenu>("pmnReplicDoc");
    c.mnuGerarNFId = &c.pmnReplicDoc->AddItem("mnuGerarNFId", "Replicar Documento");
    c.mnuGerarNF = &c.pmnReplicDoc->AddItem("mnuGerarNF", "Copiar Nota Fiscal");
    c.sbtReplicDoc->SetPopupMenu(c.pmnReplicDoc);

    c.mnuAlmoLocal = &file.AddItem("mnuAlmoLocal", "A&lmoxarifado/Localização");
    c.mnuAlmoLocal->SetShortCut("Ctrl+J");
    // Storage/location starts disabled in both its menu item and its button.
    c.mnuAlmoLocal->SetEnabled(false);
    c.sbtAlmoLocal = &form.AddCommandButton("sbtAlmoLocal", "Almo&x.");
    c.sbtAlmoLocal->SetHint("Almoxarifado/Localização ");
    c.sbtAlmoLocal->SetEnabled(false);

    c.mnuListagem = &file.AddItem("mnuListagem", "&Listagem");
    c.mnuListagem->AddItem("mnuEspelhoNF", "Espelho de Notas Fiscais de Entrada");
    c.mnuListagem->AddItem("mnuEtiqProd", "Etiqueta de Produtos");
    c.mnuConfigImpressora = &file.AddItem("mnuConfigImpressora", "Configurar &Impressora");
    c.mnuImportaAF = &file.AddItem("mnuImportaAF", "I&mportar AF");
    c.sbtImportaAF = &form.AddCommandButton("sbtImportaAF", "I&mportar AF");
    c.mnuImportaNFe = &file.AddItem("mnuImportaNFe", "Importar N&F-e");
    c.sbtImportaNFe = &form.AddCommandButton("sbtImportaNFe", "Importar N&F-e");
    c.mnuConsisteAF = &file.AddItem("mnuConsisteAF", "Co&nsistir AF");
    c.sbtConsisteAF = &form.AddCommandButton("sbtConsisteAF", "Co&nsistir AF");

    c.mnuRateio = &file.AddItem("mnuRateio", "Manutenção de Ra&teios por Produtos");
    // The same shortcut is also given to the first entry of the apportionment popup.
    c.mnuRateio->SetShortCut("Ctrl+T");
    c.sbtRateio = &form.AddCommandButton("sbtRateio", "Ra&teios");
    c.sbtRateio->SetHint("Manutenção de Rateios");
    c.pmnRateio = &form.Create<PopupMenu>("pmnRateio");
    c.mnuManuRateProd = &c.pmnRateio->AddItem("mnuManuRateProd", "Manutenção de Ra&teios por Produtos");
    c.mnuManuRateProd->SetShortCut("Ctrl+T");
    c.mnuContRatePaga = &c.pmnRateio->AddItem("mnuContRatePaga", "Controle de Rateio das Contas a &Pagar");
    c.mnuContRatePaga->SetShortCut("Ctrl+P");
    c.sbtRateio->SetPopupMenu(c.pmnRateio);
    c.pmnBloqueiaCopy = &form.Create<PopupMenu>("pmnBloqueiaCopy");

    c.mnuNFProdRural = &file.AddItem("mnuNFProdRural", "Nota Fiscal Referenciada de Produtor Rural");
    c.sbtNFProdRural = &form.AddCommandButton("sbtNFProdRural", "Prod. Rural");
    c.mnuErros = &file.AddItem("mnuErros", "&Visualizar Erros");
    c.sbtErros = &form.AddCommandButton("sbtErros", "&Visualizar Erros");
    c.sbtErros->SetHint("Visualizar Erros");
    // The error viewer starts disabled in both menu and toolbar.
    c.mnuErros->SetEnabled(false);
    c.sbtErros->SetEnabled(false);
    c.mnuErrosLanc = &file.AddItem("mnuErrosLanc", "Erros no Fechamento");
    c.mnuErrosItem = &file.AddItem("mnuErrosItem", "Erros no Item");

    // The view submenu hangs under the file menu; its three entries carry the captions of the
    // list, invoice and installment pages.
    MenuItem& view = file.AddItem("mnuExibir", "E&xibir");
    c.mnuFolhaDados = &view.AddItem("mnuFolhaDados", "R&omaneio");
    c.mnuFormulario = &view.AddItem("mnuFormulario", "&Nota Fiscal");
    c.mnuVencimentos = &view.AddItem("mnuVencimentos", "&Vencimento");
}

// With a button bar 40 high, top is 70, the page control is 564 high, each page 534, the
// installments grid 512 and its total label sits at 516.
void BuildPages(support::TfrmPadrao& form, PageControls& c, PostingDataSets& data) {
    // Below the branch panel, down to where a bar of one row would have left it.
    const int top = form.panBotoes.Height() + 30;
    form.pgcPadrao.SetBounds(0, top, 655, 634 - top);
    // The pages fill the page control below its tabs.
    const int pageHeight = form.pgcPadrao.Height() - 30;
    // The list grid fills the first page and selects whole rows.
    c.dbgPadrao = BoundGrid(form.tshFolhaDados, "dbgPadrao", data.dtsRomaneioNF, 0, 0, 647, pageHeight);
    c.dbgPadrao->SetOptions(grid_option::Titles | grid_option::ColLines | grid_option::RowLines |
                            grid_option::RowSelect | grid_option::AlwaysShowSelection);
    // dtsPadrao drives the navigator, which walks the list; the header's reactions hang on dtsNotaFiscal.
    form.dtsPadrao.SetDataSet(&data.cdsRomaneioNF);
    c.tshVencimento = &form.pgcPadrao.Add<TabSheet>("tshVencimento");
    c.tshVencimento->SetCaption("&Vencimento");
    // The installments' total is read under the grid.
    constexpr int kTotalLine = 22;
    // The installments grid stops short of the page bottom by kTotalLine so the total label fits
    // beneath it.
    c.dbgContaPagar =
        BoundGrid(*c.tshVencimento, "dbgContaPagar", data.dtsContaPagar, 0, 0, 647, pageHeight - kTotalLine);
    // The total label starts with an empty caption.
    AddLabel(*c.tshVencimento, "lblTotalVenc", "", 407, pageHeight - kTotalLine + 4, 236);
    // This scroll box is the container the header, document, origin, items, transport and totals
    // are built into.
    c.scbFormulario = Place<ScrollBox>(form.tshFormulario, "scbFormulario", 0, 0, 647, pageHeight);
}

} // namespace dfe::dfe11000
