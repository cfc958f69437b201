#pragma once

// A program folder with a "setup" folder of climate files, and guards that
// put the plan header, the global settings and the climate tables back after
// a test.

#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/climatefiles.h"
#include "platform/text/codepage.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace brumeo::test {

class ClimateStateGuard {
public:
    ClimateStateGuard()
        : gnd_(Gnd), settings_(GlobSettings), table_(ClimateTable), file_(ClimateTableFile)
    {}
    ~ClimateStateGuard()
    {
        Gnd = gnd_;
        GlobSettings = settings_;
        ClimateTable = table_;
        ClimateTableFile = file_;
    }
    ClimateStateGuard(const ClimateStateGuard &) = delete;
    ClimateStateGuard &operator=(const ClimateStateGuard &) = delete;

private:
    GndType gnd_;
    GlobSettingsType settings_;
    decltype(ClimateTable) table_;
    QString file_;
};

// A program folder whose climate folder receives files written in
// Windows-1252 with CR LF line ends.
class ClimateFolderFixture {
public:
    ClimateFolderFixture() { QDir(dir_.path()).mkpath(QStringLiteral("setup")); }

    QString programDir() const { return dir_.path(); }

    void write(const QString &fileName, const QStringList &lines) const
    {
        writeBytes(fileName, ToCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }
    void writeBytes(const QString &fileName, const QByteArray &bytes) const
    {
        QFile f(ClimateFolder(dir_.path()) + QLatin1Char('/') + fileName);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }

private:
    TempDir dir_;
};

// The three header lines and Rows weekly rows: week w has mean w, maximum
// w + 0.5, minimum w - 0.5 and solar energy 10 w, written with decimal commas.
inline QStringList WeeklyCsv(int Rows,
                             const QString &firstLine = QStringLiteral("X;Lat;55,7;Long;13,2"))
{
    QStringList lines{firstLine, QStringLiteral("Veckovärden"), QStringLiteral("V;T;Max;Min;Sol")};
    for (int w = 1; w <= Rows; ++w)
        lines << QStringLiteral("%1;%1;%1,5;%2,5;%3").arg(w).arg(w - 1).arg(10 * w);
    return lines;
}

} // namespace brumeo::test
