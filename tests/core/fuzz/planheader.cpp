// Feeds arbitrary bytes to the plan header reader as the open plan's header
// file. A file of any other length than one record is refused; a whole
// record is read exactly when the header checks find nothing wrong with it,
// neither in a field nor in the record as a whole (a refusal names the file), and a header read that way reads back and
// writes back unchanged. Seeds: seeds/planheader (a new plan's header and
// one of an older version).
#include "core/planfile/planheader.h"
#include "core/planfile/fileerror.h"
#include "tests/support/fuzzcheck.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using brumeo::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace brumeo;
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("fuzz.teu"));

    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    {
        QFile file(path);
        Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    GndType decoded;
    const bool whole = bytes.size() == kGndSize && DecodePlanHeader(bytes, decoded);
    const bool readable = whole && PlanHeaderProblem(decoded).isEmpty() &&
                          WholePlanHeaderProblem(decoded).isEmpty();

    PlanFile = path;
    Gnd = GndType{};
    try {
        ReadPlanHeader();
    } catch (const FileError &e) {
        Check(!readable && e.fileName() == path && !e.message().isEmpty());
        return 0;
    }
    Check(readable);
    // Reading twice gives the same record, and writing it keeps the bytes.
    const QByteArray first = EncodePlanHeader(Gnd);
    WritePlanHeader();
    Gnd = GndType{};
    ReadPlanHeader();
    Check(EncodePlanHeader(Gnd) == first);
    return 0;
}
