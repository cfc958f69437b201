/*
 * Computes the open plan's window as period texts from its start period, its length and the time
 * axis.
 */
#include "lp/import/planwindow.h"

#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"

#include <algorithm>

namespace brumeo {

PlanWindowTexts PlanWindow()
{
    PlanWindowTexts window;
    window.Start = PeriodCodeToText(Gnd.PlanStart);
    const int count = TimeAxisCount();
    if (count < 1)
        return window;
    // Clamped to the axis: start index 5, length 10 and 12 periods gives 12.
    const int end = std::clamp(PeriodCodeToIndex(Gnd.PlanStart) + int(Gnd.PlanLength), 1, count);
    window.End = TimeAxis[std::size_t(end)].TmSW;
    return window;
}

} // namespace brumeo
