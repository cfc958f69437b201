/*
 * Writes the gross-margin report per batch, both as printed pages and as a ";"-separated file.
 * PerBatchPages holds the report, its plan-type labels and a GrossMarginPages, and writes every
 * row to that object's ReportCells. WritePass writes one pass, and the pass number (1 to 4, as the
 * switches read it) picks the columns of every heading, group, batch and total row. Within a pass,
 * each group's sum block comes before its batch lines, and the grand totals are summed over all
 * groups before the SUMMA row. The file writer puts all columns of a batch on a single line, under
 * two heading lines of its own.
 */
#include "print/economic/bidrkalkv.h"

#include "core/model/quantitytext.h"
#include "print/core/printoutrows.h"
#include "print/core/utskrifter.h"
#include "print/economic/csvtext.h"
#include "print/economic/grossmarginpages.h"

namespace brumeo {

namespace {

// Two decimals through GroupedNumber, used for the margins per area and the average prices.
QString N2(double v)
{
    return GroupedNumber(v, 2);
}

// A batch quantity (thousands of the crop type's unit) in whole units;
// hectares with their decimals. The report lists crops of every type, so
// its pages name the unit ("2 000 st", "0,012 ha"); a file field holds the
// number alone.
QString QuantityCell(double Quantity, int KulturTyp, NumberStyle n)
{
    const QuantityText q = BatchQuantityText(Quantity, KulturTyp, QuantityScale::Units);
    // With a grouped style the page cell takes the finished text with its unit. Any other style
    // formats only the value, with the decimals the quantity text chose.
    return n.grouped ? q.Text() : n(q.Value, q.Decimals);
}

// The totals of a sum kept per unit, one text a unit; 0 where nothing was
// added.
std::vector<QString> TotalTexts(const UnitTotals &t)
{
    std::vector<QString> texts = t.Texts();
    // Callers read front() without a check, so the lone "0" fills the first quantity cell when no
    // unit was added.
    if (texts.empty())
        texts.push_back(N0(0));
    return texts;
}

// Field crops show their grand margins per area unscaled.
bool FieldCropPlan(int Produktionstyp)
{
    return Produktionstyp == 4 || Produktionstyp == 6;
}

// Writes one pass of the per-batch pages at a time. The lambda handed to pages_ lets the pages ask
// for the heading rows of the pass, and HeadingRows reads labels_ and last_. Both are declared
// before pages_, so they are built before any call can come.
class PerBatchPages {
public:
    PerBatchPages(TUtskrifter &form, const GrossMarginReport &r)
        : r_(r), labels_(LabelsOf(r.Produktionstyp, r.ComparisonUnit)),
          pages_(form, MenuNumberOf(Printout::GrossMarginPerBatch),
                 [this](int pass) { HeadingRows(pass); }),
          c_(pages_.Cells())
    {}

    void WritePass(int pass, const QString &title)
    {
        // The last page's row: code, batch and flag, sold quantity, sales
        // costs, prices, share and yield before the unit.
        last_ = pass == 4 ? pages_.WidenUnitCell(200 + 170 + 30 + 150 + 5 * 130 + 140 + 2 * 120
                                                 + 130 + 100)
                          : GrossMarginPages::UnitCellWidths{};
        pages_.StartPass(pass, title);
        // AddGroup sums into this across all groups. FinishGrandTotals completes it once the last
        // group is in, before GrandTotal prints it.
        GrandTotals grand;
        for (const GrossMarginGroup &g : r_.Groups) {
            // Each batch's figures once, for the sums and for its line.
            const std::vector<BatchFigures> figures = PerBatchFigures(g.Batches, r_.ComparisonDays);
            AddGroup(grand, g.Batches, figures);
            // The group's sum block comes before its batch lines, and each batch line reads the
            // same figures entry as the sums, by index i.
            GroupBlock(g, TotalsOf(g.Batches, figures));
            for (std::size_t i = 0; i < g.Batches.size(); ++i)
                BatchLine(g.Batches[i], figures[i]);
        }
        FinishGrandTotals(grand, r_.Produktionstyp, r_.ComparisonDays, r_.EmptyAreaFuel);
        GrandTotal(grand);
    }

private:
    QString Heading1(int row) const { return r_.Heading1[row]; }
    QString Heading2(int row) const { return r_.Heading2[row]; }

    void HeadingRows(int pass)
    {
        switch (pass) {
        case 1:
            c_.Row({LeftCell(150)});
            break;
        case 2:
            c_.Row({LeftCell(620), LeftCell(1000, QStringLiteral("Produktionskostnader"))});
            break;
        case 3:
            c_.Row({LeftCell(630), LeftCell(800, QStringLiteral("Poduktionskostnader"))});
            break;
        default:
            c_.Row({LeftCell(570), LeftCell(800, QStringLiteral("Försäljningsbundna kostnader"))});
            break;
        }

        // The leading cell of every row loses last_.shift, as the batch lines' code cell does, so
        // the columns after it stay aligned.
        c_.Row({LeftCell(400 - last_.shift,
                         r_.PerProduct ? QStringLiteral("Produkt") : QStringLiteral("Kultur")),
                {150, labels_.Quantity1}});
        switch (pass) {
        case 1:
            c_.Append({{150, QStringLiteral("Ingående")},
                       {150, QStringLiteral("Utgående")},
                       {170, QStringLiteral("Inkomster")},
                       {170, QStringLiteral("Särkost-")},
                       {170, QStringLiteral("Täcknings-")},
                       {170, QStringLiteral("Dygns·m²")},
                       LeftCell(90),
                       LeftCell(r_.Produktionstyp == 0 ? 200 : 150, labels_.AreaMargin)});
            break;
        case 2:
            ProductionCostHeadings(true);
            break;
        case 3:
            for (int row = 18; row <= 24; ++row)
                c_.Append({140, Heading1(row)});
            break;
        default:
            for (int row = 25; row <= 29; ++row)
                c_.Append({130, Heading1(row)});
            c_.Append({{140, Heading1(31)},
                       {120, QStringLiteral("Pris")},
                       {120, QStringLiteral("Pris")},
                       {130, QStringLiteral("Andel")},
                       {130, labels_.Yield}});
            break;
        }

        // On pass 4 the quantity column holds the sold quantity, hence "att sälja" in place of the
        // plan type's second quantity label.
        c_.Row({{550 - last_.shift, pass == 4 ? QStringLiteral("att sälja") : labels_.Quantity2}});
        switch (pass) {
        case 1:
            c_.Append({{150, QStringLiteral("lagervärde")},
                       {150, QStringLiteral("lagervärde")},
                       {340, QStringLiteral("nader")},
                       {170, QStringLiteral("bidrag")},
                       {170, QStringLiteral("Netto")},
                       {150, QStringLiteral("Netto")},
                       {120, QStringLiteral("Brutto")}});
            break;
        case 2:
            ProductionCostHeadings(false);
            break;
        case 3:
            for (int row = 18; row <= 24; ++row)
                c_.Append({140, Heading2(row)});
            break;
        default:
            for (int row = 25; row <= 29; ++row)
                c_.Append({130, Heading2(row)});
            c_.Append({{140, Heading2(31)},
                       {120, QStringLiteral("kv.1")},
                       {120, QStringLiteral("kv.2")},
                       {130, QStringLiteral("1:or")},
                       {130, labels_.Unit}});
            break;
        }
    }

    // Heading line 1 or 2 of cost lines 8, 9, 11 and 12..17 in their pass-2
    // widths.
    void ProductionCostHeadings(bool firstLine)
    {
        const auto h = [&](int row) { return firstLine ? Heading1(row) : Heading2(row); };
        c_.Append({{180, h(8)}, {160, h(9)}, {160, h(11)}});
        for (int row = 12; row <= 17; ++row)
            c_.Append({130, h(row)});
    }

    // Cost lines 8, 9, 11 and 12..17 in their pass-2 widths.
    void ProductionCosts(const CostLines &cost, bool ownPlants)
    {
        c_.Append({{180, N0(cost[8])}, {160, N0(cost[9])}, {160, N0(cost[11])}});
        c_.Append({130, ownPlants ? InParentheses(N0(cost[12])) : N0(cost[12])});
        for (int k = 13; k <= 17; ++k)
            c_.Append({130, N0(cost[k])});
    }

    void StockCosts(const CostLines &cost)
    {
        for (int k = 18; k <= 24; ++k)
            c_.Append({140, N0(cost[k])});
    }

    void SalesCosts(const CostLines &cost)
    {
        for (int k = 25; k <= 28; ++k)
            c_.Append({130, N0(cost[k])});
        c_.Append({{130, N0(cost[29] + cost[30])}, {140, N0(cost[31])}});
    }

    void GroupBlock(const GrossMarginGroup &g, const GroupTotals &t)
    {
        // Asks the pages for room by the group's batch count before the name row is written.
        pages_.RoomForGroup(int(g.Batches.size()));
        c_.Font(QStringLiteral("Arial"), 10);
        c_.Row({LeftCell(400, g.Name)});
        // The group's figures follow on the code row through Append; the name row stands alone.
        c_.Row({LeftCell(400 - last_.shift, g.Code)});
        c_.Font(QStringLiteral("Arial Narrow"), 9);
        const int pass = pages_.Pass();
        const std::vector<QString> totals =
            TotalTexts(pass == 4 ? t.SoldByUnit : t.QuantityInPlanByUnit);
        c_.Append({150, totals.front()});
        switch (pass) {
        case 1: {
            c_.Append({{150, N0(t.OpeningStock)},
                       {150, N0(t.ClosingStock)},
                       {170, N0(t.Revenue)},
                       {170, N0(t.DirectCosts)},
                       {170, N0(t.Margin)},
                       {170, AreaTimeText(t.AreaTime, r_.ComparisonDays, kGrouped)}});
            // As the batch lines below: per area-time unit, field vegetables
            // and bare-root plants per area.
            const double days = r_.ComparisonDays;
            // The crop type picks the scaling. Types 1, 2, 3 and 7 multiply both margins per area
            // by the comparison days, so 0.5 over 7 days prints 3.50. Types 4 and 6 print both
            // unscaled as whole numbers. Type 5 prints the net margin only, scaled, and any other
            // type leaves both cells out.
            switch (t.CropType) {
            case 1:
            case 2:
            case 3:
            case 7:
                c_.Append({{150, N2(t.NetPerArea * days)}, {120, N2(t.GrossPerArea * days)}});
                break;
            case 4:
            case 6:
                c_.Append({{150, N0(t.NetPerArea)}, {120, N0(t.GrossPerArea)}});
                break;
            case 5:
                c_.Append({150, N0(t.NetPerArea * days)});
                break;
            default:
                break;
            }
            break;
        }
        case 2:
            ProductionCosts(t.Cost, false);
            break;
        case 3:
            StockCosts(t.Cost);
            break;
        default: {
            SalesCosts(t.Cost);
            // Sales of more than one unit have no average.
            const bool averaged = !t.SoldByUnit.Mixed();
            // Blank cells keep the later columns in place.
            c_.Append({{120, averaged ? N2(t.AveragePrice1) : QString()},
                       {120, averaged ? N2(t.AveragePrice2) : QString()},
                       {130, averaged ? N0(t.AverageShare) + QStringLiteral(" %") : QString()}});
            // Mixed sales or mixed quantities leave the per cent sold blank and end the row
            // without the yield unit.
            if (!averaged || t.QuantityByUnit.Mixed()) {
                c_.Append({100, QString()});
                break;
            }
            // Type 2 shows the per cent sold with one decimal and types 1 to 7 whole. Any other
            // type gets a blank cell, still followed by the unit.
            if (t.CropType == 2)
                c_.Append({100, GroupedNumber(t.PercentSold, 1)});
            else if (t.CropType >= 1 && t.CropType <= 7)
                c_.Append({100, N0(t.PercentSold)});
            else
                c_.Append({100, QString()});
            c_.Append(LeftCell(last_.unit, YieldUnitText(t.CropType)));
            break;
        }
        }
        // The further units line up under the quantity column: indented 400 - shift, then 150
        // wide, as on the code row.
        FurtherTotals(totals, 400 - last_.shift, 150);
        c_.Rule();
    }

    // The totals of a sum's further units, each on a line of its own under
    // the first unit's total (a product's batches may count plants on one
    // and hectares on another).
    void FurtherTotals(const std::vector<QString> &totals, double indent, double width)
    {
        for (std::size_t i = 1; i < totals.size(); ++i) {
            c_.Row({LeftCell(indent), {width, totals[i]}});
            // Each added row is counted with the pages, one CountLine per unit beyond the first.
            pages_.CountLine();
        }
    }

    void BatchLine(const GrossMarginBatch &b, const BatchFigures &v)
    {
        pages_.StartBatchLine(b, GrossMarginPages::BatchCodeWidth - last_.shift);
        const int pass = pages_.Pass();
        if (pass == 4) {
            // The sold quantity is kept in thousands, so 2.5 is passed on as 2500.
            c_.Append({150, HarvestCountText(v.SoldInPeriod * 1000, b.KulturTyp)});
        } else {
            const QString quantity = QuantityCell(v.Quantity, b.KulturTyp, kGrouped);
            // A batch with no quantity within the plan (QuantityInPlan 0 or less) shows its
            // quantity in parentheses.
            c_.Append({150, v.QuantityInPlan > 0 ? quantity : InParentheses(quantity)});
        }
        switch (pass) {
        case 1: {
            c_.Append({{150, N0(v.OpeningStock)},
                       {150, N0(v.ClosingStock)},
                       {170, RevenueText(b, v, kGrouped, InParentheses)},
                       {170, N0(v.DirectCosts)},
                       {170, N0(v.Margin)},
                       {170, AreaTimeText(v.AreaTime, r_.ComparisonDays, kGrouped)}});
            const QStringList perArea = PerAreaTexts(b, v, kGrouped);
            c_.Append({{150, perArea[0]}, {120, perArea[1]}});
            // A batch with own use gets an extra line for its own-use revenue, at 650.
            if (v.OwnUse)
                pages_.OwnUseLine(650, v.OwnUseRevenue);
            break;
        }
        case 2:
            ProductionCosts(v.Cost, b.EgnaPlant);
            break;
        case 3:
            StockCosts(v.Cost);
            break;
        default: {
            SalesCosts(v.Cost);
            const QStringList prices = PriceTexts(b, kGrouped, InParentheses);
            c_.Append({{120, prices[0]},
                       {120, prices[1]},
                       {130, ShareText(b, kGrouped, QStringLiteral(" %"))}});
            // Crop types 1, 7 and 8 show the yield unit only when the quantity is above 0; every
            // other type always shows it.
            const bool counted = b.KulturTyp == 1 || b.KulturTyp == 7 || b.KulturTyp == 8;
            c_.Append({100, YieldText(b, v, kGrouped)});
            c_.Append(LeftCell(last_.unit, !counted || v.Quantity > 0 ? YieldUnitText(b.KulturTyp)
                                                                     : QString()));
            break;
        }
        }
    }

    void GrandTotal(const GrandTotals &g)
    {
        c_.Rule();
        // "SUMMA" at 350 wide plus a 200-wide quantity ends at 550, where the group rows' 400 +
        // 150 end, so the figures after it line up.
        c_.Row({{350 - last_.shift, QStringLiteral("SUMMA")}});
        const int pass = pages_.Pass();
        // A total per unit: plants are never added to hectares.
        const std::vector<QString> totals = TotalTexts(pass == 4 ? g.SoldByUnit : g.QuantityByUnit);
        c_.Append({200, totals.front()});
        GrandTotalCells(g, pass);
        FurtherTotals(totals, 350 - last_.shift, 200);
        // The empty-area rows appear only on passes 1 and 2, only with All, and never for field
        // crop plans. On pass 1 the fuel cost is taken from the margin: 100000 less 12000 shows
        // 88000, beside the margins per area after empty areas.
        if (pass == 1 && !FieldCropPlan(r_.Produktionstyp) && r_.All)
            c_.Row({{350, QStringLiteral("TOMMA YTOR")},
                    {840, N0(r_.EmptyAreaFuel)},
                    {170, N0(g.Margin - r_.EmptyAreaFuel)},
                    {320, N2(g.NetAfterEmpty)},
                    {120, N2(g.GrossAfterEmpty)}});
        if (pass == 2 && !FieldCropPlan(r_.Produktionstyp) && r_.All)
            c_.Row({{200, QStringLiteral("TOMMA YTOR")}, {690, N0(r_.EmptyAreaFuel)}});
    }

    void GrandTotalCells(const GrandTotals &g, int pass)
    {
        switch (pass) {
        case 1:
            c_.Append({{150, N0(g.OpeningStock)},
                       {150, N0(g.ClosingStock)},
                       {170, N0(g.Revenue)},
                       {170, N0(g.DirectCosts)},
                       {170, N0(g.Margin)}});
            // Field crop plans print area time and margins per area as unscaled whole numbers in
            // three 130-wide cells, in place of the 170/150/120 cells below.
            if (FieldCropPlan(r_.Produktionstyp)) {
                c_.Append(
                    {{130, N0(g.AreaTime)}, {130, N0(g.NetPerArea)}, {130, N0(g.GrossPerArea)}});
                break;
            }
            c_.Append({{170, AreaTimeText(g.AreaTime, r_.ComparisonDays, kGrouped)},
                       {150, N2(g.NetPerArea)},
                       {120, N2(g.GrossPerArea)}});
            break;
        case 2:
            ProductionCosts(g.Cost, false);
            break;
        case 3:
            StockCosts(g.Cost);
            break;
        default: {
            SalesCosts(g.Cost);
            // Sales of more than one unit have no average, nor quantities
            // of more than one unit a per cent sold.
            const bool averaged = !g.SoldByUnit.Mixed();
            // The per cent sold needs a single unit for both sales and quantities.
            const bool percent = averaged && !g.QuantityByUnit.Mixed();
            c_.Append({{120, averaged ? N2(g.AveragePrice1) : QString()},
                       {120, averaged ? N2(g.AveragePrice2) : QString()},
                       {130, averaged ? N0(g.AverageShare) + QStringLiteral(" %") : QString()},
                       {130, !percent ? QString()
                             : YieldInPerCent(r_.Produktionstyp)
                                 ? N0(g.PercentSold) + QStringLiteral(" %")
                                 : N0(g.PercentSold)}});
            break;
        }
        }
    }

    const GrossMarginReport &r_;
    PlanTypeLabels labels_;
    GrossMarginPages::UnitCellWidths last_;
    GrossMarginPages pages_;
    // Bound to pages_'s cells. pages_ is declared before c_, so it is built first.
    ReportCells &c_;
};

} // namespace

// pages lives to the end of this call, and the lambda holds it by reference.
void WritePerBatchDocument(TUtskrifter &form, const GrossMarginReport &r, const QString &H,
                           int Mode, bool PrSetup)
{
    PerBatchPages pages(form, r);
    WriteGrossMarginDocument(
        form, r, H, 4, [&](int pass, const QString &title) { pages.WritePass(pass, title); }, Mode,
        PrSetup);
}

void WritePerBatchCsv(const GrossMarginReport &r, const QString &CsvFile)
{
    CsvText csv;
    QStringList h1{
        QStringLiteral("Kultur"),    QStringLiteral("Omgång"),     QString(),
        QStringLiteral("Mängd"),     QStringLiteral("Ingående"),   QStringLiteral("Utgående"),
        QStringLiteral("Inkomster"), QStringLiteral("Särkost-"),   QStringLiteral("Täcknings-"),
        QStringLiteral("Dygns-m2"),  QStringLiteral("TB/ytenhet"), QString(),
        QStringLiteral("Arbete")};
    QStringList h2{QString(),
                   QString(),
                   QString(),
                   QString(),
                   QStringLiteral("lagervärde"),
                   QStringLiteral("lagervärde"),
                   QString(),
                   QStringLiteral("nader"),
                   QStringLiteral("bidrag"),
                   QStringLiteral("Netto"),
                   QStringLiteral("Netto"),
                   QStringLiteral("Brutto"),
                   QString()};
    for (int row = 9; row <= 24; ++row)
        if (row != 10) {
            h1 << r.Heading1[row];
            h2 << r.Heading2[row];
        }
    h1 << QStringLiteral("Mängd");
    h2 << QStringLiteral("att sälja");
    for (int row : {25, 26, 27, 28, 29, 31}) {
        h1 << r.Heading1[row];
        h2 << r.Heading2[row];
    }
    h1 << QStringLiteral("Pris") << QStringLiteral("Pris") << QStringLiteral("Andel")
       << QStringLiteral("% sålda");
    h2 << QStringLiteral("kv.1") << QStringLiteral("kv.2") << QStringLiteral("1:or")
       << QStringLiteral("/skörd");
    // Heading lines end without a ";", while the batch lines end each field with one.
    csv.AddLine(h1, false);
    csv.AddLine(h2, false);

    const auto F0 = [](double v) { return PlainNumber(v, 0); };
    WriteGrossMarginCsv(
        r, csv, CsvFile,
        [&](CsvText &f, const GrossMarginBatch &b, const BatchFigures &v) {
            const QString quantity = QuantityCell(v.Quantity, b.KulturTyp, kPlain);
            f << CropOf(b) << b.ID << BatchFlag(b)
              << (v.QuantityInPlan > 0 ? quantity : InBrackets(quantity)) << F0(v.OpeningStock)
              << F0(v.ClosingStock) << RevenueText(b, v, kPlain, InParentheses) << F0(v.DirectCosts)
              << F0(v.Margin) << AreaTimeText(v.AreaTime, r.ComparisonDays, kPlain);
            f << PerAreaTexts(b, v, kPlain);
            f << F0(v.Cost[8]) << F0(v.Cost[9]) << F0(v.Cost[11]);
            f << (b.EgnaPlant ? InBrackets(F0(v.Cost[12])) : F0(v.Cost[12]));
            for (int k = 13; k <= 24; ++k)
                f << F0(v.Cost[k]);
            // The sold quantity is kept in thousands and written as units: 2.5 becomes 2500.
            f << F0(v.SoldInPeriod * 1000);
            for (int k = 25; k <= 28; ++k)
                f << F0(v.Cost[k]);
            f << F0(v.Cost[29] + v.Cost[30]) << F0(v.Cost[31]);
            f << PriceTexts(b, kPlain, InBrackets);
            f << ShareText(b, kPlain, QStringLiteral("%"));
            f << YieldField(b, v);
            // The yield unit is added only for crop types 2 to 7 with a quantity above 0, so other
            // lines have one field fewer.
            if (b.KulturTyp >= 2 && b.KulturTyp <= 7 && v.Quantity > 0)
                f << YieldUnitText(b.KulturTyp);
        },
        7);
}

} // namespace brumeo
