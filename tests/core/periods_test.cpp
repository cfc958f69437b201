/*
 * Tests the text and axis helpers for period codes. The first half covers conversion between
 * codes, eight-character period texts and five-character short texts, strict parsing, the current
 * period by kind of plan, and reading integers from fixed columns. The second half checks lookups
 * along the global time axis, whose slots 1 to TimeAxisCount() hold period codes and texts, and
 * along price tables whose row counter holds one more than the number of rows. These lookups keep
 * a cursor between calls. The tests therefore call them in mixed orders and after shorter tables
 * are loaded, to show that the answer never depends on where the cursor was left.
 */
#include "core/time/periods.h"

#include "axis_fixture.h"
#include "core/model/planmodel.h"
#include "core/time/timeaxis.h"
#include "platform/calendar/calendar.h"
#include "platform/text/numformat.h"
#include "tests/support/fixedclock.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::Code;
using test::LoadAxis;
using test::LoadAxisCodes;

// Decodes UTF-8 literals so the accented letters in the UpperText check are the intended
// characters.
QString Q(const char *text)
{
    return QString::fromUtf8(text);
}

TEST(PeriodTexts, CodesToTexts)
{
    // A period text is four digits of year, a dash and three digits of number, each zero-padded. A
    // zero code gives eight blanks.
    EXPECT_EQ(PeriodCodeToText(Code(2011, 1)), "2011-001");
    EXPECT_EQ(PeriodCodeToText(Code(2020, 366)), "2020-366");
    EXPECT_EQ(PeriodCodeToText(0), "        ");
    // Padded with zeros, and cut to eight characters where a part is wider.
    EXPECT_EQ(PeriodCodeToText(Code(999, 5)), "0999-005");
    EXPECT_EQ(PeriodCodeToText(Code(0, 7)), "0000-007");
    // For number 1000 the full text 2011-1000 loses its last character, giving 2011-100. Year
    // 12345 gives 12345-001, which is cut to 12345-00.
    EXPECT_EQ(PeriodCodeToText(Code(2011, 1000)), "2011-100");
    EXPECT_EQ(PeriodCodeToText(Code(12345, 1)), "12345-00");
    // Short texts drop the century, so 2011-001 becomes 11001. A zero code gives five blanks.
    EXPECT_EQ(PeriodCodeToShort(Code(2011, 1)), "11001");
    EXPECT_EQ(PeriodCodeToShort(Code(1999, 53)), "99053");
    EXPECT_EQ(PeriodCodeToShort(0), "     ");
    EXPECT_EQ(ZeroPadInt(5, 3), "005");
    // ZeroPadInt pads up to the width but never cuts a wider number.
    EXPECT_EQ(ZeroPadInt(1234, 2), "1234");
    EXPECT_EQ(PeriodTextToShort(u"2011-001"), "11001");
    EXPECT_EQ(PeriodTextToShort(u""), "");
    EXPECT_EQ(PeriodTextYear(u"2011-001"), 2011);
    // A year that is not a number raises EConvertError instead of giving a value.
    EXPECT_THROW(PeriodTextYear(u"20x1-001"), EConvertError);
    // UpperText also upper-cases non-ASCII letters.
    EXPECT_EQ(UpperText(Q("åäö abc é")), Q("ÅÄÖ ABC É"));
}

TEST(PeriodTexts, ParsingAcceptsOnlyTheOneFormOfAPeriodText)
{
    struct Case {
        const char16_t *text;
        int code;
    };
    const Case cases[] = {
        {u"2011-001", Code(2011, 1)},
        {u" 2011-001 ", Code(2011, 1)}, // trimmed first
        {u"2011x001", 0},               // one form only: four digits, "-", three digits
        {u"2011- 10", 0},
        {u"2011-+10", 0},
        {u"2011--10", 0},
        {u"+011-010", 0},
        {u"2011-01", 0},   // 7 characters
        {u"2011-0001", 0}, // 9 characters
        {u"", 0},
        {u"        ", 0},
        {u"abcd-001", 0},
        {u"2011-0a1", 0},
        {u"2011 0 1", 0},
        {u"201 -001", 0},
    };
    // After trimming, any text other than exactly four digits, a dash and three digits gives 0.
    // Signs and inner blanks are refused even where the parts would read as numbers.
    for (const Case &c : cases)
        EXPECT_EQ(ParsePeriodText(c.text), c.code) << QString::fromUtf16(c.text).toStdString();
}

TEST(PeriodTexts, TextToCodeOnlyForPeriodsOnTheAxis)
{
    // PeriodTextToCode returns a code only for a period on the loaded axis. 2019-052 lies before
    // it, 2020-054 is no week, and xxxx-001 does not parse, so all three give 0.
    LoadAxis(53, 2020, 1, 60);
    EXPECT_EQ(PeriodTextToCode(u"2020-053"), Code(2020, 53));
    EXPECT_EQ(PeriodTextToCode(u" 2021-001"), Code(2021, 1));
    EXPECT_EQ(PeriodTextToCode(u"2020-054"), 0);
    EXPECT_EQ(PeriodTextToCode(u"2019-052"), 0);
    EXPECT_EQ(PeriodTextToCode(u"xxxx-001"), 0);
}

TEST(ShortTexts, CenturyRulesOfEachRoutine)
{
    // The axis holds period 1 of 1950, 1971, 2049, 2050 and 2070, so the year each routine finds
    // shows its century rule.
    LoadAxisCodes({Code(1950, 1), Code(1971, 1), Code(2049, 1), Code(2050, 1), Code(2070, 1)});

    // ShortTextToCode finds 70001 as 2070 but 71001 as 1971, so its century break lies between 70
    // and 71. 12001 gives 0 because 2012 is not on the axis.
    EXPECT_EQ(ShortTextToCode(u"70001"), Code(2070, 1));
    EXPECT_EQ(ShortTextToCode(u"71001"), Code(1971, 1));
    EXPECT_EQ(ShortTextToCode(u"50001"), Code(2050, 1)); // 00..70 are this century here
    EXPECT_EQ(ShortTextToCode(u"12001"), 0);             // not on the axis
    EXPECT_EQ(ShortTextToCode(u"abcde"), 0);

    // ShortToPeriodText breaks elsewhere: 49001 is 2049 but 50001 is 1950. The same short text can
    // therefore name different years in the two routines.
    EXPECT_EQ(ShortToPeriodText(u"49001"), "2049-001");
    EXPECT_EQ(ShortToPeriodText(u"50001"), "1950-001"); // above 49999 is 19YY here
    EXPECT_EQ(ShortToPeriodText(u"71001"), "1971-001");
    EXPECT_EQ(ShortToPeriodText(u"12001"), "");
    EXPECT_EQ(ShortToPeriodText(u"4901"), ""); // not normalised: too short
    EXPECT_EQ(ShortToPeriodText(u"49x01"), "");

    // 50000 splits into year 50 and number 000, so it becomes 2050 with number 0. The result is
    // not zero even though that period is not on the axis.
    EXPECT_EQ(ShortNumberToCode(50000), Code(2050, 0)); // below 50001 is 20YY
    EXPECT_EQ(ShortNumberToCode(50001), Code(1950, 1));
    EXPECT_EQ(ShortNumberToCode(11001), Code(2011, 1));
    EXPECT_EQ(ShortNumberToCode(0), 0);
    EXPECT_EQ(ShortNumberToCode(-11001), 0);
}

TEST(ShortTexts, NormalisingTypedShortTexts)
{
    struct Case {
        const char16_t *typed;
        const char *normal;
    };
    // Normalising trims, keeps the first five characters and pads on the left with zeros, so "
    // 1001 " becomes 01001, 110012 becomes 11001 and 7 becomes 00007. Zero, negatives, letters and
    // empty text give an empty result.
    const Case cases[] = {
        {u"11001", "11001"}, {u" 1001 ", "01001"}, {u"110012", "11001"}, {u"7", "00007"},
        {u"0", ""},          {u"-1234", ""},       {u"abc", ""},         {u"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NormShortPeriod(c.typed), c.normal) << QString::fromUtf16(c.typed).toStdString();
}

TEST(PeriodTexts, CurrentPeriodTextByKindOfPlan)
{
    struct Case {
        QDate date;
        int perYear;
        const char *text;
    };
    // The date is converted by the plan's periods per year. 53 uses the ISO week and its year, and
    // 52 still gives week 53 for 31 December 2020. 12 gives months. 366 and 100 give the day of
    // year: 15 July 2020 is 182 + 15 = 197. 19 gives 007 for this July date.
    const Case cases[] = {
        {QDate(2021, 1, 1), 12, "2021-001"},
        {QDate(2021, 1, 1), 53, "2020-053"}, // the ISO week's year
        {QDate(2019, 12, 30), 53, "2020-001"},
        {QDate(2020, 12, 31), 366, "2020-366"},
        {QDate(2020, 12, 31), 52, "2020-053"},
        {QDate(2020, 7, 15), 19, "2020-007"},
        {QDate(2020, 7, 15), 100, "2020-197"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DatePeriodText(c.date, c.perYear), c.text) << c.perYear;
    test::GndGuard gnd;
    // With the clock fixed at 1 January 2021, CurrentPeriodText follows Gnd.PeriodsPerYear just as
    // DatePeriodText does for that date.
    test::FixedClockGuard clock(QDate(2021, 1, 1));
    Gnd.PeriodsPerYear = 53;
    EXPECT_EQ(CurrentPeriodText(), "2020-053");
    Gnd.PeriodsPerYear = 12;
    EXPECT_EQ(CurrentPeriodText(), "2021-001");
}

TEST(PeriodTexts, IntegersFromColumns)
{
    struct Case {
        const char16_t *line;
        int from, count;
        int result;
    };
    // Columns count from 1. For example, from 5 with a count of 5, "  12  345" yields "  345",
    // giving 345, and from 8 it yields "45".
    const Case cases[] = {
        {u"  12  345", 1, 4, 12},  {u"  12  345", 5, 5, 345},
        {u"  12  345", 3, 4, 12},  // trailing blanks are dropped
        {u"  12  345", 8, 10, 45}, // positions past the end count as blank
        {u"    ", 1, 4, -1},       // only blanks: unchanged
        {u"12", 5, 2, -1},         // wholly past the end: unchanged
        {u"1x 3", 1, 4, -1},       // not a number: unchanged
        {u"-7", 1, 2, -7},
    };
    for (const Case &c : cases) {
        // result starts at -1, so the cases that leave it unchanged can be told apart from a
        // parsed value.
        std::int16_t result = -1;
        IntFromColumns(result, c.line, c.from, c.count);
        EXPECT_EQ(result, c.result) << QString::fromUtf16(c.line).toStdString() << " " << c.from;
    }
}

// ---- Time axis ------------------------------------------------------------

TEST(AxisLookups, SameSlotWhateverTheCursorDidBefore)
{
    // The axis starts at week 2019-050. Slots 1 to 3 hold weeks 50 to 52 of 2019 and slot 4 holds
    // 2020-001, so 2020-053 is slot 56, as checked below.
    LoadAxis(53, 2019, 50, 200);
    // Forwards, backwards and jumping: every slot is found from anywhere.
    for (int i = 1; i <= 200; ++i)
        ASSERT_EQ(PeriodCodeToIndex(TimeAxis[i].W), i);
    for (int i = 200; i >= 1; --i)
        ASSERT_EQ(PeriodCodeToIndex(TimeAxis[i].W), i);
    // The order mixes long jumps both ways with neighbouring slots, so each lookup starts from a
    // cursor left somewhere else.
    for (int i : {150, 3, 199, 1, 200, 77, 78, 76})
        EXPECT_EQ(PeriodCodeToIndex(TimeAxis[i].W), i);

    EXPECT_EQ(PeriodCodeToIndex(Code(2019, 49)), 0); // before the first slot
    // 2020-054 lies inside the axis span yet matches no slot, so an inexact match gives 0 rather
    // than a neighbouring slot.
    EXPECT_EQ(PeriodCodeToIndex(Code(2020, 54)), 0); // between slots
    EXPECT_EQ(PeriodCodeToIndex(Code(2030, 1)), 0);  // past the last slot
    EXPECT_EQ(PeriodCodeToIndex(0), 0);
    EXPECT_EQ(PeriodTextToIndex(u" 2020-053 "), 56);
    // A seven-character text is not a period text, so it finds no slot even though it names the
    // same week as slot 56.
    EXPECT_EQ(PeriodTextToIndex(u"2020-53"), 0);
    EXPECT_EQ(PeriodTextToIndex(u""), 0);

    // A shorter axis loaded afterwards, with the cursor left beyond it.
    EXPECT_EQ(PeriodCodeToIndex(TimeAxis[200].W), 200);
    // The line before left the cursor at slot 200. On this 24-slot axis of months, slot 24 holds
    // 2021-012 and must still be found.
    LoadAxis(12, 2020, 1, 24);
    EXPECT_EQ(PeriodCodeToIndex(Code(2021, 12)), 24);
    EXPECT_EQ(PeriodCodeToIndex(Code(2020, 1)), 1);
    EXPECT_EQ(PeriodCodeToIndex(Code(2022, 1)), 0);

    // With a count of zero no lookup finds a slot.
    SetTimeAxisCount(0);
    EXPECT_EQ(PeriodCodeToIndex(Code(2020, 1)), 0);
    EXPECT_EQ(PeriodTextToIndex(u"2020-001"), 0);
}

TEST(AxisLookups, FullAxisAndAnOversizedCountStayWithinTheSlots)
{
    // The axis fills every slot up to MaxTimeAxisPeriods, so the first and last slots are the
    // edges a lookup must reach.
    LoadAxis(366, 2020, 1, MaxTimeAxisPeriods);
    const int last = TimeAxis[MaxTimeAxisPeriods].W;
    EXPECT_EQ(PeriodCodeToIndex(last), MaxTimeAxisPeriods);
    EXPECT_EQ(PeriodCodeToIndex(TimeAxis[1].W), 1);

    test::GndGuard gnd;
    Gnd.GN[kGNTimeAxis].N = 60000; // a damaged counter from a header file
    // TimeAxisCount clamps the stored counter to MaxTimeAxisPeriods, so the last slot is still
    // found and a code beyond it gives 0.
    EXPECT_EQ(TimeAxisCount(), MaxTimeAxisPeriods);
    EXPECT_EQ(PeriodCodeToIndex(last), MaxTimeAxisPeriods);
    EXPECT_EQ(PeriodCodeToIndex(last + 1), 0);
    // The last slot has no next period, so the text is empty.
    EXPECT_EQ(NextAxisPeriodText(PeriodCodeToText(last)), "");
    // SetTimeAxisCount clamps on writing too: 60000 is stored as the maximum and -3 as 0, after
    // which no code is found.
    SetTimeAxisCount(60000);
    EXPECT_EQ(Gnd.GN[kGNTimeAxis].N, MaxTimeAxisPeriods);
    SetTimeAxisCount(-3);
    EXPECT_EQ(Gnd.GN[kGNTimeAxis].N, 0);
    EXPECT_EQ(PeriodCodeToIndex(last), 0);
}

TEST(AxisLookups, NextPeriodOnTheAxis)
{
    LoadAxis(53, 2020, 50, 10);
    EXPECT_EQ(NextAxisPeriodText(u"2020-053"), "2021-001");
    // A text that is not on the axis, an empty one included, gives the text of slot 1.
    EXPECT_EQ(NextAxisPeriodText(u"1999-001"), "2020-050"); // not on the axis: slot 1
    EXPECT_EQ(NextAxisPeriodText(u""), "2020-050");
    // The slot after the last keeps a text from a longer axis loaded before;
    // it is not part of this axis.
    TimeAxis[11].TmSW = "2021-006";
    // Slot 11 lies past the count of 10, so its leftover text is ignored and slot 10 has no next
    // period.
    EXPECT_EQ(NextAxisPeriodText(TimeAxis[10].TmSW), "");
}

TEST(AxisLookups, MonthsAlongAWeekAxis)
{
    // Weeks 2019-50 .. : December 2019 has weeks 50..52 (Thursday rule),
    // January 2020 weeks 1..5, February 6..9, ...
    LoadAxis(53, 2019, 50, 30);
    // Each month maps to the first slot holding one of its weeks: December 2019 to slot 1, January
    // 2020 to slot 4 (week 2020-01) and February to slot 9 (week 2020-06).
    EXPECT_EQ(MonthCodeToIndex(Code(2019, 12)), 1);
    EXPECT_EQ(MonthCodeToIndex(Code(2020, 1)), 4);
    EXPECT_EQ(MonthCodeToIndex(Code(2020, 2)), 9);
    EXPECT_EQ(MonthCodeToIndex(Code(2019, 11)), 0);
    EXPECT_EQ(MonthCodeToIndex(Code(2025, 1)), 0);
    EXPECT_EQ(MonthTextToIndex(u"2020-002"), 9);
    EXPECT_EQ(MonthTextToIndex(u"2020-02"), 0);

    // FindMonthOnAxis also reports the month's place counted from the axis's first month: December
    // 2019 is 1, so February 2020 is 3. A month not on the axis gives slot 0 and place 0.
    std::int16_t monthNo = -1;
    EXPECT_EQ(FindMonthOnAxis(u"2020-002", monthNo), 9);
    EXPECT_EQ(monthNo, 3);
    EXPECT_EQ(FindMonthOnAxis(u"2019-012", monthNo), 1);
    EXPECT_EQ(monthNo, 1);
    EXPECT_EQ(FindMonthOnAxis(u"2018-001", monthNo), 0);
    EXPECT_EQ(monthNo, 0);

    // A month not on the axis counts as place 0, so adding one reaches the axis's first month,
    // 2019-012.
    EXPECT_EQ(AddMonthsText(u"2019-012", 2), "2020-002");
    EXPECT_EQ(AddMonthsText(u"2020-001", 0), "2020-001");
    EXPECT_EQ(AddMonthsText(u"2018-001", 1), "2019-012"); // from before slot 1
    // The axis ends in July 2020 (slot 30 = week 2020-27).
    EXPECT_EQ(AddMonthsText(u"2020-001", 5), "2020-006");
    EXPECT_EQ(AddMonthsText(u"2020-001", 6), "");
    EXPECT_EQ(AddMonthsText(u"2020-001", 100), "");
}

TEST(AxisLookups, PriceRowValidForAPeriod)
{
    // Row 0 is unused and the rows hold start periods in rising order. A period maps to the last
    // row starting at or before it, and a period before every row maps to row 1.
    const QString rows[] = {"", "2019-001", "2020-001", "2020-030", "2021-010"};
    auto periodOf = [&](int i) { return rows[i]; };
    // The cursor is passed by reference and kept across cases, which come in mixed order, so each
    // lookup starts from a different row.
    int cursor = 1;
    struct Case {
        const char16_t *period;
        int row;
    };
    const Case cases[] = {
        {u"2020-015", 2}, {u"2021-052", 4}, {u"2018-001", 1}, {u"2020-030", 3},
        {u"2020-029", 2}, {u"2019-001", 1}, {u"2021-010", 4}, {u"2020-001", 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RowOfPeriod(c.period, 5, cursor, periodOf), c.row)
            << QString::fromUtf16(c.period).toStdString();

    // A cursor left beyond a shorter table, and an empty table.
    cursor = 4;
    // A count of 3 leaves rows 1 and 2, so the answer is row 2 despite the cursor at 4. A count of
    // 1 leaves no rows and still gives 1.
    EXPECT_EQ(RowOfPeriod(u"2021-052", 3, cursor, periodOf), 2);
    EXPECT_EQ(RowOfPeriod(u"2021-052", 1, cursor, periodOf), 1);

    // A full table of 250 rows: the counter holds 251.
    std::vector<QString> many(251);
    // Row i holds period (i-1)%50+1 of year 2000+(i-1)/50, so row 60 is 2001-010 and row 250 is
    // 2004-050.
    for (int i = 1; i <= 250; ++i)
        many[i] = PeriodCodeToText(Code(2000 + (i - 1) / 50, (i - 1) % 50 + 1));
    cursor = 1;
    EXPECT_EQ(RowOfPeriod(u"2099-001", 251, cursor, [&](int i) { return many.at(i); }), 250);
    EXPECT_EQ(RowOfPeriod(u"2000-001", 251, cursor, [&](int i) { return many.at(i); }), 1);
}

TEST(AxisLookups, LabourAndEnergyPriceRows)
{
    test::GndGuard gnd;
    // A full table: 250 rows, the counter holds 251.
    for (int i = 1; i <= MaxEAPrisRows; ++i)
        EAPrisRows[i].TmSPeriod = PeriodCodeToText(Code(2000 + (i - 1) / 50, (i - 1) % 50 + 1));
    Gnd.GN[kGNEAPrisRows].N = MaxEAPrisRows + 1;
    // Row 60 is year 2000 + 59/50 = 2001 and number 59%50 + 1 = 10, so 2001-010 finds it exactly.
    // 1999-052 lies before every row and gives row 1.
    EXPECT_EQ(EAPrisRowOfPeriod(u"2099-001"), 250);
    EXPECT_EQ(EAPrisRowOfPeriod(u"2001-010"), 60);
    EXPECT_EQ(EAPrisRowOfPeriod(u"1999-052"), 1);
    EXPECT_EQ(EAPrisRowOfPeriod(u"2004-050"), 250);
    // A damaged counter is read as the full table.
    Gnd.GN[kGNEAPrisRows].N = 60000;
    // The lookup stops at row 250, the last row of the table.
    EXPECT_EQ(EAPrisRowOfPeriod(u"2099-001"), 250);
    // A shorter table loaded afterwards, the cursor left beyond it.
    Gnd.GN[kGNEAPrisRows].N = 3;
    // A counter of 3 leaves rows 1 and 2, so the late period stops at row 2 even though the calls
    // before left the cursor near row 250.
    EXPECT_EQ(EAPrisRowOfPeriod(u"2099-001"), 2);
    EXPECT_EQ(EAPrisRowOfPeriod(u"2000-001"), 1);
}

} // namespace
} // namespace brumeo
