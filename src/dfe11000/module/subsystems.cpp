// The composition root: each subsystem built with what it works on and the subsystems it calls.
#include "dfe11000/module/subsystems.h"

#include "dfe11000/dialogs/frm_cpf_cnpj.h"
#include "dfe11000/dialogs/frm_filtro_nf_entrada.h"
#include "dfe11000/module/frm_lanc_nf_entrada.h"

namespace dfe::dfe11000 {
namespace {

ScreenLayout::Parts LayoutParts(TfrmLancNFEntrada& f, Subsystems& s) {
    PostingDataSets& d = f.data;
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

KeyboardHook::Parts KeysParts(TfrmLancNFEntrada& f, Subsystems& s) {
    PostingDataSets& d = f.data;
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

BranchPanel::Parts BranchParts(TfrmLancNFEntrada& f, Subsystems& s) {
    PostingDataSets& d = f.data;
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

PostingLoader::Parts LoaderParts(TfrmLancNFEntrada& f, Subsystems& s) {
    PostingDataSets& d = f.data;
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

PostingEditor::Parts EditingParts(TfrmLancNFEntrada& f, Subsystems& s) {
    PostingDataSets& d = f.data;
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

Subsystems::Subsystems(TfrmLancNFEntrada& form)
    // clang-format off
    : parameters(form),
      header(form),
      document(form),
      accessKey(form),
      origin(form),
      participants(form),
      transport(form),
      items(form),
      layout(LayoutParts(form, *this)),
      branch(BranchParts(form, *this)),
      keys(KeysParts(form, *this)),
      list(ListParts(form, *this)),
      loader(LoaderParts(form, *this)),
      editing(EditingParts(form, *this)),
      release(form),
      charges(form),
      related(form),
      taxes(form),
      payables(form),
      closing(form),
      errors(form),
      deletion(form) {}
// clang-format on

} // namespace dfe::dfe11000
