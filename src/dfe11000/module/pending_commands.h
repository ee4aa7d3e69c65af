#pragma once

namespace dfe::support {
class TfrmPadrao;
}

namespace dfe::dfe11000 {

// Every command of the screen that nothing runs yet (menu items, command buttons, printing) tells the clerk
// so by its caption, as the operations of docs/pending.md do; a button that only drops a menu down shows
// that menu. Run once the events are wired.
void WirePendingCommands(support::TfrmPadrao& form);

} // namespace dfe::dfe11000
