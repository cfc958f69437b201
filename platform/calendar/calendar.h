#pragma once

// Gregorian calendar arithmetic on day numbers.
//
// A day number is the Julian day number of the day (the Julian date at its
// noon): 1 January 2000 is day 2451545. All routines use the proleptic
// Gregorian calendar (leap years: divisible by 4, centuries only when
// divisible by 400) for every year, and are exact for years 1..9999.

namespace brumeo {

struct CalendarDate {
    int Year = 0;
    int Month = 0; // 1..12
    int Day = 0;   // 1..31
    friend bool operator==(const CalendarDate &, const CalendarDate &) = default;
};

// True when Year is a Gregorian leap year.
constexpr bool LeapYear(int Year)
{
    return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
}

// Days in a year (365 or 366) and in a month of a year (0 for a month
// outside 1..12).
constexpr int DaysInYear(int Year)
{
    return LeapYear(Year) ? 366 : 365;
}
int DaysInMonth(int Year, int Month);

// True when Year, Month and Day name a day of the calendar (years 1..9999).
bool IsValidDate(int Year, int Month, int Day);

// The day number of a date. The date is not checked: day 0 or day 32 of a
// month count on from the month's first day, as the arithmetic gives.
constexpr int JulDay(int Year, int Month, int Day)
{
    // Fliegel and Van Flandern (1968), with the year shifted to start in
    // March so that February's length does not matter.
    const int a = (14 - Month) / 12;
    const int y = Year + 4800 - a;
    const int m = Month + 12 * a - 3;
    return Day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

// The date of a day number.
CalendarDate GetDate(int DayNumber);

// Day of the week of a day number: 0 Monday .. 5 Saturday, 6 Sunday.
constexpr int DayOfWeek(int DayNumber)
{
    return ((DayNumber % 7) + 7) % 7;
}
constexpr int DayOfWeek(int Year, int Month, int Day)
{
    return DayOfWeek(JulDay(Year, Month, Day));
}

// Day of the year, 1..366.
int DayOfYear(int DayNumber);

// The day number of day N (1..366) of a year; N is not checked.
constexpr int DayOfYearToJulDay(int Year, int N)
{
    return JulDay(Year, 1, 1) + N - 1;
}

// ISO 8601 weeks: Monday first; week 1 is the week that holds the year's
// first Thursday. Computed by rule for every year.
struct IsoWeekDate {
    int Year = 0; // the year the week belongs to
    int Week = 0; // 1..53
    friend bool operator==(const IsoWeekDate &, const IsoWeekDate &) = default;
};

IsoWeekDate IsoWeekOf(int DayNumber);

// Number of ISO weeks of a year: 53 when 1 January is a Thursday, or a
// Wednesday in a leap year; 52 otherwise.
int IsoWeeksInYear(int Year);

// Day number of the Monday of ISO week Week of Year. The week is not
// checked: week 0 or week 54 count on from week 1 by whole weeks.
int IsoWeekMonday(int Year, int Week);

// Easter Sunday of a Gregorian year (the anonymous Gregorian algorithm of
// Meeus, "Astronomical Algorithms", chapter 8): month 3 or 4 and the day.
CalendarDate GetEasterDate(int Year);

} // namespace brumeo
