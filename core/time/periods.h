#pragma once

// Period codes, the texts that stand for them, lookups on the time axis and
// the day and week calendar of the plan.
//
// A period code is year shl 16 + period number (1..12 months, 1..53 ISO
// weeks or 1..366 days, by the plan's periods per year); 0 means no period.
// Texts:
//   period text "YYYY-PPP" (also a day text, PPP = day of the year, and a
//               month text, PPP = month),
//   short text  "YYPPP" (inside batch identifiers),
//   week text   "YYYY-WW" (ISO week),
//   date text   " 5 febr " / " 5 feb" (day of the month and month name).
//
// Routines that take a text use at most its first 8 characters where the
// text stands for a period. Routines documented as "throws" raise
// EConvertError for a year, day or week that is not a number or not a day
// of the calendar; their callers pass texts from the time axis or
// made by these routines. The others answer 0 or an empty text. Numbers
// are read as StrToInt reads them.

#include <QDate>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace brumeo {

// ---- Codes and texts ----------------------------------------------------

// "YYYY-PPP"; code 0 gives eight blanks.
QString PeriodCodeToText(int Code);
// "YYPPP"; code 0 gives five blanks.
QString PeriodCodeToShort(int Code);
// Decimal text of Value with "0" put in front up to Width characters (at
// most 16 characters in all).
QString ZeroPadInt(int Value, int Width);

// The code of a period text that is on the time axis, else 0. The text is
// trimmed and must then be four digits (the year), "-" and three digits (the
// number), as PeriodCodeToText writes it: every period has one text.
int PeriodTextToCode(QStringView Text);
// As PeriodTextToCode without the time-axis test.
int ParsePeriodText(QStringView Text);
// The number in characters 1-4. Throws.
int PeriodTextYear(QStringView Text);
// Characters 3-4 and 6-8.
QString PeriodTextToShort(QStringView Text);

// A typed short text, trimmed and cut to 5 characters, padded with "0" to 5
// characters when it is a whole number above 0; else empty.
QString NormShortPeriod(QStringView Text);
// The code of a short text on the time axis, else 0 (years 00..70 are
// 2000.., 71..99 are 1900..).
int ShortTextToCode(QStringView Text);
// The period text of a short text on the time axis, else empty (numbers
// above 49999 are 19YY, the others 20YY). The text is not normalised.
QString ShortToPeriodText(QStringView Text);
// The code of the number YYPPP (below 50001 year 2000 + YY, else 1900 +
// YY); 0 for Value <= 0.
int ShortNumberToCode(int Value);

// Today as a period text of the open plan's kind (Gnd.PeriodsPerYear): the
// month when below 20, the day of the year when 100 or more, else the ISO
// week (with its ISO year).
QString CurrentPeriodText();
// The same for any date and number of periods a year.
QString DatePeriodText(QDate Date, int PeriodsPerYear);

// Integer written in Count characters of Line from position From (1-based);
// trailing blanks (and positions past the end) are not counted. Result is
// left unchanged when nothing but blanks remains or the characters are not
// a whole number.
void IntFromColumns(std::int16_t &Result, QStringView Line, int From, int Count);

// Text with every character upper-cased (Swedish letters included).
QString UpperText(QStringView Text);

// ---- Time-axis lookups --------------------------------------------------
// Slots are 1..TimeAxisCount(); 0 means "not on the axis".

// Slot of the period code, searched from a cursor kept between calls, so
// that lookups of neighbouring periods take constant time.
int PeriodCodeToIndex(int Code);
// Slot of a period text; 0 when it is not a period of the axis.
int PeriodTextToIndex(QStringView Text);
// First slot whose month code is Month.
int MonthCodeToIndex(int Month);
// MonthCodeToIndex of a month text.
int MonthTextToIndex(QStringView Text);
// First slot whose month text is Month, with the month's ordinal along the
// axis in MonthNo (1 for the axis's first month); 0 and 0 when absent.
int FindMonthOnAxis(QStringView Month, std::int16_t &MonthNo);
// The month text N distinct months after Month along the axis; empty when
// the axis ends first.
QString AddMonthsText(QStringView Month, int N);
// The period a view of the plan opens on: today's (CurrentPeriodText) when it
// lies within the plan's periods on the axis (Gnd.PlanStart and the
// Gnd.PlanLength periods from there, the rest of the axis when the length is
// 0), else the plan's first period, so that
// a plan for a coming year opens where it starts. Today's period when the
// plan start is not on the axis.
QString PlanViewPeriodText();
// Period text of the slot after the slot of Text (slot 1 when Text is not
// on the axis); empty after the axis's last period.
QString NextAxisPeriodText(QStringView Text);

// Row of EAPrisRows (labour and energy prices) valid for Period: the last
// row whose period text is not after it, 1 when every row is later.
// Searched from a cursor kept between calls (see RowOfPeriod).
int EAPrisRowOfPeriod(QStringView Period);

// Row of a table of price rows sorted by their period texts that is valid
// for Period: the last row whose period text is not after Period, or 1 when
// every row is later. RowsPlusOne is the table's counter (rows + 1, as the
// plan header keeps it for the price tables); PeriodOfRow(i) gives row i's
// period text for i in 1..rows; Cursor is the caller's search cursor, kept
// between calls. Rows past the counter are never read.
template <class PeriodOfRowFn>
int RowOfPeriod(QStringView Period, int RowsPlusOne, int &Cursor, PeriodOfRowFn PeriodOfRow);

// ---- Days and weeks -----------------------------------------------------
// A period's days, weeks, weekdays and dates: Period (core/time/period.h),
// Day and IsoWeek (core/time/day.h).

// The number of ISO weeks of the week-numbering year Year: 52 or 53 (the
// week before week 1 of Year + 1). Counting weeks over a year end goes
// through this, never through a fixed count.
int WeeksInWeekYear(int Year);

// ---------------------------------------------------------------------------

template <class PeriodOfRowFn>
int RowOfPeriod(QStringView Period, int RowsPlusOne, int &Cursor, PeriodOfRowFn PeriodOfRow)
{
    const int rows = RowsPlusOne - 1;
    if (rows < 1)
        return 1;
    const QStringView period = Period.left(8);
    auto after = [&](int row) { return QStringView(PeriodOfRow(row)).trimmed() > period; };
    if (Cursor < 1 || Cursor > rows)
        Cursor = 1;
    if (after(Cursor)) {
        while (Cursor > 1 && after(Cursor))
            --Cursor;
    } else {
        while (Cursor < rows && !after(Cursor + 1))
            ++Cursor;
    }
    return Cursor;
}

} // namespace brumeo
