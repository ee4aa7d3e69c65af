/*
 * Asks the clerk to confirm a detail row's deletion when that row's own grid has focus, then puts
 * a browsed, non-empty header into edit. The grid is found by name: dataset "cdsContaPagar" pairs
 * with grid "dbgContaPagar".
 */
#include "dfe11000/items/detail_deletion.h"

#include "dfe11000/module/module_frame.h"
#include "platform/core/abort.h"
#include "platform/data/dataset.h"
#include "support/current_dialogs.h"

namespace dfe::dfe11000 {

void ConfirmDetailDeletion(ModuleFrame& frame, DataSet& header, const DataSet& details) {
    const std::string& name = details.Name();
    const Control* active = frame.form.ActiveControl();
    if (active && name.size() > 3 && active->Name() == "dbg" + name.substr(3)) {
        std::string question = frame.form.msgPadrao.Msg("Excl_Items");
        // Only the first "%s" is replaced, by the message registered under the dataset's name, for
        // example "o vencimento" for cdsContaPagar.
        if (const size_t at = question.find("%s"); at != std::string::npos)
            question.replace(at, 2, frame.form.msgPadrao.Msg(name));
        const int answer = support::CurrentDialogs().ShowMessage(
            MessageRequest{"Excl_Items", question, DialogType::Confirmation, mb::YesNo, {}});
        // Any answer but Yes aborts, so the deletion stops and the header is not put into edit.
        if (answer != mr::Yes) ThrowAbort();
    }
    if (header.Active() && header.State() == DataSetState::Browse && !header.IsEmpty()) header.Edit();
}

} // namespace dfe::dfe11000
