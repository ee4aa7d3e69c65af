/*
 * Keeps a caption on the form showing the sum of the installments' original values. Handlers
 * chained onto the installments' open, post, delete and cancel events recompute the whole sum each
 * time and format it to two decimals.
 */
#include "dfe11000/items/installment_total.h"

#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "platform/core/decimal.h"

namespace dfe::dfe11000 {
namespace {

void ShowTotal(ModuleFrame& frame, DataSet& installments) {
    auto* line = frame.form.Find<Label>("lblTotalVenc");
    if (!line) return;
    double total = 0;
    // A missing label makes this a no-op; a closed dataset or one without VRORIGPAG blanks the
    // caption.
    const bool shown = installments.Active() && installments.FindField("VRORIGPAG");
    if (shown)
        for (int row = 1; row <= installments.RecordCount(); ++row)
            installments.ReadRecordAt(row, [&] { total += installments.FieldByName("VRORIGPAG").AsFloat(); });
    line->SetCaption(shown ? "Total das parcelas: " + decimal::Format("#,##0.00", decimal::Round(total, 2))
                           : "");
}

} // namespace

void WireInstallmentTotal(ModuleFrame& frame, DataSet& installments) {
    for (DataSet::Handler* event : {&installments.AfterOpen, &installments.AfterPost,
                                    &installments.AfterDelete, &installments.AfterCancel})
        ChainHandler(*event, [frame = &frame, installments = &installments](DataSet&) {
            ShowTotal(*frame, *installments);
        });
}

} // namespace dfe::dfe11000
