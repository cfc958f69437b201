#pragma once

// The names a printout or a chart gives the plan's own periods: the word
// heading a column of periods, the weeks or the days a month of the budget
// spans, and the label of one period on a chart's time axis. Each follows
// the kind of the plan's periods (core/time/periodwords.h): a plan of months
// names months, a plan of days dates, a plan of weeks week numbers.

#include <QString>

namespace brumeo {

// The three-letter name of Month (1..12): "okt", "Oct".
QString MonthShortName(int Month, bool English);

// The date of a calendar day number (platform/calendar) as "1 nov", "1 Nov".
QString DayDateLabel(int DayNumber, bool English);

// The heading of a printout's column of periods, in Swedish as the
// printouts are: "Vecka", "Månad", "Dag".
QString PeriodColumnHeading(int PeriodsPerYear);

// What a budget month's caption adds about the plan's periods it holds,
// FirstCode to LastCode: their weeks in a plan of weeks ("   (v. 001-004)"),
// their dates in a plan of days ("   (1 nov-30 nov)"), nothing in a plan of
// months (the month is the period).
QString MonthPeriodsNote(int FirstCode, int LastCode, int PeriodsPerYear);

// The label of period Code at bar K of a chart of a batch's periods, in a
// plan of months or days (a plan of weeks numbers its bars as the window
// says): every month by its name, and in a plan of days the 1st, 11th and
// 21st of each month by their dates. With Years the first bar and each
// January (1 January) name their year too ("jan 2027", "1 jan 2027").
// Empty for a bar that is not named.
QString BarPeriodLabel(int Code, int K, int PeriodsPerYear, bool Years, bool English);

} // namespace brumeo
