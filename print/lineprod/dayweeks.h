#pragma once

// The days and weeks of the line-production printouts. A printout's range
// of weeks is laid out either as harvest weeks, Sunday to Saturday, each
// labelled with its harvest week (Day::HarvestWeek: a Sunday harvest counts
// to the week after), or, for the sowing, as the ISO weeks Monday to
// Sunday. Days are counted on the calendar, so a range reaching past
// either end of the time axis still has its days and weeks.
//
// Line production is usually planned in days, a batch's start its sowing
// day and its end its harvest day; a plan of weeks or months is read
// through PlanPointDay, so that its batches fill the same weeks.

#include "core/time/day.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace brumeo {

// A batch time point of the open plan (TmSStart, TmSSlut) as the day the
// printouts place it on: the first day of its period (in a plan of days
// the day itself), so that a point of week 20 lies in the week labelled
// 20. No day when it is no period of the plan.
Day PlanPointDay(QStringView Point);

// The plan's time point (period text) that holds the day; empty for no day.
QString PlanPointOfDay(Day D);

// The plan's time points (period texts) whose day (PlanPointDay) lies from
// First to Last: the bounds to select batches by, and to name the range by
// in a title (in a plan of days the days themselves).
struct PlanPoints {
    QString First, Last;
};
PlanPoints PlanPointsOfDays(Day First, Day Last);

// False when D is a day; else tells that no valid week is chosen and
// returns true (a printout then stops before it opens its document).
bool RefuseInvalidDay(Day D);

// The weeks of a printout from the week VeckoBeg to the week VeckoEnd
// (week texts "YYYY-WW"): harvest weeks from Sunday, or ISO weeks from
// Monday for the sowing.
enum class WeekStart { Sunday, Monday };
struct CalendarWeeks {
    Day FirstDay;               // the first day of VeckoBeg's week
    Day LastDay;                // the last day of VeckoEnd's week
    QStringList Labels;         // each week's label ("YYYY-WW"), in order
    std::vector<Day> FirstDays; // each week's first day
    // PlanPointsOfDays(FirstDay, LastDay).
    QString FirstPoint, LastPoint;

    int Count() const { return static_cast<int>(Labels.size()); }
    // 0-based row of the week the day falls in; -1 outside the range.
    int RowOfDay(Day D) const;
    // The same for a batch time point of the plan.
    int RowOfPoint(QStringView Point) const { return RowOfDay(PlanPointDay(Point)); }
};
// No weeks when either week text is invalid or VeckoEnd lies before
// VeckoBeg (the first and last day are then still set where they can be).
CalendarWeeks WeeksOfRange(QStringView VeckoBeg, QStringView VeckoEnd,
                           WeekStart Start = WeekStart::Sunday);

} // namespace brumeo
