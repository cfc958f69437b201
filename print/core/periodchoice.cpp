#include "print/core/periodchoice.h"

#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "print/core/utskrifter.h"

#include <algorithm>

namespace brumeo {

QStringList AxisPeriodTexts()
{
    QStringList list;
    const int n = TimeAxisCount();
    list.reserve(n);
    for (int i = 1; i <= n; ++i)
        list << TimeAxis[i].TmSW;
    return list;
}

QString PreselectedFrom(const QString &planStart, const QString &planEnd, const QString &today)
{
    if (planStart > today)
        return planStart;
    if (!planEnd.isEmpty() && planEnd < today)
        return planStart;
    return today;
}

QString PeriodStepsAfter(const QString &Period, int Steps, const QString &Limit)
{
    const int i = PeriodTextToIndex(Period);
    if (i == 0)
        return QString();
    int last = TimeAxisCount();
    if (!Limit.isEmpty()) {
        if (const int l = PeriodTextToIndex(Limit); l > 0)
            last = std::min(last, l);
    }
    return TimeAxis[std::clamp(i + Steps, 1, std::max(last, 1))].TmSW;
}

QString WeekOfDayText(const QString &Day)
{
    try {
        return DayCodeToWeekText(Day.trimmed());
    } catch (...) {
        return QString();
    }
}

QString WeekOfDate(QDate Date)
{
    return WeekOfDayText(DatePeriodText(Date, 366));
}

QString WeekOfPlanPeriod(const QString &Period)
{
    const QString day = PeriodFirstDayText(Period.trimmed(), Gnd.PeriodsPerYear);
    return day.isEmpty() ? QString() : WeekOfDayText(day);
}

QStringList AxisWeekTexts()
{
    QStringList list;
    const int n = TimeAxisCount();
    if (n == 0)
        return list;
    QString week = WeekOfPlanPeriod(TimeAxis[1].TmSW);
    const QString last = WeekOfPlanPeriod(TimeAxis[n].TmSW);
    if (week.isEmpty() || last.isEmpty())
        return list;
    while (week <= last) {
        list << week;
        week = NextWeekText(week);
    }
    return list;
}

QString StartWeek()
{
    return WeekOfPlanPeriod(TUtskrifter::PlanStartText());
}

QString EndWeek()
{
    return WeekOfPlanPeriod(TUtskrifter::PlanEndText());
}

QString TodayWeek()
{
    return WeekOfPlanPeriod(CurrentPeriodText());
}

QString PreselectedFromWeek(const QString &startWeek, const QString &todayWeek)
{
    return todayWeek > startWeek ? todayWeek : startWeek;
}

QString ProductOverviewEndWeek(const QString &FromWeek, bool landscape)
{
    const int n = TimeAxisCount();
    if (n == 0)
        return QString();
    const QString first = WeekOfPlanPeriod(TimeAxis[1].TmSW);
    const QString last = WeekOfPlanPeriod(TimeAxis[n].TmSW);
    const QString end =
        AddWeeksText(WeekTextToDayText(FromWeek).isEmpty() ? first : std::max(FromWeek, first),
                     landscape ? 26 : 42);
    return end.isEmpty() || end > last ? last : end;
}

} // namespace brumeo
