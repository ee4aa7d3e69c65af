/*
 * Adapts the Packet a query returns to the ResultRow interface and looks up named SQL parameters.
 * ForEachRow runs Query once and hands each packet row to the callback, wrapped in a
 * PacketResultRow that holds references to the packet and the row, not copies. That wrapper is
 * only valid during the callback.
 */
#include "platform/db/database.h"

#include "platform/core/text.h"
#include "platform/db/sql_date.h"

namespace dfe::db {
namespace {

bool NamesParam(std::string_view key, std::string_view name) {
    // A leading colon on the key is ignored, so ":id" names the parameter id.
    if (!key.empty() && key.front() == ':') key.remove_prefix(1);
    return text::SameText(key, name);
}

// A row of a query's packet seen as a result row.
class PacketResultRow : public ResultRow {
public:
    PacketResultRow(const Packet& packet, const PacketRow& row) : packet_(packet), row_(row) {}
    int ColumnCount() const override { return static_cast<int>(packet_.fields.size()); }
    std::string_view ColumnName(int column) const override { return packet_.fields.at(Index(column)).name; }
    bool IsNull(int column) const override { return Value(column).IsNull(); }
    std::string_view Text(int column) const override {
        const Variant& v = Value(column);
        // A String value is returned in place. Any other value is converted into scratch_, so that
        // view lasts only until the next Text call on the same row. Null reads as empty text.
        if (const std::string* s = v.TextIf()) return *s;
        scratch_ = v.IsNull() ? std::string() : v.AsString();
        return scratch_;
    }
    double Float(int column) const override { return Value(column).AsFloat(); }
    int64_t Integer(int column) const override { return Value(column).AsInteger(); }
    std::optional<DateTime> Date(int column) const override {
        const Variant& v = Value(column);
        // A text value is parsed as an SQL date, and Null gives no date.
        if (const std::string* s = v.TextIf()) return ParseSqlDate(*s);
        if (v.IsNull()) return std::nullopt;
        return v.AsDateTime();
    }

private:
    static size_t Index(int column) { return static_cast<size_t>(column); }
    // at() throws std::out_of_range for a column beyond the row; a negative column becomes a huge
    // index and throws as well.
    const Variant& Value(int column) const { return row_.values.at(Index(column)); }

    const Packet& packet_;
    const PacketRow& row_;
    mutable std::string scratch_;
};

} // namespace

const Variant* FindParam(const SqlParams& params, std::string_view name, size_t hint) {
    // The entry at hint is tried first, then every entry in order. The pointer returned refers
    // into params.
    if (hint < params.size() && NamesParam(params[hint].first, name)) return &params[hint].second;
    for (const auto& [key, value] : params) {
        if (NamesParam(key, name)) return &value;
    }
    return nullptr;
}

void Database::ForEachRow(std::string_view sql, const SqlParams& params, const RowCallback& onRow) {
    // The packet lives until the loop ends, and each row wrapper refers to it, so the callback
    // must not keep the row.
    const Packet packet = Query(sql, params);
    for (const PacketRow& row : packet.rows)
        onRow(PacketResultRow(packet, row));
}

} // namespace dfe::db
