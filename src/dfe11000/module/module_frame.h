#pragma once

// What any part of the screen may reach of the form itself: the standard form's pages, commands, message
// tables, focus and painting, and the module's second message table. Never the module's data or another
// subsystem: those come to each part in its constructor.

#include "support/frm_padrao.h"

namespace dfe::dfe11000 {

struct ModuleFrame {
    support::TfrmPadrao& form;
    support::TMessages& msgPadrao2;
};

} // namespace dfe::dfe11000
