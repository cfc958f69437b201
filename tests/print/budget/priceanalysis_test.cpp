// The sales-price analysis: the break-even prices by table for each kind
// of crop, worked out by hand, and the document on the recording backend.

#include "print/budget/priceanalysis.h"

#include "tests/print/budget/sheetrows.h"
#include "tests/print/printchecks.h"
#include "tests/print/printfixture.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"

#include "core/model/planloader.h"
#include "print/core/printoutrows.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

// Shared rates for every price test here. In the expected values below, 0.5 is the fixed area rate
// and the area term is divided by CD = 7. K's 2 and 3 serve as the required margins of a pot plant
// and a greenhouse vegetable. A field plan's headings show typeRate[4] = 200.
PriceRates Rates()
{
    PriceRates r;
    r.CD = 7;
    r.areaRate = 0.5;
    r.typeRate[4] = 200;
    r.typeRate[6] = 30;
    r.K = {2, 1000, 3, 40, 50};
    return r;
}

// A pot plant: 2000 planted, 900 sold per 1000, 80 % first quality at 10.
PriceBatch PotPlant()
{
    // Planted A = 2 thousand, 900 of each 1000 sold and 80 % of them first quality give the 1440
    // units that every pot-plant price below is divided by; its gross area is A × AB = 240.
    return {.KT = 1, .A = 2, .NST = 900, .P = 80, .Pr1 = 10, .In = 8000, .Arb = 1500, .Fs = 800,
            .TB = 2000, .AN = 100, .AB = 120, .S = 10};
}

// Both prices must be empty or both present. A present one is compared within a millionth of its
// size, never less than 1e-6, so 7.22 allows about 7.2e-6. The ASSERT returns from this helper
// only, so the calling loop goes on with the next figure.
void ExpectPrice(const Price &actual, const Price &expected, const char *what, const char *which)
{
    ASSERT_EQ(actual.has_value(), expected.has_value()) << what << " " << which;
    if (expected) {
        EXPECT_NEAR(*actual, *expected, 1e-6 * std::max(1.0, std::abs(*expected)))
            << what << " " << which;
    }
}

TEST(PriceFormulas, BatchPricesByCropType)
{
    // Every expected price of the internal sale is the sold batch's times 0.9, the sales cost S =
    // 10 % taken off: 7400 × 0.9 / 1440 = 4.625.
    PriceBatch internal = PotPlant();
    internal.IntSell = true;

    const PriceBatch vegetable{.KT = 2, .A = 1, .NST = 20, .P = 100, .Pr1 = 15, .In = 300,
                               .Arb = 50, .Fs = 30, .TB = 100, .AN = 8, .AB = 10, .S = 10};
    const PriceBatch field{.KT = 4, .A = 0.5, .NST = 40, .P = 50, .Pr1 = 2, .In = 60, .Arb = 10,
                           .TB = 20, .AN = 800, .AB = 1000};
    const PriceBatch bareRoot{.KT = 6, .A = 1, .NST = 500, .P = 100, .Pr1 = 1, .In = 600,
                              .Arb = 200, .TB = 100, .AN = 30, .AB = 60};
    // Without net area the two area-based prices are expected empty, while the two that need no
    // area stay as for the bare-root batch.
    PriceBatch noNetArea = bareRoot;
    noNetArea.AN = 0;

    // A sales cost of 100 % leaves nothing of the revenue, so no price at all is expected.
    PriceBatch allSalesCost = PotPlant();
    allSalesCost.S = 100;

    struct Case {
        const char *what;
        PriceBatch b;
        PriceSet expected;
    } cases[] = {
        {"pot plant", PotPlant(), {7400.0 / 1440, 10400.0 / 1440, (0.5 * 240 / 7 + 10400) / 1440,
                                   (2.0 * 240 / 7 + 10400) / 1440}},
        {"internal sale", internal, {4.625, 6.5, (0.5 * 240 / 7 + 10400) * 0.9 / 1440,
                                     (2.0 * 240 / 7 + 10400) * 0.9 / 1440}},
        {"greenhouse vegetable", vegetable, {120 / 0.9 / 20, 170 / 0.9 / 20,
                                             (0.5 * 10 / 7 + 170) / 0.9 / 20,
                                             (3.0 * 10 / 7 + 170) / 0.9 / 20}},
        {"field vegetable", field, {1.0, 20.0 * 2 / 3 / 10, 18.0, 1270.0 * 2 / 3 / 10}},
        // 500 plants of first quality (1000 bed metres at 500 plants).
        {"bare-root forest plant", bareRoot, {300 * (5.0 / 6) / 500, 500 * (5.0 / 6) / 500,
                                              560 * (5.0 / 6) / 500, 1.0}},
        {"no net area", noNetArea, {300 * (5.0 / 6) / 500, 500 * (5.0 / 6) / 500,
                                    std::nullopt, std::nullopt}},
        {"sales cost of the whole revenue", allSalesCost, {std::nullopt, std::nullopt,
                                                           std::nullopt, std::nullopt}},
    };
    // Only the for-sale set is checked here; the own-use set is checked in the cuttings test.
    for (const Case &c : cases) {
        const PriceSet p = PricesOfBatch(c.b, Rates()).forSale;
        ExpectPrice(p.arb0, c.expected.arb0, c.what, "Arb= 0");
        ExpectPrice(p.tb0, c.expected.tb0, c.what, "TB = 0");
        ExpectPrice(p.fixedRate, c.expected.fixedRate, c.what, "fixed rate");
        ExpectPrice(p.required, c.expected.required, c.what, "required margin");
    }
}

TEST(PriceFormulas, CuttingsHavePricesForSaleAndForOwnUse)
{
    PriceBatch b{.KT = 7, .A = 1, .Y = 2000, .P = 75, .In = 5000, .Arb = 300, .Fs = 500,
                 .TB = 1000, .AN = 10, .AB = 12, .S = 10, .Emb = 100, .Pas = 50, .Etikett = 30,
                 .Frakt = 20, .cropSalesAmounts = 0.5};
    const BatchPrices p = PricesOfBatch(b, Rates());
    // Yc is the yield Y = 2000 times 1000, the same figure Total gives. The area term uses AB = 12
    // (10 × 1.2) over CD = 7. The own-use prices, unlike those for sale, are not divided by 0.9.
    const double Yc = 2e6, P7 = 3300, S7 = 4300, area = 10 * 1.2 / 7;
    ExpectPrice(p.forSale.arb0, (S7 - 300) / 0.9 / Yc, "sale", "Arb= 0");
    ExpectPrice(p.forSale.tb0, S7 / 0.9 / Yc, "sale", "TB = 0");
    ExpectPrice(p.forSale.fixedRate, (0.5 * area + S7) / Yc, "sale", "fixed rate");
    ExpectPrice(p.forSale.required, (2 * area + S7) / 0.9 / Yc, "sale", "required");
    ExpectPrice(p.ownUse.arb0, (P7 - 300) / Yc, "own use", "Arb= 0");
    ExpectPrice(p.ownUse.tb0, P7 / Yc, "own use", "TB = 0");
    EXPECT_DOUBLE_EQ(p.Total, 2e6);

    // Zero yield leaves no quantity to divide by, so the prices are expected empty.
    b.Y = 0;
    const BatchPrices none = PricesOfBatch(b, Rates());
    EXPECT_FALSE(none.forSale.tb0) << "no yield: no price, no failure";
    EXPECT_FALSE(none.ownUse.arb0);
}

TEST(PriceFormulas, GroupSumsItsBatches)
{
    // Two equal pot-plant batches: SA adds A (2 + 2), SQ1 the first-quality quantities (2 × 1440),
    // and the share stays 80 %. The break-even prices keep their per-unit values (20800 / 2880 =
    // 10400 / 1440). The margin per area is taken over the summed gross area 480.
    const GroupPrices g = PricesOfGroup({PotPlant(), PotPlant()}, 1, 10, Rates());
    EXPECT_DOUBLE_EQ(g.SA, 4);
    EXPECT_DOUBLE_EQ(g.SQ1, 2880);
    EXPECT_DOUBLE_EQ(g.meanShare, 80);
    ExpectPrice(g.prices.tb0, 20800.0 / 2880, "group", "TB = 0");
    ExpectPrice(g.prices.arb0, 14800.0 / 2880, "group", "Arb= 0");
    ExpectPrice(g.marginPerArea, 8000.0 / 480, "group", "margin per area");

    // An empty group expects a TB = 0 price of 0, not an empty one.
    const GroupPrices empty = PricesOfGroup({}, 1, 10, Rates());
    ExpectPrice(empty.prices.tb0, 0.0, "no quantity", "TB = 0");
}

// Writes a PriceAnalysis built in memory straight to the recording backend, with no plan read.
class PriceAnalysisDocument : public ::testing::Test {
protected:
    // Wraps the figures as a line of crop ROS with the given ID; the tests that check the margin
    // columns set the TB fields themselves.
    PriceAnalysisBatch Line(const char *id, const PriceBatch &b)
    {
        PriceAnalysisBatch a;
        a.IDK = QStringLiteral("ROS");
        a.ID = QLatin1String(id);
        a.figures = b;
        a.BruttoTB = 3;
        return a;
    }

    // Fails the test if any text was cut to fit its cell, and returns the first page only. The
    // test that writes several documents closes each one before the next.
    const PrintPage &Write()
    {
        WritePriceAnalysis(*f.form, a, 0, true);
        const PrintDocument &doc = *f.recorder->Document();
        const QStringList cut = test::CutTexts(doc);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
        return doc.pages.at(0);
    }

    // Grouped numbers are printed with non-breaking spaces (2 000); turning them into plain ones
    // lets the patterns below use ordinary blanks.
    QStringList Rows(const PrintPage &page)
    {
        QStringList rows;
        for (QString row : test::CellRows(page))
            rows << row.replace(QChar(0xA0), u' ');
        return rows;
    }

    test::SwedishFormatGuard swedish;
    test::PrintFixture f;
    PriceAnalysis a;
};

TEST_F(PriceAnalysisDocument, PotPlantsInAFieldPlanCarryTheirUnitLine)
{
    // Production type 4 puts the field plan's rate 200 in the headings, and the comparison unit
    // gives the kr/vecka·m² line.
    a.Produktionstyp = 4;
    a.currency = QStringLiteral("kr");
    a.comparisonUnit = QStringLiteral("vecka");
    a.rates = Rates();
    PriceAnalysisGroup g;
    g.name = QStringLiteral("Rosor");
    g.code = QStringLiteral("ROS");
    g.KT = 1;
    g.S = 10;
    // The first batch is marked before and prints "<", the second after and prints ">"; the
    // second's pricesOK = false turns its forecast price into Saknas.
    PriceAnalysisBatch first = Line("1", PotPlant());
    first.before = true;
    PriceAnalysisBatch second = Line("2", PotPlant());
    second.after = true;
    second.pricesOK = false;
    g.batches = {first, second};
    a.groups = {g};
    const PrintPage &page = Write();
    const QStringList rows = Rows(page);

    EXPECT_TRUE(f.recorder->FindText("Analys försäljningspriser (medelfält) per kultur"));
    EXPECT_TRUE(rows.contains("(m2) | (kg/ha) | sälja  | TB = 0 | TB = 0 | 200 | 1000 | Prognos"))
        << "the field plan's rate and margin in the headings";
    EXPECT_TRUE(rows.contains("(st) | (%) | (st)  | 3,50 | 2,00"))
        << "the unit line: seven times the area rate per week";
    EXPECT_TRUE(rows.contains("Rosor | ( kr/vecka·m² )"));
    // The pot-plant prices worked by hand: 7400 / 1440 = 5.14, 10400 / 1440 = 7.22, (0.5 × 240 / 7
    // + 10400) / 1440 = 7.23 and (2 × 240 / 7 + 10400) / 1440 = 7.27. The first-quality price 10
    // follows them.
    EXPECT_TRUE(rows.filter(QRegularExpression("^ROS \\| 1 \\| < \\| 2 000 \\| 90,0 \\| 0  \\| 80 % \\| "
                                                "5,14 \\| 7,22 \\| 7,23 \\| 7,27 \\| 10,00 \\| 21,00$"))
                    .size() == 1)
        << rows.join(u'\n').toStdString();
    EXPECT_TRUE(rows.filter(QRegularExpression("^ROS \\| 2 \\| > .*\\| 7,27 \\| Saknas +\\| 21,00$")).size()
                == 1)
        << "no forecast price; the margin stays in its column";
    // The group line has no batch ID and adds the two batches' 2 000 planted into 4 000, while its
    // prices stay those of one batch.
    EXPECT_TRUE(rows.filter(QRegularExpression("^ROS \\| 4 000 \\| 90,0 \\| 0  \\| 80 % \\| 5,14 \\| "
                                                "7,22 \\| 7,23 \\| 7,27 \\| 10,00 \\| 116,67$"))
                    .size() == 1)
        << "the group's code line";
}

// The quantity to sell is written in one number format down its column:
// in parentheses, but grouped all the same, for an internal sale and for
// the cuttings used in the firm.
TEST_F(PriceAnalysisDocument, QuantitiesToSellAreGroupedAlike)
{
    a.Produktionstyp = 1;
    // NSI = 600 sold per 1000 of A = 2 gives the 1 200 on both rose lines; the internal one is put
    // in parentheses.
    PriceBatch sold = PotPlant();
    sold.NSI = 600;
    PriceBatch internal = sold;
    internal.IntSell = true;
    PriceAnalysisGroup roses;
    roses.name = QStringLiteral("Rosor");
    roses.code = QStringLiteral("ROS");
    roses.batches = {Line("1", sold), Line("2", internal)};
    PriceAnalysisGroup cuttings;
    cuttings.name = QStringLiteral("Sticklingar");
    cuttings.code = QStringLiteral("STI");
    cuttings.KT = 7;
    // The cutting batch keeps Y = 2000 (2 000 000 units) at P = 75; the 500 000 for own use
    // matches the other 25 %.
    cuttings.batches = {Line("3", {.KT = 7, .A = 1, .Y = 2000, .P = 75, .In = 5000, .TB = 1000})};
    a.groups = {roses, cuttings};
    const QStringList rows = Rows(Write());
    EXPECT_TRUE(rows.filter(QRegularExpression("^ROS \\| 1 \\| .* \\| 1 200  \\| 80 % \\| ")).size() == 1)
        << rows.join(u'\n').toStdString();
    EXPECT_TRUE(rows.filter(QRegularExpression("^ROS \\| 2 \\| .* \\| \\(1 200\\) \\| 80 % \\| ")).size() == 1)
        << "an internal sale";
    EXPECT_TRUE(rows.filter(QRegularExpression("^för eget bruk \\| \\(500 000\\) \\| ")).size() == 1)
        << "the cuttings kept";
}

// A crop's group line shows what the line of its one batch shows, for every
// crop type: the share sold or the yield, the forecast prices and the
// margin per area (field vegetables and bare-root plants aside, whose group
// figure is per unit of quantity). The engine stores the sold quantity per
// 1000 units as the yield (37) times the type's quantity factor.
TEST_F(PriceAnalysisDocument, AGroupOfOneBatchShowsWhatItsBatchShows)
{
    a.Produktionstyp = 0;
    a.rates.CD = 7;
    // Indexed by crop type 1 .. 7; the entry at 0 is never read.
    const double factor[] = {0, 10, 1000, 1000, 1, 10, 1000, 1000};
    for (int type = 1; type <= 7; ++type) {
        PriceBatch b{.KT = type, .A = 2, .Y = 37, .P = 60, .Pr1 = 5, .Pr2 = 3, .In = 9000,
                     .TB = 4000, .AN = 50, .AB = 50};
        b.NST = b.NSI = 37 * factor[type];
        PriceAnalysisBatch line = Line("1", b);
        // The line's own margins: NettoTB and BruttoTB are both 4000 / 50 = 80, as AN and AB are
        // equal.
        line.TB = b.TB;
        line.NettoTB = b.TB / b.AN;
        line.BruttoTB = b.TB / b.AB;
        line.ArealSummaN = b.AN;
        PriceAnalysisGroup g;
        g.name = QStringLiteral("Rosor");
        g.code = QStringLiteral("ROS");
        g.KT = type;
        g.batches = {line};
        a.groups = {g};
        const QStringList rows = Rows(Write());
        // Closed so that the next type's document is recorded afresh.
        f.form->VPEngine1.CloseDoc();
        // The group line is the ROS row whose second cell does not start with 1, the batch ID. It
        // has no ID column, so its cells sit one to the left of the batch line's, hence group[2]
        // against batch[3].
        const QStringList group =
            rows.filter(QRegularExpression("^ROS \\| [^1]")).value(0).split(QStringLiteral(" | "));
        const QStringList batch =
            rows.filter(QRegularExpression("^ROS \\| 1 \\| ")).value(0).split(QStringLiteral(" | "));
        ASSERT_GE(group.size(), 8) << type << "\n" << rows.join(u'\n').toStdString();
        ASSERT_GE(batch.size(), 9) << type;
        EXPECT_EQ(group[2], batch[3]) << "type " << type << ": the share or yield";
        // The forecast prices are the two cells before the last; parentheses are stripped so a
        // bracketed and a plain value compare equal.
        EXPECT_EQ(group.mid(group.size() - 3, 2).join('|').remove(QRegularExpression("[()]")),
                  batch.mid(batch.size() - 3, 2).join('|').remove(QRegularExpression("[()]")))
            << "type " << type << ": the forecast prices";
        if (type != 4 && type != 6) {
            EXPECT_EQ(group.last(), batch.last()) << "type " << type << ": the margin per area";
        }
    }
}

TEST_F(PriceAnalysisDocument, LongNamesAndCodesAreWrittenWhole)
{
    a.Produktionstyp = 1;
    PriceAnalysisGroup g;
    g.name = QStringLiteral("Pelargonia zonale hängande storblommig röd");
    g.code = QStringLiteral("PELARGONIAZONALE");
    // A 16-character batch ID and crop code and a 42-character name; each must be found unbroken
    // among the recorded texts.
    PriceAnalysisBatch b = Line("2026001-2026052X", PotPlant());
    b.IDK = g.code;
    g.batches = {b};
    a.groups = {g};
    Write();
    for (const QString &text : {g.name, g.code, b.ID})
        EXPECT_TRUE(f.recorder->FindText(text)) << text.toStdString();
}

TEST_F(PriceAnalysisDocument, NoGroupsLeaveTheHeadingsOnly)
{
    a.Produktionstyp = 1;
    // With no group only the three heading lines are written, on one page. The PDF made from the
    // recording still carries the title and the forecast heading as text.
    const PrintPage &page = Write();
    EXPECT_EQ(f.recorder->PageCount(), 1);
    EXPECT_FALSE(Rows(page).filter("Prognos").isEmpty());
    EXPECT_EQ(Rows(page).size(), 3) << "the three heading lines";

    const QString text = test::PdfText(*f.recorder->Document(), f.programFolder.file("prices.pdf"));
    EXPECT_TRUE(text.contains("Analys försäljningspriser"));
    EXPECT_TRUE(text.contains("Prognospris"));
}

} // namespace
} // namespace brumeo

namespace brumeo {
namespace {

// The analysis as started on a plan: the options of its settings row, the
// gross margins recomputed, and the batches of the current house group,
// each read by its own key.
class PriceAnalysisPlan : public ::testing::Test {
protected:
    // House group 1 holds house A. ROS and NOL are crops of house group 0, and TOM is a crop of
    // group 1. Each crop gets one work row and one batch of product P1; NOL's batch has quantity
    // 0.
    void SetUp() override
    {
        f.AddSettingsRows();
        f.plan.AddProduct(QStringLiteral("P1"), QStringLiteral("Röda"));
        f.plan.AddHouseGroup(QStringLiteral("1"));
        f.plan.AddGroupMember(QStringLiteral("1"), f.plan.AddHouse({.ID = "A"}), 1);
        Crop("0", "ROS", "Rosor", 1);
        Crop("0", "NOL", "Utan antal", 1);
        Crop("1", "TOM", "Tomat", 2);
        Batch("0", "ROS", "a", 2);
        Batch("0", "NOL", "b", 0);
        Batch("1", "TOM", "c", 3);
        f.plan.WriteHeader();
    }

    void Crop(const char *group, const char *IDK, const char *name, int type)
    {
        f.plan.AddCrop({.HGrupp = group, .IDK = IDK, .Namn = name, .KulturTyp = type});
        f.plan.AddWorkRow({.HGrupp = group, .IDK = IDK, .RadNr = 1, .Skord = 100, .Ettor = 100});
    }

    // Every batch runs from 2011-012 to 2011-020 with its harvest row in 2011-015.
    void Batch(const char *group, const char *IDK, const char *ID, double antal)
    {
        f.plan.AddBatch({.HGrupp = group,
                         .IDK = IDK,
                         .ID = ID,
                         .IDP = QStringLiteral("P1"),
                         .TmSStart = QStringLiteral("2011-012"),
                         .TmSSlut = QStringLiteral("2011-020"),
                         .Antal = antal,
                         .RowTimes = {QStringLiteral("2011-015")}});
    }

    // Reloads the plan so that settings changed since SetUp are seen, then collects the rows of
    // every page. It closes the document so Run can be called again.
    QStringList Run()
    {
        DataModule3->ReadAccessData();
        SkrivPrisAnalys(*f.form, 0, true);
        QStringList rows;
        for (const PrintPage &page : f.recorder->Document()->pages)
            rows << test::CellRows(page);
        f.form->VPEngine1.CloseDoc();
        return rows;
    }

    test::SwedishFormatGuard swedish;
    test::ScriptedMessages messages;
    test::PrintFixture f;
};

TEST_F(PriceAnalysisPlan, GroupsWithoutPlantedBatchesAreLeftOut)
{
    const QStringList rows = Run();
    // Crop headings begin their rows with the crop's name, batch lines with code and ID.
    EXPECT_EQ(rows.filter(QRegularExpression("^Rosor")).size(), 1);
    EXPECT_EQ(rows.filter(QRegularExpression("^Tomat")).size(), 1) << "all houses: every group";
    EXPECT_TRUE(rows.filter("Utan antal").isEmpty()) << "its only batch has no quantity";
    EXPECT_EQ(rows.filter(QRegularExpression("^ROS \\| a \\| ")).size(), 1);
}

// "Saknas" stands where the batch's harvest week has no forecast price, as
// the gross-margin display says it; a price of 0 is a price.
TEST_F(PriceAnalysisPlan, MissingForecastPriceOnlyWhereNoPriceIsGiven)
{
    const QRegularExpression line("^ROS \\| a \\| ");
    EXPECT_TRUE(Run().filter(line).value(0).contains("Saknas")) << "no price row in its week";

    // Its harvest runs from its row in week 15 to its end in week 20.
    for (int week = 15; week <= 20; ++week)
        f.plan.AddPrice(QStringLiteral("P1"), QStringLiteral("2011-0%1").arg(week), 0, 0);
    // A price of 0 in each harvest week is printed as 0,00, not as Saknas.
    const QString priced = Run().filter(line).value(0);
    EXPECT_FALSE(priced.contains("Saknas")) << priced.toStdString();
    EXPECT_TRUE(priced.contains("| 0,00 |")) << priced.toStdString();
}

// Per product, the pot plants (2 000 plants) and the greenhouse vegetable
// (3 000 m²) of product P1 are two blocks: one sum of 5 000 would add
// plants to square metres, and its prices would follow one type's rules.
TEST_F(PriceAnalysisPlan, AProductOfTwoCropTypesHasABlockForEach)
{
    // Kultur = 0 on the analysis's settings row gives the per-product layout, whose block rows
    // start with the product code.
    f.plan.Conn().execute(QStringLiteral("UPDATE Utskrifter SET Kultur = 0 WHERE Nr = ?"),
                          {SettingsRowOf(Printout::PriceAnalysis)});
    const QStringList rows = Run();
    const QStringList blocks = rows.filter(QRegularExpression("^P1 \\| "));
    ASSERT_EQ(blocks.size(), 2) << rows.join('\n').toStdString();
    EXPECT_TRUE(blocks[0].startsWith("P1 | 2 000 |")) << blocks[0].toStdString();
    EXPECT_TRUE(blocks[1].startsWith("P1 | 3 000 |")) << blocks[1].toStdString();
    EXPECT_EQ(rows.filter(QRegularExpression("^Röda")).size(), 2);
}

TEST_F(PriceAnalysisPlan, NothingChosenPrintsTheHeadingsOnly)
{
    // With Alla = 0 nothing is chosen, and only the three heading rows remain.
    f.plan.Conn().execute(QStringLiteral("UPDATE Utskrifter SET Alla = 0 WHERE Nr = ?"),
                          {SettingsRowOf(Printout::PriceAnalysis)});
    EXPECT_EQ(Run().size(), 3);
}

TEST_F(PriceAnalysisPlan, TheChosenHouseGroupsBatchesOnly)
{
    // The current house group is saved in the header before Run reloads the plan.
    f.plan.Header().AktHusGrupp = QStringLiteral("1");
    f.plan.WriteHeader();
    const QStringList rows = Run();
    EXPECT_EQ(rows.filter(QRegularExpression("^Tomat")).size(), 1);
    EXPECT_TRUE(rows.filter("Rosor").isEmpty()) << "house group 0 only";
    EXPECT_EQ(rows.filter(QRegularExpression("^TOM \\| c \\| ")).size(), 1);
}

} // namespace
} // namespace brumeo
