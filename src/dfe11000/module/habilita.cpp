/*
 * Turns the screen's editing on or off as one: every control whose tag is 50, the list's data
 * source, the standard command menu items together with replication, and the replication button.
 */
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/screen_layout.h"
#include "platform/data/data_source.h"

namespace dfe::dfe11000 {

void ScreenLayout::Habilita(bool enable) {
    for (Component* c : frame_.form.Components()) {
        if (auto* control = dynamic_cast<Control*>(c); control && control->Tag() == 50)
            control->SetEnabled(enable);
    }
    data_.dtsRomaneioNF->SetEnabled(enable);
    for (MenuItem* item :
         {&frame_.form.mnuIncluir, &frame_.form.mnuAlterar, &frame_.form.mnuExcluir, &frame_.form.mnuProcurar,
          &frame_.form.mnuVerificar, &frame_.form.mnuConfirmar, ui_.commands.mnuReplicDoc})
        item->SetEnabled(enable);
    ui_.commands.sbtReplicDoc->SetEnabled(enable);
}

} // namespace dfe::dfe11000
