// Feeds arbitrary bytes to the lighting table reader. A file is read whole
// or refused at a line with a short message; what is read is what a crop can
// hold: at most 36 weeks, each once, weeks 1..53, hours per day 0..24, whole
// CO2 levels 0..65535 and finite numbers. Seeds: seeds/lightingfile.
#include "crops/rules/lightingfile.h"
#include "core/model/planmodel.h"
#include "tests/support/fuzzcheck.h"

#include <QSet>

#include <cmath>
#include <cstdint>
#include <cstdlib>

using brumeo::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace brumeo;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const LightingFileContent content = ParseLightingFile(bytes);
    if (!content.Ok()) {
        Check(content.Weeks.empty() && content.BadLine >= 1 && !content.Problem.isEmpty()
              && content.Problem.size() < 200);
        return 0;
    }
    Check(content.Weeks.size() <= std::size_t(MaxLightingRows));
    QSet<int> weeks;
    for (const LightingWeek &week : content.Weeks) {
        Check(week.Vecka >= 1 && week.Vecka <= 53 && !weeks.contains(week.Vecka));
        weeks.insert(week.Vecka);
        for (std::size_t i = 0; i < week.Values.size(); ++i) {
            if (!week.Values[i])
                continue;
            const double v = *week.Values[i];
            Check(std::isfinite(v));
            if (i >= 6) // ppm1..ppm3
                Check(v >= 0 && v <= 65535 && v == std::trunc(v));
            else // hours per day
                Check(v >= 0 && v <= 24);
        }
    }
    return 0;
}
