/*
 * Tests of the lane range commands, each run on lane 1's crop over a plan where lane 1 holds two
 * batches and lane 2 one matching batch. Each command takes the connection, the lane's crop key or
 * group and period bounds, writes the batches in range and returns how many it changed, or a false
 * or empty result when refused. Refusals leave a message and leave the lane's rows as they were.
 * TearDown compares lane 2 with its state after SetUp, so every test must also leave lane 2
 * untouched.
 */
#include "devplan/rules/batchrangeupdates.h"

#include "core/time/periodmessages.h"
#include "platform/db/dberror.h"
#include "tests/devplan/rangelanes_fixture.h"

namespace brumeo::test {
namespace {

class RangeUpdateTest : public RangeLanesTest {
protected:
    void SetUp() override
    {
        RangeLanesTest::SetUp();
        // first spans 2019-100..2019-150 and second 2019-130..2019-180, so the two overlap: a
        // range test can catch one batch by start and both by end.
        first = AddBatch("1", "2019-100", "2019-150", {"2019-100", "2019-110", "2019-120"});
        second = AddBatch("1", "2019-130", "2019-180", {"2019-130", "2019-140", "2019-150"});
        AddBatch("2", "2019-100", "2019-150", {"2019-100", "2019-110", "2019-120"});
        // Taken after all three batches exist, so TearDown catches any write a lane 1 command lets
        // through to lane 2.
        lane2 = LaneState("2");
    }
    void TearDown() override { EXPECT_EQ(LaneState("2"), lane2); }

    int first = 0, second = 0;
    QStringList lane2;
};

TEST_F(RangeUpdateTest, MarketLimitsAndPriceGroupsGoToTheRangeOfTheLanesCrop)
{
    // The range runs from the earliest batch end (first's 150) to the latest (second's 180).
    const std::optional<PeriodRange> ends = CropEndRange(plan.Conn(), Lane1);
    ASSERT_TRUE(ends);
    EXPECT_EQ(ends->From, "2019-150");
    EXPECT_EQ(ends->To, "2019-180");
    // A range over the ends catches both batches, so 2 is returned and each gets min 2 and max 5.
    EXPECT_EQ(SetRangeMarketLimits(plan.Conn(), Lane1, ends->From, ends->To, 2, 5), 2);
    EXPECT_EQ(BatchText(first, "MarknMin") + "/" + BatchText(second, "MarknMax"), "2/5");
    // A price group typed with a quote is stored as typed; the range is by
    // start.
    const QString typed = QStringLiteral("P'1; DROP TABLE Omg");
    // Starts 100 and 130 against 120..140: only second's 130 falls inside, so 1.
    EXPECT_EQ(SetRangePriceGroup(plan.Conn(), Lane1, "2019-120", "2019-140", typed), 1);
    EXPECT_EQ(BatchText(second, "IDP"), typed);
    EXPECT_EQ(BatchText(first, "IDP"), "");
}

TEST_F(RangeUpdateTest, ARangeEndThatIsNoPeriodRefusesWithNothingWritten)
{
    const QStringList before = LaneState("1");
    // Both calls refuse before writing, which the unchanged lane state below checks; each refusal
    // adds one message.
    EXPECT_FALSE(SetRangeMarketLimits(plan.Conn(), Lane1, "2019-1", "2019-180", 1, 2));
    EXPECT_FALSE(SetRangePriceGroup(plan.Conn(), Lane1, "    -   ", "2019-180", "X"));
    EXPECT_EQ(LaneState("1"), before);
    ASSERT_EQ(messages.Count(), 2);
    EXPECT_EQ(messages.Last().text, UndefinedPeriodMessage());
}

TEST_F(RangeUpdateTest, LightingRunsFromRowTwoToTheEndAndProductGoesToEveryBatch)
{
    // A batch with a single row has no row two to take the lighting start from.
    const int noRow2 = AddBatch("1", "2019-200", "2019-250", {"2019-200"});
    EXPECT_EQ(SetCropLighting(plan.Conn(), Lane1), 3);
    // first's lighting begins at its second row's time and ends at the batch end.
    EXPECT_EQ(BatchText(first, "TmSBel1b") + "/" + BatchText(first, "TmSBel1s"),
              "2019-110/2019-150");
    // With no row two the begin stays empty while the end is still set, and the batch is still
    // counted in the 3.
    EXPECT_EQ(BatchText(noRow2, "TmSBel1b") + "/" + BatchText(noRow2, "TmSBel1s"), "/2019-250");
    EXPECT_EQ(SetCropProduct(plan.Conn(), Lane1, QStringLiteral("P2")), 3);
    EXPECT_EQ(BatchText(noRow2, "IDP"), "P2");
}

TEST_F(RangeUpdateTest, PlantingMovesOnlyTheRowsOnTheOldPoint)
{
    // Row 4 also stands on the planting point; row 3 is elsewhere.
    const int batch =
        AddBatch("1", "2019-130", "2019-200", {"2019-130", "2019-137", "2019-160", "2019-158"});
    plan.Conn().execute(
        QStringLiteral("UPDATE Omg SET TmSDel1='2019-137', TmSDel2='2019-158' WHERE Recnum=?"),
        {batch});
    // Points a further row onto the planting point, so the expected row times show the two rows
    // sharing the point moving together.
    plan.Conn().execute(QStringLiteral("UPDATE OmgRad SET TmSTPkt='2019-158' WHERE OmgRnum=?"
                                       " AND RadNr=3"),
                        {batch});
    struct Case {
        int steps;
        const char *point;
        const char *bkTid;
    } cases[] = {{1, "2019-159", "29"}, {-1, "2019-158", "28"}};
    for (const Case &c : cases) {
        // A range of 200..200 matches this batch's end only, so first (ends 150) is not in range.
        const auto report = MoveRangePlanting(plan.Conn(), Lane1, "2019-200", "2019-200", c.steps, true);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->Moved, 1);
        EXPECT_EQ(BatchText(batch, "TmSDel2"), c.point);
        EXPECT_EQ(BatchText(batch, "BkTid"), c.bkTid);
        EXPECT_EQ(RowTimes(batch), QStringList({"2019-130", "2019-137", c.point, c.point}));
    }
    // first has no planting point, so nothing is written to it.
    EXPECT_EQ(BatchText(first, "TmSDel2"), "");
}

// A plan of weeks moves the planting by weeks, and the days to planting
// are counted from the days the weeks begin on, not from their numbers.
class WeekPlanRangeTest : public RangeLanesTest {
protected:
    void SetUp() override { Build(53); }
};

TEST_F(WeekPlanRangeTest, DaysToThePlantingMovedAreCountedFromItsWeeks)
{
    const int batch = AddBatch("1", "2019-010", "2019-020", {"2019-010", "2019-011", "2019-012"});
    plan.Conn().execute(
        QStringLiteral("UPDATE Omg SET TmSDel1='2019-011', TmSDel2='2019-012' WHERE Recnum=?"),
                        {batch});
    // In a week plan the step is one week: 012 becomes 013, and BkTid 21 is three weeks of 7 days
    // from the start week 010.
    const auto report = MoveRangePlanting(plan.Conn(), Lane1, "2019-020", "2019-020", 1, true);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->Moved, 1);
    EXPECT_EQ(BatchText(batch, "TmSDel2"), "2019-013");
    EXPECT_EQ(BatchText(batch, "BkTid"), "21");
}

TEST_F(RangeUpdateTest, APlantingShiftOffTheAxisLeavesThatBatchAndNamesIt)
{
    const int early = AddBatch("1", "2019-001", "2019-050", {"2019-001"});
    plan.Conn().execute(
        QStringLiteral("UPDATE Omg SET TmSDel1='2019-003', TmSDel2='2019-005' WHERE Recnum=?"),
        {early});
    plan.Conn().execute(
        QStringLiteral("UPDATE Omg SET TmSDel1='2019-135', TmSDel2='2019-150' WHERE Recnum=?"),
        {second});
    const auto report =
        MoveRangePlanting(plan.Conn(), Lane1, "2019-001", "2019-365", -10, false);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->Moved, 1);
    EXPECT_EQ(report->OffAxis, QStringList({QStringLiteral("ROS ") + BatchText(early, "ID")}));
    // A batch without a planting point has nothing to move and is not named.
    const int unplanted = AddBatch("1", "2019-200", "2019-250", {"2019-200"});
    // Only the unplanted batch ends on 250, so the range holds nothing to move.
    const auto again = MoveRangePlanting(plan.Conn(), Lane1, "2019-250", "2019-250", 1, false);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Moved + again->OffAxis.size(), 0);
    EXPECT_EQ(BatchText(unplanted, "TmSDel2"), "");
    EXPECT_EQ(BatchText(early, "TmSDel2"), "2019-005");
    EXPECT_EQ(BatchText(second, "TmSDel2"), "2019-140");
}

// A planting moved onto the batch's first move breaks the rule of a batch's
// time points: the command is refused whole, naming the batch, and the
// batch moved before it is put back with its rows.
TEST_F(RangeUpdateTest, APlantingShiftThatBreaksABatchsMoveOrderMovesNothing)
{
    plan.Conn().execute(
        QStringLiteral("UPDATE Omg SET TmSDel1='2019-102', TmSDel2='2019-110' WHERE Recnum=?"),
        {first});
    plan.Conn().execute(
        QStringLiteral("UPDATE Omg SET TmSDel1='2019-155', TmSDel2='2019-160' WHERE Recnum=?"),
        {second});
    const QStringList rows = RowTimes(first);
    try {
        // first goes 110 to 105, still after its 102; second's 160 minus 5 is 155, the period of
        // its TmSDel1, so the whole command throws.
        MoveRangePlanting(plan.Conn(), Lane1, "2019-001", "2019-365", -5, false);
        ADD_FAILURE() << "not refused";
    } catch (const DbError &error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("Omgång ROS (bana 1) 19130·19180: Flytt 2 2019-155 är samma "
                                 "period som Flytt 1: fasen mellan dem skulle försvinna."));
    }
    EXPECT_EQ(BatchText(first, "TmSDel2") + "/" + BatchText(second, "TmSDel2"),
              "2019-110/2019-160");
    EXPECT_EQ(RowTimes(first), rows);
}

TEST_F(RangeUpdateTest, TheCropCodeChangeTakesTheRowsAndRefusesACodeOfNoCropOfTheLane)
{
    plan.AddCrop({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("VIN")});
    plan.AddCrop({.HGrupp = QStringLiteral("2"), .IDK = QStringLiteral("SOM")});
    const QStringList before = LaneState("1");
    // SOM is a crop of lane 2 and XYZ of no lane; both give the same refusal.
    for (const char *code : {"SOM", "XYZ"}) {
        messages.Clear();
        EXPECT_FALSE(ChangeRangeCropCode(plan.Conn(), "1", "ROS", QString::fromLatin1(code),
                                         "2019-001", "2019-365"));
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_EQ(messages.Last().text,
                  QStringLiteral("Kulturen %1 finns inte på denna bana.").arg(QLatin1String(code)));
    }
    EXPECT_EQ(LaneState("1"), before);
    // By start only second (130) lies in 120..140; its rows take the new code with it.
    EXPECT_EQ(ChangeRangeCropCode(plan.Conn(), "1", "ROS", "VIN", "2019-120", "2019-140"), 1);
    EXPECT_EQ(BatchText(second, "IDK"), "VIN");
    EXPECT_EQ(ColumnTexts(plan.Conn(),
                          QStringLiteral("SELECT IDK||':'||TmSTPkt FROM OmgRad WHERE OmgRnum=?"
                                         " ORDER BY RadNr"),
                          {second}),
              QStringList({"VIN:2019-130", "VIN:2019-140", "VIN:2019-150"}));
    EXPECT_EQ(BatchText(first, "IDK"), "ROS");
}

TEST_F(RangeUpdateTest, TheDialogsProposeTheCropsOwnBatchesAndEachProductOnce)
{
    plan.AddProduct(QStringLiteral("P1"));
    plan.AddProduct(QStringLiteral("P2"));
    const std::optional<PeriodRange> starts = CropStartRange(plan.Conn(), Lane1);
    ASSERT_TRUE(starts);
    // The range runs from the earliest batch start to the latest.
    EXPECT_EQ(starts->From + "/" + starts->To, "2019-100/2019-130");
    EXPECT_EQ(CropBatchStarts(plan.Conn(), Lane1), QStringList({"2019-100", "2019-130"}));
    EXPECT_EQ(ProductCodes(plan.Conn()), QStringList({"P1", "P2"}));
    const std::vector<CropKey> lane1 = LaneCrops(plan.Conn(), "1");
    ASSERT_EQ(lane1.size(), 1u);
    EXPECT_EQ(lane1[0].HGrupp + "/" + lane1[0].IDK, "1/ROS");
    // A crop key with no batches on the lane gives no range.
    EXPECT_FALSE(CropEndRange(plan.Conn(), CropKey{"1", "VIN"}));
}

} // namespace
} // namespace brumeo::test
