// The list of postings a filter asks for, and the screen state that goes with it.
#include "dfe11000/posting/posting_list.h"

#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/module/branch_panel.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/posting/posting_editor.h"
#include "dfe11000/posting/posting_loader.h"
#include "dfe11000/server/server_gateway.h"
#include "platform/data/data_source.h"
#include "support/zymora.h"

namespace dfe::dfe11000 {

// Takes each collaborator from the parts bundle. The methods below reach the form, the server, the
// data sets and the header, branch, loader and editing rules only through these members.
PostingList::PostingList(const Parts& parts)
    : frame_(parts.frame), server_(parts.server), data_(parts.data), ui_(parts.ui), lookups_(parts.lookups),
      header_(parts.header), origin_(parts.origin), layout_(parts.layout), branch_(parts.branch),
      loader_(parts.loader), editing_(parts.editing) {}

// Asks the server for the postings that match the filter and puts the answer into cdsRomaneioNF.
// The busy indication is shown on busyOn while the call runs.
void PostingList::GetRomaneioNF(const RomaneioFilter& filter, Form* busyOn) {
    // Declared outside the lambda so that the arguments built from it stay alive for the whole
    // call, while the lambda refills it on every attempt.
    RomaneioFilter call;
    const Variant answer = server_.Call(
        server_.netLancNFEntrada, RomaneioFilter::kMethod,
        [&] {
            // The server may write the by-reference arguments back: every attempt starts from the filter.
            call = filter;
            return net::ToCallArgs(call);
        },
        CallOptions{{}, support::kAviProcurando, busyOn, true, true});
    // Whatever the server answered replaces the list's contents. A later check of Active and
    // IsEmpty tells a failed or empty answer apart from a filled list.
    data_.cdsRomaneioNF.SetData(answer);
}

// Order matters here: the page control and the list menu are enabled before the load, and the rest
// of the screen is set up from the loaded list afterwards.
void PostingList::ShowFilteredList(const RomaneioFilter& filter, Form* busyOn) {
    frame_.form.Repaint();
    frame_.form.pgcPadrao.SetEnabled(true);
    ui_.commands.mnuFolhaDados->SetEnabled(true);
    GetRomaneioNF(filter, busyOn);

    // A list that never opened and a list with no rows are handled the same way, as an empty list.
    const bool empty = !data_.cdsRomaneioNF.Active() || data_.cdsRomaneioNF.IsEmpty();
    data_.dtsRomaneioNF->SetEnabled(true);
    if (!empty) {
        editing_.ControlaBotoes(*data_.dtsRomaneioNF);
        ui_.branch.panFilial->SetEnabled(true);
        // The branch panel is enabled, but its code, button and label can be chosen only when
        // ModuFili() is false.
        const bool choosable = !support::zymora::ModuFili();
        for (Control* c : std::initializer_list<Control*>{ui_.branch.medCdFilial, ui_.branch.btpFilial,
                                                          ui_.branch.lblFilial})
            c->SetEnabled(choosable);
        // Reopens the operation-type lookup for the current type, so that the later page and
        // installment rules read that type's flags.
        header_.ReopenTipoOperacForCurrent();
    }
    // The list page is made active before its grid takes focus, so that the grid is on the page
    // the clerk sees.
    ShowListPage();
    if (!empty) FocusIfPossible(ui_.pages.dbgPadrao);
    frame_.form.tshFormulario.SetEnabled(true);
    ui_.commands.mnuFormulario->SetEnabled(true);
    // The installments are first enabled from the current row. For an empty list,
    // DisableForEmptyList then turns them off again, so this order has to stay.
    EnableInstallmentsForList();
    if (empty) DisableForEmptyList();
    // Include remains available even with no rows. DisableForEmptyList does not touch it.
    EnableCommand(frame_.form.mnuIncluir, frame_.form.sbtIncluir, true);
    branch_.ConfirmFilter();
}

// Sets the screen up as an empty list that a new posting will be added to, then hands over to the
// branch panel's include.
void PostingList::PrepareIncludeFromFilter() {
    data_.dtsRomaneioNF->SetEnabled(true);
    frame_.form.Repaint();
    frame_.form.pgcPadrao.SetEnabled(true);
    ShowListPage();
    frame_.form.tshFormulario.SetEnabled(true);
    ui_.commands.mnuFormulario->SetEnabled(true);
    EnableInstallmentsForList();
    EnableCommand(frame_.form.mnuIncluir, frame_.form.sbtIncluir, true);
    // Runs on every call, since the list is about to be emptied whatever it held before.
    DisableForEmptyList();
    // A list never loaded has nothing to empty until its fields are declared.
    DataSet& list = data_.cdsRomaneioNF;
    // If the list is active, its rows are dropped. If it is inactive but has declared fields, it
    // is opened empty. If it is inactive with no fields, it stays closed.
    if (list.Active())
        list.EmptyDataSet();
    else if (list.FieldCount() > 0)
        list.CreateDataSet();
    // The filter is confirmed before the include starts.
    branch_.ConfirmFilter();
    branch_.IncludeAfterFilter();
}

// The list page with its page handling, as the clerk's change of page runs it.
void PostingList::ShowListPage() {
    frame_.form.pgcPadrao.SetActivePage(&frame_.form.tshFolhaDados);
    // On the list page this closes the loaded posting's detail sets and shows the navigator, the
    // same as when the clerk switches pages.
    loader_.pgcPadraoChange();
}

// The installment treatment is a parameter of the branch; the list row says whether its type uses them.
void PostingList::EnableInstallmentsForList() {
    // Example: treatment "M" with row IDUTILVENC "S" enables the page and the menu and makes the
    // payables grid read-only. Treatment "N" disables both, whatever the row holds.
    const std::string treatment = FieldText(data_.cdsParamDFE, "IDTRATAVENC");
    const bool installments = FieldText(data_.cdsRomaneioNF, "IDUTILVENC") != "N" && treatment != "N";
    ui_.pages.tshVencimento->SetEnabled(installments);
    ui_.pages.dbgContaPagar->SetReadOnly(treatment == "M");
    ui_.commands.mnuVencimentos->SetEnabled(installments);
}

// Disables everything that needs a row, then moves focus to the page control, because the grid has
// nothing to select.
void PostingList::DisableForEmptyList() {
    DisableRowCommandsAndPages();
    FocusIfPossible(&frame_.form.pgcPadrao);
}

// Edit, delete, find and verify are turned off in both the menu and the speed buttons, and so are
// the three pages and their menu items. Include is left as it was.
void PostingList::DisableRowCommandsAndPages() {
    EnableCommand(frame_.form.mnuAlterar, frame_.form.sbtAlterar, false);
    EnableCommand(frame_.form.mnuExcluir, frame_.form.sbtExcluir, false);
    EnableCommand(frame_.form.mnuProcurar, frame_.form.sbtProcurar, false);
    EnableCommand(frame_.form.mnuVerificar, frame_.form.sbtVerificar, false);
    frame_.form.tshFolhaDados.SetEnabled(false);
    frame_.form.tshFormulario.SetEnabled(false);
    ui_.pages.tshVencimento->SetEnabled(false);
    ui_.commands.mnuFormulario->SetEnabled(false);
    ui_.commands.mnuFolhaDados->SetEnabled(false);
    ui_.commands.mnuVencimentos->SetEnabled(false);
    // The list menu item stays checked as the current view even while it is disabled.
    ui_.commands.mnuFolhaDados->SetChecked(true);
}

} // namespace dfe::dfe11000
