/*
 * Helpers shared by charts drawn in characters: the axis string, the per-period marker and label,
 * the plan's span on the time axis, font fitting with a measured line height, the scale labels and
 * clamped column counts.
 */
#include "print/budget/textchart.h"

#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/text/rounding.h"
#include "platform/text/numformat.h"
#include "print/core/utskrifter.h"
#include "print/economic/reportcells.h"

#include <algorithm>
#include <cmath>

namespace brumeo {

QString ChartAxis(int Segments, int SegmentLength)
{
    // ChartAxis(2, 4) gives a cross, 3 lines, a cross, 3 lines and a cross: 9 characters. With 0
    // segments it gives a lone cross.
    QString axis(ChartCross);
    for (int s = 0; s < Segments; ++s)
        axis += QString(SegmentLength - 1, ChartHorizontal) + ChartCross;
    return axis;
}

QChar ChartMarker(int k)
{
    return k % 4 == 0 ? ChartCross : ChartVertical;
}

QString ChartPeriodLabel(int k, int Code)
{
    return k % 4 == 0 ? PeriodCodeToShort(Code) : QStringLiteral(" ");
}

ChartPeriods PlanChartPeriods()
{
    const int first = PeriodCodeToIndex(Gnd.PlanStart);
    // A start index below 1 means the plan start is not on the axis: count 0.
    if (first < 1)
        return {};
    // The count can never exceed the plan length, nor fall below 0.
    return {first, std::clamp(TimeAxisCount() - first + 1, 0, int(Gnd.PlanLength))};
}

void ChartFont(TUtskrifter &form, const QString &face, double size)
{
    TVPEngine &e = form.VPEngine1;
    e.SetFont(face, size);
    // One character is rendered only to measure the height; the line height stores it negated.
    e.RenderPrint(0, 0, QStringLiteral("x"));
    form.LineHeight = -e.nRenderHeight();
}

void FittedLineDrawFont(TUtskrifter &form, double Size, double Left, const QString &Widest)
{
    TVPEngine &e = form.VPEngine1;
    const double room = e.nRightMargin() - Left;
    double size = Size;
    e.SetFont(LineDrawFace, size);
    // Shrinks by a quarter point and re-measures until the text fits or the size reaches 3.
    for (e.RenderPrint(0, 0, Widest); e.nRenderWidth() > room && size > 3;
         e.RenderPrint(0, 0, Widest)) {
        size -= 0.25;
        e.FontSize(size);
    }
    ChartFont(form, LineDrawFace, size);
}

void ChartScaleLabels(ReportCells &cells, double width, double Top, int Divisions)
{
    for (int n = 1; n <= 5; ++n)
        cells.Append({width, PlainNumber(Top / Divisions * n, 0)});
}

int ChartColumns(double value)
{
    // Zero, negative and NaN values all give 0 columns.
    if (!(value > 0))
        return 0;
    return int(std::min<std::int64_t>(Round(value), 65535));
}

} // namespace brumeo
