// The area plan chart: the bands of the houses and the scale beside them,
// the batches poured into them with their glyphs, the pages by
// orientation, and the legend.

#include "print/house/areachart.h"

#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "platform/printengine/fontsubstitution.h"
#include "tests/print/printchecks.h"
#include "tests/print/printfixture.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace brumeo {
namespace {

using test::AxisText;
using test::PrintFixture;

// The plan of the print fixture: 20 plan periods from axis slot 10
// (2011-010).
constexpr int kChartPlanStart = 10;

// A batch on axis slots first..last needing Area m² per 1000 plants in
// every period, in the houses of its slots.
HouseUseBatch ChartBatch(int ListIndex, int first, int last, double Area,
                         std::vector<std::uint16_t> houses, double Antal = 1)
{
    // RNum and ListIndex both take the index, and the ID follows it, so batch 1 is B1 and is drawn
    // with glyph A, batch 2 with B and so on, as the tests below expect.
    HouseUseBatch b;
    b.RNum = ListIndex;
    b.ListIndex = ListIndex;
    b.IDK = QStringLiteral("ROS");
    b.ID = QStringLiteral("B%1").arg(ListIndex);
    b.Antal = Antal;
    // House numbers fill HVal from slot 0 in the order given, so {1, 0, 0, 0, 1} puts house 1 in
    // slots 0 and 4; slots past the vector keep their default.
    for (std::size_t s = 0; s < houses.size(); ++s)
        b.HVal[s] = houses[s];
    b.FirstIdx = first;
    b.LastIdx = last;
    // Area is indexed from FirstIdx: for slots 52..54 the loop fills Area[0], Area[1] and Area[2],
    // one entry per covered slot.
    for (int k = 0; k <= last - first; ++k)
        b.Area[k] = Area;
    return b;
}

// One row of the chart as written: its left cell, the row itself (frame
// characters and one character per plan period, as shown) and the label
// beside it.
struct ChartRow {
    QString left, text, label;
    // Points into the recorded document, so it stays valid only until the document is closed; it
    // lets a test read the row's style and find which page holds the row.
    const PrintObject *row = nullptr;
};

class AreaChartTest : public ::testing::Test {
protected:
    // The header change is written back before any printout, so the chart reads Produktionstyp 1
    // from the stored plan.
    explicit AreaChartTest(const test::PrintAxis &axis = {}) : f(axis)
    {
        f.AddSettingsRows();
        f.plan.Header().Produktionstyp = 1;
        f.plan.WriteHeader();
    }

    void AddHouse(const QString &ID, double YtaN, int Skala = 1)
    {
        f.plan.AddHouse({.ID = ID, .Namn = QStringLiteral("N") + ID, .YtaN = YtaN, .Skala = Skala});
    }

    // The batches are captured by value, so the callback hands PlottaHusGraf copies in the order
    // given, each through Take.
    void Print(std::vector<HouseUseBatch> batches, int nr = 1)
    {
        PlottaHusGraf(*f.form, *state, nr, 0, true,
                      [batches](const std::function<void(const HouseUseBatch &)> &Take) {
                          for (const HouseUseBatch &b : batches)
                              Take(b);
                      });
    }

    const PrintDocument &Doc() const { return *f.recorder->Document(); }

    // Rows 160 .. 1 of the chart, from the first chart page on.
    std::vector<ChartRow> Rows() const
    {
        // A chart row is any text object starting with LineDrawChar(179) or LineDrawChar(197);
        // rows are collected in page order, top row first, so index 0 is row 160.
        std::vector<ChartRow> rows;
        for (const PrintPage &page : Doc().pages)
            for (std::size_t k = 0; k < page.objects.size(); ++k) {
                const PrintObject &o = page.objects[k];
                if (o.kind != PrintObjectKind::Text || o.text.isEmpty()
                    || (o.text[0] != LineDrawChar(179) && o.text[0] != LineDrawChar(197)))
                    continue;
                ChartRow r;
                r.row = &o;
                // Joining the lines gives one string with the frame character at index 0, so plan
                // period c sits at index c.
                r.text = o.Lines().join(QString());
                // The left cell, the scale value or empty, is taken to be the object written just
                // before the row.
                r.left = page.objects[k - 1].text;
                // A label belongs to a row only when the next object shares its top edge;
                // otherwise the label stays empty.
                if (k + 1 < page.objects.size() && page.objects[k + 1].rect.top == o.rect.top)
                    r.label = page.objects[k + 1].text;
                rows.push_back(r);
            }
        return rows;
    }
    const ChartRow &Row(const std::vector<ChartRow> &rows, int r) const
    {
        // Rows run from 160 down to 1, so row r is at index 160 - r: row 160 at 0, row 1 at 159.
        // Later spans follow from index 160 on.
        return rows[static_cast<std::size_t>(160 - r)];
    }
    // The character of plan period c (1 ..) in row r.
    static QChar At(const ChartRow &row, int c) { return row.text[c]; }
    // How many rows of column c show ch.
    static int CountInColumn(const std::vector<ChartRow> &rows, int c, QChar ch)
    {
        int n = 0;
        for (const ChartRow &r : rows)
            n += At(r, c) == ch;
        return n;
    }
    QStringList AllTexts() const { return f.recorder->Texts(); }

    PrintFixture f;
    // Holds the Swedish number format for the test, hence "1 000" with a space and "9,0" with a
    // comma in the expected texts.
    test::SwedishFormatGuard swedish;
    // A fresh CalcState per test, so area booked by one test is never seen by the next.
    std::unique_ptr<CalcState> state = std::make_unique<CalcState>();
};

TEST_F(AreaChartTest, TwoEqualHousesShareTheRowsOfTheNextMultipleOf400)
{
    AddHouse(QStringLiteral("H1"), 1000);
    AddHouse(QStringLiteral("H2"), 1000);
    // 500 m² in house 1 in plan period 1: rows 1..33 of its 67.
    Print({ChartBatch(1, kChartPlanStart, kChartPlanStart, 500, {1})});
    const std::vector<ChartRow> rows = Rows();
    // Two houses of 1000 m² make 2000, rounded up to the multiple of 400 at 2400, so each of the
    // 160 rows stands for 15 m².
    ASSERT_EQ(rows.size(), 160u);
    // Total 2400 for 160 rows: the scale every 8 rows.
    EXPECT_EQ(Row(rows, 160).left, QStringLiteral("2400"));
    // 8 rows of 15 m² each give 120 at row 8; rows in between have an empty left cell.
    EXPECT_EQ(Row(rows, 8).left, QStringLiteral("120"));
    EXPECT_EQ(Row(rows, 7).left, QString());
    EXPECT_EQ(Row(rows, 8).text.front(), QChar(0x253C)) << "a cross at every scale label";
    EXPECT_EQ(Row(rows, 7).text.front(), QChar(0x2502));
    // Bands of 67 rows: house 1 up to row 67 (boundary row 68, underlined),
    // house 2 up to row 134.
    EXPECT_TRUE(Row(rows, 68).row->Style().font.underlined);
    EXPECT_TRUE(Row(rows, 135).row->Style().font.underlined);
    EXPECT_FALSE(Row(rows, 67).row->Style().font.underlined);
    // The labels stand down from the top of the band: the ID on row 67, the name on 66, the net
    // area on 65.
    EXPECT_EQ(Row(rows, 67).label, QStringLiteral("Hus H1"));
    EXPECT_EQ(Row(rows, 66).label, QStringLiteral("NH1"));
    EXPECT_EQ(Row(rows, 65).label, QStringLiteral("1000 m2"));
    EXPECT_EQ(Row(rows, 134).label, QStringLiteral("Hus H2"));
    // 500 m² over 15 m² rows is 33.3, so only 33 cells of column 1 hold the glyph.
    EXPECT_EQ(CountInColumn(rows, 1, QLatin1Char('A')), 33);
    EXPECT_EQ(At(Row(rows, 33), 1), QLatin1Char('A'));
    // Plan period 1 is week 10 of 2011, a multiple of five, so its empty cells show the raised
    // dot.
    EXPECT_EQ(At(Row(rows, 34), 1), QChar(0xB7)) << "every fifth period's dot";
    EXPECT_EQ(f.recorder->FindText(QString::fromUtf16(u"m²")) != nullptr, true);
    // CutTexts lists the texts that were cut off, so any cut text fails the test and prints its
    // text.
    EXPECT_TRUE(test::CutTexts(Doc()).isEmpty()) << test::CutTexts(Doc()).join(u'\n').toStdString();
}

// 20 weeks from week 48 of 2026, which has 53: the years' first weeks get
// the dot and the frame's tee, every fifth week the raised dot, and the
// ruler names week 50, the year 2027 and week 10, each at its column.
class AreaChartOverTheNewYear : public AreaChartTest {
protected:
    AreaChartOverTheNewYear() : AreaChartTest({2026, 1, 200, 53, 48, 20}) {}
};

TEST_F(AreaChartOverTheNewYear, WeekFiftyThreeIsAColumnOfItsOwn)
{
    AddHouse(QStringLiteral("H1"), 1000);
    // A batch from week 52 to week 1 (axis slots 52..54) fills its three
    // columns at the bottom row, week 53's among them.
    Print({ChartBatch(1, 52, 54, 500, {1})});
    const std::vector<ChartRow> rows = Rows();
    ASSERT_EQ(rows.size(), 160u);
    // Characters 4..8 are weeks 51, 52, 53, 1 and 2; only weeks 52, 53 and 1 are filled, so week
    // 53 gets its own column.
    EXPECT_EQ(Row(rows, 1).text.mid(4, 5), QStringLiteral(" AAA ")) << Row(rows, 1).text.toStdString();
    // Columns 1..20: weeks 48..53, then weeks 1..14 of 2027.
    const struct {
        int column;
        QChar mark;
    } marks[] = {{3, QChar(0xB7)}, {5, QLatin1Char(' ')},  {6, QLatin1Char(' ')},
                 {7, QLatin1Char('.')}, {11, QChar(0xB7)}, {16, QChar(0xB7)}};
    for (const auto &m : marks)
        EXPECT_EQ(At(Row(rows, 100), m.column), m.mark) << m.column;
    // The ruler is one character per column: "50" starts at column 3, "2027" at column 7 (week 1)
    // and "10" at column 16.
    EXPECT_NE(f.recorder->FindText(QStringLiteral("  50  2027     10   ")), nullptr)
        << AllTexts().filter(QStringLiteral("2027")).join(u'\n').toStdString();
}

TEST_F(AreaChartTest, AHouseWithoutAreaHasNoBandAndTheOthersAreLabelled)
{
    AddHouse(QStringLiteral("H1"), 1000);
    AddHouse(QStringLiteral("H0"), 0);
    AddHouse(QStringLiteral("H3"), 1000);
    // With no batches the chart draws only the bands and labels; H0 with no net area gets no band.
    Print({});
    const QStringList texts = AllTexts();
    EXPECT_FALSE(texts.contains(QStringLiteral("Hus H0")));
    EXPECT_FALSE(texts.contains(QStringLiteral("NH0")));
    const std::vector<ChartRow> rows = Rows();
    // H1 and H3 still give 2000 m² in all, so H3 takes rows 68..134 right above H1, as if H0 were
    // absent.
    EXPECT_EQ(Row(rows, 67).label, QStringLiteral("Hus H1"));
    EXPECT_EQ(Row(rows, 134).label, QStringLiteral("Hus H3"));
    int underlined = 0;
    for (const ChartRow &r : rows)
        underlined += r.row->Style().font.underlined;
    // One underlined boundary row for each house with area; H0 adds none.
    EXPECT_EQ(underlined, 2);
}

TEST_F(AreaChartTest, AHouseOfScaleTwoGetsTwiceTheRowsAndTheAreasStandAtTheBoundaries)
{
    AddHouse(QStringLiteral("H1"), 1000, 1);
    AddHouse(QStringLiteral("H2"), 1000, 2);
    // Weighted 3000: total 3200, 50 rows for house 1 and 100 for house 2.
    Print({ChartBatch(1, kChartPlanStart, kChartPlanStart, 1000, {2})});
    const std::vector<ChartRow> rows = Rows();
    // The boundary values are the net areas summed (1000, then 2000), shown at the row above each
    // band and not on the regular steps.
    EXPECT_EQ(Row(rows, 51).left, QStringLiteral("1000"));
    EXPECT_EQ(Row(rows, 151).left, QStringLiteral("2000"));
    EXPECT_EQ(Row(rows, 51).text.front(), QChar(0x253C));
    EXPECT_EQ(Row(rows, 48).left, QString()) << "no regular scale";
    EXPECT_EQ(Row(rows, 48).text.front(), QChar(0x2502));
    EXPECT_EQ(Row(rows, 50).label, QStringLiteral("Hus H1"));
    EXPECT_EQ(Row(rows, 150).label, QStringLiteral("Hus H2"));
    // 1000 m² fills the whole 1000 m² of house 2, all 100 of its rows.
    EXPECT_EQ(CountInColumn(rows, 1, QLatin1Char('A')), 100) << "house 2 filled: its whole band";
}

TEST_F(AreaChartTest, ANeedOf98PerCentOfTheFreeAreaFillsTheBandToItsTop)
{
    AddHouse(QStringLiteral("H1"), 1000);
    // Total 1200: the house's band has 134 rows.
    Print({ChartBatch(1, kChartPlanStart, kChartPlanStart, 980, {1}),
           ChartBatch(2, kChartPlanStart + 1, kChartPlanStart + 1, 970, {1}),
           // Half the house, then 490 of the other 500: the top.
           ChartBatch(3, kChartPlanStart + 2, kChartPlanStart + 2, 500, {1}),
           ChartBatch(4, kChartPlanStart + 2, kChartPlanStart + 2, 490, {1})});
    const std::vector<ChartRow> rows = Rows();
    // 980 is 98 % of the 1000 m² house and fills its band to the top, 134 rows.
    EXPECT_EQ(CountInColumn(rows, 1, QLatin1Char('A')), 134);
    // 970 m² at 7.5 m² a row is 129.3, drawn as 129 rows, below the top.
    EXPECT_EQ(CountInColumn(rows, 2, QLatin1Char('B')), 129);
    EXPECT_EQ(CountInColumn(rows, 3, QLatin1Char('C')), 66);
    // D needs 490 of the 500 m² left above C, 98 % of that free area, so it fills the band from
    // row 67 to the top: 134 - 66 rows.
    EXPECT_EQ(CountInColumn(rows, 3, QLatin1Char('D')), 134 - 66);
    // HouseUsedArea[1][2] is house 1 in plan period 3, where batches C and D were drawn.
    EXPECT_EQ(state->HouseUsedArea[1][2], 0) << "the chart's own booking is not left behind";
}

TEST_F(AreaChartTest, ACircularPlanShowsTheBatchAgainInItsFirstColumns)
{
    AddHouse(QStringLiteral("H1"), 1000);
    // Plan periods 1..20 are slots 10..29; the batch ends 3 periods later.
    const HouseUseBatch b = ChartBatch(1, 25, 32, 500, {1});
    // Each pass stores the Linjar flag in the header before printing, then closes the document so
    // the next pass starts a new one.
    for (const bool linear : {false, true}) {
        f.plan.Header().Linjar = linear;
        f.plan.WriteHeader();
        Print({b});
        const std::vector<ChartRow> rows = Rows();
        for (int c : {1, 2, 3})
            EXPECT_EQ(At(Row(rows, 1), c) == QLatin1Char('A'), !linear) << c;
        // Column 4 is slot 13, which the batch never reaches in either mode.
        EXPECT_NE(At(Row(rows, 1), 4), QChar('A'));
        // Column 20 is slot 29, inside the batch, so it is drawn in both modes.
        EXPECT_EQ(At(Row(rows, 1), 20), QChar('A'));
        f.form->VPEngine1.CloseDoc();
    }
}

TEST_F(AreaChartTest, TheUnitAndTheScaleTurnToHectaresFrom90000)
{
    struct Case {
        double area;
        const char *unit, *top;
    } cases[] = {{80000, "m²", "80400"}, {90000, "ha", "9,0"}};
    for (const Case &c : cases) {
        // Each case starts from an empty house table, so only its own house sets the total.
        f.plan.Conn().execute(QStringLiteral("DELETE FROM Hus"));
        AddHouse(QStringLiteral("H1"), c.area);
        Print({});
        // 80000 m² is already shown in m² with a top of 80400, the next multiple of 400.
        EXPECT_NE(f.recorder->FindText(QString::fromUtf8(c.unit)), nullptr) << c.unit;
        // 90000 m² turns to hectares, so the top of the scale reads 9,0 in the Swedish format.
        EXPECT_EQ(Row(Rows(), 160).left, QString::fromUtf8(c.top));
        f.form->VPEngine1.CloseDoc();
    }
}

TEST_F(AreaChartTest, PagesFollowTheOrientationAndNothingRunsOffThePage)
{
    AddHouse(QStringLiteral("H1"), 1000);
    f.plan.Header().PlanLength = 104; // two years of weeks
    f.plan.WriteHeader();
    struct Case {
        bool landscape;
        std::vector<std::size_t> rowsPerPage;
    } cases[] = {{true, {50, 58, 52}}, {false, {78, 82}}};
    // The settings window may hold the settings datasets open: the mark
    // counts as stored.
    f.form->OpenSettings();
    for (const Case &c : cases) {
        // Each pass sets the page orientation before printing; the rows per page differ, but each
        // list adds up to the 160 rows.
        f.SetLandscape(1, c.landscape);
        Print({ChartBatch(1, kChartPlanStart, kChartPlanStart + 103, 500, {1})});
        std::vector<std::size_t> perPage;
        const std::vector<ChartRow> rows = Rows();
        for (const PrintPage &page : Doc().pages) {
            std::size_t n = 0;
            for (const ChartRow &r : rows)
                for (const PrintObject &o : page.objects)
                    n += &o == r.row;
            if (n > 0)
                perPage.push_back(n);
            const PageMargins m = page.orientation == PrintOrientation::Landscape
                                      ? LandscapeMargins
                                      : PortraitMargins;
            for (const PrintObject &o : page.objects) {
                // Half a point of slack allows for rounding in the recorded rectangles.
                EXPECT_LE(o.rect.right, m.right + 0.5) << o.text.toStdString();
                EXPECT_LE(o.rect.bottom, m.bottom + 0.5) << o.text.toStdString();
            }
        }
        EXPECT_EQ(perPage, c.rowsPerPage) << c.landscape;
        // 104 periods plus the two frame characters make 106 characters in the first row.
        EXPECT_EQ(Rows().front().text.size(), 106);
        EXPECT_TRUE(test::CutTexts(Doc()).isEmpty()) << test::CutTexts(Doc()).join(u'\n').toStdString();
        f.form->VPEngine1.CloseDoc();
    }
}

// A plan too long for a readable face goes on in spans of periods, each
// with the scale and the houses' labels, and nothing leaves the page.
TEST_F(AreaChartTest, AFourHundredPeriodPlanGoesOnInSpansWithinThePage)
{
    AddHouse(QStringLiteral("H1"), 1000);
    f.plan.Conn().execute(QStringLiteral("DELETE FROM TidAxel"));
    // A new time axis of 450 slots, plan start still at slot 10, makes room for 400 periods and
    // the 405 periods on screen.
    f.plan.AddTimeAxis(2011, 1, 450, 53, kChartPlanStart);
    f.plan.Header().PlanLength = 400;
    f.plan.Header().ScreenPeriods = 405;
    f.plan.WriteHeader();
    for (const bool landscape : {true, false}) {
        f.SetLandscape(1, landscape);
        Print({ChartBatch(1, kChartPlanStart, kChartPlanStart + 399, 500, {1})});
        const std::vector<ChartRow> rows = Rows();
        // Each span repeats all 160 rows, so the row count must divide evenly.
        ASSERT_EQ(rows.size() % 160, 0u);
        const std::size_t spans = rows.size() / 160;
        EXPECT_GE(spans, 2u) << landscape;
        qsizetype periods = 0;
        int labels = 0;
        for (const ChartRow &r : rows) {
            // Minus the two frame characters, each row of each span adds its periods; across spans
            // they must cover the 400 periods exactly once per row.
            periods += r.text.size() - 2;
            labels += r.label == QStringLiteral("Hus H1");
        }
        EXPECT_EQ(periods, 160 * 400) << "every period once in every row";
        EXPECT_EQ(labels, int(spans)) << "each span labels its houses";
        for (const PrintPage &page : Doc().pages) {
            const PageMargins m = page.orientation == PrintOrientation::Landscape
                                      ? LandscapeMargins
                                      : PortraitMargins;
            for (const PrintObject &o : page.objects) {
                EXPECT_GE(o.rect.left, m.left - 0.5) << o.text.toStdString();
                EXPECT_LE(o.rect.right, m.right + 0.5) << o.text.toStdString();
                EXPECT_LE(o.rect.bottom, m.bottom + 0.5) << o.text.toStdString();
                if (o.kind == PrintObjectKind::Text && !o.text.isEmpty()) {
                    // Only non-empty texts are checked, so the chart cannot shrink its face below
                    // 6 points to fit more periods.
                    EXPECT_GE(o.Style().font.size, 6) << o.text.toStdString();
                }
            }
        }
        EXPECT_TRUE(test::CutTexts(Doc()).isEmpty()) << test::CutTexts(Doc()).join(u'\n').toStdString();
        f.form->VPEngine1.CloseDoc();
    }
}

class AreaChartLegend : public AreaChartTest {
protected:
    // n batches of crop ROS in the plan, starting within it.
    void AddBatches(int n, double Antal = 1)
    {
        // Each batch runs from plan period 2 to 6 and has the same times in its work rows.
        f.plan.AddCrop({.IDK = QStringLiteral("ROS")});
        for (int i = 1; i <= n; ++i)
            f.plan.AddBatch({.IDK = QStringLiteral("ROS"),
                             .ID = QStringLiteral("B%1").arg(i),
                             .TmSStart = AxisText(kChartPlanStart + 1),
                             .TmSSlut = AxisText(kChartPlanStart + 5),
                             .Antal = Antal,
                             .RowTimes = {AxisText(kChartPlanStart + 1), AxisText(kChartPlanStart + 5)}});
    }
    QStringList LegendRows() const
    {
        QStringList rows;
        for (const PrintPage &page : Doc().pages) {
            const QStringList r = test::CellRows(page);
            // A legend page is known by "från" in its first cell row; those rows are joined across
            // pages.
            if (!r.isEmpty() && r.front().contains(QString::fromUtf16(u"från")))
                rows += r;
        }
        return rows;
    }
};

TEST_F(AreaChartLegend, ABatchWithoutPlantsIsListedButNotDrawn)
{
    AddHouse(QStringLiteral("H1"), 1000);
    AddBatches(1, 0);
    // Antal 0 means no plants, so the 500 m² per 1000 plants takes no room.
    Print({ChartBatch(1, kChartPlanStart + 1, kChartPlanStart + 5, 500, {1}, 0)});
    EXPECT_EQ(CountInColumn(Rows(), 2, QLatin1Char('A')), 0);
    const QStringList legend = LegendRows();
    // Three rows: the heading, the column heads and the one entry.
    ASSERT_EQ(legend.size(), 3) << legend.join(u'\n').toStdString();
    EXPECT_TRUE(legend[1].startsWith(QString::fromUtf16(u"  Nr Tecken | Kulturomgång |    Antal      i hus   | vecka | i hus ")))
        << legend[1].toStdString();
    EXPECT_EQ(legend[2], QStringLiteral("1. |    A | ROS | B1 | 0 st"));
}

// The move columns are headed by the plan's own period word.
TEST_F(AreaChartLegend, TheMoveColumnsNameThePlansPeriods)
{
    AddHouse(QStringLiteral("H1"), 1000);
    AddBatches(1);
    for (const auto &[perYear, word] : {std::pair{53, u"| vecka | i hus "},
                                        std::pair{12, u"| månad | i hus "},
                                        std::pair{366, u"| dag | i hus "}}) {
        // The period word comes from PeriodsPerYear: 53 gives vecka, 12 månad and 366 dag.
        f.plan.Header().PeriodsPerYear = static_cast<std::uint16_t>(perYear);
        f.plan.WriteHeader();
        Print({});
        const QStringList legend = LegendRows();
        ASSERT_EQ(legend.size(), 3) << perYear;
        EXPECT_TRUE(legend[1].contains(QString::fromUtf16(word))) << legend[1].toStdString();
        f.form->VPEngine1.CloseDoc();
    }
    // The header is put back to weeks so the stored plan is left as the fixture set it.
    f.plan.Header().PeriodsPerYear = 53;
    f.plan.WriteHeader();
}

TEST_F(AreaChartLegend, TheFiftyFirstEntryStartsANewPageWhenPortraitIsChosen)
{
    AddHouse(QStringLiteral("H1"), 1000);
    AddBatches(51);
    for (const bool portrait : {true, false}) {
        // StaendeArealplan chooses portrait for the legend; each pass prints and closes its own
        // document.
        GlobSettings.StaendeArealplan = portrait;
        Print({});
        std::vector<int> firstOnPage;
        for (const PrintPage &page : Doc().pages) {
            const QStringList rows = test::CellRows(page);
            if (rows.size() >= 3 && rows.front().contains(QString::fromUtf16(u"från")))
                firstOnPage.push_back(rows[2].section(QLatin1Char('.'), 0, 0).toInt());
        }
        // Portrait pages take 50 entries, so entry 51 opens page two; landscape pages take 30, so
        // entry 31 does.
        EXPECT_EQ(firstOnPage, (portrait ? std::vector<int>{1, 51} : std::vector<int>{1, 31}));
        EXPECT_TRUE(test::CutTexts(Doc()).isEmpty()) << test::CutTexts(Doc()).join(u'\n').toStdString();
        f.form->VPEngine1.CloseDoc();
    }
    // The glyphs of batches 27 and 30 are the face's Å and Æ.
    EXPECT_EQ(BatchGlyphChar(27), QChar(0xC5));
    EXPECT_EQ(BatchGlyphChar(30), QChar(0xC6));
    // Batch 112 is drawn with A again, the same glyph as batch 1.
    EXPECT_EQ(BatchGlyphChar(112), QLatin1Char('A'));
}

TEST_F(AreaChartLegend, TheHousesAndTheMoveOfATwoPhaseBatch)
{
    AddHouse(QStringLiteral("H1"), 1000);
    AddHouse(QStringLiteral("H2"), 1000);
    f.plan.AddCrop({.IDK = QStringLiteral("ROS")});
    // The batch starts in house 1 (slot 0 of HVal) and moves at plan period 4 (slot 13) to house 2
    // (slot 4 of HVal).
    f.plan.AddBatch({.IDK = QStringLiteral("ROS"),
                     .ID = QStringLiteral("M"),
                     .TmSStart = AxisText(kChartPlanStart + 1),
                     .TmSSlut = AxisText(kChartPlanStart + 25),
                     .TmSDel1 = AxisText(kChartPlanStart + 3),
                     .HVal = QStringLiteral("1 0 0 0 2 0 0 0 0 0 0 0 0 0 0 0 "),
                     .Till = QStringLiteral("0 4"),
                     .Antal = 2.5,
                     .RowTimes = {AxisText(kChartPlanStart + 1), AxisText(kChartPlanStart + 25)}});
    Print({});
    const QStringList legend = LegendRows();
    ASSERT_EQ(legend.size(), 3) << legend.join(u'\n').toStdString();
    // Antal 2.5 is shown as 2 500 plants, then the first house, the move period in its short form
    // and the second house.
    EXPECT_EQ(legend[2].toStdString(),
              (QStringLiteral("1. |    A | ROS | M | > | 2 500 st | H1   | ")
               + PeriodTextToShort(AxisText(kChartPlanStart + 3)) + QStringLiteral(" | H2  "))
                  .toStdString());
}

// The flags the engine reads stay as they were, also when the printout
// fails; its document is then closed, and a batch whose move points would
// give a period to two phases is drawn nowhere and named once.
TEST_F(AreaChartTest, FlagsRestoredFailuresClosedAndBadMovesNamed)
{
    AddHouse(QStringLiteral("H1"), 1000);
    for (const bool set : {true, false}) {
        // Both flags are set, or both cleared, and stored before printing, so the check shows each
        // state is restored.
        set ? SetCalcFlag(3) : ClearCalcFlag(3);
        set ? SetCalcFlag(6) : ClearCalcFlag(6);
        f.plan.WriteHeader();
        Print({});
        EXPECT_EQ(IsCalcFlag(3), set);
        EXPECT_EQ(IsCalcFlag(6), set);
        f.form->VPEngine1.CloseDoc();
    }
    SetCalcFlag(3);
    f.plan.WriteHeader();
    EXPECT_THROW(f.form->RunPrintout([&] {
        PlottaHusGraf(*f.form, *state, 1, 0, true, [](const auto &) {
            // While batches are being fed, flag 3 is cleared; the throw then checks that it is set
            // again and the document closed on the way out.
            EXPECT_FALSE(IsCalcFlag(3));
            throw std::runtime_error("disk full");
        });
    }),
                 std::runtime_error);
    EXPECT_TRUE(IsCalcFlag(3));
    EXPECT_FALSE(f.form->VPEngine1.IsOpen());

    // Catches message boxes, so the bad move below is counted instead of shown.
    test::ScriptedMessages boxes;
    HouseUseBatch b = ChartBatch(1, kChartPlanStart, kChartPlanStart + 5, 500, {1, 0, 0, 0, 1});
    b.Del1 = AxisText(kChartPlanStart + 3);
    // The second move comes before the first, so periods between them would belong to two phases.
    b.Del2 = AxisText(kChartPlanStart + 1);
    Print({b, ChartBatch(2, kChartPlanStart, kChartPlanStart + 5, 100, {1})});
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(CountInColumn(Rows(), c, QLatin1Char('A')), 0) << "moves out of order: column " << c;
    // Batch 2's 100 m² at 7.5 m² a row (1000 m² rounded up to 1200 over 160 rows) is 13.3, drawn
    // as 13 rows.
    EXPECT_EQ(CountInColumn(Rows(), 1, QLatin1Char('B')), 13);
    ASSERT_EQ(boxes.Count(), 1);
    // One box for the bad batch, naming its crop and ID on the last line.
    EXPECT_TRUE(boxes.Last().text.endsWith(QStringLiteral("\nROS B1"))) << boxes.Last().text.toStdString();
}

TEST_F(AreaChartLegend, ThePdfShowsTheChartAndTheLegend)
{
    AddHouse(QStringLiteral("H1"), 1000);
    AddBatches(2);
    Print({ChartBatch(1, kChartPlanStart + 1, kChartPlanStart + 5, 500, {1}),
           ChartBatch(2, kChartPlanStart + 1, kChartPlanStart + 5, 300, {1})});
    test::TempDir dir;
    // Writes the document to a PDF in a temporary folder and reads its text back.
    const QString text = test::PdfText(Doc(), dir.file(QStringLiteral("arealplan.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("ArealPlan"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf16(u"Teckenförklaring")));
    EXPECT_TRUE(text.contains(QStringLiteral("Hus H1")));
    // The frame character may or may not come out next to the glyphs in the extracted text, so
    // either form is accepted.
    EXPECT_TRUE(text.contains(QString::fromUtf16(u"│AAAAA")) || text.contains(QStringLiteral("AAAAA")));
    EXPECT_TRUE(text.contains(QStringLiteral("BBBBB")));
    EXPECT_TRUE(text.contains(QString::fromUtf16(u"┌")));
    EXPECT_TRUE(text.contains(QStringLiteral("2.")));
}

} // namespace
} // namespace brumeo
