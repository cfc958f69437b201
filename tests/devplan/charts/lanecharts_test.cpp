#include "devplan/charts/lanecharts.h"

#include "area/calc/ytcalc.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/calendar/calendar.h"
#include "platform/chart/chartaxis.h"
#include "tests/devplan/laneplan_fixture.h"

#include <cmath>
#include <memory>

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

TEST_F(LaneChartTest, OverviewDrawsEachScreenPeriodUnderItselfFromThePlanStart)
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
    // Day 1 is the plan start, 1 January 2011, and reads column 0; day 80
    // reads column 79.
    EXPECT_EQ(ChartValueToDate(w.Series2->Point(0).X), QDate(2011, 1, 1));
    EXPECT_DOUBLE_EQ(w.Series2->Point(0).Y, 0);
    EXPECT_DOUBLE_EQ(w.Series2->Point(1).Y, 1001 * 1);
    EXPECT_DOUBLE_EQ(w.Series2->Point(79).Y, 1001 * 79);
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
        {LaneUseKind::Gutters, 150, 0, 300},   // nearest(1.5) = 2
        {LaneUseKind::Gutters, 250, 0, 400},   // nearest(2.5) = 2, above 200
        {LaneUseKind::Gutters, 150, 450, 500}, // nearest(4.5) = 4
        {LaneUseKind::Nursery, 150, 0, 250},   {LaneUseKind::Nursery, 150, 300, 400}, // 300 trays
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

TEST_F(LaneChartTest, DetailModeDrawsTheBatchInGuttersFromPlantingAndInTheNurseryBefore)
{
    // A batch from axis index 100 to 130, planted out at 110: the chart
    // runs from index 100 to 159.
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
    EXPECT_EQ(ChartValueToDate(gutters.Series2->Point(0).X), QDate(2011, 4, 10)); // day 100
    for (int i = 0; i < 60; ++i)
        EXPECT_NEAR(BarValue(gutters, i), 100 + i >= 110 && 100 + i <= 130 ? 10 : 0, 1e-6)
            << "day " << 100 + i;

    TBKDiag nursery(plan.Mast());
    nursery.DrawDiagram(houses, batch, false);
    LayOut(nursery);
    for (int i = 0; i < 12; ++i) // the planting day has no bar
        EXPECT_NEAR(BarValue(nursery, i), 100 + i < 110 ? 10 : 0, 1e-6) << "day " << 100 + i;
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
    EXPECT_DOUBLE_EQ(w.Series1->Point(4).Y, 100);  // column 4
    EXPECT_DOUBLE_EQ(w.Series1->Point(5).Y, 160);  // column 5
    EXPECT_DOUBLE_EQ(w.Series1->Point(79).Y, 160); // and on
    EXPECT_DOUBLE_EQ(w.Series4->Point(79).Y, 100);
    EXPECT_DOUBLE_EQ(w.Series2->Point(6).Y, 30 + 12); // column 6
    EXPECT_DOUBLE_EQ(w.Series5->Point(6).Y, 30);
    LayOut(w);
    EXPECT_DOUBLE_EQ(w.Chart1->LeftAxis().RangeMaximum(), 300); // nearest(1.6) = 2
}

// The periods a batch stands in: sown (in the nursery), moved out, planted
// (into the gutters), its harvest row.
struct CountBatch {
    const char *IDK;
    double Antal;
    const char *Sow, *Out, *Plant, *Harvest;
    const char *End = nullptr; // TmSSlut, when later than the harvest row
};

// Expected values of the days from one period text to another (both
// included); days outside every span expect 0.
struct Span {
    const char *from, *to;
    double gutters, trays, total;        // the use of the three charts
    double gutterBar, trayBar, totalBar; // the chosen batch's bars
};

// A plan of PerYear periods a year: Count periods from period First of
// Year, the plan and the screen Length periods from slot StartSlot.
struct CountPlan {
    int PerYear, Year, First, Count, StartSlot, Length;
};

struct CountCase {
    const char *name;
    CountPlan Plan;
    std::vector<CountBatch> Batches;
    int Chosen; // the Rnum of the batch picked out
    // The plan start's first day, and the total chart's capacity on it.
    struct {
        QDate Day;
        double TotalCapacity;
    } First;
    std::vector<Span> Spans;
};

// The span of Spans holding the period text Text (the last one listed),
// or the zeros of a period outside every span.
template <class S> S SpanAt(const std::vector<S> &Spans, const QString &Text)
{
    S want{};
    for (const S &s : Spans)
        if (Text >= QLatin1String(s.from) && Text <= QLatin1String(s.to))
            want = s;
    return want;
}

// Lane 1 on a plan (CountPlan): a gutter house 1R of 50 gutters and its
// spill house S, a nursery 1B of 250 trays and its spill house BS. Crop A
// has 20 plants a tray, crop B 24, both 80 a gutter; each has a new crop's
// four work rows: sowing, moving out (216 plants per m²), planting (the
// spacing row, 54 per m²) and the harvest. A batch's house choice names
// the nursery from slot 2 and the gutters from slot 4.
class LanePlan {
public:
    LanePlan(const CountPlan &p, const std::vector<CountBatch> &Batches)
    {
        plan.AddTimeAxis(p.Year, p.First, p.Count, p.PerYear, p.StartSlot);
        plan.Header().PlanLength = p.Length;
        plan.Header().ScreenPeriods = p.Length;
        plan.Header().Linjeproduktion = true;
        plan.Header().AktHusGrupp = QStringLiteral("1");
        plan.WriteHeader();
        plan.AddHouse({.ID = QStringLiteral("1R"), .RannAnt = 50});
        plan.AddHouse({.ID = QStringLiteral("S"), .RannAnt = 20});
        plan.AddHouse({.ID = QStringLiteral("1B"), .BrickorIBK = 250});
        plan.AddHouse({.ID = QStringLiteral("BS"), .BrickorIBK = 100});
        plan.AddHouseGroup(QStringLiteral("1"));
        AddCrop(QStringLiteral("A"), 20);
        AddCrop(QStringLiteral("B"), 24);
        for (const CountBatch &b : Batches) {
            const QString sow = QString::fromLatin1(b.Sow), plant = QString::fromLatin1(b.Plant),
                          harvest = QString::fromLatin1(b.Harvest),
                          out = QString::fromLatin1(b.Out);
            plan.AddBatch({.HGrupp = QStringLiteral("1"),
                           .IDK = QString::fromLatin1(b.IDK),
                           .TmSStart = sow,
                           .TmSSlut = End(b),
                           .TmSDel1 = out,
                           .TmSDel2 = plant,
                           .HVal = QStringLiteral("0 0 3 4 1 2 0 0 0 0 0 0 0 0 0 0 "),
                           .Antal = b.Antal,
                           .RowTimes = {sow, out, plant, harvest}});
        }
    }

    // The three charts of the lane in overview, the chosen batch picked
    // out, after the lane calculation the planning window runs.
    struct Charts {
        std::unique_ptr<TRannDiag> Gutters;
        std::unique_ptr<TBKDiag> Nursery;
        std::unique_ptr<TTotDiag> Total;
    };
    Charts Draw(const CountBatch &Chosen, int Rnum)
    {
        DataModule3->ReadAccessData();
        DataModule3->LoadMarvoOmgNames(true);
        messages.Clear();
        EXPECT_EQ(LaneYtaSnabb(plan.Mast().Calc(), Rnum), QStringList()) << "everything fits";
        Charts c{std::make_unique<TRannDiag>(plan.Mast()), std::make_unique<TBKDiag>(plan.Mast()),
                 std::make_unique<TTotDiag>(plan.Mast())};
        const LaneHouses lane{.RannHus = 1, .RannSlask = 2, .BarnHus = 3, .BarnSlask = 4};
        const LaneChartBatch batch{.IDK = QString::fromLatin1(Chosen.IDK),
                                   .TmSStart = QString::fromLatin1(Chosen.Sow),
                                   .TmSSlut = QString::fromLatin1(Chosen.Harvest),
                                   .TmSPlantering = QString::fromLatin1(Chosen.Plant)};
        c.Gutters->DrawDiagram(lane, batch, true);
        c.Nursery->DrawDiagram(lane, batch, true);
        c.Total->DrawDiagram(lane, batch, true);
        return c;
    }

    // The harvest chart of the lane in overview, the chosen batch picked
    // out.
    std::unique_ptr<TBrickDiag> DrawHarvest(const CountBatch &Chosen)
    {
        DataModule3->ReadAccessData();
        messages.Clear();
        auto w = std::make_unique<TBrickDiag>(plan.Mast());
        w->DrawDiagram({.TmSStart = QString::fromLatin1(Chosen.Sow), .TmSSlut = End(Chosen)}, true);
        return w;
    }

    static QString End(const CountBatch &B)
    {
        return QString::fromLatin1(B.End ? B.End : B.Harvest);
    }

private:
    void AddCrop(const QString &IDK, int PerTray)
    {
        plan.AddCrop({.HGrupp = QStringLiteral("1"), .IDK = IDK, .Sista = 4});
        plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt = ?, HalPerRanna = 80,"
                                           " HusID = '1R' WHERE IDK = ?"),
                            {PerTray, IDK});
        const struct {
            int MomTyp;
            double Yta, Skord;
        } rows[] = {{1, 0, 0}, {2, 216, 0}, {3, 54, 0}, {9, 0, 100}};
        for (int r = 1; r <= 4; ++r)
            plan.Insert(QStringLiteral("ArbRad"), {{"HGrupp", "1"},
                                                   {"IDK", IDK},
                                                   {"RadNr", r},
                                                   {"MomTyp", rows[r - 1].MomTyp},
                                                   {"Yta", rows[r - 1].Yta},
                                                   {"Skord", rows[r - 1].Skord},
                                                   {"AktAntal", 1000.0}});
    }

    SwedishFormatGuard swedish;
    FixturePlan plan;
    ScriptedMessages messages;
};

// Each period's bookings stand under that period, from the plan's first,
// counted by hand. Batch 1 (4000 plants of A: 200 trays, 50 gutters) is
// sown before the plan starts; batch 2 (3000 plants of B: 125 trays, 37.5
// gutters) later. The total chart counts trays as the gutters their plants
// fill (200 trays of 20 are 50 gutters, 125 of 24 are 37.5), and its
// capacity the full nursery as gutters, of crop A (250 x 20 / 80) from
// batch 1's sowing on, before the first day drawn. Each bar covers its
// period.
TEST(LaneUseCounts, EachPeriodsBookingsStandUnderItsPeriodOnWeekMonthAndDayPlans)
{
    const CountCase cases[] = {
        {"a month plan from September 2026 to August 2027",
         {12, 2026, 1, 36, 9, 12},
         {{"A", 4, "2026-008", "2026-009", "2026-010", "2027-002"},
          {"B", 3, "2026-011", "2026-012", "2027-002", "2027-004"}},
         1,
         {QDate(2026, 9, 1), 50 + 62.5},
         {{"2026-009", "2026-009", 0, 200, 50, 0, 200, 50},
          {"2026-010", "2026-010", 50, 0, 50, 50, 0, 0},
          {"2026-011", "2027-001", 50, 125, 87.5, 50, 0, 0},
          {"2027-002", "2027-003", 37.5, 0, 37.5, 0, 0, 0}}},
        {"a week plan from week 49 of 2026 (a year of 53 weeks) to week 7 of 2027",
         {53, 2026, 40, 40, 10, 12},
         {{"A", 4, "2026-048", "2026-049", "2026-050", "2027-002"},
          {"B", 3, "2026-051", "2026-052", "2027-002", "2027-004"}},
         1,
         {QDate(2026, 11, 30), 50 + 62.5},
         {{"2026-049", "2026-049", 0, 200, 50, 0, 200, 50},
          {"2026-050", "2026-050", 50, 0, 50, 50, 0, 0},
          {"2026-051", "2027-001", 50, 125, 87.5, 50, 0, 0},
          {"2027-002", "2027-003", 37.5, 0, 37.5, 0, 0, 0}}},
        {"a day plan of 80 days from 1 December 2026, over the new year",
         {366, 2026, 300, 140, 36, 80},
         {{"A", 4, "2026-330", "2026-334", "2026-340", "2026-350"},
          {"B", 3, "2026-360", "2026-363", "2027-003", "2027-010"}},
         2,
         {QDate(2026, 12, 1), 50 + 62.5},
         {{"2026-335", "2026-339", 0, 200, 50, 0, 0, 0},
          {"2026-340", "2026-349", 50, 0, 50, 0, 0, 0},
          {"2026-360", "2027-002", 0, 125, 37.5, 0, 125, 37.5},
          {"2027-003", "2027-009", 37.5, 0, 37.5, 37.5, 0, 0}}},
    };
    for (const CountCase &k : cases) {
        SCOPED_TRACE(k.name);
        LanePlan plan(k.Plan, k.Batches);
        const LanePlan::Charts c =
            plan.Draw(k.Batches[static_cast<size_t>(k.Chosen - 1)], k.Chosen);
        for (const LaneUseDiag *w : {static_cast<const LaneUseDiag *>(c.Gutters.get()),
                                     static_cast<const LaneUseDiag *>(c.Nursery.get()),
                                     static_cast<const LaneUseDiag *>(c.Total.get())})
            ASSERT_EQ(w->Series2->Count(), k.Plan.Length);
        EXPECT_EQ(ChartValueToDate(c.Gutters->Series2->Point(0).X), k.First.Day);
        EXPECT_DOUBLE_EQ(c.Nursery->Series1->Point(0).Y, 250) << "the nursery's trays";
        EXPECT_DOUBLE_EQ(c.Gutters->Series1->Point(0).Y, 50) << "the gutter house's gutters";
        EXPECT_DOUBLE_EQ(c.Total->Series1->Point(0).Y, k.First.TotalCapacity);
        const int first = PeriodCodeToIndex(Gnd.PlanStart);
        for (int i = 0; i < k.Plan.Length; ++i) {
            const QString text = TimeAxis[static_cast<size_t>(first + i)].TmSW;
            SCOPED_TRACE(text.toStdString());
            const Span want = SpanAt(k.Spans, text);
            EXPECT_DOUBLE_EQ(c.Gutters->Series2->Point(i).Y, want.gutters);
            EXPECT_DOUBLE_EQ(c.Nursery->Series2->Point(i).Y, want.trays);
            EXPECT_DOUBLE_EQ(c.Total->Series2->Point(i).Y, want.total);
            EXPECT_DOUBLE_EQ(c.Gutters->Series3->Point(i).Y, want.gutterBar);
            EXPECT_DOUBLE_EQ(c.Nursery->Series3->Point(i).Y, want.trayBar);
            EXPECT_DOUBLE_EQ(c.Total->Series3->Point(i).Y, want.totalBar);
            // The bar lies within its own period.
            const double bar = c.Gutters->Series3->Point(i).X;
            EXPECT_GT(bar, c.Gutters->Series2->Point(i).X);
            if (i + 1 < k.Plan.Length) {
                EXPECT_LT(bar, c.Gutters->Series2->Point(i + 1).X);
            }
        }
    }
}

// Each period's harvests stand under that period, from the plan's first,
// counted by hand. Crop A has 20 plants a tray, B 24; each batch harvests
// all its plants from its harvest row to its end, in equal shares per
// period: batch 1 (2000 plants of A, 100 trays) in the plan's first period,
// batch 2 (4000 of A, 200 trays) over two periods across the new year,
// batch 3 (3000 of B, 125 trays), the one picked out, over its last one or
// two. The picked-out bar stands on batch 3's end, summing crops A and B.
TEST(HarvestCounts, EachPeriodsHarvestStandsUnderItsPeriodOnWeekMonthAndDayPlans)
{
    struct HarvestSpan {
        const char *from, *to;
        double trays, endDay;
    };
    const struct {
        const char *name;
        CountPlan Plan;
        std::vector<CountBatch> Batches;
        std::vector<HarvestSpan> Spans;
    } cases[] = {
        {"a month plan from September 2026 to August 2027",
         {12, 2026, 1, 36, 9, 12},
         {{"A", 2, "2026-005", "2026-006", "2026-007", "2026-009"},
          {"A", 4, "2026-008", "2026-009", "2026-010", "2026-012", "2027-001"},
          {"B", 3, "2026-011", "2026-012", "2027-001", "2027-002"}},
         {{"2026-009", "2026-009", 100, 0},
          {"2026-012", "2027-001", 100, 0},
          {"2027-002", "2027-002", 125, 125}}},
        {"a week plan from week 49 of 2026 (a year of 53 weeks) to week 7 of 2027",
         {53, 2026, 40, 40, 10, 12},
         {{"A", 2, "2026-045", "2026-046", "2026-047", "2026-049"},
          {"A", 4, "2026-048", "2026-049", "2026-050", "2026-053", "2027-001"},
          {"B", 3, "2026-051", "2026-052", "2027-001", "2027-002"}},
         {{"2026-049", "2026-049", 100, 0},
          {"2026-053", "2027-001", 100, 0},
          {"2027-002", "2027-002", 125, 125}}},
        {"a day plan of 80 days from 1 December 2026, over the new year",
         {366, 2026, 300, 140, 36, 80},
         {{"A", 2, "2026-300", "2026-310", "2026-320", "2026-335"},
          {"A", 4, "2026-330", "2026-334", "2026-340", "2026-361", "2026-365"},
          {"B", 3, "2026-360", "2026-363", "2027-001", "2027-002", "2027-003"}},
         {{"2026-335", "2026-335", 100, 0},
          {"2026-361", "2026-365", 40, 0},
          {"2027-002", "2027-002", 62.5, 0},
          {"2027-003", "2027-003", 62.5, 62.5}}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        LanePlan plan(k.Plan, k.Batches);
        const std::unique_ptr<TBrickDiag> w = plan.DrawHarvest(k.Batches.back());
        ASSERT_EQ(w->Series5->Count(), k.Plan.Length);
        const int first = PeriodCodeToIndex(Gnd.PlanStart);
        double total = 0;
        for (int i = 0; i < k.Plan.Length; ++i) {
            const QString text = TimeAxis[static_cast<size_t>(first + i)].TmSW;
            SCOPED_TRACE(text.toStdString());
            const HarvestSpan want = SpanAt(k.Spans, text);
            EXPECT_DOUBLE_EQ(w->Series5->Point(i).Y, want.trays);
            EXPECT_DOUBLE_EQ(w->Series6->Point(i).Y, want.endDay);
            total += w->Series5->Point(i).Y;
            // Every bar of the day stands within its own period.
            for (const ChartSeries *s :
                 {static_cast<ChartSeries *>(w->Series1), static_cast<ChartSeries *>(w->Series5),
                  static_cast<ChartSeries *>(w->Series6)})
                EXPECT_EQ(DatePeriodText(ChartValueToDate(s->Point(i).X), k.Plan.PerYear), text);
        }
        EXPECT_DOUBLE_EQ(total, 100 + 200 + 125) << "every batch's trays, once";
    }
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
            plan.AddWorkRow({.HGrupp = QStringLiteral("1"),
                             .IDK = QStringLiteral("ROS"),
                             .RadNr = r,
                             .Skord = r == 4 ? 100.0 : 0.0});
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
        EXPECT_NEAR(p.Y,
                    day >= 200 && day <= 209 && p.X < DateToChartValue(QDate(2013, 1, 1)) ? 50 : 0,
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
    // 1 January, 30 April, 1 May, 24-26 December, 31 December and 1
    // January 2013; the plan start day is drawn first.
    EXPECT_EQ(MarkedDays(*w.Series2), (std::vector<int>{1, 121, 122, 359, 360, 361, 366, 1}));
    EXPECT_EQ(ChartValueToDate(w.Series2->Point(0).X), QDate(2012, 1, 1));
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
