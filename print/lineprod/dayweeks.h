#pragma once

// The days and weeks of the line-production printouts. A printout's range
// of weeks is laid out as Sunday-to-Saturday weeks, each labelled with the
// week of its Monday (as DayTextToWeekTextSun labels a day: the harvest
// weeks), or, for the sowing, as the ISO weeks Monday to Sunday
// (SowingWeekText); a day text "YYYY-DDD" is a calendar day. Days are
// counted on the calendar, so a range reaching past either end of the time
// axis still has its days and weeks.
//
// Line production is usually planned in days, a batch's start its sowing
// day and its end its harvest day; a plan of weeks or months is read
// through PlanPointDay, so that its batches fill the same weeks.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace brumeo {

// The calendar day of a day text; invalid when the text is no day.
QDate DayTextDate(QStringView Day);
// The day text of a calendar day.
QString DateDayText(QDate Date);
// The day text Days days after Day; empty when Day is no day.
QString DayTextPlus(QStringView Day, int Days);
// Days from From to To (negative when To is earlier); none when either is
// no day.
std::optional<int> DaysFromTo(QStringView From, QStringView To);
// The day of the year of a day text (its last three characters); 0 when it
// is no day.
int DayOfYear(QStringView Day);
// The week number of the label DayTextToWeekTextSun gives the day; 0 when
// the text is no day.
int SundayWeekNumber(QStringView Day);
// The ISO week number of the day; 0 when the text is no day.
int IsoWeekNumber(QStringView Day);
// The week a sowing on Day belongs to: the day's ISO week with the week's
// own year ("2026-53" for Friday 1 January 2027), a Sunday in the week that
// ends with it. The sowing list and the sowing overview place a sowing by
// it. Empty when the text is no day.
QString SowingWeekText(QStringView Day);

// A batch time point of the open plan (TmSStart, TmSSlut) as the day the
// printouts place it on: in a plan of days the day itself, in a plan of
// weeks or months the first day of its period (PeriodFirstDayText), so
// that a point of week 20 lies in the week labelled 20. Empty when it is
// no period.
QString PlanPointDay(QStringView Point);

// The plan's time point (period text) that holds the day: in a plan of days
// the day itself. Empty when the text is no day.
QString PlanPointOfDay(QStringView Day);

// The plan's time points (period texts) whose day (PlanPointDay) lies from
// FirstDay to LastDay (day texts): the bounds to select batches by, and to
// name the range by in a title (in a plan of days the days themselves).
struct PlanPoints {
    QString First, Last;
};
PlanPoints PlanPointsOfDays(QStringView FirstDay, QStringView LastDay);

// False when Day is a day; else tells that no valid week is chosen and
// returns true (a printout then stops before it opens its document).
bool RefuseInvalidDay(QStringView Day);

// The weeks of a printout from the week VeckoBeg to the week VeckoEnd
// (week texts "YYYY-WW", first 8 characters used): Sunday to Saturday, or
// Monday to Sunday for the sowing.
enum class WeekStart { Sunday, Monday };
struct CalendarWeeks {
    QString FirstDay;      // the Sunday before VeckoBeg's Monday (or that Monday)
    QString LastDay;       // the Saturday of VeckoEnd (or its Sunday)
    QStringList Labels;    // each week's label, in order
    QStringList FirstDays; // each week's first day
    // PlanPointsOfDays(FirstDay, LastDay).
    QString FirstPoint, LastPoint;

    int Count() const { return static_cast<int>(Labels.size()); }
    // 0-based row of the week the day falls in; -1 outside the range.
    int RowOfDay(QStringView Day) const;
    // The same for a batch time point of the plan.
    int RowOfPoint(QStringView Point) const { return RowOfDay(PlanPointDay(Point)); }
};
// No weeks when either week text is invalid or VeckoEnd lies before
// VeckoBeg (the first and last day are then still set where they can be).
CalendarWeeks WeeksOfRange(QStringView VeckoBeg, QStringView VeckoEnd,
                           WeekStart Start = WeekStart::Sunday);

} // namespace brumeo
