#pragma once

// The planning-period rules that the plan settings and the house group
// windows share: the budget periods that follow from the plan's first
// period, length and longest crop, and whether the plan starts and ends on
// whole months. They read the time axis in memory and never past its last
// period.

#include <QString>

namespace brumeo {

enum class BudgetPeriodResult {
    Done,           // PlanStartMonth, BudStart, BudEnd and EarliestStart set
    StartNotOnAxis, // the plan start is not on the axis: nothing computed
    AxisTooShort    // the axis ends before the month of the budget end
};

// Budget periods of Gnd's plan start, plan length and longest crop:
//  - Gnd.PlanStartMonth: the month of the plan start;
//  - Gnd.BudPerioder: the months the budget printouts cover (PlanBudgetMonths);
//  - Gnd.BudStart: the first period of the first month that begins at or
//    after the period half a longest crop (rounded half to even) before the
//    plan start, the axis's first period when that lies before the axis,
//    and never later than the first period of the plan start's month;
//  - Gnd.BudEnd: the last period of the month that holds the period nine
//    periods after the last planning period;
//  - Gnd.EarliestStart: the period a longest crop before the plan start,
//    Gnd.AxisFirst when that lies before the axis;
//  - Gnd.WholeMonths: whether the plan consists of whole months.
// When the axis does not reach into the month after the budget end's month
// the result is AxisTooShort: with RefuseShortAxis none of the four
// changes; without it the budget end is the axis's last period and the rest
// is set.
BudgetPeriodResult CalcBudgetPeriods(bool RefuseShortAxis);

// The budget start follows the beginning of the time axis: when the axis's
// first periods were deleted (the history cut, a first row deleted) and
// Gnd.BudStart now lies before the axis, it and Gnd.EarliestStart are
// worked out anew on the axis in memory by the rules above (the budget
// then starts at the axis's first period, or later by the half longest
// crop), and the budget is marked out of date (status bit 7): the months
// it stored before are no longer its months. Returns, when it moved, the
// text that tells the grower so and what to do ("Budgeten började
// 2025-027, före tidsaxelns början, och börjar nu 2026-001. Beräkna
// budgeten på nytt ..."); the caller writes the header and shows it.
// Nothing changes, and the text is empty, while the plan start is off the
// axis or the budget start lies on it.
QString BudgetStartFollowsAxis();

// The months of the plan: from the month of the plan start through the
// month of its last planning period, as the budget printouts cover them
// ("Antal budgetperioder"). They lie within the budget periods, which reach
// nine periods past the plan's end. 0 when the plan start is not on the
// axis or the plan reaches past it.
int PlanBudgetMonths();

// Gnd.BudPerioder := PlanBudgetMonths() when that is not 0: the printed
// months follow the plan, also in a plan stored with another count.
void FollowPlanBudgetMonths();

// Slot of the last planning period of a plan of Length periods starting at
// slot StartIndex; 0 when the start is not on the axis, the length is below
// 1 or the slot lies past the axis.
int LastPlanSlot(int StartIndex, int Length);

// Whether the plan of Gnd starts, respectively ends, inside a month: its
// first period's month is that of the period before it, or its last
// period's month that of the period after it. A plan start on the axis's
// first period, or an end on its last, has no neighbour to compare with
// and counts as a month boundary.
bool PlanStartsInsideMonth();
bool PlanEndsInsideMonth();
// Whether the plan of Gnd consists of whole months: it starts and ends on
// month boundaries (Gnd.WholeMonths holds it for the budget printouts).
bool PlanIsWholeMonths();

} // namespace brumeo
