#include "core/time/periods.h"
#include "devplan/charts/calc/lanechartdata.h"
#include "devplan/charts/weekcharts.h"
#include "platform/calendar/calendar.h"
#include "platform/chart/chartaxis.h"
#include "tests/devplan/laneplan_fixture.h"

namespace brumeo::test {
namespace {

TEST(WeekChartTexts, WeekTextsUseTheIsoWeekNumberingYear)
{
    EXPECT_EQ(ChartWeekText(QStringLiteral("2013-364")), QStringLiteral("2014-01")); // 30 Dec 2013
    EXPECT_EQ(ChartWeekText(QStringLiteral("2016-001")), QStringLiteral("2015-53"));
    EXPECT_EQ(ChartWeekText(QStringLiteral("2016-x01")), QString());
}

TEST(WeekChartTexts, PrognosisLabelsShowThousands)
{
    EXPECT_EQ(ThousandsLabel(5000), QStringLiteral("5"));
    EXPECT_EQ(ThousandsLabel(10000), QStringLiteral("10"));
    EXPECT_EQ(ThousandsLabel(500), QString());
    // The Sunday 2 January 2011 + 7 n is in ISO week n (of 2010 for n = 0).
    const int sunday = JulDay(2011, 1, 2);
    EXPECT_EQ(WeekAxisLabel(sunday, 0, false), QStringLiteral("52"));
    EXPECT_EQ(WeekAxisLabel(sunday, 3, true), QStringLiteral("2011-3"));
}

TEST(WeekChartData, MinimalUseAxisShowsTheBandAboveFortyPercent)
{
    std::vector<UtvMatRow> matrix(2);
    matrix[1].TraysNeeded = 700;
    const WeekChart c = MakeMinimalUseChart(matrix, 1000, QStringLiteral("ROS"));
    EXPECT_DOUBLE_EQ(c.LeftMin, 500);
    EXPECT_DOUBLE_EQ(c.LeftMax, 1100);
    ASSERT_EQ(c.X.size(), 53u);
    EXPECT_DOUBLE_EQ(c.Series2[1], 700);
    EXPECT_DOUBLE_EQ(c.Series2[52], 0);
    EXPECT_EQ(c.Title, QStringLiteral("Beräknat mininmalt ytutnyttjande ROS"));
}

// The lane plan starting on Saturday 1 January 2011 (reference Sunday
// 2 January).
class PrognosisChartTest : public LanePlanTest {};

TEST_F(PrognosisChartTest, EndWeekIsCountedFromTheSundayBeforeThePlanStart)
{
    plan.Header().ScreenPeriods = 70; // up to 11 March: 9 whole weeks
    plan.WriteHeader();
    LaneResults lane;
    lane.WeeklySales.push_back({QStringLiteral("P1"), {0, 10, 20, 30, 40, 50}});
    lane.WeeklySalesProg.push_back({QStringLiteral("P1"), {0, 11, 21}});
    // A batch ending on Wednesday 19 January: 2 whole weeks after 26 December.
    const LaneChartBatch batch{.IDK = QStringLiteral("ROS"),
                               .IDP = QStringLiteral("P1 "),
                               .TmSStart = Day(5),
                               .TmSSlut = Day(19)};
    TProgProdDiag w;
    w.DrawDiagram(lane, batch, true);
    ASSERT_EQ(w.Series1->Count(), 9); // weeks 1..9
    EXPECT_DOUBLE_EQ(w.Series1->Point(0).X, 1);
    EXPECT_DOUBLE_EQ(w.Series1->Point(1).Y, 21);
    EXPECT_DOUBLE_EQ(w.Series2->Point(3).Y, 40);
    for (int i = 0; i < 9; ++i)
        EXPECT_DOUBLE_EQ(w.Series3->Point(i).Y, i == 2 ? 30 : 0) << i; // week 3
    w.Chart1->Layout(QRect(0, 0, 800, 500));
    EXPECT_DOUBLE_EQ(w.Chart1->LeftAxis().RangeMaximum(), 50000);
    EXPECT_EQ(w.Chart1->Title, QStringLiteral("ROS  2011-005 - 2011-019"));
}

TEST_F(PrognosisChartTest, DevelopmentTimeChartShowsTheRowsOfTheScreenHorizon)
{
    plan.Header().ScreenPeriods = 30; // to 30 January 2011: week 2011-04
    plan.WriteHeader();
    AddDevHeader();
    AddDevRow(QStringLiteral("2010-51"), 9, 1, 1); // before the plan start's week
    AddDevRow(QStringLiteral("2010-52"), 8, 2, 3);
    AddDevRow(QStringLiteral("2011-04"), 10, 4, 5);
    AddDevRow(QStringLiteral("2011-05"), 12, 4, 5); // after the horizon
    const auto data = Open<TMarvoData>();
    TUtvDiagram w;
    w.SetData(data.get());
    w.DrawDiagram();
    ASSERT_EQ(w.Series1->Count(), 2);
    EXPECT_DOUBLE_EQ(w.Series1->Point(1).Y, 10);
    EXPECT_DOUBLE_EQ(w.Series2->Point(0).Y, 2);
    EXPECT_DOUBLE_EQ(w.Series3->Point(0).Y, 3);
    w.Chart1->Layout(QRect(0, 0, 800, 500));
    EXPECT_DOUBLE_EQ(w.Chart1->LeftAxis().RangeMaximum(), 11);
    EXPECT_EQ(w.Chart1->Title, QStringLiteral("Aktuella utvecklingstider ROS"));
}

// A lane plan may be kept in days, weeks or months: a time point stands
// for its period's first day in every chart (a week's Monday, a month's
// 1st), so its dates, weeks and rows are those of its own period.
TEST_F(PrognosisChartTest, ATimePointStandsForItsPeriodsFirstDayInEveryPlanKind)
{
    const struct {
        int perYear;
        const char *point;
        QDate day;
        const char *week;
    } cases[] = {
        {366, "2011-138", QDate(2011, 5, 18), "2011-20"},
        {53, "2011-020", QDate(2011, 5, 16), "2011-20"},
        {12, "2011-005", QDate(2011, 5, 1), "2011-17"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.perYear);
        plan.Conn().execute(QStringLiteral("DELETE FROM TidAxel"));
        plan.AddTimeAxis(2011, 1, 200, c.perYear, 10);
        const QString point = QString::fromLatin1(c.point);
        EXPECT_EQ(ChartDayOfText(point), JulDay(c.day.year(), c.day.month(), c.day.day()));
        EXPECT_EQ(ChartWeekText(point), QString::fromLatin1(c.week));
        double x = 0;
        ASSERT_TRUE(DayChartValue(PeriodTextToIndex(point), x));
        EXPECT_EQ(ChartValueToDate(x), c.day);
    }

    // The development-time rows of a plan of weeks from week 10 on: from
    // the plan start's own week, not from the week of day 10.
    AddDevHeader();
    AddDevRow(QStringLiteral("2011-02"), 5, 1, 1);
    AddDevRow(QStringLiteral("2011-10"), 8, 2, 3);
    plan.Conn().execute(QStringLiteral("DELETE FROM TidAxel"));
    plan.AddTimeAxis(2011, 1, 200, 53, 10);
    const std::vector<DevTimeChartRow> rows =
        FetchDevTimeRows(plan.Conn(), QStringLiteral("1"), QStringLiteral("ROS"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().UtvTid, 8);
}

} // namespace
} // namespace brumeo::test
