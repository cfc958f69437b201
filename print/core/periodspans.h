#pragma once

// The period spans of a chart too wide for its page in a readable face:
// the chart continues on further page sets, each over one span of the
// periods and each with its row labels.

#include "platform/printengine/printdocument.h"

#include <vector>

namespace brumeo {

// The smallest face a chart is set in; a chart that needs a smaller one to
// fit its page is continued by period span instead.
inline constexpr double ChartMinFaceSize = MinReadableFontSize;

struct PeriodSpan {
    int first = 0; // offset of its first period from the first charted one
    int count = 0;
};

// Count periods split into the fewest spans of at most MaxPerSpan periods
// (at least one), as even as they come: one span when they all fit.
std::vector<PeriodSpan> PeriodSpans(int Count, int MaxPerSpan);

} // namespace brumeo
