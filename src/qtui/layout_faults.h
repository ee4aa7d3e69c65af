#pragma once

#include <string>
#include <vector>

namespace dfe::qtui {

class FormView;

// What the clerk would see wrong in a form as Qt draws it now, one readable line each: a caption or value
// that does not fit its control (labels, buttons, check boxes, radio buttons, group titles, tabs, edits) at
// the font it is drawn in, a grid's title or the text of a cell on screen cut by its column, a visible
// control overlapping a visible sibling, and a control that leaves its parent's client area. Judged on the
// widgets' real geometry, so stretched (maximised) windows are checked as shown.
std::vector<std::string> ShownLayoutFaults(const FormView& form);

} // namespace dfe::qtui
