// Feeds arbitrary bytes to the reader of the solver's report: it must read
// a report or refuse one of its lines with an LpReportError naming a line
// of the input, never crash; every batch it reads stands on a table line,
// once, under a running number from 1, with a quantity that is not
// negative. Seeds: seeds/lpreport.
#include "lp/import/lpreport.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

using namespace brumeo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    try {
        const LpReport report = ParseLpReport(text);
        if (!report.Optimum() && !report.Batches.empty())
            std::abort();
        std::set<std::int64_t> named;
        for (const LpReportBatch &batch : report.Batches)
            if (batch.Line < 8 || batch.Line > lines || batch.Rnum < 1 || batch.Quantity.Value < 0
                || !named.insert(batch.Rnum).second)
                std::abort();
    } catch (const LpReportError &e) {
        if (e.Line() < 1 || e.Line() > lines)
            std::abort();
    }
    return 0;
}
