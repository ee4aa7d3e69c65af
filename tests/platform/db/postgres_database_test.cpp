/*
 * Runs the PostgreSQL backend against a scratch database from the PostgresTest fixture. Each test
 * starts from a fresh FORNECEDOR table of two rows. The tests check how columns are typed, that
 * named parameters are bound rather than pasted into the SQL, that an uncommitted transaction
 * rolls back, and that a read-only connection reads but refuses writes. Both the Database
 * interface and a TADOIBQuery run over that connection are exercised.
 */
#include "platform/db/postgres_database.h"
#include "platform/db/tadoib_query.h"
#include "postgres_cluster.h"

#include <gtest/gtest.h>

namespace dfe::db {
namespace {

class PostgresDatabaseTest : public testing::PostgresTest {
protected:
    void SetUp() override {
        PostgresTest::SetUp();
        // When the cluster did not start, setup stops here and leaves target_ empty and db_ null.
        if (!Started()) return;
        // target_ is kept so a test can open a second connection to the same database, as the
        // read-only lookup test does.
        target_ = NewDatabase();
        db_ = OpenDatabase(target_);
        // The two rows cover both sides of each column: J1 has a non-ASCII name, a whole limit, a
        // count and a date; J2 has a fractional limit, a null count and a null date, and is the
        // only row with a DSOBS.
        db_->ExecuteScript(
            "CREATE TABLE FORNECEDOR (CDFORNECED VARCHAR(21) PRIMARY KEY, NMRAZSOCFORN VARCHAR(40),"
            " VRLIMITE NUMERIC(15,2), QTNOTAS INTEGER, DTCADASTRO DATE, DSOBS TEXT);"
            "INSERT INTO FORNECEDOR VALUES ('J1', 'Alfa Laticínios', 10, 3, '2026-07-01', NULL);"
            "INSERT INTO FORNECEDOR VALUES ('J2', 'Beta', 2.5, NULL, NULL, 'nota');");
    }

    std::string target_;
    std::unique_ptr<Database> db_;
};

TEST_F(PostgresDatabaseTest, TypesFieldsAndUpperCasesNames) {
    // The query is lower case, yet the fields come back with upper-case names. Seven fields means
    // the six table columns plus the literal.
    const Packet p = db_->Query("select f.*, 'N' as idemprrelac from fornecedor f order by cdforneced");
    ASSERT_EQ(p.fields.size(), 7u);
    // A VARCHAR(21) column maps to String with size 21.
    EXPECT_EQ(p.fields[0], (FieldDef{"CDFORNECED", FieldType::String, 21, false}));
    // NUMERIC(15,2) maps to Float, INTEGER to Integer, DATE to DateTime and TEXT to Memo.
    EXPECT_EQ(p.fields[2].type, FieldType::Float);
    EXPECT_EQ(p.fields[3].type, FieldType::Integer);
    EXPECT_EQ(p.fields[4].type, FieldType::DateTime);
    EXPECT_EQ(p.fields[5].type, FieldType::Memo);
    EXPECT_EQ(p.rows[0].values[1], Variant("Alfa Laticínios"));
    EXPECT_EQ(p.rows[0].values[4], Variant(DateTime::FromDate(2026, 7, 1)));
    // Row 1 is J2, whose QTNOTAS was inserted as NULL.
    EXPECT_TRUE(p.rows[1].values[3].IsNull());
}

TEST_F(PostgresDatabaseTest, ParametersAreBoundNeverSplicedAndNvlWorks) {
    // NVL(:P, COL) falls back to the column itself, so an unset parameter matches any row with a
    // non-null value. The OR QTNOTAS IS NULL arm keeps J2, whose count is null. With no parameters
    // both rows match; P_CD = J2 leaves one.
    const std::string sql = "SELECT CDFORNECED FROM FORNECEDOR WHERE CDFORNECED = NVL(:P_CD, CDFORNECED)"
                            " AND (QTNOTAS = NVL(:P_QT, QTNOTAS) OR QTNOTAS IS NULL) ORDER BY 1";
    EXPECT_EQ(db_->Query(sql).rows.size(), 2u);
    EXPECT_EQ(db_->Query(sql, {{"P_CD", "J2"}}).rows.size(), 1u);
    // The quoted text is compared as a whole code and matches nothing. Pasted into the statement,
    // it would have made the condition true for every row.
    EXPECT_EQ(db_->Query(sql, {{"P_CD", "J1' OR '1'='1"}}).rows.size(), 0u);
    // The DateTime parameter compares as a date: J1's 2026-07-01 is on or after 2026-06-30, and
    // J2's null date fails the comparison, so one row.
    EXPECT_EQ(db_->Query("SELECT 1 FROM FORNECEDOR WHERE DTCADASTRO >= :P_DT",
                         {{"P_DT", DateTime::FromDate(2026, 6, 30)}})
                  .rows.size(),
              1u);
    // Execute returns the number of rows changed, one here since only J1 matches.
    EXPECT_EQ(db_->Execute("UPDATE FORNECEDOR SET QTNOTAS = :P_QT WHERE CDFORNECED = :P_CD",
                           {{"P_QT", 4}, {"P_CD", "J1"}}),
              1);
}

TEST_F(PostgresDatabaseTest, TransactionsAndReadOnlyLookups) {
    {
        // The transaction is never committed, so leaving the block rolls back the delete, and the
        // next query still sees two rows.
        Transaction tx(*db_, TransactionMode::Write);
        db_->Execute("DELETE FROM FORNECEDOR");
    }
    EXPECT_EQ(db_->Query("SELECT * FROM FORNECEDOR").rows.size(), 2u);
    // This second connection to the same target is read-only, so a write through it raises
    // DatabaseError.
    auto lookups = OpenDatabase(target_, AccessMode::ReadOnly);
    EXPECT_THROW(lookups->Execute("DELETE FROM FORNECEDOR"), DatabaseError);
    // The query runs over the read-only connection with P_CD never set, so NVL keeps every row and
    // RecordCount is 2.
    TADOIBQuery query("qryFornecedor");
    query.SetDatabase(lookups.get());
    query.SetSQL("SELECT CDFORNECED, NMRAZSOCFORN FROM FORNECEDOR WHERE CDFORNECED = NVL(:P_CD, CDFORNECED)");
    query.Open();
    EXPECT_EQ(query.RecordCount(), 2);
    query.Close();
}

} // namespace
} // namespace dfe::db
