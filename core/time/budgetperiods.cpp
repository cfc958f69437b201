#include "core/time/budgetperiods.h"

#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/text/language.h"
#include "platform/text/rounding.h"

#include <algorithm>
#include <cstdint>

namespace brumeo {

namespace {

int MonthOf(int slot)
{
    return TimeAxis[slot].M;
}

// Slot of the budget start of a plan starting at slot i: the first period
// of the first month that begins at or after the period half a longest
// crop before it, the axis's first period when that lies before the axis,
// never later than the first period of the plan start's month.
int BudgetStartSlot(int i)
{
    const int h = static_cast<int>(Round(Gnd.MaxKulturLangd / 2.0));
    if (i <= h)
        return 1;
    int budStart = i - h;
    while (budStart > 1 && budStart < TimeAxisCount() && MonthOf(budStart) == MonthOf(budStart - 1))
        ++budStart;
    // When no month begins in the half crop before the plan start (a day
    // plan with short crops), the budget still begins with the plan's first
    // month, whose amounts the printouts show first.
    return std::min(budStart, MonthCodeToIndex(MonthOf(i)));
}

// The period a longest crop before the plan start at slot i, the axis's
// first period when that lies before the axis.
std::int32_t EarliestStartOf(int i)
{
    return i > Gnd.MaxKulturLangd ? TimeAxis[i - Gnd.MaxKulturLangd].W : Gnd.AxisFirst;
}

// Whether Code, a period code, lies before the axis's first period.
bool BeforeAxis(std::int32_t Code)
{
    return TimeAxisCount() > 0 && Code != 0 && Code < TimeAxis[1].W;
}

} // namespace

int LastPlanSlot(int StartIndex, int Length)
{
    if (StartIndex < 1 || Length < 1)
        return 0;
    const long last = static_cast<long>(StartIndex) + Length - 1;
    return last <= TimeAxisCount() ? static_cast<int>(last) : 0;
}

BudgetPeriodResult CalcBudgetPeriods(bool RefuseShortAxis)
{
    const int count = TimeAxisCount();
    const int i = PeriodCodeToIndex(Gnd.PlanStart);
    if (i == 0)
        return BudgetPeriodResult::StartNotOnAxis;
    const int n = Gnd.PlanLength;
    const int budStart = BudgetStartSlot(i);

    // The month of the period nine periods after the last planning period
    // must end on the axis: a later period of another month must follow.
    BudgetPeriodResult result = BudgetPeriodResult::Done;
    long j = static_cast<long>(i) + n - 1 + 9;
    while (j < count && MonthOf(static_cast<int>(j)) == MonthOf(static_cast<int>(j) + 1))
        ++j;
    if (j >= count) {
        result = BudgetPeriodResult::AxisTooShort;
        if (RefuseShortAxis)
            return result;
        j = count;
    }
    Gnd.PlanStartMonth = MonthOf(i);
    Gnd.BudStart = TimeAxis[budStart].W;
    Gnd.BudEnd = TimeAxis[static_cast<int>(j)].W;
    Gnd.EarliestStart = EarliestStartOf(i);
    Gnd.WholeMonths = PlanIsWholeMonths();
    FollowPlanBudgetMonths();
    return result;
}

QString BudgetStartFollowsAxis()
{
    const int i = PeriodCodeToIndex(Gnd.PlanStart);
    if (i == 0 || !BeforeAxis(Gnd.BudStart))
        return {};
    const std::int32_t before = Gnd.BudStart;
    Gnd.BudStart = TimeAxis[BudgetStartSlot(i)].W;
    Gnd.EarliestStart = EarliestStartOf(i);
    // The stored budget is of months the budget no longer has.
    SetCalcFlag(kBudgetMatrixDue);
    return TextInLanguage("Budgeten började %1, före tidsaxelns början, och börjar nu %2. "
                          "Beräkna budgeten på nytt (Budget > Budget > Beräkna).",
                          "The budget started at %1, before the beginning of the time axis, "
                          "and now starts at %2. Compute the budget again (Budget > Budget > "
                          "Compute).")
        .arg(PeriodCodeToText(before), PeriodCodeToText(Gnd.BudStart));
}

int PlanBudgetMonths()
{
    const int first = PeriodCodeToIndex(Gnd.PlanStart);
    const int last = LastPlanSlot(first, Gnd.PlanLength);
    if (last == 0)
        return 0;
    int months = 1;
    for (int p = first + 1; p <= last; ++p)
        if (MonthOf(p) != MonthOf(p - 1))
            ++months;
    return months;
}

void FollowPlanBudgetMonths()
{
    if (const int months = PlanBudgetMonths())
        Gnd.BudPerioder = static_cast<std::uint16_t>(months);
}

bool PlanStartsInsideMonth()
{
    const int i = PeriodCodeToIndex(Gnd.PlanStart);
    return i > 1 && MonthOf(i) == MonthOf(i - 1);
}

bool PlanEndsInsideMonth()
{
    const int last = LastPlanSlot(PeriodCodeToIndex(Gnd.PlanStart), Gnd.PlanLength);
    return last > 0 && last < TimeAxisCount() && MonthOf(last) == MonthOf(last + 1);
}

bool PlanIsWholeMonths()
{
    return !PlanStartsInsideMonth() && !PlanEndsInsideMonth();
}

} // namespace brumeo
