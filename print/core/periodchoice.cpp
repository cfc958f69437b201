/*
 * Implements the period and week choice rules against the plan's time axis, a 1-based TimeAxis
 * array of TimeAxisCount entries. Period functions look texts up by their axis index and return
 * the stored TmSW text. Week functions turn plan periods into ISO weeks through
 * Period::OfPlanText, taking a period's first or last week. Several choices compare the
 * fixed-width texts as plain strings instead of parsing them.
 */
#include "print/core/periodchoice.h"

#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/period.h"
#include "core/time/periodentry.h"
#include "core/time/periodmessages.h"
#include "core/time/periods.h"
#include "core/time/periodwords.h"
#include "core/time/timeaxis.h"
#include "platform/text/clock.h"
#include "print/core/utskrifter.h"

#include <algorithm>

namespace brumeo {

QStringList AxisPeriodTexts()
{
    QStringList list;
    const int n = TimeAxisCount();
    list.reserve(n);
    // Index 0 is skipped, because the axis is read from 1 to n inclusive.
    for (int i = 1; i <= n; ++i)
        list << TimeAxis[i].TmSW;
    return list;
}

QString PreselectedFrom(const QString &planStart, const QString &planEnd, const QString &today)
{
    // A string comparison is enough here because the fixed-width "YYYY-PPP" texts sort like the
    // periods they name.
    if (planStart > today)
        return planStart;
    // An empty planEnd skips this test, so a plan with no end text falls through to today unless
    // it starts later.
    if (!planEnd.isEmpty() && planEnd < today)
        return planStart;
    return today;
}

QString RangeOrderProblem(const QString &From, const QString &To, bool Weeks)
{
    // The four-argument overload builds the message; this one only supplies the reason for a
    // printout.
    return RangeOrderProblem(From, To, Weeks,
                             ProgramText("utskriften blir tom.", "the printout would be empty."));
}

QString ChosenTextProblem(const QString &Text, const QString &Field, bool Weeks)
{
    const QString text = Text.trimmed();
    if (text.isEmpty())
        return ProgramText("%1: välj en %2 i listan.", "%1: choose a %2 from the list.")
            .arg(Field, Weeks ? ProgramText("vecka", "week") : PeriodWord(Gnd.PeriodsPerYear));
    // Period texts are checked by ReadTypedPeriod, which also writes the message.
    if (!Weeks)
        return ReadTypedPeriod(text, Field).Problem;
    if (IsoWeek::FromText(text).IsValid())
        return QString();
    return ProgramText("%1: \"%2\" är ingen vecka (skriv ÅÅÅÅ-VV, t.ex 2027-05).",
                       "%1: \"%2\" is no week (type YYYY-WW, e.g. 2027-05).")
        .arg(Field, text);
}

QString PeriodStepsAfter(const QString &Period, int Steps, const QString &Limit)
{
    const int i = PeriodTextToIndex(Period);
    // An index of 0 is treated as a text that is not on the axis.
    if (i == 0)
        return QString();
    int last = TimeAxisCount();
    if (!Limit.isEmpty()) {
        if (const int l = PeriodTextToIndex(Limit); l > 0)
            last = std::min(last, l);
    }
    // With Period at index 10, Steps 5 and Limit at index 12, the result is index 12's text; with
    // Steps -20 it is index 1's text.
    return TimeAxis[std::clamp(i + Steps, 1, std::max(last, 1))].TmSW;
}

QString WeekOfDate(QDate Date)
{
    return Day::OfDate(Date).Week().Text();
}

QString WeekOfPlanPeriod(const QString &Text)
{
    return Period::OfPlanText(Text).FirstWeek().Text();
}

namespace {

// The week of the last day of a period of the open plan.
QString LastWeekOfPlanPeriod(const QString &Text)
{
    return Period::OfPlanText(Text).LastWeek().Text();
}

} // namespace

QStringList AxisWeekTexts()
{
    QStringList list;
    const int n = TimeAxisCount();
    if (n == 0)
        return list;
    const IsoWeek last = Period::OfPlanText(TimeAxis[n].TmSW).LastWeek();
    // The loop stops once either end week is invalid, so an axis whose texts map to no week gives
    // an empty list.
    for (IsoWeek week = Period::OfPlanText(TimeAxis[1].TmSW).FirstWeek();
         week.IsValid() && last.IsValid() && week <= last; week = week.Next())
        list << week.Text();
    return list;
}

QString StartWeek()
{
    return WeekOfPlanPeriod(TUtskrifter::PlanStartText());
}

QString EndWeek()
{
    return LastWeekOfPlanPeriod(TUtskrifter::PlanEndText());
}

QString TodayWeek()
{
    return WeekOfDate(Today());
}

QString PreselectedFromWeek(const QString &startWeek, const QString &todayWeek)
{
    // Both texts are "YYYY-WW", so string order is week order.
    return todayWeek > startWeek ? todayWeek : startWeek;
}

QString ProductOverviewEndWeek(const QString &FromWeek, bool landscape)
{
    const int n = TimeAxisCount();
    if (n == 0)
        return QString();
    const IsoWeek first = Period::OfPlanText(TimeAxis[1].TmSW).FirstWeek();
    const IsoWeek last = Period::OfPlanText(TimeAxis[n].TmSW).LastWeek();
    const IsoWeek from = IsoWeek::FromText(FromWeek);
    // A FromWeek that is invalid or before the axis counts from the first week, so in portrait the
    // end is that week plus 42.
    const IsoWeek end = (from.IsValid() ? std::max(from, first) : first).Plus(landscape ? 26 : 42);
    // An end past the axis, or one that cannot be formed, is held to the axis' last week.
    return (!end.IsValid() || end > last ? last : end).Text();
}

} // namespace brumeo
