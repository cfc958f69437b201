#include "core/time/axismargins.h"

#include "core/time/climatefiles.h"

#include <algorithm>

namespace brumeo {

namespace {

// Periods of the plan's kind that cover Weeks weeks: months of an average
// length rounded up, days; a plan of weeks, or of another count of
// periods a year, counts periods as weeks.
int PeriodsCovering(int Weeks, int PeriodsPerYear)
{
    switch (PeriodsPerYear) {
    case 12:
        return (Weeks * 7 * 12 * 4 + 1460) / 1461; // 365.25 days a year
    case 366:
        return Weeks * 7;
    default:
        return Weeks;
    }
}

int ShortMargin(int PeriodsPerYear)
{
    return std::max(10, PeriodsCovering(10, PeriodsPerYear));
}

int LongMargin(int PeriodsPerYear)
{
    return std::max(ShortMargin(PeriodsPerYear),
                    std::min(100, PeriodsCovering(100, PeriodsPerYear)));
}

} // namespace

AxisReach TimeAxisReach(int Rows, int PlanEnd, int PeriodsPerYear)
{
    if (Rows < PlanEnd + ShortMargin(PeriodsPerYear))
        return AxisReach::MustExtend;
    if (Rows < TimeAxisPeriodsWanted(PlanEnd, PeriodsPerYear))
        return AxisReach::ShouldExtend;
    return AxisReach::Enough;
}

int TimeAxisPeriodsWanted(int PlanEnd, int PeriodsPerYear)
{
    return PlanEnd + LongMargin(PeriodsPerYear);
}

int NewPlanAxisPeriods(int AxisStart, int Configured, int PlanStart, int PlanLength,
                       int PeriodsPerYear, int Max)
{
    const int configured = std::min(Configured, Max);
    int slot = 1;
    std::int32_t code = AxisPeriodAfter(AxisStart, 0, PeriodsPerYear);
    while (code != 0 && code < PlanStart && slot < Max) {
        code = AxisPeriodAfter(code, 1, PeriodsPerYear);
        ++slot;
    }
    if (code == 0 || code != PlanStart)
        return configured;
    return std::max(configured,
                    std::min(TimeAxisPeriodsWanted(slot + PlanLength, PeriodsPerYear), Max));
}

} // namespace brumeo
