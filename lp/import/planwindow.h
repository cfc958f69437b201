#pragma once

// The planning window of the open plan as period texts, which compare as
// text in time order: Start is the plan's first period (Gnd.PlanStart),
// End the first period after its Gnd.PlanLength periods on the time axis.
// A window that reaches past the axis ends at the axis's last period.

#include <QString>

namespace brumeo {

struct PlanWindowTexts {
    QString Start;
    QString End;
};

PlanWindowTexts PlanWindow();

} // namespace brumeo
