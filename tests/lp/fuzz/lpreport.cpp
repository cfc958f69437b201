// Feeds arbitrary bytes to the reader of the solver's report: it must read
// a report or refuse one of its lines with an LpReportError naming a line
// of the input, never crash; every batch it reads stands on a table line.
#include "lp/import/lpreport.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace brumeo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    try {
        const LpReport report = ParseLpReport(text);
        if (!report.Optimum && !report.Batches.empty())
            std::abort();
        for (const LpReportBatch &batch : report.Batches)
            if (batch.Line < 8)
                std::abort();
    } catch (const LpReportError &e) {
        if (e.Line() < 8)
            std::abort();
    }
    return 0;
}
