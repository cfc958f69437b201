#include "print/core/periodspans.h"

#include <algorithm>

namespace brumeo {

std::vector<PeriodSpan> PeriodSpans(int Count, int MaxPerSpan)
{
    const int most = std::max(MaxPerSpan, 1);
    const int spans = std::max((Count + most - 1) / most, 1);
    std::vector<PeriodSpan> out;
    int first = 0;
    for (int s = 0; s < spans; ++s) {
        // The first Count % spans spans take one period more.
        const int count = Count / spans + (s < Count % spans ? 1 : 0);
        out.push_back({first, count});
        first += count;
    }
    return out;
}

} // namespace brumeo
