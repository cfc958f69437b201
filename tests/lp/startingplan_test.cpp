// The LP starting plan: the seasonal rise of the market minimum, and which
// batches get it as their current and starting quantity.
#include "lp/import/startingplan.h"

#include "core/db/maindatamodule.h"
#include "core/model/calcstate.h"
#include "tests/lp/lpfixture.h"

#include <cmath>

namespace brumeo {
namespace {

struct RiseCase {
    double min;
    int rise, spread, d;
    double raised;
};

class SeasonalRise : public ::testing::TestWithParam<RiseCase> {};

TEST_P(SeasonalRise, RaisesTheMarketMinimumByTheNormalDensityAroundThePeak)
{
    const RiseCase c = GetParam();
    EXPECT_NEAR(RaisedMarketMin(c.min, c.rise, c.spread, c.d), c.raised, 0.00005);
}

INSTANTIATE_TEST_SUITE_P(Cases, SeasonalRise,
                         ::testing::Values(RiseCase{2.0, 10, 2, 0, 2.2266},
                                           RiseCase{2.0, 10, 2, 1, 2.2},
                                           RiseCase{2.0, 10, 2, -1, 2.2},
                                           RiseCase{2.0, 10, 0, 0, 2.0},
                                           RiseCase{2.0, 0, 2, 0, 2.0}));

// Crop ROS of group A: fastest batch harvested in week 30, a rise of 10 %
// with a spread of 2 weeks; its work rows from start to harvest.
class StartingPlan : public test::LpPlanTest {
protected:
    void SetUp() override
    {
        LpPlanTest::SetUp();
        plan.Conn().execute(QStringLiteral(
            "UPDATE Klt SET Snabbast = 30, SommarOkn = 10, UtvStdAvik = 2 WHERE HGrupp = 'A'"));
        for (int r = 1; r <= 2; ++r)
            plan.AddWorkRow({.HGrupp = QStringLiteral("A"), .IDK = QStringLiteral("ROS"), .RadNr = r});
    }
    int MarketBatch(int first, int last, double min, double max)
    {
        const int b = plan.AddBatch({.HGrupp = QStringLiteral("A"),
                                     .IDK = QStringLiteral("ROS"),
                                     .TmSStart = TimeAxis[first].TmSW,
                                     .TmSSlut = TimeAxis[last].TmSW,
                                     .Antal = 1,
                                     .RowTimes = {TimeAxis[first].TmSW, TimeAxis[last].TmSW}});
        Set(b, "MarknMin", min);
        Set(b, "MarknMax", max);
        return b;
    }
    void Write()
    {
        CalcState state;
        WriteUtgAnt(state, *DataModule3, plan.Conn());
    }
};

TEST_F(StartingPlan, QuadraticModelWritesTheRaisedMinimumIntoPlanAndStartingPlan)
{
    plan.Header().LPKvadratisk = true;
    SetGroup("A");
    const int peak = MarketBatch(12, 30, 2.0, 5.0), fixed = MarketBatch(12, 30, 2.0, 2.0),
              running = MarketBatch(5, 30, 2.0, 5.0), noMin = MarketBatch(12, 31, 0, 5.0);
    Write();
    EXPECT_NEAR(Value(peak, "Antal").toDouble(), 2.0 + 0.2 * std::exp(0.125), 1e-12);
    EXPECT_EQ(Value(peak, "SimAntal").toDouble(), Value(peak, "Antal").toDouble());
    EXPECT_EQ(Value(fixed, "Antal").toDouble(), 2.0);
    EXPECT_EQ(Value(running, "Antal").toDouble(), 1.0); // runs at the plan start
    EXPECT_TRUE(Value(running, "SimAntal").isNull());
    EXPECT_EQ(Value(noMin, "Antal").toDouble(), 1.0);
    ASSERT_TRUE(DataModule3->ReadOmgR(peak)); // the plan in memory agrees
    EXPECT_EQ(CurrentBatch.Antal, Value(peak, "Antal").toDouble());
    EXPECT_FALSE(Gnd.CalcFlags.contains(kAreaPlanDone));
    EXPECT_TRUE(Gnd.CalcFlags.contains(kCalcRun));
}

TEST_F(StartingPlan, WithoutTheQuadraticModelOnlyTheGrossMarginsChange)
{
    SetGroup("A");
    const int b = MarketBatch(12, 30, 2.0, 5.0);
    Set(b, "TB", 12345.0);
    Write();
    EXPECT_EQ(Value(b, "Antal").toDouble(), 1.0);
    EXPECT_TRUE(Value(b, "SimAntal").isNull());
    EXPECT_NE(Value(b, "TB").toDouble(), 12345.0); // computed again
}

// A batch the engine refuses (more batch rows than its crop has work rows)
// stops the operation before anything is written: the other batch keeps
// its margin and quantity, and the area planning still counts as done.
TEST_F(StartingPlan, ARefusedBatchLeavesThePlanAndItsStatusAsTheyWere)
{
    const int good = MarketBatch(12, 30, 2.0, 5.0);
    plan.AddBatch({.HGrupp = QStringLiteral("A"),
                   .IDK = QStringLiteral("ROS"),
                   .TmSStart = TimeAxis[13].TmSW,
                   .TmSSlut = TimeAxis[30].TmSW,
                   .RowTimes = {TimeAxis[13].TmSW, TimeAxis[20].TmSW, TimeAxis[30].TmSW}});
    Set(good, "TB", 12345.0);
    plan.Header().LPKvadratisk = true;
    plan.Header().CalcFlags.include(kAreaPlanDone);
    plan.Header().CalcFlags.exclude(kCalcRun);
    SetGroup("A");
    ASSERT_TRUE(Gnd.CalcFlags.contains(kAreaPlanDone));
    EXPECT_ANY_THROW(Write());
    EXPECT_EQ(Value(good, "TB").toDouble(), 12345.0);
    EXPECT_EQ(Value(good, "Antal").toDouble(), 1.0);
    EXPECT_TRUE(Value(good, "SimAntal").isNull());
    EXPECT_TRUE(Gnd.CalcFlags.contains(kAreaPlanDone));
    EXPECT_FALSE(Gnd.CalcFlags.contains(kCalcRun));
}

} // namespace
} // namespace brumeo
