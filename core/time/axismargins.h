#pragma once

// How far a plan's time axis should reach beyond the plan's last period.
// It must reach 10 periods beyond it, since the budget runs to the month
// of the period nine periods after the plan's last one and a series of
// batches keeps 10 periods from the axis's end, and 10 weeks of time, which
// on a plan of days holds that budget month. It should reach 100 periods
// beyond it, but no more than 100 weeks of time: on a plan of months
// that is 23 months, not eight years.

namespace brumeo {

enum class AxisReach {
    Enough,
    ShouldExtend, // within the long margin of the plan's end
    MustExtend    // within the short margin, or short of the plan itself
};

// The reach of an axis of Rows periods for a plan whose periods end before
// slot PlanEnd (the plan start's slot plus the plan's length), on a plan of
// PeriodsPerYear periods a year.
AxisReach TimeAxisReach(int Rows, int PlanEnd, int PeriodsPerYear);

// The fewest periods an axis needs to reach Enough for such a plan.
int TimeAxisPeriodsWanted(int PlanEnd, int PeriodsPerYear);

// Periods of the axis a new plan is given: Configured periods from the
// period AxisStart, and more when its plan (PlanLength periods from
// PlanStart, a period of that axis) needs them to reach Enough; never more
// than Max. Configured alone when the plan does not start on the axis.
int NewPlanAxisPeriods(int AxisStart, int Configured, int PlanStart, int PlanLength,
                       int PeriodsPerYear, int Max);

} // namespace brumeo
