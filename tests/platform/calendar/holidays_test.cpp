/*
 * Tests the start and end of summer time, summer time by day and by hour, and the Swedish
 * holidays, flag days and eves that SwedishDays lists for a Julian day number. Each named day must
 * be found alone on its date with its kind and flag, and IsSwedishPublicHoliday must agree with
 * the kind. Ordinary days, days no longer kept and days of years that lack them give an empty
 * list.
 */
#include "platform/calendar/holidays.h"
#include "platform/calendar/summertime.h"

#include "platform/calendar/calendar.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

TEST(SummerTime, LastSundaysOfMarchAndOctober)
{
    struct Case {
        int year;
        CalendarDate start, end;
    };
    // The dates are the last Sundays of March and October; in 2024 these are 31 March and 27
    // October.
    const Case cases[] = {
        {2022, {2022, 3, 27}, {2022, 10, 30}},
        {2024, {2024, 3, 31}, {2024, 10, 27}},
        {2026, {2026, 3, 29}, {2026, 10, 25}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GetDate(SummerTimeStartDay(c.year)), c.start);
        EXPECT_EQ(GetDate(SummerTimeEndDay(c.year)), c.end);
    }
}

TEST(SummerTime, SwitchesAtOneOClockGreenwichTime)
{
    const int start = JulDay(2024, 3, 31);
    const int end = JulDay(2024, 10, 27);
    // The second argument is Greenwich time in hours. On the start day it is not yet summer time
    // at 0.99 but is from 1.0, and on the end day it is the other way round.
    EXPECT_FALSE(IsSummerTimeAt(start, 0.99));
    EXPECT_TRUE(IsSummerTimeAt(start, 1.0));
    EXPECT_TRUE(IsSummerTimeAt(end, 0.99));
    EXPECT_FALSE(IsSummerTimeAt(end, 1.0));

    // Taken by whole day, the start day counts as summer time and the end day does not.
    EXPECT_FALSE(IsSummerTime(start - 1));
    EXPECT_TRUE(IsSummerTime(start));
    EXPECT_TRUE(IsSummerTime(JulDay(2024, 7, 1)));
    EXPECT_TRUE(IsSummerTime(end - 1));
    EXPECT_FALSE(IsSummerTime(end));
    EXPECT_FALSE(IsSummerTime(JulDay(2024, 1, 15)));
}

TEST(SwedishDays, MovableAndFixedDaysByName)
{
    struct Case {
        CalendarDate date;
        const char *name;
        SwedishDayKind kind;
        bool flag;
    };
    // Midsummer Day moves with the year (22 June in 2024, 20 June in 2026), and Valdagen appears
    // only in election years (2010, 2022). The 2004 rows hold the older rules: Whit Monday is a
    // public holiday and 6 June is a flag day only.
    const Case cases[] = {
        {{2024, 1, 1}, "Nyårsdagen", SwedishDayKind::PublicHoliday, true},
        {{2024, 1, 6}, "Trettondedag jul", SwedishDayKind::PublicHoliday, false},
        {{2024, 1, 28}, "Konungens namnsdag", SwedishDayKind::FlagDay, true},
        {{2024, 3, 29}, "Långfredagen", SwedishDayKind::PublicHoliday, false},
        {{2024, 3, 30}, "Påskafton", SwedishDayKind::Eve, false},
        {{2024, 3, 31}, "Påskdagen", SwedishDayKind::PublicHoliday, true},
        {{2024, 4, 1}, "Annandag påsk", SwedishDayKind::PublicHoliday, false},
        {{2024, 5, 9}, "Kristi himmelsfärdsdag", SwedishDayKind::PublicHoliday, false},
        {{2024, 5, 19}, "Pingstdagen", SwedishDayKind::PublicHoliday, true},
        {{2024, 5, 29}, "Veterandagen", SwedishDayKind::FlagDay, true},
        {{2024, 6, 6}, "Sveriges nationaldag", SwedishDayKind::PublicHoliday, true},
        {{2024, 6, 21}, "Midsommarafton", SwedishDayKind::Eve, false},
        {{2024, 6, 22}, "Midsommardagen", SwedishDayKind::PublicHoliday, true},
        {{2026, 6, 20}, "Midsommardagen", SwedishDayKind::PublicHoliday, true},
        {{2024, 11, 2}, "Alla helgons dag", SwedishDayKind::PublicHoliday, false},
        {{2022, 9, 11}, "Valdagen", SwedishDayKind::FlagDay, true},
        {{2010, 9, 19}, "Valdagen", SwedishDayKind::FlagDay, true},
        {{2024, 12, 24}, "Julafton", SwedishDayKind::Eve, false},
        {{2024, 12, 26}, "Annandag jul", SwedishDayKind::PublicHoliday, false},
        {{2024, 12, 31}, "Nyårsafton", SwedishDayKind::Eve, false},
        {{2004, 5, 31}, "Annandag pingst", SwedishDayKind::PublicHoliday, false},
        {{2004, 6, 6}, "Sveriges nationaldag", SwedishDayKind::FlagDay, true},
    };
    for (const Case &c : cases) {
        const int day = JulDay(c.date.Year, c.date.Month, c.date.Day);
        const auto days = SwedishDays(day);
        // Exactly one entry is expected, so a day listed twice also fails.
        ASSERT_EQ(days.size(), 1u) << c.name << " " << c.date.Year;
        EXPECT_EQ(days[0].Name, QString::fromUtf8(c.name));
        EXPECT_EQ(days[0].Kind, c.kind) << c.name;
        EXPECT_EQ(days[0].FlagDay, c.flag) << c.name;
        // The holiday test must agree with the kind, so eves and flag days are not holidays.
        EXPECT_EQ(IsSwedishPublicHoliday(day), c.kind == SwedishDayKind::PublicHoliday) << c.name;
    }
}

TEST(SwedishDays, OrdinaryDaysRetiredDaysAndCoincidences)
{
    // A plain day gives an empty list, and its name is an empty string.
    EXPECT_TRUE(SwedishDays(JulDay(2024, 3, 5)).empty());
    EXPECT_EQ(SwedishDayName(JulDay(2024, 3, 5)), QString());
    EXPECT_TRUE(SwedishDays(JulDay(2005, 5, 16)).empty()); // Whit Monday after 2004
    EXPECT_TRUE(SwedishDays(JulDay(2017, 5, 29)).empty()); // before Veterans' Day
    EXPECT_TRUE(SwedishDays(JulDay(2023, 9, 10)).empty()); // no election in 2023
    // 2008: Ascension Day fell on 1 May; both names, holidays first.
    EXPECT_EQ(SwedishDayName(JulDay(2008, 5, 1)),
              QString::fromUtf8("Första maj, Kristi himmelsfärdsdag"));
}

} // namespace
} // namespace brumeo
