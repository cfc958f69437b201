/*
 * Turns a printout's range of week texts into calendar days and rows, and maps the open plan's
 * period texts to and from days through Period. WeeksOfRange fixes the first and last day and asks
 * PlanPointsOfDays for the period texts that bound the batch selection. It then steps seven days
 * at a time to fill FirstDays and Labels, and RowOfDay places a day by its distance from FirstDay.
 */
#include "print/lineprod/dayweeks.h"

#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/time/period.h"

namespace brumeo {

Day PlanPointDay(QStringView Point)
{
    return Period::OfPlanText(Point).FirstDay();
}

QString PlanPointOfDay(Day D)
{
    const Period period = Period::OfPlanDay(D);
    return period.IsEmpty() ? QString() : period.Text();
}

PlanPoints PlanPointsOfDays(Day First, Day Last)
{
    if (!First.IsValid() || !Last.IsValid())
        return {};
    // The first period that starts on or after First.
    Period first = Period::OfPlanDay(First);
    // OfPlanDay gives the period holding First; when that period began earlier, as with First in
    // mid-week in a plan of weeks, its day lies before the range, so the next period is taken.
    if (first.FirstDay() < First)
        first = first.Next();
    return {first.Text(), PlanPointOfDay(Last)};
}

bool RefuseInvalidDay(Day D)
{
    if (D.IsValid())
        return false;
    ShowInfoText(ProgramText("Ingen giltig vecka är vald.", "No valid week is chosen."));
    return true;
}

int CalendarWeeks::RowOfDay(Day D) const
{
    if (!D.IsValid() || !FirstDay.IsValid() || D < FirstDay)
        return -1;
    // Integer division of the day distance: with FirstDay a Sunday, the Saturday 6 days on is row
    // 0 and the Sunday 7 days on is row 1.
    const int row = (D - FirstDay) / 7;
    return row < Count() ? row : -1;
}

CalendarWeeks WeeksOfRange(QStringView VeckoBeg, QStringView VeckoEnd, WeekStart Start)
{
    CalendarWeeks weeks;
    // A harvest week starts on the Sunday before its ISO week's Monday.
    const int shift = Start == WeekStart::Sunday ? -1 : 0;
    const IsoWeek first = IsoWeek::FromText(VeckoBeg.left(8));
    const IsoWeek last = IsoWeek::FromText(VeckoEnd.left(8));
    if (first.IsValid())
        weeks.FirstDay = first.Monday() + shift;
    if (last.IsValid())
        weeks.LastDay = last.Sunday() + shift;
    if (!weeks.FirstDay.IsValid() || !weeks.LastDay.IsValid())
        return weeks;
    const PlanPoints points = PlanPointsOfDays(weeks.FirstDay, weeks.LastDay);
    weeks.FirstPoint = points.First;
    weeks.LastPoint = points.Last;
    for (Day firstDay = weeks.FirstDay; firstDay <= weeks.LastDay; firstDay = firstDay + 7) {
        weeks.FirstDays.push_back(firstDay);
        weeks.Labels
            << (Start == WeekStart::Monday ? firstDay.Week() : firstDay.HarvestWeek()).Text();
    }
    return weeks;
}

} // namespace brumeo
