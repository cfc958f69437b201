#pragma once

// Summer time as the European Union keeps it: clocks go one hour ahead at
// 01:00 Greenwich time on the last Sunday of March and back at 01:00
// Greenwich time on the last Sunday of October. The rule is applied to
// every year.

namespace brumeo {

// Day numbers (see calendar.h) of the last Sunday of March and of October.
int SummerTimeStartDay(int Year);
int SummerTimeEndDay(int Year);

// True when summer time applies at UtcHours (0..24) Greenwich time of day
// DayNumber.
bool IsSummerTimeAt(int DayNumber, double UtcHours);

// True when summer time applies at noon of the day: from the last Sunday of
// March up to the Saturday before the last Sunday of October.
bool IsSummerTime(int DayNumber);

} // namespace brumeo
