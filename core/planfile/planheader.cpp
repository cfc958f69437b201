#include "core/planfile/planheader.h"

#include "core/messages.h"
#include "core/planfile/fileerror.h"
#include "core/planfile/globsettings.h"
#include "core/time/periods.h"
#include "platform/notify/usernotices.h"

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
    const QFileInfo info(path);
    if (!info.exists())
        throw FileError(path, ReadFailure(path, Text("filen finns inte.", "the file does not exist.")));
    if (!info.isFile())
        throw FileError(path, ReadFailure(path, Text("det är ingen fil.", "it is not a file.")));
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

void InitGnd()
{
    GndType &g = Gnd;
    g.Version = QString::fromLatin1(kPlanVersion);
    g.Foretagsnamn = QString(40, QLatin1Char(' '));

    g.PlanStart = ParsePeriodText(GlobSettings.NewPlanStart.str());
    g.TomYtaFrom = g.PlanStart;
    g.EarliestStart = ParsePeriodText(GlobSettings.AxisStart.str());

    g.ScreenPeriods = 80;
    g.MaxKulturLangd = 60;
    g.PlanLength = g.ScreenPeriods <= 52 ? g.ScreenPeriods : 52;
    g.XSkala = 4;
    g.ResB1 = g.ResB2 = g.ResB3 = true;
    g.Linjar = true;

    // Counters 7..10 and 14 belong to tables the loaders refill.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 11, 12, 13})
        g.GN[i] = GNTyp{};
    g.GNOdl = g.GNRes = g.GNOdlRad = GNTyp{};

    g.Bransletyp = QString();
    g.Bransleenhet = QString();
    g.Energiinnehall = 1.0;
    g.Verkningsgrad = 100.0;
    g.MedelVarmefaktor = 0.0;
    g.BruttoNettoKvot = 1.0;
    g.TotNettoYta = g.TotBruttoYta = 0.0;
    g.CO2Innehall = 1.0;
    g.CO2Energiinnehall = g.CO2Upptag = g.Luftbyten = g.Luftvolym = 0.0;
    g.Ranta = g.RantaLikvida = g.RantaSkulder = 0.0;
    for (double &v : g.TBKrav)
        v = 0.0;
    g.NormBelaggning = 300.0;
    g.CO2Kalla = QStringLiteral("CO2");
    g.CO2Enhet = QStringLiteral("kg");
    g.Belysningseffekt = 0;
    g.VarmeandelBelysning = 95;
    g.ResR1 = g.ResR8 = g.ResR9 = 0.0;
    for (double &v : g.ResR2)
        v = 0.0;
    for (double &v : g.ResR10)
        v = 0.0;
    g.Longitud = 0.0;

    g.CalcFlags.setWord(kNewPlanCalcFlags);
    g.ResSet1.clear();

    g.BudStart = g.BudEnd = g.PlanStartMonth = 0;
    g.BudPerioder = 12;
    g.ResW1 = 1;
    g.MomsPeriod = 0;
    g.IngLikvida = g.ASkattesats = g.SocialaKostnader = g.BudSumma1 = 0.0;
    g.Produktionstyp = 1;
    g.ResI3 = 0;
    g.RanteManader = 12;
    g.RanteManad = 1;
    g.SumIngLager = g.SumUtgLager = 0.0;
    g.KontoSkatt = QStringLiteral("7299    ");
    g.KontoSociala = QStringLiteral("7510    ");
    g.KontoUtgMoms = QStringLiteral("2611    ");
    g.KontoIngMoms = QStringLiteral("2641    ");
    g.KontoMomsRed = QStringLiteral("2650    ");
    g.KontoRanta = QStringLiteral("8413    ");
    for (int i = g.BudSummor.low(); i <= g.BudSummor.high(); ++i)
        if (i != 3)
            g.BudSummor[i] = 0.0;

    g.Valuta = GlobSettings.Valuta.str();
    g.ComparisonDays = GlobSettings.ComparisonDays;
    g.SumAntal = g.BudSumma2 = g.BudSumma3 = 0.0;
    g.MaxFlytt = 2;
    g.UtskriftFlags.clear();
    g.ResSet3.clear();
    g.Korrigeringsfaktor = 1.0;
    g.MantelBotten = 1.4;
    g.MallTyp = GlobSettings.MallTyp;

    ComparisonUnit = ComparisonUnitByThreshold(g.ComparisonDays);
    g.PeriodsPerYear = static_cast<std::uint16_t>(GlobSettings.PeriodsPerYear);

    for (double &v : g.Straffpris)
        v = 0.0;
    for (int i = 6; i <= 9; ++i)
        g.LPVal[i] = false;
    g.LPForsaljning = false;
    g.BildMapp = QString();
    g.BildSkala = 1;
    g.AktHusGrupp = QStringLiteral("0");
    for (std::uint8_t &b : g.Reserv)
        b = 0;
    // The new plan's time axis is filled from the installation's climate
    // file, so the header names that file.
    g.Temperaturfil = GlobSettings.Temperaturfil.str();

    ShowStatus(QStringLiteral("InitGnd - ReadKalkRub"));
    if (PlanHeaderHook.readCalcHeadings)
        PlanHeaderHook.readCalcHeadings();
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
