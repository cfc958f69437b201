#include "core/time/timeaxis.h"

#include "core/planfile/planheader.h"

#include <algorithm>

namespace brumeo {

std::array<TimeAxisType, MaxTimeAxisPeriods + 1> TimeAxis;

int TimeAxisCount()
{
    return std::min<int>(Gnd.GN[kGNTimeAxis].N, MaxTimeAxisPeriods);
}

void SetTimeAxisCount(int Count)
{
    Gnd.GN[kGNTimeAxis].N = static_cast<std::uint16_t>(std::clamp(Count, 0, MaxTimeAxisPeriods));
}

} // namespace brumeo
