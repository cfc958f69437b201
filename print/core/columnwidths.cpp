#include "print/core/columnwidths.h"

#include <algorithm>
#include <numeric>

namespace brumeo {

void FitColumnWidths(std::vector<double> &Widths, double Room)
{
    // Below this a column is not narrowed further.
    constexpr double kNarrowest = 20;
    double excess = std::accumulate(Widths.begin(), Widths.end(), 0.0) - Room;
    while (excess > 0.01) {
        const auto widest = std::max_element(Widths.begin(), Widths.end());
        if (widest == Widths.end() || *widest <= kNarrowest)
            return;
        // Down to the next widest at most, so that equally wide columns
        // share what is taken.
        double next = kNarrowest;
        for (auto it = Widths.begin(); it != Widths.end(); ++it)
            if (it != widest)
                next = std::max(next, std::min(*it, *widest));
        const double take = std::min(excess, *widest > next ? *widest - next : 1.0);
        *widest -= take;
        excess -= take;
    }
}

} // namespace brumeo
