/*
 * Draws the labour chart as rows of text. SumLabour walks the plan's chart periods on the time
 * axis once, for the totals and the largest value. LabourChartTop rounds that largest value up to
 * the full scale, and the scale is 120 columns over it, so no row runs past the axis. ArbetsPlot
 * writes one LabourRowText row per period between two axis rows, with scale labels above and
 * below, then the legend with the summed hours.
 */
#include "print/budget/labourchart.h"

#include "core/planfile/planheader.h"
#include "core/time/periodlabels.h"
#include "core/time/periodwords.h"
#include "core/time/timeaxis.h"
#include "platform/text/numformat.h"
#include "print/budget/textchart.h"
#include "print/core/printoutrows.h"
#include "print/core/utskrifter.h"
#include "print/economic/reportcells.h"

#include <cmath>

namespace brumeo {

namespace {

constexpr int kLabourColumns = 120;
constexpr double kLabourLabelBox = 130;

// Hours whole, however many (never an exponent form).
QString Hours(double value)
{
    return PlainNumber(value, 0);
}

struct LabourSums {
    double top = 0, need = 0, own = 0, permanent = 0, temporary = 0;
};

// The top is the larger of available labour (own plus permanent) and need, over all periods.
// Temporary adds only positive shortfalls, so a period with spare labour adds nothing to it. Need
// 50, own 20 and permanent 20 add 10 to temporary, while need 30 adds none but still counts 40
// towards the top.
LabourSums SumLabour(const ChartPeriods &periods)
{
    LabourSums s;
    for (int i = periods.first; i < periods.first + periods.count; ++i) {
        const TimeAxisType &t = TimeAxis[i];
        s.top = std::max<double>(s.top, double(t.EgetArbete) + t.FastArbete);
        s.top = std::max<double>(s.top, t.Arbete);
        const double shortfall = double(t.Arbete) - t.EgetArbete - t.FastArbete;
        if (shortfall > 0)
            s.temporary += shortfall;
        s.need += t.Arbete;
        s.own += t.EgetArbete;
        s.permanent += t.FastArbete;
    }
    return s;
}

} // namespace

double LabourChartTop(double largest)
{
    // An exact multiple still moves up a step: 120 gives trunc(3)·60 = 180, and 130 gives
    // trunc(3.17)·60 = 180. A largest value of 0 gives 60, so the top is never zero for a largest
    // value that is not negative.
    return std::trunc(largest / 60 + 1) * 60;
}

QString LabourRowText(int k, double Scale, double FastArbete, double EgetArbete, double Arbete)
{
    const int F = ChartColumns(FastArbete * Scale);
    const int FE = F + ChartColumns(EgetArbete * Scale);
    const int A = ChartColumns(Arbete * Scale);
    // The row starts as blanks over the available labour, with dots where the permanent and own
    // parts end. The loop then overwrites the columns the need covers, so a dot stays visible only
    // where the need falls short of it. With F 3, FE 5 and A 7 the row is "AAAEE" plus "TT"; with
    // A 2 it is "AA", the dot, a blank and the dot.
    QString row(FE, u' ');
    if (F > 0)
        row[F - 1] = ChartDot;
    if (FE > 0)
        row[FE - 1] = ChartDot;
    for (int j = 1; j <= std::min(A, FE); ++j)
        row[j - 1] = j <= F ? u'A' : u'E';
    if (A > FE)
        row += QString(A - FE, u'T');
    return ChartMarker(k) + row + QStringLiteral("  ")
           + Hours(Arbete);
}

void ArbetsPlot(TUtskrifter &form, int Mode, bool PrSetup)
{
    TVPEngine &e = form.VPEngine1;
    ReportCells cells(form);
    form.OpenVPEDoc(Mode, false);
    const ChartPeriods periods = PlanChartPeriods();
    const LabourSums s = SumLabour(periods);
    int page = 0;
    // Each row is one of the plan's periods: a plan of months or days says so
    // in its title as its period column does.
    form.Headline(QStringLiteral("Arbetsåtgång per ") + PeriodWord(Gnd.PeriodsPerYear, false),
                  MenuNumberOf(Printout::LabourChart), page);
    form.NewLine();
    const double top = LabourChartTop(s.top);
    const double scale = kLabourColumns / top;

    // The widest row: the axis, two blanks and the longest need.
    const QString axis = ChartAxis(6, 20);
    const QString widest = axis + QStringLiteral("  ") + QString(Hours(top).size(), u'0');
    // The font is chosen so that this widest row fits to the right of the period label box.
    FittedLineDrawFont(form, 7, e.nLeftMargin() + kLabourLabelBox, widest);

    cells.Row({{1800, QStringLiteral("Arbete, timmar")}});
    cells.Row({LeftCell(150, PeriodColumnHeading(Gnd.PeriodsPerYear))});
    ChartScaleLabels(cells, 298, top, 6);
    cells.Row({LeftCell(kLabourLabelBox, QStringLiteral(" ")), LeftCell(ChartRowBox, axis)});
    for (int k = 0; k < periods.count; ++k) {
        const TimeAxisType &t = TimeAxis[periods.first + k];
        cells.Row({LeftCell(kLabourLabelBox, ChartPeriodLabel(k, t.W)),
                   LeftCell(ChartRowBox, LabourRowText(k, scale, t.FastArbete, t.EgetArbete,
                                                     t.Arbete))});
    }
    cells.Row({LeftCell(kLabourLabelBox, QStringLiteral(" ")), LeftCell(ChartRowBox, axis)});
    cells.Row({LeftCell(150, QStringLiteral(" "))});
    ChartScaleLabels(cells, 298, top, 6);

    for (int i = 0; i < 3; ++i)
        form.NewLine();
    ChartFont(form, QStringLiteral("Ariel"), 10);
    const auto legend = [&](const QString &label, int alignment, const QString &text,
                            double value) {
        cells.Row({{150, label, alignment},
                   LeftCell(600, text),
                   {200, GroupedNumber(value, 0)},
                   {200, QStringLiteral(" timmar")}});
    };
    legend(QStringLiteral(" "), AlignLeft, QStringLiteral("Behov av arbete enligt modellen"),
           s.need);
    form.NewLine();
    legend(QStringLiteral("A"), AlignRight, QStringLiteral("Fast anställdas arbete"),
           s.permanent);
    legend(QStringLiteral("E"), AlignRight, QStringLiteral("Eget arbete"), s.own);
    legend(QStringLiteral("T"), AlignRight, QStringLiteral("Tillfälligt anställdas arbete"),
           s.temporary);
    const double y = e.nBottom();
    e.Line(PosLeftMargin, y, 1450, y);
    // The total adds own and permanent labour in full, used or not, to the temporary shortfalls,
    // so it exceeds the need whenever some period has spare labour.
    legend(QStringLiteral(" "), AlignLeft, QStringLiteral("TOTALT"),
           s.own + s.permanent + s.temporary);
    e.TextAlignment(AlignLeft);
    form.CloseVPEDoc(Mode, PrSetup);
}

} // namespace brumeo
