/*
 * Tests a watch over chosen tables and columns, optionally with a condition written against new.
 * and old. values, that calls back once per reported row. The fixture holds two houses and group
 * '1' with both houses as members. It watches Hus (Namn, YtaN only when it shrinks, and Saknas),
 * HusGHus (HusGID, with the third member false), and a table Saknas. The tests cover how many
 * calls each statement causes and whether a transaction is open, the work deferred to the outer
 * commit, a throwing callback, taking a watch off, and a watch whose creation is refused.
 */
#include "platform/db/changewatch.h"

#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "tests/platform/db/dbfixture.h"

#include <stdexcept>

namespace brumeo::test {
namespace {

// Houses watched for their names, a smaller net area and houses made or
// deleted; the group members for their group, which follows a renamed
// group through the relation's cascade.
class ChangeWatchTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base setup comes first for the connection and schema. The rows are written before
        // the watch exists, so they cause no calls.
        DbTest::SetUp();
        addHouse(1, QStringLiteral("A"), 100);
        addHouse(2, QStringLiteral("B"), 200);
        conn.execute(QStringLiteral("INSERT INTO HusGrupp(ID) VALUES ('1')"));
        conn.execute(QStringLiteral("INSERT INTO HusGHus(HusGID, HusNr) VALUES ('1', 1), ('1', 2)"));
        watch = std::make_unique<ChangeWatch>(
            conn, QStringLiteral("test"),
            std::vector<WatchedTable>{
                {QStringLiteral("Hus"),
                 {{"Namn"}, {"YtaN", "IFNULL(new.YtaN, 0) < IFNULL(old.YtaN, 0)"}, {"Saknas"}}},
                {QStringLiteral("HusGHus"), {{"HusGID"}}, false},
                {QStringLiteral("Saknas"), {{"X"}}},
            },
            [this] {
                ++changes;
                // Once any call runs with no transaction open, this stays false for the rest of
                // the test.
                inTransaction = inTransaction && conn.transactionDepth() > 0;
            });
    }

    int changes = 0;
    bool inTransaction = true;
    std::unique_ptr<ChangeWatch> watch;
};

TEST_F(ChangeWatchTest, RowsMadeDeletedOrGivenAnotherWatchedValueAreTold)
{
    struct Case {
        const char *sql;
        int changes;
    };
    // The cases share one database and run in order, so earlier rows persist. House 3 from the
    // first case is one of the three rows the last case deletes. Setting YtaN from NULL to 50 is
    // not smaller, and the NULL write counts because 0 < 50.
    const Case cases[] = {
        {"INSERT INTO Hus(Nr, ID, YtaN) VALUES (3, 'C', 10)", 1},
        {"UPDATE Hus SET Namn = Namn", 0},
        {"UPDATE Hus SET Namn = 'Nytt' WHERE Nr = 1", 1},
        {"UPDATE Hus SET YtaN = YtaN + 1", 0},                // larger: not counted
        {"UPDATE Hus SET YtaN = 50 WHERE Nr <= 2", 2},        // smaller
        {"UPDATE Hus SET YtaN = NULL WHERE Nr = 1", 1},       // none counts as 0
        {"UPDATE Hus SET Skala = 5", 0},                      // not watched
        {"UPDATE HusGrupp SET ID = '2'", 2},                  // both members follow
        {"DELETE FROM HusGHus", 0},                           // its rows are not watched
        {"DELETE FROM Hus", 3},                               // emptied at once: each row
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        // Reset per case so each count covers only that statement.
        changes = 0;
        conn.execute(QString::fromUtf8(c.sql));
        EXPECT_EQ(changes, c.changes);
    }
    EXPECT_TRUE(inTransaction) << "every row write runs inside a transaction";
}

TEST_F(ChangeWatchTest, AWriteOutsideATransactionHasOneOfItsOwnForTheWorkAtItsCommit)
{
    QStringList done;
    // The old watch is removed first: the new one has the same name, and trigger names are formed
    // from it, as the last test shows.
    watch.reset();
    watch = std::make_unique<ChangeWatch>(conn, QStringLiteral("test"),
                                          std::vector<WatchedTable>{{QStringLiteral("Hus"), {}}},
                                          [&] {
                                              conn.atOuterCommit([&] { done << "before"; },
                                                                 [&] { done << "after"; });
                                          });
    // No transaction is open here, yet both hooks run, and the depth is back to 0 afterwards.
    conn.execute(QStringLiteral("INSERT INTO Hus(Nr, ID) VALUES (3, 'C')"));
    EXPECT_EQ(done, QStringList({"before", "after"}));
    EXPECT_EQ(conn.transactionDepth(), 0);
    // A write that fails commits nothing and does nothing at a commit.
    done.clear();
    // A second house with Nr 3 is refused; the hooks stay untouched and the count stays at 3.
    EXPECT_THROW(conn.execute(QStringLiteral("INSERT INTO Hus(Nr, ID) VALUES (3, 'D')")), DbError);
    EXPECT_TRUE(done.isEmpty());
    EXPECT_EQ(count(QStringLiteral("Hus")), 3);
    // Inside a caller's transaction the work waits for its commit.
    {
        Transaction tx(conn);
        conn.execute(QStringLiteral("INSERT INTO Hus(Nr, ID) VALUES (4, 'D')"));
        EXPECT_TRUE(done.isEmpty());
        tx.commit();
    }
    EXPECT_EQ(done, QStringList({"before", "after"}));
}

TEST_F(ChangeWatchTest, ACallbackThatFailsFailsTheStatementWithItsText)
{
    watch.reset();
    watch = std::make_unique<ChangeWatch>(
        conn, QStringLiteral("test"), std::vector<WatchedTable>{{QStringLiteral("Hus"), {}}},
        [] { throw std::runtime_error("nej"); });
    try {
        conn.execute(QStringLiteral("INSERT INTO Hus(Nr, ID) VALUES (3, 'C')"));
        ADD_FAILURE() << "the insert went through";
    } catch (const DbError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("nej"))) << error.message().toStdString();
    }
    // Still 2, so the refused insert left no row.
    EXPECT_EQ(count(QStringLiteral("Hus")), 2);
}

TEST_F(ChangeWatchTest, AWatchTakenOffTellsNothingMore)
{
    watch.reset();
    conn.execute(QStringLiteral("INSERT INTO Hus(Nr, ID) VALUES (3, 'C')"));
    EXPECT_EQ(changes, 0);
    // Taking the watch off leaves no temp objects behind.
    EXPECT_EQ(conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master")).toInt(), 0);
}

TEST_F(ChangeWatchTest, AWatchTheDatabaseRefusesLeavesNothingBehind)
{
    // A trigger of the name the new watch gives its delete trigger is there
    // already: the database refuses that one, after the insert trigger.
    conn.execute(QStringLiteral("CREATE TEMP TRIGGER brumeo_watch_other_Hus_delete AFTER DELETE "
                                "ON main.Hus BEGIN SELECT 1; END"));
    const auto temp = [&] {
        return conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master")).toInt();
    };
    // Counts the pre-made trigger, so this comparison shows that the refused watch removed its own
    // insert trigger.
    const int before = temp();
    int told = 0;
    EXPECT_THROW(ChangeWatch(conn, QStringLiteral("other"),
                             std::vector<WatchedTable>{{QStringLiteral("Hus"), {}}},
                             [&] { ++told; }),
                 DbError);
    EXPECT_EQ(temp(), before);
    EXPECT_EQ(conn.transactionDepth(), 0);
    conn.execute(QStringLiteral("INSERT INTO Hus(Nr, ID) VALUES (3, 'C')"));
    EXPECT_EQ(told, 0);
    // The watch from SetUp still reports the insert.
    EXPECT_EQ(changes, 1) << "the watch set before still tells";
}

} // namespace
} // namespace brumeo::test
