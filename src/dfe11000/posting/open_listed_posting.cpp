#include "dfe11000/posting/open_listed_posting.h"

#include "dfe11000/header/header_rules.h"
#include "dfe11000/module/frm_lanc_nf_entrada.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/posting/posting_loader.h"

namespace dfe::dfe11000 {

void OpenListedPosting(TfrmLancNFEntrada& form) {
    if (!form.data.cdsRomaneioNF.Active() || form.data.cdsRomaneioNF.IsEmpty()) return;
    // Never the posting of another row: the record page loads as when its tab is chosen.
    form.Loader().ShowRecordPage();
    DBEdit* participant = form.Header().ParticipantField();
    FocusIfPossible(participant && participant->Enabled() ? static_cast<Control*>(participant)
                                                          : form.ui.dbeSerie);
}

} // namespace dfe::dfe11000
