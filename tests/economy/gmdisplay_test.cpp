// What the gross-margin display shows of a computed batch: its table, prices,
// area and yield lines and chart bars, in Swedish and English.
#include "economy/calc/gmdisplay.h"

#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/swedishformat.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

// A weekly axis from 2011-001; a pot-plant batch (crop type 1) whose figures
// are set by hand, as the engine leaves them. Work rows: 1000 plants
// throughout, so the saleable quantity is Utfall x 10 per 1000 plants.
class GMDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plan.AddTimeAxis(2011, 1, 120);
        Gnd.Valuta = QStringLiteral("kr ");
        Gnd.ComparisonDays = 7;
        Gnd.GN[kGNWorkRows].N = 2;
        CurrentWorkRows[1].AktAntal = CurrentWorkRows[2].AktAntal = 1000;
        CurrentCrop.KulturTyp = 1;
        CurrentCrop.Forsaljning = 10;
        OmgType &b = CurrentBatch;
        b.Intakt = 1000;
        b.TB = 0;
        b.ForsKost = 100; // all costs but the commission: 900
        b.Utfall = 100;   // 1000 units for sale
        b.Proc1 = 80;
        b.Pris1 = 10;
        b.Pris2 = 5;
        b.PrisOK = true;
        b.ArealSummaN = 700;
        b.ArealSummaB = 840;
        Gnd.TBKrav[0] = 7;
    }
    GMDisplayView View(bool English = false) { return BuildGMDisplay(result, true, English); }

    test::SwedishFormatGuard swedish;
    test::FixturePlan plan;
    GMResultType result;
};

TEST(GMDisplayFormat, PricesArePaddedToSixCharactersAndZeroIsEmpty)
{
    test::SwedishFormatGuard swedish;
    const struct {
        double value;
        const char *text;
    } cases[] = {{0, ""},          {12.5, " 12,50"},   {1.25, "  1,25"},
                 {-1.5, " -1,50"}, {123.45, "123,45"}, {1234.5, "1234,50"}};
    for (const auto &c : cases)
        EXPECT_EQ(FormatPrice(2, 5, c.value), QString::fromUtf8(c.text)) << c.value;
}

TEST(GMDisplayFormat, NumberCellsInThePlanCurrencyOthersUnchanged)
{
    test::SwedishFormatGuard swedish;
    Gnd.Valuta = QStringLiteral("EUR");
    EXPECT_EQ(GMCellDisplay(QStringLiteral("19000")).Text, QStringLiteral("19 000 EUR"));
    Gnd.Valuta = QStringLiteral("kr ");
    EXPECT_EQ(GMCellDisplay(QStringLiteral("1234,50")).Text, QStringLiteral("1 235 kr"));
    const GMCellText negative = GMCellDisplay(QStringLiteral("-600,00"));
    EXPECT_EQ(negative.Text, QStringLiteral("-600 kr"));
    EXPECT_TRUE(negative.Negative);
    EXPECT_EQ(GMCellDisplay(QStringLiteral("(120) kr")).Text, QStringLiteral("(120) kr"));
    EXPECT_FALSE(GMCellDisplay(QStringLiteral("(120) kr")).Negative);
    // Bold: the captions, the heading, the income and the last two values.
    const int rows = 8;
    EXPECT_TRUE(GMCellBold(0, 3, rows));
    EXPECT_TRUE(GMCellBold(1, 0, rows));
    EXPECT_TRUE(GMCellBold(1, 1, rows));
    EXPECT_FALSE(GMCellBold(1, 3, rows));
    EXPECT_TRUE(GMCellBold(1, 6, rows));
    EXPECT_TRUE(GMCellBold(1, 7, rows));
}

TEST_F(GMDisplayTest, TableShowsTheHeadlinesByTheirFlags)
{
    for (int i = 9; i <= 31; ++i) {
        Gnd.KalkRubNamn[i] = QStringLiteral("Rad %1").arg(i);
        Gnd.KalkRubAlltid[i] = Gnd.KalkRubOmFinns[i] = false;
    }
    Gnd.KalkRubAlltid[10] = true;  // never shown
    Gnd.KalkRubAlltid[11] = true;  // shown, value 0: empty
    Gnd.KalkRubOmFinns[12] = true; // own plants: bracketed with the currency
    Gnd.KalkRubOmFinns[13] = true; // value 0, only when not zero: left out
    Gnd.KalkRubOmFinns[23] = true; // the engine's machine cost
    CurrentBatch.PlantKost = 120.4;
    CurrentBatch.EgnaPlant = true;
    CurrentBatch.TB = -250;
    result.MaskinKost = 30;

    const GMDisplayView view = View();
    EXPECT_EQ(view.UnitHeading, QStringLiteral("kr/1000 plantor"));
    const std::vector<std::array<QString, 2>> expected{
        {QStringLiteral("INTÄKTER"), QStringLiteral("1000,00")},
        {QStringLiteral("KOSTNADER"), QString()},
        {QStringLiteral("Arbete"), QStringLiteral("0,00")},
        {QStringLiteral("Rad 11"), QString()},
        {QStringLiteral("Rad 12"), QStringLiteral("(120) kr")},
        {QStringLiteral("Rad 23"), QStringLiteral("30")},
        {QStringLiteral("S:A SÄRKOSTN."), QStringLiteral("1250,00")},
        {QStringLiteral("TÄCKN.BIDRAG"), QStringLiteral("-250,00")}};
    EXPECT_EQ(view.Rows, expected);

    // Without a batch: the fixed rows with empty values.
    const GMDisplayView empty = BuildGMDisplay(result, false, true);
    EXPECT_EQ(empty.Rows.front()[0], QStringLiteral("INCOME"));
    EXPECT_EQ(empty.Rows.back(),
              (std::array<QString, 2>{QStringLiteral("GROSS MARGIN"), QString()}));
}

// C = 900, K = 1 / 0.9, Q = 1000: the average price at zero margin is 1.
// Quality weights with 80 % first quality at 10 and 20 % at 5: 10/9 and 5/9.
// Cost price: (900 + 7 x 700 x 1.2 / 7) / 0.9 / 1000 = 1.9333.
TEST_F(GMDisplayTest, PriceBlockByQuality)
{
    GMDisplayView view = View();
    EXPECT_FALSE(view.NoSales);
    EXPECT_EQ(view.Label23, QStringLiteral("  1,00"));
    EXPECT_EQ(view.Label10, QStringLiteral("  1,11"));
    EXPECT_EQ(view.Label21, QStringLiteral("  0,56"));
    EXPECT_EQ(view.Label24, QStringLiteral("  1,93"));
    EXPECT_EQ(view.Label11, QStringLiteral("  2,15"));
    EXPECT_EQ(view.Label22, QStringLiteral("  1,07"));
    EXPECT_EQ(view.Label14, QStringLiteral(" 10,00"));
    EXPECT_EQ(view.Label15, QStringLiteral("  5,00"));
    EXPECT_EQ(view.Label20, QStringLiteral("  9,00"));
    EXPECT_EQ(view.Label27, QStringLiteral("20,0 % 2:or"));

    // Only first quality: its price at zero margin is the average one.
    CurrentBatch.Proc1 = 100;
    view = View();
    EXPECT_EQ(view.Label10, view.Label23);
    EXPECT_EQ(view.Label21, QString());
    EXPECT_EQ(view.Label27, QStringLiteral("inga 2:or"));
    EXPECT_EQ(View(true).Label27, QStringLiteral("no 2nd qu"));
    // Only second quality.
    CurrentBatch.Proc1 = 0;
    view = View();
    EXPECT_EQ(view.Label10, QString());
    EXPECT_EQ(view.Label21, view.Label23);
    EXPECT_EQ(View(true).Label27, QStringLiteral("100,0 % 2nd qu"));

    // Sold internally: no commission, forecast prices in brackets, no average.
    CurrentBatch.Proc1 = 80;
    CurrentBatch.IntSell = true;
    view = View();
    EXPECT_EQ(view.Label23, QStringLiteral("  0,90"));
    EXPECT_EQ(view.Label14, QStringLiteral("(10,00)"));
    EXPECT_EQ(view.Label15, QStringLiteral("(5,00)"));
    EXPECT_EQ(view.Label20, QString());
}

TEST_F(GMDisplayTest, MissingPricesAndNoSalesLeaveNoFigures)
{
    CurrentBatch.PrisOK = false;
    GMDisplayView view = View();
    for (const QString *label : {&view.Label10, &view.Label11, &view.Label14, &view.Label15,
                                 &view.Label20, &view.Label21, &view.Label22})
        EXPECT_EQ(*label, QStringLiteral("Saknas"));
    EXPECT_EQ(view.Label23, QStringLiteral("  1,00")); // the averages are still worked out
    EXPECT_EQ(View(true).Label10, QStringLiteral("Missing"));

    CurrentBatch.PrisOK = true;
    CurrentBatch.Utfall = 0;
    view = View();
    EXPECT_TRUE(view.NoSales);
    EXPECT_EQ(view.Label10, QString());
    EXPECT_EQ(view.Label23, QString());
    EXPECT_EQ(view.Label14, QStringLiteral(" 10,00"));
    // Work row 1 without plants: no quantity rather than a division by 0.
    CurrentBatch.Utfall = 100;
    CurrentWorkRows[1].AktAntal = 0;
    EXPECT_TRUE(View().NoSales);
}

// Cuttings: C7 = 1000; with packaging cost 100 per unit and a yield of 10,
// the price with the crop's own sales costs is 2000 / 10000.
TEST_F(GMDisplayTest, CuttingsJoinTheirTwoPrices)
{
    CurrentCrop.KulturTyp = 7;
    CurrentCrop.Forsaljning = 0;
    OmgType &b = CurrentBatch;
    b.Intakt = 1500;
    b.TB = 500;
    b.ForsKost = 0;
    b.Utfall = 10;
    b.Pris1 = 12;
    b.Pris2 = 3;
    Gnd.TBKrav[0] = 0;
    GMDisplayView view = View();
    EXPECT_EQ(view.Label10, QStringLiteral("0,10"));
    EXPECT_EQ(view.Label11, QStringLiteral("0,10"));
    EXPECT_EQ(view.Label14, QStringLiteral("12,00"));
    EXPECT_EQ(view.Label15, QStringLiteral("(3,00)"));
    EXPECT_EQ(view.Label20, QString());
    EXPECT_EQ(view.Label23, QString());

    CurrentCrop.Emballage = 100;
    view = View();
    EXPECT_EQ(view.Label10, QStringLiteral("0,10 : 0,20"));
    EXPECT_EQ(view.Label11, QStringLiteral("0,10 : 0,20"));
    EXPECT_EQ(view.Label25, QStringLiteral("Skörd"));
    EXPECT_EQ(view.Label26, QStringLiteral("10,0 stickl/planta"));
}

TEST_F(GMDisplayTest, YieldAndAreaLinesByCropTypeAndAreaTimeUnit)
{
    CurrentBatch.Utfall = 90;
    CurrentBatch.NettoTB = 12.5;
    GMDisplayView view = View();
    EXPECT_EQ(view.Label25, QStringLiteral("Försäljningssvinn:"));
    EXPECT_EQ(view.Label26, QStringLiteral("10,0 %"));
    view = View(true);
    EXPECT_EQ(view.Label25, QStringLiteral("Sales loss:"));
    EXPECT_EQ(view.Label5, QStringLiteral("87,50 kr/w*m²"));

    // The engine's area-time counts m² x days (700 net, 840 gross) and its
    // margin is per m² and day (12.50 net, 10.00 gross); the area line
    // gives both in the plan's area-time unit, as the gross-margin reports
    // do.
    CurrentBatch.BruttoTB = 10;
    const struct {
        int days;
        const char *net, *gross, *netArea, *grossArea;
    } lines[] = {{1, "12,50 kr/d*m²", "10,00 kr/d*m²", "700 dygn*m²", "840 dygn*m²"},
                 {7, "87,50 kr/v*m²", "70,00 kr/v*m²", "100 vecko m²", "120 vecko m²"},
                 {365, "4562,50 kr/å*m²", "3650,00 kr/å*m²", "1,9 års m²", "2,3 års m²"}};
    for (const auto &l : lines) {
        SCOPED_TRACE(l.days);
        Gnd.ComparisonDays = l.days;
        view = View();
        EXPECT_EQ(view.Label5, QString::fromUtf8(l.net));
        EXPECT_EQ(view.Label6, QString::fromUtf8(l.gross));
        EXPECT_EQ(view.Label12, QString::fromUtf8(l.netArea));
        EXPECT_EQ(view.Label13, QString::fromUtf8(l.grossArea));
    }
    Gnd.ComparisonDays = 7;

    CurrentCrop.KulturTyp = 2;
    EXPECT_EQ(View().Label26, QStringLiteral("90,0 kg/m²"));
    CurrentCrop.KulturTyp = 5;
    EXPECT_EQ(View(true).Label25, QStringLiteral("Utbyte"));

    const struct {
        int days;
        const char *sv, *svPer, *en, *enPer;
    } units[] = {{1, "dygn*m²", "/d*m²", "day*m²", "/d*m²"},
                 {7, "vecko m²", "/v*m²", "week m²", "/w*m²"},
                 {365, "års m²", "/å*m²", "year m²", "/y*m²"},
                 {30, "????", "??", "????", "??"}};
    for (const auto &u : units) {
        EXPECT_EQ(AreaTimeUnits(u.days, false).Unit, QString::fromUtf8(u.sv));
        EXPECT_EQ(AreaTimeUnits(u.days, false).PerUnit, QString::fromUtf8(u.svPer));
        EXPECT_EQ(AreaTimeUnits(u.days, true).Unit, QString::fromUtf8(u.en));
        EXPECT_EQ(AreaTimeUnits(u.days, true).PerUnit, QString::fromUtf8(u.enPer));
    }
}

// The batch from week 2011-048 to 2012-011 (axis slots 48..64).
TEST_F(GMDisplayTest, ChartBarsAndTheirPeriodLabels)
{
    result.FirstIdx = 48;
    result.LastIdx = 64;
    result.SerSalt[3] = 4; // sold without a sales value: red
    result.SerSalt[4] = 4;
    result.SerIntakt[4] = 40;
    result.SerArbete[0] = 2.5;
    CurrentBatch.ArbetsSumma = 2.5;
    CurrentBatch.BransleSumma = 900;
    Gnd.Energiinnehall = 10;
    Gnd.Verkningsgrad = 90;
    Gnd.Bransleenhet = QStringLiteral("m3");
    CurrentBatch.BelysnKWh = 1234.4;

    const GMDisplayView view = View();
    ASSERT_EQ(view.Labour.size(), 17u);
    EXPECT_EQ(view.Labour[0].Label, QStringLiteral(" "));    // week 48
    EXPECT_EQ(view.Labour[2].Label, QString());              // week 50
    EXPECT_EQ(view.Labour[5].Label, QStringLiteral("2012")); // week 1
    EXPECT_EQ(view.Labour[14].Label, QStringLiteral("10"));
    EXPECT_EQ(view.Lighting[2].Label, QStringLiteral("50"));
    EXPECT_EQ(view.Fuel[2].Label, QString());
    EXPECT_TRUE(view.Sales[3].Red);
    EXPECT_FALSE(view.Sales[4].Red);
    EXPECT_EQ(view.LabourTitle, QStringLiteral("Arbete: 2,5 tim"));
    EXPECT_EQ(view.EnergyTitle, QStringLiteral("Bränsle: 100,000 m3    Belysningsel:1234 kWh"));
    EXPECT_EQ(View(true).LabourTitle, QStringLiteral("Work: 2,5 hours"));

    Gnd.Verkningsgrad = 0; // no efficiency: no fuel quantity instead of a failure
    EXPECT_EQ(View().EnergyTitle.left(15), QStringLiteral("Bränsle: 0,000 "));
}

} // namespace
} // namespace brumeo
