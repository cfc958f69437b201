// Feeds arbitrary bytes to both climate file readers, as a ".CSV" and as a
// ".PTT" file of a climate folder, then fills time-axis rows of every kind
// of plan from what was read. A file is either refused or read whole; no
// value read or filled is out of range. Seeds: seeds/climatefiles (the
// installation's climate files and an older ".PTT" file).
#include "core/time/climatefiles.h"
#include "core/planfile/fileerror.h"
#include "core/planfile/planheader.h"
#include "tests/support/fuzzcheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using brumeo::fuzz::Check;

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

bool Finite(const brumeo::TimeAxisType &t)
{
    return std::isfinite(t.YtterTemp) && std::isfinite(t.MedelMax) && std::isfinite(t.MedelMin)
           && std::isfinite(t.SolkWh);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace brumeo;
    static QTemporaryDir dir;
    // Messages of the core go nowhere: no notices are installed.
    static const bool folder = QDir(dir.path()).mkpath(QStringLiteral("setup"));
    (void)folder;

    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString setup = ClimateFolder(dir.path());
    WriteFile(setup + QStringLiteral("/FUZZ.CSV"), bytes);
    WriteFile(setup + QStringLiteral("/FUZZ.PTT"), bytes);
    WriteFile(setup + QStringLiteral("/LUND.CSV"), bytes);

    ClimateCsvContent csv;
    ClimateFileProblem problem;
    const bool csvOk = ParseClimateCsv(bytes, csv, problem);
    if (csvOk) {
        Check(csv.Rows.size() <= std::size_t(MaxClimateRows));
        for (const ClimateRowType &row : csv.Rows)
            Check(row.Period != 0 && row.PerLgd == 7);
    } else {
        Check(problem.What != ClimateFileProblem::Kind::None && problem.Line >= 1);
    }

    ClimatePttContent ptt;
    if (ParseClimatePtt(bytes, ptt, problem))
        Check(ptt.Rows.size() <= std::size_t(MaxClimateRows) && ptt.PeriodsPerYear >= 0
              && ptt.PeriodsPerYear <= 65535);

    Gnd = GndType{};
    ResetClimateTable();
    double lat = 0, lon = 0;
    Check(ReadClimateCsv(dir.path(), QStringLiteral("FUZZ"), lat, lon) == csvOk);
    Check(Gnd.GN[kGNClimate].N == (csvOk ? csv.Rows.size() + 1 : 1));
    ReadClimatePtt(dir.path(), QStringLiteral("FUZZ"));

    // Start period and count from the first bytes.
    std::int32_t start = 0;
    std::uint16_t n = 1;
    if (size >= 6) {
        std::memcpy(&start, data, 4);
        std::memcpy(&n, data + 4, 2);
    }
    // A period the file read last does not cover is refused, naming that
    // file; nothing else may be thrown.
    const auto refusedRightly = [](const FileError &e) {
        return !ClimateTableFile.isEmpty() && e.fileName() == ClimateTableFile;
    };
    for (int perYear : {12, 53, 124, 366}) {
        Gnd.PeriodsPerYear = static_cast<std::uint16_t>(perYear);
        try {
            if (FillTidRowTemplate(start, n))
                Check(Finite(TidRowTemplate) && TidRowTemplate.W != 0);
        } catch (const FileError &e) {
            Check(refusedRightly(e));
        }
        try {
            AxisClimateValues values;
            AxisRowClimate(start, QString::fromLatin1(bytes.left(8)), values);
        } catch (const FileError &e) {
            Check(refusedRightly(e));
        }
    }
    return 0;
}
