#include "print/lineprod/dayweeks.h"

#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"

namespace brumeo {

QDate DayTextDate(QStringView Day)
{
    const QStringView text = Day.trimmed();
    if (text.size() != 8 || text[4] != QLatin1Char('-'))
        return {};
    bool yearOk = false;
    bool dayOk = false;
    const int year = text.left(4).toInt(&yearOk);
    const int day = text.mid(5, 3).toInt(&dayOk);
    if (!yearOk || !dayOk || year < 1 || day < 1 || day > QDate(year, 1, 1).daysInYear())
        return {};
    return QDate(year, 1, 1).addDays(day - 1);
}

QString DateDayText(QDate Date)
{
    return ZeroPadInt(Date.year(), 4) + QLatin1Char('-') + ZeroPadInt(Date.dayOfYear(), 3);
}

QString DayTextPlus(QStringView Day, int Days)
{
    const QDate date = DayTextDate(Day);
    return date.isValid() ? DateDayText(date.addDays(Days)) : QString();
}

std::optional<int> DaysFromTo(QStringView From, QStringView To)
{
    const QDate from = DayTextDate(From);
    const QDate to = DayTextDate(To);
    if (!from.isValid() || !to.isValid())
        return std::nullopt;
    return static_cast<int>(from.daysTo(to));
}

int DayOfYear(QStringView Day)
{
    const QDate date = DayTextDate(Day);
    return date.isValid() ? date.dayOfYear() : 0;
}

int SundayWeekNumber(QStringView Day)
{
    const QDate date = DayTextDate(Day);
    // A Sunday counts to the week of the Monday after it.
    return date.isValid() ? date.addDays(date.dayOfWeek() == 7 ? 1 : 0).weekNumber() : 0;
}

int IsoWeekNumber(QStringView Day)
{
    const QDate date = DayTextDate(Day);
    return date.isValid() ? date.weekNumber() : 0;
}

QString SowingWeekText(QStringView Day)
{
    return DayTextDate(Day).isValid() ? DayCodeToWeekText(Day) : QString();
}

namespace {

// A plan of weeks or months; any other is read as a plan of days.
bool PlanOfWeeksOrMonths()
{
    return Gnd.PeriodsPerYear == 53 || Gnd.PeriodsPerYear == 12;
}

// The first period of the plan that starts on or after Day.
QString FirstPeriodFrom(QDate Day)
{
    const QString first = DateDayText(Day);
    QString period = DatePeriodText(Day, Gnd.PeriodsPerYear);
    while (PeriodFirstDayText(period, Gnd.PeriodsPerYear) < first) {
        Day = Day.addDays(1);
        period = DatePeriodText(Day, Gnd.PeriodsPerYear);
    }
    return period;
}

} // namespace

QString PlanPointDay(QStringView Point)
{
    const QStringView point = Point.trimmed();
    if (!PlanOfWeeksOrMonths())
        return point.toString();
    return PeriodFirstDayText(point, Gnd.PeriodsPerYear);
}

QString PlanPointOfDay(QStringView Day)
{
    const QDate date = DayTextDate(Day);
    if (!date.isValid())
        return {};
    return PlanOfWeeksOrMonths() ? DatePeriodText(date, Gnd.PeriodsPerYear) : DateDayText(date);
}

PlanPoints PlanPointsOfDays(QStringView FirstDay, QStringView LastDay)
{
    const QDate first = DayTextDate(FirstDay);
    const QDate last = DayTextDate(LastDay);
    if (!PlanOfWeeksOrMonths() || !first.isValid() || !last.isValid())
        return {FirstDay.trimmed().toString(), LastDay.trimmed().toString()};
    return {FirstPeriodFrom(first), PlanPointOfDay(LastDay)};
}

bool RefuseInvalidDay(QStringView Day)
{
    if (DayTextDate(Day).isValid())
        return false;
    ShowInfoText(ProgramText("Ingen giltig vecka är vald.", "No valid week is chosen."));
    return true;
}

int CalendarWeeks::RowOfDay(QStringView Day) const
{
    const std::optional<int> days = DaysFromTo(FirstDay, Day);
    if (!days || *days < 0)
        return -1;
    const int row = *days / 7;
    return row < Count() ? row : -1;
}

CalendarWeeks WeeksOfRange(QStringView VeckoBeg, QStringView VeckoEnd, WeekStart Start)
{
    CalendarWeeks weeks;
    const bool monday = Start == WeekStart::Monday;
    weeks.FirstDay =
        monday ? WeekTextToDayText(VeckoBeg.left(8)) : WeekTextToSundayText(VeckoBeg.left(8));
    const QString lastMonday = WeekTextToDayText(VeckoEnd.left(8));
    weeks.LastDay = lastMonday.isEmpty() ? QString() : DayTextPlus(lastMonday, monday ? 6 : 5);
    const QDate first = DayTextDate(weeks.FirstDay);
    const QDate last = DayTextDate(weeks.LastDay);
    if (!first.isValid() || !last.isValid())
        return weeks;
    const PlanPoints points = PlanPointsOfDays(weeks.FirstDay, weeks.LastDay);
    weeks.FirstPoint = points.First;
    weeks.LastPoint = points.Last;
    for (QDate firstDay = first; firstDay <= last; firstDay = firstDay.addDays(7)) {
        const QString day = DateDayText(firstDay);
        weeks.FirstDays << day;
        weeks.Labels << (monday ? SowingWeekText(day) : DayTextToWeekTextSun(day));
    }
    return weeks;
}

} // namespace brumeo
