/*
 * Custom-painted diagrams. TDiagram draws into an off-screen image (canvas_), and paintEvent
 * copies it to the widget. Its horizontal scale is pixels per category from the width less the
 * side margins; its vertical scale is pixels per value unit from the net height over the peak. The
 * setters recompute these scales and raise the axis flags, so a drawing must set the peak and the
 * category count before it draws the bands and axes. TAreaPlot stacks one house's bookings from
 * data() as coloured bands with an optional legend. TAllAreasPlot stacks every house as a band of
 * its own height and can move a highlight without a full redraw.
 */
#include "area/owndiagrams.h"

#include "platform/text/rounding.h"
#include "platform/ui/application.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace brumeo {

namespace {

int rnd(double v)
{
    return static_cast<int>(Round(v));
}

// Rectangles given by their edges leave out the right and bottom edge.
QRect fromEdges(int left, int top, int right, int bottom)
{
    // Edges may come in any order. The right and bottom edges are exclusive: fromEdges(0, 0, 10,
    // 5) covers x 0..9 and y 0..4.
    if (top > bottom)
        std::swap(top, bottom);
    if (left > right)
        std::swap(left, right);
    return QRect(left, top, right - left, bottom - top);
}

double valueAt(const std::vector<double> &values, int i)
{
    // An index outside the vector reads 0, so a series shorter than the screen draws nothing
    // there.
    return i >= 0 && static_cast<size_t>(i) < values.size() ? values[static_cast<size_t>(i)] : 0.0;
}

} // namespace

AreaChartData::~AreaChartData() = default;

// The value is read as BGR: bits 0–7 are red, 8–15 green and 16–23 blue.
QColor ColorFromBgr(unsigned bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// TAreaPlot cycles through the table by booking index, j % 25.
const unsigned AreaPlotColors[25] = {
    0x333333, 0x777777, 0xAAAAAA, 0xCCCCCC, 0xFFCCCC, 0xFF9999, 0xFF9966, 0xCC6666, 0x993300,
    0x00FF00, 0x99FF99, 0x669966, 0x33CC99, 0x00FF99, 0x336600, 0x0000FF, 0xCCCCFF, 0x9999CC,
    0x9966FF, 0x6666FF, 0x6699FF, 0xCCFFFF, 0x66FFFF, 0x669999, 0xFF00FF,
};

// ---------------------------------------------------------------- TDiagram

TDiagram::TDiagram(QWidget *owner) : QWidget(owner)
{}

TDiagram::~TDiagram() = default;

void TDiagram::computeHScale()
{
    // A category count of 0 keeps the old scale. Example: width 600, margins 40 and 170, 39
    // categories gives 10 px per category.
    if (FCategoryCount > 0)
        HScale = static_cast<double>(Width() - FMarginLeft - FMarginRight) / FCategoryCount;
}

void TDiagram::computeVScale()
{
    // A peak of 0 gives VScale 0, so every value draws at height 0.
    VScale = FPeakValue != 0.0 ? (Height() - FMarginTop - FMarginBottom) / FPeakValue : 0.0;
}

void TDiagram::SetPeakValue(double value)
{
    FPeakValue = value;
    computeVScale();
    // The flag makes the next drawValueAxis draw the axis and labels again.
    FNewYAxisNeeded = true;
}

void TDiagram::SetCategoryCount(int value)
{
    // Counts of 0 or less are ignored and keep the previous count and scale.
    if (value <= 0)
        return;
    FCategoryCount = value;
    computeHScale();
    FNewXAxisNeeded = true;
}

void TDiagram::SetMarginTop(int value)
{
    // A margin is taken only if it leaves some height between the margins, otherwise the old one
    // stays. VScale is recomputed only by SetPeakValue.
    if (value < Height() - FMarginBottom)
        FMarginTop = value;
}

void TDiagram::SetMarginBottom(int value)
{
    if (value < Height() - FMarginTop)
        FMarginBottom = value;
}

void TDiagram::SetMarginLeft(int value)
{
    if (value < Width() - FMarginRight) {
        FMarginLeft = value;
        computeHScale();
    }
}

void TDiagram::SetMarginRight(int value)
{
    if (value < Width() - FMarginLeft) {
        FMarginRight = value;
        computeHScale();
    }
}

void TDiagram::SetWidth(int value)
{
    // Only the width changes; the height is kept.
    resize(value, height());
}

// The legend takes the right margin while it is on; the margin it replaced
// comes back when it is switched off.
void TDiagram::SetHasLegend(bool on)
{
    // The margin is saved only on a real switch, so turning the legend on twice keeps the first
    // saved margin.
    if (on && !FHasLegend) {
        intOldMarginRight = FMarginRight;
        FMarginRight = FLegendWidth;
    } else if (!on && FHasLegend) {
        FMarginRight = intOldMarginRight;
    }
    FHasLegend = on;
    computeHScale();
}

void TDiagram::ensureCanvas()
{
    // The image is made again only when the size changes. Old content is copied to the top left
    // and new area is filled with the background; expandedTo(1, 1) keeps a zero size from giving a
    // null image.
    if (canvas_.size() == size())
        return;
    QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    grown.fill(FColorBack);
    if (!canvas_.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, canvas_);
    }
    canvas_ = grown;
}

void TDiagram::fillCategoriesFromData()
{
    Categories.clear();
    if (!data_)
        return;
    // There is one category per screen period, holding its period code.
    const int n = data_->ScreenPeriods();
    for (int i = 0; i < n; ++i)
        Categories.push_back(data_->PeriodCode(i));
}

void TDiagram::textOut(QPainter &p, int x, int y, const QString &text, const QColor &background)
{
    const QFontMetrics fm(p.font());
    // The background behind the text covers any line under the label.
    const QRect r(x, y, fm.horizontalAdvance(text), fm.height());
    p.fillRect(r, background);
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop, text);
}

void TDiagram::Clear()
{
    // Clearing does not raise the axis flags. The redraws below get their axes back because
    // SetPeakValue and SetCategoryCount raise them.
    ensureCanvas();
    canvas_.fill(FColorBack);
    refresh();
}

void TDiagram::DrawIt()
{
    ensureCanvas();
    QPainter p(&canvas_);
    p.setFont(font());
    // The axes are drawn after any bands already on the canvas, so they stay on top.
    drawXAxis(p);
    drawValueAxis(p);
    refresh();
}

void TDiagram::drawXAxis(QPainter &p)
{
    if (!FNewXAxisNeeded)
        return;
    p.setPen(FColorAxis);
    const int y = Height() - FMarginBottom;
    p.drawLine(FMarginLeft, y, Width() - FMarginRight, y);
    if (FEtikettX)
        drawXTicks(p);
    FNewXAxisNeeded = false;
}

// A tick per period, longer at every 5th and 10th period number, longest at
// the first period and where the year changes; those carry the year, unless
// it would run into the year label before it. The screen may reach past the
// end of the time axis: those places (code 0) are no periods and get neither
// tick nor year.
void TDiagram::drawXTicks(QPainter &p)
{
    xLabels_.clear();
    p.setPen(FColorAxis);
    const QFontMetrics fm(p.font());
    const int n = std::min(FCategoryCount, static_cast<int>(Categories.size()));
    const int y = Height() - FMarginBottom;
    int previousYear = 0;
    bool haveLabel = false;
    int previousRight = 0;
    for (int i = 0; i < n; ++i) {
        // The year and number of a period code are those of its period text.
        const int code = Categories[static_cast<size_t>(i)];
        if (code == 0)
            continue;
        // A code holds the year in its high 16 bits and the period number in its low 16 bits.
        const int year = code >> 16;
        const int number = code & 0xFFFF;
        const int x = FMarginLeft + rnd(HScale * i);
        int x2 = 1, y2 = 2;
        // The tick is 1 px wide and 2 long, 3 long at multiples of 5 and 5 long at multiples of
        // 10; a year start makes it 2 wide and 5 long.
        if (number % 10 == 0)
            y2 = 5;
        else if (number % 5 == 0)
            y2 = 3;
        // Places with code 0 are skipped before previousYear is set, so they never start a year.
        const bool yearStart = i == 0 || year != previousYear;
        if (yearStart) {
            x2 = 2;
            y2 = 5;
        }
        p.fillRect(fromEdges(x, y, x + x2, y + y2), FColorAxis);
        if (yearStart) {
            const QString text = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
            const int w = fm.horizontalAdvance(text);
            const int left = x - rnd(w / 2.0);
            // The year is centred on its tick and left out when its left edge is not more than 2
            // px past the previous year label's right end.
            if (!haveLabel || left > previousRight + 2) {
                textOut(p, left, y + 7, text, FColorBack);
                xLabels_.push_back({text, QRect(left, y + 7, w, fm.height())});
                previousRight = left + w;
                haveLabel = true;
            }
        }
        previousYear = year;
    }
}

void TDiagram::drawValueAxis(QPainter &p)
{
    if (!FNewYAxisNeeded)
        return;
    p.setPen(FColorAxis);
    p.drawLine(FMarginLeft, FMarginTop, FMarginLeft, Height() - FMarginBottom);
    if (FEtikettY)
        drawValueLabels(p);
    FNewYAxisNeeded = false;
}

double ValueLabelStep(double Peak, int Steps)
{
    const double raw = Peak / Steps;
    // raw must be above 0; the caller draws labels only for a positive peak and at least one step.
    int e = static_cast<int>(std::floor(std::log10(raw)));
    // The first two figures as a whole number 10..99. The quotient is
    // rounded to nine figures before it is cut: a step that is exactly 1.3
    // (130 over 10) comes out of the logarithm and the division as
    // 1.2999999..., which would be cut to 1.2.
    double tenths = std::floor(std::round(raw / std::pow(10.0, e - 1) * 1e7) / 1e7);
    // This guards the rounding edges: 100 becomes 10 with the exponent up by one, and values under
    // 10 are scaled by ten with the exponent down by one.
    if (tenths >= 100) {
        tenths = std::floor(tenths / 10);
        ++e;
    } else if (tenths < 10) {
        tenths *= 10;
        --e;
    }
    // The two figures scaled back: peak 734 over 10 steps gives raw 73.4, e 1 and tenths 73, so
    // 73. Raw 0.734 gives e -1 and tenths 73, so 0.73.
    return e >= 1 ? tenths * std::pow(10.0, e - 1) : tenths / std::pow(10.0, 1 - e);
}

// About one label per 15 pixels, at most 10, at a step whose first figure is
// cut to one decimal (a peak of 734 over 10 steps gives 73, 146, ...); then a
// red line at the peak.
void TDiagram::drawValueLabels(QPainter &p)
{
    yLabels_.clear();
    if (FPeakValue <= 0.0)
        return;
    const QFontMetrics fm(p.font());
    // There is one label per 15 px, at most 10. A net height of 120 px gives 8; below 7.5 px the
    // count rounds to 0 and only the peak line is drawn.
    const double perLabel = std::fabs(NetHeight() / 15.0);
    const int n = perLabel >= 10 ? 10 : rnd(perLabel);
    if (n > 0) {
        const double step = ValueLabelStep(FPeakValue, n);
        // VStep is the label spacing in whole pixels. At 0 no label is drawn, and the loop stops
        // before a label would reach the net height.
        VStep = rnd(step * VScale);
        for (int i = 1; VStep > 0 && i * VStep < NetHeight(); ++i) {
            const int y = Height() - FMarginBottom - rnd(i * step * VScale);
            p.setPen(FColorAxis);
            p.drawLine(FMarginLeft - 3, y, FMarginLeft, y);
            const QString text = QString::number(i * step, 'f', 0);
            const int w = fm.horizontalAdvance(text);
            const int x = FMarginLeft - 3 - w - 2;
            const int top = y - rnd(fm.height() / 2.0);
            textOut(p, x, top, text, FColorBack);
            yLabels_.push_back({text, QRect(x, top, w, fm.height())});
        }
    }
    p.setPen(Qt::red);
    // The red peak line is drawn whether or not any labels were.
    const int peakY = Height() - FMarginBottom - rnd(FPeakValue * VScale);
    p.drawLine(FMarginLeft, peakY, Width() - FMarginRight, peakY);
}

void TDiagram::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Before the first drawing, the widget shows just the background.
    if (canvas_.isNull())
        p.fillRect(rect(), FColorBack);
    else
        p.drawImage(0, 0, canvas_);
}

void TDiagram::mousePressEvent(QMouseEvent *event)
{
    pressed_ = true;
    if (OnMouseDown) {
        const QPoint at = event->position().toPoint();
        RunReported([&] { OnMouseDown(event->button(), at.x(), at.y()); });
    }
}

void TDiagram::mouseReleaseEvent(QMouseEvent *event)
{
    // A release counts as a click only after a press in this widget and inside its rectangle;
    // pressed_ is reset either way.
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click && OnClick)
        RunReported(OnClick);
}

// --------------------------------------------------------------- TAreaPlot

TAreaPlot::TAreaPlot(QWidget *owner) : TDiagram(owner)
{
    // The legend takes a 170 px right margin. SetHasLegend stores the margin in force before it,
    // and a click toggles the legend.
    FLegendBGColor = Qt::black;
    FLegendMargin = 10;
    FLegendBorderColor = Qt::white;
    FLegendBorderWidth = 1;
    FLegendHasBorder = true;
    FLegendWidth = 170;
    FLegendOuterMargin = 3;
    SetHasLegend(true);
    FEtikettX = true;
    OnClick = [this] { ToggleLegend(); };
}

TAreaPlot::~TAreaPlot() = default;

int TAreaPlot::SeriesCount() const
{
    // h is the house drawn last, set by drawBands.
    return data() ? data()->BookingCount(h) : 0;
}

void TAreaPlot::DrawIt(int HouseId)
{
    Clear();
    {
        // The painter closes at the end of this block, before TDiagram::DrawIt opens its own on
        // the same image; Qt allows one active painter per device.
        QPainter p(&canvas());
        p.setFont(font());
        if (HasLegend())
            drawLegendBox(p);
        drawBands(p, HouseId);
    }
    TDiagram::DrawIt();
    refresh();
}

void TAreaPlot::drawLegendBox(QPainter &p)
{
    // Each drawing with a legend sets the right margin back to the legend width.
    FMarginRight = FLegendWidth;
    computeHScale();
    QPen pen(FLegendBorderColor);
    pen.setWidth(FLegendBorderWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(FLegendBGColor);
    // The box is inset by the outer margin. It is shrunk by one pixel because a pen-drawn
    // rectangle reaches one pixel past its right and bottom edges.
    const QRect box = fromEdges(Width() - FLegendWidth + FLegendOuterMargin, FLegendOuterMargin,
                                Width() - FLegendOuterMargin, Height() - FLegendOuterMargin);
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setBrush(Qt::NoBrush);
}

// One band per booking of the house, stacked in booking order; the booking
// made last is blue. Bookings with area in the shown periods get a legend line.
void TAreaPlot::drawBands(QPainter &p, int HouseId)
{
    bandRects_.clear();
    bandColors_.clear();
    legend_.clear();
    // House 0 stands for house 1.
    h = HouseId == 0 ? 1 : HouseId;
    if (!data())
        return;
    // The peak is the house's rounded net area, so a full house reaches the red line.
    SetPeakValue(Round(data()->HouseNetArea(h)));
    SetCategoryCount(data()->ScreenPeriods());
    fillCategoriesFromData();
    const int n = std::min(FCategoryCount, static_cast<int>(Categories.size()));
    // Contour holds, per period, the y in pixels where the next band starts, at first the
    // baseline. It stays a double and is rounded only at each edge, so rounding does not add up
    // over many bookings.
    Contour.assign(static_cast<size_t>(std::max(n, 0)), Height() - FMarginBottom);

    QFont legendFont = p.font();
    legendFont.setPointSize(8);
    const int count = data()->BookingCount(h);
    int shown = 0;
    for (int j = 0; j < count; ++j) {
        // The booking made last is blue; the others take palette colours in order.
        const QColor color =
            j == count - 1 ? QColor(Qt::blue) : ColorFromBgr(AreaPlotColors[j % 25]);
        bandColors_.push_back(color);
        bandRects_.emplace_back();
        bool hasArea = false;
        for (int i = 0; i < n; ++i) {
            const int left = FMarginLeft + rnd(i * HScale);
            const int right = FMarginLeft + rnd((i + 1) * HScale);
            double &contour = Contour[static_cast<size_t>(i)];
            const int bottom = rnd(contour);
            const double v = VScale * data()->BookingArea(h, j, i);
            if (v > 0)
                hasArea = true;
            contour -= v;
            const int top = rnd(contour);
            // A booking that rounds to no height in a period draws nothing there.
            if (top != bottom) {
                const QRect r = fromEdges(left, top, right, bottom);
                p.fillRect(r, color);
                bandRects_.back().push_back(r);
            }
        }
        // Legend lines are numbered only over bookings with area, 14 px apart, below the top
        // margin.
        if (hasArea && HasLegend()) {
            ++shown;
            const int x0 = Width() - FLegendWidth + FLegendMargin;
            const int y0 = FMarginTop + FLegendBorderWidth + 14 * (shown - 1);
            const QRect square = fromEdges(x0, y0, x0 + 10, y0 + 10);
            p.setPen(FLegendBorderColor);
            p.setBrush(color);
            p.drawRect(square.adjusted(0, 0, -1, -1));
            p.setBrush(Qt::NoBrush);
            const QString text = data()->BookingCode(h, j);
            p.save();
            p.setFont(legendFont);
            textOut(p, x0 + 14, y0 - 1, text, FLegendBGColor);
            p.restore();
            legend_.push_back({shown, j, color, square, text});
        }
    }
}

void TAreaPlot::ToggleLegend()
{
    SetHasLegend(!HasLegend());
    // The same house is drawn again with the legend in its new state.
    DrawIt(h);
}

// ----------------------------------------------------------- TAllAreasPlot

TAllAreasPlot::TAllAreasPlot(QWidget *owner) : TDiagram(owner)
{}

TAllAreasPlot::~TAllAreasPlot() = default;

void TAllAreasPlot::AddSerie(const QString &Name, const std::vector<double> &values,
                             const std::vector<double> &LastValues,
                             const std::vector<double> &LastLastValues, int HouseSize, int Skala,
                             bool /*StartInPlan*/, bool PredStartInPlan)
{
    TTimeSerie serie;
    serie.Name = Name;
    const size_t n = values.size();
    serie.Values = values;
    serie.LastValues.assign(n, 0.0);
    serie.LastLastValues.assign(n, 0.0);
    // The two earlier series are resized to Values: shorter input is padded with 0 and longer
    // input is cut.
    std::copy_n(LastValues.begin(), std::min(n, LastValues.size()), serie.LastValues.begin());
    std::copy_n(LastLastValues.begin(), std::min(n, LastLastValues.size()),
                serie.LastLastValues.begin());
    // Band height in value units is the house size times its group scale; PredStartInPlan picks
    // the band colour.
    serie.UpperLimit = HouseSize * Skala;
    serie.SeriesColor = ColorFromBgr(PredStartInPlan ? 0x888888 : 0x444444);
    DataArray.push_back(std::move(serie));
}

void TAllAreasPlot::ClearSeries()
{
    DataArray.clear();
}

int TAllAreasPlot::peak() const
{
    double sum = 0;
    for (const TTimeSerie &s : DataArray)
        sum += s.UpperLimit;
    // The peak is the sum of band limits times (VertDist + 1). Limits 400 and 600 with VertDist
    // 0.1 give 1100.
    return rnd((VertDist + 1) * sum);
}

// Houses stack upwards in list order, each as high as its area.
void TAllAreasPlot::computeBaseLines()
{
    // The first band sits on the bottom margin, and each later one starts where the band below it
    // ends. y falls upwards.
    for (size_t k = 0; k < DataArray.size(); ++k)
        DataArray[k].YLevel =
            k == 0 ? Height() - FMarginBottom
                   : DataArray[k - 1].YLevel
                         - rnd(DataArray[k - 1].UpperLimit * VScale * (VertDist + 1));
}

bool TAllAreasPlot::isShown(int index) const
{
    // Houses with group scale 0 are not drawn; without data every house is drawn.
    return !data() || data()->HouseGroupScale(index + 1) != 0;
}

void TAllAreasPlot::DrawIt(int HighLgt)
{
    // The whole chart is drawn from its series: a band that holds less
    // than it did (a batch unbooked, a quantity lowered) shows no trace of
    // what it held.
    Clear();
    ensureCanvas();
    // The margin is fitted before the peak and categories are set, since SetMarginLeft changes
    // HScale.
    fitLabelMargin();
    // Without houses there is no peak: the chart keeps just its axes.
    SetPeakValue(DataArray.empty() ? 0 : peak());
    computeBaseLines();
    // Without data the category count and codes stay as they were.
    if (data()) {
        SetCategoryCount(data()->ScreenPeriods());
        fillCategoriesFromData();
    }
    QPainter p(&canvas());
    p.setFont(font());
    for (int i = 0; i < static_cast<int>(DataArray.size()); ++i) {
        if (!isShown(i))
            continue;
        drawBand(p, i, i == HighLgt);
        drawBaseLine(p, i);
    }
    // Only the ticks and years are drawn; the first house's base line lies where the x-axis line
    // would.
    if (FNewXAxisNeeded) {
        drawXTicks(p);
        FNewXAxisNeeded = false;
    }
    // SetPeakValue raised the flag above, so the value axis is drawn again over the bands.
    drawValueAxis(p);
    refresh();
}

// Bottom-up: dark grey the area of batches that started before the plan
// start, light grey the other batches, then blue the batch booked last.
void TAllAreasPlot::drawBand(QPainter &p, int a, bool highlighted)
{
    if (highlighted)
        HLIndex = a;
    const TTimeSerie &s = DataArray[static_cast<size_t>(a)];
    const int n = std::min(FCategoryCount, static_cast<int>(Categories.size()));
    const int step = rnd(HScale);
    const QColor lower = highlighted ? ColorFromBgr(0x000099) : ColorFromBgr(0x444444);
    const QColor upper = highlighted ? QColor(Qt::red) : ColorFromBgr(0x888888);
    const int base = s.YLevel;
    int x = FMarginLeft;
    for (int i = 0; i < n; ++i, x += step) {
        // The lower colour is LastLastValues, the area of batches started before the plan start;
        // the upper colour reaches Values. The second pass paints blue from LastValues up to
        // Values.
        const int running = rnd(VScale * valueAt(s.LastLastValues, i));
        const int all = rnd(VScale * valueAt(s.Values, i));
        if (running != 0)
            p.fillRect(fromEdges(x, base - running, x + step, base), lower);
        if (all != running)
            p.fillRect(fromEdges(x, base - all, x + step, base - running), upper);
    }
    x = FMarginLeft;
    for (int i = 0; i < n; ++i, x += step) {
        const int before = rnd(VScale * valueAt(s.LastValues, i));
        const int all = rnd(VScale * valueAt(s.Values, i));
        if (all != before)
            p.fillRect(fromEdges(x, base - all, x + step, base - before), Qt::blue);
    }
}

QString TAllAreasPlot::houseLabel(int a) const
{
    // With data the trimmed house ID is used, otherwise the series name.
    return data() ? data()->HouseId(a + 1).trimmed() : DataArray[static_cast<size_t>(a)].Name;
}

// The house labels stand left of the value axis: the margin there is as wide
// as the widest of them (and of the scale marks "x2" ...), so none is cut at
// the window's edge.
void TAllAreasPlot::fitLabelMargin()
{
    const QFontMetrics fm(font());
    // The margin is at least as wide as four digits.
    int widest = fm.horizontalAdvance(QStringLiteral("1234"));
    for (int a = 0; a < static_cast<int>(DataArray.size()); ++a) {
        widest = std::max(widest, fm.horizontalAdvance(houseLabel(a)));
        const int scale = data() ? data()->HouseGroupScale(a + 1) : 1;
        widest = std::max(widest, fm.horizontalAdvance(QStringLiteral("x%1").arg(scale)));
    }
    SetMarginLeft(widest + kLabelGap + 5);
}

void TAllAreasPlot::drawBaseLine(QPainter &p, int a)
{
    const int base = DataArray[static_cast<size_t>(a)].YLevel;
    p.setPen(FColorAxis);
    p.drawLine(FMarginLeft, base, Width() - FMarginRight, base);
    const QFontMetrics fm(p.font());
    const int t = fm.height();
    const QString id = houseLabel(a);
    p.setPen(Qt::red);
    // The house ID stands in red just above its base line, left of the axis; a group scale of 2 or
    // more adds "xN" one line higher.
    textOut(p, FMarginLeft - fm.horizontalAdvance(id) - 5, base - t, id, FColorBack);
    const int scale = data() ? data()->HouseGroupScale(a + 1) : 1;
    if (scale >= 2) {
        const QString mark = QStringLiteral("x%1").arg(scale);
        textOut(p, FMarginLeft - fm.horizontalAdvance(mark) - 5, base - 2 * t, mark, FColorBack);
    }
}

void TAllAreasPlot::HighLight(int index)
{
    const int count = static_cast<int>(DataArray.size());
    // Nothing is done for the band already highlighted or for an index outside the series.
    if (index == HLIndex || index < 0 || index >= count)
        return;
    ensureCanvas();
    {
        QPainter p(&canvas());
        p.setFont(font());
        // The old band is drawn over in plain colours on the same rectangles, so no trace of the
        // highlight remains.
        if (HLIndex >= 0 && HLIndex < count && isShown(HLIndex))
            drawBand(p, HLIndex, false);
        HLIndex = index;
        if (isShown(index)) {
            drawBand(p, index, true);
            drawBaseLine(p, index);
        }
        // A full band reaches the next band's base line, so that line is drawn again.
        if (index + 1 < count && isShown(index + 1))
            drawBaseLine(p, index + 1);
        // Band fills start at the left margin and cover the value axis line, so it is drawn again.
        FNewYAxisNeeded = true;
        drawValueAxis(p);
    }
    refresh();
}

int TAllAreasPlot::SerieAt(int y) const
{
    // YLevel falls as i grows, so this finds the highest band whose base lies below y. With levels
    // 500, 300, 100, y 350 gives 0 and y 200 gives 1; y at or above the top margin, or below the
    // first base, gives -1.
    for (int i = static_cast<int>(DataArray.size()) - 1; i >= 0; --i)
        if (FMarginTop < y && y < DataArray[static_cast<size_t>(i)].YLevel)
            return i;
    return -1;
}

} // namespace brumeo
