// Feeds arbitrary bytes to the plan header reader as the open plan's header
// file, then checks that a header read that way writes back unchanged.
#include "core/planfile/planheader.h"
#include "core/planfile/fileerror.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace brumeo;
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("fuzz.teu"));

    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    PlanFile = path;
    Gnd = GndType{};
    try {
        ReadPlanHeader();
    } catch (const FileError &) {
        if (size >= static_cast<std::size_t>(kGndSize))
            std::abort(); // a whole record must always be readable
        return 0;
    }
    // Reading twice gives the same record, and writing it keeps the bytes.
    const QByteArray first = EncodePlanHeader(Gnd);
    WritePlanHeader();
    Gnd = GndType{};
    ReadPlanHeader();
    if (EncodePlanHeader(Gnd) != first)
        std::abort();
    return 0;
}
