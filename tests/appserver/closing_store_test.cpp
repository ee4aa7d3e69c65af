#include "appserver/modules/closing_store.h"
#include "platform/core/invariant.h"
#include "temp_database.h"

#include <gtest/gtest.h>

namespace dfe::appserver {
namespace {

constexpr PostingTable table{"ITEMNOTAFISC", "CDFILIAL", {"NRSEQUITNOTA"}};

// A related-document row a closing stores, in a delta and as a list sent whole.
Packet RelatedRow(bool delta) {
    Packet p;
    p.fields = {{"CDFILIAL", FieldType::String, 4},
                {"NRLANCTONF", FieldType::String, 10},
                {"NRSEQUITNOTA", FieldType::String, 3}};
    p.rows.push_back({delta ? RowStatus::Inserted : RowStatus::Unmodified,
                      {Variant("0001"), Variant(""), Variant("001")},
                      {}});
    p.isDelta = delta;
    return p;
}

// Rows without the posting's stored key would land in no posting (an empty number) or under the number a new
// posting carries until the server gives it one: they are never written, whatever the rows themselves say.
TEST(ClosingStore, RowsAreNeverWrittenWithoutThePostingsKey) {
    testing::TempDatabase temp;
    auto db = temp.OpenDemo();
    const auto count = [&] {
        return db->Query("SELECT COUNT(*) FROM ITEMNOTAFISC").rows[0].values[0].AsInteger();
    };
    const int64_t before = count();
    for (const PostingKey& key : {PostingKey{"0001", ""}, PostingKey{"", "0000000001"},
                                  PostingKey{"0001", std::string(kNewPostingNumber)}}) {
        SCOPED_TRACE(key.branch + "/" + key.number);
        EXPECT_THROW(ReplaceRows(*db, table, RelatedRow(false), key), InvariantBroken);
        EXPECT_THROW(ApplyDelta(*db, table, RelatedRow(true), key, true), InvariantBroken);
    }
    EXPECT_EQ(count(), before);
    ApplyDelta(*db, table, RelatedRow(true), {"0001", "0000000001"}, true);
    EXPECT_EQ(count(), before + 1);
}

} // namespace
} // namespace dfe::appserver
