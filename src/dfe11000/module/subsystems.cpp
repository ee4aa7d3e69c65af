// The composition root: each subsystem built with what it works on and the subsystems it calls.
#include "dfe11000/module/subsystems.h"

#include "dfe11000/dialogs/frm_almo_local.h"
#include "dfe11000/dialogs/frm_cpf_cnpj.h"
#include "dfe11000/dialogs/frm_filtro_nf_entrada.h"
#include "dfe11000/dialogs/frm_insc_esta.h"
#include "dfe11000/dialogs/frm_loc_prest_serv.h"
#include "dfe11000/module/frm_lanc_nf_entrada.h"
#include "dfe11000/module/pending.h"
#include "dfe11000/server/inventory_check.h"

namespace dfe::dfe11000 {
namespace {

ScreenLayout::Parts LayoutParts(TfrmLancNFEntrada& f, Subsystems& s) {
    // d is only a shorter name for f.data; being a reference, nothing is copied.
    PostingDataSets& d = f.data;
    // The DataSource*& members bind to the form's own pointer variables rather than copying their
    // values. A data source assigned later to d.dtsItemNotaFisc or d.dtsRomaneioNF is therefore
    // the one the layout reads.
    return {.frame = f.frame,
            .server = f.server,
            .data = {.cdsNotaFiscal = d.cdsNotaFiscal,
                     .cdsCountNFOrig = d.cdsCountNFOrig,
                     .dtsItemNotaFisc = d.dtsItemNotaFisc,
                     .dtsRomaneioNF = d.dtsRomaneioNF},
            .ui = {.commands = f.ui,
                   .header = f.ui,
                   .document = f.ui,
                   .origin = f.ui,
                   .items = f.ui,
                   .transport = f.ui},
            .header = s.header};
}

// Parts for the keyboard hook. Header, branch and layout are declared before keys in Subsystems
// and are built by the time this runs. Loader is declared after keys and is still unbuilt, so the
// hook's constructor must not touch it.
KeyboardHook::Parts KeysParts(TfrmLancNFEntrada& f, Subsystems& s) {
    PostingDataSets& d = f.data;
    // The data sets go into designated fields, which must follow the Data struct's declaration
    // order. A misordered field fails to compile instead of silently binding the wrong set.
    return {.frame = f.frame,
            .data = {.cdsRomaneioNF = d.cdsRomaneioNF,
                     .cdsNotaFiscal = d.cdsNotaFiscal,
                     .cdsItemProduto = d.cdsItemProduto,
                     .cdsContaPagar = d.cdsContaPagar,
                     .dtsRomaneioNF = d.dtsRomaneioNF},
            .ui = {.branch = f.ui,
                   .pages = f.ui,
                   .header = f.ui,
                   .document = f.ui,
                   .items = f.ui,
                   .transport = f.ui},
            .header = s.header,
            .branch = s.branch,
            .layout = s.layout,
            .loader = s.loader};
}

// Parts for the branch panel. showFilter creates the entry filter dialog through
// CriaFiltroNFEntrada each time it is called, not here. It keeps the form by reference, so it is
// only valid while the form lives. Editing is declared after branch and is bound here before it is
// built.
BranchPanel::Parts BranchParts(TfrmLancNFEntrada& f, Subsystems& s) {
    PostingDataSets& d = f.data;
    // The panel gets only three data items: the list, the module parameters and the list's data
    // source.
    return {.frame = f.frame,
            .data = {.cdsRomaneioNF = d.cdsRomaneioNF,
                     .cdsParamDFE = d.cdsParamDFE,
                     .dtsRomaneioNF = d.dtsRomaneioNF},
            .ui = {.branch = f.ui, .commands = f.ui, .pages = f.ui, .document = f.ui},
            .header = s.header,
            .parameters = s.parameters,
            .layout = s.layout,
            .editing = s.editing,
            .showFilter = [&f] { return CriaFiltroNFEntrada(f); }};
}

// Parts for the posting list, which receives every control group the form offers. Loader and
// editing are declared after list in Subsystems, so here they are references to members not yet
// constructed.
PostingList::Parts ListParts(TfrmLancNFEntrada& f, Subsystems& s) {
    PostingDataSets& d = f.data;
    return {.frame = f.frame,
            .server = f.server,
            .data = {.cdsRomaneioNF = d.cdsRomaneioNF,
                     .cdsNotaFiscal = d.cdsNotaFiscal,
                     .cdsItemNotaFisc = d.cdsItemNotaFisc,
                     .cdsParamDFE = d.cdsParamDFE,
                     .dtsRomaneioNF = d.dtsRomaneioNF},
            .ui = {.branch = f.ui,
                   .commands = f.ui,
                   .pages = f.ui,
                   .header = f.ui,
                   .document = f.ui,
                   .origin = f.ui,
                   .items = f.ui,
                   .transport = f.ui},
            .lookups = f.lookups,
            .header = s.header,
            .origin = s.origin,
            .layout = s.layout,
            .branch = s.branch,
            .loader = s.loader,
            .editing = s.editing};
}

// Parts for the loader, the peer given the most data sets. The same f.lookups fills both the
// lookups and the postingLookups slots. Editing is declared after loader and is still unbuilt when
// this runs, while the other peers named here come earlier.
PostingLoader::Parts LoaderParts(TfrmLancNFEntrada& f, Subsystems& s) {
    PostingDataSets& d = f.data;
    // The loader gets header, detail, tax, origin and parameter data sets but no data sources.
    return {.frame = f.frame,
            .server = f.server,
            .data = {.cdsRomaneioNF = d.cdsRomaneioNF,
                     .cdsNotaFiscal = d.cdsNotaFiscal,
                     .cdsNotaFiscalAux = d.cdsNotaFiscalAux,
                     .cdsItemProduto = d.cdsItemProduto,
                     .cdsItemNotaFisc = d.cdsItemNotaFisc,
                     .cdsItemEncargo = d.cdsItemEncargo,
                     .cdsContaPagar = d.cdsContaPagar,
                     .cdsDadosAdic = d.cdsDadosAdic,
                     .cdsImposNFTot = d.cdsImposNFTot,
                     .cdsItemProImpos = d.cdsItemProImpos,
                     .cdsTrabImposNFTot = d.cdsTrabImposNFTot,
                     .cdsTrabItProImpos = d.cdsTrabItProImpos,
                     .cdsNFRelacAF = d.cdsNFRelacAF,
                     .cdsItemNFOrigem = d.cdsItemNFOrigem,
                     .cdsItensNFOrig = d.cdsItensNFOrig,
                     .cdsNFOrigSaid = d.cdsNFOrigSaid,
                     .cdsNFOrigLista = d.cdsNFOrigLista,
                     .cdsListServProd = d.cdsListServProd,
                     .cdsParamDFE = d.cdsParamDFE,
                     .cdsParamForne = d.cdsParamForne,
                     .cdsProdXFornDF = d.cdsProdXFornDF,
                     .cdsParamGeral = d.cdsParamGeral},
            .ui = {.commands = f.ui,
                   .pages = f.ui,
                   .header = f.ui,
                   .document = f.ui,
                   .origin = f.ui,
                   .items = f.ui,
                   .transport = f.ui},
            .lookups = f.lookups,
            .postingLookups = f.lookups,
            .header = s.header,
            .document = s.document,
            .origin = s.origin,
            .transport = s.transport,
            .items = s.items,
            .parameters = s.parameters,
            .branch = s.branch,
            .editing = s.editing};
}

// Parts for the editor, which reaches almost every peer. Header, document, accessKey, origin,
// participants, transport, items, parameters, layout, list and loader are declared before editing
// and are built. Release, taxes, closing and errors come after it and are still unbuilt. cpfCnpj
// forwards its four arguments to CpfCnpj together with the form, which it captures by reference.
PostingEditor::Parts EditingParts(TfrmLancNFEntrada& f, Subsystems& s) {
    PostingDataSets& d = f.data;
    // Header and detail data sets come with their data sources, so the editor can read a source's
    // state and enabling, as ControlaBotoes does with dtsRomaneioNF and dtsNotaFiscal.
    return {.frame = f.frame,
            .server = f.server,
            .data = {.cdsRomaneioNF = d.cdsRomaneioNF,
                     .cdsNotaFiscal = d.cdsNotaFiscal,
                     .cdsItemProduto = d.cdsItemProduto,
                     .cdsItemNotaFisc = d.cdsItemNotaFisc,
                     .cdsItemEncargo = d.cdsItemEncargo,
                     .cdsContaPagar = d.cdsContaPagar,
                     .cdsDadosAdic = d.cdsDadosAdic,
                     .cdsTrabImposNFTot = d.cdsTrabImposNFTot,
                     .cdsTrabItProImpos = d.cdsTrabItProImpos,
                     .cdsNFRelacAF = d.cdsNFRelacAF,
                     .cdsLiberacao = d.cdsLiberacao,
                     .cdsEtiqRegera = d.cdsEtiqRegera,
                     .cdsParamDFE = d.cdsParamDFE,
                     .cdsParamForne = d.cdsParamForne,
                     .dtsRomaneioNF = d.dtsRomaneioNF,
                     .dtsNotaFiscal = d.dtsNotaFiscal,
                     .dtsItemProduto = d.dtsItemProduto,
                     .dtsItemNotaFisc = d.dtsItemNotaFisc,
                     .dtsItemEncargo = d.dtsItemEncargo,
                     .dtsContaPagar = d.dtsContaPagar,
                     .dtsDadosAdic = d.dtsDadosAdic,
                     .dtsTrabImpoNFTot = d.dtsTrabImpoNFTot,
                     .dtsTrabItProImpos = d.dtsTrabItProImpos},
            .ui = {.branch = f.ui,
                   .commands = f.ui,
                   .pages = f.ui,
                   .header = f.ui,
                   .document = f.ui,
                   .items = f.ui,
                   .transport = f.ui},
            .lookups = f.lookups,
            .header = s.header,
            .document = s.document,
            .accessKey = s.accessKey,
            .origin = s.origin,
            .participants = s.participants,
            .transport = s.transport,
            .items = s.items,
            .taxes = s.taxes,
            .closing = s.closing,
            .errors = s.errors,
            .release = s.release,
            .parameters = s.parameters,
            .layout = s.layout,
            .list = s.list,
            .loader = s.loader,
            .cpfCnpj = [&f](const Field& field, const Control& control, const std::string& title,
                            const std::string& value) { CpfCnpj(f, field, control, title, value); }};
}

} // namespace

// Members are constructed in the order Subsystems declares them, and this list follows that order.
// A peer passed by reference may still be unbuilt: parameters receives header and loader before
// either exists, so constructors may only store such references. The groups written positionally
// (the data of items and of the subsystems after editing) must match their Data struct's member
// order exactly, because a swap of two data sets would still compile.
Subsystems::Subsystems(TfrmLancNFEntrada& form)
    // clang-format off
    : parameters({form.data.cdsParamDFE, form.data.cdsGrupoImpFili, form.data.cdsParamForne, form.data.cdsProdXFornDF, form.data.cdsParamEmpresa, form.data.cdsParamGeral, form.data.cdsRomaneioNF, form.ui, form.server, header, loader}),
      header({.frame = form.frame,
              .data = {.cdsRomaneioNF = form.data.cdsRomaneioNF, .cdsNotaFiscal = form.data.cdsNotaFiscal,
                       .cdsItemNotaFisc = form.data.cdsItemNotaFisc, .cdsParamDFE = form.data.cdsParamDFE,
                       .cdsParamGeral = form.data.cdsParamGeral, .cdsListServProd = form.data.cdsListServProd,
                       .dtsItemNotaFisc = form.data.dtsItemNotaFisc},
              .ui = form.ui, .branchUi = form.ui, .commandUi = form.ui, .pageUi = form.ui,
              .documentUi = form.ui, .originUi = form.ui, .transportUi = form.ui, .itemUi = form.ui,
              .lookups = form.lookups,
              .parameters = parameters, .branch = branch, .list = list, .loader = loader, .editing = editing,
              .layout = layout, .participants = participants,
              .chooseRegistration = [&form](bool importing) { return CriaInscEsta(form, importing); },
              .choosePlacement = [&form] { return CriaAlmoLocal(form); },
              .askServiceLocation = [&form] { return CriaLocPrestServ(form); },
              .checkInventory = [&form](const std::string& branchCode, DateTime date) {
                  // checkInventory calls ValidaInventario on the form's server gateway only when
                  // invoked. Like the other lambdas here it holds the form by reference.
                  // filterDialog, in the same way, reads frmFiltroNFEntrada when called rather
                  // than now, so it returns whatever dialog the form holds at that moment.
                  ValidaInventario(form.server, branchCode, date);
              }}),
      document({.frame = form.frame,
                .data = {.cdsRomaneioNF = form.data.cdsRomaneioNF, .cdsNotaFiscal = form.data.cdsNotaFiscal,
                         .cdsItemProduto = form.data.cdsItemProduto, .cdsModDocFisc = form.data.cdsModDocFisc,
                         .cdsConForn = form.data.cdsConForn, .cdsConfNumClie = form.data.cdsConfNumClie,
                         .cdsConfNumFil = form.data.cdsConfNumFil, .cdsParamDFE = form.data.cdsParamDFE,
                         .cdsParamForne = form.data.cdsParamForne},
                .ui = form.ui, .branchUi = form.ui, .pageUi = form.ui, .headerUi = form.ui, .originUi = form.ui,
                .transportUi = form.ui, .itemUi = form.ui,
                .lookups = form.lookups, .server = form.server,
                .parameters = parameters, .loader = loader, .editing = editing, .header = header,
                .participants = participants, .charges = charges, .release = release,
                .filterDialog = [&form] { return form.frmFiltroNFEntrada.get(); },
                .confirmStockRelease = [&form](const std::string& branchCode, bool& released, DateTime entry) {
                    // Forwards the branch code, the caller's released flag and the entry date to
                    // Confirma_Liberacao together with the form's server gateway.
                    Confirma_Liberacao(form.server, branchCode, released, entry);
                },
                .fillFromNFe = [&form] { GetNFE(form); }}),
      accessKey({.frame = form.frame,
                 .data = {.cdsRomaneioNF = form.data.cdsRomaneioNF, .cdsNotaFiscal = form.data.cdsNotaFiscal,
                          .cdsModDocFisc = form.data.cdsModDocFisc, .cdsVdCAcesso = form.data.cdsVdCAcesso,
                          .cdsVdEmissaoXML = form.data.cdsVdEmissaoXML, .cdsCFOPXML = form.data.cdsCFOPXML,
                          .cdsParamDFE = form.data.cdsParamDFE, .cdsParamForne = form.data.cdsParamForne,
                          .cdsParamGeral = form.data.cdsParamGeral},
                 .documentUi = form.ui, .headerUi = form.ui,
                 .lookups = form.lookups, .server = form.server,
                 .parameters = parameters, .loader = loader, .header = header, .participants = participants}),
      origin(form),
      participants(form),
      transport(form),
      items({.frame = form.frame, .server = form.server, .data = {form.data.cdsRomaneioNF, form.data.cdsNotaFiscal, form.data.cdsItemProduto, form.data.cdsItemProdutoAux, form.data.cdsItemNotaFisc, form.data.cdsItemNFOrigem, form.data.cdsContaPagar, form.data.cdsTrabItProImpos, form.data.cdsNFRelacAF, form.data.cdsProdRelacServ, form.data.cdsProdXFornDF, form.data.cdsEtiqRegera, form.data.cdsProdFili, form.data.cdsVerifLote, form.data.cdsDadosLoteXML, form.data.cdsVd_QuantDev, form.data.cdsCustoCmpProd, form.data.cdsVerifNFImpAF, form.data.cdsVd_ProdAudit, form.data.cdsParamDFE, form.data.cdsParamForne, form.data.cdsParamGeral, form.data.dtsItemNFOrigem, form.data.dtsProdRelacServ}, .ui = form.ui, .commandUi = form.ui, .pageUi = form.ui, .headerUi = form.ui, .documentUi = form.ui, .originUi = form.ui, .lookups = form.lookups, .headerLookups = form.lookups, .postingLookups = form.lookups, .parameters = parameters, .header = header, .origin = origin, .taxes = taxes, .payables = payables, .errors = errors, .loader = loader, .posting = form}),
      layout(LayoutParts(form, *this)),
      branch(BranchParts(form, *this)),
      keys(KeysParts(form, *this)),
      list(ListParts(form, *this)),
      loader(LoaderParts(form, *this)),
      editing(EditingParts(form, *this)),
      release({.frame = form.frame, .server = form.server, .data = {form.data.cdsRomaneioNF, form.data.cdsNotaFiscal, form.data.cdsParamDFE, form.data.cdsLiberacao}, .branchUi = form.ui, .documentUi = form.ui}),
      charges({.frame = form.frame, .data = {form.data.cdsNotaFiscal, form.data.cdsItemEncargo, form.data.cdsDadosAdic}, .ui = form.ui, .lookups = form.lookups, .headerLookups = form.lookups, .header = header, .origin = origin, .loader = loader}),
      related({.frame = form.frame, .server = form.server, .data = {form.data.cdsNotaFiscal, form.data.cdsItemNotaFisc, form.data.cdsItemProduto, form.data.cdsItemNF, form.data.cdsNFOrigem, form.data.cdsNFOrigLista, form.data.cdsNFOrigSaid, form.data.cdsValidCntPagar, form.data.cdsValidItNF, form.data.cdsItemAutF, form.data.cdsVerifLote, form.data.cdsParamDFE, form.data.dtsItemNF}, .ui = form.ui, .branchUi = form.ui, .headerUi = form.ui, .originUi = form.ui, .transportUi = form.ui, .headerLookups = form.lookups, .header = header, .items = items, .loader = loader}),
      taxes({.frame = form.frame, .server = form.server, .data = {form.data.cdsNotaFiscal, form.data.cdsItemProduto, form.data.cdsItemNotaFisc, form.data.cdsItemNFOrigem, form.data.cdsContaPagar, form.data.cdsImposNFTot, form.data.cdsTrabItProImpos, form.data.cdsTrabImposNFTot, form.data.cdsImpoItemAF, form.data.cdsImpoNFAF, form.data.cdsImpImpoXML, form.data.cdsParamDFE}, .ui = form.ui, .headerUi = form.ui, .originUi = form.ui, .lookups = form.lookups, .header = header, .origin = origin, .items = items, .charges = charges, .payables = payables, .editing = editing}),
      payables({.frame = form.frame, .server = form.server, .data = {form.data.cdsRomaneioNF, form.data.cdsNotaFiscal, form.data.cdsItemProduto, form.data.cdsContaPagar, form.data.cdsTrabImposNFTot, form.data.cdsNFRelacAF, form.data.cdsContAF, form.data.cdsParamDFE}, .pageUi = form.ui, .commandUi = form.ui, .headerUi = form.ui, .transportUi = form.ui, .lookups = form.lookups, .headerLookups = form.lookups, .header = header, .taxes = taxes, .loader = loader}),
      closing({.frame = form.frame, .server = form.server, .closingFlags = form.closingFlags, .data = {form.data.cdsRomaneioNF, form.data.cdsNotaFiscal, form.data.cdsNotaFiscalAux, form.data.cdsItemProduto, form.data.cdsItemNotaFisc, form.data.cdsItemEncargo, form.data.cdsContaPagar, form.data.cdsDadosAdic, form.data.cdsTrabImposNFTot, form.data.cdsTrabItProImpos, form.data.cdsNFRelacAF, form.data.cdsProdXFornDF, form.data.cdsRateioNF, form.data.cdsEntrega, form.data.cdsErrosFech, form.data.cdsParamDFE, form.data.cdsParamForne, form.data.cdsParamEmpresa, form.data.cdsParamGeral, form.data.dtsNotaFiscal}, .branchUi = form.ui, .pageUi = form.ui, .headerUi = form.ui, .documentUi = form.ui, .itemUi = form.ui, .transportUi = form.ui, .headerLookups = form.lookups, .parameters = parameters, .header = header, .document = document, .accessKey = accessKey, .origin = origin, .participants = participants, .transport = transport, .items = items, .related = related, .taxes = taxes, .payables = payables, .release = release, .errors = errors, .list = list, .loader = loader, .editing = editing, .posting = form}),
      errors({.frame = form.frame, .closingFlags = form.closingFlags, .dtmRotiFiscal = form.dtmRotiFiscal, .filterDialog = [&form] { return form.frmFiltroNFEntrada.get(); }, .data = {form.data.cdsErrosFech, form.data.cdsErrosVisual, form.data.cdsProdIrreg, form.data.cdsRomaneioNF, form.data.cdsNotaFiscal, form.data.cdsItemProduto, form.data.cdsTrabItProImpos, form.data.cdsTrabImposNFTot, form.data.dtsNotaFiscal}, .branchUi = form.ui, .commandUi = form.ui, .pageUi = form.ui, .headerUi = form.ui, .documentUi = form.ui, .itemUi = form.ui, .transportUi = form.ui, .header = header, .items = items, .taxes = taxes, .loader = loader, .editing = editing, .closing = closing, .posting = form}),
      deletion({.frame = form.frame, .server = form.server, .data = {form.data.cdsRomaneioNF, form.data.cdsNotaFiscal, form.data.cdsParamDFE, form.data.cdsMovOcorr, form.data.cdsErrosFech, form.data.cdsProdIrreg}, .branchUi = form.ui, .commandUi = form.ui, .pageUi = form.ui, .headerLookups = form.lookups, .header = header, .accessKey = accessKey, .loader = loader, .editing = editing, .release = release, .errors = errors, .posting = form}) {}
// clang-format on

} // namespace dfe::dfe11000
