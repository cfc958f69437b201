#include "print/economic/grossmarginvalues.h"

#include "core/model/calchelpers.h"

namespace brumeo {

namespace {

bool IsMaterialLine(int k)
{
    return k >= FirstMaterialLine && k <= LastMaterialLine;
}

// Margins per area are shown for crop types 1..7 only.
bool PerAreaType(int KulturTyp)
{
    return KulturTyp >= 1 && KulturTyp <= 7;
}

// A quotient that is 0 where its divisor is 0: the sums of an empty or
// unplaced group divide by nothing.
double Ratio(double a, double b)
{
    return b != 0 ? a / b : 0.0;
}

// Revenue, prices and sold quantity of an internal sale stay out of the
// sums, except for cuttings, whose own use is shown on a line of its own.
bool CountsAsSale(const GrossMarginBatch &b)
{
    return !b.IntSell || b.KulturTyp == 7;
}

} // namespace

// Types 1 to 8 take their factor from TypeQuantityFactor by type, and any other type takes 10. The
// result is SoldTotal per quantity divided by that factor, or 0 without a positive quantity; for
// example, type 0 with SoldTotal 900 and Quantity 1 gives 90.
double SoldYield(double SoldTotal, double Quantity, int KulturTyp)
{
    const double factor =
        KulturTyp >= 1 && KulturTyp <= 8 ? TypeQuantityFactor[std::size_t(KulturTyp)] : 10;
    return Quantity > 0 ? SoldTotal / Quantity / factor : 0.0;
}

// True for types 1 and 5 and for any type outside 1..7, such as 0 or 8; false for 2, 3, 4, 6 and
// 7.
bool YieldInPerCent(int Type)
{
    return Type < 1 || Type > 7 || Type == 1 || Type == 5;
}

BatchFigures FiguresOf(const GrossMarginBatch &b, GrossMarginKind kind, int ComparisonDays)
{
    const bool perBatch = kind == GrossMarginKind::PerBatch;
    // f scales every amount: the batch's Antal per batch, or 1 per unit, so the per-unit report
    // shows the stored values unscaled.
    const double f = perBatch ? b.Antal : 1.0;
    BatchFigures v;
    v.Quantity = f;
    // Only a batch that starts in the plan adds to the quantity in plan.
    v.QuantityInPlan = b.StartsInPlan ? f : 0.0;
    // NoSoldInPer is divided by 1000, so the sold quantity and the price and share values built on
    // it are in thousands; TotalsOf multiplies by 1000 again for its unit tally. For example,
    // Antal 2000 and NoSoldInPer 500 give 1000.
    v.SoldInPeriod = f * b.NoSoldInPer / 1000.0;
    v.Price1Value = v.SoldInPeriod * b.Pris1;
    v.Price2Value = v.SoldInPeriod * b.Pris2;
    v.ShareValue = v.SoldInPeriod * b.Proc1;
    v.SoldTotal = f * b.NoSoldTotalt;
    // For cuttings, revenue is only the external part, and the rest of Intakt is own use. For
    // example, Intakt 500, IntaktExt 300 and f 2 give revenue 600 and own use 400; other types
    // take all of Intakt and no own use.
    v.Revenue = f * (b.KulturTyp == 7 ? b.IntaktExt : b.Intakt);
    v.OwnUseRevenue = b.KulturTyp == 7 ? (b.Intakt - b.IntaktExt) * f : 0.0;
    for (int k = FirstCostLine; k <= LastCostLine; ++k) {
        // A batch that started before the plan bought its material before
        // it; per unit the material is shown all the same.
        const bool borne = !perBatch || !IsMaterialLine(k) || b.StartsInPlan;
        v.Cost[k] = k == 10 || !borne ? 0.0 : f * b.Cost[k];
        v.DirectCosts += v.Cost[k];
    }
    v.Margin = f * b.TB;
    v.AreaTime = f * b.ArealSummaPer;
    v.AreaN = f * b.ArealSummaN;
    v.AreaB = f * b.ArealSummaB;
    // Types 4 and 6 scale the stored per-area margins by ArealSummaN, and types 1, 2, 3, 5 and 7
    // by ComparisonDays. Neither uses f, so both reports show the same per-area values. Other
    // types set neither PerAreaComputed nor the margins.
    switch (b.KulturTyp) {
    case 4:
    case 6:
        v.PerAreaComputed = true;
        v.NetPerArea = b.NettoTB * b.ArealSummaN;
        v.GrossPerArea = b.BruttoTB * b.ArealSummaN;
        break;
    case 1:
    case 2:
    case 3:
    case 5:
    case 7:
        v.PerAreaComputed = true;
        v.NetPerArea = b.NettoTB * ComparisonDays;
        v.GrossPerArea = b.BruttoTB * ComparisonDays;
        break;
    default:
        break;
    }
    v.OpeningStock = f * b.IngLager;
    v.ClosingStock = f * b.UtgLager;
    // The own-use line needs both external revenue and own use above 0.01. A cutting used only in
    // the firm gets its revenue marked instead (see RevenueText).
    v.OwnUse = v.Revenue > 0.01 && v.OwnUseRevenue > 0.01;
    return v;
}

// Always uses the per-batch kind, one figure per batch in the same order.
std::vector<BatchFigures> PerBatchFigures(const std::vector<GrossMarginBatch> &batches,
                                          int ComparisonDays)
{
    std::vector<BatchFigures> figures;
    figures.reserve(batches.size());
    for (const GrossMarginBatch &b : batches)
        figures.push_back(FiguresOf(b, GrossMarginKind::PerBatch, ComparisonDays));
    return figures;
}

// figures must hold at least batches.size() entries; figures[i] is read for batches[i].
GroupTotals TotalsOf(const std::vector<GrossMarginBatch> &batches,
                     const std::vector<BatchFigures> &figures)
{
    GroupTotals t;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const GrossMarginBatch &b = batches[i];
        const BatchFigures &v = figures[i];
        t.Quantity += v.Quantity;
        t.QuantityInPlan += v.QuantityInPlan;
        t.QuantityByUnit.Add(v.Quantity, b.KulturTyp);
        t.QuantityInPlanByUnit.Add(v.QuantityInPlan, b.KulturTyp);
        t.SoldByUnit.Add(v.SoldInPeriod * 1000, b.KulturTyp);
        t.AreaN += v.AreaN;
        t.AreaB += v.AreaB;
        // A batch with EgnaPlant keeps its plant line out of the group's plant cost, while its
        // DirectCosts, added below, still include that line.
        for (int k = FirstCostLine; k <= LastCostLine; ++k)
            if (k != PlantLine || !b.EgnaPlant)
                t.Cost[k] += v.Cost[k];
        t.SoldInPeriod += v.SoldInPeriod;
        t.ShareValue += v.ShareValue;
        t.SoldTotal += v.SoldTotal;
        // SoldInPeriod, ShareValue and SoldTotal take every batch; price values and revenue take
        // only counted sales.
        if (CountsAsSale(b)) {
            t.Price1Value += v.Price1Value;
            t.Price2Value += v.Price2Value;
            t.Revenue += v.Revenue;
        }
        t.DirectCosts += v.DirectCosts;
        t.Margin += v.Margin;
        t.AreaTime += v.AreaTime;
        t.OpeningStock += v.OpeningStock;
        t.ClosingStock += v.ClosingStock;
        // CropType ends as the type of the group's last batch, and it chooses the per-area rule
        // below.
        t.CropType = b.KulturTyp;
    }
    // Averages need something sold and all sold quantities in one unit, and the sold percentage
    // also needs the quantities in one unit. For example, Price1Value 1200 over SoldInPeriod 400
    // gives an average first price of 3.
    if (t.SoldInPeriod > 0 && !t.SoldByUnit.Mixed()) {
        t.AveragePrice1 = t.Price1Value / t.SoldInPeriod;
        t.AveragePrice2 = t.Price2Value / t.SoldInPeriod;
        t.AverageShare = t.ShareValue / t.SoldInPeriod;
        if (!t.QuantityByUnit.Mixed())
            t.PercentSold = SoldYield(t.SoldTotal, t.Quantity, t.CropType);
    }
    t.PerAreaComputed = PerAreaType(t.CropType);
    // As the batch lines have them: per area-time, except field vegetables
    // and bare-root plants, per area.
    if (t.AreaTime != 0) {
        switch (t.CropType) {
        case 1:
        case 2:
        case 3:
        case 5:
        case 7:
            t.NetPerArea = t.Margin / t.AreaTime;
            break;
        case 4:
        case 6:
            // For example, Margin 100, AreaN 50, AreaTime 10 and Quantity 5 give 100 × 50 / (10 ×
            // 5) = 100.
            t.NetPerArea = Ratio(t.Margin * t.AreaN, t.AreaTime * t.Quantity);
            break;
        default:
            break;
        }
        // The gross value scales the net one by AreaN over AreaB, and is 0 when AreaB is 0.
        t.GrossPerArea = Ratio(t.NetPerArea * t.AreaN, t.AreaB);
    }
    return t;
}

// Quantity, costs (own-plant lines already left out), margin, area time and stocks come from the
// group totals. Areas and sales are summed again batch by batch, so only counted sales enter the
// grand sold quantity, unlike the group totals. DirectCosts here drop the plant line of own-plant
// batches, while the group's DirectCosts keep it.
void AddGroup(GrandTotals &g, const std::vector<GrossMarginBatch> &batches,
              const std::vector<BatchFigures> &figures)
{
    const GroupTotals t = TotalsOf(batches, figures);
    g.Quantity += t.Quantity;
    g.QuantityByUnit.Add(t.QuantityByUnit);
    for (int k = FirstCostLine; k <= LastCostLine; ++k)
        g.Cost[k] += t.Cost[k];
    g.Margin += t.Margin;
    g.AreaTime += t.AreaTime;
    g.OpeningStock += t.OpeningStock;
    g.ClosingStock += t.ClosingStock;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const GrossMarginBatch &b = batches[i];
        const BatchFigures &v = figures[i];
        g.AreaN += v.AreaN;
        g.AreaB += v.AreaB;
        if (CountsAsSale(b)) {
            g.SoldInPeriod += v.SoldInPeriod;
            g.SoldByUnit.Add(v.SoldInPeriod * 1000, b.KulturTyp);
            g.Price1Value += v.Price1Value;
            g.Price2Value += v.Price2Value;
            g.Revenue += v.Revenue;
        }
        g.ShareValue += v.ShareValue;
        g.SoldTotal += v.SoldTotal;
        g.DirectCosts += v.DirectCosts - (b.EgnaPlant ? v.Cost[PlantLine] : 0.0);
    }
}

// Call once, after AddGroup has taken every group.
void FinishGrandTotals(GrandTotals &g, int Produktionstyp, int ComparisonDays, double EmptyAreaFuel)
{
    if (g.SoldInPeriod > 0 && !g.SoldByUnit.Mixed()) {
        g.AveragePrice1 = g.Price1Value / g.SoldInPeriod;
        g.AveragePrice2 = g.Price2Value / g.SoldInPeriod;
        g.AverageShare = g.ShareValue / g.SoldInPeriod;
    }
    // SoldYield takes its factor from Produktionstyp, not from a batch's type; with nothing sold,
    // the percentage comes to 0.
    if (!g.QuantityByUnit.Mixed() && !g.SoldByUnit.Mixed())
        g.PercentSold = SoldYield(g.SoldTotal, g.Quantity, Produktionstyp);
    // Without area time no per-area margin is set, which also keeps the divisions below off zero.
    if (g.AreaTime == 0)
        return;
    if (Produktionstyp == 4 || Produktionstyp == 6) {
        // Field crops: per area unit of the sold quantity.
        g.NetPerArea = Ratio(g.Margin * g.AreaN, g.AreaTime * g.SoldInPeriod);
        g.NetAfterEmpty = Ratio(g.AreaN * (g.Margin - EmptyAreaFuel), g.AreaTime * g.SoldInPeriod);
    } else {
        // For example, Margin 3000, ComparisonDays 7 and AreaTime 210 give 3000 × 7 / 210 = 100.
        // The after-empty values first subtract the fuel cost of empty area from the margin.
        g.NetPerArea = g.Margin * ComparisonDays / g.AreaTime;
        g.NetAfterEmpty = (g.Margin - EmptyAreaFuel) * ComparisonDays / g.AreaTime;
    }
    g.GrossPerArea = Ratio(g.NetPerArea * g.AreaN, g.AreaB);
    g.GrossAfterEmpty = Ratio(g.NetAfterEmpty * g.AreaN, g.AreaB);
}

// Each entry fills PlanTypeLabels in its member order. Types 1, 3, 5 and 7 build the per-area
// label from ComparisonUnit; for example, a unit "v" gives "TB/v·m²".
PlanTypeLabels LabelsOf(int Produktionstyp, const QString &ComparisonUnit)
{
    const QString perUnit = QStringLiteral("TB/") + ComparisonUnit + QStringLiteral("·m²");
    switch (Produktionstyp) {
    case 1:
        return {QStringLiteral(" Antal"), QStringLiteral("vid start"), perUnit,
                QStringLiteral("% Sålda"), QString()};
    case 2:
        return {QStringLiteral("   Yta"), QStringLiteral("1000 m2"), QStringLiteral("TB/1000 m²"),
                QStringLiteral("Skörd"), QStringLiteral("kg/m²")};
    case 3:
        return {QStringLiteral("   Yta"), QStringLiteral("1000 m2"), perUnit,
                QStringLiteral("Skörd"), QStringLiteral("st/m²")};
    case 4:
        return {QStringLiteral(" Areal"), QStringLiteral("   ha  "), QStringLiteral("TB/ha"),
                QStringLiteral("Skörd"), QStringLiteral("kg/ha")};
    case 5:
        return {QStringLiteral(" Antal"), QStringLiteral("  lådor"), perUnit,
                QStringLiteral("Utbyte"), QStringLiteral("%")};
    case 6:
        return {QStringLiteral(" Areal"), QStringLiteral(" sängm."),
                QStringLiteral("TB/1000 sängm."), QStringLiteral("Utbyte"),
                QStringLiteral("st/sm.")};
    case 7:
        return {QStringLiteral(" Antal"), QStringLiteral("vid start"), perUnit,
                QStringLiteral("Skörd"), QStringLiteral("st/pl.")};
    default:
        return {QStringLiteral(" Mängd"), QStringLiteral("       "), QStringLiteral("TB/ytenhet"),
                QStringLiteral("% Sålda"), QStringLiteral("/skörd")};
    }
}

// Fields for types 4 and 6, houses for 1, 2, 3 and 7, areas otherwise. Each uses the "valda" form
// once area planning is done, else the "medel" form.
QString TitleCaption(int Produktionstyp, bool AreaPlanningDone)
{
    switch (Produktionstyp) {
    case 4:
    case 6:
        return AreaPlanningDone ? QStringLiteral(" (valda fält)") : QStringLiteral(" (medelfält)");
    case 1:
    case 2:
    case 3:
    case 7:
        return AreaPlanningDone ? QStringLiteral(" (valda hus)") : QStringLiteral(" (medelhus)");
    default:
        return AreaPlanningDone ? QStringLiteral(" (valda ytor)") : QStringLiteral(" (medelytor)");
    }
}

// For example, 7 days give no decimal and 14 give one.
int AreaTimeDecimals(int ComparisonDays)
{
    return ComparisonDays >= 14 ? 1 : 0;
}

} // namespace brumeo
