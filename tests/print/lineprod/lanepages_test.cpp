// The product harvest overview and the lane utilisation: their lanes and
// weeks, the figures of the product overview, where the totals go, their
// refusals, and their pages.

#include "core/model/planloader.h"
#include "print/lineprod/odlingsoversikt.h"
#include "print/lineprod/produktoversikt.h"
#include "tests/print/lineprod/lineprodplan.h"
#include "tests/print/printchecks.h"

#include <gtest/gtest.h>

#include <tuple>

namespace brumeo {
namespace {

using test::LineProdPlan;

// Two-digit lane codes, so 1 gives "01" and 12 stays "12"; the headings and cell texts below are
// matched against these.
QString LaneCode(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Lane headings of a page of the product overview, in order.
QStringList LaneHeadings(const LineProdPlan &f, int page)
{
    // A lane heading is a framed object whose text is "\n\r" followed by a two-character code,
    // four characters in all; the code after the break is collected.
    QStringList lanes;
    for (const PrintObject &o : f.Doc().pages[static_cast<std::size_t>(page)].objects)
        if (o.framed && o.text.startsWith(QStringLiteral("\n\r")) && o.text.size() == 4)
            lanes << o.text.mid(2);
    return lanes;
}

// Returns the first object with this text whose rectangle starts exactly at left, or nullptr. An
// exact double comparison is enough because the positions are sums of whole widths.
const PrintObject *CellAt(const LineProdPlan &f, const QString &text, double left, int page = -1)
{
    for (const PrintObject *o : f.Find(text, page))
        if (o->rect.left == left)
            return o;
    return nullptr;
}

TEST(ProductHarvestOverview, SetsEachLanesPotsAgainstThePrognosisWithTheTotalsBeside)
{
    // P1 packs 10 per box and has a prognosis of 1000 for week 5 only. Each batch's Antal of 0.1
    // counts as 100 pots in the figures below.
    LineProdPlan f;
    for (int l = 1; l <= 6; ++l)
        f.Lane(LaneCode(l));
    f.Product(QStringLiteral("P1"), 10, QStringLiteral("Sallat"));
    f.Prognosis(QStringLiteral("P1"), QStringLiteral("2011-05"), 1000);
    // Week 5 (days 30-36): five harvests on lane 01, four on 02.
    for (int d = 31; d <= 35; ++d)
        f.Batch("01", "SAL", "P1", "2011-001", QStringLiteral("2011-0%1").arg(d), 0.1);
    for (int d = 31; d <= 34; ++d)
        f.Batch("02", "SAL", "P1", "2011-001", QStringLiteral("2011-0%1").arg(d), 0.1);
    // Week 6 (days 37-43): four on lane 03, one each on 04-06.
    for (int d = 38; d <= 41; ++d)
        f.Batch("03", "SAL", "P1", "2011-001", QStringLiteral("2011-0%1").arg(d), 0.1);
    for (int l = 4; l <= 6; ++l)
        f.Batch(LaneCode(l), "SAL", "P1", "2011-001", "2011-040", 0.1);
    f.Batch("01", "SAL", "P2", "2011-001", "2011-040", 5.0); // another product

    // Weeks 5 to 7 of product P1; the P2 batch on lane 01 must not show in any figure.
    ProduktOversikt(*f.form, QStringLiteral("2011-05"), QStringLiteral("2011-07"),
                    QStringLiteral("P1"), 0, false, 0, true, false);
    ASSERT_EQ(f.Doc().pages.size(), 1u);
    // The title runs from the first day of week 5 (day 30) to the last day of week 7 (day 50).
    EXPECT_NE(f.One(QStringLiteral("Skördeöversikt Sallat    2011-030 - 2011-050")), nullptr);
    EXPECT_EQ(LaneHeadings(f, 0), (QStringList{"01", "02", "03", "04", "05", "06"}));
    // Exactly one pots heading means the totals fit on this single page.
    EXPECT_EQ(f.Find(QStringLiteral("\n\rKrukor")).size(), 1u);

    // From the left margin and one unit: prognosis, deviation, week, batch
    // cell, the lanes, the week again and the totals.
    const double left = 151;
    // Column widths: prognosis 150, deviation 150, week 110 and batch cell 50, so the week sits at
    // left + 300 and the batch cell at left + 410.
    const double lanes = left + 150 + 150 + 110 + 50;
    // After six lanes of 130 comes the week column again (110), then the totals: pots, boxes at
    // +150 and boxes a day at +300.
    const double totals = lanes + 6 * 130 + 110;
    const struct {
        const char *text;
        double left;
    } cells[] = {
        {"1 000  ", left},            // week 5's prognosis
        {"-100  ", left + 150},       // 900 harvested
        {".", left + 410},            // five batches on one lane
        {"500  ", lanes},             // lane 01
        {"400  ", lanes + 130},       // lane 02
        {"900  ", totals},            // pots
        {"90  ", totals + 150},       // boxes of 10
        {"18  ", totals + 300},       // boxes a day over the five harvest days
        {"0  ", left},                // week 6 and 7 have no prognosis
        {"700  ", left + 150},        // so the deviation is the harvest
        {"4", left + 410},            // four batches on lane 03
    };
    for (const auto &c : cells)
        EXPECT_NE(CellAt(f, QString::fromUtf8(c.text), c.left), nullptr) << c.text;
    // Week 7 harvests nothing: blank batch cell and no boxes a day.
    const PrintObject *week7 = CellAt(f, QStringLiteral("07"), left + 300);
    ASSERT_NE(week7, nullptr);
    int dotsInWeek7 = 0;
    for (const PrintObject &o : f.Doc().pages[0].objects)
        if (o.rect.top == week7->rect.top) {
            // An empty lane cell prints ". ", so six dots mean none of the six lanes harvests in
            // week 7.
            dotsInWeek7 += o.text == QStringLiteral(". ") ? 1 : 0;
            if (o.rect.left == left + 410) {
                EXPECT_EQ(o.text, QStringLiteral("  "));
            }
            if (o.rect.left == totals + 300) {
                EXPECT_EQ(o.text, QString());
            }
        }
    EXPECT_EQ(dotsInWeek7, 6);
    // On failure, the cut texts are joined with | into the message.
    EXPECT_TRUE(test::CutTexts(f.Doc()).isEmpty()) << test::CutTexts(f.Doc()).join('|').toStdString();
}

TEST(ProductHarvestOverview, PutsTheTotalsBesideTheLastLanesOnlyWhenFourPlacesStayFree)
{
    // Without totals a page holds ten lanes. With seven lanes only three places stay free, so the
    // totals move to a second page that has no lanes but repeats the prognosis. With twelve lanes
    // the two on page two leave eight free, so the totals sit beside them and that page has no
    // prognosis column.
    const struct {
        int lanes;
        std::vector<QStringList> lanesOfPages;
        std::vector<bool> prognosis, totals;
    } cases[] = {
        {7, {{"01", "02", "03", "04", "05", "06", "07"}, {}}, {true, true}, {false, true}},
        {12,
         {{"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"}, {"11", "12"}},
         {true, false},
         {false, true}},
    };
    for (const auto &c : cases) {
        LineProdPlan f;
        f.Product(QStringLiteral("P1"), 10); // no name: the title carries the code
        for (int l = 1; l <= c.lanes; ++l) {
            f.Lane(LaneCode(l));
            // One batch per lane, harvested on day 33, which falls in week 5.
            f.Batch(LaneCode(l), "SAL", "P1", "2011-001", "2011-033", 1.0);
        }
        ProduktOversikt(*f.form, QStringLiteral("2011-05"), QStringLiteral("2011-05"),
                        QStringLiteral("P1"), 0, false, 0, true, false);
        ASSERT_EQ(f.Doc().pages.size(), c.lanesOfPages.size()) << c.lanes;
        // The title repeats on every page and covers week 5 alone, days 30 to 36.
        EXPECT_EQ(f.Find(QStringLiteral("Skördeöversikt P1    2011-030 - 2011-036")).size(),
                  c.lanesOfPages.size());
        for (int p = 0; p < static_cast<int>(c.lanesOfPages.size()); ++p) {
            EXPECT_EQ(LaneHeadings(f, p), c.lanesOfPages[static_cast<std::size_t>(p)]) << c.lanes;
            EXPECT_EQ(f.Find(QStringLiteral("Sälj-\n\rprognos"), p).size(),
                      c.prognosis[static_cast<std::size_t>(p)] ? 1u : 0u)
                << c.lanes << " page " << p;
            EXPECT_EQ(f.Find(QStringLiteral("\n\rKrukor"), p).size(),
                      c.totals[static_cast<std::size_t>(p)] ? 1u : 0u)
                << c.lanes << " page " << p;
        }
        EXPECT_TRUE(test::CutTexts(f.Doc()).isEmpty());
    }
}

TEST(ProductHarvestOverview, RefusesBeforeOpeningADocument)
{
    const struct {
        QVariant perBox;
        const char *harvest;
        const char *message;
    } cases[] = {
        {10, "2011-090", "Denna produkt odlas ej under vald period."},
        {0, "2011-033", "Antal per låda måste anges i produktdata!"},
        {QVariant(), "2011-033", "Antal per låda måste anges i produktdata!"},
    };
    for (const auto &c : cases) {
        LineProdPlan f;
        f.Lane(QStringLiteral("1"));
        f.Product(QStringLiteral("P1"), c.perBox);
        f.Batch("1", "SAL", "P1", "2011-001", QString::fromLatin1(c.harvest), 1.0);
        ProduktOversikt(*f.form, QStringLiteral("2011-05"), QStringLiteral("2011-05"),
                        QStringLiteral("P1"), 0, false, 0, true, false);
        ASSERT_EQ(f.messages.Count(), 1) << c.message;
        EXPECT_EQ(f.messages.Last().text, QString::fromUtf8(c.message));
        // The refusal must come before a document is opened, so no empty preview appears.
        EXPECT_EQ(f.recorder->OpenCount(), 0) << "no empty preview";
    }
}

TEST(LaneUtilisation, ShowsEachLanesLastHarvestOfTheWeek13LanesAnd43WeeksAPage)
{
    LineProdPlan f;
    for (int l = 1; l <= 14; ++l)
        f.Lane(LaneCode(l));
    // Week 1 of 2011: Sunday 2 January (day 2) to Saturday 8 January.
    f.Batch("01", "SAL", "P1", "2010-300", "2011-004", 1.0);
    // Both harvests fall in week 1 on lane 01; the cell keeps the later one, P2.
    f.Batch("01", "SAL", "P2", "2010-300", "2011-006", 1.0); // later: replaces P1
    f.Batch("02", "SAL", "P3", "2010-300", "2011-004", 1.0);
    f.Batch("02", "SAL", "P4", "2010-300", "2011-005", 0.0); // no plants: P3 stays
    f.Batch("14", "SAL", "P5", "2011-200", "2011-305", 1.0); // week 44
    f.Batch("0", "SAL", "P6", "2011-001", "2011-004", 1.0);  // not a lane of the list
    f.Batch("X", "SAL", "P7", "2011-001", "2011-004", 1.0);
    f.Batch("X", "SAL", "P7", "2011-001", "2011-005", 1.0);

    OdlingsOversikt(*f.form, QStringLiteral("2011-01"), QStringLiteral("2011-44"), 0, false, 0,
                    true);
    // Lanes "0" and "X" are not in the lane list. They are named once each in a single message,
    // even though X has two batches.
    ASSERT_EQ(f.messages.Count(), 1);
    EXPECT_TRUE(f.messages.Last().text.endsWith(QStringLiteral("0, X")))
        << f.messages.Last().text.toStdString();
    // Thirteen lanes fit on a page, so lane 14 gets pages of its own. Forty-three weeks fit on a
    // page, so week 44 starts a second page of weeks, making four pages.
    ASSERT_EQ(f.Doc().pages.size(), 4u) << "lanes 1-13 on two pages of weeks, lane 14 on two";
    // Week 1 starts on day 2, and week 44 ends on day 2 + 44 × 7 − 1 = 309.
    EXPECT_NE(f.One(QStringLiteral("Banutnyttjande    2011-002 - 2011-309"), 0), nullptr);
    for (int p : {0, 1}) {
        EXPECT_EQ(f.Find(QStringLiteral("bana\n\r01"), p).size(), 1u);
        EXPECT_EQ(f.Find(QStringLiteral("bana\n\r13"), p).size(), 1u);
        EXPECT_TRUE(f.Find(QStringLiteral("bana\n\r14"), p).empty());
    }
    for (int p : {2, 3})
        EXPECT_EQ(f.Find(QStringLiteral("bana\n\r14"), p).size(), 1u);
    EXPECT_EQ(f.Find(QStringLiteral("43"), 0).size(), 1u);
    EXPECT_EQ(f.Find(QStringLiteral("44"), 1).size(), 1u) << "the 44th week starts a page";
    // Every one of the 13 × 43 cells on page 0 is a dot except the two filled in week 1, those of
    // lanes 01 and 02.
    EXPECT_EQ(f.Find(QStringLiteral(". "), 0).size(), 13u * 43u - 2u);

    // Lane columns start after the week column's 150 and 110, and each lane is 130 wide.
    const double lanes = 150 + 110;
    EXPECT_NE(CellAt(f, QStringLiteral("P2"), lanes, 0), nullptr);
    EXPECT_NE(CellAt(f, QStringLiteral("P3"), lanes + 130, 0), nullptr);
    EXPECT_TRUE(f.Find(QStringLiteral("P1")).empty());
    EXPECT_TRUE(f.Find(QStringLiteral("P4")).empty());
    // Day 305 gives (305 − 2) / 7 = 43 whole weeks, so it falls in week 44, on lane 14's second
    // page.
    EXPECT_NE(CellAt(f, QStringLiteral("P5"), lanes, 3), nullptr);
    EXPECT_TRUE(f.Find(QStringLiteral("P6")).empty());
    EXPECT_TRUE(test::CutTexts(f.Doc()).isEmpty());
}

// Lane 01's gutter house holds 10 gutters, its crop 25 plants a gutter:
// batch A (200 plants, days 100-150) and batch B (100 plants, days 120-170)
// need 12 gutters from day 120 to 150. After the weeks, a page names the
// lane with those days and how many gutters too many; lane 02, which fits,
// is not named.
TEST(LaneUtilisation, NamesTheLanesThatNeedMoreGuttersThanTheirHousesHave)
{
    LineProdPlan f;
    for (const QString &lane : {QStringLiteral("01"), QStringLiteral("02")}) {
        f.Lane(lane);
        // Each lane gets its own house of 10 gutters.
        const int house = f.plan.AddHouse({.ID = lane + QStringLiteral("R"), .RannAnt = 10});
        f.plan.AddGroupMember(lane, house, 1);
        f.Crop(lane, QStringLiteral("SAL"), 54);
        // 25 plants a gutter, and the crop is placed in the lane's house.
        f.plan.Conn().execute(
            QStringLiteral("UPDATE Klt SET HalPerRanna = 25, HusID = ? WHERE HGrupp = ?"),
            {lane + QStringLiteral("R"), lane});
        f.plan.Insert(QStringLiteral("ArbRad"),
                      {{"HGrupp", lane}, {"IDK", "SAL"}, {"RadNr", 1}, {"MomTyp", 3}, {"Yta", 25.0}});
        const QString inHouse = QStringLiteral("%1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ").arg(house);
        // Lane 02's second batch has 50 plants, so 250 plants need exactly 10 gutters and the lane
        // fits. Lane 01's 300 plants need 12.
        const double second = lane == QStringLiteral("01") ? 0.1 : 0.05;
        for (const auto &[start, end, antal] :
             {std::tuple{100, 150, 0.2}, std::tuple{120, 170, second}})
            f.plan.AddBatch({.HGrupp = lane,
                             .IDK = QStringLiteral("SAL"),
                             .IDP = QStringLiteral("P1"),
                             .TmSStart = QStringLiteral("2011-%1").arg(start),
                             .TmSSlut = QStringLiteral("2011-%1").arg(end),
                             .HVal = inHouse,
                             .Antal = antal,
                             .RowTimes = {QStringLiteral("2011-%1").arg(start)}});
    }
    // It must run after the inserts above so that the two new houses are among those read.
    DataModule3->ReadAccessData(); // the houses, as an open plan holds them
    OdlingsOversikt(*f.form, QStringLiteral("2011-10"), QStringLiteral("2011-30"), 0, false, 0,
                    true);
    EXPECT_EQ(f.messages.Count(), 0);
    const int last = static_cast<int>(f.Doc().pages.size()) - 1;
    EXPECT_NE(f.One(QStringLiteral("Banor som behöver fler rännor eller brickplatser än husen har"),
                    last),
              nullptr);
    EXPECT_NE(f.One(QStringLiteral("Bana 01 har för få rännor:"), last), nullptr);
    // Both batches of lane 01 overlap on days 120 to 150, where 12 gutters are needed against 10
    // in the house.
    EXPECT_NE(f.One(QStringLiteral("2011-120 – 2011-150: 2 för mycket"), last), nullptr);
    EXPECT_TRUE(f.Find(QStringLiteral("Bana 02 har för få rännor:")).empty());
    EXPECT_TRUE(test::CutTexts(f.Doc()).isEmpty());
}

TEST(LaneUtilisation, APlanWithoutLanesIsRefusedWithoutADocument)
{
    // A plan with no lanes at all gets one message and no document.
    LineProdPlan f;
    OdlingsOversikt(*f.form, QStringLiteral("2011-01"), QStringLiteral("2011-04"), 0, false, 0,
                    true);
    EXPECT_EQ(f.messages.Count(), 1);
    EXPECT_EQ(f.recorder->OpenCount(), 0);
}

} // namespace
} // namespace brumeo
