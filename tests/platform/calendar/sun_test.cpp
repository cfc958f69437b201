#include "platform/calendar/sun.h"

#include "platform/calendar/calendar.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace brumeo {
namespace {

constexpr double StockholmLat = 59.33;
constexpr double StockholmLon = 18.05;
constexpr double OneMinute = 1.0 / 60.0;

double Hm(int h, int m)
{
    return h + m / 60.0;
}

// Published almanac times for Stockholm in local clock time (summer time in
// June), rounded to the minute, and the published day lengths (18 h 37 min
// at midsummer, 6 h 5 min at midwinter). Tolerance: 2 minutes.
TEST(Sun, StockholmMidsummerAndMidwinterAgainstPublishedTimes)
{
    struct Case {
        int y, m, d;
        double zone, rise, set, length;
    };
    const Case cases[] = {
        {2022, 6, 21, 2.0, Hm(3, 30), Hm(22, 8), Hm(18, 37)},
        {2022, 12, 21, 1.0, Hm(8, 43), Hm(14, 48), Hm(6, 5)},
    };
    for (const Case &c : cases) {
        const SunInfo sun =
            ComputeSunInfo(JulDay(c.y, c.m, c.d), StockholmLat, StockholmLon, c.zone);
        ASSERT_EQ(sun.Kind, SunDayKind::Normal);
        EXPECT_NEAR(sun.Rise, c.rise, 2 * OneMinute) << c.m;
        EXPECT_NEAR(sun.Set, c.set, 2 * OneMinute) << c.m;
        EXPECT_NEAR(sun.DayLength, c.length, 2 * OneMinute) << c.m;
    }
}

TEST(Sun, HighestAltitudeAtTheSolstices)
{
    // 90 degrees less the latitude, plus or minus the obliquity 23.44.
    const int june = JulDay(2022, 6, 21);
    const int december = JulDay(2022, 12, 21);
    EXPECT_NEAR(ComputeSunInfo(june, StockholmLat, StockholmLon, 1).MaxAltitude, 54.11, 0.05);
    EXPECT_NEAR(ComputeSunInfo(december, StockholmLat, StockholmLon, 1).MaxAltitude, 7.23, 0.05);
    // At the equator at an equinox the sun stands almost at the zenith and
    // the day is about 12 hours and 7 minutes long (refraction and radius).
    const SunInfo equator = ComputeSunInfo(JulDay(2022, 3, 20), 0.0, 0.0, 0.0);
    EXPECT_NEAR(equator.MaxAltitude, 90.0, 0.1);
    EXPECT_NEAR(equator.DayLength, Hm(12, 7), 2 * OneMinute);
    EXPECT_NEAR(equator.Noon, Hm(12, 7), 2 * OneMinute); // equation of time about -7.5 min
}

TEST(Sun, PolarDaysNorthOfTheArcticCircle)
{
    constexpr double KirunaLat = 67.85, KirunaLon = 20.23;
    const SunInfo summer = ComputeSunInfo(JulDay(2022, 6, 21), KirunaLat, KirunaLon, 2);
    EXPECT_EQ(summer.Kind, SunDayKind::MidnightSun);
    EXPECT_EQ(summer.DayLength, 24);
    EXPECT_EQ(summer.Rise, 0);
    EXPECT_EQ(summer.Set, 24);

    const SunInfo winter = ComputeSunInfo(JulDay(2022, 12, 21), KirunaLat, KirunaLon, 1);
    EXPECT_EQ(winter.Kind, SunDayKind::PolarNight);
    EXPECT_EQ(winter.DayLength, 0);
    EXPECT_EQ(winter.Rise, winter.Noon);
    EXPECT_LT(winter.MaxAltitude, 0);
}

TEST(Sun, GetSunInfoGivesGreenwichTimesOrTheZoneOfAShiftedLongitude)
{
    const int day = JulDay(2022, 12, 21);
    double rise = 0, set = 0, length = 0;
    ASSERT_TRUE(GetSunInfo(day, StockholmLon - 15.0, StockholmLat, rise, set, length));
    const SunInfo cet = ComputeSunInfo(day, StockholmLat, StockholmLon, 1.0);
    EXPECT_NEAR(rise, cet.Rise, 0.1 * OneMinute);
    EXPECT_NEAR(set, cet.Set, 0.1 * OneMinute);
    EXPECT_NEAR(length, cet.DayLength, 0.1 * OneMinute);
}

TEST(Sun, PlacesOutOfRangeAreRefused)
{
    double rise = 1, set = 1, length = 1;
    EXPECT_FALSE(GetSunInfo(2451545, 18.0, 91.0, rise, set, length));
    EXPECT_EQ(rise, 0);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(ComputeSunInfo(2451545, std::nan(""), 0, 0).Kind, SunDayKind::Invalid);
    EXPECT_EQ(ComputeSunInfo(2451545, 59.0, 18.0, 30.0).Kind, SunDayKind::Invalid);
}

// The table answers exactly what the direct computation does, for every day
// of a leap year and the days around 29 February in other years, asked for
// twice (the second time from the table), and starts again for another
// place (north of the polar circle, with polar night and midnight sun).
TEST(Sun, SunDaysAnswerAsTheDirectComputation)
{
    struct Place {
        double lon, lat;
    };
    const Place places[] = {{13.19 - 15, 55.70}, {StockholmLon - 15, StockholmLat},
                            {18.96 - 15, 69.65}, {13.19 - 15, 55.70}};
    std::vector<int> days;
    for (int d = JulDay(2024, 1, 1); d <= JulDay(2024, 12, 31); ++d)
        days.push_back(d);
    for (int y : {1999, 2000, 2023, 2028, 2100})
        for (int d = JulDay(y, 2, 27); d <= JulDay(y, 3, 2); ++d)
            days.push_back(d);
    SunDays table;
    for (const Place &p : places)
        for (int pass = 0; pass < 2; ++pass)
            for (int day : days) {
                double rise = 0, set = 0, length = 0, r = 0, s = 0, l = 0;
                const bool valid = GetSunInfo(day, p.lon, p.lat, rise, set, length);
                ASSERT_EQ(table.Get(day, p.lon, p.lat, r, s, l), valid) << day;
                ASSERT_EQ(r, rise) << day << " " << p.lat;
                ASSERT_EQ(s, set) << day << " " << p.lat;
                ASSERT_EQ(l, length) << day << " " << p.lat;
            }
    double r = 1, s = 1, l = 1;
    EXPECT_FALSE(table.Get(JulDay(2024, 1, 1), 0, 95, r, s, l));
    EXPECT_EQ(r + s + l, 0);
}

} // namespace
} // namespace brumeo
