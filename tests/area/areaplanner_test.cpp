// The area planning run on small plans in memory: each batch's area need
// per unit is given per period, its row is kept by a fake plan source, and
// the houses are a few net areas.
#include "area/planning/areaplanner.h"

#include "core/model/calcstate.h"
#include "core/model/housechoice.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "tests/core/axis_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

namespace brumeo {
namespace {

constexpr int kStart = 21; // axis slot of the plan start (column 0)

QString T(int Slot)
{
    return Slot > 0 ? TimeAxis[static_cast<size_t>(Slot)].TmSW : QString();
}

struct BatchSpec {
    int TimeClass = 4;
    int Rnum = 0;            // the batch's number; its place in the list when 0
    int First = 0, Last = 0; // axis slots
    double Antal = 1;
    std::vector<int> Houses{};   // house per slot 0, 1, ...
    double Area = 0;             // area per unit in every period
    std::vector<double> Areas{}; // or per period from the first
    int Del1 = 0, Del2 = 0;      // move points as slots
};

// Keeps each batch's row by its key (Recnum); computing a batch puts the
// row's values into CurrentBatch as the plan loader would. The batches in
// Refused are refused by the calculation.
class FakeSource : public AreaPlanSource {
public:
    struct Batch {
        OmgType Base;
        int First = 0, Last = 0;
        std::vector<double> Areas;
    };
    std::map<int, Batch> Batches;
    std::map<int, PlannedBatchRow> Rows;
    std::set<int> Refused;
    // The row whose write fails (the database refusing it), 0 for none.
    int FailingWrite = 0;
    int Writes = 0;
    int HeaderWrites = 0;
    CalcState *State = nullptr;

    void Reload() override {}
    bool LoadBatch(const BatchListType &Entry) override
    {
        if (Refused.contains(Entry.Recnum)) {
            CurrentBatch = OmgType{}; // what an engine read before it refused
            CurrentBatch.IDK = QStringLiteral("other");
            return false;
        }
        const Batch &b = Batches.at(Entry.Recnum);
        const PlannedBatchRow &row = Rows.at(Entry.Recnum);
        CurrentBatch = b.Base;
        CurrentBatch.Antal = row.Antal;
        CurrentBatch.TmSDel1 = row.TmSDel[0];
        CurrentBatch.TmSDel2 = row.TmSDel[1];
        CurrentBatch.TmSDel3 = row.TmSDel[2];
        CurrentBatch.HValStr = row.Hval;
        CurrentBatch.HVal = {};
        ReadHouseChoiceText(row.Hval, CurrentBatch.HVal);
        CurrentBatch.TillStr = row.Till;
        CurrentBatch.Till = UsedSlotsFromText(row.Till);
        GMResultType &g = State->GMResult;
        g.FirstIdx = b.First;
        g.LastIdx = b.Last;
        std::fill(g.BatchAreaSeries.begin(), g.BatchAreaSeries.end(), 0.0);
        for (size_t k = 0; k < b.Areas.size(); ++k)
            g.BatchAreaSeries[static_cast<int>(k)] = b.Areas[k];
        return true;
    }
    std::optional<PlannedBatchRow> ReadRow(const BatchListType &Entry) override
    {
        return Rows.at(Entry.Recnum);
    }
    void StoreTogether(const std::function<void()> &Walk) override
    {
        inWalk = true;
        Walk();
        inWalk = false;
    }
    void WriteRow(const BatchListType &Entry, const PlannedBatchRow &Row, bool WithAntal) override
    {
        if (Entry.Recnum == FailingWrite)
            throw std::runtime_error("the disk is full");
        ++Writes;
        WritesInWalks += inWalk;
        if (HeaderSaysDone)
            ++WritesUnderADoneHeader;
        PlannedBatchRow &stored = Rows.at(Entry.Recnum);
        const double antal = stored.Antal;
        stored = Row;
        if (!WithAntal)
            stored.Antal = antal;
    }
    void WriteHeader() override
    {
        ++HeaderWrites;
        HeaderSaysDone = IsCalcFlag(kAreaPlanDone);
    }
    // What the header file holds.
    bool HeaderSaysDone = false;
    int WritesUnderADoneHeader = 0;
    // Rows written inside a walk stored together.
    int WritesInWalks = 0;
    bool inWalk = false;
};

class AreaPlannerTest : public ::testing::Test {
protected:
    AreaPlannerTest()
    {
        ResetPlanModel();
        test::LoadAxis(53, 2011, 1, 400);
        PlanStartIndex = kStart;
        Gnd.PlanStart = TimeAxis[kStart].W;
        Gnd.PlanLength = 52;
        Gnd.ScreenPeriods = 104;
        Gnd.Linjar = true;
        Gnd.MaxFlytt = 2;
        Gnd.AktHusGrupp = QStringLiteral("0");
        Gnd.GN[kGNHouses].N = 0;
        Gnd.CalcFlags.clear();
        source.State = state.get();
        planner.On.Refused = [this](PlanRefusal why) { refusals.push_back(why); };
    }
    ~AreaPlannerTest() override { ResetPlanModel(); }

    int House(double YtaN)
    {
        const int h = ++Gnd.GN[kGNHouses].N;
        Houses[h] = HouseType{};
        Houses[h].ID = QString(QChar(u'A' + h - 1));
        Houses[h].YtaN = YtaN;
        return h;
    }

    // A batch of the list; its Recnum (the key of its row) is its place.
    int Batch(const BatchSpec &s)
    {
        const int r = ++BatchCount;
        BatchListType &e = BatchList[r];
        e = BatchListType{};
        e.Recnum = r;
        e.Rnum = s.Rnum > 0 ? s.Rnum : r;
        e.HGrupp = QStringLiteral("0");
        e.IDK = QStringLiteral("K");
        e.ID = QStringLiteral("B%1").arg(r);
        e.Antal = s.Antal;
        e.Status = static_cast<std::uint8_t>(s.TimeClass);
        FakeSource::Batch b;
        b.Base.Recnum = r;
        b.Base.RNum = e.Rnum;
        b.Base.IDK = QStringLiteral("K");
        b.Base.ID = QStringLiteral("B%1").arg(r);
        b.Base.TmSStart = T(s.First);
        b.Base.Status = e.Status;
        b.First = s.First;
        b.Last = s.Last;
        b.Areas = s.Areas.empty()
                      ? std::vector<double>(static_cast<size_t>(s.Last - s.First + 1), s.Area)
                      : s.Areas;
        source.Batches[r] = b;
        PlannedBatchRow row;
        row.Antal = s.Antal;
        row.TmSDel[0] = T(s.Del1);
        row.TmSDel[1] = T(s.Del2);
        ValWeekNY hval{};
        for (size_t i = 0; i < s.Houses.size(); ++i)
            hval[i] = static_cast<std::uint16_t>(s.Houses[i]);
        row.Hval = HouseChoiceText(hval).trimmed();
        source.Rows[r] = row;
        return r;
    }

    double Used(int h, int slot) const { return state->HouseUsedArea[h][slot - kStart]; }
    int Views(int h) const { return static_cast<int>(state->HouseBatchViews[h].size()); }

    test::GndGuard guard;
    std::unique_ptr<CalcState> state = std::make_unique<CalcState>();
    FakeSource source;
    TAreaPlanner planner{*state, source};
    std::vector<PlanRefusal> refusals;
};

TEST_F(AreaPlannerTest, QuantityZeroFitsBooksNothingAndTakesTheFirstSlotOfEachPhase)
{
    const int a = House(100), b = House(100), c = House(100);
    Batch(
        {.First = 30, .Last = 40, .Antal = 0, .Houses = {a, b, 0, 0, c, a}, .Area = 5, .Del1 = 35});
    planner.Start();

    EXPECT_TRUE(planner.BatchPlaced());
    EXPECT_TRUE(refusals.empty());
    EXPECT_EQ(Views(a) + Views(b) + Views(c), 0);
    EXPECT_EQ(Used(a, 30), 0);
    // Phase 1 owns slots 0..3 and phase 2 slots 4..7: their first slots.
    EXPECT_EQ(source.Rows[1].Till, QStringLiteral("0 4"));
}

TEST_F(AreaPlannerTest, LargestQuantityFromTheFreeAreaOfTheTightestPeriod)
{
    const int a = House(100);
    Batch({.First = 22, .Last = 30, .Antal = 1, .Houses = {a}, .Area = 10});
    Batch({.First = 24, .Last = 26, .Antal = 1, .Houses = {a}, .Areas = {10, 40, 10}});
    Batch({.First = 40, .Last = 45, .Antal = 7, .Houses = {a}, .Area = 0});
    planner.Start();
    // Alone: 100 / 10, and its own quantity counts once booked.
    EXPECT_DOUBLE_EQ(planner.MaxAntal(), 10);

    planner.NextBatch();
    // Slot 25 has 50 free beside both batches and needs 40 a unit: 1.25,
    // plus the batch's own 1.
    EXPECT_DOUBLE_EQ(planner.MaxAntal(), 2.25);
    EXPECT_TRUE(planner.FillMax());
    EXPECT_DOUBLE_EQ(Used(a, 25), 100);
    EXPECT_DOUBLE_EQ(source.Rows[2].Antal, 2.25);

    // No area need anywhere: no limit, whatever the booked quantity.
    planner.NextBatch();
    EXPECT_DOUBLE_EQ(planner.MaxAntal(), 999.999);
    planner.ZeroQuantity();
    EXPECT_DOUBLE_EQ(planner.MaxAntal(), 999.999);
}

// A quantity no batch can have is refused naming the field, neither stored
// nor booked. "Max =" counts a booked batch's own quantity however large:
// 700 booked in 1 100 m² at 1 m² a unit gives 1 100, never the 400 free.
TEST_F(AreaPlannerTest, QuantitiesNoBatchCanHaveAreRefusedAndMaxCountsTheBatchsOwn)
{
    const int a = House(1100);
    Batch({.First = 30, .Last = 31, .Antal = 700, .Houses = {a}, .Area = 1});
    planner.Start();
    ASSERT_TRUE(planner.BatchPlaced());
    EXPECT_DOUBLE_EQ(planner.MaxAntal(), 1100);
    const int writes = source.Writes;
    for (const double bad : {-5.0, -0.001, 1e6, std::nan("")}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(planner.ChangeQuantity(bad));
        EXPECT_EQ(refusals.back(), PlanRefusal::BadQuantity);
        EXPECT_TRUE(planner.QuantityProblem().startsWith(QStringLiteral("Antal ")))
            << planner.QuantityProblem().toStdString();
        EXPECT_TRUE(planner.BatchPlaced());
        EXPECT_DOUBLE_EQ(CurrentBatch.Antal, 700);
        EXPECT_DOUBLE_EQ(Used(a, 30), 700);
    }
    EXPECT_EQ(source.Writes, writes);
    EXPECT_EQ(planner.LastRefusal(), PlanRefusal::None) << "the batch stands booked";

    EXPECT_TRUE(planner.FillMax());
    EXPECT_DOUBLE_EQ(source.Rows[1].Antal, 1100);
    EXPECT_DOUBLE_EQ(Used(a, 30), 1100);
}

TEST_F(AreaPlannerTest, CircularModelFoldsPeriodsPastThePlanLengthToItsStart)
{
    struct Case {
        bool linear;
        std::vector<int> columns; // where periods 50..60 are booked
    };
    const Case cases[] = {
        {true, {50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60}},
        {false, {50, 51, 0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.linear);
        state->Clear();
        Gnd.Linjar = c.linear;
        Gnd.GN[kGNHouses].N = 0;
        BatchCount = 0;
        const int a = House(100);
        std::vector<double> areas;
        for (int k = 0; k <= 10; ++k)
            areas.push_back(k + 1);
        Batch(
            {.First = kStart + 50, .Last = kStart + 60, .Antal = 1, .Houses = {a}, .Areas = areas});
        planner.Start();
        ASSERT_TRUE(planner.BatchPlaced());
        for (int k = 0; k <= 10; ++k)
            EXPECT_DOUBLE_EQ(state->HouseUsedArea[a][c.columns[static_cast<size_t>(k)]], k + 1)
                << k;
    }
}

TEST_F(AreaPlannerTest, HouseChosenTwiceInAPhaseCountsTwiceUntilTheBatchIsShown)
{
    const int a = House(100);
    Batch({.First = 30, .Last = 31, .Antal = 1, .Houses = {a, a}, .Area = 150});
    planner.Start();
    // The check lets 150 pass on 2 x 100 free, the booking fills the house
    // once; showing the batch clears the repeated house.
    EXPECT_TRUE(planner.BatchPlaced());
    EXPECT_DOUBLE_EQ(Used(a, 30), 100);
    EXPECT_EQ(CurrentBatch.HVal[1], 0);
    EXPECT_EQ(planner.PhaseHouseRows()[1], QStringLiteral("A").leftJustified(21));
    // Free 0 beside the booked quantity 1.
    EXPECT_DOUBLE_EQ(planner.MaxAntal(), 1);
}

TEST_F(AreaPlannerTest, TypedMovePointIsReadAsAPeriodOfTheAxisAndCompacted)
{
    Gnd.MaxFlytt = 3;
    const int a = House(1000);
    Batch({.First = 2,
           .Last = 60,
           .Antal = 1,
           .Houses = {a, a, a, a, a, a, a, a},
           .Area = 1,
           .Del1 = 20,
           .Del2 = 30});
    planner.Start();
    ASSERT_EQ(planner.PhaseCount(), 3);

    // A point equal to the move beside it would drop the phase between
    // them (its houses merged into the next), and move 1 on the batch's
    // first period phase 1: refused, naming both fields; nothing changes.
    const int writes = source.Writes;
    const struct {
        int move;
        const char *typed, *words;
    } equal[] = {{1, "11030", "Flytt 1 2011-030 är samma period som Flytt 2"},
                 {2, "11020", "Flytt 2 2011-020 är samma period som Flytt 1"},
                 {1, "11002", "Flytt 1 2011-002 är samma period som Start"}};
    for (const auto &e : equal) {
        SCOPED_TRACE(e.typed);
        EXPECT_EQ(planner.ChangeMovePoint(e.move, QString::fromLatin1(e.typed)),
                  MoveChange::Refused);
        EXPECT_TRUE(planner.RefusedMoveProblem().startsWith(QString::fromUtf8(e.words)))
            << planner.RefusedMoveProblem().toStdString();
        EXPECT_EQ(planner.PhaseCount(), 3);
        EXPECT_EQ(CurrentBatch.TmSDel1, T(20));
        EXPECT_EQ(CurrentBatch.TmSDel2, T(30));
    }
    EXPECT_EQ(source.Writes, writes);

    // Of a longer text the first five characters count.
    EXPECT_EQ(planner.ChangeMovePoint(1, QStringLiteral("11005xx")), MoveChange::Changed);
    EXPECT_EQ(CurrentBatch.TmSDel1, QStringLiteral("2011-005"));
    EXPECT_EQ(planner.PhaseWeeks()[2], QStringLiteral("11005"));
    EXPECT_EQ(planner.PhaseWeeks()[1], QStringLiteral("11004"));

    // Not after the batch's first period, or after the next move: refused.
    EXPECT_EQ(planner.ChangeMovePoint(1, QStringLiteral("11002")), MoveChange::Refused);
    EXPECT_EQ(planner.ChangeMovePoint(1, QStringLiteral("11031")), MoveChange::Refused);
    EXPECT_EQ(CurrentBatch.TmSDel1, QStringLiteral("2011-005"));

    // Clearing move 1 moves move 2 into its place.
    EXPECT_EQ(planner.ChangeMovePoint(1, QString()), MoveChange::Changed);
    EXPECT_EQ(CurrentBatch.TmSDel1, T(30));
    EXPECT_EQ(CurrentBatch.TmSDel2, QString());
    EXPECT_EQ(planner.PhaseCount(), 2);
    EXPECT_TRUE(planner.BatchPlaced());
    EXPECT_EQ(source.Rows[1].TmSDel[0], T(30));
    // A text that is no period of the axis is refused naming the field and
    // the text; the move stays (one wrong digit drops no phase).
    for (const char *typed : {"11400", "99999", "26054", "1101x"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(planner.ChangeMovePoint(1, QString::fromLatin1(typed)), MoveChange::Refused);
        EXPECT_TRUE(planner.RefusedMoveProblem().contains(QLatin1String(typed)))
            << planner.RefusedMoveProblem().toStdString();
        EXPECT_TRUE(planner.RefusedMoveProblem().startsWith(QStringLiteral("Flytt 1")));
        EXPECT_EQ(CurrentBatch.TmSDel1, T(30));
        EXPECT_EQ(planner.PhaseCount(), 2);
    }
    EXPECT_EQ(source.Rows[1].TmSDel[0], T(30));

    // With no move 1, a typed move 2 (which takes move 1's place) is held to
    // the batch's first period as move 1 is.
    EXPECT_EQ(planner.ChangeMovePoint(1, QString()), MoveChange::Changed);
    ASSERT_EQ(planner.PhaseCount(), 1);
    EXPECT_EQ(planner.ChangeMovePoint(2, QStringLiteral("11001")), MoveChange::Refused);
    EXPECT_EQ(planner.RefusedMoveLimits().After, T(2));
    EXPECT_EQ(CurrentBatch.TmSDel1, QString());
    EXPECT_EQ(planner.ChangeMovePoint(2, QStringLiteral("11010")), MoveChange::Changed);
    EXPECT_EQ(CurrentBatch.TmSDel1, QStringLiteral("2011-010"));
    EXPECT_EQ(CurrentBatch.TmSDel2, QString());
}

TEST_F(AreaPlannerTest, TypedHousesFillThePhaseSlotsInOrder)
{
    const int a = House(50), b = House(50);
    House(50);
    Batch({.First = 30, .Last = 31, .Antal = 1, .Houses = {}, .Area = 80, .Del1 = 31});
    planner.Start();
    EXPECT_FALSE(planner.BatchPlaced());
    ASSERT_EQ(refusals, std::vector<PlanRefusal>{PlanRefusal::NoHouse});

    // "1,2"-style text: separators count as blanks, unknown IDs leave the
    // slot empty.
    EXPECT_FALSE(planner.ChangePhaseHouses(1, QStringLiteral("A,X.B")));
    EXPECT_EQ(CurrentBatch.HVal[0], a);
    EXPECT_EQ(CurrentBatch.HVal[1], 0);
    EXPECT_EQ(CurrentBatch.HVal[2], b);
    EXPECT_EQ(refusals.back(), PlanRefusal::NoHouseInPhase) << "phase 2 has no house";
    EXPECT_EQ(planner.RefusedPhase(), 2);
    EXPECT_TRUE(planner.ChangePhaseHouses(2, QStringLiteral("A B")));
    EXPECT_EQ(planner.PhaseHouseRows()[1], QStringLiteral("A B             "));
    EXPECT_EQ(source.Rows[1].HusVal[1], QStringLiteral("A B             "));
}

TEST_F(AreaPlannerTest, ARefusedBatchKeepsWhatThePlannerTyped)
{
    const int a = House(100);
    const int b = House(100);
    Batch({.First = 30, .Last = 31, .Antal = 1, .Houses = {a}, .Area = 10});
    planner.Start();

    // A raised quantity that does not fit is refused, and stored.
    EXPECT_FALSE(planner.ChangeQuantity(11));
    EXPECT_EQ(refusals.back(), PlanRefusal::NoSpace);
    EXPECT_DOUBLE_EQ(source.Rows[1].Antal, 11);
    EXPECT_EQ(Views(a), 0);

    // So are houses that still give too little room.
    EXPECT_FALSE(planner.ChangePhaseHouses(1, QStringLiteral("B")));
    EXPECT_EQ(source.Rows[1].Hval.section(QLatin1Char(' '), 0, 0).toInt(), b);
    EXPECT_DOUBLE_EQ(source.Rows[1].Antal, 11);

    EXPECT_TRUE(planner.ChangeQuantity(4));
    EXPECT_DOUBLE_EQ(source.Rows[1].Antal, 4);
    EXPECT_DOUBLE_EQ(Used(b, 30), 40);
}

// A batch stored with its moves out of order (an old plan's): the phases
// would both hold the periods between the moves. It is refused for that,
// books nothing and is written as it stands; moves typed in order book it,
// each period once.
TEST_F(AreaPlannerTest, ABatchWhoseMovesWouldBookAPeriodTwiceIsRefused)
{
    const int a = House(1000), b = House(1000), c = House(1000);
    Batch({.First = 30, .Last = 45, .Antal = 1, .Houses = {a, 0, b, 0, c}, .Area = 10,
           .Del1 = 40, .Del2 = 35});
    planner.Start();
    EXPECT_FALSE(planner.BatchPlaced());
    ASSERT_EQ(refusals, std::vector<PlanRefusal>{PlanRefusal::PeriodTwice});
    for (int h : {a, b, c}) {
        EXPECT_EQ(Views(h), 0);
        for (int slot = 30; slot <= 45; ++slot)
            EXPECT_DOUBLE_EQ(Used(h, slot), 0) << h << " " << slot;
    }
    EXPECT_EQ(source.Writes, 0) << "nothing typed, nothing written";

    EXPECT_EQ(planner.ChangeMovePoint(2, QStringLiteral("11045")), MoveChange::Changed);
    ASSERT_TRUE(planner.BatchPlaced());
    for (int slot = 30; slot <= 45; ++slot)
        EXPECT_DOUBLE_EQ(Used(a, slot) + Used(b, slot) + Used(c, slot), 10) << slot;
    EXPECT_DOUBLE_EQ(Used(b, 44), 10);
    EXPECT_DOUBLE_EQ(Used(c, 45), 10);
}

// A batch the calculation refuses (longer than the engine computes, rows
// off the axis) stops the walk on it as a batch that does not fit does:
// it is named by its list entry, never booked, takes no change, and the
// batch after it is not booked as if it were not there. Mended, it is
// computed and booked at the next step.
TEST_F(AreaPlannerTest, ABatchTheCalculationRefusesStopsTheWalkOnIt)
{
    const int a = House(1000);
    Batch({.First = 25, .Last = 40, .Antal = 1, .Houses = {a}, .Area = 200});
    const int refused = Batch({.First = 26, .Last = 40, .Antal = 1, .Houses = {a}, .Area = 200});
    Batch({.First = 27, .Last = 40, .Antal = 1, .Houses = {a}, .Area = 200});
    source.Refused = {refused};
    planner.Start();
    planner.NextBatch();
    const int writes = source.Writes;
    const std::function<void()> steps[] = {[&] { planner.NextBatch(); },
                                           [&] { planner.GoToBatch(planner.BatchCount()); },
                                           [&] { planner.ChangeQuantity(0.5); }, [] {}};
    for (const auto &step : steps) {
        step();
        EXPECT_EQ(planner.PlanPos(), 2);
        EXPECT_FALSE(planner.Computed());
        EXPECT_FALSE(planner.BatchPlaced());
        EXPECT_EQ(refusals.back(), PlanRefusal::NotComputed);
        EXPECT_EQ(CurrentBatch.ID, QStringLiteral("B2"));
        EXPECT_DOUBLE_EQ(Used(a, 30), 200);
        EXPECT_EQ(Views(a), 1);
    }
    EXPECT_EQ(source.Writes, writes);
    planner.Close();
    EXPECT_FALSE(IsCalcFlag(kAreaPlanDone));

    // Back from it takes nothing of the batch before it.
    EXPECT_TRUE(planner.PreviousBatch());
    EXPECT_EQ(planner.PlanPos(), 1);
    EXPECT_TRUE(planner.BatchPlaced());
    EXPECT_DOUBLE_EQ(Used(a, 30), 200);

    source.Refused.clear();
    planner.NextBatch();
    EXPECT_TRUE(planner.BatchPlaced());
    planner.NextBatch();
    EXPECT_TRUE(planner.OnLastPosition());
    EXPECT_DOUBLE_EQ(Used(a, 30), 600);
    planner.Close();
    EXPECT_TRUE(IsCalcFlag(kAreaPlanDone));
}

// Two lanes that number their batches each on its own: a run over every
// house group walks both batches of the number, each booked, taken back
// and written as itself.
TEST_F(AreaPlannerTest, BatchesOfOneNumberInTwoLanesAreEachBookedAsThemselves)
{
    const int a = House(500), b = House(500);
    const int lane1 =
        Batch({.Rnum = 1, .First = 25, .Last = 40, .Antal = 0.2, .Houses = {a}, .Area = 1000});
    const int lane2 =
        Batch({.Rnum = 1, .First = 25, .Last = 40, .Antal = 0.3, .Houses = {b}, .Area = 1000});
    planner.Start();
    planner.NextBatch();
    ASSERT_EQ(planner.PlanPos(), 2);
    ASSERT_TRUE(planner.BatchPlaced());
    EXPECT_DOUBLE_EQ(Used(a, 30), 200);
    EXPECT_DOUBLE_EQ(Used(b, 30), 300);

    // The second batch changed: its own booking alone is taken back.
    EXPECT_TRUE(planner.ChangeQuantity(0.4));
    EXPECT_DOUBLE_EQ(Used(a, 30), 200);
    EXPECT_DOUBLE_EQ(Used(b, 30), 400);
    EXPECT_EQ(Views(a), 1);
    EXPECT_DOUBLE_EQ(source.Rows[lane1].Antal, 0.2);
    EXPECT_DOUBLE_EQ(source.Rows[lane2].Antal, 0.4);
    planner.Close();
    EXPECT_TRUE(IsCalcFlag(kAreaPlanDone));
}

class AreaPlannerSteps : public AreaPlannerTest {
protected:
    // One house of 100: an old batch of 20, then plannable ones of 20, 30
    // and 40 over the same periods (the last does not fit).
    void SetUp() override
    {
        house = House(100);
        Batch({.TimeClass = 3, .First = 10, .Last = 40, .Antal = 1, .Houses = {house}, .Area = 20});
        for (int i = 0; i < 3; ++i)
            Batch({.First = 25, .Last = 40, .Antal = 1, .Houses = {house}, .Area = 20 + 10.0 * i});
    }
    int house = 0;
};

TEST_F(AreaPlannerSteps, ForwardBooksEachBatchAndBackUnbooksTheOneLeft)
{
    planner.Start();
    EXPECT_EQ(planner.PlanPos(), 2);
    EXPECT_EQ(planner.StartPos(), 2);
    EXPECT_DOUBLE_EQ(Used(house, 30), 40);

    planner.NextBatch();
    EXPECT_EQ(planner.PlanPos(), 3);
    EXPECT_DOUBLE_EQ(Used(house, 30), 70);

    planner.NextBatch(); // 40 more does not fit beside 70
    EXPECT_EQ(planner.PlanPos(), 4);
    EXPECT_FALSE(planner.BatchPlaced());
    EXPECT_EQ(refusals.back(), PlanRefusal::NoSpace);
    planner.NextBatch(); // the last position: nothing more to step to
    EXPECT_EQ(planner.PlanPos(), 4);
    EXPECT_EQ(refusals.size(), 1u);
    planner.GoToBatch(4); // End on a refused batch repeats the refusal
    EXPECT_EQ(refusals.size(), 2u);

    EXPECT_TRUE(planner.PreviousBatch());
    EXPECT_EQ(planner.PlanPos(), 3);
    EXPECT_TRUE(planner.BatchPlaced());
    EXPECT_DOUBLE_EQ(Used(house, 30), 70);
    EXPECT_TRUE(planner.PreviousBatch());
    EXPECT_EQ(planner.PlanPos(), 2);
    EXPECT_DOUBLE_EQ(Used(house, 30), 40);
    EXPECT_EQ(Views(house), 2);
    // The first batch of the run: "Första omgången", nothing moves.
    EXPECT_FALSE(planner.PreviousBatch());
    EXPECT_EQ(planner.PlanPos(), 2);

    // The chooser's jump to a batch before the current one starts afresh.
    planner.NextBatch();
    planner.GoToChosen(2);
    EXPECT_EQ(planner.PlanPos(), 2);
    EXPECT_DOUBLE_EQ(Used(house, 30), 40);
}

// The batches running at the plan start are booked before the first
// plannable batch under either planning model, at the start as at Home: a
// plan fits or is refused the same however its run began (90 more beside
// the old batch's 20 in 100 does not fit).
TEST_F(AreaPlannerSteps, TheOldBatchesAreBookedAtTheStartUnderEitherModel)
{
    source.Rows[2].Antal = 4.5;
    for (const bool linear : {true, false}) {
        SCOPED_TRACE(linear);
        Gnd.Linjar = linear;
        for (const bool home : {false, true}) {
            SCOPED_TRACE(home);
            if (home)
                planner.RestartPlanning();
            else
                planner.Start();
            EXPECT_EQ(planner.PlanPos(), 2);
            EXPECT_FALSE(planner.BatchPlaced());
            EXPECT_EQ(refusals.back(), PlanRefusal::NoSpace);
            EXPECT_DOUBLE_EQ(Used(house, 30), 20);
        }
    }
}

// A walk that fails on the way (a row the database refuses to store) is
// started afresh from the stored rows at its next step, its charts drawn
// again, and a run closed before that is not done.
TEST_F(AreaPlannerSteps, AWalkThatFailsStartsAfreshAndIsNotDone)
{
    int drawn = 0;
    planner.On.Redraw = [&drawn](bool) { ++drawn; };
    source.Rows[4].Antal = 0.5;
    source.FailingWrite = 4;
    planner.Start();
    EXPECT_THROW(planner.GoToBatch(planner.BatchCount()), std::runtime_error);
    EXPECT_FALSE(planner.PlanningStarted());
    planner.Close();
    EXPECT_FALSE(IsCalcFlag(kAreaPlanDone));

    source.FailingWrite = 0;
    drawn = 0;
    planner.NextBatch();
    EXPECT_EQ(planner.PlanPos(), 2);
    EXPECT_DOUBLE_EQ(Used(house, 30), 40);
    EXPECT_GT(drawn, 0);
    planner.GoToBatch(planner.BatchCount());
    planner.Close();
    EXPECT_TRUE(IsCalcFlag(kAreaPlanDone));
}

// The walks over many batches (the old batches at the start of a run, a
// step to a batch far on) store the rows they change together.
TEST_F(AreaPlannerSteps, WalksOverManyBatchesStoreTheirRowsTogether)
{
    planner.Start();
    EXPECT_EQ(source.WritesInWalks, 1) << "the old batch's row";
    const int writes = source.Writes, inWalks = source.WritesInWalks;
    planner.GoToBatch(planner.BatchCount());
    EXPECT_GT(source.Writes, writes);
    EXPECT_EQ(source.WritesInWalks - inWalks, source.Writes - writes);
}

// An old batch that does not fit holds the run until it is changed; the
// run then restarts at its first plannable batch: Page Up there is "Första
// omgången" and moves nothing, and no batch is booked twice.
TEST_F(AreaPlannerSteps, OldBatchThatDoesNotFitHoldsTheRunUntilItIsChanged)
{
    source.Rows[1].Antal = 6; // 120 on 100
    planner.Start();
    EXPECT_FALSE(planner.PlanningStarted());
    ASSERT_EQ(planner.PlanPos(), 1);
    EXPECT_TRUE(planner.ChangeQuantity(1));
    planner.NextBatch(); // restarts, reading the batch from its row
    ASSERT_TRUE(planner.PlanningStarted());
    EXPECT_EQ(planner.PlanPos(), 2);
    EXPECT_EQ(planner.StartPos(), 2);
    EXPECT_DOUBLE_EQ(Used(house, 30), 20 + 20);
    const std::size_t refused = refusals.size();

    EXPECT_FALSE(planner.PreviousBatch()); // Page Up: "Första omgången"
    EXPECT_EQ(planner.PlanPos(), 2);
    EXPECT_TRUE(planner.BatchPlaced());
    EXPECT_DOUBLE_EQ(Used(house, 30), 40);

    planner.NextBatch(); // Page Down books the next batch once
    EXPECT_EQ(planner.PlanPos(), 3);
    EXPECT_DOUBLE_EQ(Used(house, 30), 70);
    EXPECT_TRUE(planner.PreviousBatch());
    EXPECT_EQ(planner.PlanPos(), 2);
    EXPECT_DOUBLE_EQ(Used(house, 30), 40);
    EXPECT_FALSE(planner.PreviousBatch());
    EXPECT_EQ(planner.PlanPos(), 2);
    EXPECT_EQ(Views(house), 2);
    EXPECT_EQ(refusals.size(), refused) << "no batch refused against itself";

    // Home restarts in the same way.
    planner.NextBatch();
    planner.RestartPlanning();
    EXPECT_EQ(planner.PlanPos(), 2);
    EXPECT_EQ(planner.StartPos(), 2);
    EXPECT_FALSE(planner.PreviousBatch());
    EXPECT_DOUBLE_EQ(Used(house, 30), 40);
}

TEST_F(AreaPlannerSteps, ClosingMarksThePlanningDoneOnlyOnTheLastBatchBooked)
{
    struct Case {
        const char *name;
        bool doneBefore;
        bool toLast;
        bool fitLast;
        bool change;
        bool doneAfter;
    };
    const Case cases[] = {
        {"last, booked", false, true, true, false, true},
        {"last, refused", true, true, false, false, false},
        {"earlier, nothing changed", true, false, false, false, false},
        {"earlier, a batch changed", true, false, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Gnd.CalcFlags.clear();
        if (c.doneBefore) {
            SetCalcFlag(kAreaPlanDone);
            SetCalcFlag(kCalcOnAreaPlan);
        }
        source.Rows[4].Antal = c.fitLast ? 0.5 : 1;
        planner.Start();
        EXPECT_FALSE(IsCalcFlag(kAreaPlanDone));
        if (c.change)
            planner.ChangeQuantity(0.5);
        if (c.toLast)
            planner.GoToBatch(planner.BatchCount());
        planner.Close();
        EXPECT_EQ(IsCalcFlag(kAreaPlanDone), c.doneAfter);
        EXPECT_EQ(IsCalcFlag(kCalcOnAreaPlan), c.doneAfter);
        EXPECT_TRUE(IsCalcFlag(kBudgetMatrixDue));
    }
    // One write per close, and one before the first row of each run that
    // changed rows.
    EXPECT_EQ(source.HeaderWrites, 6);
}

// The mark is the whole plan's: a run over one lane booked none of the
// other lanes' batches, which may stand in the same houses (lane 2's batch
// below does not fit beside lane 1's).
TEST_F(AreaPlannerTest, ARunOverOneLaneLeavesThePlanUncheckedUnlessItHoldsEveryBatch)
{
    const int a = House(100);
    const int lane1 = Batch({.First = 25, .Last = 40, .Antal = 1, .Houses = {a}, .Area = 60});
    const int lane2 = Batch({.First = 25, .Last = 40, .Antal = 1, .Houses = {a}, .Area = 60});
    const struct {
        const char *current;
        const char *secondLane;
        double secondAntal;
        bool done;
    } cases[] = {
        {"1", "2", 1, false},  // lane 1 walked and fits; lane 2 unchecked
        {"2", "1", 1, false},  // the same from lane 2
        {"1", "1", 0.5, true}, // the lane holds every batch, and both fit
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.current) + " of 1, " + c.secondLane);
        Gnd.AktHusGrupp = QString::fromLatin1(c.current);
        BatchList[lane1].HGrupp = QStringLiteral("1");
        BatchList[lane2].HGrupp = QString::fromLatin1(c.secondLane);
        source.Rows[lane2].Antal = c.secondAntal;
        SetCalcFlag(kAreaPlanDone);
        planner.Start();
        planner.GoToBatch(planner.BatchCount());
        ASSERT_TRUE(planner.OnLastPosition());
        ASSERT_TRUE(planner.BatchPlaced());
        planner.Close();
        EXPECT_EQ(IsCalcFlag(kAreaPlanDone), c.done);
    }
    // Over the whole plan the second batch is refused.
    Gnd.AktHusGrupp = QStringLiteral("0");
    BatchList[lane2].HGrupp = QStringLiteral("2");
    source.Rows[lane2].Antal = 1;
    planner.Start();
    planner.GoToBatch(planner.BatchCount());
    EXPECT_FALSE(planner.BatchPlaced());
    planner.Close();
    EXPECT_FALSE(IsCalcFlag(kAreaPlanDone));
}

TEST_F(AreaPlannerSteps, TheHeaderStopsCallingThePlanningDoneBeforeARowIsReplanned)
{
    SetCalcFlag(kAreaPlanDone);
    SetCalcFlag(kCalcOnAreaPlan);
    source.HeaderSaysDone = true;
    planner.Start();
    planner.ChangeQuantity(0.5);
    planner.GoToBatch(planner.BatchCount());
    ASSERT_GT(source.Writes, 0);
    EXPECT_EQ(source.WritesUnderADoneHeader, 0);
    // The run never closes (a crash): the header still says not done.
    EXPECT_FALSE(source.HeaderSaysDone);
    EXPECT_EQ(source.HeaderWrites, 1) << "once, before the first row";
}

} // namespace
} // namespace brumeo
