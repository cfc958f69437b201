#include "core/time/climatefiles.h"

#include "core/db/schemamodule.h"
#include "core/time/periods.h"
#include "platform/db/connection.h"
#include "tests/core/climate_fixture.h"
#include "tests/support/scriptedmessages.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::ClimateFolderFixture;
using test::ClimateStateGuard;
using test::WeeklyCsv;
using Kind = ClimateFileProblem::Kind;

QByteArray CsvBytes(const QStringList &lines)
{
    return ToCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// ---- Parsing -----------------------------------------------------------------

TEST(ClimateCsvParse, ReadsCoordinatesAndRowsWithDecimalCommas)
{
    QStringList lines = WeeklyCsv(3);
    lines.insert(4, QStringLiteral("0;9,9;9,9;9,9;9,9")); // period 0: skipped
    ClimateCsvContent c;
    ClimateFileProblem p;
    ASSERT_TRUE(ParseClimateCsv(CsvBytes(lines) + "\r\n\r\n", c, p)); // trailing blank lines
    EXPECT_DOUBLE_EQ(c.Lat, 55.7);
    EXPECT_DOUBLE_EQ(c.Long, 13.2);
    ASSERT_EQ(c.Rows.size(), 3u);
    EXPECT_EQ(c.Rows[1].Period, 2);
    EXPECT_FLOAT_EQ(c.Rows[1].YtterTemp, 2.0f);
    EXPECT_FLOAT_EQ(c.Rows[1].MedelMax, 2.5f);
    EXPECT_FLOAT_EQ(c.Rows[1].MedelMin, 1.5f);
    EXPECT_FLOAT_EQ(c.Rows[1].SolkWh, 20.0f);
    EXPECT_EQ(c.Rows[1].PerLgd, 7);
}

TEST(ClimateCsvParse, RefusesMalformedFilesNamingTheLine)
{
    struct Case {
        const char *name;
        QStringList lines;
        Kind what;
        int line;
        QString text;
    };
    QStringList decimalPointRow = WeeklyCsv(5);
    decimalPointRow[5] = QStringLiteral("3;3.5;4;2;30");
    QStringList shortRow = WeeklyCsv(5);
    shortRow[6] = QStringLiteral("4;4,0;4,5;3,5");
    QStringList gap = WeeklyCsv(5);
    gap[4] = QString();
    QStringList badPeriod = WeeklyCsv(2);
    badPeriod[3] = QStringLiteral("x;1;1;1;1");
    QStringList extraField = WeeklyCsv(2);
    extraField[4] += QStringLiteral(";7");
    const Case cases[] = {
        {"decimal point in line 1", WeeklyCsv(2, QStringLiteral("X;Lat;55.7;Long;13.2")),
         Kind::BadNumber, 1, QStringLiteral("55.7")},
        {"line 1 without fields",
         WeeklyCsv(2, QStringLiteral("LUND 55,7 13,2")),
         Kind::TooFewFields,
         1,
         {}},
        {"longitude beyond 40 characters",
         WeeklyCsv(2, QStringLiteral("X;Latitud i grader;55,7;Longitud i grader;13,2")),
         Kind::TooFewFields,
         1,
         {}},
        {"decimal point in a row", decimalPointRow, Kind::BadNumber, 6, QStringLiteral("3.5")},
        {"row with four fields", shortRow, Kind::TooFewFields, 7, {}},
        {"empty line among the rows", gap, Kind::EmptyLine, 5, {}},
        {"period not a number", badPeriod, Kind::BadNumber, 4, QStringLiteral("x")},
        {"a sixth field", extraField, Kind::BadNumber, 5, QStringLiteral("20;7")},
        {"398 rows", WeeklyCsv(398), Kind::TooManyRows, 401, {}},
        {"empty file", QStringList{}, Kind::TooFewFields, 1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClimateCsvContent content;
        ClimateFileProblem p;
        EXPECT_FALSE(
            ParseClimateCsv(c.lines.isEmpty() ? QByteArray() : CsvBytes(c.lines), content, p));
        EXPECT_EQ(p.What, c.what);
        EXPECT_EQ(p.Line, c.line);
        EXPECT_EQ(p.Text, c.text);
    }
    ClimateCsvContent full;
    ClimateFileProblem p;
    EXPECT_TRUE(ParseClimateCsv(CsvBytes(WeeklyCsv(MaxClimateRows)), full, p));
    EXPECT_EQ(full.Rows.size(), std::size_t(MaxClimateRows));
}

TEST(ClimatePttParse, ReadsTriplesAcrossLinesWithPointOrComma)
{
    const QByteArray bytes =
        "gammal fil\r\nrad 2\r\nrad 3\r\n 12 \r\n1 -1.5 31\r\n2 -2,5\r\n28.4 0 9 9\r\n"
        "3 0.5 30.5\r\n";
    ClimatePttContent c;
    ClimateFileProblem p;
    ASSERT_TRUE(ParseClimatePtt(bytes, c, p));
    EXPECT_EQ(c.PeriodsPerYear, 12);
    ASSERT_EQ(c.Rows.size(), 3u);
    EXPECT_DOUBLE_EQ(c.Rows[0].Temp, -1.5);
    EXPECT_EQ(c.Rows[0].PerLgd, 31);
    EXPECT_DOUBLE_EQ(c.Rows[1].Temp, -2.5);
    EXPECT_EQ(c.Rows[1].PerLgd, 28);
    EXPECT_EQ(c.Rows[2].Period, 3);
    EXPECT_EQ(c.Rows[2].PerLgd, 30); // 30.5 rounds half to even

    struct Case {
        const char *name;
        QByteArray bytes;
        Kind what;
        int line;
    };
    const Case bad[] = {
        {"no periods line", "a\r\nb\r\nc\r\n", Kind::MissingValue, 4},
        {"periods not a number", "a\r\nb\r\nc\r\nx\r\n", Kind::BadNumber, 4},
        {"row cut short", "a\r\nb\r\nc\r\n12\r\n1 2 3\r\n2 4\r\n", Kind::MissingValue, 6},
        {"temperature not a number", "a\r\nb\r\nc\r\n12\r\n1 2 3\r\n2 x 3\r\n", Kind::BadNumber, 6},
        {"huge length", "a\r\nb\r\nc\r\n12\r\n1 2 1e9\r\n", Kind::BadNumber, 5},
    };
    for (const Case &c : bad) {
        SCOPED_TRACE(c.name);
        ClimatePttContent content;
        EXPECT_FALSE(ParseClimatePtt(c.bytes, content, p));
        EXPECT_EQ(p.What, c.what);
        EXPECT_EQ(p.Line, c.line);
    }
    QByteArray many = "a\r\nb\r\nc\r\n12\r\n";
    for (int i = 1; i <= 398; ++i)
        many += QByteArray::number(i) + " 1.0 7\r\n";
    EXPECT_FALSE(ParseClimatePtt(many, c, p));
    EXPECT_EQ(p.What, Kind::TooManyRows);
    EXPECT_EQ(p.Line, 402);
}

// ---- Reading into the tables ----------------------------------------------------

class ClimateReadTest : public ::testing::Test {
protected:
    ClimateStateGuard guard;
    ClimateFolderFixture folder;
    test::ScriptedMessages messages;
};

TEST_F(ClimateReadTest, CsvFillsTheTableWithAnEndRowAndTakesThePeriodsPerYear)
{
    folder.write(QStringLiteral("ORT.CSV"), WeeklyCsv(52));
    Gnd.PeriodsPerYear = 0;
    GlobSettings.PeriodsPerYear = 53;
    ClimateTable[53].YtterTemp = 99; // left over from an earlier, longer file
    double lat = 0, lon = 0;
    ASSERT_TRUE(ReadClimateCsv(folder.programDir(), QStringLiteral(" ORT "), lat, lon));
    EXPECT_EQ(messages.Count(), 0);
    EXPECT_DOUBLE_EQ(lat, 55.7);
    EXPECT_DOUBLE_EQ(lon, 13.2);
    EXPECT_EQ(Gnd.GN[kGNClimate].N, 53);
    EXPECT_EQ(Gnd.PeriodsPerYear, 53);
    EXPECT_FLOAT_EQ(ClimateTable[52].SolkWh, 520.0f);
    EXPECT_EQ(ClimateTable[53].Period, 0);
    EXPECT_FLOAT_EQ(ClimateTable[53].YtterTemp, 0.0f);
    EXPECT_EQ(ClimateTable[53].PerLgd, 0);
}

TEST_F(ClimateReadTest, RefusedFilesChangeNothingAndNameFileAndLine)
{
    folder.write(QStringLiteral("GOOD.CSV"), WeeklyCsv(53));
    double lat = 1, lon = 2;
    ASSERT_TRUE(ReadClimateCsv(folder.programDir(), QStringLiteral("GOOD"), lat, lon));
    Gnd.PeriodsPerYear = 0;
    const auto tableBefore = ClimateTable;
    auto sameTable = [&] {
        for (int r = ClimateTable.low(); r <= ClimateTable.high(); ++r) {
            const ClimateRowType &a = ClimateTable[r], &b = tableBefore[r];
            if (a.Period != b.Period || a.YtterTemp != b.YtterTemp || a.MedelMax != b.MedelMax
                || a.MedelMin != b.MedelMin || a.SolkWh != b.SolkWh || a.PerLgd != b.PerLgd)
                return false;
        }
        return true;
    };
    const GNTyp countBefore = Gnd.GN[kGNClimate];

    QStringList bad = WeeklyCsv(10);
    bad[8] = QStringLiteral("6;6,0;6.5;5,5;60");
    folder.write(QStringLiteral("BAD.CSV"), bad);
    folder.write(QStringLiteral("LONG.CSV"), WeeklyCsv(400));
    QStringList wide = WeeklyCsv(10);
    // A bad field of most of what a climate file may hold.
    wide[5] = QStringLiteral("3;") + QString(900 * 1024, u'9') + QStringLiteral("x;1;1;1");
    folder.write(QStringLiteral("WIDE.CSV"), wide);
    folder.writeBytes(QStringLiteral("HUGE.CSV"), QByteArray(kClimateFileLimit + 1, '\n'));
    struct Case {
        QString name;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("BAD"), QStringLiteral("Problem med temperaturfil BAD.CSV\nRad 9: \"6.5\" "
                                               "är inget giltigt tal (decimalkomma).")},
        {QStringLiteral("LONG"),
         QStringLiteral("Problem med temperaturfil LONG.CSV\nRad 401: fler än 397 rader.")},
        {QStringLiteral("WIDE"),
         QStringLiteral("Problem med temperaturfil WIDE.CSV\nRad 6: \"") + QString(40, u'9')
             + QStringLiteral("...\" är inget giltigt tal (decimalkomma).")},
        {QStringLiteral("HUGE"), QStringLiteral("Problem med temperaturfil HUGE.CSV\nFilen är "
                                                "större än 1048576 byte, mer än en klimatfil "
                                                "någonsin håller.")},
        {QStringLiteral("SAKNAS"),
         QStringLiteral(
             "Problem med temperaturfil SAKNAS.CSV\nFilen saknas eller kan inte läsas.")},
        {QStringLiteral("../GOOD"),
         QStringLiteral(
             "Problem med temperaturfil ../GOOD.CSV\nNamnet får inte innehålla någon mapp.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        messages.Clear();
        lat = lon = 7;
        EXPECT_FALSE(ReadClimateCsv(folder.programDir(), c.name, lat, lon));
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_EQ(messages.Last().text, c.expected);
        EXPECT_EQ(lat, 7);
        EXPECT_EQ(Gnd.PeriodsPerYear, 0);
        EXPECT_EQ(Gnd.GN[kGNClimate].N, countBefore.N);
        EXPECT_TRUE(sameTable());
    }
}

TEST_F(ClimateReadTest, EightBlanksEmptyTheTableAndAnEmptyNameDoesNothing)
{
    folder.write(QStringLiteral("ORT.CSV"), WeeklyCsv(52));
    double lat = 0, lon = 0;
    ASSERT_TRUE(ReadClimateCsv(folder.programDir(), QStringLiteral("ORT"), lat, lon));
    ASSERT_TRUE(ReadClimateCsv(folder.programDir(), QString(), lat, lon));
    EXPECT_EQ(Gnd.GN[kGNClimate].N, 53);
    EXPECT_FLOAT_EQ(ClimateTable[1].YtterTemp, 1.0f);
    ASSERT_TRUE(ReadClimateCsv(folder.programDir(), QStringLiteral("        "), lat, lon));
    EXPECT_EQ(Gnd.GN[kGNClimate].N, 1);
    EXPECT_EQ(Gnd.GN[kGNClimate].L, 1);
    EXPECT_FLOAT_EQ(ClimateTable[1].YtterTemp, 0.0f);
    EXPECT_FLOAT_EQ(ClimateTable[30].SolkWh, 0.0f);
    EXPECT_EQ(messages.Count(), 0);
}

TEST_F(ClimateReadTest, PttSetsThePeriodsPerYearThenReadsLund)
{
    folder.writeBytes(QStringLiteral("GAMMAL.PTT"), "a\r\nb\r\nc\r\n12\r\n1 -3,5 31 2 -2.5 28\r\n");
    folder.write(QStringLiteral("LUND.csv"), WeeklyCsv(52)); // either case of the extension
    Gnd.PeriodsPerYear = 0;
    ASSERT_TRUE(ReadClimatePtt(folder.programDir(), QStringLiteral("GAMMAL")));
    EXPECT_EQ(Gnd.PeriodsPerYear, 12);
    EXPECT_EQ(Gnd.GN[kGNClimate].N, 53); // the count belongs to the ".CSV" table again
    EXPECT_EQ(messages.Count(), 0);

    // A refused older file leaves everything, the periods per year included.
    folder.writeBytes(QStringLiteral("TRASIG.PTT"), "a\r\nb\r\nc\r\n53\r\n1 x 7\r\n");
    EXPECT_FALSE(ReadClimatePtt(folder.programDir(), QStringLiteral("TRASIG")));
    EXPECT_EQ(Gnd.PeriodsPerYear, 12);
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_TRUE(messages.Last().text.startsWith(
        QStringLiteral("Problem med temperaturfil TRASIG.PTT\nRad 5")));
}

// An older file may give only periods per year a plan can have: the
// monthly kind of the oldest plans (124), which no period routine knows
// and no plan header holds, is refused before anything is taken from it.
TEST_F(ClimateReadTest, PttOfAKindNoPlanHasIsRefusedBeforeAnythingIsTaken)
{
    folder.write(QStringLiteral("LUND.CSV"), WeeklyCsv(52));
    for (const char *perYear : {"124", "52", "0"}) {
        SCOPED_TRACE(perYear);
        folder.writeBytes(QStringLiteral("GAMMAL.PTT"),
                          QByteArray("a\r\nb\r\nc\r\n") + perYear + "\r\n1 -3 31\r\n");
        Gnd.PeriodsPerYear = 0;
        const int before = messages.Count();
        EXPECT_FALSE(ReadClimatePtt(folder.programDir(), QStringLiteral("GAMMAL")));
        EXPECT_EQ(Gnd.PeriodsPerYear, 0);
        ASSERT_EQ(messages.Count(), before + 1);
        EXPECT_EQ(messages.Last().text,
                  QStringLiteral("Problem med temperaturfil GAMMAL.PTT\nRad 4: %1 "
                                 "planeringsperioder per år kan ingen plan ha: en plan har 12 "
                                 "(månader), 53 (veckor) eller 366 (dagar).")
                      .arg(QString::fromLatin1(perYear)));
    }
}

TEST_F(ClimateReadTest, InstalledClimateFilesAreListedAndReadable)
{
    const QString programDir = test::sourceDataDir();
    const QStringList names = ClimateFileNames(programDir);
    EXPECT_TRUE(names.contains(QStringLiteral("LUND53")));
    EXPECT_TRUE(names.contains(QStringLiteral("LUND")));
    EXPECT_GE(names.size(), 3);
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        double lat = 0, lon = 0;
        ASSERT_TRUE(ReadClimateCsv(programDir, name, lat, lon));
        EXPECT_GT(lat, 55.0);
        EXPECT_LT(lat, 70.0);
        const int rows = Gnd.GN[kGNClimate].N - 1;
        EXPECT_TRUE(rows == 52 || rows == 53);
        for (int r = 1; r <= rows; ++r) {
            const ClimateRowType &row = ClimateTable[r];
            EXPECT_EQ(row.Period, r);
            EXPECT_LE(row.MedelMin, row.YtterTemp);
            EXPECT_LE(row.YtterTemp, row.MedelMax);
            EXPECT_GE(row.SolkWh, 0.0f);
        }
        // Midsummer is warmer and sunnier than midwinter.
        EXPECT_GT(ClimateTable[28].YtterTemp, ClimateTable[3].YtterTemp + 10);
        EXPECT_GT(ClimateTable[25].SolkWh, 5 * ClimateTable[2].SolkWh);
    }
    EXPECT_EQ(messages.Count(), 0);
}

// ---- Periods of the time axis -------------------------------------------------------

class ClimateTemplateTest : public ClimateReadTest {
protected:
    void SetUp() override
    {
        folder.write(QStringLiteral("ORT.CSV"), WeeklyCsv(52));
        double lat = 0, lon = 0;
        ASSERT_TRUE(ReadClimateCsv(folder.programDir(), QStringLiteral("ORT"), lat, lon));
    }
    static int Code(int year, int period) { return (year << 16) + period; }
};

TEST_F(ClimateTemplateTest, WalksThePeriodsOfEachKind)
{
    struct Case {
        const char *name;
        int perYear;
        int start;
        int n;
        int w;
        int m;
        float temp; // YtterTemp: the week's number in the fixture file
        int perLgd;
    };
    const Case cases[] = {
        {"week itself", 53, Code(2011, 5), 1, Code(2011, 5), Code(2011, 2), 5, 7},
        {"after the last week of 2027 (52 weeks)", 53, Code(2027, 52), 2, Code(2028, 1),
         Code(2028, 1), 1, 7},
        // A file of 52 weeks: week 53 lies between its weeks 52 and 1.
        {"week 53 of 2026", 53, Code(2026, 52), 2, Code(2026, 53), Code(2026, 12), 26.5f, 7},
        {"week 53 of 2020 (a leap year)", 53, Code(2020, 52), 2, Code(2020, 53), Code(2020, 12),
         26.5f, 7},
        {"many weeks ahead", 53, Code(2019, 50), 60, Code(2021, 4), Code(2021, 1), 4, 7},
        {"January: weeks 1-4", 12, Code(2011, 1), 1, Code(2011, 1), Code(2011, 1), 2.5f, 31},
        {"February seven years on", 12, Code(2011, 12), 75, Code(2018, 2), Code(2018, 2), 6.5f, 28},
        {"February 2024", 12, Code(2023, 12), 3, Code(2024, 2), Code(2024, 2), 6.5f, 29},
        {"December: the file's weeks 49-52", 12, Code(2026, 12), 1, Code(2026, 12), Code(2026, 12),
         (49 + 50 + 51 + 52) / 4.0f, 31},
        {"day 7 takes row 2", 366, Code(2025, 7), 1, Code(2025, 7), Code(2025, 1), 2, 1},
        {"day 60 of 2025 is 1 March, row 9", 366, Code(2025, 59), 2, Code(2025, 60), Code(2025, 3),
         9, 1},
        {"day 60 of 2024 is 29 February, row 9", 366, Code(2024, 60), 1, Code(2024, 60),
         Code(2024, 2), 9, 1},
        {"after day 365 of 2025", 366, Code(2025, 365), 2, Code(2026, 1), Code(2026, 1), 1, 1},
        // Days 28-31 December are days 364-366 of the climate calendar:
        // the week after week 52.
        {"28 December 2026", 366, Code(2026, 362), 1, Code(2026, 362), Code(2026, 12), 52, 1},
        {"29 December 2026", 366, Code(2026, 363), 1, Code(2026, 363), Code(2026, 12), 26.5f, 1},
        {"31 December 2024", 366, Code(2024, 366), 1, Code(2024, 366), Code(2024, 12), 26.5f, 1},
        {"period 0 counts as the first", 53, Code(2011, 0), 1, Code(2011, 1), Code(2011, 1), 1, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Gnd.PeriodsPerYear = static_cast<std::uint16_t>(c.perYear);
        ASSERT_TRUE(FillTidRowTemplate(c.start, static_cast<std::uint16_t>(c.n)));
        EXPECT_EQ(TidRowTemplate.W, c.w);
        EXPECT_EQ(TidRowTemplate.M, c.m);
        EXPECT_FLOAT_EQ(TidRowTemplate.YtterTemp, c.temp);
        EXPECT_EQ(TidRowTemplate.PerLgd, c.perLgd);
        EXPECT_EQ(TidRowTemplate.TomBransle, 0.0f);
    }
}

// A file that has a week 53 gives it as it stands, to week, day and
// December alike.
TEST_F(ClimateTemplateTest, AFileWithWeek53GivesItsOwnRow)
{
    folder.write(QStringLiteral("ORT53.CSV"), WeeklyCsv(53));
    double lat = 0, lon = 0;
    ASSERT_TRUE(ReadClimateCsv(folder.programDir(), QStringLiteral("ORT53"), lat, lon));
    const struct {
        int perYear;
        int code;
        float temp;
        int perLgd;
    } cases[] = {
        {53, Code(2026, 53), 53, 7},
        {366, Code(2026, 363), 53, 1},
        {12, Code(2026, 12), (49 + 50 + 51 + 52 + 53) / 5.0f, 31},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.perYear);
        Gnd.PeriodsPerYear = static_cast<std::uint16_t>(c.perYear);
        ASSERT_TRUE(FillTidRowTemplate(c.code, 1));
        EXPECT_FLOAT_EQ(TidRowTemplate.YtterTemp, c.temp);
        EXPECT_EQ(TidRowTemplate.PerLgd, c.perLgd);
    }
    // Emptied on purpose: no climate, week 53 included.
    ResetClimateTable();
    EXPECT_EQ(ClimateOfWeek(53).PerLgd, 0);
    EXPECT_FLOAT_EQ(ClimateOfWeek(53).YtterTemp, 0.0f);
}

// A new weekly axis is made period by period, each from the one before; its
// weeks must be the ISO weeks the period routines give a date, or a date in
// a 53-week year lands on no slot.
TEST_F(ClimateTemplateTest, NewWeeklyAxisHoldsTheWeekOfEveryDate)
{
    Gnd.PeriodsPerYear = 53;
    QStringList week53;
    int code = Code(2025, 1);
    ASSERT_TRUE(FillTidRowTemplate(code, 1));
    for (QDate thursday(2025, 1, 2); thursday.year() <= 2040; thursday = thursday.addDays(7)) {
        ASSERT_EQ(PeriodCodeToText(TidRowTemplate.W), DatePeriodText(thursday, 53))
            << thursday.toString().toStdString();
        if ((TidRowTemplate.W & 0xFFFF) == 53)
            week53 << PeriodCodeToText(TidRowTemplate.W);
        code = TidRowTemplate.W;
        ASSERT_TRUE(FillTidRowTemplate(code, 2));
    }
    EXPECT_EQ(week53, (QStringList{"2026-053", "2032-053", "2037-053"}));
    // Years up to 2020 count as before.
    for (int year = 1992; year <= 2020; ++year) {
        const bool long_ = year == 1992 || year == 1998 || year == 2004 || year == 2009
                           || year == 2015 || year == 2020;
        ASSERT_TRUE(FillTidRowTemplate(Code(year, 52), 2));
        EXPECT_EQ(TidRowTemplate.W, long_ ? Code(year, 53) : Code(year + 1, 1)) << year;
    }
}

TEST_F(ClimateTemplateTest, MonthsAverageAllFourValuesAndOtherKindsFillNothing)
{
    Gnd.PeriodsPerYear = 12;
    ASSERT_TRUE(FillTidRowTemplate(Code(2011, 6), 1)); // June: weeks 22-26
    EXPECT_FLOAT_EQ(TidRowTemplate.YtterTemp, 24.0f);
    EXPECT_FLOAT_EQ(TidRowTemplate.MedelMax, 24.5f);
    EXPECT_FLOAT_EQ(TidRowTemplate.MedelMin, 23.5f);
    EXPECT_FLOAT_EQ(TidRowTemplate.SolkWh, 240.0f);
    EXPECT_FLOAT_EQ(ClimateAverage(5, 4, 1), 0.0f);

    for (int perYear : {0, 52, 124, 365}) {
        Gnd.PeriodsPerYear = static_cast<std::uint16_t>(perYear);
        TidRowTemplate.W = 123;
        EXPECT_FALSE(FillTidRowTemplate(Code(2011, 1), 1));
        EXPECT_EQ(TidRowTemplate.W, 0);
    }
    Gnd.PeriodsPerYear = 53;
    EXPECT_FALSE(FillTidRowTemplate(Code(2011, 1), 0));
}

TEST_F(ClimateTemplateTest, RewritesTheClimateColumnsOfTheWholeAxis)
{
    test::TempDir dbDir;
    Connection conn;
    conn.open(dbDir.file(QStringLiteral("plan.mdb")), Connection::OpenMode::Create);
    TDataModule2 dm(conn);
    dm.CreateTableTidaxel();
    for (int w = 50; w <= 56; ++w) {
        const int year = w <= 52 ? 2011 : 2012, week = w <= 52 ? w : w - 52;
        conn.execute(
            QStringLiteral(
                "INSERT INTO TidAxel (W, TmSW, M, YtterTemp, SolkWh) VALUES (?, ?, 0, 99, 99)"),
            {Code(year, week),
             QStringLiteral("%1-%2").arg(year).arg(week, 3, 10, QLatin1Char('0'))});
    }
    Gnd.PeriodsPerYear = 53;
    QStringList shown;
    RewriteAxisClimate(conn, [&](const QString &t) { shown << t; });
    EXPECT_EQ(shown.first(), QStringLiteral("2011-050"));
    EXPECT_EQ(shown.size(), 7);
    EXPECT_DOUBLE_EQ(
        conn.queryValue(QStringLiteral("SELECT YtterTemp FROM TidAxel WHERE TmSW='2011-051'"))
            .toDouble(),
        51);
    EXPECT_DOUBLE_EQ(
        conn.queryValue(QStringLiteral("SELECT SolkWh FROM TidAxel WHERE TmSW='2012-003'"))
            .toDouble(),
        30);
    EXPECT_DOUBLE_EQ(
        conn.queryValue(QStringLiteral("SELECT MedelMin FROM TidAxel WHERE TmSW='2012-004'"))
            .toDouble(),
        3.5);

    Gnd.PeriodsPerYear = 124; // no rule for this kind: nothing changes
    conn.execute(QStringLiteral("UPDATE TidAxel SET YtterTemp = 99"));
    RewriteAxisClimate(conn, {});
    EXPECT_EQ(conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM TidAxel WHERE YtterTemp = 99"))
                  .toInt(),
              7);
}

} // namespace
} // namespace brumeo
