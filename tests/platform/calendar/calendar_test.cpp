/*
 * Tests the calendar functions, which work on integer Julian day numbers, against QDate over the
 * years 1600 to 2400 and against fixed dates. They cover conversion both ways, weekday, day of the
 * year, ISO weeks, leap years, month lengths, date validity and Easter. DayOfWeek counts from 0
 * for Monday, so it is compared with QDate's weekday less one, which makes Saturday 5 and Sunday
 * 6.
 */
#include "platform/calendar/calendar.h"

#include <QDate>
#include <gtest/gtest.h>

namespace brumeo {
namespace {

TEST(Calendar, DayNumbersAgreeWithQDateOverFiveCenturies)
{
    // Every day from 1600 to 2400: day number, its inverse, weekday, day of
    // the year and ISO week against an independent implementation.
    const QDate first(1600, 1, 1);
    const QDate last(2400, 12, 31);
    // This loop covers about 293,000 days, and each ASSERT stops at the first day that differs,
    // printing its ISO date.
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        const int jd = JulDay(d.year(), d.month(), d.day());
        ASSERT_EQ(jd, d.toJulianDay()) << d.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(GetDate(jd), (CalendarDate{d.year(), d.month(), d.day()}));
        ASSERT_EQ(DayOfWeek(jd), d.dayOfWeek() - 1);
        ASSERT_EQ(DayOfYear(jd), d.dayOfYear());
        // weekNumber writes the year the week belongs to, which differs near New Year: 1 January
        // 2021 is in week 53 of 2020.
        int isoYear = 0;
        const int week = d.weekNumber(&isoYear);
        ASSERT_EQ(IsoWeekOf(jd), (IsoWeekDate{isoYear, week}))
            << d.toString(Qt::ISODate).toStdString();
    }
}

TEST(Calendar, FixedPoints)
{
    // 2451545 is the J2000 epoch day, 1 January 2000.
    EXPECT_EQ(JulDay(2000, 1, 1), 2451545);
    EXPECT_EQ(DayOfWeek(2451545), 5);    // a Saturday
    EXPECT_EQ(DayOfWeek(1993, 1, 1), 4); // a Friday
    // 2012 is a leap year, so day 60 is 29 February (31 + 29) and day 366 is 31 December.
    EXPECT_EQ(DayOfYearToJulDay(2012, 60), JulDay(2012, 2, 29));
    EXPECT_EQ(DayOfYearToJulDay(2012, 366), JulDay(2012, 12, 31));
}

TEST(Calendar, LeapYearsAndMonthLengths)
{
    struct Case {
        int year;
        bool leap;
    };
    // A century year is a leap year only when divisible by 400: 1900 and 2100 are not, 2000 and
    // 2400 are.
    for (const Case c : {Case{1900, false}, Case{2000, true}, Case{2011, false}, Case{2012, true},
                         Case{2100, false}, Case{2400, true}}) {
        EXPECT_EQ(LeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(DaysInMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
        EXPECT_EQ(DaysInYear(c.year), c.leap ? 366 : 365) << c.year;
    }
    // A month outside 1 to 12 gives 0 days.
    EXPECT_EQ(DaysInMonth(2011, 0), 0);
    EXPECT_EQ(DaysInMonth(2011, 13), 0);
    EXPECT_TRUE(IsValidDate(2012, 2, 29));
    EXPECT_FALSE(IsValidDate(2011, 2, 29));
    EXPECT_FALSE(IsValidDate(2011, 4, 31));
    EXPECT_FALSE(IsValidDate(0, 1, 1));
}

TEST(Calendar, IsoWeeksInYearByRuleBeyondAnyTable)
{
    // 53 weeks exactly when 28 December falls in week 53.
    for (int year = 1600; year <= 2400; ++year) {
        int isoYear = 0;
        // 28 December always lies in the last ISO week of its year, so its week number equals the
        // year's week count.
        ASSERT_EQ(IsoWeeksInYear(year), QDate(year, 12, 28).weekNumber(&isoYear)) << year;
    }
    for (int year : {2004, 2009, 2015, 2020, 2026, 2032, 2037, 2043})
        EXPECT_EQ(IsoWeeksInYear(year), 53) << year;
    for (int year : {2019, 2021, 2022, 2025, 2027})
        EXPECT_EQ(IsoWeeksInYear(year), 52) << year;
}

TEST(Calendar, IsoWeekMondays)
{
    struct Case {
        int year, week;
        CalendarDate monday;
    };
    const Case cases[] = {
        {2020, 1, {2019, 12, 30}}, // week 1 that starts in December
        {2020, 53, {2020, 12, 28}}, {2021, 1, {2021, 1, 4}}, {2026, 1, {2025, 12, 29}},
        {2026, 53, {2026, 12, 28}}, {2027, 1, {2027, 1, 4}},
    };
    for (const Case &c : cases) {
        // The Monday comes back as a day number and is checked both as a date and through
        // IsoWeekOf.
        const int monday = IsoWeekMonday(c.year, c.week);
        EXPECT_EQ(GetDate(monday), c.monday) << c.year << "-" << c.week;
        EXPECT_EQ(IsoWeekOf(monday), (IsoWeekDate{c.year, c.week}));
    }
    // Week 54 counts on into the next year's week 1.
    EXPECT_EQ(IsoWeekMonday(2020, 54), IsoWeekMonday(2021, 1));
}

TEST(Calendar, EasterSundays)
{
    // The list includes the earliest possible Easter, 22 March (1818, 2285), and the latest, 25
    // April (1943, 2038).
    const CalendarDate cases[] = {
        {1818, 3, 22}, {1943, 4, 25}, {2000, 4, 23}, {2008, 3, 23}, {2011, 4, 24},
        {2019, 4, 21}, {2024, 3, 31}, {2025, 4, 20}, {2038, 4, 25}, {2285, 3, 22},
    };
    for (const CalendarDate &c : cases) {
        EXPECT_EQ(GetEasterDate(c.Year), c) << c.Year;
        EXPECT_EQ(DayOfWeek(c.Year, c.Month, c.Day), 6) << c.Year;
    }
}

} // namespace
} // namespace brumeo
