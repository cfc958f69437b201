// One axis of the chart widget: its scale (automatic or fixed), its labels,
// ticks and grid, and after a layout its value-to-pixel mapping.
#pragma once

#include <QDate>
#include <QRectF>
#include <QString>
#include <vector>

namespace brumeo {

// Date values on a date axis are days since 30 December 1899, so whole
// numbers are midnights and an increment of 7 is a week.
double DateToChartValue(const QDate &date);
QDate ChartValueToDate(double value);

struct AxisLabel {
    double Value = 0.0;
    QString Text;       // after the chart's label callback
    QRectF Rect;        // where the text goes
    bool Shown = false; // false when it would overlap the label before it
};

class ChartAxis {
public:
    enum class Side { Left, Right, Top, Bottom };
    // Value: labels at steps of the increment; Text: the points' own labels at
    // their x; Auto: Text when the axis' first series has point labels.
    enum class LabelStyle { Auto, Value, Text };

    explicit ChartAxis(Side side = Side::Left) : side_(side) {}

    Side AxisSide() const { return side_; }
    bool IsHorizontal() const { return side_ == Side::Top || side_ == Side::Bottom; }

    bool Visible = true;
    // The minimum is taken from the data only while both Automatic and
    // AutomaticMinimum are on; the same for the maximum.
    bool Automatic = true;
    bool AutomaticMinimum = true;
    bool AutomaticMaximum = true;
    double Minimum = 0.0;
    double Maximum = 0.0;
    double Increment = 0.0; // between labels; 0 picks one that fits (days on a date axis)

    bool DateTime = false;
    QString DateTimeFormat; // empty: the locale's short date format

    QString Title;
    bool LabelsVisible = true;
    LabelStyle Style = LabelStyle::Auto;
    bool TicksVisible = true;
    int TickLength = 4;
    int MinorTickCount = 0;
    int MinorTickLength = 2;
    bool GridVisible = true;
    bool GridCentered = false; // grid lines halfway between the labels

    // Turns automatic scaling off and fixes both ends.
    void SetMinMax(double minimum, double maximum);

    // The range in use after the last layout (the fixed ends or the data's).
    double RangeMinimum() const { return rangeMin_; }
    double RangeMaximum() const { return rangeMax_; }
    // Pixel position of a value along this axis (x for horizontal axes, y for
    // vertical ones) and back; valid after the chart's layout.
    double CalcPosValue(double value) const;
    double CalcPosPoint(double pixel) const;
    // The pixel line the axis is drawn on and its extent along the plot.
    double AxisPosition() const { return position_; }
    double StartPixel() const { return startPx_; }
    double EndPixel() const { return endPx_; }
    bool IsDrawn() const { return drawn_; }

    const std::vector<AxisLabel> &Labels() const { return labels_; }

private:
    friend class Chart;
    double span() const;

    Side side_;
    double rangeMin_ = 0.0;
    double rangeMax_ = 0.0;
    double startPx_ = 0.0; // pixel of the range minimum
    double endPx_ = 0.0;   // pixel of the range maximum
    double position_ = 0.0;
    bool drawn_ = false;
    double usedIncrement_ = 0.0;
    std::vector<AxisLabel> labels_;
};

} // namespace brumeo
