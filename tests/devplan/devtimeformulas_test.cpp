#include "devplan/data/devtimeformulas.h"

#include "platform/calendar/calendar.h"

#include <gtest/gtest.h>

#include <vector>

namespace brumeo {
namespace {

TEST(DeriveDevRowTest, DerivesWeeksAndDaysWrappingAroundTheYear)
{
    struct Case {
        int year, week;
        double u, g, r;
        double start, utst, bk, plant, rannor;
    };
    const Case cases[] = {
        // U 70 in week 5 starts in week 48 of a year of 53 weeks (2026).
        {2027, 5, 70, 0, 0, 48, 48, 0, 48, 70},
        {2026, 10, 14, 7, 21, 8, 9, 14, 12, -7},
        // A start of 50 with 28 days in germination is set out in week 1 of
        // the next year; exactly half a week past the last week is not
        // wrapped.
        {2026, 52, 14, 28, 0, 50, 1, -28, 1, 14},
        {2026, 52, 14, 24.5, 0, 50, 53.5, -24.5, 53.5, 14},
        {2027, 10, 70, 0, 0, 53, 53, 0, 53, 70},
        {2026, 10, 63, 0, 0, 1, 1, 0, 1, 63},
        {2026, 52, 17.5, 10.5, 0, 49.5, 51, -10.5, 51, 17.5},
    };
    for (const Case &c : cases) {
        const DevRowWeeks d = DeriveDevRow(c.year, c.week, c.u, c.g, c.r);
        EXPECT_DOUBLE_EQ(d.StartVecka, c.start) << c.year << "-" << c.week << " " << c.u;
        EXPECT_DOUBLE_EQ(d.UtstVecka, c.utst) << c.year << "-" << c.week << " " << c.u;
        EXPECT_DOUBLE_EQ(d.TidIBK, c.bk);
        EXPECT_DOUBLE_EQ(d.PlantVecka, c.plant) << c.year << "-" << c.week << " " << c.u;
        EXPECT_DOUBLE_EQ(d.TidIRannor, c.rannor);
    }
}

// A start before week 1 lies in the year before, which has 52 weeks (2025)
// or 53 (2026) by the calendar; setting out and planting go on into the
// harvest year past that year's own last week.
TEST(DeriveDevRowTest, CountsBackOverTheYearEndWithTheWeeksOfTheYearBefore)
{
    struct Case {
        int year, week;
        double u, g, r;
        double start, utst, plant;
    };
    const Case cases[] = {
        {2026, 1, 35, 0, 0, 48, 48, 48},
        {2026, 2, 35, 0, 0, 49, 49, 49},
        {2026, 5, 35, 0, 0, 52, 52, 52},      // 2025 has no week 53
        {2026, 3, 35, 0, 14, 50, 50, 52},     // 21 days in the gutters
        {2026, 2, 35, 28, 0, 49, 1, 1},       // set out in 2026-01, not 2025-53
        {2026, 6, 35, 0, 0, 1, 1, 1},         // within the year
        {2027, 1, 35, 0, 0, 49, 49, 49},
        {2027, 5, 35, 0, 0, 53, 53, 53},      // 2026 has week 53
        {2027, 3, 35, 0, 14, 51, 51, 53},
        {2027, 2, 35, 28, 0, 50, 1, 1},
        {2026, 1, 420, 0, 0, 45, 45, 45},     // two year ends: 2025, then 2024 (52 weeks)
    };
    for (const Case &c : cases) {
        const DevRowWeeks d = DeriveDevRow(c.year, c.week, c.u, c.g, c.r);
        EXPECT_DOUBLE_EQ(d.StartVecka, c.start) << c.year << "-" << c.week << " " << c.u;
        EXPECT_DOUBLE_EQ(d.UtstVecka, c.utst) << c.year << "-" << c.week << " " << c.u;
        EXPECT_DOUBLE_EQ(d.PlantVecka, c.plant) << c.year << "-" << c.week << " " << c.u;
    }
}

TEST(SalesWeekTest, CountsSundayToSaturdayWeeksFromThePlansFirstSunday)
{
    // A plan starting on Monday 2 January 2012: its first Sunday is the 8th.
    const int sunday = FirstSundayOnOrAfter(JulDay(2012, 1, 2));
    EXPECT_EQ(sunday, JulDay(2012, 1, 8));
    struct Case {
        int day;
        int week;
    };
    const Case cases[] = {
        {7, 0}, {8, 1}, {14, 1}, {15, 2},
        // A prognosis week counts from the Sunday before its Monday: ISO
        // week 2 (Monday the 9th) in week 1, ISO week 1 (Monday the 2nd)
        // in week 0.
        {9 - 1, 1}, {2 - 1, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SalesWeekIndex(JulDay(2012, 1, c.day), sunday), c.week) << c.day;
    // A plan starting on a Sunday counts its first seven days in week 1.
    const int startSunday = JulDay(2012, 1, 8);
    EXPECT_EQ(FirstSundayOnOrAfter(startSunday), startSunday);
    EXPECT_EQ(SalesWeekIndex(startSunday + 6, startSunday), 1);
}

TEST(DevTimeCalendarTest, WeeksAndDaysOfPeriods)
{
    // Friday 1 January 2010 lies in ISO week 2009-53, whose Monday is
    // day 362 of 2009.
    EXPECT_EQ(WeekTextOfDay(JulDay(2010, 1, 1)), QStringLiteral("2009-53"));
    EXPECT_EQ(IsoMondayDayOfYear(2009, 53), 362);
    EXPECT_EQ(IsoMondayDayOfYear(2010, 1), 4);
    const int day = JulDay(2011, 4, 10); // a Sunday
    EXPECT_EQ(DayDateText(day), QStringLiteral("10 apr"));
    EXPECT_EQ(DayWeekdayText(day), QStringLiteral("sön-15"));
    // A week plan's week and a month plan's month by their first day.
    EXPECT_EQ(PeriodWeekText((2011 << 16) | 14, 53), QStringLiteral("2011-14"));
    EXPECT_EQ(PeriodWeekText((2026 << 16) | 10, 12), QStringLiteral("2026-40"));
    EXPECT_EQ(HarvestDaysOfPeriod((2026 << 16) | 10, 12), 22);
}

TEST(AlivePer1000Test, EachWastageTakesItsShareOfWhatIsLeft)
{
    EXPECT_DOUBLE_EQ(AlivePer1000(std::vector<double>{10, 0, 20}), 720);
    EXPECT_DOUBLE_EQ(AlivePer1000(std::vector<double>{}), 1000);
}

TEST(NormalBatchPlantsTest, FillsTheGuttersAtFiveHarvestDaysAWeek)
{
    // 20 gutters of 25 holes, 10 plants a tray, 35 days: 2 trays a day.
    EXPECT_DOUBLE_EQ(NormalBatchPlants(20, 25, 10, 35).value(), 0.02);
    // 40 * 100 * 7 / 49 / 14 / 5 = 8.16 trays a day.
    EXPECT_DOUBLE_EQ(NormalBatchPlants(40, 100, 49, 14).value(), 49 * 8 / 1000.0);
    EXPECT_FALSE(NormalBatchPlants(20, 25, 10, 0).has_value());
    EXPECT_FALSE(NormalBatchPlants(20, 25, 0.4, 35).has_value());
}

TEST(UtvMatRowTest, SeasonalBoundPeaksAtTheFastestHarvestDay)
{
    const SeasonValues season{.SimLPLowBound = 10, .Snabbast = 100, .StdAvik = 2, .SommarOkn = 50};
    const UtvMatRow peak = MakeUtvMatRow(QStringLiteral("2011-15"), 100, 70, 7, 21, season);
    EXPECT_DOUBLE_EQ(peak.HarvestWeek, 15);
    EXPECT_DOUBLE_EQ(peak.TidIRannor, 49);
    // At the mean the factor is e^(0.5/σ²), slightly above 1.
    EXPECT_NEAR(peak.SeasonFactor, std::exp(0.125), 1e-12);
    EXPECT_NEAR(peak.SeasonLowBound, 10 + 10 * 0.5 * std::exp(0.125), 1e-9);
    EXPECT_NEAR(peak.GutterTrays, peak.SeasonLowBound * 49, 1e-9);
    EXPECT_NEAR(peak.TraysNeeded, peak.GutterTrays * 5 / 7, 1e-9);
    const UtvMatRow off = MakeUtvMatRow(QStringLiteral("2011-30"), 200, 70, 7, 21, season);
    EXPECT_LT(off.SeasonLowBound, 10.0001);
}

TEST(LpFiguresTest, BoundsFromTheLongestAndShortestGutterTime)
{
    const LpFigures f = MakeLpFigures(20, 25, 10, 70, 35);
    EXPECT_EQ(f.BrickorIHus, 50);
    EXPECT_DOUBLE_EQ(f.KalkLPLowBound, 50 * 7.0 / 70 / 5);
    EXPECT_DOUBLE_EQ(f.KalkLPUpBound, 2);
    EXPECT_DOUBLE_EQ(f.KalkSommOkn, 100);
    const LpFigures same = MakeLpFigures(20, 25, 10, 49, 49);
    EXPECT_DOUBLE_EQ(same.KalkLPLowBound, same.KalkLPUpBound);
    EXPECT_DOUBLE_EQ(same.KalkSommOkn, 0);
}

} // namespace
} // namespace brumeo
