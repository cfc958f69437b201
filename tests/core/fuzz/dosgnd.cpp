// Feeds arbitrary bytes to the readers of the DOS plan's settings files
// ("GND.TXT", "GNDNY.TXT", "GNDR.TXT") and, split into lines, to the house
// rows of an imported batch. A file is either read whole or refused with the
// file's error naming a line of it; no account row outside 1..63 is
// changed, and no house row is wider than its phase allows.
// Seeds: seeds/dosgnd (the three files of a small DOS plan).
#include "core/dosimport/dosgnd.h"
#include "core/dosimport/doshouserows.h"
#include "core/dosimport/doslinereader.h"

#include <QList>

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

template <typename Read> void ReadOrRefuse(const QByteArray &bytes, Read read)
{
    brumeo::DosLineReader reader(QStringLiteral("FUZZ.TXT"), bytes);
    try {
        read(reader);
    } catch (const brumeo::DosFileError &error) {
        // The line last read, an earlier one, or the one after it.
        Check(error.line() >= 1 && error.line() <= reader.LineNo() + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace brumeo;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    GndType g{};
    ReadOrRefuse(bytes, [&](DosLineReader &r) { ReadDosGnd(r, g); });
    ReadOrRefuse(bytes, [&](DosLineReader &r) { ReadDosGndNy(r, g); });
    ReadOrRefuse(bytes, [&](DosLineReader &r) {
        ReadDosGndR(r, g, [](int RadNr, const QString &, const QVariant &) {
            Check(RadNr >= 1 && RadNr <= 63);
        });
    });

    DosSlotLines houses;
    const QList<QByteArray> lines = bytes.split('\n');
    for (int s = 0; s < 16; ++s)
        houses[s] = s < lines.size() ? QString::fromLatin1(lines[s]) : QString();
    const double del1 = size > 0 && data[0] & 1 ? 1 : 0;
    const double del2 = size > 0 && data[0] & 2 ? 1 : 0;
    const DosHouseColumns rows =
        DosHouseRows(houses, del1, del2, [](int Nr) { return QString(Nr % 9, QLatin1Char('x')); });
    Check(rows.FaultSlot >= -1 && rows.FaultSlot <= 15);
    if (rows.FaultSlot < 0)
        for (const QString &row : rows.HusVal)
            Check(row.size() <= 21);
    DosUsedSlots(houses);
    return 0;
}
