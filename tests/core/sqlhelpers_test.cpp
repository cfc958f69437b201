/*
 * Tests the SQL helpers on one Dataset bound to a fresh connection holding a Pris table.
 * RunSQLQuiet hides only the errors of drops that name missing objects. RunSQL rethrows with the
 * failing SQL and keeps it on the dataset. OpenSQL opens a query that ReopenQuery reruns to see
 * later rows. After each run or failure, the test checks whether the dataset is left open.
 */
#include "core/db/sqlhelpers.h"

#include "platform/db/dberror.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

namespace brumeo::test {

class SqlHelpersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn.open(dir.file(QStringLiteral("plan.mdb")), Connection::OpenMode::Create);
        conn.executeScript(QStringLiteral(
            "CREATE TABLE Pris(Recnum INTEGER PRIMARY KEY AUTOINCREMENT,"
            " ProduktKod VARCHAR(8) COLLATE NOCASE NOT NULL, TmSPeriod VARCHAR(8) COLLATE NOCASE,"
            " Pris1 FLOAT)"));
    }
    TempDir dir;
    Connection conn;
    // Declared after conn, so conn is built before the dataset that points at it.
    Dataset Q{&conn};
};

TEST_F(SqlHelpersTest, QuietDropsSwallowOnlyTheirOwnErrors)
{
    // Each statement names a table, index, constraint or column that does not exist.
    const char *drops[] = {"DROP TABLE Saknas", "drop index Index1_Saknas",
                           "ALTER TABLE Pris DROP CONSTRAINT RelSaknas",
                           "ALTER TABLE Pris DROP COLUMN Saknas"};
    for (const char *sql : drops) {
        EXPECT_NO_THROW(RunSQLQuiet(Q, QString::fromLatin1(sql))) << sql;
        EXPECT_FALSE(Q.Active());
    }
    // Creation errors are never hidden.
    EXPECT_THROW(RunSQLQuiet(Q, QStringLiteral("CREATE TABLE Pris(x INTEGER)")), DbError);
    // A quiet drop of a table that exists still runs.
    RunSQLQuiet(Q, QStringLiteral("DROP TABLE Pris"));
    EXPECT_FALSE(conn.tableExists(QStringLiteral("Pris")));
}

TEST_F(SqlHelpersTest, RunSqlPassesErrorsOnAndLeavesTheStatement)
{
    RunSQL(Q, QStringLiteral("INSERT INTO Pris(ProduktKod, TmSPeriod, Pris1) VALUES (?,?,?)"),
           {QStringLiteral("ROS"), QStringLiteral("2011-010"), 12.5});
    EXPECT_FALSE(Q.Active());
    // ProduktKod is NOT NULL, so this insert must fail.
    const QString bad = QStringLiteral("INSERT INTO Pris(TmSPeriod) VALUES ('2011-011')");
    try {
        RunSQL(Q, bad);
        FAIL() << "NOT NULL violation accepted";
    } catch (const DbError &e) {
        EXPECT_EQ(e.sql(), bad);
        EXPECT_FALSE(e.message().isEmpty());
    }
    // The failed SQL stays on the dataset as well as in the error.
    EXPECT_EQ(Q.SQL(), bad);
    EXPECT_FALSE(Q.Active());
}

TEST_F(SqlHelpersTest, OpenSqlAndReopen)
{
    OpenSQL(Q, QStringLiteral("SELECT * FROM Pris WHERE ProduktKod=? ORDER BY TmSPeriod"),
            {QStringLiteral("ROS")});
    EXPECT_TRUE(Q.Active());
    EXPECT_TRUE(Q.IsEmpty()) << "no rows: open and empty";
    // COLLATE NOCASE makes 'ros' match 'ROS' while TULP does not, so the reopened query holds two
    // rows. An open query shows none of them until it is rerun.
    conn.execute(QStringLiteral("INSERT INTO Pris(ProduktKod, TmSPeriod) VALUES ('ros','2011-002'),"
                                "('ROS','2011-001'),('TULP','2011-001')"));
    EXPECT_TRUE(Q.IsEmpty());
    ReopenQuery(Q);
    EXPECT_EQ(Q.RecordCount(), 2);
    EXPECT_EQ(Q.RecNo(), 1);
    EXPECT_EQ(Q.FieldByName(QStringLiteral("TmSPeriod")).AsString(), QStringLiteral("2011-001"));
    // A failed open leaves the dataset closed, not holding its earlier rows.
    EXPECT_THROW(OpenSQL(Q, QStringLiteral("SELECT * FROM Saknas")), DbError);
    EXPECT_FALSE(Q.Active());
}

} // namespace brumeo::test
