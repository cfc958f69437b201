#include "print/lineprod/dayweeks.h"

#include "core/messages.h"
#include "core/planfile/globsettings.h"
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

bool RefuseInvalidDay(QStringView Day)
{
    if (DayTextDate(Day).isValid())
        return false;
    ShowInfoText(ProgramText("Ingen giltig vecka är vald.", "No valid week is chosen."));
    return true;
}

QString IsoWeekText(QStringView Day)
{
    const QDate date = DayTextDate(Day);
    if (!date.isValid())
        return QString();
    int year = 0;
    const int week = date.weekNumber(&year);
    return ZeroPadInt(year, 4) + QLatin1Char('-') + ZeroPadInt(week, 2);
}

int SundayWeeks::RowOfDay(QStringView Day) const
{
    const std::optional<int> days = DaysFromTo(FirstDay, Day);
    if (!days || *days < 0)
        return -1;
    const int row = *days / 7;
    return row < Count() ? row : -1;
}

SundayWeeks WeeksOfRange(QStringView VeckoBeg, QStringView VeckoEnd)
{
    SundayWeeks weeks;
    weeks.FirstDay = WeekTextToSundayText(VeckoBeg.left(8));
    const QString lastMonday = WeekTextToDayText(VeckoEnd.left(8));
    weeks.LastDay = lastMonday.isEmpty() ? QString() : DayTextPlus(lastMonday, 5);
    const QDate first = DayTextDate(weeks.FirstDay);
    const QDate last = DayTextDate(weeks.LastDay);
    if (!first.isValid() || !last.isValid())
        return weeks;
    for (QDate sunday = first; sunday <= last; sunday = sunday.addDays(7)) {
        const QString day = DateDayText(sunday);
        weeks.Sundays << day;
        weeks.Labels << DayTextToWeekTextSun(day);
    }
    return weeks;
}

} // namespace brumeo
