#pragma once

// The main window's caption while a plan is open: one text, whichever
// window or load sets it (opening the plan, every reload of the plan, the
// plan settings, the house groups).

#include <QString>

namespace brumeo {

// "Brumeo - " and the plan header's path, then the plan's first and last
// period ("2026-010 - 2027-009"). A line-production plan names its lane
// ("     Bana B2  "); another plan names the house group it works in when
// that is not "0" ("  Husgrupp 2", four blanks before the periods). The
// last period lies PlanLength - 1 steps after the first on the time axis;
// past the axis's end it is counted on as the axis would go, over the year
// ends of the plan's kind of periods.
QString PlanCaption();

// The text of the plan's last period, counted as PlanCaption counts it;
// empty without a plan start.
QString LastPlanPeriodText();

} // namespace brumeo
