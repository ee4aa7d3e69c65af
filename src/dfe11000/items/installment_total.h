#pragma once

namespace dfe::dfe11000 {

class TfrmLancNFEntrada;

// The line under the installments grid: what the installments add up to, kept in step with every change of
// them, so the clerk checks it against the document's total without adding up the rows.
void WireInstallmentTotal(TfrmLancNFEntrada& form);

} // namespace dfe::dfe11000
