#include "platform/calendar/summertime.h"

#include "platform/calendar/calendar.h"

namespace brumeo {

namespace {

int LastSunday(int Year, int Month)
{
    const int last = JulDay(Year, Month, DaysInMonth(Year, Month));
    return last - (DayOfWeek(last) + 1) % 7;
}

} // namespace

int SummerTimeStartDay(int Year)
{
    return LastSunday(Year, 3);
}
int SummerTimeEndDay(int Year)
{
    return LastSunday(Year, 10);
}

bool IsSummerTimeAt(int DayNumber, double UtcHours)
{
    const int year = GetDate(DayNumber).Year;
    const double t = DayNumber + UtcHours / 24.0;
    return t >= SummerTimeStartDay(year) + 1.0 / 24.0 && t < SummerTimeEndDay(year) + 1.0 / 24.0;
}

bool IsSummerTime(int DayNumber)
{
    return IsSummerTimeAt(DayNumber, 11.0);
}

} // namespace brumeo
