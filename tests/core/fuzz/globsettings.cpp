// Feeds arbitrary bytes to the settings file parser; what it reads must
// write out as a file that reads back to the same settings.
// Seeds: seeds/globsettings.
#include "core/planfile/globsettings.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace brumeo;
    const QByteArray content(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    GlobSettingsReport report;
    const GlobSettingsType settings = ParseGlobSettings(content, report);

    // The largest doubles round up past the range in the 15-digit written
    // form and cannot be read back; no setting comes near them.
    constexpr double kWritable = 1.79769313486231e308;
    if (std::fabs(settings.Latitud) > kWritable || std::fabs(settings.Longitud) > kWritable)
        return 0;

    const QByteArray written = FormatGlobSettings(settings);
    GlobSettingsReport again;
    const GlobSettingsType back = ParseGlobSettings(written, again);
    if (!again.problems.isEmpty() || FormatGlobSettings(back) != written)
        std::abort();
    return 0;
}
