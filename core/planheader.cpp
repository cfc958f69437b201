#include "core/planheader.h"

#include "core/fileerror.h"
#include "core/globsettings.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace brumeo {

GndType Gnd{};
QString PlanFile;
QString ComparisonUnit;
PlanHeaderHooks PlanHeaderHook;

namespace {

QString Text(const char *swedish, const char *english)
{
    return QString::fromUtf8(GlobSettings.EngelskText ? english : swedish);
}

// Spans of Boolean fields; a byte other than 0 or 1 there must not reach a
// bool, so decoding turns it into 1 first.
struct ByteSpan {
    std::size_t offset;
    std::size_t count;
};
constexpr ByteSpan kBooleanSpans[] = {
    {offsetof(GndType, ResB1), 5},           // ResB1, ResB2, ResB3, WholeMonths, Linjar
    {offsetof(GndType, KalkRubAlltid), 99},  // KalkRubAlltid, KalkRubOmFinns, KalkRubISumma
    {offsetof(GndType, LPVal), 10},
    {offsetof(GndType, BudAckumulerad), 7},  // BudAckumulerad .. LPArbete
};
static_assert(offsetof(GndType, Linjar) == offsetof(GndType, ResB1) + 4);
static_assert(offsetof(GndType, KalkRubISumma) + sizeof(GndType::KalkRubISumma) ==
              offsetof(GndType, KalkRubAlltid) + 99);
static_assert(offsetof(GndType, LPArbete) == offsetof(GndType, BudAckumulerad) + 6);
static_assert(sizeof(bool) == 1);

QString ReadFailure(const QString &path, const QString &reason)
{
    return Text("Planfilen %1 kan inte läsas: %2", "The plan file %1 cannot be read: %2")
        .arg(path, reason);
}

QString WriteFailure(const QString &path, const QString &reason)
{
    return Text("Planfilen %1 kan inte skrivas: %2", "The plan file %1 cannot be written: %2")
        .arg(path, reason);
}

} // namespace

bool DecodePlanHeader(const QByteArray &bytes, GndType &out)
{
    if (bytes.size() < kGndSize)
        return false;
    unsigned char image[kGndSize];
    std::memcpy(image, bytes.constData(), kGndSize);
    for (const ByteSpan &span : kBooleanSpans)
        for (std::size_t i = span.offset; i < span.offset + span.count; ++i)
            if (image[i] > 1)
                image[i] = 1;
    std::memcpy(static_cast<void *>(&out), image, kGndSize);
    return true;
}

QByteArray EncodePlanHeader(const GndType &gnd)
{
    return QByteArray(reinterpret_cast<const char *>(&gnd), kGndSize);
}

GndType ReadPlanHeaderFile(const QString &path)
{
    if (path.isEmpty())
        throw FileError(path, Text("Ingen plan är öppen.", "No plan is open."));
    QFile file(path);
    if (!QFileInfo(path).isFile())
        throw FileError(path, ReadFailure(path, Text("filen finns inte.", "the file does not exist.")));
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(path, ReadFailure(path, file.errorString()));
    const QByteArray bytes = file.read(kGndSize);
    if (file.error() != QFileDevice::NoError)
        throw FileError(path, ReadFailure(path, file.errorString()));
    GndType gnd;
    if (!DecodePlanHeader(bytes, gnd))
        throw FileError(path,
                        ReadFailure(path, Text("filen är för kort (%1 byte, ett planhuvud har %2).",
                                               "the file is too short (%1 bytes, a plan header has %2).")
                                              .arg(bytes.size())
                                              .arg(kGndSize)));
    return gnd;
}

void WritePlanHeaderFile(const QString &path, const GndType &gnd)
{
    if (path.isEmpty())
        throw FileError(path, Text("Ingen plan är öppen.", "No plan is open."));
    QFile file(path);
    // ReadWrite creates a missing file and never truncates an existing one,
    // so whatever follows the first record stays as it was.
    if (!file.open(QIODevice::ReadWrite))
        throw FileError(path, WriteFailure(path, file.errorString()));
    const QByteArray bytes = EncodePlanHeader(gnd);
    if (!file.seek(0) || file.write(bytes) != bytes.size() || !file.flush())
        throw FileError(path, WriteFailure(path, file.errorString()));
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw FileError(path, WriteFailure(path, file.errorString()));
}

QString ComparisonUnitExact(std::int32_t days)
{
    switch (days) {
    case 1:
        return QStringLiteral("dygn");
    case 7:
        return QStringLiteral("vecka");
    case 365:
        return QStringLiteral("år");
    default:
        return QStringLiteral("???");
    }
}

QString ComparisonUnitByThreshold(std::int32_t days)
{
    if (days < 3)
        return QStringLiteral("dygn");
    if (days < 15)
        return QStringLiteral("vecka");
    return QStringLiteral("år");
}

void ReadPlanHeader()
{
    Gnd = ReadPlanHeaderFile(PlanFile);
    ComparisonUnit = ComparisonUnitExact(Gnd.ComparisonDays);
    if (Gnd.AktHusGrupp.empty())
        Gnd.AktHusGrupp = QStringLiteral("0");
    if (Gnd.PeriodsPerYear == 0 && PlanHeaderHook.readOldClimateFile)
        PlanHeaderHook.readOldClimateFile(Gnd.Temperaturfil.str());
    if (Gnd.Version.bytes() != QByteArray(kPlanVersion) && PlanHeaderHook.upgradePlan)
        PlanHeaderHook.upgradePlan();
}

void WritePlanHeader()
{
    WritePlanHeaderFile(PlanFile, Gnd);
}

bool IsCalcFlag(std::uint8_t bit)
{
    return Gnd.CalcFlags.contains(bit);
}

void SetCalcFlag(std::uint8_t bit)
{
    Gnd.CalcFlags.include(bit);
}

void ClearCalcFlag(std::uint8_t bit)
{
    Gnd.CalcFlags.exclude(bit);
}

} // namespace brumeo
