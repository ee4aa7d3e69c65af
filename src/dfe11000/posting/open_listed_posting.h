#pragma once

namespace dfe {
class DataSet;
}

namespace dfe::dfe11000 {

class HeaderRules;
class PostingLoader;
struct DocumentControls;

// From the list (Page Down, Enter, a double click on a row): the record page with the row's posting, loaded
// by the page change's own handling, the focus on the participant's identification (the series when that is
// closed).
void OpenListedPosting(const DataSet& cdsRomaneioNF, PostingLoader& loader, const HeaderRules& header,
                       const DocumentControls& document);

} // namespace dfe::dfe11000
