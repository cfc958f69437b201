/*
 * Stores a series' points and looks up the geometry that the chart's layout leaves in bar and line
 * series. Before a layout, or past its vectors, the lookups give 0 or an empty rectangle or point.
 */
#include "platform/chart/chartseries.h"

namespace brumeo {

ChartSeries::~ChartSeries() = default;

int ChartSeries::AddXY(double x, double y, const QString &label, const QColor &color)
{
    points_.push_back(ChartPoint{x, y, label, color});
    return Count() - 1;
}

int ChartSeries::Add(double y, const QString &label, const QColor &color)
{
    // x is the count before the push, so three Add calls give x 0, 1 and 2.
    return AddXY(static_cast<double>(points_.size()), y, label, color);
}

void ChartSeries::Clear()
{
    points_.clear();
}

QColor ChartSeries::PointColor(int index) const
{
    const QColor &own = Point(index).Color;
    return own.isValid() ? own : Color;
}

double BarSeries::BarBase(int index) const
{
    const auto i = static_cast<size_t>(index);
    return i < bases_.size() ? bases_[i] : 0.0;
}

double BarSeries::BarTop(int index) const
{
    // Point uses at(), so an index past the points throws even where BarBase gave 0.
    return BarBase(index) + Point(index).Y;
}

QRectF BarSeries::BarRect(int index) const
{
    const auto i = static_cast<size_t>(index);
    return i < rects_.size() ? rects_[i] : QRectF();
}

QPointF LineSeries::PointPos(int index) const
{
    const auto i = static_cast<size_t>(index);
    return i < positions_.size() ? positions_[i] : QPointF();
}

} // namespace brumeo
