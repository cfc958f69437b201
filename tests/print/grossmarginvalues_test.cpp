// Figures of the gross-margin reports: one batch's values per batch and per
// unit, the sums of a group and the grand sums of a pass, including what
// stays out of them (own plants, internal sales, material of batches that
// started before the plan).

#include "print/economic/grossmarginvalues.h"

#include "platform/text/formatsettings.h"
#include "platform/text/numformat.h"
#include "print/economic/reportcells.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

GrossMarginBatch Batch(int type, double antal)
{
    GrossMarginBatch b;
    b.IDK = QStringLiteral("K");
    b.ID = QStringLiteral("1");
    b.KulturTyp = type;
    b.StartsInPlan = true;
    b.Antal = antal;
    b.NoSoldInPer = 800; // per 1000
    b.NoSoldTotalt = 900;
    b.Pris1 = 10;
    b.Pris2 = 4;
    b.Proc1 = 75;
    b.Intakt = 9000;
    b.IntaktExt = 6000;
    for (int k = FirstCostLine; k <= LastCostLine; ++k)
        b.Cost[k] = k; // line k costs k per 1000
    b.TB = 2000;
    b.NettoTB = 3;
    b.BruttoTB = 2;
    b.IngLager = 100;
    b.UtgLager = 50;
    b.ArealSummaPer = 700;
    b.ArealSummaN = 40;
    b.ArealSummaB = 50;
    return b;
}

// Sums cost lines from and to, both inclusive.
double Sum(const CostLines &c, int from, int to)
{
    double s = 0;
    for (int k = from; k <= to; ++k)
        s += c[k];
    return s;
}

TEST(GrossMarginValues, BatchValuesScaleByQuantityPerBatchAndNotPerUnit)
{
    // With Antal 2.5 per batch: sold 800 × 2.5 / 1000 = 2.0, value at price 1 2.0 × 10 = 20, share
    // 2.0 × 75 = 150, total sold 900 × 2.5 = 2250, revenue 9000 × 2.5, margin 2000 × 2.5 = 5000,
    // area time 700 × 2.5 = 1750, opening stock 100 × 2.5 = 250.
    const GrossMarginBatch b = Batch(1, 2.5);
    const BatchFigures v = FiguresOf(b, GrossMarginKind::PerBatch, 7);
    EXPECT_DOUBLE_EQ(v.Quantity, 2.5);
    EXPECT_DOUBLE_EQ(v.QuantityInPlan, 2.5);
    EXPECT_DOUBLE_EQ(v.SoldInPeriod, 2.0);
    EXPECT_DOUBLE_EQ(v.Price1Value, 20.0);
    EXPECT_DOUBLE_EQ(v.ShareValue, 150.0);
    EXPECT_DOUBLE_EQ(v.SoldTotal, 2250.0);
    EXPECT_DOUBLE_EQ(v.Revenue, 22500.0);
    EXPECT_DOUBLE_EQ(v.OwnUseRevenue, 0.0) << "own use exists for cuttings only";
    EXPECT_DOUBLE_EQ(v.Cost[10], 0.0);
    EXPECT_DOUBLE_EQ(v.Cost[31], 2.5 * 31);
    EXPECT_DOUBLE_EQ(v.DirectCosts, 2.5 * (Sum(b.Cost, 8, 31) - 10));
    EXPECT_DOUBLE_EQ(v.Margin, 5000.0);
    EXPECT_DOUBLE_EQ(v.AreaTime, 1750.0);
    EXPECT_DOUBLE_EQ(v.NetPerArea, 21.0) << "NettoTB x ComparisonDays";
    EXPECT_DOUBLE_EQ(v.OpeningStock, 250.0);

    // Per 1000 the stored values are shown unscaled.
    const BatchFigures u = FiguresOf(b, GrossMarginKind::Per1000, 7);
    EXPECT_DOUBLE_EQ(u.Revenue, 9000.0);
    EXPECT_DOUBLE_EQ(u.SoldTotal, 900.0);
    EXPECT_DOUBLE_EQ(u.Margin, 2000.0);
    EXPECT_DOUBLE_EQ(u.DirectCosts, Sum(b.Cost, 8, 31) - 10);
}

TEST(GrossMarginValues, BatchStartedBeforeThePlanBearsNoMaterialInThePerBatchReport)
{
    GrossMarginBatch b = Batch(3, 2);
    b.StartsInPlan = false;
    const BatchFigures v = FiguresOf(b, GrossMarginKind::PerBatch, 1);
    EXPECT_DOUBLE_EQ(v.QuantityInPlan, 0.0);
    for (int k = FirstMaterialLine; k <= LastMaterialLine; ++k)
        EXPECT_DOUBLE_EQ(v.Cost[k], 0.0) << k;
    EXPECT_DOUBLE_EQ(v.Cost[11], 22.0);
    EXPECT_DOUBLE_EQ(v.Cost[23], 46.0);
    EXPECT_DOUBLE_EQ(v.DirectCosts, 2 * (Sum(b.Cost, 8, 31) - 10 - Sum(b.Cost, 12, 22)));

    const BatchFigures u = FiguresOf(b, GrossMarginKind::Per1000, 1);
    EXPECT_DOUBLE_EQ(u.Cost[12], 12.0) << "per unit the material is shown all the same";
}

TEST(GrossMarginValues, MarginPerAreaAndOwnUseByCropType)
{
    struct Case {
        int type;
        bool computed;
        double net;
        double revenue;
        bool ownUse;
    };
    // NettoTB 3, ArealSummaN 40, ComparisonDays 7; Intakt 9000, IntaktExt 6000.
    const Case cases[] = {
        {0, false, 0, 9000, false}, {1, true, 21, 9000, false},  {4, true, 120, 9000, false},
        {5, true, 21, 9000, false}, {6, true, 120, 9000, false}, {7, true, 21, 6000, true},
        {8, false, 0, 9000, false},
    };
    for (const Case &c : cases) {
        const BatchFigures v = FiguresOf(Batch(c.type, 1), GrossMarginKind::PerBatch, 7);
        EXPECT_EQ(v.PerAreaComputed, c.computed) << c.type;
        EXPECT_DOUBLE_EQ(v.NetPerArea, c.net) << c.type;
        EXPECT_DOUBLE_EQ(v.Revenue, c.revenue) << c.type;
        EXPECT_EQ(v.OwnUse, c.ownUse) << c.type;
    }
    GrossMarginBatch allOwn = Batch(7, 1);
    allOwn.IntaktExt = 0;
    EXPECT_FALSE(FiguresOf(allOwn, GrossMarginKind::PerBatch, 7).OwnUse)
        << "cuttings without outside revenue get no own-use line";
}

TEST(GrossMarginValues, GroupSumsLeaveOutOwnPlantsAndInternalSales)
{
    GrossMarginBatch own = Batch(1, 1);
    own.EgnaPlant = true;
    GrossMarginBatch internal = Batch(1, 2);
    internal.IntSell = true;
    GrossMarginBatch before = Batch(1, 4);
    before.StartsInPlan = false;
    GrossMarginBatch cuttings = Batch(7, 1);
    cuttings.IntSell = true;
    const std::vector<GrossMarginBatch> group{own, internal, before, cuttings};

    const std::vector<BatchFigures> figures = PerBatchFigures(group, 1);
    const GroupTotals t = TotalsOf(group, figures);
    EXPECT_DOUBLE_EQ(t.Quantity, 8.0);
    EXPECT_DOUBLE_EQ(t.QuantityInPlan, 4.0) << "the batch before the plan is left out";
    EXPECT_DOUBLE_EQ(t.Cost[12], 12.0 * 3)
        << "own plants and the batch before the plan add no plants";
    EXPECT_DOUBLE_EQ(t.Cost[11], 11.0 * 8);
    EXPECT_DOUBLE_EQ(t.Revenue, 9000 * 1 + 9000 * 4 + 6000 * 1)
        << "the internal sale of type 1 is left out";
    EXPECT_DOUBLE_EQ(t.SoldInPeriod, 0.8 * 8) << "sold quantity always counts in a group";
    // Price-1 value counts 6 thousand, the 8 less the internal type-1 batch's 2, at 0.8 sold each
    // and price 10.
    EXPECT_DOUBLE_EQ(t.Price1Value, 0.8 * 6 * 10);
    EXPECT_DOUBLE_EQ(t.AveragePrice1, 0.8 * 6 * 10 / (0.8 * 8));
    EXPECT_DOUBLE_EQ(t.PercentSold, 900.0 / 1000)
        << "in the unit of the group's crop type, here cuttings per mother plant";
    EXPECT_EQ(t.CropType, 7) << "the group's last batch decides the per-area formula";
    EXPECT_DOUBLE_EQ(t.NetPerArea, t.Margin / t.AreaTime);
    EXPECT_DOUBLE_EQ(t.GrossPerArea, t.NetPerArea * 40 / 50);
    const double ownDirect = FiguresOf(own, GrossMarginKind::PerBatch, 1).DirectCosts;
    EXPECT_DOUBLE_EQ(t.DirectCosts,
                     ownDirect + FiguresOf(internal, GrossMarginKind::PerBatch, 1).DirectCosts
                         + FiguresOf(before, GrossMarginKind::PerBatch, 1).DirectCosts
                         + FiguresOf(cuttings, GrossMarginKind::PerBatch, 1).DirectCosts)
        << "a group's direct costs include own plants";

    GrandTotals g;
    AddGroup(g, group, figures);
    // Crop type 1, one comparison day and an empty-area cost of 1000, which NetAfterEmpty
    // subtracts from the margin.
    FinishGrandTotals(g, 1, 1, 1000);
    EXPECT_DOUBLE_EQ(g.DirectCosts, t.DirectCosts - 12.0)
        << "the grand direct costs leave own plants out";
    EXPECT_DOUBLE_EQ(g.SoldInPeriod, 0.8 * 6)
        << "internal sales of types 1..6 are not sold quantity";
    EXPECT_DOUBLE_EQ(g.ShareValue, t.ShareValue);
    EXPECT_DOUBLE_EQ(g.NetPerArea, g.Margin / g.AreaTime);
    EXPECT_DOUBLE_EQ(g.NetAfterEmpty, (g.Margin - 1000) / g.AreaTime);
    EXPECT_DOUBLE_EQ(g.PercentSold, g.SoldTotal / 8 / 10);
}

TEST(GrossMarginValues, SumsWithoutAreaOrSalesAreZeroNotDividedByZero)
{
    // No area time, no gross area and nothing sold: each quotient must come out 0 rather than
    // dividing by zero.
    GrossMarginBatch b = Batch(4, 1);
    b.ArealSummaPer = 0;
    b.ArealSummaB = 0;
    b.NoSoldInPer = 0;
    const std::vector<GrossMarginBatch> one{b};
    const GroupTotals t = TotalsOf(one, PerBatchFigures(one, 365));
    EXPECT_DOUBLE_EQ(t.NetPerArea, 0.0);
    EXPECT_DOUBLE_EQ(t.AveragePrice1, 0.0);
    EXPECT_DOUBLE_EQ(t.PercentSold, 0.0);

    b.ArealSummaPer = 10;
    GrandTotals g;
    const std::vector<GrossMarginBatch> withArea{b};
    AddGroup(g, withArea, PerBatchFigures(withArea, 365));
    // Field crops (type 4) divide by the sold quantity, which is zero here.
    FinishGrandTotals(g, 4, 365, 0);
    EXPECT_DOUBLE_EQ(g.NetPerArea, 0.0) << "field crops divide by the sold quantity, here none";
    EXPECT_DOUBLE_EQ(g.GrossPerArea, 0.0) << "no gross area";

    GrandTotals empty;
    // Grand totals with nothing added stay 0 after an empty-area cost of 500.
    FinishGrandTotals(empty, 1, 1, 500);
    EXPECT_DOUBLE_EQ(empty.NetAfterEmpty, 0.0);
}

// The cells' number texts, a zero's among them, follow the separators in
// use when they change between two printouts.
TEST(GrossMarginValues, ZeroCellsFollowTheSeparatorsInUse)
{
    FormatSettings point;
    point.DecimalSeparator = QLatin1Char('.');
    point.ThousandSeparator = QLatin1Char(',');
    // SetFormatSettings returns the settings it replaces; these are restored at the end so later
    // tests keep their separators.
    const FormatSettings before = SetFormatSettings(FormatSettings::Swedish());
    // Going Swedish, point, Swedish again checks that no text made under one setting is reused
    // under another.
    for (const FormatSettings &fs : {FormatSettings::Swedish(), point, FormatSettings::Swedish()}) {
        SetFormatSettings(fs);
        for (const double value : {0.0, -0.0, 1234.5})
            for (int decimals = 0; decimals <= 8; ++decimals)
                EXPECT_EQ(GroupedNumber(value, decimals),
                          FloatToStrF(value, FloatFormat::Number, 18, decimals, fs))
                    << value << " " << decimals;
    }
    // Under the Swedish settings the decimal separator is a comma.
    EXPECT_EQ(GroupedNumber(0, 2), QStringLiteral("0,00"));
    SetFormatSettings(point);
    EXPECT_EQ(GroupedNumber(0, 2), QStringLiteral("0.00"))
        << "the zero made under the Swedish settings is not kept";
    SetFormatSettings(before);
}

} // namespace
} // namespace brumeo
