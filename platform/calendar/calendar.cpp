#include "platform/calendar/calendar.h"

namespace brumeo {

int DaysInMonth(int Year, int Month)
{
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (Month < 1 || Month > 12)
        return 0;
    return Month == 2 && LeapYear(Year) ? 29 : lengths[Month - 1];
}

bool IsValidDate(int Year, int Month, int Day)
{
    return Year >= 1 && Year <= 9999 && Day >= 1 && Day <= DaysInMonth(Year, Month);
}

CalendarDate GetDate(int DayNumber)
{
    // The inverse of JulDay (Fliegel and Van Flandern / Richards).
    const int a = DayNumber + 32044;
    const int b = (4 * a + 3) / 146097;
    const int c = a - 146097 * b / 4;
    const int d = (4 * c + 3) / 1461;
    const int e = c - 1461 * d / 4;
    const int m = (5 * e + 2) / 153;
    CalendarDate date;
    date.Day = e - (153 * m + 2) / 5 + 1;
    date.Month = m + 3 - 12 * (m / 10);
    date.Year = 100 * b + d - 4800 + m / 10;
    return date;
}

int DayOfYear(int DayNumber)
{
    return DayNumber - JulDay(GetDate(DayNumber).Year, 1, 1) + 1;
}

int IsoWeekMonday(int Year, int Week)
{
    // 4 January always lies in week 1; its week's Monday starts week 1.
    const int jan4 = JulDay(Year, 1, 4);
    return jan4 - DayOfWeek(jan4) + 7 * (Week - 1);
}

IsoWeekDate IsoWeekOf(int DayNumber)
{
    // The week belongs to the year of its Thursday.
    const int thursday = DayNumber - DayOfWeek(DayNumber) + 3;
    const int year = GetDate(thursday).Year;
    return {year, (thursday - JulDay(year, 1, 1)) / 7 + 1};
}

int IsoWeeksInYear(int Year)
{
    const int jan1 = DayOfWeek(JulDay(Year, 1, 1));
    return jan1 == 3 || (jan1 == 2 && LeapYear(Year)) ? 53 : 52;
}

CalendarDate GetEasterDate(int Year)
{
    const int a = Year % 19;
    const int b = Year / 100;
    const int c = Year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return {Year, month, day};
}

} // namespace brumeo
