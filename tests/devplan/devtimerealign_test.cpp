#include "devplan/rules/devtimerealign.h"

#include "platform/db/dberror.h"
#include "tests/devplan/rangelanes_fixture.h"

namespace brumeo::test {
namespace {

class RealignTest : public RangeLanesTest {
protected:
    void SetUp() override
    {
        RangeLanesTest::SetUp();
        // Week 2019-29 runs from Monday 2019-196 to Sunday 2019-202; lane 2
        // has other times for the same crop code and week.
        AddDevRow("1", "2019-29", 70, 7, 28);
        AddDevRow("1", "2019-30", 63, 7, 21);
        AddDevRow("2", "2019-29", 50, 5, 20);
        AddDevRow("2", "2019-30", 50, 5, 20);
    }
};

TEST_F(RealignTest, ABatchIsMovedBackFromItsEndByTheRowOfItsHarvestWeek)
{
    const int batch = AddBatch("1", "2019-150", "2019-200");
    const int other = AddBatch("2", "2019-150", "2019-200");
    const QStringList lane2 = LaneState("2");
    const RealignReport report = RealignBatch(plan.Conn(), batch, true);
    EXPECT_EQ(report.Realigned, 1);
    EXPECT_TRUE(RealignMessage(report).isEmpty());
    EXPECT_EQ(BatchText(batch, "TmSStart"), "2019-130");
    EXPECT_EQ(BatchText(batch, "TmSUtv0"), "2019-130");
    EXPECT_EQ(BatchText(batch, "TmSDel1"), "2019-137");
    EXPECT_EQ(BatchText(batch, "TmSSdel1"), "19137");
    EXPECT_EQ(BatchText(batch, "TmSDel2"), "2019-158");
    EXPECT_EQ(BatchText(batch, "TmSBel1b"), "2019-137");
    EXPECT_EQ(BatchText(batch, "TmSSlut"), "2019-200");
    EXPECT_EQ(BatchText(batch, "ID"), QStringLiteral("19130·19200"));
    EXPECT_EQ(BatchText(batch, "UtvTid"), "70");
    EXPECT_EQ(BatchText(batch, "BkTid"), "28");
    EXPECT_EQ(RowTimes(batch), QStringList({"2019-130", "2019-137", "2019-158", "2019-200"}));
    EXPECT_EQ(LaneState("2"), lane2);
    EXPECT_EQ(BatchText(other, "TmSStart"), "2019-150");
}

// The realignment gives every batch a first and a second move: a batch
// with fewer moves gets more phases, each keeping its houses in its new
// slot range (a phase starting at a move the batch had keeps that move's
// houses at its new time), and a house its phase has no room for is named.
TEST_F(RealignTest, MovesTheRealignmentAddsKeepEachPhasesHouses)
{
    for (const char *id : {"A", "B", "C", "D"})
        plan.AddHouse({.ID = QString::fromLatin1(id)});
    DataModule3->ReadAccessData();
    struct Case {
        const char *del1, *del2;
        const char *hval;    // before
        const char *stored;  // HVal|HusVal0|HusVal1|HusVal2|Till after
        const char *leftOut; // the report's note
    };
    const Case cases[] = {
        // One phase: its first two houses stay in phase 1.
        {"", "", "1 2 3 0 0 0 0 0 0 0 0 0 0 0 0 0 ", "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0|A   B|||0 1",
         ": Fas 1 har nu plats för 2 hus. Togs bort ur fasen: C."},
        // Two phases: phase 2 starts at the first move, now a day earlier.
        {"2019-140", "", "1 0 0 0 2 3 0 0 0 0 0 0 0 0 0 0 ",
         "1 0 2 3 0 0 0 0 0 0 0 0 0 0 0 0|A|B   C||0 2 3", ""},
        // Three phases already: nothing of the houses is touched.
        {"2019-140", "2019-160", "1 0 2 0 3 0 0 0 0 0 0 0 0 0 0 0 ",
         "1 0 2 0 3 0 0 0 0 0 0 0 0 0 0 0|||old|", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hval);
        const int batch = plan.AddBatch({.HGrupp = QStringLiteral("1"),
                                         .IDK = QStringLiteral("ROS"),
                                         .TmSStart = QStringLiteral("2019-150"),
                                         .TmSSlut = QStringLiteral("2019-200"),
                                         .TmSDel1 = QString::fromLatin1(c.del1),
                                         .TmSDel2 = QString::fromLatin1(c.del2),
                                         .HVal = QString::fromLatin1(c.hval),
                                         .RowTimes = {"2019-150", "2019-160", "2019-170"}});
        plan.Conn().execute(QStringLiteral("UPDATE Omg SET HusVal2='old' WHERE Recnum=?"), {batch});
        const RealignReport report = RealignBatch(plan.Conn(), batch, true);
        EXPECT_EQ(BatchText(batch, "TmSDel1") + u' ' + BatchText(batch, "TmSDel2"),
                  QStringLiteral("2019-137 2019-158"));
        EXPECT_EQ(BatchText(batch, "trim(HVal)||'|'||ifnull(HusVal0,'')||'|'||ifnull(HusVal1,'')"
                                   "||'|'||ifnull(HusVal2,'')||'|'||ifnull(Till,'')"),
                  QString::fromUtf8(c.stored));
        const QString leftOut = *c.leftOut ? QStringLiteral("ROS ") + BatchText(batch, "ID")
                                                 + QString::fromUtf8(c.leftOut)
                                           : QString();
        EXPECT_EQ(report.HousesLeftOut.join(u'\n'), leftOut);
        EXPECT_EQ(RealignMessage(report), leftOut);
    }
}

// Both moves of the table in one period: the second is closed up, as a
// move typed twice is, and the phase after it keeps its houses (the one
// between them holds no period); row 3 keeps its time. A table whose
// gutters come before the germination chamber ends would give the moves
// out of order: refused by the plan's database, naming the batch, with
// nothing written.
TEST_F(RealignTest, MovesInOnePeriodCloseUpAndMovesOutOfOrderAreRefused)
{
    for (const char *id : {"A", "B", "C"})
        plan.AddHouse({.ID = QString::fromLatin1(id)});
    DataModule3->ReadAccessData();
    AddDevRow("1", "2019-31", 70, 14, 14);
    AddDevRow("1", "2019-32", 70, 21, 7);
    const auto batch = [this](const char *Slut) {
        return plan.AddBatch({.HGrupp = QStringLiteral("1"),
                              .IDK = QStringLiteral("ROS"),
                              .TmSStart = QStringLiteral("2019-150"),
                              .TmSSlut = QString::fromLatin1(Slut),
                              .TmSDel1 = QStringLiteral("2019-160"),
                              .TmSDel2 = QStringLiteral("2019-180"),
                              .HVal = QStringLiteral("1 0 2 0 3 0 0 0 0 0 0 0 0 0 0 0 "),
                              .RowTimes = {"2019-150", "2019-160", "2019-180"}});
    };
    const int oneWeek = batch("2019-210");
    EXPECT_EQ(RealignBatch(plan.Conn(), oneWeek, false).Realigned, 1);
    EXPECT_EQ(BatchText(oneWeek, "TmSDel1") + u'|' + BatchText(oneWeek, "TmSDel2"),
              QStringLiteral("2019-154|"));
    EXPECT_EQ(BatchText(oneWeek, "trim(HVal)||'|'||HusVal0||'|'||HusVal1"),
              QStringLiteral("1 0 0 0 3 0 0 0 0 0 0 0 0 0 0 0|A|C"));
    EXPECT_EQ(RowTimes(oneWeek), QStringList({"2019-140", "2019-154", "2019-154"}));

    const int outOfOrder = batch("2019-217");
    const QStringList before = RowTimes(outOfOrder);
    try {
        RealignBatch(plan.Conn(), outOfOrder, false);
        ADD_FAILURE() << "not refused";
    } catch (const DbError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Omgång ROS (bana 1) 19147·19217: Flytt 2 "
                                                  "2019-154 ligger inte efter Flytt 1 2019-168."));
    }
    EXPECT_EQ(BatchText(outOfOrder, "TmSStart") + u'|' + BatchText(outOfOrder, "TmSDel1"),
              QStringLiteral("2019-150|2019-160"));
    EXPECT_EQ(RowTimes(outOfOrder), before);
}

TEST_F(RealignTest, TheLpFormLeavesTheDayCountsAndASundayTakesTheNextWeek)
{
    // 2019-202 is a Sunday: week 2019-30's row (63 days).
    const int batch = AddBatch("1", "2019-150", "2019-202", {"2019-150", "2019-160"});
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET UtvTid=1, BkTid=2 WHERE Recnum=?"), {batch});
    RealignBatch(plan.Conn(), batch, false);
    EXPECT_EQ(BatchText(batch, "TmSStart"), "2019-139");
    EXPECT_EQ(BatchText(batch, "UtvTid"), "1");
    EXPECT_EQ(BatchText(batch, "BkTid"), "2");
    // Two rows only: they get the start and the first move.
    EXPECT_EQ(RowTimes(batch), QStringList({"2019-139", "2019-146"}));
}

TEST_F(RealignTest, BatchesThatWouldLeaveTheAxisAreNamedAndTheOthersRealigned)
{
    plan.Conn().execute(QStringLiteral("UPDATE UtvTidRad SET UtvTid=210 WHERE HGrupp='1' AND"
                                       " TmSTPkt='2019-30'"));
    const int early = AddBatch("1", "2019-150", "2019-202"); // 202 - 210 is before the axis
    const int fine = AddBatch("1", "2019-150", "2019-200");
    const QString earlyState = BatchText(early, "TmSStart") + RowTimes(early).join(',');
    const RealignReport report = RealignLaneBatches(plan.Conn(), QStringLiteral("1"));
    EXPECT_EQ(report.Realigned, 1);
    EXPECT_EQ(report.OffAxis, QStringList({QStringLiteral("ROS ") + BatchText(early, "ID")}));
    EXPECT_TRUE(RealignMessage(report).contains(QStringLiteral("utanför tidsaxeln")));
    EXPECT_EQ(BatchText(early, "TmSStart") + RowTimes(early).join(','), earlyState);
    EXPECT_EQ(BatchText(fine, "TmSStart"), "2019-130");
}

TEST_F(RealignTest, ALaneBatchWithoutARowStopsTheWholeRealignmentWithNothingChanged)
{
    AddBatch("1", "2019-150", "2019-200");
    // Sunday 27 October: harvest week 2019-44, which has no row.
    const int missing = AddBatch("1", "2019-250", "2019-300");
    const QStringList before = LaneState("1");
    const RealignReport report = RealignLaneBatches(plan.Conn(), QStringLiteral("1"));
    EXPECT_EQ(LaneState("1"), before);
    EXPECT_EQ(report.MissingRow, QStringLiteral("ROS ") + BatchText(missing, "ID"));
    EXPECT_EQ(RealignMessage(report),
              QString::fromUtf8("Utvecklingstidsrad saknas för skördevecka 2019-44 (ROS ")
                  + BatchText(missing, "ID") + QStringLiteral(")."));
    // A single batch without a row likewise.
    EXPECT_FALSE(RealignBatch(plan.Conn(), missing, true).MissingRow.isEmpty());
}

TEST_F(RealignTest, SynchronisingAWeekTouchesOnlyTheLanesBatchesEndingSundayToSaturday)
{
    const int sunday = AddBatch("1", "2019-150", "2019-195");
    const int saturday = AddBatch("1", "2019-150", "2019-201");
    const int after = AddBatch("1", "2019-150", "2019-202");
    AddBatch("2", "2019-150", "2019-200");
    const QStringList lane2 = LaneState("2");
    const RealignReport report =
        SyncWeekBatches(plan.Conn(), QStringLiteral("1"), QStringLiteral("ROS"),
                        QStringLiteral("2019-29"), DevTimes{70, 7, 28});
    EXPECT_EQ(report.Realigned, 2);
    EXPECT_EQ(BatchText(sunday, "TmSStart"), "2019-125");
    EXPECT_EQ(BatchText(saturday, "TmSStart"), "2019-131");
    EXPECT_EQ(BatchText(after, "TmSStart"), "2019-150");
    EXPECT_EQ(LaneState("2"), lane2);
}

TEST_F(RealignTest, TheRecountStoresOnlyCountsThatDiffer)
{
    const int wrong = AddBatch("1", "2019-130", "2019-200", {"2019-130", "2019-137", "2019-158"});
    const int right = AddBatch("1", "2019-130", "2019-200", {"2019-130", "2019-137", "2019-158"});
    const int noRow3 = AddBatch("1", "2019-130", "2019-200", {"2019-130"});
    const int other = AddBatch("2", "2019-130", "2019-200", {"2019-130", "2019-137", "2019-158"});
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET UtvTid=70, BkTid=28 WHERE Recnum=?"), {right});
    EXPECT_EQ(RecountLaneDayCounts(plan.Conn(), QStringLiteral("1")), 1);
    EXPECT_EQ(BatchText(wrong, "UtvTid") + "/" + BatchText(wrong, "BkTid"), "70/28");
    EXPECT_EQ(BatchText(noRow3, "BkTid"), "");
    EXPECT_EQ(BatchText(other, "BkTid"), "");
}

// A weekly plan counts the days between the weeks' Mondays, as the batch's
// own post rule does: eight weeks are 56 days, not 8.
TEST_F(RealignTest, TheRecountOfAWeeklyPlanCountsDays)
{
    const int perYear = Gnd.PeriodsPerYear;
    Gnd.PeriodsPerYear = 53;
    const int batch = AddBatch("1", "2026-012", "2026-020", {"2026-012", "2026-013", "2026-015"});
    EXPECT_EQ(RecountLaneDayCounts(plan.Conn(), QStringLiteral("1")), 1);
    Gnd.PeriodsPerYear = perYear;
    EXPECT_EQ(BatchText(batch, "UtvTid") + "/" + BatchText(batch, "BkTid"), "56/21");
}

} // namespace
} // namespace brumeo::test
