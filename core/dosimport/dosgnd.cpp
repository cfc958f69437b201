/*
 * Maps the three DOS settings files onto the plan header GndType and the Kontoplan rows. Each
 * reader takes lines strictly in the file's fixed order through DosLineReader, so the sequence of
 * reads is the file layout itself: adding, dropping or reordering one read shifts every later
 * field. ConvGnd reads GND, GNDNY and GNDR in that order inside ChangeDatabaseAndHeader. It turns
 * account changes into UPDATE statements and checks the finished header before the change
 * completes.
 */
#include "core/dosimport/dosgnd.h"

#include "core/dosimport/dosfolder.h"
#include "core/dosimport/doslinereader.h"
#include "core/planfile/headerfieldrules.h"
#include "platform/db/connection.h"
#include "platform/notify/usernotices.h"
#include "platform/text/language.h"

#include <limits>

namespace brumeo {

namespace {

// A whole number into a header field of its width.
template <typename T> void ReadWhole(DosLineReader &R, T &Field)
{
    // The bounds come from the field's own type, so a uint16_t field refuses 70000 or -1 with a
    // DosFileError instead of wrapping, and the cast cannot lose the value.
    Field = static_cast<T>(R.Whole(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

template <typename T> void ReadWholes(DosLineReader &R, std::initializer_list<T *> Fields)
{
    for (T *f : Fields)
        ReadWhole(R, *f);
}

void ReadReals(DosLineReader &R, std::initializer_list<double *> Fields)
{
    for (double *f : Fields)
        *f = R.Real();
}

void ReadGnt(DosLineReader &R, GNTyp &T)
{
    // Five uint16_t lines in the order N, L, First, Last, Stat.
    ReadWholes<std::uint16_t>(R, {&T.N, &T.L, &T.First, &T.Last, &T.Stat});
}

// Count flag lines; a line holding "true" sets its bit of Set, the others
// leave their bits as they are.
template <typename Set> void ReadFlagBits(DosLineReader &R, Set &S, int Count)
{
    // Line k of the block maps to bit k. Lines that are not "true" clear nothing, which is why
    // ReadDosGnd clears CalcFlags before reading into it.
    for (int k = 0; k < Count; ++k)
        if (R.Flag())
            S.include(k);
}

template <int N> void ReadText(DosLineReader &R, ShortString<N> &Field)
{
    // Lines longer than the field's capacity N are cut to N characters.
    Field = R.Text(N);
}

// The heading a line of a heading block names (1..31), 0 for none.
int HeadingOfLine(int i)
{
    if (i >= 1 && i <= 6)
        return i;
    if (i == 8 || i == 9)
        return i - 1;
    if (i >= 16 && i <= 38)
        return i - 7;
    return 0;
}

// Number of Kontoplan rows that receive a VAT rule and a credit time.
constexpr int kAccounts = 63;

} // namespace

void ReadDosGnd(DosLineReader &R, GndType &G)
{
    // The version line is consumed only to keep the position (at most 8 characters). The header
    // takes kPlanVersion instead.
    R.Text(8); // the DOS plan's version
    G.Version = QString::fromLatin1(kPlanVersion);
    G.Foretagsnamn = R.Line();
    for (int i = 1; i <= 5; ++i)
        ReadText(R, G.Stamps[i]);
    G.CalcFlags.clear();
    ReadFlagBits(R, G.CalcFlags, 16);
    // The area-plan-done bit is dropped after reading, whatever the file says.
    G.CalcFlags.exclude(kAreaPlanDone);
    // ResSet1 has no line in the file; it is only emptied.
    G.ResSet1.clear();
    for (bool *f : {&G.ResB1, &G.ResB2, &G.ResB3, &G.WholeMonths, &G.Linjar})
        *f = R.Flag();
    ReadWholes<std::int32_t>(R, {&G.AxisFirst, &G.AxisLast, &G.PlanStart, &G.EarliestStart,
                                 &G.TomYtaFrom, &G.ResI1, &G.ResI2});
    ReadWholes<std::uint16_t>(R, {&G.PlanLength, &G.ScreenPeriods, &G.MaxKulturLangd});
    ReadWhole(R, G.XSkala);
    // GN[0..13]: fourteen blocks of five lines, seventy lines in all.
    for (int i = 0; i <= 13; ++i)
        ReadGnt(R, G.GN[i]);
    ReadText(R, G.Bransletyp);
    ReadText(R, G.Bransleenhet);
    ReadReals(R, {&G.Energiinnehall, &G.MedelVarmefaktor, &G.ResR1, &G.BruttoNettoKvot,
                  &G.TotNettoYta, &G.TotBruttoYta, &G.CO2Innehall, &G.CO2Energiinnehall,
                  &G.CO2Upptag, &G.Luftbyten, &G.Luftvolym, &G.TBKrav[0], &G.TBKrav[1]});
    ReadReals(R, {&G.Ranta, &G.RantaLikvida, &G.RantaSkulder});
    ReadText(R, G.CO2Kalla);
    ReadText(R, G.CO2Enhet);
    ReadWholes<std::uint16_t>(R, {&G.Belysningseffekt, &G.VarmeandelBelysning});
    for (int i = 1; i <= 6; ++i)
        G.ResR2[i] = R.Real();
    ReadFlagBits(R, G.ResSet2, 16);
    ReadReals(R, {&G.ResR8, &G.Longitud});
    ReadWholes<std::int32_t>(R, {&G.BudStart, &G.BudEnd, &G.PlanStartMonth});
    ReadWholes<std::uint16_t>(R, {&G.BudPerioder, &G.ResW1, &G.MomsPeriod});
    ReadReals(R, {&G.IngLikvida, &G.ASkattesats, &G.SocialaKostnader, &G.ResR9, &G.TBKrav[2],
                  &G.BudSumma1});
    ReadWholes<std::int32_t>(R, {&G.Produktionstyp, &G.ResI3});
    ReadWholes<std::uint8_t>(R, {&G.RanteManader, &G.RanteManad});
    ReadReals(R, {&G.ResR10[1], &G.ResR10[2], &G.ResR10[3], &G.SumIngLager, &G.SumUtgLager});
    for (int i = 1; i <= 13; ++i)
        G.BudSummor[i] = R.Real();
    ReadText(R, G.Valuta);
    ReadWhole(R, G.ComparisonDays);
    ReadReals(R, {&G.TBKrav[3], &G.TBKrav[4], &G.SumAntal, &G.BudSumma2, &G.BudSumma3});
    ReadFlagBits(R, G.UtskriftFlags, 21);
    ReadFlagBits(R, G.ResSet3, 21);
    ReadWhole(R, G.MaxFlytt);
    ReadGnt(R, G.GNOdl);
    ReadGnt(R, G.GNRes);
    ReadGnt(R, G.GNOdlRad);
    ReadWhole(R, G.MallTyp);
    ReadWhole(R, G.PeriodsPerYear);
}

void ReadDosGndNy(DosLineReader &R, GndType &G)
{
    for (int i = 1; i <= 5; ++i)
        ReadText(R, G.ResStr[i]);
    ReadText(R, G.Temperaturfil);
    ReadText(R, G.LastHusGrupp);
    // The penalty prices as the LP settings hold them.
    for (int i = 0; i <= 5; ++i) {
        // Each price must lie in 0..kLargestPenaltyPrice. The message quotes the line just read,
        // trimmed.
        G.Straffpris[i] = R.Real();
        if (G.Straffpris[i] < 0 || G.Straffpris[i] > kLargestPenaltyPrice)
            R.Fail(TextInLanguage("Straffpris för yttyp %1: %2 ryms inte (0..99,99)",
                                  "Straffpris of area type %1: %2 does not fit (0..99.99)")
                       .arg(i)
                       .arg(R.Current().trimmed()));
    }
    for (int i = 0; i <= 7; ++i)
        G.LPVal[i] = R.Flag();
    // One line after LPVal[0..7] is passed over. LPVal[8] is then forced true and LPForsaljning
    // false, whatever the file holds.
    R.Skip(1);
    G.LPVal[8] = true;
    G.LPForsaljning = false;
    G.LPVal[9] = R.Flag();
    G.LPKvadratisk = R.Flag();
    G.Linjeproduktion = R.Flag();
    // A folder of the DOS machine means nothing here: the imported plan has
    // no picture folder, as a new plan.
    G.BildMapp = QString();
    G.NormBelaggning = 300;
    G.AktHusGrupp = QStringLiteral("0");
}

void ReadDosGndR(DosLineReader &R, GndType &G, const DosAccountChange &Account)
{
    for (int i = 1; i <= 64; ++i) {
        const QString name = R.Line();
        if (const int h = HeadingOfLine(i))
            G.KalkRubNamn[h] = name;
        if (i != 31)
            Account(i < 31 ? i : i - 1, QStringLiteral("Namn"), name.trimmed());
    }
    // Two blocks of 38 lines give the two extra texts of the same headings. Lines without a
    // heading are read and dropped.
    for (int i = 1; i <= 38; ++i) {
        const QString text = R.Line();
        if (const int h = HeadingOfLine(i))
            G.KalkRubDel1[h] = text;
    }
    for (int i = 1; i <= 38; ++i) {
        const QString text = R.Line();
        if (const int h = HeadingOfLine(i))
            G.KalkRubDel2[h] = text;
    }
    // First 63 MomsRegel lines, then 63 KreditTid lines, each within the int32 range.
    for (const char *column : {"MomsRegel", "KreditTid"})
        for (int row = 1; row <= kAccounts; ++row) {
            const qint64 value = R.Whole(std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max());
            Account(row, QString::fromLatin1(column), value);
        }
}

void ConvGnd(Connection &Conn, const DosFolder &Folder)
{
    // Any DosFileError thrown by a reader or by the header check leaves this lambda, so the change
    // is not completed.
    ChangeDatabaseAndHeader(Conn, [&] {
        Notices().SetStatus(
            TextInLanguage("Läser grundinställningar", "Reading the basic settings"));
        // The path is kept so that the header check can name GND.TXT in its error.
        const QString gndPath = Folder.Require(QStringLiteral("GND.TXT"));
        {
            DosLineReader gnd(gndPath);
            ReadDosGnd(gnd, Gnd);
        }
        {
            DosLineReader gndNy(Folder.Require(QStringLiteral("GNDNY.TXT")));
            ReadDosGndNy(gndNy, Gnd);
        }
        Notices().SetStatus(
            TextInLanguage("Läser budgetinställningar", "Reading the budget settings"));
        DosLineReader gndR(Folder.Require(QStringLiteral("GNDR.TXT")));
        ReadDosGndR(gndR, Gnd, [&](int RadNr, const QString &Column, const QVariant &Value) {
            // Column is pasted into the SQL text. ReadDosGndR passes only its fixed names "Namn",
            // "MomsRegel" and "KreditTid", while the value and the row are bound parameters.
            Conn.execute(QStringLiteral("UPDATE Kontoplan SET %1 = ? WHERE RadNr = ?").arg(Column),
                         {Value, RadNr});
        });
        // A header the program would refuse to open is not written.
        if (const QString problem = PlanHeaderProblem(Gnd); !problem.isEmpty())
            throw DosFileError(gndPath, 0, problem);
    });
    // This runs only after the change returned without a throw, so a failed import leaves
    // ComparisonUnit as it was.
    ComparisonUnit = ComparisonUnitExact(Gnd.ComparisonDays);
}

} // namespace brumeo
