// The production forecasts: the weeks from the Sunday before a week's
// Monday to its Saturday, the prognosis against the harvest, the crops'
// pots and harvest days, blank boxes without plants per box, the pages,
// and a failing statement closing the document.

#include "core/planfile/globsettings.h"
#include "platform/db/dberror.h"
#include "print/lineprod/prodprognos.h"
#include "tests/print/lineprod/lineprodplan.h"
#include "tests/print/printchecks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brumeo {
namespace {

using test::LineProdPlan;

// The text objects that stand beside o (overlapping its height) on its
// page, left to right.
std::vector<const PrintObject *> Beside(const LineProdPlan &f, const PrintObject *o)
{
    // Stays empty when o is null or when no page holds o. Otherwise o itself is in the row, since
    // its own rect overlaps itself, so the first text is normally o's own.
    std::vector<const PrintObject *> row;
    if (!o)
        return row;
    // Pages are matched by object address rather than by text. This keeps equal texts on other
    // pages, such as a repeated "1 500", from adding cells.
    for (const PrintPage &page : f.Doc().pages) {
        const bool here = std::any_of(page.objects.begin(), page.objects.end(),
                                      [o](const PrintObject &p) { return &p == o; });
        if (!here)
            continue;
        // Two rects count as beside each other only if they overlap vertically with strict bounds.
        // A box starting exactly at o's bottom (a crop line below) is left out. Single-space
        // filler texts are dropped.
        for (const PrintObject &p : page.objects)
            if (p.kind == PrintObjectKind::Text && p.rect.top < o->rect.bottom
                && p.rect.bottom > o->rect.top && p.text != QStringLiteral(" "))
                row.push_back(&p);
    }
    // A stable sort keeps the page's drawing order for cells sharing a left edge, so the expected
    // lists stay deterministic.
    std::stable_sort(row.begin(), row.end(), [](const PrintObject *a, const PrintObject *b) {
        return a->rect.left < b->rect.left;
    });
    return row;
}

QStringList TextsBeside(const LineProdPlan &f, const PrintObject *o)
{
    QStringList texts;
    for (const PrintObject *p : Beside(f, o))
        texts << p->text;
    return texts;
}

// The framed week box of week number Week (below the headings).
const PrintObject *WeekBox(const LineProdPlan &f, const char *Week)
{
    // The heading row and the totals may carry the same week number as unframed text. Only the
    // framed box of the week's row is returned; the result is null when that week has no row.
    for (const PrintObject *o : f.Find(QString::fromLatin1(Week)))
        if (o->framed)
            return o;
    return nullptr;
}

void SetRemark(LineProdPlan &f, const char *IDP, const char *Week, const QString &Anm,
               const QString &Kommentar)
{
    // The UPDATE changes only a row that already exists for the product and week. Call it after
    // Prognosis or an Insert has made that row; otherwise the remark and comment are silently not
    // stored.
    f.plan.Conn().execute(
        QStringLiteral(
            "UPDATE VeckoProd SET Anm = ?, Kommentar = ? WHERE IDP = ? AND TmSVecka = ?"),
        {Anm, Kommentar, QString::fromLatin1(IDP), QString::fromLatin1(Week)});
}

TEST(ProductionForecastPerWeek, CountsTheSundayBeforeItsMondayUpToItsSaturday)
{
    LineProdPlan f;
    f.Lane(QStringLiteral("1"));
    f.Product(QStringLiteral("P1"), 12, QStringLiteral("Krukad sallat"));
    f.Product(QStringLiteral("P2"), QVariant(), QStringLiteral("Basilika"));
    f.Product(QStringLiteral("P3"), 12, QStringLiteral("Sen"));
    f.Product(QStringLiteral("P4"), 12, QStringLiteral("Bara prognos"));
    // Week 2011-05: Monday 31 January (day 031); Sunday 030 to Saturday 036.
    f.Batch("1", "SAL-1", "P1", "2011-001", "2011-030", 1.0); // its Sunday before
    f.Batch("1", "SAL-1", "P1", "2011-002", "2011-036", 0.5); // its Saturday
    f.Batch("1", "ROS-1", "P1", "2011-003", "2011-033", 2.0);
    // Excluded like the Saturday before (029). If either leaked in, P1's harvest would rise by 9
    // 000 and every expected figure would change.
    f.Batch("1", "SAL-1", "P1", "2011-004", "2011-037", 9.0); // the Sunday after
    f.Batch("1", "SAL-1", "P1", "2011-005", "2011-029", 9.0); // the Saturday before
    f.Batch("1", "BAS", "P2", "2011-006", "2011-032", 0.25);
    f.Batch("1", "BAS", "P3", "2011-007", "2011-037", 1.0);
    f.Prognosis(QStringLiteral("P1"), QStringLiteral("2011-05"), 5000);
    f.Prognosis(QStringLiteral("P4"), QStringLiteral("2011-05"), 100);
    SetRemark(f, "P1", "2011-05", QStringLiteral("Kampanj"),
              QStringLiteral("Leverans till lager B"));

    // Week 2011-05 is both the first and the last week, so one block is printed per product
    // harvested in it.
    ProdPrognosVecka(*f.form, QStringLiteral("2011-05"), QStringLiteral("2011-05"), 0, false, 0,
                     true);
    EXPECT_NE(f.One(QStringLiteral("Produktionsprognos vecka 2011-05")), nullptr);
    // P3's only harvest is on day 037, one day past the Saturday, so P3 gets no block at all.
    EXPECT_EQ(f.Find(QStringLiteral("Sen")).size(), 0u) << "harvested the Sunday after only";
    EXPECT_EQ(f.Find(QStringLiteral("Bara prognos")).size(), 0u) << "a prognosis, no harvest";

    const PrintObject *p1 = f.One(QStringLiteral("Krukad sallat"));
    ASSERT_NE(p1, nullptr);
    // Harvest is 1 000 (day 030) + 500 (day 036) + 2 000 (ROS-1) = 3 500. The deviation is 3 500 −
    // 5 000 = −1 500, and the boxes are 3 500 / 12 ≈ 292. ROS-1 comes before SAL-1, so it shares
    // the product's line; the remark "Kampanj" closes it.
    EXPECT_EQ(TextsBeside(f, p1), (QStringList{"Krukad sallat", "5 000", "-1 500", "3 500", "292",
                                               "ROS-1", "2 000", "Kampanj"}));
    const std::vector<const PrintObject *> cells = Beside(f, p1);
    // Cells are name, prognosis, deviation, harvest, boxes and so on, so index 2 is the deviation.
    // The negative one is bold dark red, while the prognosis beside it stays black.
    const PrintObject *deviation = cells[2];
    EXPECT_TRUE(deviation->Style().font.bold);
    EXPECT_EQ(deviation->Style().textColor, QColor(192, 0, 0));
    EXPECT_EQ(cells[1]->Style().textColor, QColor(Qt::black));
    // Each further crop on a line of its own below; the comment from the
    // bottom of the first line.
    const PrintObject *ros = cells[5];
    // The second crop's cell is not on P1's line, so it is found by its own text.
    const PrintObject *sal = f.One(QStringLiteral("SAL-1"));
    ASSERT_NE(sal, nullptr);
    // The second crop keeps the crop column at 150 + 890 and sits directly under ROS-1, so the two
    // form one column.
    EXPECT_EQ(sal->rect.left, 150 + 890);
    EXPECT_EQ(sal->rect.left, ros->rect.left);
    EXPECT_EQ(sal->rect.top, ros->rect.bottom);
    EXPECT_EQ(TextsBeside(f, sal).mid(0, 2), (QStringList{"SAL-1", "1 500"}));
    const PrintObject *comment = f.One(QStringLiteral("Leverans till lager B"));
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->rect.left, 150 + 1250);
    EXPECT_EQ(comment->rect.top, p1->rect.bottom);

    const PrintObject *p2 = f.One(QStringLiteral("Basilika"));
    ASSERT_NE(p2, nullptr);
    EXPECT_GT(p2->rect.top, sal->rect.bottom);
    // P2 has no prognosis row, so it counts 0 and the deviation equals the harvest of 0.25
    // thousand = 250. With no plants per box, the boxes cell is the empty string.
    EXPECT_EQ(TextsBeside(f, p2), (QStringList{"Basilika", "0", "250", "250", "", "BAS", "250"}))
        << "no prognosis counts 0; no plants per box leaves the boxes blank";
    EXPECT_EQ(Beside(f, p2)[2]->Style().textColor, QColor(Qt::black));
    EXPECT_TRUE(test::CutTexts(f.Doc()).isEmpty())
        << test::CutTexts(f.Doc()).join('|').toStdString();
}

// A week with a prognosis but no harvest has nothing to show: no page at
// all, not a blank one, and the grower is told why, in the program's
// language.
TEST(ProductionForecastPerWeek, AWeekWithoutHarvestPrintsNothingAndSaysSo)
{
    // Both languages run on a fresh plan each time. The global language flag is set just for the
    // call.
    for (const bool english : {false, true}) {
        LineProdPlan f;
        GlobSettings.EngelskText = english;
        f.Product(QStringLiteral("P1"), 12);
        f.Prognosis(QStringLiteral("P1"), QStringLiteral("2011-20"), 400);
        ProdPrognosVecka(*f.form, QStringLiteral("2011-20"), QStringLiteral("2011-20"), 0, false, 0,
                         true);
        // The flag is reset before any assertion. A failing ASSERT returns from the test, and
        // would otherwise leave English on for later tests.
        GlobSettings.EngelskText = false;
        // No document was opened at all. A blank page would show up as an opened document.
        EXPECT_EQ(f.recorder->OpenCount(), 0);
        ASSERT_EQ(f.messages.Count(), 1);
        EXPECT_EQ(f.messages.Last().text,
                  english ? QStringLiteral("Nothing is harvested in week 2011-20.")
                          : QStringLiteral("Ingenting skördas vecka 2011-20."));
    }
}

// A lane plan of weeks: the batches harvested in the week's own period are
// its block, those of the weeks beside it are not.
TEST(ProductionForecastPerWeek, APlanOfWeeksCountsTheWeeksPeriod)
{
    LineProdPlan f;
    // With 53 periods per year the plan counts in weeks, so harvest periods such as "2011-012" are
    // week numbers, not days.
    f.plan.Header().PeriodsPerYear = 53;
    f.Lane(QStringLiteral("1"));
    f.Product(QStringLiteral("P1"), 10, QStringLiteral("Krukad sallat"));
    f.Batch("1", "SAL-1", "P1", "2011-005", "2011-012", 2.0);
    f.Batch("1", "SAL-1", "P1", "2011-006", "2011-013", 9.0);
    f.Batch("1", "SAL-1", "P1", "2011-004", "2011-011", 9.0);
    f.Prognosis(QStringLiteral("P1"), QStringLiteral("2011-12"), 1500);
    ProdPrognosVecka(*f.form, QStringLiteral("2011-12"), QStringLiteral("2011-12"), 0, false, 0,
                     true);
    ASSERT_EQ(f.recorder->PageCount(), 1);
    EXPECT_NE(f.One(QStringLiteral("Produktionsprognos vecka 2011-12")), nullptr);
    // Only the batch harvested in period 012 counts: 2 000 against a prognosis of 1 500 gives
    // +500. Boxes are 2 000 / 10 = 200; the 9.0 batches in periods 011 and 013 are left out.
    EXPECT_EQ(TextsBeside(f, f.One(QStringLiteral("Krukad sallat"))),
              (QStringList{"Krukad sallat", "1 500", "500", "2 000", "200", "SAL-1", "2 000"}));
}

TEST(ProductionForecastPerProduct, RowsShowPrognosisHarvestDaysPotsPerCropAndTotals)
{
    LineProdPlan f;
    f.Lane(QStringLiteral("1"));
    f.Product(QStringLiteral("P1"), 10, QStringLiteral("Sallat"));
    // Week 10: Sunday 065, Monday 066. Monday (two crops), Wednesday, Friday.
    f.Batch("1", "SALLAT-12", "P1", "2011-001", "2011-066", 1.0);
    f.Batch("1", "BAS", "P1", "2011-001", "2011-066", 0.5);
    f.Batch("1", "SALLAT-12", "P1", "2011-001", "2011-068", 1.0);
    f.Batch("1", "SALLAT-12", "P1", "2011-001", "2011-070", 1.0);
    // Week 11: five days, Monday 073 to Friday 077.
    for (int day = 73; day <= 77; ++day)
        f.Batch("1", "BAS", "P1", "2011-001", QStringLiteral("2011-%1").arg(day, 3, 10, QChar('0')),
                0.2);
    // Week 12: six days, its Sunday 079 to Friday 084.
    for (int day = 79; day <= 84; ++day)
        f.Batch("1", "SALLAT-12", "P1", "2011-001",
                QStringLiteral("2011-%1").arg(day, 3, 10, QChar('0')), 0.1);
    f.Prognosis(QStringLiteral("P1"), QStringLiteral("2011-10"), 4000);
    // A week row with no prognosis value, so week 11 shows prognosis 0 rather than being missing.
    f.plan.Insert(QStringLiteral("VeckoProd"),
                  {{"IDP", QStringLiteral("P1")}, {"TmSVecka", QStringLiteral("2011-11")}});
    f.Prognosis(QStringLiteral("P1"), QStringLiteral("2011-13"), 500);
    SetRemark(f, "P1", "2011-10", QStringLiteral("Kampanj"), QStringLiteral("Ring kunden"));

    // Four weeks, 10 to 13, for P1 only; the title spans from week 10's Sunday (065) to week 13's
    // Saturday (092).
    ProdPrognosLista(*f.form, QStringLiteral("2011-10"), QStringLiteral("2011-13"),
                     QStringLiteral("P1"), 0, false, 0, true);
    EXPECT_NE(f.One(QStringLiteral("Produktionsprognos P1    2011-065 - 2011-092")), nullptr);
    EXPECT_NE(f.One(QStringLiteral("SALLAT\n\r12")), nullptr) << "name over lane";
    EXPECT_NE(f.One(QStringLiteral("\n\rBAS")), nullptr);
    // Each row after the week number is: prognosis, deviation, week, harvest days, one cell per
    // crop (BAS, then SALLAT-12), total, boxes, boxes per harvest day, then two remark cells. Week
    // 10: 500 + 3 000 = 3 500, −500 against 4 000, 350 boxes, 350 / 3 days ≈ 117. Week 11: 1 000
    // over 5 days gives 100 boxes, 20 per day. Week 12: 600 over 6 days gives 60 boxes, 10 per
    // day. A crop without harvest that week shows ".".
    const struct {
        const char *week;
        QStringList row;
    } weeks[] = {
        {"10",
         {"4 000", "-500", "10", "3       ", "500", "3 000", "3 500", "350", "117", "*",
          "Kampanj"}},
        {"11", {"0", "1 000", "11", "5", "1 000", ".", "1 000", "100", "20", "", ""}},
        {"12", {"0", "600", "12", "       6", ".", "600", "600", "60", "10", "", ""}},
        {"13", {"500", "-500", "13", "0       ", ".", ".", "0", "0", "", "", ""}},
    };
    // Each expectation is tagged with its week, so a failure names the row.
    for (const auto &w : weeks)
        EXPECT_EQ(TextsBeside(f, WeekBox(f, w.week)), w.row) << w.week;
    // The harvest days' box is bold and centred: the padding places them.
    EXPECT_EQ(Beside(f, WeekBox(f, "12"))[3]->Style().alignment, AlignCentred);
    EXPECT_TRUE(Beside(f, WeekBox(f, "12"))[3]->Style().font.bold);

    // The grand total 5 100 occurs once, so it locates the totals row.
    const PrintObject *sum = f.One(QStringLiteral("5 100"));
    ASSERT_NE(sum, nullptr);
    // The totals are: prognosis 4 000 + 500 = 4 500; deviation 5 100 − 4 500 = 600; harvest days 3
    // + 5 + 6 + 0 = 14; BAS 1 500; SALLAT-12 3 600; boxes 510; and 510 / 14 ≈ 36 per harvest day.
    EXPECT_EQ(TextsBeside(f, sum),
              (QStringList{"4 500", "600", "14", "1 500", "3 600", "5 100", "510", "36"}));
    EXPECT_GT(sum->rect.top, WeekBox(f, "13")->rect.bottom);
    EXPECT_TRUE(test::CutTexts(f.Doc()).isEmpty())
        << test::CutTexts(f.Doc()).join('|').toStdString();
}

// A crop's quantity counts in its crop type's unit: a pot plant's
// thousands are plants, a field crop's hectares stay hectares (2 ha is 2,
// never 2 000), in the week's block and in the product's rows alike.
TEST(ProductionForecasts, CountEachCropInItsCropTypesUnit)
{
    // Product P1 harvested on Monday of week 10: 1,5 thousand pot plants
    // and 2 ha of a field crop.
    const auto plan = [](LineProdPlan &f) {
        f.Lane(QStringLiteral("1"));
        f.Product(QStringLiteral("P1"), QVariant(), QStringLiteral("Sallat"));
        f.Batch("1", "ROS-1", "P1", "2011-001", "2011-066", 1.5);
        f.Batch("1", "FALT", "P1", "2011-001", "2011-066", 2.0);
        // Crop type 4 for FALT is what makes its quantity stay in its own unit in the expectations
        // below.
        f.plan.Conn().execute(QStringLiteral("UPDATE Klt SET KulturTyp=4 WHERE IDK='FALT'"));
    };
    {
        LineProdPlan f;
        plan(f);
        ProdPrognosVecka(*f.form, QStringLiteral("2011-10"), QStringLiteral("2011-10"), 0, false,
                         0, true);
        // The sum mixes units: 1.5 gives 1 500 plants and 2 stays 2, so the total is 1 502. There
        // is no plants per box, so the boxes cell is blank.
        EXPECT_EQ(TextsBeside(f, f.One(QStringLiteral("Sallat"))),
                  (QStringList{"Sallat", "0", "1 502", "1 502", "", "FALT", "2"}));
        EXPECT_EQ(TextsBeside(f, f.One(QStringLiteral("ROS-1"))).mid(0, 2),
                  (QStringList{"ROS-1", "1 500"}));
    }
    {
        LineProdPlan f;
        plan(f);
        ProdPrognosLista(*f.form, QStringLiteral("2011-10"), QStringLiteral("2011-10"),
                         QStringLiteral("P1"), 0, false, 0, true);
        // In the product's row the crop cells are FALT "2" and ROS-1 "1 500", with the same total
        // of 1 502. The boxes cell is blank.
        EXPECT_EQ(TextsBeside(f, WeekBox(f, "10")).mid(0, 8),
                  (QStringList{"0", "1 502", "10", "1       ", "2", "1 500", "1 502", ""}));
    }
}

TEST(ProductionForecastPerProduct, BoxesStayBlankWithoutPlantsPerBoxAndAReversedRangeSumsZero)
{
    LineProdPlan f;
    f.Lane(QStringLiteral("1"));
    f.Product(QStringLiteral("P2"), QVariant());
    f.Batch("1", "BAS", "P2", "2011-001", "2011-066", 1.5);
    ProdPrognosLista(*f.form, QStringLiteral("2011-10"), QStringLiteral("2011-10"),
                     QStringLiteral("P2"), 0, false, 0, true);
    // Without plants per box, the boxes cell and the boxes-per-day cell stay blank. The remark
    // cells are empty too.
    EXPECT_EQ(TextsBeside(f, WeekBox(f, "10")),
              (QStringList{"0", "1 500", "10", "1       ", "1 500", "1 500", "", "", "", ""}));
    // The last "1 500" on the document is the totals row's total, and it is used to reach that
    // row.
    EXPECT_EQ(TextsBeside(f, f.Find(QStringLiteral("1 500")).back()),
              (QStringList{"0", "1 500", "1", "1 500", "1 500", "", ""}))
        << "the totals row";

    LineProdPlan g;
    g.Lane(QStringLiteral("1"));
    g.Product(QStringLiteral("P1"), 10);
    g.Batch("1", "BAS", "P1", "2011-001", "2011-066", 1.0);
    g.Prognosis(QStringLiteral("P1"), QStringLiteral("2011-10"), 300);
    // From week 13 to week 10 is a reversed range. The headings still print, but no week falls
    // inside it.
    ProdPrognosLista(*g.form, QStringLiteral("2011-13"), QStringLiteral("2011-10"),
                     QStringLiteral("P1"), 0, false, 0, true);
    EXPECT_NE(g.One(QStringLiteral("\n\rVecka")), nullptr) << "the headings";
    EXPECT_EQ(WeekBox(g, "10"), nullptr) << "no week row";
    const PrintObject *heading = g.One(QStringLiteral("\n\rAnm"));
    ASSERT_NE(heading, nullptr);
    QStringList below;
    // Every text below the headings on the first page makes up the totals row, since no week rows
    // exist.
    for (const PrintObject &o : g.Doc().pages[0].objects)
        if (o.kind == PrintObjectKind::Text && o.rect.top >= heading->rect.bottom
            && o.text != QStringLiteral(" "))
            below << o.text;
    EXPECT_EQ(below, (QStringList{"0", "0", "0", "0", "0", ""})) << "a totals row of zeros";
}

TEST(ProductionForecasts, PagesHoldAtMost57BlocksOrRowsUnderTheirHeadings)
{
    LineProdPlan f;
    f.Lane(QStringLiteral("1"));
    // Sixty products each harvested on day 066 (week 10), with zero-padded codes so the names sort
    // P01..P60.
    for (int p = 1; p <= 60; ++p) {
        const QString code = QStringLiteral("P%1").arg(p, 2, 10, QChar('0'));
        f.Product(code, 10, code + QStringLiteral(" namn"));
        f.Batch(QStringLiteral("1"), QStringLiteral("BAS"), code, QStringLiteral("2011-001"),
                QStringLiteral("2011-066"), 1.0);
    }
    ProdPrognosVecka(*f.form, QStringLiteral("2011-10"), QStringLiteral("2011-10"), 0, false, 0,
                     true);
    const PrintDocument &doc = f.Doc();
    ASSERT_GE(doc.pages.size(), 2u);
    int blocks = 0;
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        // Each page repeats the column headings exactly once.
        EXPECT_EQ(f.Find(QStringLiteral("\n\rProdukt"), static_cast<int>(p)).size(), 1u);
        int here = 0;
        for (const PrintObject &o : doc.pages[p].objects) {
            here += o.text.endsWith(QStringLiteral(" namn")) ? 1 : 0;
            EXPECT_LE(o.rect.bottom, PortraitMargins.bottom) << o.text.toStdString();
        }
        // Blocks are counted by their " namn" suffix. No page may hold more than 57, and all 60
        // must appear across the pages.
        EXPECT_LE(here, 57);
        blocks += here;
    }
    EXPECT_EQ(blocks, 60);

    LineProdPlan g;
    g.Lane(QStringLiteral("1"));
    g.Product(QStringLiteral("P1"), 10);
    g.Batch("1", "BAS", "P1", "2011-001", "2011-066", 1.0);
    // 60 weeks: 57 on the first page, 3 and the totals on the second.
    ProdPrognosLista(*g.form, QStringLiteral("2011-10"), QStringLiteral("2012-17"),
                     QStringLiteral("P1"), 0, false, 0, true);
    ASSERT_EQ(g.Doc().pages.size(), 2u);
    // Counts a page's week-number boxes: framed, 8 point, centred, two characters starting with a
    // digit. This keeps the headings, totals and the four-digit week spans out.
    const auto weekBoxes = [&](int page) {
        int n = 0;
        for (const PrintObject &o : g.Doc().pages[static_cast<std::size_t>(page)].objects)
            n += o.framed && o.Style().font.size == 8 && o.Style().alignment == AlignCentred
                         && o.text.size() == 2 && o.text[0].isDigit()
                     ? 1
                     : 0;
        return n;
    };
    EXPECT_EQ(weekBoxes(0), 57);
    EXPECT_EQ(weekBoxes(1), 3);
    EXPECT_EQ(g.Find(QStringLiteral("\n\rVecka"), 1).size(), 1u);
    for (const PrintPage &page : g.Doc().pages)
        for (const PrintObject &o : page.objects)
            EXPECT_LE(o.rect.bottom, PortraitMargins.bottom) << o.text.toStdString();
}

TEST(ProductionForecastPerProduct, CropsBeyondThePageWidthGoToFurtherPages)
{
    LineProdPlan f;
    f.Lane(QStringLiteral("1"));
    f.Product(QStringLiteral("P1"), 10);
    // Crops K1..K8 with 1..8 thousand each, too many crop columns for one page width.
    for (int c = 1; c <= 8; ++c)
        f.Batch(QStringLiteral("1"), QStringLiteral("K%1").arg(c), QStringLiteral("P1"),
                QStringLiteral("2011-001"), QStringLiteral("2011-066"), c);
    ProdPrognosLista(*f.form, QStringLiteral("2011-10"), QStringLiteral("2011-11"),
                     QStringLiteral("P1"), 0, false, 0, true);
    // The crop columns split after K6, and K7 and K8 open a second page set.
    ASSERT_EQ(f.Doc().pages.size(), 2u);
    EXPECT_EQ(f.Find(QStringLiteral("\n\rK6"), 0).size(), 1u);
    EXPECT_EQ(f.Find(QStringLiteral("\n\rK7"), 1).size(), 1u);
    EXPECT_EQ(f.Find(QStringLiteral("\n\rK8"), 1).size(), 1u);
    for (const PrintPage &page : f.Doc().pages)
        for (const PrintObject &o : page.objects)
            EXPECT_LE(o.rect.right, PortraitMargins.right + 0.5) << o.text.toStdString();
    // Both sets show every week with the pots of all crops.
    int potBoxes = 0;
    // The week total is 1 + 2 + … + 8 = 36 thousand. It is framed once per page set because each
    // set repeats every week's total.
    for (const PrintObject *o : f.Find(QStringLiteral("36 000")))
        potBoxes += o->framed ? 1 : 0;
    EXPECT_EQ(potBoxes, 2);
}

TEST(ProductionForecasts, AFailingStatementClosesTheDocumentAndReachesTheCaller)
{
    LineProdPlan f;
    f.Lane(QStringLiteral("1"));
    f.Product(QStringLiteral("P1"), 10);
    f.Batch("1", "BAS", "P1", "2011-001", "2011-066", 1.0);
    // Dropping the week table makes the report's query on it fail partway through the printout.
    f.plan.Conn().execute(QStringLiteral("DROP TABLE VeckoProd"));
    // The DbError passes through RunPrintout unchanged, so the caller can catch it.
    EXPECT_THROW(f.form->RunPrintout([&] {
        ProdPrognosVecka(*f.form, QStringLiteral("2011-10"), QStringLiteral("2011-10"), 0, false, 0,
                         true);
    }),
                 DbError);
    // After the error the print engine is closed, and closed exactly once.
    EXPECT_FALSE(f.form->VPEngine1.IsOpen());
    EXPECT_EQ(f.recorder->CloseCount(), 1);
}

} // namespace
} // namespace brumeo
