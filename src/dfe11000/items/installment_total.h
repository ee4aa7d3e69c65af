#pragma once

namespace dfe {
class DataSet;
}

namespace dfe::dfe11000 {

struct ModuleFrame;

// The line under the installments grid: what the installments add up to, kept in step with every change of
// them, so the clerk checks it against the document's total without adding up the rows.
void WireInstallmentTotal(ModuleFrame& frame, DataSet& installments);

} // namespace dfe::dfe11000
