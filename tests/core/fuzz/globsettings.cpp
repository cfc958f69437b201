// Feeds arbitrary bytes to the settings file parser; what it reads must
// write out as a file that reads back to the same settings.
#include "core/globsettings.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace brumeo;
    const QByteArray content(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    GlobSettingsReport report;
    const GlobSettingsType settings = ParseGlobSettings(content, report);

    const QByteArray written = FormatGlobSettings(settings);
    GlobSettingsReport again;
    const GlobSettingsType back = ParseGlobSettings(written, again);
    if (!again.problems.isEmpty() || FormatGlobSettings(back) != written)
        std::abort();
    return 0;
}
