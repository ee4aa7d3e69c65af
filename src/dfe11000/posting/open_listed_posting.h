#pragma once

namespace dfe::dfe11000 {

class TfrmLancNFEntrada;

// From the list (Page Down, Enter, a double click on a row): the record page with the row's posting, loaded
// by the page change's own handling, the focus on the participant's identification (the series when that is
// closed).
void OpenListedPosting(TfrmLancNFEntrada& form);

} // namespace dfe::dfe11000
