/*
 * Tests the plan header, a fixed-size binary record that DecodePlanHeader reads into a GndType and
 * EncodePlanHeader writes back. A byte image built by hand at fixed offsets, independent of the
 * record declaration, must decode to known field values and encode back unchanged. Later tests
 * work through the globals Gnd, PlanFile, StartDir and GlobSettings, which a fixture saves and
 * restores. They cover the version test, the comparison unit word, completing old headers,
 * refusing bad files while leaving Gnd and the file as they were, and replacement through a
 * temporary file. The rest cover the calc flag word, new-plan values from the settings, and header
 * writes that wait for the database's commit.
 */
#include "core/planfile/planheader.h"

#include "core/planfile/fileerror.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/installfile.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/ui/waitcursor.h"
#include "tests/core/climate_fixture.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>

#include <unistd.h>

namespace brumeo {
namespace {

// A header image written byte by byte at the documented offsets, independent
// of the record declaration. Everything not written explicitly (padding,
// reserved areas, unused string tails) holds a pattern that must survive a
// read and a write.
class ByteImage {
public:
    // Every byte starts as (i * 7 + 3) & 0xFF, for example 3 at byte 0, 10 at byte 1 and 6 at byte
    // 37. A field the image never writes therefore holds a nonzero pattern, and a decoder or
    // encoder that zeroed padding or string tails would fail the round trip.
    ByteImage() : bytes_(kGndSize, '\0')
    {
        for (int i = 0; i < kGndSize; ++i)
            bytes_[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    }

    // The four writers put 1, 2, 4 and 8 bytes at the offset, the last three in host byte order
    // through put.
    void byte(int offset, std::uint8_t v) { bytes_[offset] = static_cast<char>(v); }
    void word(int offset, std::uint16_t v) { put(offset, &v, 2); }
    void integer(int offset, std::int32_t v) { put(offset, &v, 4); }
    void real(int offset, double v) { put(offset, &v, 8); }
    // A short string of capacity n: length byte, then the Windows-1252 bytes.
    void text(int offset, int n, const QByteArray &cp1252)
    {
        ASSERT_LE(cp1252.size(), n);
        bytes_[offset] = static_cast<char>(cp1252.size());
        std::memcpy(bytes_.data() + offset + 1, cp1252.constData(), cp1252.size());
    }
    const QByteArray &bytes() const { return bytes_; }

private:
    void put(int offset, const void *v, int n)
    {
        // The file is little-endian; so is every machine this runs on
        // (checked at compile time by the record's header).
        std::memcpy(bytes_.data() + offset, v, n);
    }
    QByteArray bytes_;
};

// Builds a run of n copies of c, used to fill string fields to their full capacity.
QByteArray Repeat(char c, int n)
{
    return QByteArray(n, c);
}

// Values in every kind of field, at full capacity where that matters.
ByteImage GoldenImage()
{
    // Offsets follow each field's capacity plus its length byte. Version takes 0..8, so
    // Foretagsnamn starts at 9, and its 40 characters end at 49.
    ByteImage img;
    img.text(0, 8, "3.20");
    // "Plantskola " is 11 characters, plus 29 more, so the name fills all 40.
    img.text(9, 40, "Plantskola " + Repeat('\xC5', 29)); // 40 characters, "Å" in Windows-1252
    // Stamps slots are 17 bytes each from offset 50. The slot at 50 + 17 is the one read as
    // Stamps[2], so the array's first index is 1.
    img.text(50 + 17 * 1, 16, "2026-12-12 14:30");       // Stamps[2]
    // The word at 135..136 is 0x0388 little-endian: bits 3 and 7 in the low byte, 8 and 9 in the
    // high. The test expects this to equal kNewPlanCalcFlags.
    img.byte(135, 0x88);                                 // CalcFlags 3, 7
    img.byte(136, 0x03);                                 // CalcFlags 8, 9
    // ResSet1 is 32 bytes, with element e at bit e % 8 of byte e / 8. Clearing the pattern first
    // leaves only element 255, the top bit of byte 31, so 254 reads as absent.
    for (int i = 0; i < 32; ++i)
        img.byte(137 + i, 0);
    img.byte(137 + 31, 0x80); // ResSet1 element 255
    // Byte i gets i % 2: 169 gives 1, 170 gives 0, and so on to 173, which gives 1.
    for (int i = 169; i <= 173; ++i)
        img.byte(i, i % 2); // ResB1 true, ResB2 false, ResB3 true, WholeMonths false, Linjar true
    // Periods are packed as year << 16 plus period. 2010 << 16 is 131727360, and adding 1 gives
    // the first period of 2010.
    img.integer(176, (2010 << 16) + 1);
    img.integer(180, (2019 << 16) + 52);
    img.integer(184, (2011 << 16) + 1);
    img.integer(196, -5);
    img.word(204, 52);
    img.word(206, 405);
    img.word(208, 320);
    img.byte(210, 4);
    // GN entries are 10 bytes from offset 212. Within an entry, N sits at +0, Last at +6 and Stat
    // at +8.
    img.word(212 + 10 * 12 + 0, 11999); // GN[12].N
    img.word(212 + 10 * 12 + 6, 12000); // GN[12].Last
    img.word(212 + 10 * 14 + 8, 65535); // GN[14].Stat
    // Bransletyp fills its capacity of 8. Bransleenhet has capacity 4, and byte 0xB3 must decode
    // to the "³" that the test expects.
    img.text(362, 8, "Eldnings");
    img.text(371, 4, "m\xB3ol");
    img.real(376, 9.97);
    img.real(512 + 8 * 4, -123.5); // TBKrav[4]
    img.text(584, 8, "CO2");
    img.word(600, 95);
    // ResR2 has 8-byte slots whose first index is 1, so +8*5 is element 6. The value 1e-300 checks
    // that doubles are copied exactly.
    img.real(608 + 8 * 5, 1e-300); // ResR2[6]
    img.byte(656, 0x01);
    img.byte(657, 0x80); // ResSet2 elements 0 and 15
    img.real(672, 13.2);
    img.word(696, 3);
    img.real(824, 55.7);
    img.integer(832, 7);
    img.byte(852, 12);
    img.byte(853, 6);
    // KalkRubRad slots are 29 bytes (1 + 28), so +29*32 reaches index 33 when the first index is
    // 1.
    img.text(896 + 29 * 32, 28, Repeat('x', 28));        // KalkRubRad[33]
    // The 20 trailing blanks must come back, so decoding does not trim text.
    img.text(1853, 28, "Int\xE4kter" + Repeat(' ', 20)); // KalkRubNamn[1], "ä" in Windows-1252
    img.text(2810 + 9 * 30, 8, "30101234");              // KalkRubKonto[31]
    img.text(3470 + 11 * 32, 10, "0123456789");          // KalkRubDel2[33]
    // These bytes span KalkRubAlltid (from 3833) through the end of KalkRubISumma[33] (at 3931).
    // For example, 3833 / 3 = 1277 is odd, giving true, and 3931 / 3 = 1310 is even, giving false.
    for (int i = 3833; i < 3932; ++i)
        img.byte(i, (i / 3) % 2);
    img.text(3932, 8, "7299    ");
    img.real(4064 + 8 * 12, 1.0 / 3.0); // BudSummor[13]
    img.text(4168, 3, "EUR");
    img.integer(4172, 7);
    // Element 47 is bit 7 of byte 5, since 47 = 5 * 8 + 7. Bytes 4201..4204 are cleared so that
    // only elements 0 and 47 are set, and 46 (bit 6 of byte 5) stays out.
    img.byte(4200 + 5, 0x80); // UtskriftFlags element 47
    img.byte(4200, 0x01);     // and element 0
    for (int i = 4201; i < 4205; ++i)
        img.byte(i, 0);
    img.byte(4212, 2);
    img.word(4234, 60); // GNOdlRad.N
    img.byte(4244, 4);
    img.word(4246, 366);
    // Maskiner slots are 40 bytes with the first index 1. Within a slot: kod at +0 (capacity 3),
    // typ as a 16-bit character at +4, bet at +6 (capacity 16), and doubles at +24 and +32.
    img.text(4248 + 40 * 4, 3, "ABC");   // Maskiner[5].kod
    img.word(4248 + 40 * 4 + 4, 0x00D6); // Maskiner[5].typ "Ö"
    img.text(4248 + 40 * 4 + 6, 16, Repeat('M', 16));
    img.real(4248 + 40 * 4 + 24, 450.0);
    img.real(4248 + 40 * 4 + 32, -2.25);
    img.text(4602, 3, "B12");
    img.real(4608 + 8 * 5, 99.5); // Straffpris[5]
    // LPVal[0..9] are one byte each: 6 through 9 are true, the rest false.
    for (int i = 0; i < 10; ++i)
        img.byte(4656 + i, i >= 6 ? 1 : 0);
    // 20 characters of path plus 60 fill BildMapp's 80.
    img.text(4666, 80, "/home/odlare/bilder/" + Repeat('b', 60));
    img.byte(4747, 3);
    // Of the flags in 4748..4754, only the byte at 4752 (Linjeproduktion) is set, so LPForsaljning
    // reads false.
    for (int i = 4748; i <= 4754; ++i)
        img.byte(i, i == 4752 ? 1 : 0); // Linjeproduktion only
    img.text(4762, 4, "LAN1");
    img.text(4970, 20, "2011-001");
    img.text(5002, 20, "LUND53");
    img.byte(5543, 0xEE); // Reserv[521]
    return img;
}

// Decoding then encoding must give back every byte of the image, including the pattern in padding,
// reserved areas and string tails.
TEST(PlanHeaderLayout, GoldenBytesReadToFieldsAndWriteBackUnchanged)
{
    const ByteImage img = GoldenImage();
    GndType g;
    ASSERT_TRUE(DecodePlanHeader(img.bytes(), g));

    EXPECT_EQ(g.Version.str(), "3.20");
    EXPECT_EQ(g.Foretagsnamn.str(), "Plantskola " + QString(29, QChar(0xC5)));
    EXPECT_EQ(g.Stamps[2].str(), "2026-12-12 14:30");
    EXPECT_EQ(g.CalcFlags.word(), kNewPlanCalcFlags);
    EXPECT_TRUE(g.ResSet1.contains(255));
    EXPECT_FALSE(g.ResSet1.contains(254));
    EXPECT_TRUE(g.ResB1);
    EXPECT_FALSE(g.ResB2);
    EXPECT_TRUE(g.ResB3);
    EXPECT_FALSE(g.WholeMonths);
    EXPECT_TRUE(g.Linjar);
    EXPECT_EQ(g.AxisFirst, (2010 << 16) + 1);
    EXPECT_EQ(g.AxisLast, (2019 << 16) + 52);
    EXPECT_EQ(g.PlanStart, (2011 << 16) + 1);
    EXPECT_EQ(g.ResI1, -5);
    EXPECT_EQ(g.PlanLength, 52);
    EXPECT_EQ(g.ScreenPeriods, 405);
    EXPECT_EQ(g.MaxKulturLangd, 320);
    EXPECT_EQ(g.XSkala, 4);
    EXPECT_EQ(g.GN[kGNBatches].N, 11999);
    EXPECT_EQ(g.GN[kGNBatches].Last, 12000);
    EXPECT_EQ(g.GN[kGNProcPriceRows].Stat, 65535);
    EXPECT_EQ(g.Bransletyp.str(), "Eldnings");
    EXPECT_EQ(g.Bransleenhet.str(), QString::fromUtf8("m³ol"));
    EXPECT_EQ(g.Energiinnehall, 9.97);
    EXPECT_EQ(g.TBKrav[4], -123.5);
    EXPECT_EQ(g.CO2Kalla.str(), "CO2");
    EXPECT_EQ(g.VarmeandelBelysning, 95);
    EXPECT_EQ(g.ResR2[6], 1e-300);
    EXPECT_TRUE(g.ResSet2.contains(0));
    EXPECT_TRUE(g.ResSet2.contains(15));
    EXPECT_EQ(g.Longitud, 13.2);
    EXPECT_EQ(g.MomsPeriod, 3);
    EXPECT_EQ(g.Latitud, 55.7);
    EXPECT_EQ(g.Produktionstyp, 7);
    EXPECT_EQ(g.RanteManader, 12);
    EXPECT_EQ(g.RanteManad, 6);
    EXPECT_EQ(g.KalkRubRad[33].str(), QString(28, 'x'));
    EXPECT_EQ(g.KalkRubNamn[1].str(), QString::fromUtf8("Intäkter") + QString(20, ' '));
    EXPECT_EQ(g.KalkRubKonto[31].str(), "30101234");
    EXPECT_EQ(g.KalkRubDel2[33].str(), "0123456789");
    EXPECT_EQ(g.KalkRubAlltid[1], (3833 / 3) % 2 == 1);
    EXPECT_EQ(g.KalkRubISumma[33], (3931 / 3) % 2 == 1);
    EXPECT_EQ(g.KontoSkatt.str(), "7299    ");
    EXPECT_EQ(g.BudSummor[13], 1.0 / 3.0);
    EXPECT_EQ(g.Valuta.str(), "EUR");
    EXPECT_EQ(g.ComparisonDays, 7);
    EXPECT_TRUE(g.UtskriftFlags.contains(47));
    EXPECT_TRUE(g.UtskriftFlags.contains(0));
    EXPECT_FALSE(g.UtskriftFlags.contains(46));
    EXPECT_EQ(g.MaxFlytt, 2);
    EXPECT_EQ(g.GNOdlRad.N, 60);
    EXPECT_EQ(g.MallTyp, 4);
    EXPECT_EQ(g.PeriodsPerYear, 366);
    EXPECT_EQ(g.Maskiner[5].kod.str(), "ABC");
    EXPECT_EQ(g.Maskiner[5].typ, u'\u00D6');
    EXPECT_EQ(g.Maskiner[5].bet.str(), QString(16, 'M'));
    EXPECT_EQ(g.Maskiner[5].timkost, 450.0);
    EXPECT_EQ(g.Maskiner[5].timmar, -2.25);
    EXPECT_EQ(g.LastHusGrupp.str(), "B12");
    EXPECT_EQ(g.Straffpris[5], 99.5);
    for (int i = 0; i <= 9; ++i)
        EXPECT_EQ(g.LPVal[i], i >= 6) << i;
    EXPECT_EQ(g.BildMapp.str(), "/home/odlare/bilder/" + QString(60, 'b'));
    EXPECT_EQ(g.BildSkala, 3);
    EXPECT_TRUE(g.Linjeproduktion);
    EXPECT_FALSE(g.LPForsaljning);
    EXPECT_EQ(g.AktHusGrupp.str(), "LAN1");
    EXPECT_EQ(g.TidKnapp1.str(), "2011-001");
    EXPECT_EQ(g.Temperaturfil.str(), "LUND53");
    EXPECT_EQ(g.Reserv[521], 0xEE);

    EXPECT_EQ(EncodePlanHeader(g), img.bytes());
}

// A buffer one byte short is refused. A longer one is decoded from its first kGndSize bytes. Any
// nonzero byte in a boolean field reads as true, and all-zero fields such as LPArbete read as
// false.
TEST(PlanHeaderLayout, DecodingNeedsAWholeRecordAndNormalisesBooleans)
{
    GndType g{};
    EXPECT_FALSE(DecodePlanHeader(QByteArray(kGndSize - 1, '\0'), g));

    QByteArray bytes(kGndSize + 100, '\0'); // a longer buffer: only the first record counts
    bytes[4752] = 2;                        // Linjeproduktion, neither 0 nor 1
    // KalkRubAlltid starts at 3833 with index 1, so +32 is element 33.
    bytes[3833 + 32] = '\xFF';              // KalkRubAlltid[33]
    ASSERT_TRUE(DecodePlanHeader(bytes, g));
    EXPECT_TRUE(g.Linjeproduktion);
    EXPECT_TRUE(g.KalkRubAlltid[33]);
    EXPECT_FALSE(g.LPArbete);
}

// Reading and writing the header file of the open plan, with the globals
// restored after each test. The program folder is an empty folder.
class PlanHeaderFile : public ::testing::Test {
protected:
    // Saves the globals that reading, writing and InitGnd change. It then points the program
    // folder at an empty temporary folder and PlanFile at plan.teu inside it.
    void SetUp() override
    {
        savedGnd_ = Gnd;
        savedPlanFile_ = PlanFile;
        savedStartDir_ = StartDir;
        savedSettings_ = GlobSettings;
        GlobSettings = DefaultGlobSettings();
        StartDir = dir_.path();
        PlanFile = dir_.file("plan.teu");
    }
    // Restores the saved globals so that a later test sees them as before.
    void TearDown() override
    {
        Gnd = savedGnd_;
        PlanFile = savedPlanFile_;
        StartDir = savedStartDir_;
        GlobSettings = savedSettings_;
    }

    // A plausible header of a current plan.
    static GndType CurrentHeader()
    {
        // PlanHeaderProblem finds nothing in this header, as the last check of
        // RecordsNoPlanHoldsAreRefused... shows. The tests then change one field at a time from
        // it.
        GndType g{};
        g.Version = QStringLiteral("3.20");
        g.ComparisonDays = 1;
        g.PeriodsPerYear = 53;
        g.PlanLength = 52;
        g.AktHusGrupp = QStringLiteral("0");
        g.Temperaturfil = QStringLiteral("LUND53");
        return g;
    }

    // The assertions here end only this helper on failure.
    static void WriteBytes(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QByteArray FileBytes(const QString &path)
    {
        QFile f(path);
        // Returns an empty array for a missing or unreadable file, so tests can compare contents
        // without handling errors.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    test::TempDir dir_;
    test::ScriptedMessages messages_;

private:
    GndType savedGnd_;
    QString savedPlanFile_;
    QString savedStartDir_;
    GlobSettingsType savedSettings_;
};

// Only the exact text "3.20" counts as current: "3.2", "3.19" and "3.20 " with a trailing blank
// are all older.
TEST_F(PlanHeaderFile, VersionOtherThan320IsAnOlderPlan)
{
    const struct {
        const char *version;
        bool older;
    } cases[] = {{"3.20", false}, {"3.2", true}, {"3.19", true}, {"3.20 ", true}};
    for (const auto &c : cases) {
        GndType g = CurrentHeader();
        g.Version = QString::fromLatin1(c.version);
        WritePlanHeaderFile(PlanFile, g);
        ReadPlanHeader();
        // IsOlderPlan is given Gnd as ReadPlanHeader left it after reading the file just written.
        EXPECT_EQ(IsOlderPlan(Gnd), c.older) << '"' << c.version << '"';
    }
}

TEST_F(PlanHeaderFile, UnitWordAfterReadingFollowsTheExactRule)
{
    const struct {
        std::int32_t days;
        const char *word;
    } cases[] = {{1, "dygn"}, {7, "vecka"}, {365, "år"}, {2, "???"}, {0, "???"}, {366, "???"}};
    for (const auto &c : cases) {
        GndType g = CurrentHeader();
        g.ComparisonDays = c.days;
        WritePlanHeaderFile(PlanFile, g);
        ReadPlanHeader();
        EXPECT_EQ(ComparisonUnit, QString::fromUtf8(c.word)) << c.days;
    }
}

// The new-plan rule goes by ranges, per the cases below: up to 2 days is dygn, 3 to 14 is vecka,
// and 15 or more is år.
TEST(PlanHeaderUnit, ThresholdRuleOfNewPlans)
{
    const struct {
        std::int32_t days;
        const char *word;
    } cases[] = {{1, "dygn"},   {2, "dygn"}, {3, "vecka"}, {7, "vecka"},
                 {14, "vecka"}, {15, "år"},  {365, "år"}};
    for (const auto &c : cases)
        EXPECT_EQ(ComparisonUnitByThreshold(c.days), QString::fromUtf8(c.word)) << c.days;
}

// An empty AktHusGrupp is filled in as "0". With periods per year 0, the climate file SKARA is
// looked for in the empty program folder, which yields one message naming it.
TEST_F(PlanHeaderFile, OldHeadersAreCompleted)
{
    GndType g = CurrentHeader();
    g.AktHusGrupp = QString();
    g.PeriodsPerYear = 0;
    g.Temperaturfil = QStringLiteral("SKARA");
    WritePlanHeaderFile(PlanFile, g);

    // The older climate file is looked for in the program folder.
    ReadPlanHeader();
    EXPECT_EQ(Gnd.AktHusGrupp.str(), "0");
    ASSERT_EQ(messages_.Count(), 1);
    EXPECT_TRUE(messages_.Last().text.contains(QStringLiteral("SKARA")))
        << messages_.Last().text.toStdString();
}

// A plan so old that its header has no periods per year takes them from
// its older climate file; a file giving a kind no plan has (the monthly
// kind 124 of the oldest plans) is refused with its message, the header
// keeps 0, and what is written then is read back.
TEST_F(PlanHeaderFile, AnOlderClimateFileGivesOnlyAKindAPlanHas)
{
    // The guards restore the climate state and provide a program folder holding a weekly LUND.CSV.
    test::ClimateStateGuard climate;
    test::ClimateFolderFixture folder;
    StartDir = folder.programDir();
    folder.write(QStringLiteral("LUND.CSV"), test::WeeklyCsv(52));
    const struct {
        const char *perYear;
        int read; // periods per year after reading
    } cases[] = {{"124", 0}, {"12", 12}, {"366", 366}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.perYear);
        // The older climate file carries its periods per year on the fourth line.
        folder.writeBytes(QStringLiteral("GAMMAL.PTT"),
                          QByteArray("a\r\nb\r\nc\r\n") + c.perYear + "\r\n1 -3 31\r\n");
        GndType g = CurrentHeader();
        g.PeriodsPerYear = 0;
        g.Temperaturfil = QStringLiteral("GAMMAL");
        WritePlanHeaderFile(PlanFile, g);
        messages_.Clear();
        ReadPlanHeader();
        // 124 is refused and leaves 0 with one message. 12 and 366 are taken over into the header
        // without a message.
        EXPECT_EQ(Gnd.PeriodsPerYear, c.read);
        EXPECT_EQ(messages_.Count(), c.read == 0 ? 1 : 0);
        // Whatever the read left, 0 included, is written and read back unchanged.
        WritePlanHeader();
        EXPECT_EQ(ReadPlanHeaderFile(PlanFile).PeriodsPerYear, c.read);
    }
    EXPECT_TRUE(PlanHeaderProblem(CurrentHeader()).isEmpty());
    GndType kind124 = CurrentHeader();
    kind124.PeriodsPerYear = 124;
    EXPECT_TRUE(PlanHeaderProblem(kind124).contains(QStringLiteral("PeriodsPerYear")));
}

// Four paths fail for different reasons: a missing file, a file one byte short, an empty file, and
// a folder. Each must throw a FileError naming the path.
TEST_F(PlanHeaderFile, BadFilesAreReportedAndLeaveGndUnchanged)
{
    Gnd = CurrentHeader();
    Gnd.Foretagsnamn = QStringLiteral("Öppen plan");
    const QByteArray before = EncodePlanHeader(Gnd);

    WriteBytes(dir_.file("short.teu"), QByteArray(kGndSize - 1, '\x01'));
    WriteBytes(dir_.file("empty.teu"), QByteArray());
    const QString cases[] = {dir_.file("missing.teu"), dir_.file("short.teu"),
                             dir_.file("empty.teu"), dir_.path()};
    for (const QString &path : cases) {
        PlanFile = path;
        try {
            ReadPlanHeader();
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const FileError &e) {
            EXPECT_EQ(e.fileName(), path);
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        }
        // Comparing encodings checks every field of Gnd, the company name included, is unchanged
        // after the failed read.
        EXPECT_EQ(EncodePlanHeader(Gnd), before) << path.toStdString();
    }
    // A failed read neither creates the missing file nor rewrites the short one.
    EXPECT_FALSE(QFile::exists(dir_.file("missing.teu")));
    EXPECT_EQ(FileBytes(dir_.file("short.teu")).size(), kGndSize - 1);
}

TEST_F(PlanHeaderFile, RecordsNoPlanHoldsAreRefusedNamingFileAndFieldWithNothingWritten)
{
    Gnd = CurrentHeader();
    Gnd.Foretagsnamn = QStringLiteral("Öppen plan");
    const QByteArray inMemory = EncodePlanHeader(Gnd);
    const QByteArray good = EncodePlanHeader(CurrentHeader());
    // Copies the good encoding and overwrites bytes at an offset taken from the record declaration
    // through offsetof.
    auto patched = [&](int offset, const QByteArray &bytes) {
        QByteArray b = good;
        b.replace(offset, bytes.size(), bytes);
        return b;
    };
    // Both helpers copy host bytes, and the file is little-endian like the host.
    auto real = [](double v) { return QByteArray(reinterpret_cast<const char *>(&v), sizeof v); };
    auto word = [](std::uint16_t v) {
        return QByteArray(reinterpret_cast<const char *>(&v), sizeof v);
    };
    // Each case breaks one field. For example, "length" gives Valuta, whose capacity is 3, a
    // length byte of 4. "counter" writes 60000 into GN[12].N, and "screen" writes 406 into
    // ScreenPeriods.
    const struct {
        const char *name;
        QByteArray bytes;
        const char *named; // what the message names besides the file
    } cases[] = {
        {"ff", QByteArray(kGndSize, '\xFF'), "Version"},
        // What a crash can leave: each field could be one of a header, the
        // record as a whole is no plan's.
        {"zeros", QByteArray(kGndSize, '\0'), "Version"},
        {"no periods", patched(offsetof(GndType, PlanLength), word(0)), "PlanLength"},
        // However long the file: its first record is the header.
        {"zeros, then more", QByteArray(kGndSize, '\0') + good, "Version"},
        {"nan", patched(offsetof(GndType, Latitud), real(std::nan(""))), "Latitud"},
        {"infinite", patched(offsetof(GndType, Verkningsgrad), real(HUGE_VAL)), "Verkningsgrad"},
        {"latitude", patched(offsetof(GndType, Latitud), real(91)), "Latitud"},
        {"counter", patched(offsetof(GndType, GN) + 10 * kGNBatches, word(60000)), "GN[12].N"},
        {"screen", patched(offsetof(GndType, ScreenPeriods), word(406)), "ScreenPeriods"},
        {"version",
         patched(offsetof(GndType, Version), QByteArray("\x04"
                                                        "9.99")),
         "Version"},
        {"control",
         patched(offsetof(GndType, Foretagsnamn), QByteArray("\x03"
                                                             "A\x01B")),
         "Foretagsnamn"},
        {"length", patched(offsetof(GndType, Valuta), QByteArray("\x04")), "Valuta"},
        {"periods", patched(offsetof(GndType, PeriodsPerYear), word(52)), "PeriodsPerYear"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PlanFile = dir_.file(QString::fromLatin1(c.name) + ".teu");
        WriteBytes(PlanFile, c.bytes);
        try {
            ReadPlanHeader();
            ADD_FAILURE() << "accepted";
        } catch (const FileError &e) {
            // The message must name both the file and the field that failed.
            EXPECT_TRUE(e.message().contains(PlanFile)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.named)))
                << e.message().toStdString();
        }
        // A refused header changes neither Gnd nor the file on disk.
        EXPECT_EQ(EncodePlanHeader(Gnd), inMemory);
        EXPECT_EQ(FileBytes(PlanFile), c.bytes);
    }
    EXPECT_EQ(PlanHeaderProblem(CurrentHeader()), QString());
}

// The header is written once so that there is an old file to replace.
TEST_F(PlanHeaderFile, HeaderIsWrittenToATemporaryFileAndRenamedOverTheOld)
{
    WritePlanHeaderFile(PlanFile, CurrentHeader());
    const QByteArray old = FileBytes(PlanFile);
    // A second name for the old file: a write in place would change it too,
    // a rename leaves it with the old record.
    const QString link = dir_.file("link.teu");
    // A hard link gives the old file a second name. Writing in place would change both names,
    // while a rename leaves the link holding the old record.
    ASSERT_EQ(::link(QFile::encodeName(PlanFile).constData(), QFile::encodeName(link).constData()),
              0);

    Gnd = CurrentHeader();
    Gnd.Foretagsnamn = QStringLiteral("Ny firma");
    WritePlanHeader();

    EXPECT_EQ(FileBytes(PlanFile), EncodePlanHeader(Gnd));
    EXPECT_EQ(FileBytes(link), old);
    // Only the two names remain, so the temporary file used for the write was renamed or removed.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"link.teu", "plan.teu"}))
        << "no temporary file is left";

    // A header that cannot be replaced keeps its old record.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("plan.teu.folder"));
    // A folder cannot be replaced by a file, so the write throws and the folder stays.
    const QString blocked = dir_.file("plan.teu.folder");
    EXPECT_THROW(WritePlanHeaderFile(blocked, Gnd), FileError);
    EXPECT_TRUE(QFileInfo(blocked).isDir());
}

TEST_F(PlanHeaderFile, WriteCreatesAMissingFileAndRoundTripsEveryByte)
{
    // A plan's header whose padding, reserved areas and text tails hold a
    // pattern: every byte is written as it stands and read back.
    QByteArray bytes = EncodePlanHeader(CurrentHeader());
    // Ranges holding padding, reserved bytes or string tails in CurrentHeader's encoding. For
    // example, Temperaturfil sits at 5002 with "LUND53", so its tail runs from 5009 for 14 bytes
    // up to its capacity of 20.
    const std::pair<int, int> meaningless[] = {
        {174, 2},  {211, 1},  {392, 40},   {602, 6},   {658, 6},       {720, 16},
        {744, 40}, {840, 12}, {854, 2},    {3986, 78}, {4213, 1},      {4245, 1},
        {4606, 2}, {4755, 7}, {4767, 203}, {10, 40},   {5003 + 6, 14},
    };
    for (const auto &[offset, count] : meaningless)
        for (int i = offset; i < offset + count; ++i)
            bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    // A header with pattern bytes is still a valid plan here: it writes to a missing file and
    // reads back byte for byte.
    ASSERT_TRUE(DecodePlanHeader(bytes, Gnd));
    WritePlanHeader();
    EXPECT_EQ(FileBytes(PlanFile), bytes);
    ReadPlanHeader();
    EXPECT_EQ(EncodePlanHeader(Gnd), bytes);

    // The golden image's pattern bytes are no plan's values: decoding alone
    // reads them, and the writer refuses them, leaving the file as it was.
    const ByteImage img = GoldenImage();
    // The golden image decodes but fails PlanHeaderProblem, so WritePlanHeader throws and the file
    // keeps the bytes written just above.
    ASSERT_TRUE(DecodePlanHeader(img.bytes(), Gnd));
    ASSERT_FALSE(PlanHeaderProblem(Gnd).isEmpty());
    EXPECT_THROW(WritePlanHeader(), FileError);
    EXPECT_EQ(FileBytes(PlanFile), bytes);
}

TEST_F(PlanHeaderFile, WriteFailureIsReportedWithTheFileName)
{
    // The folder does not exist, so the write fails and the error must name the file.
    PlanFile = dir_.file("no/such/folder/plan.teu");
    Gnd = CurrentHeader();
    try {
        WritePlanHeader();
        ADD_FAILURE() << "no error";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().contains(PlanFile)) << e.message().toStdString();
    }
}

TEST_F(PlanHeaderFile, CalcFlagsOutsideTheWordAreIgnored)
{
    // The flags live in a 16-bit word. Numbers 16 and above read as false, and setting or clearing
    // them leaves the word unchanged.
    Gnd.CalcFlags.setWord(kNewPlanCalcFlags);
    EXPECT_TRUE(IsCalcFlag(kAreaPlanDone));
    EXPECT_TRUE(IsCalcFlag(kBudgetLiquidityDue));
    EXPECT_FALSE(IsCalcFlag(kCalcRun));
    EXPECT_FALSE(IsCalcFlag(16));
    EXPECT_FALSE(IsCalcFlag(255));

    SetCalcFlag(16);
    ClearCalcFlag(16);
    ClearCalcFlag(200);
    EXPECT_EQ(Gnd.CalcFlags.word(), kNewPlanCalcFlags);

    SetCalcFlag(15);
    SetCalcFlag(kCalcRun);
    ClearCalcFlag(kBudgetMatrixDue);
    // Worked through: 0x0388 | 0x8000 (flag 15) | 0x0002 (kCalcRun) gives 0x838A, and clearing
    // 0x0080 (kBudgetMatrixDue) gives 0x830A.
    EXPECT_EQ(Gnd.CalcFlags.word(), (kNewPlanCalcFlags | 0x8000 | 0x0002) & ~0x0080);
    EXPECT_TRUE(IsCalcFlag(15));
    EXPECT_FALSE(IsCalcFlag(kBudgetMatrixDue));
}

TEST_F(PlanHeaderFile, NewPlanValuesComeFromTheSettings)
{
    // The source data folder holds the installation's heading file that InitGnd reads, so
    // KalkRubRad[1] is not empty.
    StartDir = test::sourceDataDir(); // the installation's heading file
    GlobSettings.Valuta = QStringLiteral("€");
    GlobSettings.MallTyp = 1;
    GlobSettings.PeriodsPerYear = 12;
    GlobSettings.NewPlanLength = 24;
    GlobSettings.NewPlanStart = QStringLiteral("2024-003");
    GlobSettings.AxisStart = QStringLiteral("2023-001");
    GlobSettings.Temperaturfil = QStringLiteral("EN_MYCKET_LANG_KLIMATFIL");

    Gnd = GndType{};
    InitGnd();
    EXPECT_FALSE(Gnd.KalkRubRad[1].empty());
    EXPECT_EQ(Gnd.Version.str(), "3.20");
    // A new plan's company name is 40 blanks, the field's full capacity.
    EXPECT_EQ(Gnd.Foretagsnamn.str(), QString(40, ' '));
    EXPECT_EQ(Gnd.PlanStart, (2024 << 16) + 3);
    EXPECT_EQ(Gnd.TomYtaFrom, (2024 << 16) + 3);
    // TomYtaFrom follows the plan start, and EarliestStart comes from AxisStart.
    EXPECT_EQ(Gnd.EarliestStart, (2023 << 16) + 1);
    EXPECT_EQ(Gnd.PlanLength, 24) << "months, as the settings say";
    // Screen periods take the plan's 24 months, which is longer than the 18 months InitGnd would
    // otherwise use.
    EXPECT_EQ(Gnd.ScreenPeriods, 24) << "the plan, longer than the 18 months of 80 weeks";
    EXPECT_EQ(Gnd.MaxKulturLangd, 60);
    EXPECT_EQ(Gnd.CalcFlags.word(), kNewPlanCalcFlags);
    EXPECT_TRUE(Gnd.Linjar);
    EXPECT_EQ(Gnd.NormBelaggning, 300.0);
    EXPECT_EQ(Gnd.Verkningsgrad, 100.0);
    EXPECT_EQ(Gnd.VarmeandelBelysning, 95);
    EXPECT_EQ(Gnd.CO2Kalla.str(), "CO2");
    EXPECT_EQ(Gnd.KontoSkatt.str(), "7299    ");
    EXPECT_EQ(Gnd.KontoRanta.str(), "8413    ");
    EXPECT_EQ(Gnd.BudPerioder, 12);
    EXPECT_EQ(Gnd.RanteManader, 12);
    EXPECT_EQ(Gnd.RanteManad, 1);
    EXPECT_EQ(Gnd.Produktionstyp, 1);
    EXPECT_EQ(Gnd.MaxFlytt, 2);
    EXPECT_EQ(Gnd.MantelBotten, 1.4);
    EXPECT_EQ(Gnd.Valuta.str(), QStringLiteral("€"));
    EXPECT_EQ(Gnd.ComparisonDays, 1);
    EXPECT_EQ(ComparisonUnit, "dygn");
    EXPECT_EQ(Gnd.MallTyp, 1);
    EXPECT_EQ(Gnd.PeriodsPerYear, 12);
    EXPECT_EQ(Gnd.BildSkala, 1);
    EXPECT_EQ(Gnd.AktHusGrupp.str(), "0");
    // The 24-character name is cut to the field's 20: "EN_MYCKET_LANG_KLIMA".
    EXPECT_EQ(Gnd.Temperaturfil.str(), "EN_MYCKET_LANG_KLIMA");
}

TEST_F(PlanHeaderFile, NewPlanKeepsWhatItDoesNotSet)
{
    Gnd = CurrentHeader();
    Gnd.Linjeproduktion = true; // from the plan open before
    Gnd.Latitud = 63.8;
    Gnd.WholeMonths = true;
    Gnd.GN[kGNPriceRows].N = 17;
    Gnd.GN[kGNProcPriceRows].N = 4;
    Gnd.GN[kGNBatches].N = 300;
    Gnd.BudSummor[3] = 42.0;
    Gnd.BudSummor[4] = 43.0;
    Gnd.LPVal[2] = true;
    Gnd.LPVal[7] = true;
    Gnd.KalkRubNamn[32] = QStringLiteral("egen rubrik");
    GlobSettings.NewPlanStart = QStringLiteral("inte en period");

    // InitGnd keeps what it does not set, such as KalkRubNamn[32], LPVal[2], BudSummor[3] and the
    // price row counters. It resets the batch counter, BudSummor[4] and LPVal[7]. A start that is
    // no period gives PlanStart 0.
    InitGnd();
    EXPECT_TRUE(Gnd.Linjeproduktion);
    EXPECT_EQ(Gnd.Latitud, 63.8);
    EXPECT_TRUE(Gnd.WholeMonths);
    EXPECT_EQ(Gnd.GN[kGNPriceRows].N, 17);
    EXPECT_EQ(Gnd.GN[kGNProcPriceRows].N, 4);
    EXPECT_EQ(Gnd.GN[kGNBatches].N, 0);
    EXPECT_EQ(Gnd.BudSummor[3], 42.0);
    EXPECT_EQ(Gnd.BudSummor[4], 0.0);
    EXPECT_TRUE(Gnd.LPVal[2]);
    EXPECT_FALSE(Gnd.LPVal[7]);
    EXPECT_EQ(Gnd.KalkRubNamn[32].str(), "egen rubrik");
    EXPECT_EQ(Gnd.PlanStart, 0);
}

TEST_F(PlanHeaderFile, UnitOfTwoDaysIsDygnWhenMadeAndUnknownWhenRead)
{
    GlobSettings.ComparisonDays = 2;
    InitGnd();
    EXPECT_EQ(ComparisonUnit, "dygn");
    WritePlanHeader();
    ReadPlanHeader();
    EXPECT_EQ(ComparisonUnit, "???");
}

// With the plan's database open, a header write goes with the database:
// inside a transaction it waits for the commit (and a rollback drops it),
// and the database notes the header it was written with, so that a header
// written by another hand is told apart.
TEST(PlanHeaderOfItsDatabase, AHeaderWrittenInsideATransactionGoesWithItsCommit)
{
    test::FixturePlan plan;
    const QString header = plan.HeaderPath();
    const QString database = plan.DatabasePath();
    // Lists the header's folder, so the test can see whether a side file is left behind.
    const auto folder = [&] { return QDir(QFileInfo(header).path()).entryList(QDir::Files); };
    const QStringList files = folder();
    const QByteArray before = test::FileBytes(header);
    Gnd.Foretagsnamn = QStringLiteral("Ny firma");
    {
        // Without a commit, the transaction rolls back at the end of its scope. The header write
        // waits for the commit, so the file is unchanged both inside and after.
        Transaction tx(plan.Conn());
        plan.AddHouse({.ID = QStringLiteral("A")});
        WritePlanHeader();
        EXPECT_EQ(test::FileBytes(header), before);
    }
    EXPECT_EQ(test::FileBytes(header), before);
    EXPECT_EQ(folder(), files) << "the rolled-back write leaves no side file";
    {
        Transaction tx(plan.Conn());
        plan.AddHouse({.ID = QStringLiteral("A")});
        WritePlanHeader();
        // The commit puts the waiting header in place, and the database then notes that header as
        // its own.
        tx.commit();
    }
    EXPECT_EQ(test::FileBytes(header), EncodePlanHeader(Gnd));
    EXPECT_EQ(folder(), files);
    EXPECT_EQ(HeaderOfAnotherDatabase(header, database), QString());

    // A header that cannot be put in place after the commit leaves the
    // database noting the header in place.
    const QString kept = header + QStringLiteral(".kept");
    // The hook runs after the database's commit and before the header is put in place. Moving the
    // header aside and making a folder in its place makes the placement fail.
    BetweenCommitAndHeader = [&] {
        ASSERT_TRUE(QFile::rename(header, kept));
        ASSERT_TRUE(QDir().mkdir(header));
    };
    Gnd.Foretagsnamn = QStringLiteral("Tredje");
    EXPECT_THROW(WritePlanHeader(), FileError);
    BetweenCommitAndHeader = nullptr;
    ASSERT_TRUE(QDir().rmdir(header));
    ASSERT_TRUE(QFile::rename(kept, header));
    // With the old header back, the database still matches it, because it notes only the header
    // that is actually in place.
    EXPECT_EQ(HeaderOfAnotherDatabase(header, database), QString());

    // Written by another hand, the header is not the database's.
    WritePlanHeaderFile(header, Gnd);
    EXPECT_EQ(HeaderOfAnotherDatabase(header, database),
              QStringLiteral("Planfilen %1 hör inte till plandatabasen %2: databasen skrevs "
                             "senast med ett annat planhuvud. Planen öppnas inte.")
                  .arg(header, database));
}

// A header file longer than a record (padded by another program) is read
// by its first record, and held to every check of a header (a first record
// of zeros is refused above): a write, with a change of the database or on
// its own, replaces that record alone, and the database notes it.
TEST(PlanHeaderOfItsDatabase, ALongerHeaderFileIsReadAndWrittenByItsFirstRecord)
{
    test::FixturePlan plan;
    const QString header = plan.HeaderPath();
    const QByteArray tail("what another program wrote after the record\r\n");
    // Bytes after the first record stand for what another program appended. Reading uses only the
    // first record.
    ASSERT_TRUE(test::PutFileBytes(header, test::FileBytes(header) + tail));
    ReadPlanHeader();
    EXPECT_EQ(HeaderOfAnotherDatabase(header, plan.DatabasePath()), QString());

    Gnd.Foretagsnamn = QStringLiteral("Ny firma");
    {
        Transaction tx(plan.Conn());
        plan.AddHouse({.ID = QStringLiteral("A")});
        WritePlanHeader();
        tx.commit();
    }
    // A write through the transaction replaces the first record and keeps the appended tail.
    EXPECT_EQ(test::FileBytes(header), EncodePlanHeader(Gnd) + tail);
    EXPECT_EQ(HeaderOfAnotherDatabase(header, plan.DatabasePath()), QString());
    EXPECT_EQ(ReadPlanHeaderFile(header).Foretagsnamn.str(), QStringLiteral("Ny firma"));

    Gnd.Foretagsnamn = QStringLiteral("Tredje");
    // A direct file write also replaces only the first record.
    WritePlanHeaderFile(header, Gnd);
    EXPECT_EQ(test::FileBytes(header), EncodePlanHeader(Gnd) + tail);
}

} // namespace
} // namespace brumeo
