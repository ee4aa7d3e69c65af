#include "dfe11000/posting/open_listed_posting.h"

#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/posting/posting_loader.h"

namespace dfe::dfe11000 {

void OpenListedPosting(const DataSet& cdsRomaneioNF, PostingLoader& loader, const HeaderRules& header,
                       const DocumentControls& document) {
    if (!cdsRomaneioNF.Active() || cdsRomaneioNF.IsEmpty()) return;
    // Never the posting of another row: the record page loads as when its tab is chosen.
    loader.ShowRecordPage();
    DBEdit* participant = header.ParticipantField();
    FocusIfPossible(participant && participant->Enabled() ? static_cast<Control*>(participant)
                                                          : document.dbeSerie);
}

} // namespace dfe::dfe11000
