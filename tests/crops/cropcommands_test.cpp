// The crop form's commands without windows: the maximum number of plants,
// series of batch copies, deletion of a range of batches, the shift of all
// batches and the copy of a crop.

#include "batchplan_fixture.h"

#include "core/db/batchtimeguard.h"
#include "core/messages.h"
#include "core/model/calcstate.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/rules/ordernumbers.h"
#include "core/time/periodmessages.h"
#include "core/time/timeaxis.h"
#include "crops/rules/batchcommands.h"
#include "crops/rules/cropcopy.h"
#include "crops/rules/maxplants.h"
#include "platform/db/dberror.h"
#include "tests/support/scriptedmessages.h"

#include <memory>

namespace brumeo {
namespace {

using test::ColumnTexts;

// Fills the plan up to Total batches with those of a crop "FYLL" of its
// own, at the end of the order.
void FillPlanTo(test::FixturePlan &Plan, int Total)
{
    Connection &conn = Plan.Conn();
    Plan.AddCrop({.IDK = QStringLiteral("FYLL")});
    const int held = conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg")).toInt();
    conn.execute(QStringLiteral(
                     "INSERT INTO Omg (Rnum, HGrupp, IDK, OmgNr, TmSStart, TmSSlut, ID)"
                     " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                     " SELECT 100 + i, '0', 'FYLL', i, '2024-010', '2024-011', '24010·24011'"
                     " FROM n"),
                 {Total - held});
    Gnd.GN[kGNBatches].N = static_cast<std::uint16_t>(Total);
}

// One box refused the command, naming the plan's limit of 12000 batches.
void ExpectOneLimitRefusal(const test::ScriptedMessages &Boxes)
{
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_TRUE(Boxes.Last().text.contains(QStringLiteral("12000")))
        << Boxes.Last().text.toStdString();
}

// ---- Maximum number of plants ------------------------------------------------

class MaxPlantsTest : public test::BatchPlanTest {
protected:
    void SetUp() override
    {
        test::BatchPlanTest::SetUp();
        state = std::make_unique<CalcState>();
        Houses[1].YtaN = 100;
        Houses[2].YtaN = 50;
        Gnd.Linjar = true;
        Gnd.PlanLength = 52;
        PlanStartIndex = 1;
        // A batch of weeks 10..20 (axis indexes) needing 10 m² per 1000
        // plants in every period, in houses 1 and 2.
        batchAt.Start = 10;
        batchAt.End = 20;
        batchAt.Phases = 1;
        batchAt.HVal[0] = 1;
        batchAt.HVal[1] = 2;
        for (int i = 0; i <= 10; ++i)
            state->GMResult.BatchAreaSeries[i] = 10;
    }
    // Other batches book Area in house h over the batch's periods.
    void BookOthers(int h, double Area)
    {
        for (int c = 9; c <= 19; ++c)
            state->HouseUsedArea[h][c] = Area;
    }

    std::unique_ptr<CalcState> state;
    MaxPlantsBatch batchAt;
};

TEST_F(MaxPlantsTest, TheTightestPeriodOfTheChosenHousesGivesTheMaximumCutToThreeDecimals)
{
    struct Case {
        const char *name;
        double usedInHouse1;         // by other batches
        std::vector<int> houseSlots; // slots holding houses 1 and 2 in turn
        double expected;
    };
    const Case cases[] = {
        // 150 - 26.544 = 123.456 m² free for 10 m² per 1000: 12.3456.
        {"two houses", 26.544, {0, 1}, 12.345},
        // 123.449995 / 10 is 12.3449995, which the added 0.001 lifts.
        {"just below a thousandth", 26.550005, {0, 1}, 12.345},
        {"no houses", 0, {}, 0},
        // A single phase reaches slot 7 only.
        {"houses in slots 8 and 9", 0, {8, 9}, 0},
        {"over-booked houses", 200, {0, 1}, -4.999},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        batchAt.HVal = {};
        for (std::size_t i = 0; i < c.houseSlots.size(); ++i)
            batchAt.HVal[static_cast<std::size_t>(c.houseSlots[i])] =
                static_cast<std::uint16_t>(i + 1);
        BookOthers(1, c.usedInHouse1);
        const std::optional<double> max = BeraknaAntal(*state, batchAt);
        ASSERT_TRUE(max.has_value());
        EXPECT_NEAR(*max, c.expected, 1e-9);
    }
}

TEST_F(MaxPlantsTest, TheBatchsOwnBookingsDoNotCountAgainstIt)
{
    BookOthers(1, 60);
    for (int c = 9; c <= 19; ++c)
        state->BatchHouseArea[1][c] = 60; // all of it is this batch's
    EXPECT_NEAR(*BeraknaAntal(*state, batchAt), 15, 1e-9);
}

TEST_F(MaxPlantsTest, EachPhaseCountsOnlyItsOwnPeriodsAndHouses)
{
    // Two phases: 10..14 in slots 0-3 (house 2), 15..20 in slots 4-9
    // (house 1, where other batches take 70 m² from period 15 on).
    batchAt.Phases = 2;
    batchAt.Del[0] = 15;
    batchAt.HVal = {};
    batchAt.HVal[0] = 2;
    batchAt.HVal[4] = 1;
    for (int c = 14; c <= 19; ++c)
        state->HouseUsedArea[1][c] = 70;
    EXPECT_NEAR(*BeraknaAntal(*state, batchAt), 3, 1e-9); // min(50, 30) / 10

    batchAt.Del[0] = 0; // the move point the phases count is missing
    EXPECT_FALSE(BeraknaAntal(*state, batchAt).has_value());
    batchAt.Phases = 0;
    EXPECT_EQ(*BeraknaAntal(*state, batchAt), 0);
}

TEST_F(MaxPlantsTest, PeriodsPastTheEndOfACircularPlanReadTheHousesAtItsStart)
{
    Gnd.Linjar = false;
    Gnd.PlanLength = 12; // periods 12.. of the batch wrap to 0..
    batchAt.HVal = {};
    batchAt.HVal[0] = 1;
    for (int c = 0; c <= 7; ++c)
        state->HouseUsedArea[1][c] = 80;
    // Periods 12..19 read columns 0..7: 20 m² free.
    EXPECT_NEAR(*BeraknaAntal(*state, batchAt), 2, 1e-9);
}

// ---- Series of batch copies --------------------------------------------------

class BatchSeriesTest : public test::BatchPlanTest {
protected:
    void SetUp() override
    {
        test::BatchPlanTest::SetUp();
        NumberBatches();
    }
    // Each batch's number is its place, as the crop's batches were made.
    void NumberBatches() { Conn().execute(QStringLiteral("UPDATE Omg SET OmgNr=Rnum")); }
    QStringList Starts()
    {
        return ColumnTexts(
            Conn(),
            QStringLiteral("SELECT Rnum||':'||OmgNr||':'||TmSStart FROM Omg ORDER BY Rnum"));
    }
    BatchSeriesRequest Series(const char *first, const char *last, int interval, int place = 2)
    {
        return {.Source = batch,
                .First = QString::fromLatin1(first),
                .Last = QString::fromLatin1(last),
                .Interval = interval,
                .Place = place};
    }
};

TEST_F(BatchSeriesTest, CopiesStartAtEveryIntervalFromTheFirstWeekWithOrWithoutTemplates)
{
    for (int mallTyp : {0, 2}) {
        SCOPED_TRACE(mallTyp);
        Conn().execute(QStringLiteral("DELETE FROM Omg WHERE Recnum<>?"), {batch});
        Gnd.MallTyp = static_cast<std::uint8_t>(mallTyp);
        test::ScriptedMessages boxes;
        const BatchSeriesResult r = MakeBatchSeries(plan.Mast(), Series("2024-010", "2024-020", 4));
        ASSERT_TRUE(r.Done);
        EXPECT_EQ(r.Made, 3);
        EXPECT_EQ(r.LastOmgNr, 4);
        EXPECT_EQ(Starts(),
                  QStringList({"1:1:2024-010", "2:2:2024-010", "3:3:2024-014", "4:4:2024-018"}));
        EXPECT_EQ(boxes.Count(), 0);
    }
    // Without templates a copy keeps the source's length and row spacing.
    const int last =
        Conn().queryValue(QStringLiteral("SELECT Recnum FROM Omg WHERE Rnum=4")).toInt();
    Gnd.MallTyp = 0;
    Conn().execute(QStringLiteral("DELETE FROM Omg WHERE Recnum<>?"), {batch});
    MakeBatchSeries(plan.Mast(), Series("2024-010", "2024-020", 4));
    const int copy =
        Conn().queryValue(QStringLiteral("SELECT Recnum FROM Omg WHERE Rnum=4")).toInt();
    EXPECT_NE(copy, last);
    EXPECT_EQ(BatchText(copy, "TmSSlut"), "2024-028");
    EXPECT_EQ(BatchText(copy, "ID"), QStringLiteral("24018·24028"));
    EXPECT_EQ(RowTimes(copy), QStringList({"2024-018", "2024-020", "2024-028", ""}));
}

TEST_F(BatchSeriesTest, TheCopiesGoInFrontOfTheBatchAtTheirPlaceAndTheOrderStaysWhole)
{
    Gnd.MallTyp = 0;
    const int other = plan.AddBatch({.IDK = QStringLiteral("ROS"),
                                     .Rnum = 2,
                                     .TmSStart = QStringLiteral("2024-030"),
                                     .TmSSlut = QStringLiteral("2024-035")});
    NumberBatches();
    ASSERT_TRUE(MakeBatchSeries(plan.Mast(), Series("2024-011", "2024-012", 1)).Done);
    EXPECT_EQ(Starts(),
              QStringList({"1:1:2024-010", "2:3:2024-011", "3:4:2024-012", "4:2:2024-030"}));
    EXPECT_EQ(BatchText(other, "Rnum"), "4");
}

TEST_F(BatchSeriesTest, RefusalsComeBeforeAnythingIsWritten)
{
    Gnd.MallTyp = 0;
    struct Case {
        const char *name;
        BatchSeriesRequest request;
        QString message;
    };
    const Case cases[] = {
        // The last copy would end at 20 + 45 - 10 = week 55, within 10
        // periods of the axis end (60 weeks).
        {"no room on the axis", Series("2024-010", "2024-045", 5),
         QStringLiteral("Tidsaxeln MÅSTE förlängas. Kopieringen kan ej utföras")},
        {"interval 0", Series("2024-010", "2024-020", 0),
         QStringLiteral("Intervallet måste vara minst 1.")},
        {"a first week off the axis", Series("2023-040", "2024-020", 2), UndefinedPeriodMessage()},
        {"the last week before the first", Series("2024-020", "2024-019", 1),
         QStringLiteral("Den sista perioden 2024-019 ligger före den första 2024-020: serien "
                        "ger inga omgångar.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = Snapshot();
        test::ScriptedMessages boxes;
        EXPECT_FALSE(MakeBatchSeries(plan.Mast(), c.request).Done);
        EXPECT_EQ(Snapshot(), before);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text, c.message);
    }
}

// Copies that start before the plan's first period or after its last are
// made, and the grower is warned once for the series, each such copy named
// with its start (the first ten, then how many more).
TEST_F(BatchSeriesTest, CopiesStartingOutsideThePlanAreMadeWithOneWarning)
{
    Gnd.MallTyp = 0;
    Gnd.PlanStart = TimeAxis[12].W; // 2024-012 .. 2024-016
    Gnd.PlanLength = 5;
    const struct Case {
        const char *first, *last;
        int interval, made;
        QStringList lines; // of the one warning; none when empty
    } cases[] = {
        {"2024-012", "2024-016", 2, 3, {}},
        {"2024-010",
         "2024-020",
         2,
         6,
         {"3 av seriens 6 omgångar startar utanför planen:",
          "24010·24020: Omgången startar 2024-010, före planens första period 2024-012.",
          "24018·24028: Omgången startar 2024-018, efter planens sista period 2024-016.",
          "24020·24030: Omgången startar 2024-020, efter planens sista period 2024-016."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first);
        Conn().execute(QStringLiteral("DELETE FROM Omg WHERE Recnum<>?"), {batch});
        test::ScriptedMessages boxes;
        const BatchSeriesResult r =
            MakeBatchSeries(plan.Mast(), Series(c.first, c.last, c.interval));
        ASSERT_TRUE(r.Done);
        EXPECT_EQ(r.Made, c.made);
        if (c.lines.isEmpty()) {
            EXPECT_EQ(boxes.Count(), 0);
            continue;
        }
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text.split(u'\n'), c.lines);
    }
    // A long series names ten and counts the rest.
    Conn().execute(QStringLiteral("DELETE FROM Omg WHERE Recnum<>?"), {batch});
    Gnd.PlanStart = TimeAxis[30].W;
    test::ScriptedMessages boxes;
    ASSERT_TRUE(MakeBatchSeries(plan.Mast(), Series("2024-005", "2024-020", 1)).Done);
    ASSERT_EQ(boxes.Count(), 1);
    const QStringList lines = boxes.Last().text.split(u'\n');
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines.front(), QStringLiteral("16 av seriens 16 omgångar startar utanför planen:"));
    EXPECT_EQ(lines.back(), QStringLiteral("... och 6 omgångar till."));
}

TEST_F(BatchSeriesTest, AFailureInTheMiddleLeavesNoCopyAndTheCountersAsTheyWere)
{
    Gnd.MallTyp = 0;
    Gnd.GN[kGNBatches].N = 1;
    Conn().execute(QStringLiteral(
        "CREATE TRIGGER NoThirdBatch BEFORE INSERT ON Omg"
        " WHEN (SELECT COUNT(*) FROM Omg) >= 2 BEGIN SELECT RAISE(ABORT, 'full'); END"));
    const QStringList before = Snapshot();
    EXPECT_ANY_THROW(MakeBatchSeries(plan.Mast(), Series("2024-011", "2024-013", 1)));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Gnd.GN[kGNBatches].N, 1);
}

// A series of three copies fits a plan of 11997 batches exactly; one more
// batch in the plan refuses the whole series before anything is written.
TEST_F(BatchSeriesTest, AtTheBatchLimitTheSeriesIsMadeWholeOrNotAtAll)
{
    Gnd.MallTyp = 0;
    for (const int held : {11998, 11997}) {
        SCOPED_TRACE(held);
        FillPlanTo(plan, held);
        const QStringList before = Snapshot();
        test::ScriptedMessages boxes;
        const BatchSeriesResult r = MakeBatchSeries(plan.Mast(), Series("2024-010", "2024-014", 2));
        const int after = Conn().queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg")).toInt();
        if (held == 11998) {
            EXPECT_FALSE(r.Done);
            EXPECT_EQ(Snapshot(), before);
            ExpectOneLimitRefusal(boxes);
        } else {
            EXPECT_TRUE(r.Done);
            EXPECT_EQ(r.Made, 3);
            EXPECT_EQ(after, 12000);
            EXPECT_EQ(Gnd.GN[kGNBatches].N, 12000);
            EXPECT_EQ(boxes.Count(), 0);
        }
        Conn().execute(QStringLiteral("DELETE FROM Omg WHERE IDK='FYLL'"));
        Conn().execute(QStringLiteral("DELETE FROM Klt WHERE IDK='FYLL'"));
    }
}

TEST_F(BatchSeriesTest, AMovedBatchTakesItsPlaceAndTheOthersCloseUp)
{
    struct Case {
        int from, to;
        QStringList order; // batches by their first place, in the new order
    };
    const Case cases[] = {
        {5, 2, {"1", "5", "2", "3", "4", "6"}},
        {2, 6, {"1", "3", "4", "5", "2", "6"}}, // before batch 6: place 5
        {3, 7, {"1", "2", "4", "5", "6", "3"}}, // last
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        Conn().execute(QStringLiteral("DELETE FROM Omg"));
        for (int r = 1; r <= 6; ++r)
            plan.AddBatch({.IDK = QStringLiteral("ROS"),
                           .Rnum = r,
                           .TmSStart = QStringLiteral("2024-010"),
                           .TmSSlut = QStringLiteral("2024-020"),
                           .Antal = static_cast<double>(r)});
        MoveInOrder(Conn(), OrderTable::Batches, c.from, c.to);
        EXPECT_EQ(ColumnTexts(Conn(), QStringLiteral(
                                          "SELECT CAST(Antal AS INTEGER) FROM Omg ORDER BY Rnum")),
                  c.order);
        EXPECT_EQ(ColumnTexts(Conn(), QStringLiteral("SELECT Rnum FROM Omg ORDER BY Rnum")),
                  QStringList({"1", "2", "3", "4", "5", "6"}));
    }
}

// ---- Deletion of a range of batches ------------------------------------------

TEST_F(BatchSeriesTest, ARangeDeleteTakesOnlyTheCropsOwnBatchesAfterAskingAndClosesTheOrder)
{
    plan.AddCrop({.HGrupp = QStringLiteral("7"), .IDK = QStringLiteral("ROS")});
    const auto add = [&](const char *group, const char *start) {
        return plan.AddBatch({.HGrupp = QString::fromLatin1(group),
                              .IDK = QStringLiteral("ROS"),
                              .TmSStart = QString::fromLatin1(start),
                              .TmSSlut = QStringLiteral("2024-040"),
                              .RowTimes = {QString::fromLatin1(start)}});
    };
    const int inRange = add("0", "2024-015");    // Rnum 2
    const int otherGroup = add("7", "2024-015"); // Rnum 3
    const int later = add("0", "2024-030");      // Rnum 4
    const BatchRangeDeleteRequest request{.HGrupp = QStringLiteral("0"),
                                          .IDK = QStringLiteral("ROS"),
                                          .From = QStringLiteral("2024-012"),
                                          .To = QStringLiteral("2024-020"),
                                          .CurrentRnum = 4};
    {
        test::ScriptedMessages boxes;
        boxes.Answer(ModalResult::No);
        EXPECT_FALSE(DeleteBatchRange(Conn(), request).has_value());
        EXPECT_EQ(Conn().queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg")).toInt(), 4);
    }
    test::ScriptedMessages boxes;
    boxes.Answer(ModalResult::Yes);
    EXPECT_EQ(DeleteBatchRange(Conn(), request), 2); // the crop's batch before the current one
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Ska 1 omgång av ROS raderas?"));
    EXPECT_EQ(
        ColumnTexts(Conn(), QStringLiteral("SELECT Recnum||':'||Rnum FROM Omg ORDER BY Rnum")),
        QStringList({QStringLiteral("%1:1").arg(batch), QStringLiteral("%1:2").arg(otherGroup),
                     QStringLiteral("%1:3").arg(later)}));
    EXPECT_TRUE(RowTimes(inRange).isEmpty());
    EXPECT_EQ(RowTimes(otherGroup), QStringList({"2024-015"}));
}

// ---- Shift of all batches -----------------------------------------------------

TEST_F(BatchSeriesTest, ShiftingAllBatchesMovesEveryPointAndRowOrNothing)
{
    const int second = plan.AddBatch({.IDK = QStringLiteral("ROS"),
                                      .TmSStart = QStringLiteral("2024-030"),
                                      .TmSSlut = QStringLiteral("2024-040"),
                                      .RowTimes = {QStringLiteral("2024-031")}});
    test::ScriptedMessages boxes;
    ASSERT_EQ(ShiftAllBatches(plan.Mast(), 3), 2);
    EXPECT_EQ(BatchText(batch, "ID"), QStringLiteral("24013·24023"));
    EXPECT_EQ(RowTimes(batch), QStringList({"2024-013", "2024-015", "2024-023", ""}));
    EXPECT_EQ(BatchText(second, "TmSSlut"), "2024-043");
    EXPECT_EQ(RowTimes(second), QStringList({"2024-034"}));

    // 20 more weeks would take the second batch past the axis (60 weeks); a
    // batch without a start cannot be moved at all. The refusal names the
    // batch, and nothing moves.
    const QStringList before = Snapshot();
    EXPECT_FALSE(ShiftAllBatches(plan.Mast(), 20));
    EXPECT_EQ(Snapshot(), before);
    const QString offAxis =
        QStringLiteral("\nSlut 2024-043 skulle hamna efter tidsaxelns sista period 2025-008.");
    EXPECT_EQ(boxes.Last().text,
              QStringLiteral("Omgång ROS %1 kan inte flyttas.\n").arg(BatchText(second, "ID"))
                  + MsgUtanforTidsaxeln + offAxis);
    // Where another lane has a crop of the code, the batch is named with
    // its lane.
    plan.AddHouseGroup(QStringLiteral("7"));
    plan.AddCrop({.HGrupp = QStringLiteral("7"), .IDK = QStringLiteral("ROS")});
    EXPECT_FALSE(ShiftAllBatches(plan.Mast(), 20));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Omgång ROS (husgrupp 0) %1 kan inte flyttas.\n")
                                         .arg(BatchText(second, "ID"))
                                     + MsgUtanforTidsaxeln + offAxis);
    Conn().execute(QStringLiteral("DELETE FROM Klt WHERE HGrupp='7'"));
    plan.AddBatch({.IDK = QStringLiteral("ROS"), .ID = QStringLiteral("utan")});
    const QStringList withUnstarted = Snapshot();
    EXPECT_FALSE(ShiftAllBatches(plan.Mast(), 1));
    EXPECT_EQ(Snapshot(), withUnstarted);
    EXPECT_EQ(boxes.Last().text,
              QStringLiteral("Omgång ROS utan kan inte flyttas.\n") + UndefinedPeriodMessage());

    // A shift of 0 moves nothing and stores nothing: the area planning
    // stays done, in memory and in the header.
    SetCalcFlag(kAreaPlanDone);
    WritePlanHeader();
    const int told = boxes.Count();
    EXPECT_EQ(ShiftAllBatches(plan.Mast(), 0), 0);
    EXPECT_EQ(Snapshot(), withUnstarted);
    EXPECT_EQ(boxes.Count(), told);
    EXPECT_TRUE(IsCalcFlag(kAreaPlanDone));
    EXPECT_TRUE(ReadPlanHeaderFile(PlanFile).CalcFlags.contains(kAreaPlanDone));
}

// Lanes 01 and 02 share the crop code BAS-01, lane 02 current, on a day,
// week and month plan. A shift of all batches moves lane 02's only, and its
// refusal names the batch that would leave the axis and the point that
// would: not lane 01's batch at the axis' end, nor a batch of lane 02 that
// fits, and a batch whose start and end fit when one of its rows after its
// end would go past the axis.
TEST(ShiftAllBatchesTest, TheRefusalNamesTheBatchAndThePointThatWouldLeaveTheAxis)
{
    const struct {
        const char *plan;
        int perYear, axisLength;
    } plans[] = {{"day plan", 366, 800}, {"week plan", 53, 110}, {"month plan", 12, 60}};
    for (const auto &p : plans) {
        SCOPED_TRACE(p.plan);
        test::FixturePlan plan;
        plan.AddTimeAxis(2026, 1, p.axisLength, p.perYear);
        plan.Header().Linjeproduktion = true;
        plan.Header().AktHusGrupp = QStringLiteral("02");
        plan.WriteHeader();
        const auto at = [](int Slot) { return TimeAxis[static_cast<std::size_t>(Slot)].TmSW; };
        const int n = p.axisLength;
        const auto batch = [&](const char *Lane, int Start, int End, int LastRow) {
            return plan.AddBatch({.HGrupp = QString::fromLatin1(Lane),
                                  .IDK = QStringLiteral("BAS-01"),
                                  .TmSStart = at(Start),
                                  .TmSSlut = at(End),
                                  .TmSUtv9 = at(LastRow),
                                  .RowTimes = {at(Start), at(End), at(LastRow)}});
        };
        for (const char *lane : {"01", "02"}) {
            plan.AddHouseGroup(QString::fromLatin1(lane));
            plan.AddCrop({.HGrupp = QString::fromLatin1(lane), .IDK = QStringLiteral("BAS-01")});
        }
        const int other = batch("01", n - 2, n - 1, n - 1); // first in the order
        const int rows = batch("02", 20, 24, n - 20);       // its last row near the end
        const int fits = batch("02", 10, 14, 14);
        const int last = batch("02", n - 30, n - 20, n - 20); // ends nearest the end
        const auto text = [&](int Recnum, const char *Column) {
            return plan.Conn()
                .queryValue(
                    QStringLiteral("SELECT %1 FROM Omg WHERE Recnum=?").arg(QLatin1String(Column)),
                    {Recnum})
                .toString();
        };
        const auto id = [&](int Recnum) { return text(Recnum, "ID"); };
        test::ScriptedMessages boxes;

        // Ten steps: every batch of lane 02 fits, lane 01's is left as it is.
        ASSERT_EQ(ShiftAllBatches(plan.Mast(), 10), 3) << boxes.Last().text.toStdString();
        EXPECT_EQ(text(last, "TmSSlut"), at(n - 10));
        EXPECT_EQ(text(other, "TmSSlut"), at(n - 1));

        // Twelve more: the batch ending nearest the end would leave the axis,
        // and the batch whose row runs to two periods before the end would
        // too. The order (crop, then Rnum) meets the one with the row first.
        const QStringList before =
            ColumnTexts(plan.Conn(),
                        QStringLiteral("SELECT TmSStart||TmSSlut||TmSUtv9 FROM Omg ORDER BY Rnum"));
        EXPECT_FALSE(ShiftAllBatches(plan.Mast(), 12));
        EXPECT_EQ(
            ColumnTexts(plan.Conn(),
                        QStringLiteral("SELECT TmSStart||TmSSlut||TmSUtv9 FROM Omg ORDER BY Rnum")),
            before);
        EXPECT_EQ(boxes.Last().text,
                  QStringLiteral("Omgång BAS-01 (bana 02) %1 kan inte flyttas.\n%2\n"
                                 "Sista radens tid %3 skulle hamna efter tidsaxelns sista "
                                 "period %4.")
                      .arg(id(rows), MsgUtanforTidsaxeln, at(n - 10), at(n)));

        // Without that row, the batch ending nearest the end is named, by its
        // end.
        plan.Conn().execute(QStringLiteral("DELETE FROM Omg WHERE Recnum=?"), {rows});
        EXPECT_FALSE(ShiftAllBatches(plan.Mast(), 12));
        EXPECT_EQ(boxes.Last().text,
                  QStringLiteral("Omgång BAS-01 (bana 02) %1 kan inte flyttas.\n%2\n"
                                 "Slut %3 skulle hamna efter tidsaxelns sista period %4.")
                      .arg(id(last), MsgUtanforTidsaxeln, at(n - 10), at(n)));
        EXPECT_EQ(text(fits, "TmSStart"), at(20));
    }
}

// ---- Copy of a crop -------------------------------------------------------------

class CropCopyTest : public test::BatchPlanTest {
protected:
    void SetUp() override
    {
        test::BatchPlanTest::SetUp();
        plan.AddHouseGroup(QStringLiteral("7"));
        plan.AddWorkRow({.IDK = QStringLiteral("ROS"), .RadNr = 1, .Skord = 2.5});
        plan.Insert(QStringLiteral("Belysn"),
                    {{"HGrupp", "0"}, {"IDK", "ROS"}, {"Vecka", 12}, {"tim1", 7.25}});
        Conn().execute(QStringLiteral("UPDATE OdlRad SET Svinn=2.5, Tid=3.5 WHERE RadNr=1"));
        Conn().execute(
            QStringLiteral("UPDATE Klt SET Plantor=1.75, Kommentar='old' WHERE IDK='ROS'"));
        plan.Insert(QStringLiteral("UtvTid"),
                    {{"HGrupp", "0"}, {"IDK", "ROS"}, {"KalkSommOkn", 0.5}});
        plan.Insert(QStringLiteral("UtvTidRad"),
                    {{"HGrupp", "0"}, {"IDK", "ROS"}, {"TmSTPkt", "2024-010"}});
        second = plan.AddBatch({.IDK = QStringLiteral("ROS"),
                                .TmSStart = QStringLiteral("2024-030"),
                                .TmSSlut = QStringLiteral("2024-040"),
                                .Antal = 1.125,
                                .RowTimes = {QStringLiteral("2024-031")}});
        // The same code in another group must not give the copy its rows.
        plan.AddHouseGroup(QStringLiteral("9"));
        plan.AddCrop({.HGrupp = QStringLiteral("9"), .IDK = QStringLiteral("ROS")});
        plan.AddWorkRow({.HGrupp = QStringLiteral("9"), .IDK = QStringLiteral("ROS"), .RadNr = 5});
    }
    CropCopyParams Params()
    {
        return {.HGrupp = QStringLiteral("0"),
                .IDK = QStringLiteral("ROS"),
                .NewIDK = QStringLiteral("ROS2"),
                .NewNamn = QStringLiteral("Rosor 2"),
                .NewHGrupp = QStringLiteral("7"),
                .Place = 1,
                .CopyBatches = true,
                .BatchPlace = 3,
                .Shift = 2};
    }
    // Every row of every table the copy writes, to see it changed nothing.
    QStringList Everything()
    {
        return test::TableRows(Conn(), {"Klt", "ArbRad", "Belysn", "Odl", "OdlRad", "UtvTid",
                                        "UtvTidRad", "Omg", "OmgRad"});
    }
    QVariant Value(const QString &sql) { return Conn().queryValue(sql); }

    int second = 0;
};

TEST_F(CropCopyTest, TheCopyTakesEveryRowOfTheCropWithItsValuesAndShiftsItsOwnBatches)
{
    test::ScriptedMessages boxes;
    const CropCopyResult r = CopyCrop(Conn(), Params());
    ASSERT_TRUE(r.Done);
    EXPECT_EQ(r.Batches, 2);
    const QString copy = QStringLiteral(" WHERE HGrupp='7' AND IDK='ROS2'");
    EXPECT_EQ(
        Value("SELECT Namn||'|'||Rnum||'|'||Kommentar||'|'||ifnull(Lista,'-') FROM Klt" + copy)
            .toString(),
        "Rosor 2|1| |-");
    EXPECT_EQ(Value("SELECT Plantor FROM Klt" + copy).toDouble(), 1.75);
    EXPECT_EQ(Value("SELECT group_concat(RadNr||':'||Skord) FROM ArbRad" + copy).toString(),
              "1:2.5");
    EXPECT_EQ(Value("SELECT tim1 FROM Belysn" + copy).toDouble(), 7.25);
    EXPECT_EQ(Value("SELECT KalkSommOkn FROM UtvTid" + copy).toDouble(), 0.5);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM UtvTidRad" + copy).toInt(), 1);
    // Real values stay exactly, and the rows belong to the copy's template.
    EXPECT_EQ(Value("SELECT Svinn||'|'||Tid FROM OdlRad" + copy + " AND RadNr=1").toString(),
              "2.5|3.5");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OdlRad" + copy + " AND OdlRnum=(SELECT Recnum FROM Odl"
                    + copy + ")")
                  .toInt(),
              4);
    // The other crops move one place down.
    EXPECT_EQ(ColumnTexts(Conn(), QStringLiteral("SELECT HGrupp||IDK FROM Klt ORDER BY Rnum")),
              QStringList({"7ROS2", "0ROS", "9ROS"}));

    // Batches: numbered 1, 2 at places 3, 4, each shifted two weeks with
    // its own rows.
    EXPECT_EQ(ColumnTexts(Conn(), "SELECT Rnum||':'||OmgNr||':'||ID||':'||Antal FROM Omg" + copy
                                      + " ORDER BY Rnum"),
              QStringList({QStringLiteral("3:1:24012·24022:3.0"),
                           QStringLiteral("4:2:24032·24042:1.125")}));
    EXPECT_EQ(ColumnTexts(Conn(), "SELECT OmgNr||':'||TmSTPkt FROM OmgRad" + copy
                                      + " AND TmSTPkt<>'' ORDER BY OmgRnum, RadNr"),
              QStringList({"1:2024-012", "1:2024-014", "1:2024-022", "2:2024-033"}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OmgRad o JOIN Omg b ON b.Recnum=o.OmgRnum"
                    " WHERE o.OmgNr<>b.OmgNr OR o.HGrupp<>b.HGrupp")
                  .toInt(),
              0);
    // The source is untouched.
    EXPECT_EQ(BatchText(second, "ID"), QStringLiteral("24030·24040"));
    EXPECT_EQ(RowTimes(second), QStringList({"2024-031"}));
}

// A crop copied with its batches writes each copy through the rule of a
// batch's time points: a batch an earlier version stored with its moves
// out of order refuses the copy whole, naming the copy, and nothing is
// copied.
TEST_F(CropCopyTest, ABatchWithMovesOutOfOrderRefusesTheCopyWhole)
{
    {
        const BatchesAsTheyStand earlier;
        Conn().execute(QStringLiteral("UPDATE Omg SET TmSDel1 = TmSSlut, TmSDel2 = TmSStart"
                                      " WHERE Recnum = (SELECT MIN(Recnum) FROM Omg)"));
    }
    const QStringList before = Everything();
    test::ScriptedMessages boxes;
    try {
        CopyCrop(Conn(), Params());
        ADD_FAILURE() << "not refused";
    } catch (const DbError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("ligger inte efter Flytt 1")))
            << error.message().toStdString();
    }
    EXPECT_EQ(Everything(), before);
}

TEST_F(CropCopyTest, ACopyThatCannotBeMadeLeavesThePlanAsItWas)
{
    struct Case {
        const char *name;
        std::function<void(CropCopyParams &)> change;
        const char *trigger; // a failing step in the middle, or none
    };
    const Case cases[] = {
        {"the code exists in the house group",
         [](CropCopyParams &s) {
             s.NewHGrupp = "9";
             s.NewIDK = "ros";
         },
         nullptr},
        {"a shift off the axis", [](CropCopyParams &s) { s.Shift = 30; }, nullptr},
        {"a name pasted with a line break", [](CropCopyParams &s) { s.NewNamn = "Ros\nröd"; },
         nullptr},
        {"a code with a NUL", [](CropCopyParams &s) { s.NewIDK = QStringLiteral("R") + QChar(0); },
         nullptr},
        {"the database refuses a template row", [](CropCopyParams &) {},
         "CREATE TRIGGER Fail BEFORE INSERT ON OdlRad WHEN NEW.IDK='ROS2' BEGIN SELECT "
         "RAISE(ABORT, 'no'); END"},
        {"the database refuses a batch row", [](CropCopyParams &) {},
         "CREATE TRIGGER Fail BEFORE INSERT ON OmgRad WHEN NEW.OmgNr=2 BEGIN SELECT RAISE(ABORT, "
         "'no'); END"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Conn().execute(QStringLiteral("DROP TRIGGER IF EXISTS Fail"));
        if (c.trigger)
            Conn().execute(QString::fromLatin1(c.trigger));
        const QStringList before = Everything();
        CropCopyParams params = Params();
        c.change(params);
        test::ScriptedMessages boxes;
        if (c.trigger)
            EXPECT_ANY_THROW(CopyCrop(Conn(), params));
        else
            EXPECT_FALSE(CopyCrop(Conn(), params).Done);
        EXPECT_EQ(Everything(), before);
    }
}

// The crop's two batches fit a plan of 11998 exactly; at 11999 the copy is
// refused whole, the crop itself not copied either.
TEST_F(CropCopyTest, AtTheBatchLimitTheCopyWithItsBatchesIsMadeWholeOrNotAtAll)
{
    for (const int held : {11999, 11998}) {
        SCOPED_TRACE(held);
        FillPlanTo(plan, held);
        const QStringList before = Everything();
        test::ScriptedMessages boxes;
        const CropCopyResult r = CopyCrop(Conn(), Params());
        if (held == 11999) {
            EXPECT_FALSE(r.Done);
            EXPECT_EQ(Everything(), before);
            ExpectOneLimitRefusal(boxes);
        } else {
            EXPECT_TRUE(r.Done);
            EXPECT_EQ(r.Batches, 2);
            EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM Omg")).toInt(), 12000);
        }
        Conn().execute(QStringLiteral("DELETE FROM Omg WHERE IDK IN ('FYLL', 'ROS2')"));
        Conn().execute(QStringLiteral("DELETE FROM Klt WHERE IDK IN ('FYLL', 'ROS2')"));
    }
}

TEST_F(CropCopyTest, ColumnsThePlanFileAddedAreCopiedWhateverTheirNames)
{
    // A plan may hold columns of its own; their names are not SQL.
    Conn().execute(QStringLiteral("ALTER TABLE Klt ADD COLUMN \"Ny kolumn\" TEXT"));
    Conn().execute(QStringLiteral("ALTER TABLE Omg ADD COLUMN \"x\"\"||'y'\" INTEGER"));
    Conn().execute(QStringLiteral("UPDATE Klt SET \"Ny kolumn\"='egen' WHERE IDK='ROS'"));
    Conn().execute(QStringLiteral("UPDATE Omg SET \"x\"\"||'y'\"=7 WHERE IDK='ROS'"));
    test::ScriptedMessages boxes;
    ASSERT_TRUE(CopyCrop(Conn(), Params()).Done);
    EXPECT_EQ(Value("SELECT \"Ny kolumn\" FROM Klt WHERE IDK='ROS2'").toString(), "egen");
    EXPECT_EQ(
        ColumnTexts(Conn(), QStringLiteral("SELECT \"x\"\"||'y'\" FROM Omg WHERE IDK='ROS2'")),
        QStringList({"7", "7"}));
}

TEST_F(CropCopyTest, LaneHousesGoToTheCopysTemplateAndBatches)
{
    CropCopyParams params = Params();
    params.Shift = 0;
    params.LaneHouses =
        CropCopyParams::Houses{{QStringLiteral("A"), QStringLiteral("B"), QString()},
                               QStringLiteral("1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ")};
    ASSERT_TRUE(CopyCrop(Conn(), params).Done);
    EXPECT_EQ(
        ColumnTexts(Conn(), QStringLiteral(
                                "SELECT HusVal0||HusVal1||'|'||trim(HVal) FROM Odl WHERE IDK='ROS2'"
                                " UNION ALL SELECT HusVal0||HusVal1||'|'||trim(HVal) FROM Omg"
                                " WHERE IDK='ROS2'")),
        QStringList({"AB|1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0", "AB|1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
                     "AB|1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0"}));
    EXPECT_EQ(BatchText(second, "ID"), QStringLiteral("24030·24040"));
}

} // namespace
} // namespace brumeo
