/*
 * Tests the reading of a DOS plan's three header settings files into the plan header, and the
 * renaming of chart-of-accounts rows from them. The fixture fills a plan with 63 numbered accounts
 * and presets header bits that the reading must keep or clear. SaveAll writes the three files
 * under names in mixed case. One test feeds each reader bytes directly and checks the fields, and
 * one runs ConvGnd on a folder and checks the header file and the accounts. The others check that
 * a bad or missing file raises DosFileError and leaves both the header and the accounts as they
 * were.
 */
#include "core/dosimport/dosfolder.h"
#include "core/dosimport/dosgnd.h"
#include "core/dosimport/doslinereader.h"
#include "tests/core/dossampleplan.h"
#include "tests/support/dbrows.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/tempdir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace brumeo {
namespace {

using namespace test;

class DosGndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Rows 1..63 get accounts 3001..3063 and old names, so a rename shows as a new Namn on a
        // known RadNr.
        for (int r = 1; r <= 63; ++r)
            plan.Insert(QStringLiteral("Kontoplan"), {{"Konto", QString::number(3000 + r)},
                                                      {"Namn", QStringLiteral("Gammal %1").arg(r)},
                                                      {"RadNr", r}});
        // Bits the DOS files leave alone, and bits they empty.
        Gnd.ResSet2.include(5);
        Gnd.UtskriftFlags.bytes[3] = 0x40; // bit 30
        Gnd.ResSet1.bytes[25] = 0x01;      // bit 200
        // With bit 12 set here, the reading must drop it: the first test expects CalcFlags to hold
        // only bits 1 and 15.
        Gnd.CalcFlags.include(12);
    }
    // Writes the GND file under test beside loadable companions; ConvGnd needs all three, as
    // MissingFileIsNamed shows.
    void SaveAll(const QStringList &gnd)
    {
        // Names in other cases than the DOS program wrote them.
        Save(dir.file(QStringLiteral("gnd.txt")), gnd);
        Save(dir.file(QStringLiteral("GndNy.TXT")), LoadableGndNyLines());
        Save(dir.file(QStringLiteral("GNDR.txt")), GndRLines());
    }
    // Encodes lines as a DOS file stores them, so a DosLineReader can be fed without touching the
    // disk.
    static QByteArray Bytes(const QStringList &lines) { return DosFile().Add(lines).Bytes(); }
    // Each account as RadNr|Namn|MomsRegel|KreditTid in row order, with a missing credit time as
    // an empty field, so one comparison covers name, VAT rule and credit time.
    QStringList Accounts()
    {
        return test::ColumnTexts(
            plan.Conn(), QStringLiteral("SELECT RadNr||'|'||Namn||'|'||MomsRegel||'|'||"
                                        "ifnull(KreditTid,'') FROM Kontoplan ORDER BY RadNr"));
    }

    test::FixturePlan plan;
    test::TempDir dir;
};

TEST_F(DosGndTest, EveryLineReachesItsHeaderField)
{
    // A copy of the global header, so the bits preset in SetUp are in place before the files are
    // read.
    GndType g = Gnd;
    DosLineReader gnd(QStringLiteral("GND.TXT"),
                      Bytes(GndLines({{2, QStringLiteral("Gårdens Plantskola och Handelsträdgård "
                                                         "i Östra Ryd AB")},
                                      {191, QStringLiteral("7")},
                                      {1, QStringLiteral("3.05")}})));
    ReadDosGnd(gnd, g);
    DosLineReader gndNy(QStringLiteral("GNDNY.TXT"), Bytes(GndNyLines()));
    ReadDosGndNy(gndNy, g);
    DosLineReader gndR(QStringLiteral("GNDR.TXT"), Bytes(GndRLines()));
    // The callback is left empty, so only the header is checked here.
    ReadDosGndR(gndR, g, [](int, const QString &, const QVariant &) {});

    // The remaining expectations mirror the sample's lines, with texts as T and a number and
    // numbers bare. For example, Bransletyp reads T110 and Energiinnehall reads 112.
    EXPECT_EQ(g.Version.str(), QStringLiteral("3.20"));
    EXPECT_EQ(g.Foretagsnamn.str(), QStringLiteral("Gårdens Plantskola och Handelsträdgård i"));
    EXPECT_EQ(g.Stamps[1].str(), QStringLiteral("T3"));
    EXPECT_EQ(g.Stamps[5].str(), QStringLiteral("T7"));
    // Lines 9, 11 and 23 set bits 1, 3 and 15; bit 3 is cleared afterwards,
    // and the bits the file does not set are gone.
    EXPECT_EQ(g.CalcFlags.word(), (1u << 1) | (1u << 15));
    // ResSet1 had bit 200 set in SetUp, and reading the file empties it.
    EXPECT_TRUE(g.ResSet1.empty());
    EXPECT_TRUE(g.ResB1 == false && g.ResB2 && g.ResB3 == false && g.WholeMonths == false
                && g.Linjar);
    EXPECT_EQ(g.AxisFirst, 29);
    EXPECT_EQ(g.ResI2, 35);
    EXPECT_EQ(g.PlanLength, 36);
    EXPECT_EQ(g.XSkala, 39);
    EXPECT_EQ(g.GN[0].N, 40);
    EXPECT_EQ(g.GN[0].Stat, 44);
    EXPECT_EQ(g.GN[13].N, 105);
    EXPECT_EQ(g.GN[13].Stat, 109);
    EXPECT_EQ(g.Bransletyp.str(), QStringLiteral("T110"));
    EXPECT_EQ(g.Bransleenhet.str(), QStringLiteral("T111"));
    EXPECT_EQ(g.Energiinnehall, 112);
    EXPECT_EQ(g.TBKrav[0], 123);
    EXPECT_EQ(g.TBKrav[1], 124);
    EXPECT_EQ(g.RantaSkulder, 127);
    EXPECT_EQ(g.CO2Kalla.str(), QStringLiteral("T128"));
    EXPECT_EQ(g.VarmeandelBelysning, 131);
    EXPECT_EQ(g.ResR2[1], 132);
    EXPECT_EQ(g.ResR2[6], 137);
    // Bit 5 from SetUp survives beside bit 2 from the file.
    EXPECT_EQ(g.ResSet2.word(), (1u << 2) | (1u << 5));
    EXPECT_EQ(g.Longitud, 155);
    EXPECT_EQ(g.BudStart, 156);
    EXPECT_EQ(g.MomsPeriod, 161);
    EXPECT_EQ(g.TBKrav[2], 166);
    EXPECT_EQ(g.BudSumma1, 167);
    EXPECT_EQ(g.Produktionstyp, 168);
    EXPECT_EQ(g.RanteManad, 171);
    EXPECT_EQ(g.SumUtgLager, 176);
    EXPECT_EQ(g.BudSummor[1], 177);
    EXPECT_EQ(g.BudSummor[13], 189);
    EXPECT_EQ(g.Valuta.str(), QStringLiteral("T19"));
    EXPECT_EQ(g.ComparisonDays, 7);
    EXPECT_EQ(g.TBKrav[3], 192);
    EXPECT_EQ(g.BudSumma3, 196);
    for (int bit : {0, 20, 30})
        EXPECT_TRUE(g.UtskriftFlags.contains(bit)) << bit;
    EXPECT_FALSE(g.UtskriftFlags.contains(1));
    EXPECT_TRUE(g.ResSet3.contains(20));
    EXPECT_FALSE(g.ResSet3.contains(0));
    EXPECT_EQ(g.MaxFlytt, 239);
    EXPECT_EQ(g.GNOdl.N, 240);
    EXPECT_EQ(g.GNOdlRad.Stat, 254);
    EXPECT_EQ(g.MallTyp, 255);
    EXPECT_EQ(g.PeriodsPerYear, 256);

    // GNDNY.TXT and the values the import sets itself.
    EXPECT_EQ(g.ResStr[1].str(), QStringLiteral("T1"));
    EXPECT_EQ(g.Temperaturfil.str(), QStringLiteral("T6"));
    EXPECT_EQ(g.LastHusGrupp.str(), QStringLiteral("T7"));
    EXPECT_EQ(g.Straffpris[0], 8);
    EXPECT_EQ(g.Straffpris[5], 13);
    EXPECT_TRUE(g.LPVal[0] && !g.LPVal[1] && g.LPVal[7] && g.LPVal[8] && g.LPVal[9]);
    EXPECT_FALSE(g.LPForsaljning || g.LPKvadratisk);
    EXPECT_TRUE(g.Linjeproduktion);
    EXPECT_EQ(g.NormBelaggning, 300);
    EXPECT_EQ(g.AktHusGrupp.str(), QStringLiteral("0"));

    // GNDR.TXT: headings 1..6 from lines 1..6, 7..8 from 8..9, 9..31 from
    // 16..38.
    EXPECT_EQ(g.KalkRubNamn[6].str(), QStringLiteral("Rubrik 6"));
    EXPECT_EQ(g.KalkRubNamn[7].str(), QStringLiteral("Rubrik 8"));
    EXPECT_EQ(g.KalkRubNamn[9].str(), QStringLiteral("Rubrik 16"));
    EXPECT_EQ(g.KalkRubNamn[31].str(), QStringLiteral("Rubrik 38"));
    EXPECT_EQ(g.KalkRubDel1[8].str(), QStringLiteral("Del1 9"));
    EXPECT_EQ(g.KalkRubDel2[2].str(), QString());
    EXPECT_EQ(g.KalkRubDel2[31].str(), QStringLiteral("D2-38"));
}

TEST_F(DosGndTest, AccountsTakeNamesVatRulesAndCreditTimes)
{
    // All three files are loadable, so ConvGnd runs through to the end.
    SaveAll(LoadableGndLines());
    ConvGnd(plan.Conn(), DosFolder(dir.file(QStringLiteral("gnd.txt"))));
    // ComparisonUnit is a global that ConvGnd sets from the files read.
    EXPECT_EQ(ComparisonUnit, QStringLiteral("vecka"));
    // The header is in its file.
    EXPECT_EQ(ReadPlanHeaderFile(plan.HeaderPath()).Foretagsnamn.str(), QStringLiteral("T2"));
    const QStringList rows = Accounts();
    // Renaming keeps the count of rows: all 63 are still there.
    ASSERT_EQ(rows.size(), 63);
    // Quotes of both kinds are kept; line 31 renames nothing and line 32
    // renames account row 31.
    EXPECT_EQ(rows[0], QStringLiteral("1|Försäljning \"växter\" 'A'|101|201"));
    EXPECT_EQ(rows[29], QStringLiteral("30|Rubrik 30|130|230"));
    EXPECT_EQ(rows[30], QStringLiteral("31|Rubrik 32|131|231"));
    EXPECT_EQ(rows[62], QStringLiteral("63|Rubrik 64|163|263"));
}

TEST_F(DosGndTest, BadFileStopsWithItsLineAndChangesNothing)
{
    const struct {
        const char *what;
        QStringList gnd;
        int line;
    } cases[] = {
        {"not a number", LoadableGndLines({{100, QStringLiteral("tio")}}), 100},
        {"too large for a byte field", LoadableGndLines({{39, QStringLiteral("300")}}), 39},
        {"ends early", LoadableGndLines().mid(0, 200), 201},
        // Values no plan header may hold: the whole file is named.
        {"no such periods per year", LoadableGndLines({{256, QStringLiteral("52")}}), 0},
        {"more houses than a plan holds", LoadableGndLines({{60, QStringLiteral("111")}}), 0},
    };
    // Taken once, so every case is compared with the same untouched accounts.
    const QStringList before = Accounts();
    // A marker in the header: after each failed import, Gnd.Foretagsnamn must still read Före.
    plan.Header().Foretagsnamn = QStringLiteral("Före");
    for (const auto &c : cases) {
        // All three files are written afresh, so only the GND file differs between cases.
        SaveAll(c.gnd);
        try {
            ConvGnd(plan.Conn(), DosFolder(dir.file(QStringLiteral("gnd.txt"))));
            ADD_FAILURE() << c.what;
        } catch (const DosFileError &error) {
            EXPECT_EQ(error.line(), c.line) << c.what;
            // The name is matched in the case it was saved with, because the folder gives back the
            // file's own path.
            EXPECT_TRUE(error.message().contains(QStringLiteral("gnd.txt"))) << c.what;
        }
        EXPECT_EQ(Gnd.Foretagsnamn.str(), QStringLiteral("Före")) << c.what;
        EXPECT_EQ(Accounts(), before) << c.what;
    }
    // A bad account file after good settings files: the accounts renamed
    // before the bad line are back too.
    SaveAll(LoadableGndLines());
    QStringList r = GndRLines();
    r[150] = QStringLiteral("x");
    Save(dir.file(QStringLiteral("GNDR.txt")), r);
    EXPECT_THROW(ConvGnd(plan.Conn(), DosFolder(dir.file(QStringLiteral("gnd.txt")))),
                 DosFileError);
    EXPECT_EQ(Accounts(), before);
    EXPECT_EQ(Gnd.Foretagsnamn.str(), QStringLiteral("Före"));
}

TEST_F(DosGndTest, MissingFileIsNamed)
{
    // Only the GND file exists, so the error must name GNDNY.TXT, which ConvGnd cannot find.
    Save(dir.file(QStringLiteral("GND.TXT")), LoadableGndLines());
    try {
        ConvGnd(plan.Conn(), DosFolder(dir.file(QStringLiteral("GND.TXT"))));
        ADD_FAILURE();
    } catch (const DosFileError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("GNDNY.TXT")));
    }
}

} // namespace
} // namespace brumeo
