#pragma once

// Time axes for the tests: a plan's axis of weeks, months or days from a
// first period, or any sorted list of period codes.

#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/calendar/calendar.h"

#include <vector>

namespace brumeo::test {

inline int Code(int Year, int Number)
{
    return (Year << 16) + Number;
}

// Puts the plan header back as it was when the guard goes.
class GndGuard {
public:
    GndGuard() : saved_(Gnd) {}
    ~GndGuard() { Gnd = saved_; }
    GndGuard(const GndGuard &) = delete;
    GndGuard &operator=(const GndGuard &) = delete;

private:
    GndType saved_;
};

// Puts the codes on the axis in this order; each slot's month is its own
// code (a month axis). Slots after the count keep what they held.
inline void LoadAxisCodes(const std::vector<int> &Codes)
{
    int i = 0;
    for (int code : Codes) {
        TimeAxisType &slot = TimeAxis[++i];
        slot = TimeAxisType{};
        slot.W = slot.M = code;
        slot.TmSW = slot.TmSM = PeriodCodeToText(code);
    }
    SetTimeAxisCount(i);
}

// Count periods of a plan with PerYear periods a year (12, 53 or 366),
// starting at period First of year Year. Weeks take the month of their
// Thursday, days their own month.
inline void LoadAxis(int PerYear, int Year, int First, int Count)
{
    int day = 0;
    if (PerYear == 53)
        day = IsoWeekMonday(Year, First) + 3;
    else if (PerYear == 366)
        day = DayOfYearToJulDay(Year, First);
    int month = Year * 12 + First - 1;
    for (int i = 1; i <= Count; ++i) {
        TimeAxisType &slot = TimeAxis[i];
        slot = TimeAxisType{};
        if (PerYear == 12) {
            slot.W = Code(month / 12, month % 12 + 1);
            slot.M = slot.W;
            ++month;
        } else {
            const CalendarDate date = GetDate(day);
            if (PerYear == 53) {
                const IsoWeekDate w = IsoWeekOf(day);
                slot.W = Code(w.Year, w.Week);
                day += 7;
            } else {
                slot.W = Code(date.Year, DayOfYear(day));
                day += 1;
            }
            slot.M = Code(date.Year, date.Month);
        }
        slot.TmSW = PeriodCodeToText(slot.W);
        slot.TmSM = PeriodCodeToText(slot.M);
    }
    SetTimeAxisCount(Count);
}

} // namespace brumeo::test
