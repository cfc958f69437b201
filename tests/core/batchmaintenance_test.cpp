#include "core/rules/batchmaintenance.h"

#include "core/model/planmodel.h"
#include "tests/support/dbrows.h"
#include "tests/support/fixtureplan.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

// Two house groups whose batches are numbered with gaps and out of time
// order; the crop ROS exists in both groups.
class BatchMaintenanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *group : {"1", "2"})
            plan_.AddHouseGroup(QString::fromLatin1(group));
        plan_.AddCrop({.HGrupp = "1", .IDK = "ROS"});
        plan_.AddCrop({.HGrupp = "2", .IDK = "ROS"});
        plan_.AddCrop({.HGrupp = "1", .IDK = "AAA"});
        plan_.AddCrop({.HGrupp = "2", .IDK = "TUL"});
    }
    int Batch(const char *group, const char *crop, int rnum, const char *start, const char *end,
              double utfall = 100)
    {
        return plan_.AddBatch({.HGrupp = QString::fromLatin1(group),
                               .IDK = QString::fromLatin1(crop),
                               .Rnum = rnum,
                               .TmSStart = QString::fromLatin1(start),
                               .TmSSlut = QString::fromLatin1(end),
                               .Utfall = utfall});
    }
    void Loss(const char *group, const char *crop, int radNr, double svinn)
    {
        plan_.Insert(QStringLiteral("ArbRad"),
                     {{"HGrupp", group}, {"IDK", crop}, {"RadNr", radNr}, {"Svinn", svinn}});
    }
    QVariant Column(const char *column, int recnum)
    {
        return plan_.Conn().queryValue(
            QStringLiteral("SELECT %1 FROM Omg WHERE Recnum=?").arg(QLatin1String(column)),
            {recnum});
    }

    test::FixturePlan plan_;
};

TEST_F(BatchMaintenanceTest, SortNumbersAllBatchesByGroupIdentifierAndCrop)
{
    const int a = Batch("2", "TUL", 3, "2011-005", "2011-020");
    const int b = Batch("1", "ROS", 7, "2011-030", "2011-040");
    const int c = Batch("1", "ROS", 20, "2011-010", "2011-030");
    const int d = Batch("2", "TUL", 21, "2011-001", "2011-020");
    const int e = Batch("1", "AAA", 40, "2011-010", "2011-030");
    // A record number beyond 16 bits is kept in full.
    plan_.Conn().execute(QStringLiteral("UPDATE Omg SET Recnum=70000 WHERE Recnum=?"), {e});

    EXPECT_EQ(SortBatchesChronologically(plan_.Conn()), 5);

    EXPECT_EQ(Column("Rnum", 70000).toInt(), 1);
    EXPECT_EQ(Column("Rnum", c).toInt(), 2);
    EXPECT_EQ(Column("Rnum", b).toInt(), 3);
    EXPECT_EQ(Column("Rnum", d).toInt(), 4);
    EXPECT_EQ(Column("Rnum", a).toInt(), 5);
    EXPECT_EQ(BatchSortTable[1].Recnum, 70000);
    EXPECT_EQ(BatchSortTable[1].HGrupp, QStringLiteral("1"));
    EXPECT_EQ(BatchSortTable[1].IDK, QStringLiteral("AAA"));
    EXPECT_EQ(BatchSortTable[5].Nr, 5);
    EXPECT_EQ(BatchSortTable[5].Recnum, a);
}

TEST_F(BatchMaintenanceTest, SortRefusesMoreBatchesThanTheTableHoldsBeforeChangingAny)
{
    plan_.Conn().execute(
        QStringLiteral(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) "
            "INSERT INTO Omg (HGrupp, IDK, Rnum, ID) SELECT ?, ?, ? - x, printf('%05d', x) "
            "FROM n"),
        {12001, QStringLiteral("1"), QStringLiteral("ROS"), 20000});
    const QStringList before =
        test::ColumnTexts(plan_.Conn(), QStringLiteral("SELECT Rnum FROM Omg ORDER BY Recnum"));

    EXPECT_THROW(SortBatchesChronologically(plan_.Conn()), ModelError);
    EXPECT_EQ(
        test::ColumnTexts(plan_.Conn(), QStringLiteral("SELECT Rnum FROM Omg ORDER BY Recnum")),
        before);
}

TEST_F(BatchMaintenanceTest, SoldPer1000FollowsTheLossesOfTheBatchsOwnCropAndTheOutcome)
{
    // ROS of lane 1 loses 10 percent, ROS of lane 2 (the same key in
    // another house group) 20 percent: each batch takes its own crop's rows,
    // 900 and 800 sold per 1000 started.
    Loss("1", "ROS", 1, 10);
    Loss("1", "ROS", 2, 0);
    Loss("2", "ROS", 1, 20);
    const int rosOne = Batch("1", "ROS", 7, "2011-010", "2011-030", 100);
    const int rosTwo = Batch("2", "ROS", 8, "2011-010", "2011-030", 100);
    // TUL has no work rows: share 1000. It shares its number with a ROS
    // batch, and each keeps its own value.
    const int tul = Batch("2", "TUL", 7, "2011-010", "2011-030", 100);
    // TUL has no crop in lane 1 (a plan stored before the tables were
    // bound): that batch is passed over, and counted.
    plan_.Conn().execute(QStringLiteral("PRAGMA foreign_keys=OFF"));
    const int stray = Batch("1", "TUL", 9, "2011-010", "2011-030", 100);
    plan_.Conn().execute(QStringLiteral("PRAGMA foreign_keys=ON"));
    plan_.Conn().execute(QStringLiteral("UPDATE Omg SET NoSoldTotalt=123 WHERE Recnum=?"), {stray});

    const SoldPer1000Result first = RecomputeSoldPer1000(plan_.Conn());
    EXPECT_EQ(first.Written, 3);
    EXPECT_EQ(first.PassedOver, 1);
    EXPECT_DOUBLE_EQ(Column("NoSoldTotalt", rosOne).toDouble(), 900);
    EXPECT_DOUBLE_EQ(Column("NoSoldTotalt", rosTwo).toDouble(), 800);
    EXPECT_DOUBLE_EQ(Column("NoSoldTotalt", tul).toDouble(), 1000);
    EXPECT_DOUBLE_EQ(Column("NoSoldTotalt", stray).toDouble(), 123);

    EXPECT_EQ(RecomputeSoldPer1000(plan_.Conn()).Written, 0)
        << "unchanged batches are not written again";
    plan_.Conn().execute(QStringLiteral("UPDATE Omg SET Utfall=50 WHERE Recnum=?"), {tul});
    plan_.Conn().execute(QStringLiteral("UPDATE Omg SET Utfall=95 WHERE Recnum=?"), {rosOne});
    EXPECT_EQ(RecomputeSoldPer1000(plan_.Conn()).Written, 2);
    EXPECT_DOUBLE_EQ(Column("NoSoldTotalt", tul).toDouble(), 500);
    EXPECT_DOUBLE_EQ(Column("NoSoldTotalt", rosOne).toDouble(), 855);
}

} // namespace
} // namespace brumeo
