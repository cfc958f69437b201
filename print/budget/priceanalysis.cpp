/*
 * Produces the sales-price analysis. SkrivPrisAnalys runs the gross-margin calculation over all or
 * the chosen batches and keeps the computed batches. It then regroups each reported group so that
 * every group holds batches of one crop type, and turns each batch into the figures PricesOfBatch
 * and PricesOfGroup work on, with crop sales read from the Klt table. PlanPriceRates supplies the
 * comparison days, required margins and fixed-cost rates that all the prices share.
 * PriceAnalysisSheet writes a heading, then per group a unit, name and code line and one line per
 * batch, counting lines to start new pages.
 */
#include "print/budget/priceanalysis.h"

#include "core/db/maindatamodule.h"
#include "core/model/calchelpers.h"
#include "core/model/planloader.h"
#include "core/planfile/budgettotals.h"
#include "core/planfile/planheader.h"
#include "economy/calc/gmcalc.h"
#include "platform/notify/usernotices.h"
#include "platform/text/numformat.h"
#include "print/budget/budgetprintouts.h"
#include "print/budget/fittedcells.h"
#include "print/core/printoutrows.h"
#include "print/core/utskrifter.h"
#include "print/economic/grossmarginbatches.h"
#include "print/economic/grossmarginvalues.h"
#include "print/economic/reportcells.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace brumeo {

namespace {

// ---- Number texts ----

// Fixed notation with d decimals, and grouped: whole, however large (never
// an exponent form).
QString Fx(double v, int d)
{
    return PlainNumber(v, d);
}
QString Fx(const Price &v, int d)
{
    return v ? Fx(*v, d) : QStringLiteral(" ");
}
QString Grouped(double v, int d)
{
    return GroupedNumber(v, d);
}
QString Paren(const QString &t)
{
    return InParentheses(t);
}

bool AreaUnitPlan(int type)
{
    return type == 2 || type == 4 || type == 6;
}

// ---- Reading the plan ----

struct CropSales {
    double AntPerLada = 0, Forsaljning = 0, amounts = 0; // Diverse, Pasar, Etikett, Emballage, Frakt
};

// Builds one entry per crop, keyed through CropKeyText the same way the batches are looked up; a
// repeated key keeps the last row read. The amounts field sums the columns read at positions 4 to
// 8.
QHash<QString, CropSales> ReadCropSales(Connection &conn)
{
    QHash<QString, CropSales> out;
    Statement st = conn.prepare(QStringLiteral(
        "SELECT HGrupp, IDK, AntPerLada, Forsaljning, Diverse, Pasar, Etikett, Emballage, Frakt "
        "FROM Klt"));
    while (st.step()) {
        CropSales c;
        c.AntPerLada = st.columnDouble(2);
        c.Forsaljning = st.columnDouble(3);
        for (int i = 4; i <= 8; ++i)
            c.amounts += st.columnDouble(i);
        out.insert(CropKeyText(st.columnText(0), st.columnText(1)), c);
    }
    return out;
}

// The quantity factor f is the crop's AntPerLada only for crop type 5 with a nonzero value, and 1
// otherwise. A crop with no Klt row comes in as all zeros, so it gets f 1 and no sales amounts.
PriceAnalysisBatch AnalysisBatch(const GrossMarginBatch &g, const CropSales &crop)
{
    PriceAnalysisBatch a;
    a.IDK = CropOf(g);
    a.ID = g.ID;
    a.before = g.RunningAtPlanStart;
    a.after = g.EndsAfterPlan;
    a.pricesOK = g.PrisOK;
    a.BruttoTB = g.BruttoTB;
    a.TB = g.TB;
    a.NettoTB = g.NettoTB;
    a.ArealSummaN = g.ArealSummaN;
    PriceBatch &b = a.figures;
    b.KT = g.KulturTyp;
    b.A = g.Antal;
    b.NST = g.NoSoldTotalt;
    b.NSI = g.NoSoldInPer;
    b.Y = g.Utfall;
    b.P = g.Proc1;
    b.Pr1 = g.Pris1;
    b.Pr2 = g.Pris2;
    b.In = g.Intakt;
    b.Arb = g.Cost[8];
    b.Fs = g.Cost[31];
    b.TB = g.TB;
    b.AN = g.ArealSummaN;
    b.AB = g.ArealSummaB;
    b.IntSell = g.IntSell;
    b.f = g.KulturTyp == 5 && crop.AntPerLada != 0 ? crop.AntPerLada : 1;
    b.S = crop.Forsaljning;
    b.Etikett = g.Cost[25];
    b.Emb = g.Cost[26];
    b.Pas = g.Cost[27];
    b.Frakt = g.Cost[28];
    b.Divfors = g.Cost[29];
    b.Omgfors = g.Cost[30];
    b.cropSalesAmounts = crop.amounts + g.OmgDiv;
    return a;
}

// ---- The document ----

class PriceAnalysisSheet {
public:
    // The sheet holds references to the analysis and its rates, so the analysis must outlive it;
    // WritePriceAnalysis uses it as a temporary for one Write.
    PriceAnalysisSheet(TUtskrifter &form, const PriceAnalysis &a)
        : form_(form), e_(form.VPEngine1), a_(a), r_(a.rates), c_(form), type_(a.Produktionstyp)
    {}

    void Write(int Mode, bool PrSetup)
    {
        form_.OpenVPEDoc(Mode, false);
        Heading();
        for (const PriceAnalysisGroup &g : a_.groups)
            Group(g);
        form_.CloseVPEDoc(Mode, PrSetup);
    }

private:
    QString Title() const
    {
        return QStringLiteral("Analys försäljningspriser")
               + TitleCaption(type_, a_.areaPlanningDone)
               + (a_.byProduct ? QStringLiteral(" per produkt") : QStringLiteral(" per kultur"));
    }

    void Font() { c_.Font(QStringLiteral("Arial Narrow"), 9); }

    // The heading words follow the plan type: area plans (2, 4 and 6) use Planterad and Skörd,
    // type 7 uses Stickl/ and moderpl, and the others use Planterat and Andel sålda. The line
    // count restarts after each heading, so page breaks count from the page's own heading.
    void Heading()
    {
        form_.Headline(Title(), MenuNumberOf(Printout::PriceAnalysis), page_);
        Font();
        e_.TextBold(false);
        e_.TextUnderlined(false);
        c_.Row({LeftCell(200, QStringLiteral(" "))});
        const bool area = AreaUnitPlan(type_);
        c_.Row({LeftCell(200, a_.byProduct ? QStringLiteral(" Produkt") : QStringLiteral(" Kultur")),
                {350, area ? QStringLiteral("Planterad") : QStringLiteral("Planterat")},
                {120, area ? QStringLiteral("Skörd")
                           : type_ == 7 ? QStringLiteral("Stickl/") : QStringLiteral("Andel")},
                {150, QStringLiteral("Mängd ")},
                {120, QStringLiteral("Andel")},
                {160, QStringLiteral("Pris 1")},
                {120, QStringLiteral("Pris 2")},
                {120, QStringLiteral("Pris 3")},
                {120, QStringLiteral("Pris 4")},
                {280, QStringLiteral("Prognospris")},
                {120, QStringLiteral("TB B")}});
        c_.Row({{550, area ? QStringLiteral("areal") : QStringLiteral("antal")},
                {120, area ? QStringLiteral(" ")
                           : type_ == 7 ? QStringLiteral("moderpl") : QStringLiteral("sålda")},
                {150, QStringLiteral("att   ")},
                {120, QStringLiteral("1:or")},
                {160, QStringLiteral("Arb= 0")},
                {120, QStringLiteral(" ")},
                {120, QStringLiteral("TB B =")},
                {120, QStringLiteral("TB B =")},
                {160, QStringLiteral("1:or")},
                {120, QStringLiteral("2:or")},
                {120, QStringLiteral("vid  ")}});
        c_.Row({{550, PlanUnit()},
                {120, PlanShareUnit()},
                {150, QStringLiteral("sälja ")},
                {280, QStringLiteral("TB = 0")},
                {120, QStringLiteral("TB = 0")},
                {120, PlanFigure(true)},
                {120, PlanFigure(false)},
                {410, QStringLiteral("Prognos")}});
        c_.Rule();
        lines_ = 0;
    }

    QString PlanUnit() const
    {
        switch (type_) {
        case 0:
            return QStringLiteral("/areal");
        case 2:
        case 4:
            return QStringLiteral("(m2)");
        case 5:
            return QStringLiteral("(lådor)");
        case 6:
            return QStringLiteral("(sängm.)");
        default:
            return QStringLiteral("(st)");
        }
    }

    QString PlanShareUnit() const
    {
        switch (type_) {
        case 0:
            return QStringLiteral("/skörd");
        case 2:
            return QStringLiteral("(kg/m2)");
        case 4:
            return QStringLiteral("(kg/ha)");
        case 6:
            return QStringLiteral("(st/sm)");
        case 7:
            return QStringLiteral("(st)");
        default:
            return QStringLiteral("(%)");
        }
    }

    // The fixed-cost figure (or the required margin) of the plan's type in
    // the heading.
    QString PlanFigure(bool fixed) const
    {
        const double CD = r_.CD;
        // Types 1, 3 and 7 show the area rate times the comparison days with 2 decimals, and type
        // 2 shows the same figure whole. Type 5 shows its type rate times the comparison days, and
        // types 4 and 6 show their type rates as they are. Each type takes its required margin
        // from its own K entry, and any other type, 0 included, leaves the cell blank.
        switch (type_) {
        case 1:
        case 3:
        case 7:
            return Fx(fixed ? CD * r_.areaRate : r_.K[0], 2);
        case 2:
            return Fx(fixed ? CD * r_.areaRate : r_.K[2], 0);
        case 4:
            return Fx(fixed ? r_.typeRate[4] : r_.K[1], 0);
        case 5:
            return Fx(fixed ? CD * r_.typeRate[5] : r_.K[3], 0);
        case 6:
            return Fx(fixed ? r_.typeRate[6] : r_.K[4], 0);
        default:
            return QStringLiteral(" ");
        }
    }

    void NewPage()
    {
        Heading();
        c_.Row({LeftCell(200, QStringLiteral(" "))});
    }

    void Group(const PriceAnalysisGroup &g)
    {
        const int batches = int(g.batches.size());
        // Breaks before the group when the page already has more than 52 lines, or more than 45
        // and the group's batches would carry it past 52. At 48 lines with 6 batches it breaks; at
        // 40 with 20 batches it does not, and the batch lines then break at 55 on their own. The 4
        // counted lines are the leading row and the unit, name and code lines.
        if (lines_ > 52 || (lines_ > 45 && lines_ + batches > 52))
            NewPage();
        else
            c_.Row({LeftCell(200, QStringLiteral(" "))});
        lines_ += 4;

        std::vector<PriceBatch> figures;
        for (const PriceAnalysisBatch &b : g.batches)
            figures.push_back(b.figures);
        const GroupPrices p = PricesOfGroup(figures, g.KT, g.S, r_);
        // A group whose crop type differs from the plan's gets its own units on the unit line and
        // its price unit after the name, since the heading's units belong to the plan type.
        const bool differs = g.KT != type_;
        UnitLine(g.KT, differs);
        NameLine(g, differs);
        CodeLine(g, p);
        c_.Rule();
        for (const PriceAnalysisBatch &b : g.batches)
            BatchLine(b);
        c_.Rule();
    }

    void UnitLine(int KT, bool differs)
    {
        Font();
        if (!differs) {
            c_.Row({LeftCell(200, QStringLiteral(" "))});
            return;
        }
        static const char16_t *const units[] = {u"", u"(st)", u"(m²)", u"(m²)", u"(m²)",
                                                u"(lådor)", u"(sängm)", u"(st)"};
        static const char16_t *const shares[] = {u"", u"(%)", u"(kg/m²)", u"(st/m²)", u"(kg/ha)",
                                                 u"(%)", u"(st/sm)", u"(st)"};
        // Crop types outside 1 to 7 fall on entry 0, whose texts are empty. The fixed-rate cell is
        // filled only for types 1, 3 and 7 when the area rate is nonzero.
        const int t = KT >= 1 && KT <= 7 ? KT : 0;
        const bool perArea = KT == 1 || KT == 3 || KT == 7;
        c_.Row({{550, QString::fromUtf16(units[t])},
                {120, QString::fromUtf16(shares[t])},
                {150, KT == 2 || KT == 4 ? QStringLiteral("(kg) ") : QStringLiteral("(st) ")},
                {520, perArea && r_.areaRate != 0 ? Fx(r_.CD * r_.areaRate, 2)
                                                  : QStringLiteral(" ")},
                {120, Fx(RequiredMargin(KT, r_), perArea ? 2 : 0)}});
    }

    void NameLine(const PriceAnalysisGroup &g, bool differs)
    {
        c_.Font(QStringLiteral("Arial"), 10);
        FittedCell(form_, LeftCell(550, g.name), true);
        if (!differs)
            return;
        Font();
        e_.TextUnderlined(true);
        const QString cur = a_.currency;
        QString unit;
        // Types 4, 5 and 6 have units of their own; every other type gets the currency per
        // comparison unit and square metre.
        switch (g.KT) {
        case 4:
            unit = QStringLiteral("    ") + cur + QStringLiteral("/ha    ");
            break;
        case 5:
            unit = cur + QStringLiteral("/1000 lådor");
            break;
        case 6:
            unit = QStringLiteral("    ") + cur + QStringLiteral("/1000 sm.    ");
            break;
        default:
            unit = QStringLiteral(" ") + cur + QLatin1Char('/') + a_.comparisonUnit
                   + QStringLiteral("·m² ");
            break;
        }
        c_.Append({900, Paren(unit)});
        e_.TextUnderlined(false);
    }

    void CodeLine(const PriceAnalysisGroup &g, const GroupPrices &p)
    {
        const int KT = g.KT;
        c_.Font(QStringLiteral("Arial"), 10);
        e_.TextBold(true);
        FittedCell(form_, LeftCell(400, g.code), true);
        e_.TextBold(false);
        Font();
        // The share sold or the yield in the unit the batch lines show it:
        // the sold quantity per 1000 counts the yield times the crop type's
        // quantity factor.
        const double perSA = p.SA != 0 ? p.SNST / p.SA : 0;
        // The yield stays zero when SA is zero or the type lies outside 1 to 7, which keeps the
        // index within TypeQuantityFactor.
        const double yield = KT >= 1 && KT <= 7 ? perSA / TypeQuantityFactor[std::size_t(KT)] : 0;
        const QString share = GroupedNumber(yield, KT == 1 || KT == 2 || KT == 7 ? 1 : 0);
        const double fixedFigure = KT == 2 ? r_.typeRate[2] : FixedCostFigure(KT, r_);
        // SA is scaled by 10000 on type 4 and by 1000 otherwise, so SA 0.25 prints 2 500 on type 4
        // and 250 on the others. The fixed-rate and required-price cells stay blank when the
        // figure they rest on is zero, as it is when PlanPriceRates finds the budget out of date.
        c_.Append({{150, Grouped(p.SA * (KT == 4 ? 10000 : 1000), 0)},
                   {120, share},
                   {150, Grouped(p.SNSI, 0) + QLatin1Char(' ')},
                   {120, Fx(p.meanShare, 0) + QStringLiteral(" %")},
                   {160, Fx(p.prices.arb0, 2)},
                   {120, Fx(p.prices.tb0, 2)},
                   {120, fixedFigure != 0 ? Fx(p.prices.fixedRate, 2) : QStringLiteral(" ")},
                   {120, RequiredMargin(KT, r_) != 0 ? Fx(p.prices.required, 2)
                                                     : QStringLiteral(" ")}});
        // Each mean price is revenue over quantity, SR1/SQ1 and SR2/SQ2, and stays empty where the
        // quantity is zero.
        const Price first = p.SQ1 != 0 ? Price(p.SR1 / p.SQ1) : std::nullopt;
        const Price second = p.SQ2 != 0 ? Price(p.SR2 / p.SQ2) : std::nullopt;
        const auto n2 = [](const Price &v) {
            return v ? GroupedNumber(*v, 2) : QStringLiteral(" ");
        };
        QString one = QStringLiteral(" "), two = QStringLiteral(" ");
        // Type 7 prints the first price plain and the second in parentheses. A group whose last
        // batch is sold internally puts both in parentheses. Otherwise a price shows only where
        // its quantity is positive, and the second also needs a positive SR2.
        const bool lastInternal = !g.batches.empty() && g.batches.back().figures.IntSell;
        if (KT == 7) {
            one = n2(first);
            if (p.SR2 > 0 && second)
                two = Paren(n2(second));
        } else if (lastInternal) {
            if (first)
                one = Paren(n2(first));
            if (p.SR2 > 0 && second)
                two = Paren(n2(second));
        } else {
            if (p.SQ1 > 0)
                one = n2(first);
            if (p.SR2 > 0 && p.SQ2 > 0)
                two = n2(second);
        }
        QString margin = QStringLiteral(" ");
        // On types 1, 2, 3 and 7 the margin per area is scaled by the comparison days and printed
        // with 2 decimals; on the others it is printed whole. With no value the cell stays blank.
        if (p.marginPerArea)
            margin = KT == 1 || KT == 2 || KT == 3 || KT == 7
                         ? Fx(r_.CD * *p.marginPerArea, 2)
                         : GroupedNumber(*p.marginPerArea, 0);
        c_.Append({{160, one}, {120, two}, {120, margin}});
    }

    void BatchLine(const PriceAnalysisBatch &a)
    {
        // A type 7 batch counts 2 lines because it adds the own-use line.
        if (lines_ > 55)
            NewPage();
        const PriceBatch &b = a.figures;
        const int KT = b.KT;
        lines_ += KT == 7 ? 2 : 1;
        const BatchPrices p = PricesOfBatch(b, r_);
        Font();
        QString share;
        // Type 1 shows NST divided by 10 and type 7 shows NST divided by 1000, both with one
        // decimal, so NST 850 on type 1 prints 85 with one decimal. Type 2 shows the yield with
        // one decimal, and the other types show it whole.
        switch (KT) {
        case 1:
            share = GroupedNumber(b.NST / 10, 1);
            break;
        case 2:
            share = GroupedNumber(b.Y, 1);
            break;
        case 7:
            share = GroupedNumber(b.NST / 1000, 1);
            break;
        default:
            share = GroupedNumber(b.Y, 0);
            break;
        }
        QString toSell;
        // On type 7 the quantity to sell is P per cent of the batch total, so a total of 4000 with
        // P 75 gives 3000. Other types show the count times NSI, in parentheses when the batch is
        // sold internally.
        if (KT == 7)
            toSell = GroupedNumber(p.Total * b.P / 100, 0) + QLatin1Char(' ');
        else if (b.IntSell)
            toSell = Paren(GroupedNumber(b.A * b.NSI, 0));
        else
            toSell = Grouped(b.A * b.NSI, 0) + QLatin1Char(' ');
        const double fixedFigure = KT == 2 ? r_.typeRate[2] : FixedCostFigure(KT, r_);
        FittedCell(form_, LeftCell(200, a.IDK), true);
        FittedCell(form_, LeftCell(170, a.ID), false);
        // A batch both running at the plan start and ending after it shows "<".
        c_.Append({LeftCell(30, a.before ? QStringLiteral("<") : a.after ? QStringLiteral(">")
                                                                    : QStringLiteral(" ")),
                {150, Grouped(b.A * (KT == 4 ? 10000 : 1000), 0)},
                {120, share},
                {150, toSell},
                {120, Fx(b.P, 0) + QStringLiteral(" %")},
                {160, Fx(p.forSale.arb0, 2)},
                {120, Fx(p.forSale.tb0, 2)},
                {120, fixedFigure != 0 ? Fx(p.forSale.fixedRate, 2) : QStringLiteral(" ")},
                {120, RequiredMargin(KT, r_) != 0 ? Fx(p.forSale.required, 2)
                                                  : QStringLiteral(" ")}});
        // Without checked prices, "Saknas" stands in the second price cell. With them, Pr1 is
        // always shown, and the parentheses follow the group line's rules for type 7 and for
        // internal sales.
        if (a.pricesOK) {
            QString one = Fx(b.Pr1, 2);
            QString two = b.Pr2 > 0 ? Fx(b.Pr2, 2) : QStringLiteral(" ");
            if (KT == 7) {
                if (b.Pr2 > 0)
                    two = Paren(two);
            } else if (b.IntSell) {
                one = Paren(one);
                if (b.Pr2 > 0)
                    two = Paren(two);
            }
            c_.Append({{160, one}, {120, two}});
        } else {
            c_.Append({{160, QStringLiteral(" ")}, {120, QStringLiteral("Saknas      ")}});
        }
        QString last;
        // Types 1, 2, 3 and 7 show the gross margin scaled by the comparison days, types 4 and 6
        // show the TB whole, and the other types show NettoTB times the net area sum.
        switch (KT) {
        case 1:
        case 2:
        case 3:
        case 7:
            last = Fx(r_.CD * a.BruttoTB, 2);
            break;
        case 4:
        case 6:
            last = GroupedNumber(a.TB, 0);
            break;
        default:
            last = Grouped(a.ArealSummaN * a.NettoTB, 0);
            break;
        }
        c_.Append({120, last});
        if (KT == 7)
            OwnUseLine(p, b);
    }

    void OwnUseLine(const BatchPrices &p, const PriceBatch &b)
    {
        // The own-use line carries the rest of the batch, (100 − P) per cent of the total: a total
        // of 4000 with P 75 gives 1000. Its fixed-rate and required-price cells test areaRate and
        // K[0], the same figures PlanFigure uses for type 7.
        c_.Row({LeftCell(130, QStringLiteral(" ")),
                LeftCell(200, QStringLiteral("för eget bruk")),
                {480, Paren(GroupedNumber((100 - b.P) * p.Total / 100, 0))},
                {130, QStringLiteral(" ")},
                {150, Fx(p.ownUse.arb0, 2)},
                {120, Fx(p.ownUse.tb0, 2)},
                {120, r_.areaRate != 0 ? Fx(p.ownUse.fixedRate, 2) : QStringLiteral(" ")},
                {120, r_.K[0] != 0 ? Fx(p.ownUse.required, 2) : QStringLiteral(" ")},
                {280, QStringLiteral(" ")}});
    }

    TUtskrifter &form_;
    TVPEngine &e_;
    const PriceAnalysis &a_;
    const PriceRates &r_;
    ReportCells c_;
    const int type_;
    int page_ = 0;
    // Lines counted since the last heading; Group and BatchLine compare this count with their page
    // limits.
    int lines_ = 0;
};

} // namespace

PriceRates PlanPriceRates()
{
    PriceRates r;
    r.CD = Gnd.ComparisonDays;
    for (int i = 0; i <= 4; ++i)
        r.K[i] = Gnd.TBKrav[i];
    const double used = UtnyttjadYtTid();
    // With an out-of-date budget or no used area-time, only CD and the K margins are set. The
    // rates stay zero, which blanks the fixed-rate cells on the sheet.
    if (BudgetOutOfDate() || used == 0)
        return r;
    // Fixed costs 1 000 000, net area 8000, gross area 10000 and used area-time 2 000 000 give
    // 1e6·8000/(2e6·10000) = 0.4, which prints as 2.8 with 7 comparison days. A negative used
    // value or a zero gross area leaves the rate at zero.
    if (used > 0 && Gnd.TotBruttoYta != 0)
        r.areaRate = SumFastKost() * Gnd.TotNettoYta / (used * Gnd.TotBruttoYta);
    const int type = Gnd.Produktionstyp;
    // Only the plan's own type, when it is 2, 4, 5 or 6, gets a fixed-cost rate per counted unit;
    // the other entries stay zero.
    if (Gnd.SumAntal > 0 && (type == 2 || type == 4 || type == 5 || type == 6))
        r.typeRate[type] = SumFastKost() / Gnd.SumAntal;
    return r;
}

void WritePriceAnalysis(TUtskrifter &form, const PriceAnalysis &a, int Mode, bool PrSetup)
{
    PriceAnalysisSheet(form, a).Write(Mode, PrSetup);
}

void SkrivPrisAnalys(TUtskrifter &form, int Mode, bool PrSetup)
{
    PriceAnalysis a;
    {
        BusySpell busy;
        const PrintoutOptions o = form.ReadSettingsRow(SettingsRowOf(Printout::PriceAnalysis));
        a.byProduct = !o.Kultur;
        DataModule3->LoadPriNames(true);
        DataModule3->LoadKltNames(true);
        DataModule3->LoadOmgNames(true);
        ComputedBatches computed;
        {
            TGMCalc1 engine(MastData->Calc());
            engine.TellMissingPrices = true;
            engine.Computed = KeepComputedBatches(computed);
            if (o.Alla)
                engine.InKalk(false);
            else
                engine.InKalkValda(false, a.byProduct);
        }
        DataModule3->ReadAccessData();
        DataModule3->LoadPriNames(true);
        DataModule3->LoadKltNames(true);
        // The batch list the run was walked by still holds what a new
        // build would read: the run writes only the batches' results,
        // which the list does not hold.
        a.areaPlanningDone = IsCalcFlag(kAreaPlanDone);
        a.Produktionstyp = Gnd.Produktionstyp;
        a.currency = Gnd.Valuta.str().trimmed();
        a.comparisonUnit = ComparisonUnit;
        a.rates = PlanPriceRates();
        const QHash<QString, CropSales> crops = ReadCropSales(MastData->ADOConn);
        const GrossMarginReport r =
            GroupReportedBatches(GrossMarginKind::PerBatch, o.Alla, a.byProduct, computed);
        for (const GrossMarginGroup &g : r.Groups) {
            // A product may be grown as crops of different types (pot
            // plants and a field crop): their quantities count plants,
            // square metres or hectares and their prices follow each
            // type's rules, so each type is a group of its own, in the
            // order the types first come. A crop is of one type.
            const std::size_t first = a.groups.size();
            for (const GrossMarginBatch &b : g.Batches) {
                // Batches without a positive count are left out of the analysis.
                if (b.Antal <= 0)
                    continue;
                // The search starts at first, so only groups made for this report group can match.
                // A new crop type appends a group that takes the report group's name and code.
                auto group = std::find_if(a.groups.begin() + std::ptrdiff_t(first), a.groups.end(),
                                          [&b](const PriceAnalysisGroup &Group) {
                                              return Group.KT == b.KulturTyp;
                                          });
                if (group == a.groups.end()) {
                    group = a.groups.insert(a.groups.end(), PriceAnalysisGroup{});
                    group->name = g.Name;
                    group->code = g.Code;
                    group->KT = b.KulturTyp;
                }
                const CropSales crop = crops.value(CropKeyText(b.HGrupp, b.IDK));
                group->batches.push_back(AnalysisBatch(b, crop));
                // S ends up as the crop sales figure of the last batch added to the group.
                group->S = crop.Forsaljning;
            }
        }
    }
    WritePriceAnalysis(form, a, Mode, PrSetup);
}

} // namespace brumeo
