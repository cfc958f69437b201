// The fast area calculations on small plans with hand-computed areas: the
// pour into the chosen houses and the slack house, stages, the circular
// model, row spans, the area reduction, the lane capacities, and the
// batches a run reports and skips.
#include "area/calc/ytcalc.h"

#include "areafixture.h"
#include "core/db/maindatamodule.h"
#include "core/time/periods.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::AreaBatch;
using test::AreaFixture;
using test::RowSpec;

int Col(int Slot)
{
    return AreaFixture::Column(Slot);
}

// ---- Shared steps ------------------------------------------------------------------

TEST(CalcAntIHus, PlantsAlivePerRowByCropType)
{
    struct Case {
        int Type;
        std::vector<double> Svinn, Skord;
        std::vector<double> Alive;
        double StartAnt;
    };
    const Case cases[] = {
        {1, {10, 20}, {0, 0}, {900, 720}, 1},
        {3, {10, 20}, {0, 0}, {1000, 1000}, 1},
        // Backward from the harvest; 1250 / 1000 rounds to 1.
        {8, {10, 20, 0}, {0, 0, 5}, {1250, 1000, 1000}, 1},
        // The last row both loses and harvests: raised by its own loss.
        {8, {0, 50}, {0, 5}, {2000, 2000}, 2},
        // A row that loses everything gives 0 before it, not a division by 0.
        {8, {0, 100, 0}, {0, 0, 0}, {0, 1000, 1000}, 0},
        {0, {10}, {0}, {-1}, -1},
    };
    for (const Case &c : cases) {
        std::vector<WorkRowType> rows(c.Svinn.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            rows[i].Svinn = c.Svinn[i];
            rows[i].Skord = c.Skord[i];
            rows[i].AktAntal = -1;
        }
        double startAnt = -1;
        CalcAntIHus(static_cast<std::uint8_t>(c.Type), rows, startAnt);
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_DOUBLE_EQ(rows[i].AktAntal, c.Alive[i]) << "type " << c.Type << " row " << i + 1;
        EXPECT_DOUBLE_EQ(startAnt, c.StartAnt) << "type " << c.Type;
    }
}

TEST(StageSlots, FirstAndLastSlotOfEachStage)
{
    // {stages, stage, lane first, crop-form first, crop-form last}
    const int cases[][5] = {{1, 1, 0, 0, 9}, {2, 1, 0, 0, 3}, {2, 2, 4, 4, 9}, {3, 1, 0, 0, 1},
                            {3, 2, 2, 2, 3}, {3, 3, 4, 4, 9}, {4, 1, 0, 0, 1}, {4, 2, 2, 2, 2},
                            {4, 3, 3, 3, 4}, {4, 4, 5, 5, 9}};
    for (const auto &c : cases) {
        EXPECT_EQ(LaneStageSlots(c[0], c[1]).First, c[2]) << c[0] << "/" << c[1];
        EXPECT_EQ(LaneStageSlots(c[0], c[1]).Last, 9);
        EXPECT_EQ(CropFormStageSlots(c[0], c[1]).First, c[3]) << c[0] << "/" << c[1];
        EXPECT_EQ(CropFormStageSlots(c[0], c[1]).Last, c[4]) << c[0] << "/" << c[1];
    }
}

// ---- The crop-form calculation ------------------------------------------------------

struct SlackCase {
    double Need;
    double H1, H2, H3;
    double SlackArea;
};

class SlackHouse : public ::testing::TestWithParam<SlackCase> {};

// Houses 1 and 2 of 100 m2 are chosen; house 3 is the slack area.
TEST_P(SlackHouse, TakesWhatDoesNotFitAndIsSizedToItsPeak)
{
    const SlackCase c = GetParam();
    AreaFixture plan;
    plan.AddHouse(100);
    plan.AddHouse(100);
    plan.AddHouse(0);
    plan.AddCrop(QStringLiteral("K"), 2, {{}});
    plan.AddBatch({.StartSlot = 25,
                   .EndSlot = 25,
                   .Antal = c.Need / 1000,
                   .Rows = {{.Slot = 25}},
                   .Houses = {1, 2}});
    TYtCalc13Snabb(plan.State(), plan.Crops()).YtInKalk(true, 0);
    const CalcState &s = plan.State();
    EXPECT_DOUBLE_EQ(s.HouseUsedArea[1][Col(25)], c.H1);
    EXPECT_DOUBLE_EQ(s.HouseUsedArea[2][Col(25)], c.H2);
    EXPECT_DOUBLE_EQ(s.HouseUsedArea[3][Col(25)], c.H3);
    EXPECT_DOUBLE_EQ(Houses[3].YtaN, c.SlackArea);
    EXPECT_TRUE(IsCalcFlag(kCalcRun));
}

INSTANTIATE_TEST_SUITE_P(Needs, SlackHouse,
                         ::testing::Values(SlackCase{250, 100, 100, 50, 50},
                                           SlackCase{150, 100, 50, 0, 10}));

TEST(CropFormArea, SingleHouseKeepsItsNetAreaAndShowsTheOverflowAsBooked)
{
    AreaFixture plan;
    plan.AddHouse(100);
    plan.AddCrop(QStringLiteral("K"), 2, {{}});
    plan.AddBatch(
        {.StartSlot = 25, .EndSlot = 25, .Antal = 0.25, .Rows = {{.Slot = 25}}, .Houses = {1}});
    TYtCalc13Snabb(plan.State(), plan.Crops()).YtInKalk(true, 0);
    EXPECT_DOUBLE_EQ(plan.State().HouseUsedArea[1][Col(25)], 250);
    EXPECT_DOUBLE_EQ(Houses[1].YtaN, 100);
}

TEST(CropFormArea, RunningBatchGoesIntoBothTablesAndChosenBatchIntoItsOwn)
{
    AreaFixture plan;
    plan.AddHouse(1000);
    plan.AddHouse(0);
    plan.AddCrop(QStringLiteral("K"), 2, {{}});
    // Running at the plan start (slot 21), and starting later.
    const int running = plan.AddBatch(
        {.StartSlot = 15, .EndSlot = 30, .Antal = 0.1, .Rows = {{.Slot = 15}}, .Houses = {1}});
    const int later = plan.AddBatch(
        {.StartSlot = 25, .EndSlot = 30, .Antal = 0.2, .Rows = {{.Slot = 25}}, .Houses = {1}});
    ASSERT_EQ(BatchList[running].Status, 3);
    ASSERT_EQ(BatchList[later].Status, 4);
    TYtCalc13Snabb(plan.State(), plan.Crops()).YtInKalk(true, later);
    const CalcState &s = plan.State();
    for (int slot : {15, 21, 24}) {
        EXPECT_DOUBLE_EQ(s.HouseUsedArea[1][Col(slot)], 100) << slot;
        EXPECT_DOUBLE_EQ(s.HouseChartArea[1][Col(slot)], 100) << slot;
        EXPECT_DOUBLE_EQ(s.BatchHouseArea[1][Col(slot)], 0) << slot;
    }
    EXPECT_DOUBLE_EQ(s.HouseUsedArea[1][Col(27)], 300);
    EXPECT_DOUBLE_EQ(s.HouseChartArea[1][Col(27)], 100);
    EXPECT_DOUBLE_EQ(s.BatchHouseArea[1][Col(27)], 200);
    // The chosen batch's need from its first period on.
    EXPECT_DOUBLE_EQ(s.GMResult.BatchAreaSeries[0], 200);
    EXPECT_DOUBLE_EQ(s.GMResult.BatchAreaSeries[5], 200);
    EXPECT_DOUBLE_EQ(s.GMResult.BatchAreaSeries[6], 0);
}

TEST(CropFormArea, CircularModelFoldsPeriodsPastThePlanEndToItsStart)
{
    for (bool linear : {true, false}) {
        AreaFixture plan;
        Gnd.Linjar = linear;
        plan.AddHouse(1000);
        plan.AddHouse(0);
        plan.AddCrop(QStringLiteral("K"), 2, {{}});
        // Columns 49..54 of a plan of 52 periods.
        plan.AddBatch(
            {.StartSlot = 70, .EndSlot = 75, .Antal = 0.1, .Rows = {{.Slot = 70}}, .Houses = {1}});
        TYtCalc13Snabb(plan.State(), plan.Crops()).YtInKalk(true, 0);
        const RlView &h = plan.State().HouseUsedArea[1];
        EXPECT_DOUBLE_EQ(h[51], 100) << linear;
        EXPECT_DOUBLE_EQ(h[52], linear ? 100 : 0) << linear;
        EXPECT_DOUBLE_EQ(h[54], linear ? 100 : 0) << linear;
        EXPECT_DOUBLE_EQ(h[0], linear ? 0 : 100) << linear;
        EXPECT_DOUBLE_EQ(h[2], linear ? 0 : 100) << linear;
        EXPECT_DOUBLE_EQ(h[3], 0) << linear;
    }
}

TEST(CropFormArea, ZeroLengthRowBooksNothingButItsHarvestCounts)
{
    AreaFixture plan;
    plan.AddHouse(10000);
    plan.AddHouse(0);
    // Type 1: 1000 plants / Yta per row. Rows 1 and 2 share their time point.
    plan.AddCrop(QStringLiteral("K"), 1,
                 {{.Yta = 10, .Skord = 50}, {.Yta = 20}, {.Yta = 40, .Skord = 50}}, true);
    plan.AddBatch({.StartSlot = 30,
                   .EndSlot = 35,
                   .Rows = {{.Slot = 30}, {.Slot = 30}, {.Slot = 33}},
                   .Houses = {1}});
    TYtCalc13Snabb(plan.State(), plan.Crops()).YtInKalk(true, 0);
    const RlView &h = plan.State().HouseUsedArea[1];
    // Yield sum of type 1: 50 x 1 period + 50 x 3 periods = 200. Row 1's
    // harvest (50) is taken with row 2's first period, so from row 2's
    // second period on the area shrinks by a quarter, and by another
    // quarter with each period of row 3.
    EXPECT_DOUBLE_EQ(h[Col(30)], 50);
    EXPECT_DOUBLE_EQ(h[Col(31)], 50 * 150.0 / 200);
    EXPECT_DOUBLE_EQ(h[Col(32)], 50 * 150.0 / 200);
    EXPECT_DOUBLE_EQ(h[Col(33)], 25 * 150.0 / 200);
    EXPECT_DOUBLE_EQ(h[Col(34)], 25 * 100.0 / 200);
    EXPECT_DOUBLE_EQ(h[Col(35)], 25 * 50.0 / 200);
    EXPECT_DOUBLE_EQ(h[Col(36)], 0);
}

TEST(CropFormArea, AreaReductionWithAllHarvestOnTheLastRow)
{
    // Row 1 from slot 30, row 2 (all the harvest) from 40 to the end at 45.
    for (int type : {1, 2}) {
        AreaFixture plan;
        plan.AddHouse(100000);
        plan.AddHouse(0);
        plan.AddCrop(QStringLiteral("K"), type, {{.Yta = 1}, {.Yta = 1, .Skord = 100}}, true);
        plan.AddBatch(
            {.StartSlot = 30, .EndSlot = 45, .Rows = {{.Slot = 30}, {.Slot = 40}}, .Houses = {1}});
        TYtCalc13Snabb(plan.State(), plan.Crops()).YtInKalk(true, 0);
        const RlView &h = plan.State().HouseUsedArea[1];
        EXPECT_DOUBLE_EQ(h[Col(39)], 1000) << type;
        EXPECT_DOUBLE_EQ(h[Col(40)], 1000) << type;
        // Type 1 harvests the row at each of its 6 periods (yield sum 600)
        // and shrinks by a sixth a period; the others keep their area.
        EXPECT_DOUBLE_EQ(h[Col(41)], type == 1 ? 1000 * 5.0 / 6 : 1000) << type;
        EXPECT_DOUBLE_EQ(h[Col(45)], type == 1 ? 1000 * 1.0 / 6 : 1000) << type;
    }
}

TEST(CropFormArea, TypeTwoBooksOnlyBetweenStartAndEnd)
{
    AreaFixture plan;
    plan.AddHouse(10000);
    plan.AddHouse(0);
    plan.AddCrop(QStringLiteral("K"), 2, {{}, {}});
    plan.AddBatch(
        {.StartSlot = 30, .EndSlot = 40, .Rows = {{.Slot = 26}, {.Slot = 35}}, .Houses = {1}});
    TYtCalc13Snabb(plan.State(), plan.Crops()).YtInKalk(true, 0);
    const RlView &h = plan.State().HouseUsedArea[1];
    EXPECT_DOUBLE_EQ(h[Col(29)], 0);
    EXPECT_DOUBLE_EQ(h[Col(30)], 1000);
    EXPECT_DOUBLE_EQ(h[Col(40)], 1000);
    EXPECT_DOUBLE_EQ(h[Col(41)], 0);
}

TEST(CropFormArea, StagesKeepToTheirOwnSlots)
{
    // Two stages: slots 0..3 before the move point at slot 28, 4..9 after.
    AreaFixture plan;
    const int first = plan.AddHouse(100);
    const int second = plan.AddHouse(100);
    const int slack = plan.AddHouse(0);
    plan.AddCrop(QStringLiteral("K"), 2, {{}});
    plan.AddBatch({.StartSlot = 25,
                   .EndSlot = 30,
                   .Antal = 0.15,
                   .Rows = {{.Slot = 25}},
                   .Houses = {first, 0, 0, 0, second},
                   .Del1 = 28});
    // Slots 1..3 name no house: only slot 0 and 4 are in use.
    BatchList[1].Till.clear();
    BatchList[1].Till.include(0);
    BatchList[1].Till.include(4);
    TYtCalc13Snabb(plan.State(), plan.Crops()).YtInKalk(true, 0);
    const CalcState &s = plan.State();
    EXPECT_DOUBLE_EQ(s.HouseUsedArea[first][Col(27)], 100);
    EXPECT_DOUBLE_EQ(s.HouseUsedArea[second][Col(27)], 0);
    EXPECT_DOUBLE_EQ(s.HouseUsedArea[slack][Col(27)], 50);
    EXPECT_DOUBLE_EQ(s.HouseUsedArea[first][Col(28)], 0);
    EXPECT_DOUBLE_EQ(s.HouseUsedArea[second][Col(28)], 100);
    EXPECT_DOUBLE_EQ(s.HouseUsedArea[slack][Col(28)], 50);
}

// ---- What a run reports -----------------------------------------------------------------

TEST(AreaRunReports, FaultyBatchesAreNamedOnceAndSkipped)
{
    AreaFixture plan;
    plan.AddHouse(10000);
    plan.AddHouse(0);
    plan.AddCrop(QStringLiteral("K"), 2, {{}, {}});
    // A row off the axis, 321 periods, a house number outside the plan, a
    // crop that is not there, and a sound batch after them.
    plan.AddBatch(
        {.StartSlot = 25, .EndSlot = 30, .Rows = {{.Slot = 25}, {.Slot = 0}}, .Houses = {1}});
    plan.AddBatch(
        {.StartSlot = 25, .EndSlot = 346, .Rows = {{.Slot = 25}, {.Slot = 26}}, .Houses = {1}});
    plan.AddBatch(
        {.StartSlot = 25, .EndSlot = 345, .Rows = {{.Slot = 25}, {.Slot = 26}}, .Houses = {1}});
    plan.AddBatch({.StartSlot = 25,
                   .EndSlot = 30,
                   .Antal = 0.5,
                   .Rows = {{.Slot = 25}, {.Slot = 26}},
                   .Houses = {7, 1}});
    plan.AddBatch({.IDK = QStringLiteral("X"),
                   .StartSlot = 25,
                   .EndSlot = 30,
                   .Rows = {{.Slot = 25}},
                   .Houses = {1}});
    test::ScriptedMessages messages;
    TYtCalc13Snabb calc(plan.State(), plan.Crops());
    calc.YtInKalk(true, 0);
    ASSERT_EQ(messages.Count(), 1) << "one box for the whole run";
    EXPECT_EQ(
        calc.Reported(),
        QStringList({QStringLiteral("Tidpunkt saknas på omgång K B1 rad 2 ! "),
                     QStringLiteral("Kulturomgångens längd överskrider den övre gränsen K B2"),
                     QStringLiteral("Systemfel: HV utanför gränser K B4 HV= 7 ! "),
                     QStringLiteral("Kultur saknas för omgång X B5")}));
    // Batch 3 spans exactly 320 periods; batch 4 pours past its bad slot.
    EXPECT_DOUBLE_EQ(plan.State().HouseUsedArea[1][Col(27)], 1000 + 500);
}

TEST(AreaRunReports, EndBeforeTheFirstRowStopsTheRun)
{
    AreaFixture plan;
    plan.AddHouse(10000);
    plan.AddHouse(0);
    plan.AddCrop(QStringLiteral("K"), 2, {{}});
    plan.AddBatch({.StartSlot = 25, .EndSlot = 30, .Rows = {{.Slot = 25}}, .Houses = {1}});
    plan.AddBatch({.StartSlot = 25, .EndSlot = 26, .Rows = {{.Slot = 28}}, .Houses = {1}});
    plan.AddBatch({.StartSlot = 40, .EndSlot = 45, .Rows = {{.Slot = 40}}, .Houses = {1}});
    test::ScriptedMessages messages;
    TYtCalc13Snabb(plan.State(), plan.Crops()).YtInKalk(true, 0);
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text,
              "Fel i omgång KB2 - Slutveckan får ej ligga före första arbetsraden!");
    EXPECT_DOUBLE_EQ(plan.State().HouseUsedArea[1][Col(25)], 1000)
        << "booked before the stop stays";
    EXPECT_DOUBLE_EQ(plan.State().HouseUsedArea[1][Col(40)], 0) << "nothing after it";
    EXPECT_FALSE(IsCalcFlag(kCalcRun));
}

TEST(AreaRunReports, PlanWithoutHousesGivesAnEmptyResultAndAMessage)
{
    AreaFixture plan;
    plan.AddCrop(QStringLiteral("K"), 2, {{}});
    plan.AddBatch({.StartSlot = 25, .EndSlot = 30, .Rows = {{.Slot = 25}}, .Houses = {1}});
    test::ScriptedMessages messages;
    for (int lane = 0; lane < 2; ++lane) {
        if (lane)
            TYtCalcSnabb(plan.State(), plan.Crops()).YtInKalk(true, 0);
        else
            TYtCalc13Snabb(plan.State(), plan.Crops()).YtInKalk(true, 0);
    }
    ASSERT_EQ(messages.Count(), 2);
    EXPECT_EQ(messages.Last().text, "Planen har inga hus: ingen yta har beräknats.");
}

// ---- The lane calculation ------------------------------------------------------------

TEST(LaneArea, GuttersFillInSlotOrderAndANurseryCountsTraysOfPlantsPerTray)
{
    AreaFixture plan;
    const int gutters1 = plan.AddHouse(0, 10);
    const int gutters2 = plan.AddHouse(0, 10);
    const int nursery = plan.AddHouse(0, 0, 50);
    // 20 plants per gutter, 100 per tray; the row's 40 plants per m² count
    // for nothing in the nursery.
    plan.AddCrop(QStringLiteral("K"), 2, {{.Yta = 40}}, false, 20, 100);
    plan.AddBatch({.StartSlot = 25,
                   .EndSlot = 25,
                   .Antal = 0.015,
                   .Rows = {{.Slot = 25}},
                   .Houses = {gutters1, gutters2}});
    plan.AddBatch(
        {.StartSlot = 25, .EndSlot = 25, .Antal = 3, .Rows = {{.Slot = 25}}, .Houses = {nursery}});
    TYtCalcSnabb(plan.State(), plan.Crops()).YtInKalk(true, 2);
    const CalcState &s = plan.State();
    EXPECT_DOUBLE_EQ(s.HouseOccupancy[gutters1][Col(25)], 10);
    EXPECT_DOUBLE_EQ(s.HouseOccupancy[gutters2][Col(25)], 5);
    // 3000 plants: 30 trays of 100; as gutters, 3000 plants at 20 a gutter.
    EXPECT_DOUBLE_EQ(s.HouseOccupancy[nursery][Col(25)], 30);
    EXPECT_DOUBLE_EQ(s.LaneOccupancy[nursery][Col(25)], 3000 / 20.0);
    EXPECT_DOUBLE_EQ(s.OccupancyVector[Col(25)], 50 * 100 / 20.0);
    EXPECT_DOUBLE_EQ(s.GMResult.BatchAreaSeries[0], 30);
    EXPECT_DOUBLE_EQ(s.HouseUsedArea[gutters1][Col(25)], 0)
        << "the lane run books no square metres";
}

// A new crop's rows in line production: sowing (no plants per m²), moving
// out, planting (the spacing row) and the harvest. The batch stands in the
// nursery from sowing to planting, its house choice naming the nursery
// first in the stages before planting: every one of those periods holds
// its plants' trays, whatever the row's plants per m². A crop without
// plants per tray books no trays and is named.
TEST(LaneArea, TheNurseryHoldsTheTraysFromSowingToPlanting)
{
    AreaFixture plan;
    Gnd.Linjeproduktion = true;
    const int gutters = plan.AddHouse(0, 100);
    const int nursery = plan.AddHouse(0, 0, 250);
    const std::vector<RowSpec> rows = {{.Yta = 0, .MomTyp = 1},
                                       {.Yta = 216, .MomTyp = 2},
                                       {.Yta = 54, .MomTyp = 3},
                                       {.Skord = 100, .MomTyp = 9}};
    plan.AddCrop(QStringLiteral("K"), 1, rows, false, 80, 20, QStringLiteral("H1"));
    plan.AddCrop(QStringLiteral("L"), 1, rows, false, 80, 0, QStringLiteral("H1"));
    for (const QString &idk : {QStringLiteral("K"), QStringLiteral("L")})
        plan.AddBatch({.IDK = idk,
                       .StartSlot = 25,
                       .EndSlot = 31,
                       .Antal = 4,
                       .Rows = {{.Slot = 25}, {.Slot = 27}, {.Slot = 29}, {.Slot = 31}},
                       .Houses = {nursery, nursery, nursery, nursery, gutters},
                       .Del1 = 27,
                       .Del2 = 29});
    test::ScriptedMessages messages;
    TYtCalcSnabb calc(plan.State(), plan.Crops());
    calc.ShowReport(false);
    calc.YtInKalk(true, 1);
    const CalcState &s = plan.State();
    // 4000 plants of K at 20 a tray, then at 80 a gutter (and as many of L).
    for (const int slot : {25, 26, 27, 28})
        EXPECT_DOUBLE_EQ(s.HouseOccupancy[nursery][Col(slot)], 200) << slot;
    for (const int slot : {29, 30})
        EXPECT_DOUBLE_EQ(s.HouseOccupancy[gutters][Col(slot)], 100) << slot;
    EXPECT_DOUBLE_EQ(s.HouseOccupancy[nursery][Col(29)], 0);
    EXPECT_DOUBLE_EQ(s.GMResult.BatchAreaSeries[0], 200);
    EXPECT_DOUBLE_EQ(s.GMResult.BatchAreaSeries[4], 50);
    EXPECT_EQ(calc.Reported(),
              QStringList(QStringLiteral("Kulturen L har inget antal per brätt (\"Antal krukor per "
                                         "såbrätt\"), så dess brickor i barnkammaren räknas "
                                         "inte.")));
}

// 4000 plants of K, 20 a tray and 80 a gutter, fill a nursery of 150 trays
// and its spill house of 30 and pour on into the gutters: the 20 trays
// over stand there as the 5 gutters their plants fill (trays are never
// booked as gutters). A gutter house of 3 takes the 12 trays' plants it
// has room for; the 8 trays still over are kept, and told, at the nursery.
TEST(LaneArea, TraysPastTheNurseryStandInGuttersAsTheGuttersTheirPlantsFill)
{
    const struct {
        int gutters;              // of the gutter house
        double booked, overTrays; // gutters booked there, trays over
    } cases[] = {{100, 5, 0}, {3, 3, 8}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gutters);
        AreaFixture plan;
        Gnd.Linjeproduktion = true;
        const int nursery = plan.AddHouse(0, 0, 150);
        const int spill = plan.AddHouse(0, 0, 30);
        const int gutters = plan.AddHouse(0, c.gutters);
        plan.AddCrop(QStringLiteral("K"), 1, {{.MomTyp = 1}}, false, 80, 20);
        plan.AddBatch({.StartSlot = 25,
                       .EndSlot = 25,
                       .Antal = 4,
                       .Rows = {{.Slot = 25}},
                       .Houses = {nursery, spill, gutters}});
        test::ScriptedMessages messages;
        TYtCalcSnabb calc(plan.State(), plan.Crops());
        calc.ShowReport(false);
        calc.YtInKalk(true, 1);
        const CalcState &s = plan.State();
        EXPECT_DOUBLE_EQ(s.HouseOccupancy[nursery][Col(25)], 150);
        EXPECT_DOUBLE_EQ(s.HouseOccupancy[spill][Col(25)], 30);
        EXPECT_DOUBLE_EQ(s.HouseOccupancy[gutters][Col(25)], c.booked);
        EXPECT_DOUBLE_EQ(s.HouseOverfill[nursery][Col(25)], c.overTrays);
        EXPECT_DOUBLE_EQ(s.HouseOverfill[gutters][Col(25)], 0);
        // Every plant placed counts once in the lane's gutters: the trays
        // as gutters, and the gutters.
        EXPECT_DOUBLE_EQ(s.LaneOccupancy[nursery][Col(25)] + s.LaneOccupancy[spill][Col(25)]
                             + s.HouseOccupancy[gutters][Col(25)],
                         (4000 - c.overTrays * 20) / 80);
        EXPECT_EQ(calc.Reported().size(), c.overTrays > 0 ? 2 : 0);
        if (c.overTrays > 0) {
            EXPECT_EQ(calc.Reported().first(),
                      QStringLiteral("Bana 0 har för få brickplatser i barnkammaren: ")
                          + AreaFixture::Text(25) + QStringLiteral(" (8 för mycket)"));
        }
    }
}

// The lane's house holds 10 gutters; two batches need 15 from period 25 to
// 27 and 4 more in period 30. Each batch is told once with its periods,
// the lane once with how many gutters too many; what did not fit is kept
// for the charts at the house that turned it away, and one box says it all.
TEST(LaneArea, NeedThatDoesNotFitIsToldOnceForEachBatchAndItsLane)
{
    AreaFixture plan;
    plan.AddHouse(0, 10);
    plan.AddCrop(QStringLiteral("K"), 2, {{}});
    plan.AddBatch(
        {.StartSlot = 25, .EndSlot = 27, .Antal = 0.015, .Rows = {{.Slot = 25}}, .Houses = {1}});
    plan.AddBatch(
        {.StartSlot = 30, .EndSlot = 30, .Antal = 0.014, .Rows = {{.Slot = 30}}, .Houses = {1}});
    test::ScriptedMessages messages;
    TYtCalcSnabb calc(plan.State(), plan.Crops());
    calc.YtInKalk(true, 0);
    const QString t25 = AreaFixture::Text(25), t27 = AreaFixture::Text(27),
                  t30 = AreaFixture::Text(30);
    EXPECT_EQ(
        calc.Reported(),
        QStringList(
            {QStringLiteral("Bana 0 har för få rännor: ") + t25 + " – " + t27 + " (5 för mycket), "
                 + t30 + " (4 för mycket)",
             QStringLiteral("Omgången får ej plats i valda hus X K B1 vecka ") + t25 + " – " + t27,
             QStringLiteral("Omgången får ej plats i valda hus X K B2 vecka ") + t30}));
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, calc.Reported().join(QLatin1Char('\n')));
    const CalcState &s = plan.State();
    EXPECT_DOUBLE_EQ(s.HouseOccupancy[1][Col(26)], 10);
    EXPECT_DOUBLE_EQ(s.HouseOverfill[1][Col(26)], 5);
    EXPECT_DOUBLE_EQ(s.HouseOverfill[1][Col(30)], 4);
    EXPECT_DOUBLE_EQ(s.HouseOverfill[1][Col(28)], 0);
}

// The periods of a batch that does not fit are named by the plan's kind of
// period: a plan of months names months, not weeks; in the program's
// language.
TEST(LaneArea, ABatchThatDoesNotFitIsToldInThePlansPeriods)
{
    const struct {
        int perYear;
        bool english;
        const char *told;
    } cases[] = {{53, false, "Omgången får ej plats i valda hus X K B1 vecka "},
                 {12, false, "Omgången får ej plats i valda hus X K B1 månad "},
                 {366, false, "Omgången får ej plats i valda hus X K B1 dag "},
                 {53, true, "The batch does not fit in the chosen houses X K B1 week "}};
    for (const auto &[perYear, english, told] : cases) {
        SCOPED_TRACE(told);
        GlobSettings.EngelskText = english;
        AreaFixture plan;
        test::LoadAxis(perYear, 2026, 1, 400);
        Gnd.PeriodsPerYear = static_cast<std::uint16_t>(perYear);
        Gnd.PlanStart = TimeAxis[test::kPlanStartSlot].W;
        plan.AddHouse(0, 10);
        plan.AddCrop(QStringLiteral("K"), 2, {{}});
        plan.AddBatch({.StartSlot = 25,
                       .EndSlot = 25,
                       .Antal = 0.015,
                       .Rows = {{.Slot = 25}},
                       .Houses = {1}});
        test::ScriptedMessages messages;
        TYtCalcSnabb calc(plan.State(), plan.Crops());
        calc.YtInKalk(true, 0);
        GlobSettings.EngelskText = false;
        EXPECT_TRUE(calc.Reported().contains(QString::fromUtf8(told) + AreaFixture::Text(25)))
            << calc.Reported().join(QLatin1Char('|')).toStdString();
    }
}

// In line production a batch whose house rows name no house of the plan
// books nothing and is named; outside line production a batch in houses
// without gutters or trays (no lane houses) is nothing to tell.
TEST(LaneArea, BatchWithoutLaneHousesIsNamedInLineProductionOnly)
{
    for (const bool lineProduction : {true, false}) {
        AreaFixture plan;
        Gnd.Linjeproduktion = lineProduction;
        plan.AddHouse(100);
        plan.AddCrop(QStringLiteral("K"), 2, {{}});
        plan.AddBatch({.StartSlot = 25, .EndSlot = 26, .Rows = {{.Slot = 25}}, .Houses = {}});
        plan.AddBatch({.StartSlot = 25, .EndSlot = 26, .Rows = {{.Slot = 25}}, .Houses = {1}});
        test::ScriptedMessages messages;
        TYtCalcSnabb calc(plan.State(), plan.Crops());
        calc.YtInKalk(true, 0);
        const QStringList expected =
            lineProduction ? QStringList(
                {QStringLiteral("Omgång K B1 har inget hus i fas 1 (husraden namnger inget hus "
                                "i planen), så fasen bokas inte. Skriv in husen i fälten Hus "
                                "under Faser."),
                 QStringLiteral("Omgången får ej plats i valda hus X K B2 vecka ")
                     + AreaFixture::Text(25) + " – " + AreaFixture::Text(26)})
                           : QStringList();
        EXPECT_EQ(calc.Reported(), expected) << lineProduction;
    }
}

// The phases without a house are named, in the program's language: the
// batch's other phases are booked (an earlier phase may use a later
// phase's houses, never the other way round).
TEST(LaneArea, ThePhasesWithoutAHouseAreNamed)
{
    const struct {
        bool english;
        std::vector<int> houses; // by house-choice slot
        const char *told;
        double booked; // gutters in phase 1
    } cases[] = {
        {false,
         {1},
         "Omgång K B1 har inget hus i fas 2 (husraden namnger inget hus i planen), "
         "så fasen bokas inte. Skriv in husen i fälten Hus under Faser.",
         1},
        {true,
         {1},
         "Batch K B1 has no house in phase 2 (its house row names no house of the "
         "plan), so the phase is not booked. Type the houses in the Houses fields "
         "under Phases.",
         1},
        {false,
         {},
         "Omgång K B1 har inget hus i fas 1 och 2 (husraderna namnger inget hus i "
         "planen), så de faserna bokas inte. Skriv in husen i fälten Hus under Faser.",
         0},
        {true,
         {},
         "Batch K B1 has no house in phases 1 and 2 (their house rows name no house "
         "of the plan), so these phases are not booked. Type the houses in the Houses "
         "fields under Phases.",
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.told);
        AreaFixture plan;
        Gnd.Linjeproduktion = true;
        GlobSettings.EngelskText = c.english;
        plan.AddHouse(0, 100);
        plan.AddCrop(QStringLiteral("K"), 2, {{}});
        plan.AddBatch({.StartSlot = 25,
                       .EndSlot = 30,
                       .Antal = 0.001,
                       .Rows = {{.Slot = 25}},
                       .Houses = c.houses,
                       .Del1 = 28});
        test::ScriptedMessages messages;
        TYtCalcSnabb calc(plan.State(), plan.Crops());
        calc.YtInKalk(true, 0);
        GlobSettings.EngelskText = false;
        EXPECT_EQ(calc.Reported().value(0), QString::fromUtf8(c.told));
        EXPECT_DOUBLE_EQ(plan.State().HouseOccupancy[1][Col(26)], c.booked);
        EXPECT_DOUBLE_EQ(plan.State().HouseOccupancy[1][Col(29)], 0);
    }
}

TEST(LaneArea, SpacingRowsOfACropWithoutItsLaneHouseAreNamedAndBookedAllTheSame)
{
    AreaFixture plan;
    Gnd.Linjeproduktion = true;
    plan.AddHouse(0, 100);
    plan.AddCrop(QStringLiteral("K"), 1, {{.Yta = 10, .MomTyp = 3}}, false, 20, 0,
                 QStringLiteral("H1"));
    plan.AddCrop(QStringLiteral("L"), 1, {{.Yta = 10, .MomTyp = 3}}, false, 20, 0,
                 QStringLiteral("ZZ"));
    plan.AddBatch({.StartSlot = 25, .EndSlot = 25, .Rows = {{.Slot = 25}}, .Houses = {1}});
    plan.AddBatch({.IDK = QStringLiteral("L"),
                   .StartSlot = 25,
                   .EndSlot = 25,
                   .Rows = {{.Slot = 25}},
                   .Houses = {1}});
    test::ScriptedMessages messages;
    TYtCalcSnabb calc(plan.State(), plan.Crops());
    calc.YtInKalk(true, 0);
    // 1000 plants at 20 a gutter, for each batch.
    EXPECT_DOUBLE_EQ(plan.State().HouseOccupancy[1][Col(25)], 100);
    EXPECT_EQ(calc.Reported(), QStringList(QStringLiteral("Banbeteckning saknas i LP-data: L B2")));
}

// ---- The crop form's recalculation on a stored plan -------------------------------------

TEST(UsedYtaSnabb, ReadsEachBatchsCropFromItsOwnHouseGroup)
{
    test::FixturePlan plan;
    plan.AddTimeAxis(2011, 1, 160, 53, 5);
    plan.AddHouse({.ID = QStringLiteral("A"), .YtaN = 100000});
    plan.AddHouse({.ID = QStringLiteral("S"), .YtaN = 0});
    for (const char *group : {"1", "2"})
        plan.AddHouseGroup(QString::fromLatin1(group));
    // One crop code in two groups: 1000 m2 per 1000 plants in group 1,
    // 10000 in group 2.
    plan.AddCrop({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("ROS"), .KulturTyp = 2});
    plan.AddCrop({.HGrupp = QStringLiteral("2"), .IDK = QStringLiteral("ROS"), .KulturTyp = 4});
    for (const char *group : {"1", "2"}) {
        const QString g = QString::fromLatin1(group);
        plan.AddWorkRow({.HGrupp = g, .IDK = QStringLiteral("ROS"), .RadNr = 1});
        plan.AddBatch({.HGrupp = g,
                       .IDK = QStringLiteral("ROS"),
                       .TmSStart = QStringLiteral("2011-010"),
                       .TmSSlut = QStringLiteral("2011-012"),
                       .HVal = QStringLiteral("1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "),
                       .Till = QStringLiteral("0"),
                       .Antal = g == u"1" ? 1 : 0.1,
                       .RowTimes = {QStringLiteral("2011-010")}});
    }
    DataModule3->ReadAccessData();
    DataModule3->LoadOmgNames();
    auto state = std::make_unique<CalcState>();
    UsedYtaSnabb(*state, 2);
    const int column = PeriodTextToIndex(u"2011-011") - PeriodCodeToIndex(Gnd.PlanStart);
    EXPECT_DOUBLE_EQ(state->HouseUsedArea[1][column], 1000 + 1000);
    EXPECT_DOUBLE_EQ(state->BatchHouseArea[1][column], 1000);
    // The slack house is sized to 5 % of the other house and stored: the
    // plan read again (as the area planning and the gross margin by house
    // read it) has the size the chart showed.
    EXPECT_DOUBLE_EQ(Houses[2].YtaN, 5000);
    DataModule3->ReadAccessData();
    EXPECT_DOUBLE_EQ(Houses[2].YtaN, 5000);
}

} // namespace
} // namespace brumeo
