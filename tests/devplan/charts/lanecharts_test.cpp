#include "devplan/charts/lanecharts.h"
#include "platform/calendar/calendar.h"
#include "platform/chart/chartaxis.h"
#include "tests/devplan/laneplan_fixture.h"

#include <cmath>

namespace brumeo::test {
namespace {

// The lane plan of 2011 (axis 2011-001 .. 2012-035, plan start 2011-001)
// with 80 screen periods, a gutter house 1R (house 1), a spill house 1S
// (2), a nursery 1B (3) and its spill house (4).
class LaneChartTest : public LanePlanTest {
protected:
    void SetUp() override
    {
        LanePlanTest::SetUp();
        plan.Header().ScreenPeriods = 80;
        plan.WriteHeader();
        plan.AddHouse({.ID = QStringLiteral("1S")});
        plan.AddHouse({.ID = QStringLiteral("1B"), .BrickorIBK = 150});
        plan.AddHouse({.ID = QStringLiteral("1BS")});
        DataModule3->ReadAccessData();
    }

    CalcState &State() { return plan.Mast().Calc(); }

    // Lays the chart out on a 1000 x 600 area, as drawing it would.
    static void LayOut(LaneUseDiag &W) { W.Chart1->Layout(QRect(0, 0, 1000, 600)); }

    // The value a bar of the batch stands for, read back through the left
    // axis' pixel mapping.
    static double BarValue(LaneUseDiag &W, int Index)
    {
        const QRectF r = W.Series3->BarRect(Index);
        const ChartAxis &left = W.Chart1->LeftAxis();
        return left.CalcPosPoint(r.top()) - left.CalcPosPoint(r.bottom());
    }

    const LaneHouses houses{.RannHus = 1, .RannSlask = 2, .BarnHus = 3, .BarnSlask = 4};
};

TEST_F(LaneChartTest, OverviewDrawsTheScreenDaysFromTheColumnAfterThePlanStart)
{
    for (int k = 0; k <= 100; ++k) {
        State().HouseOccupancy[1][k] = k;        // gutter house
        State().HouseOccupancy[2][k] = 1000 * k; // its spill house
    }
    Houses[1].RannAnt = 150;
    TRannDiag w(plan.Mast());
    w.DrawDiagram(houses, {.IDK = QStringLiteral("ROS"), .TmSStart = Day(10), .TmSSlut = Day(20)},
                  true);
    LayOut(w);
    ASSERT_EQ(w.Series2->Count(), 80);
    // Day 1 is 2 January 2011 and reads column 2; day 80 reads column 81.
    EXPECT_EQ(ChartValueToDate(w.Series2->Point(0).X), QDate(2011, 1, 2));
    EXPECT_DOUBLE_EQ(w.Series2->Point(0).Y, 1001 * 2);
    EXPECT_DOUBLE_EQ(w.Series2->Point(79).Y, 1001 * 81);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Ytutnyttjande av rännor (rännor)  bana 1"));
    EXPECT_EQ(w.Chart1->Title, QStringLiteral("ROS  2011-010 - 2011-020"));
    // The capacity line stands at the gutter count on the chart.
    const ChartAxis &left = w.Chart1->LeftAxis();
    EXPECT_NEAR(w.Series1->PointPos(5).y(), left.CalcPosValue(150), 0.5);
}

TEST_F(LaneChartTest, AxisMaximumFollowsTheCapacityUnlessTheUseIsHigher)
{
    struct Case {
        LaneUseKind kind;
        int capacity;
        double use; // in every column
        double maximum;
    };
    const Case cases[] = {
        {LaneUseKind::Gutters, 150, 0, 300},  // nearest(1.5) = 2
        {LaneUseKind::Gutters, 250, 0, 400},  // nearest(2.5) = 2, above 200
        {LaneUseKind::Gutters, 150, 450, 500}, // nearest(4.5) = 4
        {LaneUseKind::Nursery, 150, 0, 250},
        {LaneUseKind::Nursery, 150, 100, 500}, // 4 x 100 trays
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.capacity + c.use);
        Houses[1].RannAnt = c.capacity;
        Houses[3].BrickorIBK = c.capacity;
        for (int h = 1; h <= 4; ++h)
            for (int k = 0; k <= 100; ++k)
                State().HouseOccupancy[h][k] = h == 2 || h == 4 ? 0 : c.use;
        LaneUseDiag w(plan.Mast(), c.kind);
        w.DrawDiagram(houses, {.TmSStart = Day(10), .TmSSlut = Day(20), .TmSPlantering = Day(15)},
                      true);
        LayOut(w);
        EXPECT_DOUBLE_EQ(w.Chart1->LeftAxis().RangeMaximum(), c.maximum);
    }
}

TEST_F(LaneChartTest, DetailModeDrawsTheBatchBarsUpToItsEndAndTheNurseryBarsBeforePlanting)
{
    // A batch from axis index 100 to 130, planted out at 110: the chart
    // runs from index 101 to 160.
    for (int p = 0; p <= 320; ++p)
        State().GMResult.BatchAreaSeries[p] = 10;
    Houses[1].RannAnt = 150;
    const LaneChartBatch batch{.IDK = QStringLiteral("ROS"),
                               .TmSStart = Day(100),
                               .TmSSlut = Day(130),
                               .TmSPlantering = Day(110)};
    TRannDiag gutters(plan.Mast());
    gutters.DrawDiagram(houses, batch, false);
    LayOut(gutters);
    ASSERT_EQ(gutters.Series3->Count(), 60);
    EXPECT_EQ(ChartValueToDate(gutters.Series3->Point(0).X), QDate(2011, 4, 11)); // day 101
    for (int i = 1; i <= 60; ++i)
        EXPECT_NEAR(BarValue(gutters, i - 1), i >= 2 && i <= 30 ? 10 : 0, 1e-6) << "day " << i;

    TBKDiag nursery(plan.Mast());
    nursery.DrawDiagram(houses, batch, false);
    LayOut(nursery);
    for (int i = 1; i <= 12; ++i) // the planting day (i = 10) has no bar
        EXPECT_NEAR(BarValue(nursery, i - 1), i >= 2 && i <= 9 ? 40 : 0, 1e-6) << "day " << i;
}

TEST_F(LaneChartTest, TotalCapacityRunsOnFromTheLastNurseryCapacityKnown)
{
    Houses[1].RannAnt = 100;
    State().OccupancyVector[5] = 60; // only on one day
    State().HouseOccupancy[1][6] = 30;
    State().LaneOccupancy[3][6] = 12;
    TTotDiag w(plan.Mast());
    w.DrawDiagram(houses, {.TmSStart = Day(3), .TmSSlut = Day(8), .TmSPlantering = Day(5)}, true);
    ASSERT_EQ(w.Series1->Count(), 80);
    EXPECT_DOUBLE_EQ(w.Series1->Point(2).Y, 100);     // column 4
    EXPECT_DOUBLE_EQ(w.Series1->Point(3).Y, 160);     // column 5
    EXPECT_DOUBLE_EQ(w.Series1->Point(79).Y, 160);    // and on
    EXPECT_DOUBLE_EQ(w.Series4->Point(79).Y, 100);
    EXPECT_DOUBLE_EQ(w.Series2->Point(4).Y, 30 + 12); // column 6
    EXPECT_DOUBLE_EQ(w.Series5->Point(4).Y, 30);
    LayOut(w);
    EXPECT_DOUBLE_EQ(w.Chart1->LeftAxis().RangeMaximum(), 300); // nearest(1.6) = 2
}

// A day plan of 2012 (a leap year) and 2013 with 400 screen days.
class HarvestChartTest : public LanePlanTest {
protected:
    void SetUp() override
    {
        LanePlanTest::SetUp();
        plan.Conn().execute(QStringLiteral("DELETE FROM TidAxel"));
        plan.AddTimeAxis(2012, 1, 420, 366);
        plan.Header().ScreenPeriods = 400;
        plan.Header().PlanLength = 366;
        plan.WriteHeader();
    }

    // Crop type 1, 10 plants a tray; its last work row harvests (Skord 100)
    // from day 200 to the batch's end on day 209; 5 thousand plants.
    void AddHarvestBatch()
    {
        plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt=10, KulturTyp=1"));
        for (int r = 1; r <= 4; ++r)
            plan.AddWorkRow({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("ROS"),
                             .RadNr = r, .Skord = r == 4 ? 100.0 : 0.0});
        plan.AddBatch(
            {.HGrupp = QStringLiteral("1"),
             .IDK = QStringLiteral("ROS"),
             .TmSStart = Day(150, 2012),
             .TmSSlut = Day(209, 2012),
             .Antal = 5,
             .RowTimes = {Day(150, 2012), Day(160, 2012), Day(170, 2012), Day(200, 2012)}});
    }

    // The days of the year whose value in Series is not 0.
    static std::vector<int> MarkedDays(const ChartSeries &Series)
    {
        std::vector<int> days;
        for (const ChartPoint &p : Series.Points())
            if (p.Y != 0)
                days.push_back(ChartValueToDate(p.X).dayOfYear());
        return days;
    }
};

TEST_F(HarvestChartTest, HarvestOfOneRowIsSharedOverItsDaysInTrays)
{
    AddHarvestBatch();
    DataModule3->ReadAccessData();
    TBrickDiag w(plan.Mast());
    w.DrawDiagram({.TmSStart = Day(150, 2012), .TmSSlut = Day(209, 2012)}, true);
    double total = 0;
    for (const ChartPoint &p : w.Series5->Points()) {
        const int day = ChartValueToDate(p.X).dayOfYear();
        EXPECT_NEAR(p.Y, day >= 200 && day <= 209 && p.X < DateToChartValue(QDate(2013, 1, 1)) ? 50 : 0,
                    1e-9)
            << day;
        total += p.Y;
    }
    EXPECT_NEAR(total, 500, 1e-9);
    EXPECT_EQ(MarkedDays(*w.Series6), std::vector<int>{209}); // the batch's end day
    EXPECT_EQ(w.Chart1->Title, QStringLiteral("2012-209   27 jul   50 brickor"));
    EXPECT_EQ(w.Series5->PointColor(0), QColor(0, 128, 0)) << "one crop: green";
    EXPECT_EQ(TBrickDiag::TotalColor(2), QColor(0, 255, 0)) << "two crops: lime";
}

TEST_F(HarvestChartTest, HolidaysOfTheYearAreMarked)
{
    AddHarvestBatch(); // the marks stand as high as the axis
    DataModule3->ReadAccessData();
    TBrickDiag w(plan.Mast());
    w.DrawDiagram({.TmSStart = Day(10, 2012), .TmSSlut = Day(20, 2012)}, true);
    // Easter Sunday 8 April 2012: 6, 7, 8 and 9 April, 17 May, 26 and 27 May.
    EXPECT_EQ(MarkedDays(*w.Series1), (std::vector<int>{97, 98, 99, 100, 138, 147, 148}));
    // 30 April, 1 May, 24-26 December, 31 December and 1 January 2013; the
    // plan start day itself is not drawn.
    EXPECT_EQ(MarkedDays(*w.Series2), (std::vector<int>{121, 122, 359, 360, 361, 366, 1}));
    EXPECT_EQ(ChartValueToDate(w.Series2->Point(0).X), QDate(2012, 1, 2));
}

TEST(HarvestMarks, MonthEndWeekendsAreMarkedExceptInDecember)
{
    // 25 February 2012 is a Saturday; so is 25 December 2021.
    EXPECT_TRUE(IsMonthEndWeekend(JulDay(2012, 2, 25)));
    EXPECT_TRUE(IsMonthEndWeekend(JulDay(2012, 2, 26)));
    EXPECT_FALSE(IsMonthEndWeekend(JulDay(2012, 2, 24)));
    EXPECT_FALSE(IsMonthEndWeekend(JulDay(2021, 12, 25)));
    EXPECT_FALSE(IsMonthEndWeekend(JulDay(2021, 12, 26)));
}

TEST_F(HarvestChartTest, CropsBeyondTheSeventhAreNamedOncePerDrawing)
{
    for (int c = 1; c <= 8; ++c)
        AddCrop(QStringLiteral("K%1").arg(c));
    DataModule3->ReadAccessData();
    messages.Clear();
    TBrickDiag w(plan.Mast());
    w.DrawDiagram({.TmSStart = Day(10, 2012), .TmSSlut = Day(20, 2012)}, true);
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_TRUE(messages.Last().text.contains(QStringLiteral("K7")));
    EXPECT_TRUE(messages.Last().text.contains(QStringLiteral("K8")));
    EXPECT_FALSE(messages.Last().text.contains(QStringLiteral("K6")));
}

} // namespace
} // namespace brumeo::test
