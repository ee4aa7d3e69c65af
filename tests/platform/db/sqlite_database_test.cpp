/*
 * Runs the SQLite backend on a database file of its own per test. SetUp deletes any leftovers,
 * opens the file and creates the same two-row FORNECEDOR table; TearDown closes it and deletes it
 * again. The tests cover field types taken from declarations and values, and binding parameters by
 * name. They also cover dates, transactions, read snapshots, a read-only connection, errors raised
 * as DatabaseError, and ForEachRow. ForEachRow is compared against the base class's reading
 * through Query.
 */
#include "platform/db/sqlite_database.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace dfe::db {
namespace {

class SqliteDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file name joins gtest's random seed and the test name, for example
        // dfe_db_test_42_TransactionRollsBackUnlessCommitted.db, so no two tests share a file.
        path_ = std::filesystem::temp_directory_path() /
                ("dfe_db_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
        // Deleting first means a file left by an earlier run cannot already hold FORNECEDOR, which
        // would make the CREATE TABLE below fail.
        Remove();
        db_ = std::make_unique<SqliteDatabase>(path_.string());
        db_->ExecuteScript(
            "CREATE TABLE FORNECEDOR (CDFORNECED VARCHAR(21) PRIMARY KEY, NMRAZSOCFORN VARCHAR(40),"
            " VRLIMITE NUMERIC(15,2), QTNOTAS INTEGER, DTCADASTRO DATE, DSOBS TEXT);"
            "INSERT INTO FORNECEDOR VALUES ('J1', 'Alfa', 10, 3, '2026-07-01', NULL);"
            "INSERT INTO FORNECEDOR VALUES ('J2', 'Beta', 2.5, NULL, NULL, 'nota');");
    }
    void TearDown() override {
        // The connection is closed before its files are deleted.
        db_.reset();
        Remove();
    }
    void Remove() {
        // SQLite can keep -wal and -shm files beside the database; std::filesystem::remove returns
        // false for a file that does not exist rather than throwing.
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(path_.string() + suffix);
    }
    std::filesystem::path path_;
    std::unique_ptr<SqliteDatabase> db_;
};

TEST_F(SqliteDatabaseTest, TypesFieldsFromDeclarationsAndValues) {
    // Eight fields: the six columns, the string literal and the window count.
    const Packet p = db_->Query("SELECT F.*, 'N' AS IDEMPRRELAC, COUNT(*) OVER () AS QT FROM FORNECEDOR F "
                                "ORDER BY CDFORNECED");
    ASSERT_EQ(p.fields.size(), 8u);
    EXPECT_EQ(p.fields[0], (FieldDef{"CDFORNECED", FieldType::String, 21, false}));
    EXPECT_EQ(p.fields[2].type, FieldType::Float);
    EXPECT_EQ(p.fields[3].type, FieldType::Integer);
    EXPECT_EQ(p.fields[4].type, FieldType::DateTime);
    EXPECT_EQ(p.fields[5].type, FieldType::Memo);
    // The literal has no declared type, so its String type and size 1 come from the value 'N'.
    EXPECT_EQ(p.fields[6], (FieldDef{"IDEMPRRELAC", FieldType::String, 1, false}));
    // COUNT(*) OVER () yields an Integer field.
    EXPECT_EQ(p.fields[7].type, FieldType::Integer);
    ASSERT_EQ(p.rows.size(), 2u);
    // The whole number 10 stored in NUMERIC(15,2) comes back as a Double, not an integer; the next
    // line checks the variant type itself.
    EXPECT_EQ(p.rows[0].values[2], Variant(10.0));
    EXPECT_EQ(p.rows[0].values[2].Type(), VariantType::Double);
    EXPECT_EQ(p.rows[0].values[4], Variant(DateTime::FromDate(2026, 7, 1)));
    EXPECT_TRUE(p.rows[1].values[3].IsNull());
}

TEST_F(SqliteDatabaseTest, ParametersCarryingSqlAreData) {
    // Each value would widen or end the statement if pasted into the SQL. Bound as a parameter,
    // each is just a code that no row has.
    const char* hostile[] = {"J1' OR '1'='1", "J1'; DROP TABLE FORNECEDOR; --", "J1\" OR 1=1 --"};
    for (const char* value : hostile) {
        const Packet p = db_->Query("SELECT CDFORNECED FROM FORNECEDOR WHERE CDFORNECED = :P_CDFORNECED",
                                    {{"P_CDFORNECED", value}});
        EXPECT_TRUE(p.rows.empty()) << value;
    }
    // The whole text lands in NMRAZSOCFORN of J1. The next two checks show that no row was deleted
    // and that the text reads back unchanged.
    EXPECT_EQ(db_->Execute("UPDATE FORNECEDOR SET NMRAZSOCFORN = :P_NM WHERE CDFORNECED = 'J1'",
                           {{"P_NM", "x'); DELETE FROM FORNECEDOR; --"}}),
              1);
    EXPECT_EQ(db_->Query("SELECT * FROM FORNECEDOR").rows.size(), 2u);
    EXPECT_EQ(db_->Query("SELECT NMRAZSOCFORN FROM FORNECEDOR WHERE CDFORNECED = 'J1'").rows[0].values[0],
              Variant("x'); DELETE FROM FORNECEDOR; --"));
}

TEST_F(SqliteDatabaseTest, UnsetParametersAreBoundAsNullAndNvlWorks) {
    // With no parameter, NVL returns CDFORNECED itself and every row matches.
    const std::string sql = "SELECT CDFORNECED FROM FORNECEDOR WHERE CDFORNECED = NVL(:P_CD, CDFORNECED) "
                            "ORDER BY 1";
    EXPECT_EQ(db_->Query(sql).rows.size(), 2u);
    // A lower-case name still binds :P_CD.
    EXPECT_EQ(db_->Query(sql, {{"p_cd", "J2"}}).rows.size(), 1u);
    // A name given with its leading ':' binds as well; a Null value makes NVL fall back, so both
    // rows match.
    EXPECT_EQ(db_->Query(sql, {{":P_CD", Variant::Null()}}).rows.size(), 2u);
}

TEST_F(SqliteDatabaseTest, DatesBindAsComparableTextAndEmptyDateIsNull) {
    // The date binds as text that orders like the stored '2026-07-01', so only J1 is on or after
    // 2026-06-30.
    EXPECT_EQ(db_->Query("SELECT 1 FROM FORNECEDOR WHERE DTCADASTRO >= :P_DT",
                         {{"P_DT", DateTime::FromDate(2026, 6, 30)}})
                  .rows.size(),
              1u);
    // A default DateTime is bound as NULL, and SQLite reports IS NULL as the integer 1.
    const Packet p = db_->Query("SELECT :P_DT IS NULL AS VAZIO", {{"P_DT", DateTime()}});
    EXPECT_EQ(p.rows[0].values[0], Variant(int64_t{1}));
}

TEST_F(SqliteDatabaseTest, TransactionRollsBackUnlessCommitted) {
    {
        // Without Commit, leaving the block rolls the delete back.
        Transaction tx(*db_, TransactionMode::Write);
        db_->Execute("DELETE FROM FORNECEDOR");
    }
    EXPECT_EQ(db_->Query("SELECT * FROM FORNECEDOR").rows.size(), 2u);
    {
        // Here Commit keeps the delete of J2, leaving one row.
        Transaction tx(*db_, TransactionMode::Write);
        db_->Execute("DELETE FROM FORNECEDOR WHERE CDFORNECED = 'J2'");
        tx.Commit();
    }
    EXPECT_EQ(db_->Query("SELECT * FROM FORNECEDOR").rows.size(), 1u);
    // Neither the rolled-back nor the committed transaction leaves one open.
    EXPECT_FALSE(db_->InTransaction());
}

// A value is found by its name whatever the order, case or ':' the caller gave it; a text naming a parameter
// twice binds it once. Values come in the text's order most of the time, which is searched first.
TEST_F(SqliteDatabaseTest, ParametersAreFoundByNameInAnyOrder) {
    // Worked cases: Beta with J2 gives 1 row in either order. ":p_codigo" = J1 with Beta gives 0,
    // since Beta's code is J2. Only P_NOME = Alfa leaves P_CODIGO null and gives J1. The unknown
    // name OUTRO is ignored.
    const std::string sql = "SELECT CDFORNECED FROM FORNECEDOR WHERE NMRAZSOCFORN = :P_NOME AND"
                            " (CDFORNECED = :P_CODIGO OR :P_CODIGO IS NULL) ORDER BY CDFORNECED";
    const struct {
        SqlParams params;
        size_t rows;
    } cases[] = {
        {{{"P_NOME", "Beta"}, {"P_CODIGO", "J2"}}, 1},   {{{"P_CODIGO", "J2"}, {"P_NOME", "Beta"}}, 1},
        {{{":p_codigo", "J1"}, {":P_NOME", "Beta"}}, 0}, {{{"P_NOME", "Alfa"}}, 1},
        {{{"OUTRO", "J2"}, {"P_NOME", "Alfa"}}, 1},
    };
    // The first parameter's name labels a failing case.
    for (const auto& c : cases)
        EXPECT_EQ(db_->Query(sql, c.params).rows.size(), c.rows) << c.params.front().first;
}

// The snapshot's reads see one moment: the server's write made meanwhile shows after it ends. Inside a
// transaction already open it leaves that transaction alone.
TEST_F(SqliteDatabaseTest, AReadSnapshotSeesOneMoment) {
    // A read-only connection to the same file, beside the writing db_.
    auto lookups = OpenDatabase(path_.string(), AccessMode::ReadOnly);
    {
        // While the snapshot lives, the delete done through db_ does not show on lookups: both
        // counts are 2.
        const ReadSnapshot snapshot(lookups.get());
        EXPECT_EQ(lookups->Query("SELECT * FROM FORNECEDOR").rows.size(), 2u);
        db_->Execute("DELETE FROM FORNECEDOR WHERE CDFORNECED = 'J2'");
        EXPECT_EQ(lookups->Query("SELECT * FROM FORNECEDOR").rows.size(), 2u);
    }
    // Ending the snapshot leaves no transaction open on lookups, and the delete now shows as one
    // row.
    EXPECT_FALSE(lookups->InTransaction());
    EXPECT_EQ(lookups->Query("SELECT * FROM FORNECEDOR").rows.size(), 1u);

    Transaction tx(*db_, TransactionMode::Write);
    { const ReadSnapshot inner(db_.get()); }
    EXPECT_TRUE(db_->InTransaction());
    // A null database is accepted; the test expects no exception from building or destroying it.
    // The uncommitted tx rolls back when the test ends.
    const ReadSnapshot none(nullptr);
}

TEST_F(SqliteDatabaseTest, ErrorsAreReportedNotCrashed) {
    // The table does not exist.
    EXPECT_THROW(db_->Query("SELECT * FROM NAO_EXISTE"), DatabaseError);
    // Query takes one statement; two are an error.
    EXPECT_THROW(db_->Query("SELECT 1; SELECT 2"), DatabaseError);
    // An array value cannot be bound as a parameter.
    EXPECT_THROW(db_->Query("SELECT :P_A", {{"P_A", Variant::Array({1})}}), DatabaseError);
    // J1 already exists, so the primary key rejects the insert.
    EXPECT_THROW(db_->Execute("INSERT INTO FORNECEDOR (CDFORNECED) VALUES ('J1')"), DatabaseError);
}

} // namespace
} // namespace dfe::db

namespace dfe::db {
namespace {

TEST_F(SqliteDatabaseTest, TheLookupConnectionReadsButCannotWrite) {
    auto lookups = OpenDatabase(path_.string(), AccessMode::ReadOnly);
    EXPECT_EQ(lookups->Query("SELECT * FROM FORNECEDOR").rows.size(), 2u);
    EXPECT_THROW(lookups->Execute("DELETE FROM FORNECEDOR"), DatabaseError);
    db_->Execute("DELETE FROM FORNECEDOR WHERE CDFORNECED = 'J2'"); // the server's writes are seen
    // The connection opened before the delete sees it: one row is left.
    EXPECT_EQ(lookups->Query("SELECT * FROM FORNECEDOR").rows.size(), 1u);
}

// The rows read one by one, each column as the reader asks, agree with what Query builds; the base class's
// reading through Query agrees too.
TEST_F(SqliteDatabaseTest, ForEachRowReadsEachColumnAsAsked) {
    // DOBRO is QTNOTAS * 2, so it is null for J2.
    const std::string sql = "SELECT CDFORNECED, VRLIMITE, QTNOTAS, DTCADASTRO, DSOBS, QTNOTAS * 2 AS DOBRO"
                            " FROM FORNECEDOR WHERE CDFORNECED >= :P_DE ORDER BY CDFORNECED";
    struct Read {
        std::string name, code, twice;
        double limit = 0;
        int64_t notes = 0;
        std::optional<DateTime> date;
        bool nullNote = false, nullObs = false;
    };
    // readAll reads through any Database, so the same code compares the SQLite cursor reader with
    // the base class's path.
    const auto readAll = [&](Database& db) {
        std::vector<Read> rows;
        db.ForEachRow(sql, {{"P_DE", "J1"}}, [&](const ResultRow& row) {
            EXPECT_EQ(row.ColumnCount(), 6);
            Read r;
            r.name = std::string(row.ColumnName(5));
            r.code = std::string(row.Text(0));
            r.limit = row.Float(1);
            r.nullNote = row.IsNull(2);
            // Integer is asked for only when the column is not null; J2's notes stay 0.
            r.notes = r.nullNote ? 0 : row.Integer(2);
            // Date returns an empty optional for a null date, as for J2.
            r.date = row.Date(3);
            r.nullObs = row.IsNull(4);
            // DOBRO is read as text: J1's 3 * 2 reads as "6". It is skipped when QTNOTAS is null.
            r.twice = r.nullNote ? "" : std::string(row.Text(5));
            rows.push_back(r);
        });
        return rows;
    };
    const std::vector<Read> direct = readAll(*db_);
    ASSERT_EQ(direct.size(), 2u);
    EXPECT_EQ(direct[0].name, "DOBRO");
    EXPECT_EQ(direct[0].code, "J1");
    EXPECT_EQ(direct[0].limit, 10.0);
    EXPECT_EQ(direct[0].notes, 3);
    EXPECT_EQ(direct[0].twice, "6");
    EXPECT_EQ(direct[0].date, DateTime::FromDate(2026, 7, 1));
    EXPECT_TRUE(direct[0].nullObs);
    EXPECT_EQ(direct[1].limit, 2.5);
    EXPECT_TRUE(direct[1].nullNote);
    EXPECT_FALSE(direct[1].date.has_value());
    EXPECT_FALSE(direct[1].nullObs);

    // The generic reading, as a backend without its own cursor reader does it.
    struct ThroughQuery : Database {
        // The wrapper forwards every method it overrides to inner_ but does not override
        // ForEachRow, so the base Database's version runs. It holds a reference, so it must not
        // outlive inner.
        explicit ThroughQuery(Database& inner) : inner_(inner) {}
        Dialect SqlDialect() const override { return inner_.SqlDialect(); }
        std::string BackendName() const override { return "query"; }
        void ExecuteScript(std::string_view s) override { inner_.ExecuteScript(s); }
        Packet Query(std::string_view s, const SqlParams& p) override { return inner_.Query(s, p); }
        int64_t Execute(std::string_view s, const SqlParams& p) override { return inner_.Execute(s, p); }
        void Begin(TransactionMode m) override { inner_.Begin(m); }
        void Commit() override { inner_.Commit(); }
        void Rollback() noexcept override { inner_.Rollback(); }
        bool InTransaction() const override { return inner_.InTransaction(); }
        Database& inner_;
    } generic(*db_);
    // The column name and nullNote are not compared here; the other fields must match row by row.
    const std::vector<Read> viaQuery = readAll(generic);
    ASSERT_EQ(viaQuery.size(), direct.size());
    for (size_t i = 0; i < direct.size(); ++i) {
        EXPECT_EQ(viaQuery[i].code, direct[i].code);
        EXPECT_EQ(viaQuery[i].limit, direct[i].limit);
        EXPECT_EQ(viaQuery[i].notes, direct[i].notes);
        EXPECT_EQ(viaQuery[i].date, direct[i].date);
        EXPECT_EQ(viaQuery[i].nullObs, direct[i].nullObs);
        EXPECT_EQ(viaQuery[i].twice, direct[i].twice);
    }
}

} // namespace
} // namespace dfe::db
