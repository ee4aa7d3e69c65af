/*
 * Writes into dataset rows while the dataset's controls are paused: WriteLocated edits and posts
 * the one row a key search finds, and ReplacePostingNumber writes the given posting number into
 * each row still holding the placeholder.
 */
#include "dfe11000/items/row_writes.h"

#include "dfe11000/module/module_helpers.h"

namespace dfe::dfe11000 {

void WriteLocated(DataSet& ds, std::string_view keys, const std::vector<Variant>& values,
                  const std::function<void(DataSet&)>& write) {
    if (!ds.Active()) return;
    ControlsPause pause(ds);
    const bool filtered = ds.Filtered();
    // The filter is lifted so Locate can reach every row; it is put back on both the normal and
    // the failing path, and on failure only after any open edit is cancelled.
    if (filtered) ds.SetFiltered(false);
    try {
        if (!ds.IsEmpty() && ds.Locate(keys, values)) {
            ds.Edit();
            write(ds);
            ds.Post();
        }
    } catch (...) {
        if (InEdit(ds)) ds.Cancel();
        if (filtered) ds.SetFiltered(true);
        throw;
    }
    if (filtered) ds.SetFiltered(true);
}

void ReplacePostingNumber(DataSet& ds, const std::string& posting) {
    constexpr const char* kNewNumber = "NOVOCODIGO";
    if (!ds.Active()) return;
    ControlsPause quiet(ds);
    for (ds.First(); !ds.Eof(); ds.Next()) {
        if (FieldText(ds, "NRLANCTONF") != kNewNumber) continue;
        ds.Edit();
        ds.FieldByName("NRLANCTONF").SetAsString(posting);
        ds.Post();
    }
    ds.First();
}

} // namespace dfe::dfe11000
