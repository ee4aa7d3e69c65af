/*
 * Writes the rows a client sends for a posting's tables under the posting's stored key, and hands
 * out per-branch numbers. ApplyDelta walks a delta packet by row status and checks inserts and
 * updates against the stored row, so a row changed elsewhere since it was read raises a conflict
 * while a repeat of the same closing passes without writing twice; ReplaceRows instead deletes the
 * posting's rows and writes the list again. Both map packet fields to table columns by reading the
 * table's column names, and both pass each value through StoredValue, so key columns hold the
 * posting's key. ClosingPostingKey and InsertsNewPosting read that key, or its absence, from the
 * packets.
 */
#include "appserver/modules/closing_store.h"

#include "platform/core/decimal.h"
#include "platform/core/invariant.h"
#include "platform/core/text.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

namespace dfe::appserver {

using text::Trim;
using text::Upper;

namespace {

// Null, or text empty after trimming; a number or date is never blank.
bool IsBlank(const Variant& v) {
    if (v.IsNull()) return true;
    const std::string* text = v.TextIf();
    return text && Trim(*text).empty();
}

// Stored and sent values compared as the database keeps them: numbers to the column's scale, texts trimmed,
// null and empty text alike.
bool SameValue(const Variant& stored, const Variant& sent) {
    // Blank matches only blank, so null equals "  " but null does not equal 0.
    if (IsBlank(stored) || IsBlank(sent)) return IsBlank(stored) && IsBlank(sent);
    try {
        // If either side is numeric both are compared as numbers within 0.00005, so 1.23 and
        // 1.23004 are the same; a value that cannot be converted makes the pair differ instead of
        // throwing.
        if (stored.IsNumeric() || sent.IsNumeric())
            return std::fabs(stored.AsFloat() - sent.AsFloat()) < 0.00005;
        if (stored.Type() == VariantType::DateTime || sent.Type() == VariantType::DateTime)
            return stored.AsDateTime() == sent.AsDateTime();
        return Trim(stored.AsString()) == Trim(sent.AsString());
    } catch (const std::exception&) {
        return false;
    }
}

std::vector<std::string> TableColumns(db::Database& db, const char* table) {
    // A query returning no rows still describes the table's columns; names are upper-cased to
    // compare with the upper-cased names in SharedColumns.
    const Packet p = db.Query(std::string("SELECT * FROM ") + table + " WHERE 1 = 0");
    std::vector<std::string> out;
    out.reserve(p.fields.size());
    for (const FieldDef& f : p.fields)
        out.push_back(Upper(f.name));
    return out;
}

// A packet field and the table column it is stored in.
struct Column {
    // Index into the packet row's values, not into the table's columns.
    size_t field;
    // The table's column name, upper case.
    std::string name;
};

// A posting's rows are written only under its own stored key: with an empty or placeholder number they would
// land in no posting, or in another.
void RequireKey(const PostingKey& key) {
    DFE_INVARIANT(!key.branch.empty() && !key.number.empty() && key.number != kNewPostingNumber,
                  "linhas do lançamento gravadas sem a sua chave");
}

// An amount with more decimals than its column keeps would be stored rounded on one database and whole on
// the other.
void RequireCents(const PostingTable& table, const std::vector<Column>& columns,
                  const std::vector<Variant>& values) {
    // Each column listed in the table's money columns must be null or have at most two decimals:
    // 10.25 passes, 10.255 stops the write.
    for (const Column& c : columns) {
        for (const char* money : table.money) {
            if (c.name != money) continue;
            const Variant& v = values[c.field];
            DFE_INVARIANT(v.IsNull() || decimal::HasScale(v.AsFloat(), 2),
                          "valor em dinheiro com mais de duas casas decimais");
        }
    }
}

std::vector<Column> SharedColumns(db::Database& db, const PostingTable& table, const Packet& packet,
                                  ColumnMap map) {
    // A field is used only when the packet has it and the table has that column, compared ignoring
    // case; the rest are dropped silently. With an empty map each packet field is tried under its
    // own name, else only the map's pairs, and the result keeps that order.
    const std::vector<std::string> columns = TableColumns(db, table.name);
    std::vector<Column> out;
    auto add = [&](std::string_view field, std::string_view column) {
        const int i = packet.FieldIndex(field);
        if (i < 0) return;
        for (const std::string& c : columns) {
            if (c == Upper(column)) {
                out.push_back({static_cast<size_t>(i), c});
                return;
            }
        }
    };
    if (map.size() == 0) {
        for (const FieldDef& f : packet.fields)
            add(f.name, f.name);
    } else {
        for (const auto& [field, column] : map)
            add(field, column);
    }
    return out;
}

bool IsPostingColumn(const PostingTable& table, const std::string& column) {
    // Key columns are never put in an UPDATE's SET list, since the row is found by them.
    return column == table.branchColumn || column == "NRLANCTONF";
}

std::string KeyWhere(const PostingTable& table) {
    // Finds one row: the posting's branch and number plus each of the table's own key columns,
    // bound as K_ followed by the column name.
    std::string where =
        std::string(" WHERE ") + table.branchColumn + " = :K_BRANCH AND NRLANCTONF = :K_NUMBER";
    for (const char* column : table.ownKey)
        where += std::string(" AND ") + column + " = :K_" + column;
    return where;
}

db::SqlParams KeyOf(const PostingTable& table, const Packet& p, const std::vector<Variant>& values,
                    const PostingKey& key) {
    db::SqlParams params = {{"K_BRANCH", key.branch}, {"K_NUMBER", key.number}};
    for (const char* column : table.ownKey) {
        // Own key values come from the values passed, which for a modified row are its original
        // ones, so a row whose key column was edited is still found.
        const int i = p.FieldIndex(column);
        if (i < 0)
            throw std::runtime_error(std::string("O pacote de ") + table.name + " não tem o campo " + column +
                                     ".");
        params.push_back({std::string("K_") + column, values[static_cast<size_t>(i)]});
    }
    return params;
}

// The row's values to store: the posting's key in place of what the row carries, the placeholder number
// nowhere.
Variant StoredValue(const PostingTable& table, const Column& c, const Variant& v, const PostingKey& key) {
    // Whatever branch or number the row carries, the posting's key is stored, and a text equal to
    // kNewPostingNumber in any other column is stored as null.
    if (c.name == table.branchColumn) return Variant(key.branch);
    if (c.name == "NRLANCTONF") return Variant(key.number);
    if (const std::string* text = v.TextIf(); text && *text == kNewPostingNumber) return Variant::Null();
    return v;
}

std::string InsertSql(const PostingTable& table, const std::vector<Column>& columns) {
    std::string names, values;
    for (size_t i = 0; i < columns.size(); ++i) {
        names += (i ? ", " : "") + columns[i].name;
        // Placeholders run V0, V1, ... in column order, matching the names InsertParams binds.
        values += (i ? ", :V" : ":V") + std::to_string(i);
    }
    return std::string("INSERT INTO ") + table.name + " (" + names + ") VALUES (" + values + ")";
}

db::SqlParams InsertParams(const PostingTable& table, const std::vector<Column>& columns,
                           const std::vector<Variant>& values, const PostingKey& key) {
    db::SqlParams params;
    params.reserve(columns.size());
    for (size_t i = 0; i < columns.size(); ++i)
        params.push_back(
            {"V" + std::to_string(i), StoredValue(table, columns[i], values[columns[i].field], key)});
    return params;
}

// The stored row under the key, its columns in `columns`' order; nothing when absent.
std::optional<PacketRow> StoredRow(db::Database& db, const PostingTable& table,
                                   const std::vector<Column>& columns, const db::SqlParams& keyParams) {
    std::string names;
    for (size_t i = 0; i < columns.size(); ++i)
        names += (i ? ", " : "") + columns[i].name;
    // Only the shared columns are selected, in the same order, so stored values line up with
    // columns by index; the first matching row is taken.
    Packet p = db.Query("SELECT " + names + " FROM " + table.name + KeyWhere(table), keyParams);
    if (p.rows.empty()) return std::nullopt;
    return std::move(p.rows[0]);
}

[[noreturn]] void Conflict(const PostingTable& table) {
    // Thrown whenever the stored row no longer matches what the client read, leaving the caller to
    // reload.
    throw ClosingConflict(std::string("Os dados de ") + table.name +
                          " foram alterados em outra estação depois de lidos; recarregue o lançamento.");
}

} // namespace

// Returns the next free number of the given kind for the branch as zero-padded text, kept in a
// counter row of NUMERACAOFIL that is created on first use.
std::string NextBranchNumber(db::Database& db, const std::string& branch, const std::string& kind) {
    const db::SqlParams params = {{"P_CDFILIAL", branch}, {"P_KIND", kind}};
    if (db.Query("SELECT NRULTIMO FROM NUMERACAOFIL WHERE CDFILIAL = :P_CDFILIAL AND IDNUMERACAO = :P_KIND",
                 params)
            .rows.empty()) {
        // The branch's first closing here counts on from the highest number its postings hold. Two first
        // closings at once: the second waits for the first's row and keeps it.
        const Packet highest =
            db.Query(kind == "NRLANCESTQ" ? "SELECT MAX(NRLANCESTQ) FROM NOTAFISCAL WHERE CDFILIAL = "
                                            ":P_CDFILIAL AND NRLANCESTQ <> 'NOVOCODIGO'"
                                          : "SELECT MAX(NRLANCTONF) FROM NOTAFISCAL WHERE CDFILIAL = "
                                            ":P_CDFILIAL AND NRLANCTONF <> 'NOVOCODIGO'",
                     params);
        // Leading digits of the highest number are parsed; a value not starting with digits leaves
        // the count starting at 0.
        int64_t start = 0;
        if (!highest.rows.empty() && !highest.rows[0].values[0].IsNull()) {
            const std::string text = highest.rows[0].values[0].AsString();
            std::from_chars(text.data(), text.data() + text.size(), start);
        }
        db::SqlParams insert = params;
        insert.push_back({"P_NR", start});
        db.Execute(
            "INSERT INTO NUMERACAOFIL (CDFILIAL, IDNUMERACAO, NRULTIMO) VALUES (:P_CDFILIAL, :P_KIND, :P_NR)"
            " ON CONFLICT (CDFILIAL, IDNUMERACAO) DO NOTHING",
            insert);
    }
    // The counter is raised first and read back afterwards, so the value read is the number this
    // call takes.
    db.Execute("UPDATE NUMERACAOFIL SET NRULTIMO = NRULTIMO + 1"
               " WHERE CDFILIAL = :P_CDFILIAL AND IDNUMERACAO = :P_KIND",
               params);
    int64_t next =
        db.Query("SELECT NRULTIMO FROM NUMERACAOFIL WHERE CDFILIAL = :P_CDFILIAL AND IDNUMERACAO = :P_KIND",
                 params)
            .rows.at(0)
            .values.at(0)
            .AsInteger();
    // Numbers given before the counter existed (or by other programs) are passed over.
    const char* held =
        kind == "NRLANCESTQ"
            ? "SELECT 1 FROM NOTAFISCAL WHERE CDFILIAL = :P_CDFILIAL AND NRLANCESTQ = :P_NR"
              " UNION ALL SELECT 1 FROM LANCESTOQUE WHERE CDFILIAL = :P_CDFILIAL AND NRLANCESTQ = :P_NR"
            : "SELECT 1 FROM NOTAFISCAL WHERE CDFILIAL = :P_CDFILIAL AND NRLANCTONF = :P_NR";
    const int64_t first = next;
    // Pads to ten digits: 42 becomes "0000000042"; ten or more digits are left as they are.
    auto text = [](int64_t n) {
        std::string s = std::to_string(n);
        return std::string(s.size() < 10 ? 10 - s.size() : 0, '0') + s;
    };
    // Example: a counter at 41 is raised to 42; if "0000000042" is already held, 43 is tried, and
    // when free the counter is set to 43 and "0000000043" returned.
    while (!db.Query(held, {{"P_CDFILIAL", branch}, {"P_NR", text(next)}}).rows.empty())
        ++next;
    if (next != first) {
        db.Execute(
            "UPDATE NUMERACAOFIL SET NRULTIMO = :P_NR WHERE CDFILIAL = :P_CDFILIAL AND IDNUMERACAO = :P_KIND",
            {{"P_CDFILIAL", branch}, {"P_KIND", kind}, {"P_NR", next}});
    }
    return text(next);
}

// True when any inserted header row lacks a posting number: no NRLANCTONF field, a blank value, or
// kNewPostingNumber. No header gives false; modified and deleted rows are ignored.
bool InsertsNewPosting(const std::optional<Packet>& header) {
    if (!header) return false;
    const int number = header->FieldIndex("NRLANCTONF");
    for (const PacketRow& row : header->rows) {
        if (row.status != RowStatus::Inserted) continue;
        if (number < 0) return true;
        const Variant& v = row.values[static_cast<size_t>(number)];
        if (IsBlank(v) || v.AsString() == kNewPostingNumber) return true;
    }
    return false;
}

std::optional<PostingKey> ClosingPostingKey(const std::optional<Packet>& header,
                                            std::initializer_list<const std::optional<Packet>*> details) {
    auto keyOf = [](const Packet& p, const PacketRow& row,
                    const char* branchColumn) -> std::optional<PostingKey> {
        const int b = p.FieldIndex(branchColumn), n = p.FieldIndex("NRLANCTONF");
        if (b < 0) return std::nullopt;
        // A modified row is keyed by its original values, the key it is stored under.
        const std::vector<Variant>& values = row.status == RowStatus::Modified ? row.original : row.values;
        PostingKey key{Trim(values[static_cast<size_t>(b)].AsString()),
                       n < 0 ? std::string() : Trim(values[static_cast<size_t>(n)].AsString())};
        // kNewPostingNumber is read as no number.
        if (key.number == kNewPostingNumber) key.number.clear();
        if (key.branch.empty()) return std::nullopt;
        return key;
    };
    if (header) {
        // The first header row with a branch gives the key, even one without a number.
        for (const PacketRow& row : header->rows)
            if (auto key = keyOf(*header, row, "CDFILIAL")) return key;
    }
    for (const std::optional<Packet>* detail : details) {
        if (!*detail) continue;
        for (const PacketRow& row : (*detail)->rows) {
            auto key = keyOf(**detail, row, "CDFILIAL");
            // A detail row gives a key only when it has a number too; every packet's branch is
            // read from CDFILIAL.
            if (key && !key->number.empty()) return key;
        }
    }
    return std::nullopt;
}

void ApplyDelta(db::Database& db, const PostingTable& table, const Packet& delta, const PostingKey& key,
                bool fresh) {
    // An empty delta writes nothing and needs no key.
    if (delta.rows.empty()) return;
    RequireKey(key);
    // Columns and SQL are worked out once per packet and reused for each row.
    const std::vector<Column> columns = SharedColumns(db, table, delta, {});
    const std::string insertSql = InsertSql(table, columns);
    const std::string where = KeyWhere(table);
    for (const PacketRow& row : delta.rows) {
        switch (row.status) {
        case RowStatus::Unmodified:
            break;
        case RowStatus::Inserted: {
            RequireCents(table, columns, row.values);
            // When not fresh, an inserted row whose key is already stored is not inserted again:
            // matching in every column it counts as written by an earlier run of this closing, any
            // difference is a conflict.
            if (!fresh) {
                const db::SqlParams keyParams = KeyOf(table, delta, row.values, key);
                if (auto stored = StoredRow(db, table, columns, keyParams)) {
                    for (size_t i = 0; i < columns.size(); ++i) {
                        if (!SameValue(stored->values[i],
                                       StoredValue(table, columns[i], row.values[columns[i].field], key)))
                            Conflict(table);
                    }
                    break; // stored by an earlier run of this closing
                }
            }
            db.Execute(insertSql, InsertParams(table, columns, row.values, key));
            break;
        }
        case RowStatus::Modified: {
            RequireCents(table, columns, row.values);
            // A modified row is found by its original key; if it is gone the change conflicts.
            const db::SqlParams keyParams = KeyOf(table, delta, row.original, key);
            const std::optional<PacketRow> stored = StoredRow(db, table, columns, keyParams);
            if (!stored) Conflict(table);
            std::string sets;
            db::SqlParams params = keyParams;
            bool asBefore = true, asAfter = true;
            for (size_t i = 0; i < columns.size(); ++i) {
                const Column& c = columns[i];
                if (IsPostingColumn(table, c.name)) continue;
                const Variant& now = row.values[c.field];
                // Without original values every column reads as unchanged.
                const Variant& before = row.original.empty() ? now : row.original[c.field];
                if (SameValue(before, now)) continue;
                // Only changed columns are compared: asBefore holds while the stored row keeps
                // every original value, asAfter while it already has every new one.
                asBefore = asBefore && SameValue(stored->values[i], before);
                asAfter = asAfter && SameValue(stored->values[i], now);
                sets += (sets.empty() ? "" : ", ") + c.name + " = :V" + std::to_string(i);
                params.push_back({"V" + std::to_string(i), StoredValue(table, c, now, key)});
            }
            // Example: a price changed from 10 to 12; stored 10 is updated, stored 12 (an earlier
            // run of this closing) is skipped, stored 11 conflicts.
            if (sets.empty() || (asAfter && !asBefore)) break;
            if (!asBefore) Conflict(table);
            db.Execute(std::string("UPDATE ") + table.name + " SET " + sets + where, params);
            break;
        }
        case RowStatus::Deleted:
            // Deletes are not compared with the stored row; an absent row deletes nothing.
            db.Execute(std::string("DELETE FROM ") + table.name + where,
                       KeyOf(table, delta, row.values, key));
            break;
        }
    }
}

void ReplaceRows(db::Database& db, const PostingTable& table, const Packet& rows, const PostingKey& key,
                 ColumnMap map) {
    RequireKey(key);
    // Every row of the posting goes, whatever its own key, so rows left out of the list are
    // removed.
    db.Execute(std::string("DELETE FROM ") + table.name + " WHERE " + table.branchColumn +
                   " = :K_BRANCH AND NRLANCTONF = :K_NUMBER",
               {{"K_BRANCH", key.branch}, {"K_NUMBER", key.number}});
    if (rows.rows.empty()) return;
    std::vector<Column> columns = SharedColumns(db, table, rows, map);
    // The posting's key is written whether or not the list carries it.
    for (const char* posting : {table.branchColumn, "NRLANCTONF"}) {
        bool present = false;
        for (const Column& c : columns)
            present = present || c.name == posting;
        // StoredValue returns the key for these columns, so the value at field 0 is never stored.
        if (!present) columns.push_back({0, posting});
    }
    const std::string sql = InsertSql(table, columns);
    for (const PacketRow& row : rows.rows) {
        // Rows marked deleted are left out; every other status is written as a new row.
        if (row.status == RowStatus::Deleted) continue;
        db.Execute(sql, InsertParams(table, columns, row.values, key));
    }
}

} // namespace dfe::appserver
