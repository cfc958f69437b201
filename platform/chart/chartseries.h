// Data series of the chart widget: bar and line series with their points,
// their look and, after the chart has laid itself out, their geometry.
#pragma once

#include <QColor>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <vector>

namespace brumeo {

// Which horizontal axis a series is plotted against. With Both the series is
// placed by the bottom axis and the top axis shows the same values too.
enum class HorizontalAxisUse { Bottom, Top, Both };
// Which vertical axis a series is plotted against; Both as above (left).
enum class VerticalAxisUse { Left, Right, Both };

struct ChartPoint {
    double X = 0.0;
    double Y = 0.0;
    QString Label; // text shown on a horizontal axis that shows point labels
    QColor Color;  // invalid: the series colour
};

class ChartSeries {
public:
    enum class Kind { Bar, Line };

    virtual ~ChartSeries();
    ChartSeries(const ChartSeries &) = delete;
    ChartSeries &operator=(const ChartSeries &) = delete;

    Kind SeriesKind() const { return kind_; }

    QString Title;
    QColor Color;       // invalid when added to a chart: a palette colour is given
    bool Active = true; // an inactive series is neither drawn nor scaled
    bool ShowInLegend = true;
    HorizontalAxisUse HorizAxis = HorizontalAxisUse::Bottom;
    VerticalAxisUse VertAxis = VerticalAxisUse::Left;

    // Adds a point and returns its index.
    int AddXY(double x, double y, const QString &label = {}, const QColor &color = {});
    // Adds a point at x = the number of points so far.
    int Add(double y, const QString &label = {}, const QColor &color = {});
    void Clear();

    int Count() const { return static_cast<int>(points_.size()); }
    const ChartPoint &Point(int index) const { return points_.at(static_cast<size_t>(index)); }
    const std::vector<ChartPoint> &Points() const { return points_; }
    // The colour a point is painted in: its own, else the series colour.
    QColor PointColor(int index) const;

    bool UsesBottom() const { return HorizAxis != HorizontalAxisUse::Top; }
    bool UsesTop() const { return HorizAxis != HorizontalAxisUse::Bottom; }
    bool UsesLeft() const { return VertAxis != VerticalAxisUse::Right; }
    bool UsesRight() const { return VertAxis != VerticalAxisUse::Left; }

protected:
    explicit ChartSeries(Kind kind) : kind_(kind) {}

private:
    Kind kind_;
    std::vector<ChartPoint> points_;
};

// How bar series share a category: each side-by-side series gets its own
// column in the slot; all stacked series share one column and each stands on
// the sum of the stacked series before it at the same x.
enum class BarStacking { SideBySide, Stacked };

class BarSeries : public ChartSeries {
public:
    BarSeries() : ChartSeries(Kind::Bar) {}

    BarStacking Stacking = BarStacking::SideBySide;
    int BarWidthPercent = 70; // share of the bar's column that it fills
    bool SideMargins = true;  // automatic x range leaves half a slot free at both ends
    bool BorderVisible = true;
    QColor BorderColor = Qt::black;

    // Value at which the bar of a point starts (0, or the top of the stacked
    // bars below it) and where it ends; valid after the chart's layout.
    double BarBase(int index) const;
    double BarTop(int index) const;
    // Pixel rectangle of a point's bar after the chart's layout (normalised;
    // not clipped to the plot area). Empty before a layout.
    QRectF BarRect(int index) const;

private:
    friend class Chart;
    std::vector<double> bases_;
    std::vector<QRectF> rects_;
};

class LineSeries : public ChartSeries {
public:
    LineSeries() : ChartSeries(Kind::Line) {}

    int LineWidth = 1;
    bool Stairs = false;        // hold each value until the next point's x, then step
    bool PointsVisible = false; // a small filled rectangle at each point
    QSize PointSize{3, 3};

    // Pixel position of a point and the drawn path (with the steps of a stair
    // line) after the chart's layout.
    QPointF PointPos(int index) const;
    const QPolygonF &Path() const { return path_; }

private:
    friend class Chart;
    std::vector<QPointF> positions_;
    QPolygonF path_;
};

} // namespace brumeo
