#include "core/model/calchelpers.h"

#include "core/messages.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "tests/core/axis_fixture.h"
#include "tests/support/scriptedmessages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brumeo {
namespace {

TEST(SpreadCorrection, FollowsTheNormalTableAndIsSymmetric)
{
    struct Case {
        double x;
        double expected;
    };
    const Case cases[] = {
        {0, 3.5},
        {7, (1 - 0.841) * 3.5},
        {3.5, (1 - 0.691) * 5.25},   // z = 5
        {0.35, (1 - 0.500) * 6.825}, // z = 0.5 rounds to 0 (half to even)
        {1.05, (1 - 0.579) * 6.475}, // z = 1.5 rounds to 2
        {14.0, 0},
        {14.1, 0},
        {1e300, 0},
        {NAN, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(SpreadCorrection(c.x), c.expected, 1e-12);
        EXPECT_DOUBLE_EQ(SpreadCorrection(-c.x), SpreadCorrection(c.x));
    }
}

} // namespace
} // namespace brumeo

namespace brumeo {
namespace {

class CalcHelpersTest : public ::testing::Test {
protected:
    void SetUp() override { test::LoadAxis(53, 2011, 1, 20); }
    void TearDown() override
    {
        ResetPlanModel();
        Gnd = savedGnd_;
    }
    test::ScriptedMessages messages;
    CalcState calc;

private:
    GndType savedGnd_ = Gnd;
};

// Two houses over weeks 2011-002 and 2011-003 of the budget; the empty area
// is heated from 2011-003 on. House 1 (120 m² gross, 100 m² net) has 40 m²
// booked at 18 °C by night and 20 °C by day in week 2 and nothing in week 3;
// house 2 has no gross area and 30 and 10 m² booked.
TEST_F(CalcHelpersTest, EmptyAreaFuelOnASmallPlan)
{
    Gnd.PlanStart = test::Code(2011, 1);
    Gnd.BudStart = test::Code(2011, 2);
    Gnd.BudEnd = test::Code(2011, 3);
    Gnd.TomYtaFrom = test::Code(2011, 3);
    Gnd.Produktionstyp = 1;
    Gnd.GN[kGNHouses].N = 2;
    Houses[1].YtaB = 120;
    Houses[1].YtaN = 100;
    Houses[1].KVarde = 5;
    Houses[1].GyBy = 1.5;
    Houses[1].RorligSparProc = 20;
    Houses[1].TomTemp = 15;
    Houses[2].YtaN = 50;
    Houses[2].TomTemp = 12;
    for (int l = 1; l <= 5; ++l) {
        TimeAxis[l].SolUpp = 6;
        TimeAxis[l].SolNed = 18;
        TimeAxis[l].PerLgd = 7;
        TimeAxis[l].TempNatt = 5;
        TimeAxis[l].TempDag = 10;
        TimeAxis[l].SolkWh = 0.3f;
        TimeAxis[l].TomBransle = 9; // left over from an earlier run
    }
    calc.HouseUsedArea[1][1] = 40;
    calc.HouseNightTemp[1][1] = 40 * 18;
    calc.HouseDayTemp[1][1] = 40 * 20;
    calc.HouseUsedArea[2][1] = 30;
    calc.HouseUsedArea[2][2] = 10;
    calc.HouseDayTemp[2][2] = 10 * 14;

    CalcEmptyAreaFuel(calc);

    EXPECT_DOUBLE_EQ(calc.HouseNightTemp[1][1], 18);
    EXPECT_DOUBLE_EQ(calc.HouseDayTemp[1][1], 20);
    EXPECT_DOUBLE_EQ(calc.HouseNightTemp[1][2],
                     15); // nothing booked: the empty house's temperature
    EXPECT_DOUBLE_EQ(calc.HouseDayTemp[2][2], 14);
    EXPECT_FLOAT_EQ(TimeAxis[2].TomBransle, 0); // before the empty-area start
    // Week 3, house 1, 100 m² empty at 15 °C, ratio 1.2:
    //   night: dn = 10, correction (1 - 0.919) x 4 / 2 = 0.162,
    //          10.162 x 7 x 12 / 1e6 x 100 x 5 x 0.8 x 1.5 x 1.2 = 0.61459776
    //   day:   dd = 5, correction (1 - 0.758) x 9 / 2 = 1.089,
    //          1.2 x (12 x 6.089 x 7 / 1e6 x 100 x 5 x 1.5) - 100 x 0.3 / 3000 = 0.4503284
    EXPECT_NEAR(TimeAxis[3].TomBransle, 0.61459776 + 0.4503284, 1e-6);
    EXPECT_FLOAT_EQ(TimeAxis[2].SlaskYta, 30);
    EXPECT_FLOAT_EQ(TimeAxis[3].SlaskYta, 10);
    EXPECT_FLOAT_EQ(TimeAxis[4].TomBransle, 9); // outside the budget

    // A field-crop plan only clears the accumulators.
    Gnd.Produktionstyp = 4;
    TimeAxis[3].TomBransle = TimeAxis[3].SlaskYta = TimeAxis[3].TomCO2 = 5;
    calc.HouseNightTemp[1][2] = 77;
    CalcEmptyAreaFuel(calc);
    EXPECT_FLOAT_EQ(TimeAxis[3].TomBransle, 0);
    EXPECT_FLOAT_EQ(TimeAxis[3].SlaskYta, 0);
    EXPECT_FLOAT_EQ(TimeAxis[3].TomCO2, 0);
    EXPECT_DOUBLE_EQ(calc.HouseNightTemp[1][2], 77);
}

// A batch of greenhouse vegetables (type 2) planted in week 2 and harvested in weeks 5
// (60 %, 80 % first class) and 6 (40 %, 50 % first class) of 1000 plants.
class SalesValueTest : public CalcHelpersTest {
protected:
    void SetUp() override
    {
        CalcHelpersTest::SetUp();
        CurrentCrop.KulturTyp = 2;
        CurrentBatch.Utfall = 0.9;
        CurrentBatch.TmSSlut = QStringLiteral("2011-008");
        const struct {
            const char *point;
            double skord, ettor;
        } rows[] = {{"2011-002", 0, 0}, {"2011-005", 60, 80}, {"2011-006", 40, 50}};
        int t = 0;
        for (const auto &r : rows) {
            ++t;
            CurrentBatchRows[t].TmSTPkt = QString::fromLatin1(r.point);
            CurrentWorkRows[t].Skord = r.skord;
            CurrentWorkRows[t].Ettor = r.ettor;
            CurrentWorkRows[t].AktAntal = 1000;
        }
        Gnd.GN[kGNBatchRows].N = Gnd.GN[kGNWorkRows].N = 3;
        SetPrices({{"2011-001", 10, 5}, {"2011-005", 12, 6}, {"2011-006", 11, 4}});
    }
    struct Price {
        const char *period;
        double p1, p2;
    };
    void SetPrices(std::initializer_list<Price> prices)
    {
        int i = 0;
        for (const Price &p : prices) {
            PriceRows[++i].TmSPeriod = QString::fromLatin1(p.period);
            PriceRows[i].Pris1 = p.p1;
            PriceRows[i].Pris2 = p.p2;
        }
        Gnd.GN[kGNPriceRows].N = static_cast<std::uint16_t>(i);
    }
    double Run(bool report = false)
    {
        return SalesValueOverAxis(18, report, true, priceFirst, priceSecond, shareFirst, 2000,
                                  pricesOK, hasHarvest, S, R, Q, P, 1, 20);
    }

    double priceFirst = -1, priceSecond = -1, shareFirst = -1;
    bool pricesOK = false, hasHarvest = false;
    AxisSeries S{}, R{}, Q{}, P{};
};

TEST_F(SalesValueTest, ValueAndSeriesOnASmallBatch)
{
    S[10] = 99; // cleared before the fill
    // Week 5: G = 60 x 80 x 12 / 100 = 576, H = 20 x 60 x 6 / 100 = 72;
    // week 6: G = 40 x 50 x 11 / 100 = 220, H = 50 x 40 x 4 / 100 = 80.
    EXPECT_DOUBLE_EQ(Run(), (576 + 72 + 220 + 80) / 100.0);
    EXPECT_TRUE(pricesOK);
    EXPECT_TRUE(hasHarvest);
    EXPECT_DOUBLE_EQ(priceFirst, (576 + 220) / 68.0); // first-class quantity 48 + 20
    EXPECT_DOUBLE_EQ(priceSecond, (72 + 80) / 32.0);  // second class 12 + 20
    EXPECT_DOUBLE_EQ(shareFirst, 68);
    const double f = 0.9 * 2000 * 1000 / 100; // Utfall x Quantity x factor of type 2 / shares
    EXPECT_DOUBLE_EQ(S[4], 648 * f);
    EXPECT_DOUBLE_EQ(R[4], 576 * f);
    EXPECT_DOUBLE_EQ(Q[4], 60 * f);
    EXPECT_DOUBLE_EQ(P[4], 48 * f);
    EXPECT_DOUBLE_EQ(S[5], 300 * f);
    EXPECT_DOUBLE_EQ(Q[5], 40 * f);
    EXPECT_DOUBLE_EQ(S[3] + S[6] + S[10] + Q[1], 0);
    EXPECT_EQ(messages.Count(), 0);
}

TEST_F(SalesValueTest, MissingPriceOrTimePointOffTheAxis)
{
    SetPrices({{"2011-001", 10, 5}, {"2011-005", 12, 6}});
    EXPECT_DOUBLE_EQ(Run(true), 0);
    EXPECT_FALSE(pricesOK);
    EXPECT_DOUBLE_EQ(priceFirst, 0);
    EXPECT_DOUBLE_EQ(priceSecond, 0);
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, MsgPrisSaknas + QStringLiteral("2011-006! "));

    CurrentBatchRows[1].TmSTPkt = QStringLiteral("2030-001");
    EXPECT_DOUBLE_EQ(Run(true), 0);
    EXPECT_TRUE(pricesOK);
    EXPECT_FALSE(hasHarvest);
    EXPECT_EQ(messages.Count(), 1);
}

TEST_F(SalesValueTest, PotPlantsSellUntilTheNextRowAndTheEnd)
{
    CurrentCrop.KulturTyp = 1;
    SetPrices({{"2011-005", 10, 5}, {"2011-006", 10, 5}, {"2011-007", 10, 5}, {"2011-008", 10, 5}});
    Run();
    EXPECT_TRUE(pricesOK);
    // Row 2 harvests in week 5 (the next row starts in week 6), row 3 in
    // weeks 6..8 (the batch ends in week 8): shares 60 + 3 x 40.
    const double f = 0.9 * 2000 * 10 / 180.0;
    EXPECT_DOUBLE_EQ(Q[4], 60 * f);
    for (int i : {5, 6, 7})
        EXPECT_DOUBLE_EQ(Q[i], 40 * f);
    EXPECT_DOUBLE_EQ(Q[8], 0);
}

TEST_F(CalcHelpersTest, ClearingRoutinesCoverTheHousesInUse)
{
    Gnd.GN[kGNHouses].N = 2;
    for (int h = 1; h <= 3; ++h) {
        calc.HouseUsedArea[h][-320] = calc.HouseChartArea[h][405] = calc.HouseDayTemp[h][0] = 1;
        calc.HouseOccupancy[h][500] = calc.LaneOccupancy[h][-320] = 1;
        calc.HouseBatchViews[h].resize(2);
    }
    calc.OccupancyVector[17] = 1;
    ClearHouseAreaArrays(calc);
    ClearHouseAreaArrays2(calc);
    ClearHouseOccupancy(calc);
    ClearHouseBatchViews(calc);
    for (int h = 1; h <= 2; ++h) {
        EXPECT_EQ(
            calc.HouseUsedArea[h][-320] + calc.HouseChartArea[h][405] + calc.HouseDayTemp[h][0], 0);
        EXPECT_EQ(calc.HouseOccupancy[h][500] + calc.LaneOccupancy[h][-320], 0);
        EXPECT_TRUE(calc.HouseBatchViews[h].empty());
    }
    EXPECT_EQ(calc.HouseUsedArea[3][-320], 1); // not a house of the plan
    EXPECT_EQ(calc.HouseBatchViews[3].size(), 2u);
    EXPECT_EQ(calc.OccupancyVector[17], 0);
}

} // namespace
} // namespace brumeo
