#include "core/timeaxis.h"

#include <algorithm>

namespace brumeo {

std::array<TimeAxisType, MaxTimeAxisPeriods + 1> TimeAxis;

namespace {
int AxisCount = 0;
}

int TimeAxisCount()
{
    return std::clamp(AxisCount, 0, MaxTimeAxisPeriods);
}

void SetTimeAxisCount(int Count)
{
    AxisCount = Count;
}

} // namespace brumeo
