// The chart widget: bar and line series against four axes, painted with
// QPainter into the widget or into any other paint device (an image for the
// tests, a printer). Windows fill the series, set the axes and call update().
//
// A window can take part in the drawing through three callbacks: one that
// may rewrite the text of each axis label, one that chooses the values of
// the labels itself, and one that runs after every drawing and can write on
// the chart at the pixel of a value (through the axes' CalcPosValue).
#pragma once

#include "platform/chart/chartaxis.h"
#include "platform/chart/chartseries.h"

#include <QImage>
#include <QLocale>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;

namespace brumeo {

class Chart : public QWidget {
public:
    explicit Chart(QWidget *parent = nullptr);
    ~Chart() override;

    // Series are owned by the chart; the returned pointer stays valid until
    // the series is removed or the chart is reset.
    BarSeries *AddBarSeries();
    LineSeries *AddLineSeries();
    void RemoveSeries(ChartSeries *series);
    void RemoveAllSeries();
    int SeriesCount() const { return static_cast<int>(series_.size()); }
    ChartSeries *Series(int index) const { return series_.at(static_cast<size_t>(index)).get(); }

    ChartAxis &LeftAxis() { return left_; }
    ChartAxis &RightAxis() { return right_; }
    ChartAxis &TopAxis() { return top_; }
    ChartAxis &BottomAxis() { return bottom_; }
    const ChartAxis &LeftAxis() const { return left_; }
    const ChartAxis &RightAxis() const { return right_; }
    const ChartAxis &TopAxis() const { return top_; }
    const ChartAxis &BottomAxis() const { return bottom_; }

    QString Title;
    bool LegendVisible = true;
    // Space in pixels between the widget's edge and what the chart draws.
    int MarginLeft = 10;
    int MarginTop = 10;
    int MarginRight = 10;
    int MarginBottom = 10;
    QColor BackColor = Qt::white;
    QColor AxisColor = Qt::black;
    QColor GridColor = QColor(192, 192, 192);
    // Number and date format of the labels; the user's (UserLocale) by
    // default, with digit grouping.
    QLocale Locale;

    // May rewrite one label's text. `series` and `valueIndex` name the point
    // whose own label is shown (Text labels); they are null and -1 for labels
    // made from the axis' values. `value` is the label's value on the axis.
    std::function<void(ChartAxis &axis, ChartSeries *series, int valueIndex, double value,
                       QString &labelText)>
        OnGetAxisLabel;
    // Asked for label 0, 1, 2 ... of an axis with value labels. Setting
    // `labelValue` puts a label there; setting `stop` ends the labels (after
    // this one, when it has a value). Leaving both alone at label 0 keeps the
    // axis' own labels.
    std::function<void(ChartAxis &axis, int labelIndex, double &labelValue, bool &stop)>
        OnGetNextAxisLabel;
    // Runs after every drawing, with the painter still on the target.
    std::function<void(Chart &chart, QPainter &painter)> OnAfterDraw;

    // Removes and frees every series and puts the title, legend, margins,
    // colours and axes back to their defaults; the callbacks stay.
    void ResetToDefaults();

    // Works out the geometry for drawing into `area` (ranges, pixel mapping,
    // labels, bar rectangles, line paths) without painting. `device` gives
    // the font metrics (the widget's when null).
    void Layout(const QRect &area, const QPaintDevice *device = nullptr);
    // Lays out and paints into `area` of the painter's device.
    void Render(QPainter &painter, const QRect &area);
    // Renders into a new image of the given size (a white background).
    QImage RenderToImage(const QSize &size);

    // Geometry of the last layout.
    QRectF PlotRect() const { return plot_; }
    QRectF TitleRect() const { return titleRect_; }
    QRectF LegendRect() const { return legendRect_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void computeStacks();
    void computeRange(ChartAxis &axis);
    double barSlot(bool top) const;
    void buildLabels(ChartAxis &axis, const QFontMetricsF &fm);
    void placeLabels(ChartAxis &axis, const QFontMetricsF &fm);
    QString formatValue(const ChartAxis &axis, double value) const;
    bool wholeNumbersOnly(const ChartAxis &axis) const;
    double autoIncrement(const ChartAxis &axis, const QFontMetricsF &fm) const;
    bool axisHasSeries(const ChartAxis &axis) const;
    bool seriesOnAxis(const ChartSeries &series, const ChartAxis &axis) const;
    ChartSeries *textLabelSeries(const ChartAxis &axis) const;
    void computeGeometry();
    void paintAxis(QPainter &painter, const ChartAxis &axis) const;
    void paintGrid(QPainter &painter, const ChartAxis &axis) const;
    void paintSeries(QPainter &painter) const;
    void paintLegend(QPainter &painter) const;

    std::vector<std::unique_ptr<ChartSeries>> series_;
    ChartAxis left_{ChartAxis::Side::Left};
    ChartAxis right_{ChartAxis::Side::Right};
    ChartAxis top_{ChartAxis::Side::Top};
    ChartAxis bottom_{ChartAxis::Side::Bottom};
    QRectF plot_;
    QRectF titleRect_;
    QRectF legendRect_;
};

} // namespace brumeo
