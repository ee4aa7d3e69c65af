#pragma once

// Writes into the rows of the posting's working datasets that more than one rule of items/ makes.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dfe {
class DataSet;
class Variant;
} // namespace dfe

namespace dfe::dfe11000 {

// Writes the fields into the located row of a working dataset with its controls asleep; a dataset that is
// closed or has no such row is left alone. The item taxes show one item at a time: a mark for another item's
// tax is searched among all of them, not lost.
void WriteLocated(DataSet& ds, std::string_view keys, const std::vector<Variant>& values,
                  const std::function<void(DataSet&)>& write);

// The server's posting number replaces the placeholder in every row that still holds it; the dataset is left
// on its first row.
void ReplacePostingNumber(DataSet& ds, const std::string& posting);

} // namespace dfe::dfe11000
