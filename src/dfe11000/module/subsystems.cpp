// The composition root: each subsystem built with what it works on and the subsystems it calls.
#include "dfe11000/module/subsystems.h"

#include "dfe11000/module/frm_lanc_nf_entrada.h"

namespace dfe::dfe11000 {

Subsystems::Subsystems(TfrmLancNFEntrada& form)
    // clang-format off
    : parameters({form.data.cdsParamDFE, form.data.cdsGrupoImpFili, form.data.cdsParamForne, form.data.cdsProdXFornDF, form.data.cdsParamEmpresa, form.data.cdsParamGeral, form.data.cdsRomaneioNF, form.ui, form.server, header, loader}),
      header(form),
      document(form),
      accessKey(form),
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
