// The composition root: each subsystem built with what it works on and the subsystems it calls.
#include "dfe11000/module/subsystems.h"

#include "dfe11000/dialogs/frm_almo_local.h"
#include "dfe11000/dialogs/frm_insc_esta.h"
#include "dfe11000/dialogs/frm_loc_prest_serv.h"
#include "dfe11000/dialogs/frm_almo_local.h"
#include "dfe11000/dialogs/frm_insc_esta.h"
#include "dfe11000/dialogs/frm_loc_prest_serv.h"
#include "dfe11000/dialogs/frm_almo_local.h"
#include "dfe11000/dialogs/frm_insc_esta.h"
#include "dfe11000/dialogs/frm_loc_prest_serv.h"
#include "dfe11000/module/frm_lanc_nf_entrada.h"
#include "dfe11000/module/pending.h"
#include "dfe11000/server/inventory_check.h"
#include "dfe11000/module/pending.h"
#include "dfe11000/server/inventory_check.h"
#include "dfe11000/server/inventory_check.h"

namespace dfe::dfe11000 {

Subsystems::Subsystems(TfrmLancNFEntrada& form)
    // clang-format off
    : parameters(form),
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
                  ValidaInventario(form, branchCode, date);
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
                    Confirma_Liberacao(form, branchCode, released, entry);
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
      items(form),
      layout(form),
      branch(form),
      keys(form),
      list(form),
      loader(form),
      editing(form),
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
