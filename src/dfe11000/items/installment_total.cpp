#include "dfe11000/items/installment_total.h"

#include "dfe11000/module/frm_lanc_nf_entrada.h"
#include "dfe11000/module/module_helpers.h"
#include "platform/core/decimal.h"

namespace dfe::dfe11000 {
namespace {

void ShowTotal(TfrmLancNFEntrada& form) {
    auto* line = form.Find<Label>("lblTotalVenc");
    if (!line) return;
    DataSet& installments = form.data.cdsContaPagar;
    double total = 0;
    const bool shown = installments.Active() && installments.FindField("VRORIGPAG");
    if (shown)
        for (int row = 1; row <= installments.RecordCount(); ++row)
            installments.ReadRecordAt(row, [&] { total += installments.FieldByName("VRORIGPAG").AsFloat(); });
    line->SetCaption(shown ? "Total das parcelas: " + decimal::Format("#,##0.00", decimal::Round(total, 2))
                           : "");
}

} // namespace

void WireInstallmentTotal(TfrmLancNFEntrada& form) {
    DataSet& installments = form.data.cdsContaPagar;
    for (DataSet::Handler* event : {&installments.AfterOpen, &installments.AfterPost,
                                    &installments.AfterDelete, &installments.AfterCancel})
        ChainHandler(*event, [&form](DataSet&) { ShowTotal(form); });
}

} // namespace dfe::dfe11000
