// What the pages and the loading hang on: the page control's events, the page menu items and the header's
// opening.
#include "dfe11000/posting/posting_loader.h"

#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/posting/open_listed_posting.h"

namespace dfe::dfe11000 {

// Takes each collaborator from the parts bundle. The event handlers and page logic use only these
// members.
PostingLoader::PostingLoader(const Parts& parts)
    : frame_(parts.frame), server_(parts.server), data_(parts.data), ui_(parts.ui), lookups_(parts.lookups),
      postingLookups_(parts.postingLookups), header_(parts.header), document_(parts.document),
      origin_(parts.origin), transport_(parts.transport), items_(parts.items), parameters_(parts.parameters),
      branch_(parts.branch), editing_(parts.editing) {}

// The cdsNotaFiscal AfterOpen handler is chained onto what is already there. The page control and
// menu events are assigned outright, which replaces any handler they held before.
void PostingLoader::Wire() {
    ChainHandler(data_.cdsNotaFiscal.AfterOpen, [this](DataSet&) { header_.ReopenInscrEstad(); });
    frame_.form.pgcPadrao.OnChanging = [this](Component&, bool& allowChange) {
        pgcPadraoChanging(allowChange);
    };
    frame_.form.pgcPadrao.OnChange = [this](Component&) { pgcPadraoChange(); };
    frame_.form.pgcPadrao.OnEnter = [this](Component&) { pgcPadraoEnter(); };
    ui_.commands.mnuFolhaDados->OnClick = [this](Component&) { mnuFolhaDadosClick(); };
    ui_.commands.mnuFormulario->OnClick = [this](Component&) { mnuFormularioClick(); };
    // A double click opens the row's posting on the record page. OpenListedPosting does nothing
    // when the list is closed or empty.
    ui_.pages.dbgPadrao->OnDblClick = [this](Component&) {
        OpenListedPosting(data_.cdsRomaneioNF, *this, header_, ui_.document);
    };
}

// Entering the page control reopens the same header lookup that every cdsNotaFiscal open also
// reopens.
void PostingLoader::pgcPadraoEnter() {
    header_.ReopenInscrEstad();
}

} // namespace dfe::dfe11000
