/*
 * Tests Period, Day and IsoWeek, the date values behind plan periods. A Period has a kind (day,
 * week or month) and a text made of the year, a dash and a three-digit number. The tests check its
 * first and last day, its weeks, steps forward and back, ordering and stored forms, with the
 * 2026/27 new year and its ISO week 53 as the main edge case. Day carries weekday names, Swedish
 * date texts and a harvest week. Compile-time checks ensure Period offers none of these and does
 * not convert to Day. The IsoWeek tests cover week texts, bounds and steps across years with 52
 * and 53 weeks.
 */
#include "core/time/period.h"

#include "core/planfile/planheader.h"
#include "core/time/codedperiod.h"
#include "core/time/periods.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace brumeo {
namespace {

// Builds the code that Period::Code() returns, with the year in the bits above 16 plus the number.
// For example, C(2026, 40) is 2026 * 65536 + 40 = 132775976.
constexpr int C(int Year, int Number)
{
    return (Year << 16) + Number;
}

// Decodes table texts as UTF-8, so Swedish names with non-ASCII letters compare as the intended
// characters.
QString Utf8(const char *Text)
{
    return QString::fromUtf8(Text);
}

// A period's own days, across the 2026/27 new year (2026 has ISO week 53:
// Monday 28 December 2026 to Sunday 3 January 2027).
TEST(Period, FirstAndLastDayOfEachKind)
{
    // Each case gives the period text, its first and last date, and the ISO weeks of those two
    // days. A month therefore spans the weeks of its first and last day, so October 2026 runs from
    // week 40 to week 44.
    struct Case {
        PeriodKind kind;
        const char *text;
        QDate first, last;
        const char *firstWeek, *lastWeek;
    } cases[] = {
        {PeriodKind::Day, "2027-003", {2027, 1, 3}, {2027, 1, 3}, "2026-53", "2026-53"},
        {PeriodKind::Day, "2026-365", {2026, 12, 31}, {2026, 12, 31}, "2026-53", "2026-53"},
        {PeriodKind::Week, "2026-053", {2026, 12, 28}, {2027, 1, 3}, "2026-53", "2026-53"},
        {PeriodKind::Week, "2011-004", {2011, 1, 24}, {2011, 1, 30}, "2011-04", "2011-04"},
        {PeriodKind::Week, "2026-040", {2026, 9, 28}, {2026, 10, 4}, "2026-40", "2026-40"},
        {PeriodKind::Month, "2026-010", {2026, 10, 1}, {2026, 10, 31}, "2026-40", "2026-44"},
        {PeriodKind::Month, "2028-002", {2028, 2, 1}, {2028, 2, 29}, "2028-05", "2028-09"},
    };
    for (const Case &c : cases) {
        const Period p = Period::FromText(c.kind, Utf8(c.text));
        SCOPED_TRACE(c.text);
        ASSERT_FALSE(p.IsEmpty());
        EXPECT_EQ(p.Text(), Utf8(c.text));
        EXPECT_EQ(p.FirstDay().Date(), c.first);
        EXPECT_EQ(p.LastDay().Date(), c.last);
        // DayCount must equal the span of dates plus one. For example, 28 December to 3 January is
        // 6 days apart, so the week has 7 days.
        EXPECT_EQ(p.DayCount(), c.first.daysTo(c.last) + 1);
        EXPECT_EQ(p.FirstWeek().Text(), Utf8(c.firstWeek));
        EXPECT_EQ(p.LastWeek().Text(), Utf8(c.lastWeek));
        // Containing, given the period's last day, must return the same period, so a period and
        // its days round-trip.
        EXPECT_EQ(Period::Containing(c.kind, p.LastDay()), p);
    }
}

TEST(Period, NumbersOutsideTheYearAreNoPeriod)
{
    // Day numbers run to 365 in 2026 but to 366 in the leap year 2028. Week 53 exists in 2026 but
    // not in 2027, and months run from 1 to 12 only.
    EXPECT_TRUE(Period::FromText(PeriodKind::Day, u"2026-366").IsEmpty());
    EXPECT_FALSE(Period::FromText(PeriodKind::Day, u"2028-366").IsEmpty());
    EXPECT_TRUE(Period::FromText(PeriodKind::Week, u"2027-053").IsEmpty());
    EXPECT_TRUE(Period::FromText(PeriodKind::Month, u"2026-013").IsEmpty());
    EXPECT_TRUE(Period::FromText(PeriodKind::Month, u"2026-000").IsEmpty());
    // Blanks inside the text are refused, while blanks around it are trimmed, as the code check
    // two lines down shows.
    EXPECT_TRUE(Period::FromText(PeriodKind::Week, u"2026- 40").IsEmpty());
    EXPECT_TRUE(Period::FromText(PeriodKind::Week, u"").IsEmpty());
    EXPECT_EQ(Period::FromText(PeriodKind::Week, u" 2026-040 ").Code(), C(2026, 40));
    // An empty Period prints as eight blanks, the width of a period text.
    EXPECT_EQ(Period().Text(), "        ");
}

TEST(Period, StepsKeepTheKind)
{
    struct Case {
        PeriodKind kind;
        const char *from;
        int n;
        const char *to;
    } cases[] = {
        {PeriodKind::Day, "2026-365", 1, "2027-001"},
        {PeriodKind::Day, "2028-001", -1, "2027-365"},
        {PeriodKind::Week, "2026-052", 1, "2026-053"},
        {PeriodKind::Week, "2026-053", 1, "2027-001"},
        {PeriodKind::Week, "2027-001", -1, "2026-053"},
        {PeriodKind::Week, "2027-052", 1, "2028-001"},
        {PeriodKind::Month, "2026-012", 1, "2027-001"},
        {PeriodKind::Month, "2027-001", -13, "2025-012"},
        {PeriodKind::Month, "2026-010", 11, "2027-009"},
    };
    for (const Case &c : cases) {
        const Period from = Period::FromText(c.kind, Utf8(c.from));
        // Plus keeps the kind and crosses year ends using each year's own length. Week 2026-052
        // plus one is 2026-053, but 2027-052 plus one is 2028-001 because 2027 has 52 weeks.
        EXPECT_EQ(from.Plus(c.n).Text(), Utf8(c.to)) << c.from << " + " << c.n;
        EXPECT_EQ(from.Plus(c.n).Kind(), c.kind);
        // PeriodsTo undoes Plus: the distance to the stepped period is n, and it is negative when
        // stepping back.
        EXPECT_EQ(from.PeriodsTo(from.Plus(c.n)), c.n);
    }
    // Stepping an empty period gives an empty period.
    EXPECT_TRUE(Period().Next().IsEmpty());
}

TEST(Period, EmptyIsNeitherBeforeNorAfter)
{
    // Week 53 is used so that the next period lies in the following year.
    const Period week = Period::FromText(PeriodKind::Week, u"2026-053");
    const Period next = week.Next();
    EXPECT_TRUE(week < next);
    // Every comparison with an empty period is false in both directions, so even week >= Period()
    // fails. An empty period has no place in the order.
    EXPECT_FALSE(Period() < week);
    EXPECT_FALSE(Period() > week);
    EXPECT_FALSE(week < Period());
    EXPECT_FALSE(week >= Period());
    // A week and a month of the same code are not the same period.
    EXPECT_NE(week, Period::OfCode(PeriodKind::Month, week.Code()));
}

TEST(Period, LabelsAndStoredForms)
{
    // A week's label uses two-digit week numbers, while a month's label keeps the three-digit
    // text. ShortText drops the century and the dash, so 2027-001 becomes 27001.
    EXPECT_EQ(Period::FromText(PeriodKind::Week, u"2027-001").Label(), "2027-01");
    EXPECT_EQ(Period::FromText(PeriodKind::Month, u"2026-010").Label(), "2026-010");
    EXPECT_EQ(Period::FromText(PeriodKind::Week, u"2027-001").ShortText(), "27001");
    // A CodedPeriod holding a text is read here as a week. An empty stored value gives an empty
    // period.
    CodedPeriod stored = QStringLiteral("2026-040");
    EXPECT_EQ(Period::OfStored(PeriodKind::Week, stored).FirstDay().Date(), QDate(2026, 9, 28));
    stored = QStringLiteral("");
    EXPECT_TRUE(Period::OfStored(PeriodKind::Week, stored).IsEmpty());
}

TEST(Period, PlanKindFromTheHeader)
{
    // Gnd.PeriodsPerYear decides which kind OfPlanText reads: 12 means months, 53 weeks and 366
    // days. Gnd is global, so the value is saved and restored.
    const int saved = Gnd.PeriodsPerYear;
    Gnd.PeriodsPerYear = 12;
    EXPECT_EQ(Period::OfPlanText(u"2026-010").FirstDay().Date(), QDate(2026, 10, 1));
    Gnd.PeriodsPerYear = 53;
    EXPECT_EQ(Period::OfPlanText(u"2026-040").FirstDay().Date(), QDate(2026, 9, 28));
    // 1 January 2027 is a Friday in ISO week 2026-53, so a week plan places it in 2026-053.
    EXPECT_EQ(Period::OfPlanDay(Day::OfDate(2027, 1, 1)).Text(), "2026-053");
    Gnd.PeriodsPerYear = 366;
    // With 366 periods a year, 2026-040 is day 40, which is 31 days of January plus 9, giving 9
    // February.
    EXPECT_EQ(Period::OfPlanText(u"2026-040").FirstDay().Date(), QDate(2026, 2, 9));
    Gnd.PeriodsPerYear = saved;
}

TEST(Period, RepresentativeDays)
{
    // A day period's representative day is the day itself. A week's is its Saturday: 2020-002 runs
    // from 6 to 12 January, giving 11 January. A month's is the 15th.
    EXPECT_EQ(Period::FromText(PeriodKind::Day, u"2020-366").RepresentativeDay().Date(),
              QDate(2020, 12, 31));
    EXPECT_EQ(Period::FromText(PeriodKind::Week, u"2020-002").RepresentativeDay().Date(),
              QDate(2020, 1, 11));
    EXPECT_EQ(Period::FromText(PeriodKind::Month, u"2020-002").RepresentativeDay().Date(),
              QDate(2020, 2, 15));
}

// Weekdays and dates are a day's: a period offers none of them.
template <class T>
concept HasWeekday = requires(T t)
{
    t.Weekday();
};
template <class T>
concept HasDateText = requires(T t)
{
    t.DateText();
};
template <class T>
concept HasHarvestWeek = requires(T t)
{
    t.HarvestWeek();
};
// Each concept holds when the call compiles for T. Day has all three members, while Period has
// none and does not convert to Day, so a day-only call on a period fails to compile.
static_assert(HasWeekday<Day> && HasDateText<Day> && HasHarvestWeek<Day>);
static_assert(!HasWeekday<Period> && !HasDateText<Period> && !HasHarvestWeek<Period>);
static_assert(!std::is_convertible_v<Period, Day>);

TEST(Day, WeekdaysDatesAndWeeks)
{
    // Each row gives a date's day text, Swedish weekday, six- and eight-character date texts, ISO
    // week and harvest week. In these rows the harvest week differs from the ISO week only on
    // Sundays, which move to the next week. For example, Sunday 3 January 2027 is ISO 2026-53 but
    // harvest 2027-01.
    struct Case {
        QDate date;
        const char *text, *weekday, *date6, *date8, *week, *harvestWeek;
    } cases[] = {
        {{2027, 1, 3}, "2027-003", "sön", " 3 jan", " 3 jan  ", "2026-53", "2027-01"},
        {{2027, 1, 4}, "2027-004", "mån", " 4 jan", " 4 jan  ", "2027-01", "2027-01"},
        {{2027, 1, 1}, "2027-001", "fre", " 1 jan", " 1 jan  ", "2026-53", "2026-53"},
        {{2026, 12, 27}, "2026-361", "sön", "27 dec", "27 dec  ", "2026-52", "2026-53"},
        {{2026, 10, 1}, "2026-274", "tor", " 1 okt", " 1 okt  ", "2026-40", "2026-40"},
        {{2012, 2, 29}, "2012-060", "ons", "29 feb", "29 febr ", "2012-09", "2012-09"},
        {{2011, 3, 1}, "2011-060", "tis", " 1 mar", " 1 mars ", "2011-09", "2011-09"},
        {{2019, 12, 31}, "2019-365", "tis", "31 dec", "31 dec  ", "2020-01", "2020-01"},
        {{2022, 1, 2}, "2022-002", "sön", " 2 jan", " 2 jan  ", "2021-52", "2022-01"},
        {{2021, 1, 1}, "2021-001", "fre", " 1 jan", " 1 jan  ", "2020-53", "2020-53"},
        {{2021, 1, 3}, "2021-003", "sön", " 3 jan", " 3 jan  ", "2020-53", "2021-01"},
        {{2019, 12, 29}, "2019-363", "sön", "29 dec", "29 dec  ", "2019-52", "2020-01"},
        {{2020, 12, 27}, "2020-362", "sön", "27 dec", "27 dec  ", "2020-52", "2020-53"},
        {{2020, 12, 31}, "2020-366", "tor", "31 dec", "31 dec  ", "2020-53", "2020-53"},
        {{2011, 4, 10}, "2011-100", "sön", "10 apr", "10 apr  ", "2011-14", "2011-15"},
        {{1993, 1, 1}, "1993-001", "fre", " 1 jan", " 1 jan  ", "1992-53", "1992-53"},
        {{2100, 3, 1}, "2100-060", "mån", " 1 mar", " 1 mars ", "2100-09", "2100-09"},
    };
    for (const Case &c : cases) {
        const Day d = Day::OfDate(c.date);
        SCOPED_TRACE(c.text);
        // FromText of the day text must give back the same Day, so the text and the date
        // round-trip.
        EXPECT_EQ(Day::FromText(Utf8(c.text)), d);
        EXPECT_EQ(d.Text(), Utf8(c.text));
        EXPECT_EQ(d.WeekdayName(), Utf8(c.weekday));
        // The eight-character form pads to its width and, in the February and March rows, uses a
        // longer month text than the six-character form.
        EXPECT_EQ(d.DateText(), Utf8(c.date6));
        EXPECT_EQ(d.LongDateText(), Utf8(c.date8));
        EXPECT_EQ(d.Week().Text(), Utf8(c.week));
        EXPECT_EQ(d.HarvestWeek().Text(), Utf8(c.harvestWeek));
    }
    // Day 366 of a common year and a week-style text are both invalid. An empty Day has empty
    // texts, unlike the eight blanks of an empty Period.
    EXPECT_FALSE(Day::FromText(u"2026-366").IsValid());
    EXPECT_FALSE(Day::FromText(u"2026-40").IsValid());
    EXPECT_EQ(Day().Text(), "");
    EXPECT_EQ(Day().DateText(), "");
}

TEST(IsoWeek, TextsAndSteps)
{
    EXPECT_EQ(IsoWeek::FromText(u"2026-53").Monday().Date(), QDate(2026, 12, 28));
    EXPECT_EQ(IsoWeek::FromText(u"2026-53").Sunday().Date(), QDate(2027, 1, 3));
    // Week 2020-01 begins on Monday 30 December 2019, day 364 of 2019.
    EXPECT_EQ(IsoWeek::FromText(u"2020-01").Monday().Text(), "2019-364");
    // A week text needs exactly two digits after the dash. Week 0 and a 53rd week in a 52-week
    // year are invalid.
    EXPECT_FALSE(IsoWeek::FromText(u"2027-53").IsValid());
    EXPECT_FALSE(IsoWeek::FromText(u"2027-00").IsValid());
    EXPECT_FALSE(IsoWeek::FromText(u"2027-1").IsValid());
    EXPECT_EQ(IsoWeek::FromText(u"2026-53").Next().Text(), "2027-01");
    EXPECT_EQ(IsoWeek::FromText(u"2027-01").Previous().Text(), "2026-53");
    EXPECT_EQ(IsoWeek::FromText(u"2019-52").Plus(1).Text(), "2020-01");
    // From 2026-40, 14 steps reach 2027-01 because 2026 has 53 weeks, and the other 27 steps give
    // 2027-28.
    EXPECT_EQ(IsoWeek::FromText(u"2026-40").Plus(41).Text(), "2027-28");
    // 2026-01 plus 52 is 2026-53, since 2026 has 53 weeks.
    EXPECT_EQ(IsoWeek::FromText(u"2026-01").Plus(52).Text(), "2026-53");
    // Nine steps back from 2020-10 give 2020-01, and the tenth gives 2019-52.
    EXPECT_EQ(IsoWeek::FromText(u"2020-10").Plus(-10).Text(), "2019-52");
    // 2021 has only 52 weeks, so the start week is invalid and stepping it gives an empty text.
    EXPECT_EQ(IsoWeek::FromText(u"2021-53").Plus(1).Text(), "");
    EXPECT_EQ(IsoWeek::FromText(u"2027-01").Monday().Text(), "2027-004");
    EXPECT_TRUE(IsoWeek::FromText(u"2026-53") < IsoWeek::FromText(u"2027-01"));
    // 2026 begins on a Thursday, which gives it a week 53.
    EXPECT_EQ(WeeksInWeekYear(2026), 53);
    EXPECT_EQ(WeeksInWeekYear(2027), 52);
}

} // namespace
} // namespace brumeo
