/*
 * Computes and prints the economic plan overview: summed gross-margin costs and revenue, area use,
 * energy and labour. SkrivNyckelTal gathers everything into a KeyFigureInput. It snapshots the
 * time-axis periods before the gross-margin run, runs the engine over all or selected batches,
 * rereads the data, reads the budget state and collects batches and houses. ComputeKeyFigures
 * turns that input into KeyFigures without reading global state. KeyFigureSheet then writes the
 * sections in a fixed order, showing budget-derived figures only while the budget is current.
 */
#include "print/budget/keyfigures.h"

#include "core/db/maindatamodule.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/budgettotals.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "economy/calc/budgetcalc.h"
#include "economy/calc/gmcalc.h"
#include "platform/notify/usernotices.h"
#include "platform/text/numformat.h"
#include "print/budget/budgetprintouts.h"
#include "print/budget/textchart.h"
#include "print/core/printoutrows.h"
#include "print/core/utskrifter.h"
#include "print/economic/grossmarginbatches.h"
#include "print/economic/reportcells.h"

#include <algorithm>
#include <cmath>

namespace brumeo {

namespace {

// A zero divisor gives 0, so ratios over an empty area print as 0 instead of failing.
double Quotient(double a, double b)
{
    return b != 0 ? a / b : 0;
}

// Cost lines of the key figures.
enum KeyFigureLine {
    // Indexes into the cost lines of a batch and of KeyFigures::C; the loops below rely on the
    // ranges 12..22, 23..31 and 25..31.
    kLabourLine = 8,
    kFuelLine = 9,
    kLightLine = 11,
    kPlantLine = 12,
    kCO2Line = 17,
    kLastMaterial = 22,
    kMachineLine = 23,
    kCapitalLine = 24,
    kFirstSales = 25,
    kLastSales = 31,
};

// Adds one batch, weighted by its count Antal. Labour, fuel, light and CO2 are always added.
// Plants are added only for batches starting in the plan that are not own plants, and the other
// material lines also only for batches starting in the plan. Machine through sales lines are
// always added. Revenue uses IntaktExt for culture type 7, otherwise Intakt unless the batch is
// sold internally.
void AddBatch(KeyFigures &k, const GrossMarginBatch &b)
{
    const double A = b.Antal;
    k.SumAntal += A;
    for (const int line : {int(kLabourLine), int(kFuelLine), int(kLightLine), int(kCO2Line)})
        k.C[line] += A * b.Cost[line];
    if (b.StartsInPlan) {
        if (!b.EgnaPlant)
            k.C[kPlantLine] += A * b.Cost[kPlantLine];
        for (int line = kPlantLine + 1; line <= kLastMaterial; ++line)
            if (line != kCO2Line)
                k.C[line] += A * b.Cost[line];
    }
    for (int line = kMachineLine; line <= kLastSales; ++line)
        k.C[line] += A * b.Cost[line];
    if (b.KulturTyp == 7)
        k.Rev += A * b.IntaktExt;
    else if (!b.IntSell)
        k.Rev += A * b.Intakt;
    k.LightKWh += A * b.BelysnKWh;
}

} // namespace

KeyFigures ComputeKeyFigures(const KeyFigureInput &in)
{
    KeyFigures k;
    // Same conversion as the fuel chart: heat / energy / efficiency * 100, or 0 when either is 0.
    const auto fuel = [&](double heat) {
        return in.energyContent != 0 && in.efficiency != 0
                   ? heat / in.energyContent / in.efficiency * 100
                   : 0.0;
    };
    // Labour need is covered first by permanent staff, then by own labour, and the rest by
    // temporary staff. For need 100, permanent 60 and own 30, that gives 60 permanent, 30 own and
    // 10 temporary. A negative own figure counts as 0.
    for (const KeyFigurePeriod &p : in.periods) {
        k.Days += p.days;
        k.EgetAvail += p.own;
        k.FastAvail += p.permanent;
        k.FuelCrops += fuel(p.heat);
        k.FuelEmpty += fuel(p.emptyHeat);
        k.SpillDays += p.days * p.spillArea;
        // Periods without need still add their days, availability, fuel and spill above.
        if (p.need <= 0)
            continue;
        if (p.need <= p.permanent) {
            k.FastUsed += p.need;
            continue;
        }
        k.FastUsed += p.permanent;
        const double rest = p.need - p.permanent;
        const double own = std::min(rest, std::max(p.own, 0.0));
        k.EgetUsed += own;
        k.Temp += rest - own;
    }
    k.EmptyFuelCost = in.emptyFuelCost;
    for (const GrossMarginBatch &b : in.batches)
        AddBatch(k, b);

    const CostLines &C = k.C;
    k.Labour = C[kLabourLine];
    // Empty-area fuel cost is 0 unless the caller supplied it; SkrivNyckelTal does so only for the
    // whole plan.
    k.Energy = C[kFuelLine] + C[kLightLine] + k.EmptyFuelCost;
    for (int line = kPlantLine; line <= kLastMaterial; ++line)
        k.Material += C[line];
    for (int line = kFirstSales; line <= kLastSales; ++line)
        k.Sales += C[line];
    // The stock values are not cost lines: their sums are kept in StockChange.
    double opening = 0, closing = 0;
    for (const GrossMarginBatch &b : in.batches) {
        opening += b.Antal * b.IngLager;
        closing += b.Antal * b.UtgLager;
    }
    k.StockChange = closing - opening;
    k.Expenses = k.Labour + k.Energy + k.Material + k.Sales + C[kMachineLine] + C[kCapitalLine];
    // Revenue 1000, expenses 700, opening stock 50 and closing stock 80 give a contribution of
    // 1000 - 700 + 30 = 330.
    k.TB = k.Rev - k.Expenses + k.StockChange;

    // A house with no gross area counts only as spill by its net area; any other house adds its
    // net and gross areas.
    for (const KeyFigureHouse &h : in.houses) {
        if (h.gross == 0) {
            k.S += h.net;
        } else {
            k.N += h.net;
            k.B += h.gross;
        }
    }
    k.NDays = k.N * k.Days;
    k.NSDays = (k.N + k.S) * k.Days;
    k.BDays = k.B * k.Days;
    // Used area is taken only when some batch was counted; otherwise U stays 0 and every ratio
    // built on it is 0.
    if (k.SumAntal != 0) {
        k.U = in.usedAreaDays;
        k.UB = k.U * in.grossNetRatio;
        k.UNoSpill = k.U - k.SpillDays;
    }
    k.TBperU = Quotient(k.TB, k.U);
    k.TBperUB = Quotient(k.TB, k.UB);
    k.TBperB = Quotient(k.TB, k.BDays);
    k.UtilSpill = Quotient(k.U, k.NSDays);
    k.TBperN = Quotient(k.TB, k.NDays);
    k.UtilNoSpill = Quotient(k.UNoSpill, k.NDays);
    k.Util = Quotient(k.U, k.NDays);
    return k;
}

namespace {

QString N0(double v)
{
    return GroupedNumber(v, 0);
}

// Greenhouse plans are types 0 to 7 except 4 and 6; only these get the area-time and energy
// tables.
bool GreenhousePlan(int type)
{
    return type >= 0 && type <= 7 && type != 4 && type != 6;
}

// Writes KeyFigures in sections. k_ is held by reference and must outlive the sheet; the options
// are copied.
class KeyFigureSheet {
public:
    KeyFigureSheet(TUtskrifter &form, const KeyFigures &k, const KeyFigureOptions &o)
        : form_(form), e_(form.VPEngine1), k_(k), o_(o), cells_(form), type_(Gnd.Produktionstyp),
          perArea_(std::trunc(k.N) > 0)
    {}

    // The sections are written in this order because each places its first cell below the previous
    // object.
    void Write(int Mode, bool PrSetup)
    {
        form_.OpenVPEDoc(Mode, false);
        int page = 0;
        form_.Headline(Title(), MenuNumberOf(Printout::KeyFigures), page);
        Summary();
        AreaHeading();
        AreaRows();
        if (GreenhousePlan(type_)) {
            AreaTimeTable();
            EnergyTable();
        }
        LabourTable();
        form_.CloseVPEDoc(Mode, PrSetup);
    }

private:
    QString Title() const
    {
        const QString caption = TitleCaption(type_, o_.AreaPlanningDone);
        if (o_.All)
            return QStringLiteral("Ekonomisk planöversikt  ") + caption;
        if (o_.ByProduct)
            return QStringLiteral("Ekonomisk planöversikt för valda produkter");
        return QStringLiteral("Ekonomisk planöversikt för valda kulturer  ") + caption;
    }

    // ---- Section 1: the summed gross-margin calculations ----

    // Framed boxes on one line, all as high as the highest text needs.
    void FramedRow(double firstWidth, const QString &first, double width,
                   const QStringList &others, int alignment)
    {
        // Each text is first rendered off the page at its box width to measure it, and the tallest
        // height is then used for every box on the line.
        double height = -form_.BoxLineHeight;
        const auto measure = [&](double w, const QString &t) {
            e_.RenderWriteBox(0, 0, -w, PosFree, t);
            height = std::max(height, e_.nRenderHeight());
        };
        measure(firstWidth, first);
        for (const QString &t : others)
            measure(width, t);
        e_.TextAlignment(AlignLeft);
        e_.WriteBox(PosLeftMargin, PosPrevBottom, -firstWidth, -height, first);
        e_.TextAlignment(alignment);
        for (const QString &t : others)
            e_.WriteBox(PosPrevRight, PosPrevTop, -width, PosPrevBottom, t);
        e_.TextAlignment(AlignLeft);
    }

    QStringList AreaHeadings() const
    {
        const QString currency = Gnd.Valuta.str().trimmed();
        QStringList headings{Gnd.Valuta.str() + QStringLiteral(" totalt")};
        if (!perArea_)
            return headings;
        // Type 4 is measured in hectares; 1, 2, 3 and 7 use growing and greenhouse area; the rest
        // use net and gross area.
        switch (type_) {
        case 1:
        case 2:
        case 3:
        case 7:
            headings << currency + QStringLiteral("/m² odlingsyta")
                     << currency + QStringLiteral("/m² växthusyta");
            break;
        case 4:
            headings << currency + QStringLiteral("/ha nettoyta")
                     << currency + QStringLiteral("/ha bruttoyta");
            break;
        default:
            headings << currency + QStringLiteral("/m² nettoyta")
                     << currency + QStringLiteral("/m² bruttoyta");
            break;
        }
        return headings;
    }

    // The total and, where the areas allow, the value per area.
    QStringList Values(double value) const
    {
        // For hectare plans the per-area value is scaled by 10000 and shown without decimals: 5000
        // over 20000 m² gives 2500 per ha. An area under one whole m² gives an empty text.
        const bool hectare = type_ == 4;
        const double f = hectare ? 10000 : 1;
        const auto per = [&](double area) {
            return std::trunc(area) > 0 ? GroupedNumber(f * value / area, hectare ? 0 : 2)
                                        : QString();
        };
        return {N0(value), per(k_.N), per(k_.B)};
    }

    void ValueCells(double value)
    {
        const QStringList v = Values(value);
        // An empty per-area value gets a narrower cell of 170 instead of 300.
        cells_.Append({300, v[0]});
        for (int i = 1; i <= 2; ++i)
            cells_.Append(v[i].isEmpty() ? Cell{170, QString()} : Cell{300, v[i]});
    }

    void SummaryRow(int level, const QString &label, double value)
    {
        // Levels indent by 160, 210 and 260, and level 1 rows are 20 units lower than a full line.
        // The margin is reset to 160 afterwards, which the rows that follow rely on.
        e_.nLeftMargin(level == 1 ? 160 : level == 2 ? 210 : 260);
        const double height = level == 1 ? form_.LineHeight - 20 : form_.LineHeight;
        e_.TextAlignment(AlignLeft);
        e_.Write(PosLeftMargin, PosPrevBottom, -600, height, label);
        ValueCells(value);
        e_.nLeftMargin(160);
    }

    // The name of a calculation row as the grower has set it in the plan
    // settings and the gross-margin display shows it.
    QString Headline(int row) const { return Gnd.KalkRubNamn[row].str().trimmed(); }

    void Summary()
    {
        cells_.Row({LeftCell(500)});
        FramedRow(710, QStringLiteral("Summering bidragskalkyler"), 300, AreaHeadings(),
                  AlignCentred);
        e_.nLeftMargin(160);
        e_.Write(PosLeftMargin, PosPrevBottom, -600, -15, QString());
        const CostLines &C = k_.C;
        SummaryRow(1, QStringLiteral("Intäkter"), k_.Rev);
        SummaryRow(1, QStringLiteral("Förändring av växande lager"), k_.StockChange);
        SummaryRow(1, QStringLiteral("Utgifter"), k_.Expenses);
        SummaryRow(2, QStringLiteral("Arbete"), k_.Labour);
        SummaryRow(2, QStringLiteral("Energikostnader"), k_.Energy);
        SummaryRow(3, QStringLiteral("Bränsle till kulturerna"), C[kFuelLine]);
        // Empty-area fuel cost is known only for the whole plan, since ComputeKeyFigures receives
        // it only then.
        if (o_.All) {
            SummaryRow(3, QStringLiteral("Bränsle till tomma ytor"), k_.EmptyFuelCost);
        } else {
            e_.nLeftMargin(260);
            e_.Write(PosLeftMargin, PosPrevBottom, -800, form_.LineHeight,
                     QStringLiteral("Bränsle till tomma ytor  -  kan ej beräknas"));
            e_.nLeftMargin(160);
        }
        // Row 11 of the settings names is the light line, and row 23 below is the machine line.
        SummaryRow(3, Headline(11), C[kLightLine]);
        SummaryRow(2, QStringLiteral("Materialkostnader"), k_.Material);
        for (int line = kPlantLine; line <= kLastMaterial; ++line)
            SummaryRow(3, Headline(line), C[line]);
        SummaryRow(2, Headline(23), C[kMachineLine]);
        SummaryRow(2, QStringLiteral("Ränta på driftskapital"), C[kCapitalLine]);
        SummaryRow(2, QStringLiteral("Försäljningsbundna kostnader"), k_.Sales);
        for (int line = kFirstSales; line <= kLastSales; ++line)
            SummaryRow(3, Headline(line), C[line]);

        e_.nLeftMargin(150);
        const QStringList v = Values(k_.TB);
        // Only non-empty per-area values are framed, so the contribution row matches the number of
        // headings written above.
        QStringList framed{v[0]};
        if (!v[1].isEmpty())
            framed << v[1];
        if (!v[2].isEmpty())
            framed << v[2];
        FramedRow(710, QStringLiteral("Täckningsbidrag"), 300, framed, AlignRight);
    }

    // ---- Section 2: areas, energy and labour ----

    void AreaHeading()
    {
        cells_.Row({LeftCell(20)});
        e_.TextAlignment(AlignCentred);
        e_.WriteBox(PosLeftMargin, PosPrevBottom, -1300, form_.BoxLineHeight,
                    QStringLiteral("Ytutnyttjande, Energibehov och Arbete"));
        e_.WriteBox(PosPrevRight, PosPrevTop, -570, PosPrevBottom, QStringLiteral("Budget"));
        e_.TextAlignment(AlignLeft);
        cells_.Font(QStringLiteral("Arial Narrow"), 10);
        cells_.Row({LeftCell(200)});
    }

    static QString Area(double v) { return N0(v) + QStringLiteral(" m²"); }
    static QString Percent(double v) { return GroupedNumber(v * 100, 1) + QStringLiteral(" %"); }

    // Builds the reason the budget is not printed. If the months are not whole, that reason comes
    // first. Unchecked areas are named only when the budget is also out of date. "Not current" is
    // added when the budget is out of date or no other reason was found.
    QString BudgetNote() const
    {
        if (o_.BudgetShown)
            return QStringLiteral("Resultatbudget");
        QStringList why;
        if (!o_.WholeMonths)
            why << QStringLiteral("planeringsperioden inte består av hela månader");
        if (o_.AreasNotChecked && !o_.BudgetCurrent)
            why << QStringLiteral("ytorna inte är kontrollerade (Definiera hus och antal först!)");
        else if (!o_.BudgetCurrent || why.isEmpty())
            why << QStringLiteral("budgeten inte är aktuell");
        return QStringLiteral("Budget skrivs ej ut eftersom ") + why.join(QStringLiteral(" och "));
    }

    // A figure the budget computes: empty while the budget is out of date,
    // as what it holds is an earlier plan's.
    QString FromBudget(const QString &text) const { return o_.BudgetCurrent ? text : QString(); }

    void AreaRows()
    {
        const bool greenhouse = GreenhousePlan(type_);
        if (greenhouse) {
            cells_.Row({LeftCell(200, QStringLiteral("Odlingsyta")),
                        {200, Area(k_.N)},
                        LeftCell(200, QStringLiteral("   (netto)")),
                        {500, QStringLiteral("Arealutnyttjande  (ytbehov/odlingsyta)")},
                        {180, FromBudget(Percent(k_.Util))}});
        } else {
            cells_.Row({LeftCell(200, QStringLiteral("Nettoyta")), {300, Area(k_.N)}});
        }
        cells_.Append(LeftCell(200));
        // The budget note runs to the right margin, on more lines if needed.
        e_.TextAlignment(AlignLeft);
        // The note is written from after the 200-unit gap to the right margin with a free height,
        // so it wraps onto more lines.
        e_.Write(PosPrevRight, PosPrevTop, PosRightMargin, PosFree, BudgetNote());
        // The spill rows and the utilisation without spill appear only when some house counts as
        // spill.
        const bool spill = k_.S > 0;
        if (greenhouse) {
            cells_.Row({LeftCell(200, QStringLiteral("Växthusyta")),
                        {200, Area(k_.B)},
                        LeftCell(300, QStringLiteral("   (brutto)"))});
            if (spill)
                cells_.Append({{400, QStringLiteral("(utan slask)")},
                               {180, FromBudget(Percent(k_.UtilNoSpill))}});
            else
                cells_.Append(LeftCell(830));
        } else {
            cells_.Row({LeftCell(200, QStringLiteral("Bruttoyta")), {200, Area(k_.B)}});
        }
        if (spill)
            cells_.Row({LeftCell(200, QStringLiteral("Slask")),
                        {200, Area(k_.S)},
                        {700, QStringLiteral("(med slask)")},
                        {180, FromBudget(Percent(k_.UtilSpill))}});
        else
            cells_.Row({LeftCell(830)});
        cells_.Row({LeftCell(500)});
    }

    void RuleAfterIndent()
    {
        cells_.Row({LeftCell(100)});
        // The rule starts where the 100-unit indent cell ends and runs to x 1450.
        const double x = e_.nRight(), y = e_.nTop();
        e_.Line(x, y, 1450, y);
    }

    void AreaTimeTable()
    {
        const double CD = Gnd.ComparisonDays;
        const QString unit = ComparisonUnit;
        cells_.Row({{650, QStringLiteral("Yta")}, {600, QStringLiteral("Täckningsbidrag")}});
        cells_.Row({{700, QStringLiteral("antal ") + unit + QStringLiteral("*m²")},
                    {500, Gnd.Valuta.str().trimmed() + QStringLiteral("/") + unit
                              + QStringLiteral("*m²")}});
        cells_.Row({{550, QStringLiteral("netto")},
                    {250, QStringLiteral("brutto")},
                    {250, QStringLiteral("netto")},
                    {250, QStringLiteral("brutto")}});
        RuleAfterIndent();
        const auto row = [&](const QString &label, double net, double gross, double tbNet,
                             double tbGross, bool fromBudget) {
            const auto shown = [&](const QString &text) {
                return fromBudget ? FromBudget(text) : text;
            };
            // Area-days are divided by the comparison days and the contribution per area-day is
            // multiplied by them. With 365 days, 365000 m² days print as 1000.
            cells_.Row({LeftCell(100),
                        LeftCell(200, label),
                        {250, shown(N0(Quotient(net, CD)))},
                        {250, shown(N0(Quotient(gross, CD)))},
                        {250, shown(GroupedNumber(CD * tbNet, 2))},
                        {250, shown(GroupedNumber(CD * tbGross, 2))}});
        };
        row(QStringLiteral("Odlingsyta"), k_.NDays, k_.BDays, k_.TBperN, k_.TBperB, false);
        // The used-area row depends on the budget and is blank while the budget is out of date;
        // the growing-area row is always shown.
        row(QStringLiteral("Utnyttjad yta"), k_.U, k_.UB, k_.TBperU, k_.TBperUB, true);
        cells_.Row({LeftCell(500)});
    }

    void EnergyTable()
    {
        if (perArea_)
            cells_.Row({{1200, QStringLiteral("mängd/m²")}});
        else
            cells_.Row({LeftCell(500)});
        cells_.Row({LeftCell(100), LeftCell(400, QStringLiteral("Energiåtgång")),
                    {250, QStringLiteral("mängd")}});
        if (perArea_)
            cells_.Append({{350, QStringLiteral("odlingsyta")}, {200, QStringLiteral("golvyta")}});
        RuleAfterIndent();
        const QString fuelType = Gnd.Bransletyp.str();
        const QString fuelUnit = QStringLiteral(" ") + Gnd.Bransleenhet.str();
        const auto row = [&](const QString &label, double quantity, const QString &unit) {
            cells_.Row({LeftCell(100), LeftCell(400, label), {200, N0(quantity)}, LeftCell(200, unit)});
            if (perArea_)
                cells_.Append({{200, GroupedNumber(Quotient(quantity, k_.N), 3)},
                               {200, k_.B != 0 ? GroupedNumber(quantity / k_.B, 3) : QString()}});
        };
        row(fuelType + QStringLiteral(" (till kulturerna)"), k_.FuelCrops, fuelUnit);
        row(fuelType + QStringLiteral(" (till tomma ytor)"), k_.FuelEmpty, fuelUnit);
        row(fuelType + QStringLiteral(" totalt"), k_.FuelCrops + k_.FuelEmpty, fuelUnit);
        // Light is kept in kWh and printed in MWh.
        row(QStringLiteral("Belysningsel"), k_.LightKWh / 1000, QStringLiteral(" MWh "));
    }

    void LabourTable()
    {
        cells_.Row({LeftCell(500)});
        cells_.Row({{420, QStringLiteral("Tillgång")},
                    {150, QStringLiteral("Behov")},
                    {200, QStringLiteral("Utnyttjande-")},
                    {150, QStringLiteral("Kostnad")},
                    {190, QStringLiteral("Kostnad")},
                    {190, QStringLiteral("Kostnad")}});
        cells_.Row({LeftCell(220, QStringLiteral("Arbete")),
                    {200, QStringLiteral("(timmar)")},
                    {150, QStringLiteral("(timmar)")},
                    {200, QStringLiteral("grad")},
                    {150, QStringLiteral("kulturarb")},
                    {190, QStringLiteral("totalt")},
                    {190, QStringLiteral("i budget")}});
        const auto rule = [&] {
            const double y = e_.nBottom();
            e_.Line(PosLeftMargin, y, 1450, y);
        };
        rule();
        const auto utilisation = [](double used, double available) {
            return available > 0 ? Percent(used / available) : QString();
        };
        const auto row = [&](const QString &label, const QString &available, double need,
                             const QString &util, double crop, double total,
                             const QString &budget) {
            cells_.Row({LeftCell(270, label),
                        {150, available},
                        {150, N0(need)},
                        {200, util},
                        {150, FromBudget(N0(crop))},
                        {190, FromBudget(N0(total))},
                        {190, FromBudget(budget)}});
        };
        // Labour costs come from the budget and are blank while it is out of date. Own labour has
        // budget 0, so the sum's budget column adds only permanent and temporary staff.
        row(QStringLiteral("Fast anställda"), N0(k_.FastAvail), k_.FastUsed,
            utilisation(k_.FastUsed, k_.FastAvail), FastKulturKost(), FastTotKost(),
            N0(FastTotKost()));
        row(QStringLiteral("Eget arbete"), N0(k_.EgetAvail), k_.EgetUsed,
            utilisation(k_.EgetUsed, k_.EgetAvail), EgenKulturKost(), EgenTotKost(),
            QStringLiteral("0"));
        row(QStringLiteral("Tillfälligt anställda"), QString(), k_.Temp, QString(), TillfKost(),
            TillfKost(), N0(TillfKost()));
        rule();
        row(QStringLiteral("Summa"), N0(k_.EgetAvail + k_.FastAvail),
            k_.EgetUsed + k_.FastUsed + k_.Temp, QString(),
            FastKulturKost() + EgenKulturKost() + TillfKost(),
            FastTotKost() + EgenTotKost() + TillfKost(), N0(FastTotKost() + TillfKost()));
    }

    TUtskrifter &form_;
    TVPEngine &e_;
    const KeyFigures &k_;
    const KeyFigureOptions o_;
    ReportCells cells_;
    const int type_;
    // Set when the growing area truncates above 0; the per-area columns depend on it.
    const bool perArea_; // the growing area has a whole square metre
};

std::vector<KeyFigurePeriod> PlanPeriods()
{
    std::vector<KeyFigurePeriod> out;
    const ChartPeriods periods = PlanChartPeriods();
    for (int i = periods.first; i < periods.first + periods.count; ++i) {
        const TimeAxisType &t = TimeAxis[i];
        // The braces fill the members of KeyFigurePeriod in their declared order, so this field
        // order must follow that of the struct.
        out.push_back({double(t.PerLgd), t.EgetArbete, t.FastArbete, t.Arbete, t.Bransle,
                       t.TomBransle, t.SlaskYta});
    }
    return out;
}

} // namespace

void WriteKeyFigures(TUtskrifter &form, const KeyFigures &k, const KeyFigureOptions &o, int Mode,
                     bool PrSetup)
{
    KeyFigureSheet(form, k, o).Write(Mode, PrSetup);
}

void SkrivNyckelTal(TUtskrifter &form, int Mode, bool PrSetup)
{
    KeyFigureInput in;
    KeyFigureOptions o;
    {
        // The busy indicator covers only the data gathering and is gone before the sheet is
        // written.
        BusySpell busy;
        // The labour and spill of the time axis as they stand before the run.
        const std::vector<KeyFigurePeriod> periods = PlanPeriods();
        const PrintoutOptions options = form.ReadSettingsRow(SettingsRowOf(Printout::KeyFigures));
        o.All = options.Alla;
        o.ByProduct = !options.Kultur;
        DataModule3->LoadPriNames(true);
        DataModule3->LoadKltNames(true);
        CalcState &calc = MastData->Calc();
        ComputedBatches computed;
        {
            // The engine lives only in this block; the data is reread after it ends.
            TGMCalc1 engine(calc);
            engine.TellMissingPrices = true;
            engine.Computed = KeepComputedBatches(computed);
            if (o.All)
                engine.InKalk(Gnd.Linjar);
            else
                engine.InKalkValda(Gnd.Linjar, o.ByProduct);
        }
        DataModule3->ReadAccessData();
        DataModule3->LoadPriNames(true);
        DataModule3->LoadKltNames(true);
        // The batch list the run was walked by still holds what a new
        // build would read: the run writes only the batches' results,
        // which the list does not hold.
        in.periods = periods;
        o.AreaPlanningDone = IsCalcFlag(kAreaPlanDone);
        o.WholeMonths = Gnd.WholeMonths;
        o.BudgetCurrent = !BudgetOutOfDate();
        // The budget is printed only when it is current and the planning period is made of whole
        // months.
        o.BudgetShown = o.BudgetCurrent && Gnd.WholeMonths;
        o.AreasNotChecked = !BudgetCalc::AllowedByAreaPlanning();
        // Also refills the empty-area fuel of the time axis.
        const double emptyFuel = EmptyAreaFuelCost(calc);
        if (o.All)
            in.emptyFuelCost = emptyFuel;
        for (const GrossMarginGroup &g :
             GroupReportedBatches(GrossMarginKind::PerBatch, o.All, o.ByProduct, computed).Groups)
            in.batches.insert(in.batches.end(), g.Batches.begin(), g.Batches.end());
        // Houses are numbered from 1 and capped at MaxHouses.
        for (int h = 1; h <= std::min<int>(Gnd.GN[kGNHouses].N, MaxHouses); ++h)
            in.houses.push_back({Houses[h].YtaN, Houses[h].YtaB});
        in.energyContent = Gnd.Energiinnehall;
        in.efficiency = Gnd.Verkningsgrad;
        in.usedAreaDays = UtnyttjadYtTid();
        in.grossNetRatio = Gnd.BruttoNettoKvot;
    }
    WriteKeyFigures(form, ComputeKeyFigures(in), o, Mode, PrSetup);
}

} // namespace brumeo
