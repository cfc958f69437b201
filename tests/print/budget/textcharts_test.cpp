// The labour and fuel charts: the row texts by table, the scales, the
// temperature characters, whole documents on a small plan and the fuel
// file byte for byte.

#include "print/budget/fuelchart.h"
#include "print/budget/labourchart.h"
#include "print/budget/textchart.h"

#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/silentabort.h"
#include "print/printoutentries.h"
#include "tests/print/printchecks.h"
#include "tests/print/printfixture.h"
#include "tests/support/fulldisk.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace brumeo {
namespace {

// The chart's glyphs as strings, so expected rows can be built by concatenation.
const QString X = QString(ChartCross);
const QString V = QString(ChartVertical);
const QString Dot = QString(ChartDot);

// The rows of the printed chart, with its fixed blanks as plain ones.
QStringList ChartRowsOf(const test::PrintFixture &f)
{
    QStringList rows;
    for (const PrintPage &page : f.recorder->Document()->pages)
        for (QString row : test::CellRows(page))
            rows << row.replace(QChar(0xA0), u' ');
    return rows;
}

// n copies of s, for the runs of columns in expected rows.
QString Rep(const char *s, int n)
{
    return QString(QLatin1String(s)).repeated(n);
}

TEST(LabourChart, RowShowsNeedAgainstStaffAndOwnLabour)
{
    test::SwedishFormatGuard swedish;
    // k is the period's index: a cross starts rows 0 and 4 and a vertical bar the others. scale is
    // columns per hour. After the A, E and T runs, a dot marks where the permanent staff ends and
    // another where own labour ends.
    struct Case {
        const char *what;
        int k;
        double scale, fast, eget, need;
        QString row;
    } cases[] = {
        {"no labour", 0, 2, 0, 0, 0, X + "  0"},
        {"no labour, other week", 1, 2, 0, 0, 0, V + "  0"},
        {"need below permanent staff", 2, 1, 10, 5, 4,
         V + "AAAA" + Rep(" ", 5) + Dot + Rep(" ", 4) + Dot + "  4"},
        {"need above both", 4, 1, 10, 5, 20, X + Rep("A", 10) + Rep("E", 5) + Rep("T", 5) + "  20"},
        {"no permanent staff", 3, 1, 0, 5, 3, V + "EEE " + Dot + "  3"},
        {"columns round half to even", 1, 0.5, 5, 3, 5, V + "AA " + Dot + "  5"},
    };
    // In the third case 4 hours fill AAAA and the dots fall at columns 10 (fast) and 15 (fast +
    // own). In the last, half a column an hour puts 5 hours at 2.5 and 8 at 4, so the run ends at
    // 2 and the dot at 4.
    for (const Case &c : cases)
        EXPECT_EQ(LabourRowText(c.k, c.scale, c.fast, c.eget, c.need), c.row) << c.what;
}

TEST(LabourChart, FullScaleIsTheNextMultipleOfSixtyAboveTheLargest)
{
    // The top lies strictly above the largest value, so 120 goes to 180.
    EXPECT_EQ(LabourChartTop(0), 60);
    EXPECT_EQ(LabourChartTop(119.5), 120);
    EXPECT_EQ(LabourChartTop(120), 180);
}

TEST(FuelChart, TemperatureCharactersByWholeDegreesTowardsZero)
{
    // Degrees are truncated towards zero (1.9 and -1.9 give 1 and -1). A .. Z stand for 1 .. 26
    // and a .. z for -1 .. -26, and anything beyond is held at Z or z.
    const std::pair<double, char> cases[] = {{0.4, '0'},  {-0.4, '0'}, {1.9, 'A'}, {-1.9, 'a'},
                                             {-1, 'a'},   {26.9, 'Z'}, {-26, 'z'}, {31, 'Z'},
                                             {-40, 'z'}};
    for (const auto &[t, glyph] : cases)
        EXPECT_EQ(TemperatureGlyph(t), QLatin1Char(glyph)) << t;
}

TEST(FuelChart, ScaleAndFileName)
{
    // Like the labour top, the fuel top is the next multiple of 5 strictly above, so 5 goes to 10.
    // The fuel file sits beside the plan with .csv as its suffix.
    EXPECT_EQ(FuelChartTop(0), 5);
    EXPECT_EQ(FuelChartTop(4.9), 5);
    EXPECT_EQ(FuelChartTop(5), 10);
    EXPECT_EQ(FuelCsvPath(QStringLiteral("/plans/Firma.teu")), QStringLiteral("/plans/Firma.csv"));
}

// The fixture's plan: periods 2011-010 .. 2011-029 (time-axis slots 10 ..
// 29), the time axis set in memory as the budget leaves it.
class TextCharts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Slots 1 .. 59 are cleared so nothing from another test shows; every week gets 10 degrees
        // unless a test sets its own.
        for (int i = 1; i < 60; ++i) {
            TimeAxisType &t = TimeAxis[i];
            t.EgetArbete = t.FastArbete = t.Arbete = 0;
            t.Bransle = t.TomBransle = 0;
            t.YtterTemp = 10;
        }
    }

    // Week 0 is slot 10, the plan's first period.
    TimeAxisType &Week(int k) { return TimeAxis[10 + k]; }

    QStringList ChartRows() const { return ChartRowsOf(f); }

    void ExpectNothingCut() const
    {
        const QStringList cut = test::CutTexts(*f.recorder->Document());
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    }

    test::SwedishFormatGuard swedish;
    test::PrintFixture f;
};

TEST_F(TextCharts, LabourChartRowsScaleAndLegend)
{
    // Week 0 needs more than its staff and own labour together, week 1 less than its staff alone.
    Week(0).FastArbete = 600;
    Week(0).EgetArbete = 300;
    Week(0).Arbete = 1000;
    Week(1).FastArbete = 50;
    Week(1).EgetArbete = 20;
    Week(1).Arbete = 30;
    ArbetsPlot(*f.form, 0, true);
    ExpectNothingCut();
    const QStringList rows = ChartRows();

    EXPECT_TRUE(rows.contains("Vecka | 170 | 340 | 510 | 680 | 850"))
        << "full scale 1020 hours in sixths";
    // The axis row appears twice among the chart rows.
    EXPECT_EQ(rows.filter(ChartAxis(6, 20)).size(), 2);
    // 1020 hours on 120 columns: 600 -> 71 (70.6), 900 -> 106, 1000 -> 118.
    EXPECT_TRUE(rows.contains("11010 | " + X + Rep("A", 71) + Rep("E", 35) + Rep("T", 12) + "  1000"));
    EXPECT_TRUE(rows.contains(V + "AAAA " + Dot + " " + Dot + "  30")) << "no label in week 1";
    EXPECT_TRUE(rows.contains("11014 | " + X + "  0"));
    EXPECT_EQ(rows.filter(QRegularExpression("^(" + X + "|" + V + "|11\\d\\d\\d)")).size(), 22)
        << "one row per planning period and the two axes";

    // The legend sums both weeks: need 1000 + 30 = 1030, staff 600 + 50 = 650 and own 300 + 20 =
    // 320. Temporary labour is only week 0's 1000 − 900 = 100, and the total is 650 + 320 + 100 =
    // 1070.
    EXPECT_TRUE(rows.contains("Behov av arbete enligt modellen | 1 030 |  timmar"));
    EXPECT_TRUE(rows.contains("A | Fast anställdas arbete | 650 |  timmar"));
    EXPECT_TRUE(rows.contains("E | Eget arbete | 320 |  timmar"));
    EXPECT_TRUE(rows.contains("T | Tillfälligt anställdas arbete | 100 |  timmar"))
        << "only the shortfall of week 0";
    EXPECT_TRUE(rows.contains("TOTALT | 1 070 |  timmar"));
}

TEST_F(TextCharts, FuelChartBarsTellTemperatureAndEmptyArea)
{
    test::ScriptedMessages messages;
    GndType &g = Gnd;
    g.Energiinnehall = 10;
    g.Verkningsgrad = 50; // a unit of fuel gives 5 MWh
    g.Bransleenhet = QStringLiteral("m3");
    // Three periods, so the file below has three rows.
    g.PlanLength = 3;
    Week(0).Bransle = 10; // 2 units
    Week(0).TomBransle = 5; // 1 unit
    Week(0).YtterTemp = 1.9f;
    Week(1).TomBransle = 2.5; // empty area only
    Week(1).YtterTemp = -1.9f;
    BranslePlot(*f.form, 0, true, true);
    ExpectNothingCut();
    const QStringList rows = ChartRows();

    // Full scale is FuelChartTop(3) = 5 units. The 1.9 degrees truncate to A, Bransle's 2 units
    // fill 40 columns and TomBransle's 1 unit fills 20 stars.
    EXPECT_TRUE(rows.contains("Vecka | 1 | 2 | 3 | 4 | 5"));
    EXPECT_TRUE(rows.contains("11010 | " + X + Rep("A", 40) + Rep("*", 20) + "  3,000"))
        << "20 columns a unit, the temperature's character, then stars";
    // Week 1's 2.5 MWh of empty area is half a unit, 10 stars; week 2 has no fuel.
    EXPECT_TRUE(rows.contains(V + Rep("*", 10) + "  0,500"));
    EXPECT_TRUE(rows.contains(V + "  0,000"));
    // 3 units in week 0 and 0.5 in week 1 give 3,5 m3, of which 1 + 0.5 are for empty areas.
    EXPECT_TRUE(rows.contains(
        "Markeringarna anger bränsleåtgång resp. vacka | 3,5  m3  förbrukas under perioden"));
    EXPECT_TRUE(rows.contains(
        "Stjärna (*) markerar bränsleåtgång för tomma ytor | varav 1,5  m3  för tomma ytor"));
    EXPECT_TRUE(rows.contains("0 = ±0"));
    EXPECT_TRUE(rows.contains("a = -1 | b = -2 | c = -3 | d = -4 | e = -5 | f = -6 | g = -7 | "
                              "h = -8 | i = -9 | j = -10 | k = -11 | l = -12 | m = -13"));

    // The file columns are units, MWh net (Bransle + TomBransle, 15 in week 0) and MWh gross (net
    // over the 50 % efficiency, 30), and each row ends with CR LF.
    const QString path = FuelCsvPath(PlanFile);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Vecka;volym;MWh netto;MWh brutto;\r\n"
                                         "11010;3,000;15,000;30,000;\r\n"
                                         "11011;0,500;2,500;5,000;\r\n"
                                         "11012;0,000;0,000;0,000;\r\n"));
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, "Bränsleberäkningen har skrivits till filen " + path);
}

// The box after the fuel file is written speaks the program's language.
TEST_F(TextCharts, FuelFileWrittenIsToldInEnglishToo)
{
    test::ScriptedMessages messages;
    Gnd.Energiinnehall = 10;
    Gnd.Verkningsgrad = 50;
    // The language flag is global, so it is set back right after the printout for the tests that
    // follow.
    GlobSettings.EngelskText = true;
    BranslePlot(*f.form, 0, true, true);
    GlobSettings.EngelskText = false;
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text,
              "The fuel calculation has been written to the file " + FuelCsvPath(PlanFile));
}

// A large firm's labour in hours, and fuel counted in kWh, pass ten
// million: every figure is written whole, never in an exponent form.
TEST_F(TextCharts, ChartsWriteFiguresOfMillionsWhole)
{
    test::ScriptedMessages messages;
    GndType &g = Gnd;
    g.PlanLength = 3;
    // With no staff, all 12 345 678 hours count as temporary labour.
    Week(0).Arbete = 12345678;
    ArbetsPlot(*f.form, 0, true);
    ExpectNothingCut();
    QStringList rows = ChartRows();
    EXPECT_EQ(rows.filter(QRegularExpression("^11010 \\| .*  12345678$")).size(), 1)
        << rows.join('\n').toStdString();
    EXPECT_TRUE(rows.contains("Behov av arbete enligt modellen | 12 345 678 |  timmar"));
    EXPECT_TRUE(rows.contains("T | Tillfälligt anställdas arbete | 12 345 678 |  timmar"));
    f.form->VPEngine1.CloseDoc();

    g.Energiinnehall = 0.001; // MWh in one kWh
    g.Verkningsgrad = 100;
    g.Bransleenhet = QStringLiteral("kWh");
    Week(0).Bransle = 12000;   // MWh
    Week(1).Bransle = 3456.75; // MWh
    BranslePlot(*f.form, 0, true, false);
    ExpectNothingCut();
    rows = ChartRows();
    EXPECT_EQ(rows.filter(QRegularExpression("^11010 \\| .*  12000000,000$")).size(), 1)
        << rows.join('\n').toStdString();
    EXPECT_EQ(rows.filter(QRegularExpression("  3456750,000$")).size(), 1);
    // 12 000 000 + 3 456 750 kWh make the period's total.
    EXPECT_EQ(rows.filter("| 15 456 750,0  kWh  förbrukas under perioden").size(), 1);
    // No figure carries an exponent such as 1E7.
    EXPECT_TRUE(rows.filter(QRegularExpression("\\dE\\d")).isEmpty());
}

// Started from its menu while the plan has two batches and the area
// planning is not done, the budget refuses: the chart is neither drawn nor
// written from what an earlier budget left; the budget's refusal is all
// that is said.
TEST_F(TextCharts, FuelChartRefusedByTheBudgetDrawsAndWritesNothing)
{
    // Two batches with the area-planning flag cleared is a plan the budget refuses; the header is
    // written so that the plan read holds them.
    f.plan.AddCrop({.IDK = QStringLiteral("K")});
    for (int start : {20, 30})
        f.plan.AddBatch({.IDK = QStringLiteral("K"),
                         .TmSStart = TimeAxis[start].TmSW,
                         .TmSSlut = TimeAxis[start + 5].TmSW,
                         .Antal = 1,
                         .RowTimes = {TimeAxis[start].TmSW}});
    Gnd.GN[kGNBatches].N = 2;
    ClearCalcFlag(kAreaPlanDone);
    f.plan.WriteHeader();
    Week(0).Bransle = 10; // what an earlier budget left
    test::ScriptedMessages messages;
    PrintoutCall call;
    call.PrSetup = true;
    // The refusal leaves through RunPrintout as SilentAbort, after one message and before any file
    // or text is written.
    EXPECT_THROW(f.form->RunPrintout([&] { StartOf(Printout::FuelChart).entry(*f.form, call); }),
                 SilentAbort);
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, QStringLiteral("Definiera hus och antal först!"));
    EXPECT_FALSE(QFile::exists(FuelCsvPath(PlanFile)));
    EXPECT_TRUE(f.recorder->Texts().isEmpty());
}

TEST_F(TextCharts, FuelFileThatCannotBeWrittenIsReportedAndThePrintoutStands)
{
    test::ScriptedMessages messages;
    Gnd.Energiinnehall = 10;
    Gnd.Verkningsgrad = 90;
    const QString path = FuelCsvPath(PlanFile);
    // A folder in the file's place keeps the file from being opened for writing.
    ASSERT_TRUE(QDir().mkpath(path)) << "a folder where the file should go";
    BranslePlot(*f.form, 0, true, true);
    EXPECT_TRUE(f.form->VPEngine1.IsOpen()) << "the preview stays";
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_TRUE(messages.Last().text.contains(QDir::toNativeSeparators(path)));
    EXPECT_FALSE(messages.Last().text.startsWith("Bränsleberäkningen har skrivits"));
    // QDir::Files leaves out the folder named like the file, so only a leftover file matching
    // *.csv* would be listed.
    EXPECT_TRUE(QDir(QFileInfo(path).path()).entryList({"*.csv*"}, QDir::Files).isEmpty())
        << "no partial file is left";
}

TEST_F(TextCharts, FuelFileOnAFullDiskStaysAsItWasAndIsTold)
{
    test::ScriptedMessages messages;
    Gnd.Energiinnehall = 10;
    Gnd.Verkningsgrad = 90;
    const QString path = FuelCsvPath(PlanFile);
    // Each moment of a simulated full disk is tried on its own. The old file is recorded first,
    // and the simulated disk ends with its scope before the checks. The preview is closed so the
    // next round starts a new document.
    for (const test::FullDiskMoment &moment : test::FullDiskMoments()) {
        SCOPED_TRACE(moment.name);
        const test::OldFiles old({path});
        messages.Clear();
        {
            const SimulatedFullDisk disk(moment.failing, moment.room);
            BranslePlot(*f.form, 0, true, true);
        }
        f.form->VPEngine1.CloseDoc(); // the preview of this printout
        EXPECT_TRUE(old.Unchanged());
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_TRUE(test::ToldDiskFull({messages.Last().text}, path));
    }
}

TEST_F(TextCharts, FuelWithoutEnergyContentIsZeroWithOneMessage)
{
    test::ScriptedMessages messages;
    // With zero energy content no MWh can be turned into units: the chart shows 0,000 and says so
    // once.
    Gnd.Energiinnehall = 0;
    Gnd.Verkningsgrad = 90;
    Week(0).Bransle = 10;
    BranslePlot(*f.form, 0, true, false);
    EXPECT_TRUE(ChartRows().contains("11010 | " + X + "  0,000"));
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, FuelWithoutEnergyText());
}

TEST_F(TextCharts, ChartsReadAsTextInAPdf)
{
    Week(0).Arbete = 30;
    ArbetsPlot(*f.form, 0, true);
    // The chart is written as text, so its words and the cross (U+253C) can be read back from the
    // PDF.
    const QString labour =
        test::PdfText(*f.recorder->Document(), f.programFolder.file("labour.pdf"));
    EXPECT_TRUE(labour.contains("Arbetsåtgång per vecka"));
    EXPECT_TRUE(labour.contains("Tillfälligt anställdas arbete"));
    EXPECT_TRUE(labour.contains(QString(QChar(0x253C)))) << "the cross as a line shape";
    f.form->VPEngine1.CloseDoc();

    test::ScriptedMessages messages;
    Gnd.Energiinnehall = 10;
    Gnd.Verkningsgrad = 90;
    BranslePlot(*f.form, 0, true, false);
    const QString fuel = test::PdfText(*f.recorder->Document(), f.programFolder.file("fuel.pdf"));
    EXPECT_TRUE(fuel.contains("Bränsleåtgång"));
    EXPECT_TRUE(fuel.contains("0 = ±0"));
}

// Both charts on a plan of months and one of days, each over the new year
// 2026/27: the period column is headed by the plan's own period, the rows
// and the fuel file name the plan's periods (every fourth row labelled),
// counted by hand on the calendar (2026 has 365 days).
struct ChartPlan {
    // name labels the parameter and axis sets up the fixture's time axis; heading and title are
    // the expected period heading and chart title.
    const char *name;
    test::PrintAxis axis;
    const char *heading, *title;
    std::vector<const char *> periods; // the plan's six periods, short form
};

// Lets gtest print a parameter by its name.
void PrintTo(const ChartPlan &c, std::ostream *os)
{
    *os << c.name;
}

// The year changes after the third period for weeks and months, and after the fifth for days, as
// 2026 ends on day 365.
const ChartPlan kChartPlans[] = {
    {"Weeks", {2026, 40, 30, 53, 12, 6}, "Vecka", "Arbetsåtgång per vecka",
     {"26051", "26052", "26053", "27001", "27002", "27003"}},
    {"Months", {2026, 1, 24, 12, 10, 6}, "Månad", "Arbetsåtgång per månad",
     {"26010", "26011", "26012", "27001", "27002", "27003"}},
    {"Days", {2026, 350, 40, 366, 12, 6}, "Dag", "Arbetsåtgång per dag",
     {"26361", "26362", "26363", "26364", "26365", "27001"}},
};

class ChartPlans : public ::testing::TestWithParam<ChartPlan> {
protected:
    // The fixture builds its plan from the parameter's axis. Slots 1 .. 59 are cleared at 0
    // degrees, so fuel bars print the character 0.
    ChartPlans() : f(GetParam().axis)
    {
        for (int i = 1; i < 60; ++i) {
            TimeAxisType &t = TimeAxis[i];
            t.EgetArbete = t.FastArbete = t.Arbete = 0;
            t.Bransle = t.TomBransle = 0;
            t.YtterTemp = 0;
        }
    }

    QStringList ChartRows() const { return ChartRowsOf(f); }

    test::SwedishFormatGuard swedish;
    test::ScriptedMessages messages;
    test::PrintFixture f;
};

TEST_P(ChartPlans, ChartsAndFuelFileNameThePlansPeriods)
{
    const ChartPlan &c = GetParam();
    const QString heading = QString::fromUtf8(c.heading);
    // first is the slot of the plan's first period; the assert ties the parameter's period list to
    // that axis.
    const int first = PeriodCodeToIndex(Gnd.PlanStart);
    ASSERT_EQ(PeriodCodeToShort(TimeAxis[first].W), QString::fromLatin1(c.periods[0]));
    for (int k = 0; k < 6; ++k)
        TimeAxis[first + k].Arbete = float(10 * (k + 1));
    ArbetsPlot(*f.form, 0, true);
    QStringList rows = ChartRows();
    EXPECT_TRUE(f.recorder->Texts().contains(QString::fromUtf8(c.title)))
        << f.recorder->Texts().join(u'\n').toStdString();
    // 60 hours at most: full scale 120 hours, a column an hour, no staff.
    EXPECT_TRUE(rows.contains(heading + " | 20 | 40 | 60 | 80 | 100")) << rows.join(u'\n').toStdString();
    // Periods 0 and 4 start their rows with a label and a cross; period 4's 50 hours fill 50
    // columns.
    EXPECT_TRUE(rows.contains(QString::fromLatin1(c.periods[0]) + " | " + X + Rep("T", 10) + "  10"));
    EXPECT_TRUE(rows.contains(QString::fromLatin1(c.periods[4]) + " | " + X + Rep("T", 50) + "  50"));
    EXPECT_TRUE(rows.contains(V + Rep("T", 30) + "  30")) << "no label on the third period";
    f.form->VPEngine1.CloseDoc();

    Gnd.Energiinnehall = 10;
    Gnd.Verkningsgrad = 50;
    // At 10 MWh per unit and 50 %, period k burns k + 1 units. FuelChartTop(6) = 10 gives the
    // scale 2 .. 10, and 5 units fill 50 columns of the 0-degree character.
    for (int k = 0; k < 6; ++k)
        TimeAxis[first + k].Bransle = float(5 * (k + 1)); // k + 1 units
    BranslePlot(*f.form, 0, true, true);
    rows = ChartRows();
    EXPECT_TRUE(rows.contains(heading + " | 2 | 4 | 6 | 8 | 10")) << rows.join(u'\n').toStdString();
    EXPECT_TRUE(rows.contains(QString::fromLatin1(c.periods[4]) + " | " + X + Rep("0", 50) + "  5,000"));
    QFile file(FuelCsvPath(PlanFile));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file heading uses the plan's period word, and toLatin1 keeps the å of Månad as one byte.
    // netto is 5 (k + 1) MWh and brutto twice that at 50 %.
    QByteArray expected = heading.toLatin1() + ";volym;MWh netto;MWh brutto;\r\n";
    for (int k = 0; k < 6; ++k)
        expected += QByteArray(c.periods[k]) + ";" + QByteArray::number(k + 1) + ",000;"
                    + QByteArray::number(5 * (k + 1)) + ",000;" + QByteArray::number(10 * (k + 1))
                    + ",000;\r\n";
    EXPECT_EQ(file.readAll(), expected);
}

// Each instance is named after its parameter: Weeks, Months or Days.
INSTANTIATE_TEST_SUITE_P(Kinds, ChartPlans, ::testing::ValuesIn(kChartPlans),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brumeo
