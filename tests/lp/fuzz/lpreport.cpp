// Feeds arbitrary bytes to the reader of the solver's report: it must read
// a report or refuse one of its lines with an LpReportError naming a line
// of the input, never crash; every batch it reads stands on a table line,
// once, named either by its running number or by its row ("OMGR"), a
// whole number from 1, with a quantity that is not negative. Seeds:
// seeds/lpreport.
#include "lp/import/lpreport.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>
#include <utility>

using namespace brumeo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    try {
        const LpReport report = ParseLpReport(text);
        if (!report.Optimum() && !report.Batches.empty())
            std::abort();
        // A running number and a row are two names: OMG2 and OMGR2 may both
        // stand in one report, each once.
        std::set<std::pair<bool, std::int64_t>> named;
        for (const LpReportBatch &batch : report.Batches) {
            const bool byRow = batch.Recnum != 0;
            const std::int64_t number = byRow ? batch.Recnum : batch.Rnum;
            if (batch.Line < 8 || batch.Line > lines || number < 1 || (byRow && batch.Rnum != 0)
                || batch.Quantity.Value < 0 || !named.insert({byRow, number}).second)
                std::abort();
        }
    } catch (const LpReportError &e) {
        if (e.Line() < 1 || e.Line() > lines)
            std::abort();
    }
    return 0;
}
