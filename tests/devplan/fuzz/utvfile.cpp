// Feeds arbitrary bytes to the development-time file reader. A file is read
// whole or refused at a line with a short message; what is read is what the
// table can store: weeks "YYYY-WW" that exist, each once, and whole numbers,
// the times giving nursery and gutter times that fit, the harvest day 0..366.
// Seeds: seeds/utvfile.
#include "devplan/rules/utvfile.h"
#include "core/time/day.h"
#include "core/time/periods.h"
#include "devplan/data/devtimerow.h"
#include "tests/support/fuzzcheck.h"

#include <QSet>

#include <cstdint>

using brumeo::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace brumeo;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const UtvFileContent content = ParseUtvFile(bytes);
    if (!content.Ok()) {
        Check(content.Rows.empty() && content.BadLine >= 1 && !content.Problem.isEmpty()
              && content.Problem.size() < 200);
        return 0;
    }
    QSet<QString> weeks;
    int line = 0;
    for (const UtvFileRow &row : content.Rows) {
        Check(row.TmSTPkt.size() == 7 && IsoWeek::FromText(row.TmSTPkt).IsValid());
        Check(!weeks.contains(row.TmSTPkt));
        Check(DevTimeRowProblem(row.Values[2], row.Values[4], row.Values[6]).isEmpty());
        Check(!row.Values[0] || (*row.Values[0] >= 0 && *row.Values[0] <= 366)); // SkordeDag
        Check(row.Line > line);
        line = row.Line;
        weeks.insert(row.TmSTPkt);
    }
    return 0;
}
