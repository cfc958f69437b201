// The program's own small charts of house area use, painted in pixels on a
// canvas the size of the control (origin top left):
//   TDiagram       margins, scales, a period axis with year labels, a value
//                  axis and an optional legend;
//   TAreaPlot      one house: one stacked band per batch booked into it;
//   TAllAreasPlot  all houses stacked, each a band as high as its area,
//                  filled up to the area booked in each period.
// The canvas keeps what was drawn on it; drawing routines paint on it and the
// control shows it. Clicks are passed on with their coordinates.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QPainter;

namespace brumeo {

// What the area charts read of the open plan: the screen periods from the
// plan start, the houses and the batches booked into them (in booking
// order). Houses are numbered from 1; relative period 0 is the plan start.
class AreaChartData {
public:
    virtual ~AreaChartData();
    virtual int ScreenPeriods() const = 0;
    // Period code of the screen period at relative period `i`.
    virtual int PeriodCode(int i) const = 0;
    virtual double HouseNetArea(int house) const = 0;
    virtual QString HouseId(int house) const = 0;
    // The house's scale in the current house group (0: not in it).
    virtual int HouseGroupScale(int house) const = 0;
    virtual int BookingCount(int house) const = 0;
    // Crop code and batch identifier of a booking.
    virtual QString BookingCode(int house, int entry) const = 0;
    virtual double BookingArea(int house, int entry, int relativePeriod) const = 0;
};

// A colour given as a 0xBBGGRR value (blue in the high byte).
QColor ColorFromBgr(unsigned bgr);

// Colours of the bands of TAreaPlot, by booking number modulo 25.
extern const unsigned AreaPlotColors[25];

// The value step of Steps labels up to Peak: Peak / Steps cut to its first
// two figures (a peak of 734 over 10 steps gives 73, one of 80 gives 8).
double ValueLabelStep(double Peak, int Steps);

class TDiagram : public QWidget {
public:
    struct DrawnText {
        QString Text;
        QRect Rect;
    };

    explicit TDiagram(QWidget *owner = nullptr);
    ~TDiagram() override;

    void SetData(const AreaChartData *data) { data_ = data; }

    double PeakValue() const { return FPeakValue; }
    void SetPeakValue(double value);
    int CategoryCount() const { return FCategoryCount; }
    void SetCategoryCount(int value);
    int MarginTop() const { return FMarginTop; }
    void SetMarginTop(int value);
    int MarginBottom() const { return FMarginBottom; }
    void SetMarginBottom(int value);
    int MarginLeft() const { return FMarginLeft; }
    void SetMarginLeft(int value);
    int MarginRight() const { return FMarginRight; }
    void SetMarginRight(int value);
    QColor ColorBack() const { return FColorBack; }
    void SetColorBack(const QColor &c) { FColorBack = c; }
    QColor ColorAxis() const { return FColorAxis; }
    void SetColorAxis(const QColor &c) { FColorAxis = c; }
    bool EtikettX() const { return FEtikettX; }
    void SetEtikettX(bool on) { FEtikettX = on; }
    bool EtikettY() const { return FEtikettY; }
    void SetEtikettY(bool on) { FEtikettY = on; }
    int Width() const { return width(); }
    void SetWidth(int value);
    int Height() const { return height(); }
    int NetHeight() const { return Height() - FMarginBottom - FMarginTop; }
    int NetWidth() const { return Width() - FMarginLeft - FMarginRight; }
    bool HasLegend() const { return FHasLegend; }
    void SetHasLegend(bool on);
    int LegendMargin() const { return FLegendMargin; }
    void SetLegendMargin(int v) { FLegendMargin = v; }
    int LegendOuterMargin() const { return FLegendOuterMargin; }
    void SetLegendOuterMargin(int v) { FLegendOuterMargin = v; }
    QColor LegendBGColor() const { return FLegendBGColor; }
    void SetLegendBGColor(const QColor &c) { FLegendBGColor = c; }
    QColor LegendBorderColor() const { return FLegendBorderColor; }
    void SetLegendBorderColor(const QColor &c) { FLegendBorderColor = c; }
    int LegendBorderWidth() const { return FLegendBorderWidth; }
    void SetLegendBorderWidth(int v) { FLegendBorderWidth = v; }
    bool LegendHasBorder() const { return FLegendHasBorder; }
    void SetLegendHasBorder(bool on) { FLegendHasBorder = on; }
    int LegendWidth() const { return FLegendWidth; }
    void SetLegendWidth(int v) { FLegendWidth = v; }
    bool NewXAxisNeeded() const { return FNewXAxisNeeded; }
    void SetNewXAxisNeeded(bool on) { FNewXAxisNeeded = on; }
    bool NewYAxisNeeded() const { return FNewYAxisNeeded; }
    void SetNewYAxisNeeded(bool on) { FNewYAxisNeeded = on; }

    double HScale = 0.0; // pixels per category
    double VScale = 0.0; // pixels per unit of value
    int VStep = 0;       // pixels between two value ticks
    int HStep = 0;
    std::vector<int> Categories; // period code of each category

    // Draws the axes that are due, then shows the canvas.
    void DrawIt();
    // Fills the canvas with the background colour.
    void Clear();

    // The picture as drawn so far.
    const QImage &Canvas() const { return canvas_; }
    // Year labels of the period axis and value labels as last drawn.
    const std::vector<DrawnText> &XLabels() const { return xLabels_; }
    const std::vector<DrawnText> &YLabels() const { return yLabels_; }

    // Mouse press on the control, with the pixel it was pressed at.
    std::function<void(Qt::MouseButton button, int x, int y)> OnMouseDown;
    std::function<void()> OnClick;

protected:
    void ensureCanvas(); // grows the canvas to the control, keeping what it holds
    QImage &canvas() { return canvas_; }
    void computeHScale();
    void refresh() { update(); }
    void drawXAxis(QPainter &p);
    void drawXTicks(QPainter &p);
    void drawValueAxis(QPainter &p);
    // Writes `text` with its top left at (x, y) on a filled background.
    void textOut(QPainter &p, int x, int y, const QString &text, const QColor &background);
    const AreaChartData *data() const { return data_; }
    void fillCategoriesFromData();

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    double FPeakValue = 0.0;
    int FCategoryCount = 0;
    int FMarginTop = 10;
    int FMarginLeft = 30;
    int FMarginRight = 10;
    int FMarginBottom = 30;
    bool FEtikettX = false;
    bool FEtikettY = false;
    QColor FColorBack = Qt::black;
    QColor FColorAxis = Qt::white;
    bool FHasLegend = false;
    int FLegendMargin = 0;
    bool FLegendHasBorder = false;
    int FLegendBorderWidth = 0;
    QColor FLegendBGColor = Qt::black;
    QColor FLegendBorderColor = Qt::black;
    int FLegendWidth = 0;
    int FLegendOuterMargin = 0;
    int intOldMarginRight = 10;
    bool FNewXAxisNeeded = true;
    bool FNewYAxisNeeded = true;

private:
    void computeVScale();
    void drawValueLabels(QPainter &p);

    const AreaChartData *data_ = nullptr;
    QImage canvas_;
    std::vector<DrawnText> xLabels_;
    std::vector<DrawnText> yLabels_;
    bool pressed_ = false;
};

class TAreaPlot : public TDiagram {
public:
    struct LegendEntry {
        int Number;  // counts the bookings shown, from 1
        int Booking; // index in the house's booking list
        QColor Color;
        QRect Square;
        QString Text;
    };

    explicit TAreaPlot(QWidget *owner = nullptr);
    ~TAreaPlot() override;

    int ActiveHouse() const { return h; }
    void SetActiveHouse(int house) { h = house; }
    int SeriesCount() const;

    // Draws house `HouseId` (from 1; 0 is taken as 1).
    void DrawIt(int HouseId);
    // Switches the legend and draws the house again (the click handler).
    void ToggleLegend();

    std::vector<double> Contour; // top of the bands drawn so far, per category
    // Band rectangles of each booking and the legend lines, as last drawn.
    const std::vector<std::vector<QRect>> &BandRects() const { return bandRects_; }
    const std::vector<QColor> &BandColors() const { return bandColors_; }
    const std::vector<LegendEntry> &LegendEntries() const { return legend_; }

private:
    void drawLegendBox(QPainter &p);
    void drawBands(QPainter &p, int HouseId);

    int h = 1;
    std::vector<std::vector<QRect>> bandRects_;
    std::vector<QColor> bandColors_;
    std::vector<LegendEntry> legend_;
};

struct TTimeSerie {
    QString Name;
    int YLevel = 0; // pixel row of the series' base line
    QColor SeriesColor;
    int UpperLimit = 0; // the band's full height in value units
    std::vector<double> Values;
    std::vector<double> LastValues;
    std::vector<double> LastLastValues;
};

class TAllAreasPlot : public TDiagram {
public:
    explicit TAllAreasPlot(QWidget *owner = nullptr);
    ~TAllAreasPlot() override;

    void AddSerie(const QString &Name, const std::vector<double> &values,
                  const std::vector<double> &LastValues, const std::vector<double> &LastLastValues,
                  int HouseSize, int Skala, bool StartInPlan, bool PredStartInPlan);
    void ClearSeries();
    // Draws all houses from their series on a cleared canvas; `HighLgt` is
    // the series drawn highlighted (-1: none).
    void DrawIt(int HighLgt);
    // Redraws the old highlighted band plain and band `index` highlighted.
    void HighLight(int index);
    // The series whose band holds pixel row `y`: the last one in list order
    // with MarginTop < y < its base line; -1 when there is none.
    int SerieAt(int y) const;

    double VertDist = 0.0;
    int HLIndex = 0;
    std::vector<TTimeSerie> DataArray;

private:
    int peak() const;
    void computeBaseLines();
    bool isShown(int index) const;
    void drawBand(QPainter &p, int a, bool highlighted);
    void drawBaseLine(QPainter &p, int a);
    QString houseLabel(int a) const;
    void fitLabelMargin();
    static constexpr int kLabelGap = 3; // between the window's edge and a label
};

} // namespace brumeo
