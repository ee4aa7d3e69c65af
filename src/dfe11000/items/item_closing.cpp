// What a closing does to the items: the rows marked deleted taken out before the call and back after a
// failure, the server's posting number, and its warnings written back into them.
#include "dfe11000/items/item_rules.h"
#include "dfe11000/items/row_writes.h"
#include "dfe11000/module/module_helpers.h"

namespace dfe::dfe11000 {
namespace {

// Takes out every row flagged IDDELETE "S"; a closed dataset or one without pending changes is
// left alone. Next is called only past kept rows, because after a Delete the loop tests the row
// then under the cursor.
void RemoveMarked(DataSet& ds) {
    if (!ds.Active() || ds.ChangeCount() == 0) return;
    ControlsPause quiet(ds);
    ds.First();
    while (!ds.Eof()) {
        if (FieldText(ds, "IDDELETE") == "S") {
            ds.Delete();
        } else {
            ds.Next();
        }
    }
}

} // namespace

void ItemRules::RemoveMarkedRelations() {
    RemoveMarked(data_.cdsNFRelacAF);
}

void ItemRules::RemoveMarkedItems() {
    RemoveMarked(data_.cdsItemProduto);
}

// Undoes what RemoveMarked took out, for relations and items: with only deleted rows shown, the
// first is reverted until none remain, then the normal view returns at the first row.
void ItemRules::RestoreMarkedRows() {
    for (DataSet* ds : {&data_.cdsNFRelacAF, &data_.cdsItemProduto}) {
        if (!ds->Active()) continue;
        ControlsPause quiet(*ds);
        ds->SetStatusFilter(StatusFilter::DeletedOnly());
        while (!ds->IsEmpty()) {
            ds->First();
            ds->RevertRecord();
        }
        ds->SetStatusFilter(StatusFilter::Default());
        ds->First();
    }
}

// The server's posting number replaces the one the items carry.
void ItemRules::Renumber(const std::string& posting) {
    ReplacePostingNumber(data_.cdsItemProduto, posting);
}

// Writes the closing's CFOP into the item whose NRSEQITPROD equals sequence.
void ItemRules::TakeClosingCfop(const std::string& sequence, const std::string& cfop) {
    WriteLocated(data_.cdsItemProduto, "NRSEQITPROD", {Variant(sequence)},
                 [&](DataSet& items) { items.FieldByName("CDFISOPEITEM").SetAsString(cfop); });
}

void ItemRules::TakeClosingWarnings(const std::string& sequence, const std::string& warnings,
                                    const std::string& cst) {
    WriteLocated(data_.cdsItemProduto, "NRSEQITPROD", {Variant(sequence)}, [&](DataSet& items) {
        items.FieldByName("IDAVISOSITEM").SetAsString(warnings);
        items.FieldByName("CDSITUTRIBPR").SetAsString(cst);
    });
}

} // namespace dfe::dfe11000
