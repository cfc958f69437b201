#include "platform/chart/chart.h"

#include "platform/text/formatsettings.h"
#include "platform/text/language.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace brumeo {

namespace {

// Colours given to series that were added without one, in turn.
const QColor kPalette[] = {
    QColor(255, 0, 0),     QColor(0, 128, 0),     QColor(255, 255, 0), QColor(0, 0, 255),
    QColor(255, 255, 255), QColor(128, 128, 128), QColor(255, 0, 255), QColor(0, 128, 128),
    QColor(0, 0, 128),     QColor(128, 0, 0),     QColor(0, 255, 0),   QColor(128, 0, 128),
};
constexpr int kMaxLabels = 2000;
constexpr double kLabelGap = 2.0; // pixels between neighbouring labels

bool isFinite(double v)
{
    return std::isfinite(v);
}

// 1, 2 or 5 times a power of ten, at least `raw`.
double niceStep(double raw)
{
    if (!(raw > 0.0) || !isFinite(raw))
        return 1.0;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw * (1.0 - 1e-9))
            return m * power;
    return 10.0 * power;
}

// Whole days that read well on a date axis, at least `raw`.
double niceDayStep(double raw)
{
    for (double d : {1.0, 2.0, 7.0, 14.0, 30.0, 61.0, 91.0, 182.0, 365.0})
        if (d >= raw)
            return d;
    return 365.0 * std::ceil(niceStep(raw / 365.0));
}

} // namespace

Chart::Chart(QWidget *parent) : QWidget(parent), Locale(UserLocale(EnglishTexts()))
{
    Locale.setNumberOptions(Locale.numberOptions() & ~QLocale::OmitGroupSeparator);
}

Chart::~Chart() = default;

BarSeries *Chart::AddBarSeries()
{
    auto series = std::make_unique<BarSeries>();
    series->Color = kPalette[series_.size() % std::size(kPalette)];
    series_.push_back(std::move(series));
    return static_cast<BarSeries *>(series_.back().get());
}

LineSeries *Chart::AddLineSeries()
{
    auto series = std::make_unique<LineSeries>();
    series->Color = kPalette[series_.size() % std::size(kPalette)];
    series_.push_back(std::move(series));
    return static_cast<LineSeries *>(series_.back().get());
}

void Chart::RemoveSeries(ChartSeries *series)
{
    series_.erase(std::remove_if(series_.begin(), series_.end(),
                                 [series](const auto &s) { return s.get() == series; }),
                  series_.end());
}

void Chart::RemoveAllSeries()
{
    series_.clear();
}

void Chart::ResetToDefaults()
{
    series_.clear();
    left_ = ChartAxis(ChartAxis::Side::Left);
    right_ = ChartAxis(ChartAxis::Side::Right);
    top_ = ChartAxis(ChartAxis::Side::Top);
    bottom_ = ChartAxis(ChartAxis::Side::Bottom);
    Title.clear();
    LegendVisible = true;
    MarginLeft = MarginTop = MarginRight = MarginBottom = 10;
    BackColor = Qt::white;
    AxisColor = Qt::black;
    GridColor = QColor(192, 192, 192);
}

bool Chart::seriesOnAxis(const ChartSeries &series, const ChartAxis &axis) const
{
    switch (axis.AxisSide()) {
    case ChartAxis::Side::Left:
        return series.UsesLeft();
    case ChartAxis::Side::Right:
        return series.UsesRight();
    case ChartAxis::Side::Top:
        return series.UsesTop();
    case ChartAxis::Side::Bottom:
        return series.UsesBottom();
    }
    return false;
}

bool Chart::axisHasSeries(const ChartAxis &axis) const
{
    return std::any_of(series_.begin(), series_.end(),
                       [&](const auto &s) { return s->Active && seriesOnAxis(*s, axis); });
}

// Stacked bars stand on the sum of the stacked bars before them at the same
// x, on the same pair of axes; negative values stack downwards from there.
void Chart::computeStacks()
{
    std::map<std::pair<bool, bool>, std::map<double, double>> sums;
    for (const auto &s : series_) {
        if (s->SeriesKind() != ChartSeries::Kind::Bar)
            continue;
        auto &bar = static_cast<BarSeries &>(*s);
        bar.bases_.assign(static_cast<size_t>(bar.Count()), 0.0);
        if (!bar.Active || bar.Stacking != BarStacking::Stacked)
            continue;
        auto &sum =
            sums[{bar.HorizAxis == HorizontalAxisUse::Top, bar.VertAxis == VerticalAxisUse::Right}];
        for (int i = 0; i < bar.Count(); ++i) {
            double &acc = sum[bar.Point(i).X];
            bar.bases_[static_cast<size_t>(i)] = acc;
            acc += bar.Point(i).Y;
        }
    }
}

// Width of one category in axis units: the smallest distance between two x
// values of the bar series placed by that axis (1 when there are fewer than two).
double Chart::barSlot(bool top) const
{
    std::vector<double> xs;
    for (const auto &s : series_) {
        if (!s->Active || s->SeriesKind() != ChartSeries::Kind::Bar)
            continue;
        if ((s->HorizAxis == HorizontalAxisUse::Top) != top)
            continue;
        for (const auto &p : s->Points())
            xs.push_back(p.X);
    }
    std::sort(xs.begin(), xs.end());
    double slot = std::numeric_limits<double>::infinity();
    for (size_t i = 1; i < xs.size(); ++i)
        if (xs[i] > xs[i - 1])
            slot = std::min(slot, xs[i] - xs[i - 1]);
    return isFinite(slot) ? slot : 1.0;
}

void Chart::computeRange(ChartAxis &axis)
{
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    const bool horizontal = axis.IsHorizontal();
    // Half a slot of the axis that places the bars (a series on both
    // horizontal axes is placed by the bottom one).
    const double halfSlot[2] = {horizontal ? barSlot(false) / 2 : 0.0,
                                horizontal ? barSlot(true) / 2 : 0.0};
    for (const auto &s : series_) {
        if (!s->Active || !seriesOnAxis(*s, axis))
            continue;
        const bool isBar = s->SeriesKind() == ChartSeries::Kind::Bar;
        const auto *bar = isBar ? static_cast<const BarSeries *>(s.get()) : nullptr;
        for (int i = 0; i < s->Count(); ++i) {
            const ChartPoint &p = s->Point(i);
            if (horizontal) {
                const double margin =
                    bar && bar->SideMargins
                        ? halfSlot[bar->HorizAxis == HorizontalAxisUse::Top ? 1 : 0]
                        : 0.0;
                lo = std::min(lo, p.X - margin);
                hi = std::max(hi, p.X + margin);
            } else if (bar) {
                const double base = bar->BarBase(i);
                lo = std::min({lo, base, base + p.Y});
                hi = std::max({hi, base, base + p.Y});
            } else {
                lo = std::min(lo, p.Y);
                hi = std::max(hi, p.Y);
            }
        }
    }
    if (!isFinite(lo) || !isFinite(hi))
        lo = hi = 0.0;
    axis.rangeMin_ = axis.Automatic && axis.AutomaticMinimum ? lo : axis.Minimum;
    axis.rangeMax_ = axis.Automatic && axis.AutomaticMaximum ? hi : axis.Maximum;
}

QString Chart::formatValue(const ChartAxis &axis, double value) const
{
    if (axis.DateTime) {
        const QDate date = ChartValueToDate(value);
        return axis.DateTimeFormat.isEmpty() ? Locale.toString(date, QLocale::ShortFormat)
                                             : Locale.toString(date, axis.DateTimeFormat);
    }
    // Up to three decimals, trailing zeros dropped, digits grouped.
    if (std::fabs(value) < 5e-4)
        value = 0.0;
    QString text = Locale.toString(value, 'f', 3);
    const QString point = Locale.decimalPoint();
    const auto dot = text.lastIndexOf(point);
    if (dot >= 0) {
        int end = static_cast<int>(text.size());
        while (end > dot && text.at(end - 1) == QLatin1Char('0'))
            --end;
        if (end == dot + point.size())
            end = static_cast<int>(dot);
        text.truncate(end);
    }
    return text;
}

bool Chart::wholeNumbersOnly(const ChartAxis &axis) const
{
    for (const auto &s : series_) {
        if (!s->Active || !seriesOnAxis(*s, axis))
            continue;
        for (const ChartPoint &p : s->Points())
            if (p.X != std::floor(p.X))
                return false;
    }
    return true;
}

double Chart::autoIncrement(const ChartAxis &axis, const QFontMetricsF &fm) const
{
    const double pixels = std::fabs(axis.endPx_ - axis.startPx_);
    const double range = axis.span();
    double need;
    if (axis.IsHorizontal()) {
        need = std::max(fm.horizontalAdvance(formatValue(axis, axis.rangeMin_)),
                        fm.horizontalAdvance(formatValue(axis, axis.rangeMax_)))
               + 4 * kLabelGap;
    } else {
        need = fm.height() * 1.5;
    }
    const double count = std::max(1.0, std::floor(pixels / std::max(need, 1.0)));
    double raw = range / count;
    // Categories numbered 1, 2, 3 ... get no labels between them.
    if (axis.IsHorizontal() && wholeNumbersOnly(axis))
        raw = std::max(raw, 1.0);
    return axis.DateTime ? niceDayStep(raw) : niceStep(raw);
}

// The series whose point labels a horizontal axis shows, or null when the
// axis shows its values.
ChartSeries *Chart::textLabelSeries(const ChartAxis &axis) const
{
    if (!axis.IsHorizontal() || axis.Style == ChartAxis::LabelStyle::Value)
        return nullptr;
    ChartSeries *first = nullptr;
    for (const auto &s : series_) {
        if (!s->Active || !seriesOnAxis(*s, axis))
            continue;
        if (!first)
            first = s.get();
        const bool hasLabels = std::any_of(s->Points().begin(), s->Points().end(),
                                           [](const ChartPoint &p) { return !p.Label.isEmpty(); });
        if (hasLabels)
            return s.get();
        if (axis.Style == ChartAxis::LabelStyle::Auto)
            return nullptr; // Auto looks at the axis' first series only
    }
    // An axis of point labels whose points have none shows none: its
    // values are the points' places, not what the points stand for.
    return axis.Style == ChartAxis::LabelStyle::Text ? first : nullptr;
}

void Chart::buildLabels(ChartAxis &axis, const QFontMetricsF &fm)
{
    axis.labels_.clear();
    axis.usedIncrement_ = 0.0;
    if (!axis.drawn_)
        return;
    const double lo = std::min(axis.rangeMin_, axis.rangeMax_);
    const double hi = std::max(axis.rangeMin_, axis.rangeMax_);
    const double tolerance = axis.span() * 1e-9;

    if (ChartSeries *series = textLabelSeries(axis)) {
        for (int i = 0; i < series->Count(); ++i) {
            const ChartPoint &p = series->Point(i);
            if (p.Label.isEmpty() || p.X < lo - tolerance || p.X > hi + tolerance)
                continue;
            AxisLabel label{p.X, p.Label, {}, false};
            if (OnGetAxisLabel && axis.LabelsVisible)
                OnGetAxisLabel(axis, series, i, p.X, label.Text);
            axis.labels_.push_back(label);
        }
        return;
    }

    std::vector<double> values;
    bool ownValues = false;
    if (OnGetNextAxisLabel) {
        for (int index = 0; index < kMaxLabels; ++index) {
            double value = std::numeric_limits<double>::quiet_NaN();
            bool stop = false;
            OnGetNextAxisLabel(axis, index, value, stop);
            const bool hasValue = !std::isnan(value);
            if (index == 0 && !hasValue && !stop)
                break; // the callback leaves this axis alone
            ownValues = true;
            if (hasValue)
                values.push_back(value);
            if (stop || !hasValue)
                break;
        }
    }
    if (!ownValues) {
        double step = axis.Increment > 0.0 ? axis.Increment : autoIncrement(axis, fm);
        // A tiny increment on a wide range would make endless labels.
        if ((hi - lo) / step > kMaxLabels)
            step = axis.DateTime ? niceDayStep((hi - lo) / kMaxLabels)
                                 : niceStep((hi - lo) / kMaxLabels);
        axis.usedIncrement_ = step;
        const double first =
            axis.DateTime ? std::ceil(lo - 1e-9) : std::ceil(lo / step - 1e-9) * step;
        for (int k = 0; k <= kMaxLabels; ++k) {
            const double v = first + k * step;
            if (v > hi + tolerance)
                break;
            values.push_back(v);
        }
    }
    for (double v : values) {
        AxisLabel label{v, formatValue(axis, v), {}, false};
        if (OnGetAxisLabel && axis.LabelsVisible)
            OnGetAxisLabel(axis, nullptr, -1, v, label.Text);
        axis.labels_.push_back(label);
    }
}

// Places the label texts beside the axis line; a label that would overlap
// the one shown before it is not shown.
void Chart::placeLabels(ChartAxis &axis, const QFontMetricsF &fm)
{
    const double tick = axis.TicksVisible ? axis.TickLength : 0;
    bool havePrevious = false;
    QRectF previous;
    for (AxisLabel &label : axis.labels_) {
        const double at = axis.CalcPosValue(label.Value);
        const double w = fm.horizontalAdvance(label.Text);
        const double h = fm.height();
        switch (axis.AxisSide()) {
        case ChartAxis::Side::Bottom:
            label.Rect = QRectF(at - w / 2, axis.position_ + tick + 1, w, h);
            break;
        case ChartAxis::Side::Top:
            label.Rect = QRectF(at - w / 2, axis.position_ - tick - 1 - h, w, h);
            break;
        case ChartAxis::Side::Left:
            label.Rect = QRectF(axis.position_ - tick - kLabelGap - w, at - h / 2, w, h);
            break;
        case ChartAxis::Side::Right:
            label.Rect = QRectF(axis.position_ + tick + kLabelGap, at - h / 2, w, h);
            break;
        }
        label.Shown = axis.LabelsVisible && !label.Text.isEmpty();
        if (!label.Shown)
            continue;
        if (havePrevious) {
            const bool overlaps = axis.IsHorizontal()
                                      ? (label.Rect.left() < previous.right() + kLabelGap
                                         && label.Rect.right() > previous.left() - kLabelGap)
                                      : (label.Rect.top() < previous.bottom()
                                         && label.Rect.bottom() > previous.top());
            if (overlaps) {
                label.Shown = false;
                continue;
            }
        }
        previous = label.Rect;
        havePrevious = true;
    }
}

void Chart::Layout(const QRect &area, const QPaintDevice *device)
{
    const QFontMetricsF fm(font(), device ? device : this);
    QFont titleFont = font();
    titleFont.setBold(true);
    const QFontMetricsF tfm(titleFont, device ? device : this);

    computeStacks();
    for (ChartAxis *axis : {&left_, &right_, &top_, &bottom_})
        computeRange(*axis);
    left_.drawn_ = left_.Visible;
    bottom_.drawn_ = bottom_.Visible;
    top_.drawn_ = top_.Visible && axisHasSeries(top_);
    right_.drawn_ = right_.Visible && axisHasSeries(right_);

    QRectF r = QRectF(area).adjusted(MarginLeft, MarginTop, -MarginRight, -MarginBottom);
    titleRect_ = QRectF();
    if (!Title.isEmpty()) {
        titleRect_ = QRectF(r.left(), r.top(), r.width(), tfm.height());
        r.setTop(r.top() + tfm.height() + 4);
    }
    legendRect_ = QRectF();
    if (LegendVisible) {
        double widest = -1;
        int entries = 0;
        for (const auto &s : series_)
            if (s->Active && s->ShowInLegend) {
                widest = std::max(widest, fm.horizontalAdvance(s->Title));
                ++entries;
            }
        if (entries > 0) {
            const double w = widest + fm.height() + 12;
            legendRect_ = QRectF(r.right() - w, r.top(), w, entries * fm.height() + 8);
            r.setRight(r.right() - w - 8);
        }
    }

    auto thickness = [&](const ChartAxis &axis, double labelSize) {
        if (!axis.drawn_)
            return 0.0;
        double t = axis.TicksVisible ? axis.TickLength : 0;
        if (axis.LabelsVisible)
            t += labelSize + 2 * kLabelGap;
        if (!axis.Title.isEmpty())
            t += fm.height() + kLabelGap;
        return t;
    };
    const double plotTop = r.top() + thickness(top_, fm.height());
    const double plotBottom = r.bottom() - thickness(bottom_, fm.height());

    for (ChartAxis *axis : {&left_, &right_}) {
        axis->startPx_ = plotBottom;
        axis->endPx_ = plotTop;
        buildLabels(*axis, fm);
    }
    auto widestLabel = [&](const ChartAxis &axis) {
        double w = 0;
        for (const AxisLabel &l : axis.labels_)
            w = std::max(w, fm.horizontalAdvance(l.Text));
        return w;
    };
    const double plotLeft = r.left() + thickness(left_, widestLabel(left_));
    const double plotRight = r.right() - thickness(right_, widestLabel(right_));
    plot_ = QRectF(QPointF(plotLeft, plotTop), QPointF(plotRight, plotBottom));

    left_.position_ = plotLeft;
    right_.position_ = plotRight;
    top_.position_ = plotTop;
    bottom_.position_ = plotBottom;
    for (ChartAxis *axis : {&top_, &bottom_}) {
        axis->startPx_ = plotLeft;
        axis->endPx_ = plotRight;
        buildLabels(*axis, fm);
    }
    for (ChartAxis *axis : {&left_, &right_, &top_, &bottom_})
        placeLabels(*axis, fm);
    computeGeometry();
}

void Chart::computeGeometry()
{
    // Side-by-side bar series each take a column of the slot; all stacked
    // series together take one, where the first of them stands.
    struct Columns {
        int count = 0;
        int stackedColumn = -1;
    };
    Columns columns[2]; // [placed by the top axis]
    std::map<const BarSeries *, int> columnOf;
    for (const auto &s : series_) {
        if (!s->Active || s->SeriesKind() != ChartSeries::Kind::Bar)
            continue;
        const auto *bar = static_cast<const BarSeries *>(s.get());
        Columns &c = columns[bar->HorizAxis == HorizontalAxisUse::Top ? 1 : 0];
        if (bar->Stacking == BarStacking::Stacked) {
            if (c.stackedColumn < 0)
                c.stackedColumn = c.count++;
            columnOf[bar] = c.stackedColumn;
        } else {
            columnOf[bar] = c.count++;
        }
    }
    const double slotWidths[2] = {barSlot(false), barSlot(true)};

    for (const auto &s : series_) {
        const ChartAxis &h = s->HorizAxis == HorizontalAxisUse::Top ? top_ : bottom_;
        const ChartAxis &v = s->VertAxis == VerticalAxisUse::Right ? right_ : left_;
        if (s->SeriesKind() == ChartSeries::Kind::Bar) {
            auto &bar = static_cast<BarSeries &>(*s);
            bar.rects_.assign(static_cast<size_t>(bar.Count()), QRectF());
            if (!bar.Active)
                continue;
            const int top = bar.HorizAxis == HorizontalAxisUse::Top ? 1 : 0;
            const int count = std::max(1, columns[top].count);
            const double share = std::clamp(bar.BarWidthPercent, 1, 100) / 100.0;
            for (int i = 0; i < bar.Count(); ++i) {
                const ChartPoint &p = bar.Point(i);
                const double x = h.CalcPosValue(p.X);
                const double slotPx = std::fabs(h.CalcPosValue(p.X + slotWidths[top]) - x);
                const double colW = slotPx / count;
                const double left = x - slotPx / 2 + colW * columnOf[&bar] + colW * (1 - share) / 2;
                const double base = bar.BarBase(i);
                const double y0 = v.CalcPosValue(base);
                const double y1 = v.CalcPosValue(base + p.Y);
                bar.rects_[static_cast<size_t>(i)] =
                    QRectF(QPointF(left, std::min(y0, y1)),
                           QPointF(left + colW * share, std::max(y0, y1)));
            }
        } else {
            auto &line = static_cast<LineSeries &>(*s);
            line.positions_.clear();
            line.path_.clear();
            if (!line.Active)
                continue;
            for (const ChartPoint &p : line.Points()) {
                const QPointF pos(h.CalcPosValue(p.X), v.CalcPosValue(p.Y));
                if (line.Stairs && !line.path_.isEmpty())
                    line.path_ << QPointF(pos.x(), line.path_.last().y());
                line.positions_.push_back(pos);
                line.path_ << pos;
            }
        }
    }
}

void Chart::paintGrid(QPainter &painter, const ChartAxis &axis) const
{
    if (!axis.drawn_ || !axis.GridVisible || axis.labels_.empty())
        return;
    painter.setPen(QPen(GridColor, 1, Qt::DotLine));
    std::vector<double> at;
    for (size_t i = 0; i < axis.labels_.size(); ++i) {
        const double p = axis.CalcPosValue(axis.labels_[i].Value);
        if (!axis.GridCentered)
            at.push_back(p);
        else if (i > 0)
            at.push_back((p + axis.CalcPosValue(axis.labels_[i - 1].Value)) / 2);
    }
    for (double p : at) {
        if (axis.IsHorizontal())
            painter.drawLine(QPointF(p, plot_.top()), QPointF(p, plot_.bottom()));
        else
            painter.drawLine(QPointF(plot_.left(), p), QPointF(plot_.right(), p));
    }
}

void Chart::paintSeries(QPainter &painter) const
{
    painter.save();
    painter.setClipRect(plot_.adjusted(0, 0, 1, 1));
    for (const auto &s : series_) {
        if (!s->Active)
            continue;
        if (s->SeriesKind() == ChartSeries::Kind::Bar) {
            const auto &bar = static_cast<const BarSeries &>(*s);
            painter.setPen(bar.BorderVisible ? QPen(bar.BorderColor, 1) : QPen(Qt::NoPen));
            for (int i = 0; i < bar.Count(); ++i) {
                const QRectF &rect = bar.rects_[static_cast<size_t>(i)];
                if (rect.height() <= 0.0)
                    continue;
                painter.setBrush(bar.PointColor(i));
                painter.drawRect(rect);
            }
        } else {
            const auto &line = static_cast<const LineSeries &>(*s);
            painter.setPen(QPen(line.Color, std::max(1, line.LineWidth)));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(line.path_);
            if (line.PointsVisible) {
                const double w = line.PointSize.width();
                const double h = line.PointSize.height();
                for (int i = 0; i < line.Count(); ++i) {
                    const QPointF &p = line.positions_[static_cast<size_t>(i)];
                    painter.fillRect(QRectF(p.x() - w / 2, p.y() - h / 2, w, h),
                                     line.PointColor(i));
                }
            }
        }
    }
    painter.restore();
}

void Chart::paintAxis(QPainter &painter, const ChartAxis &axis) const
{
    if (!axis.drawn_)
        return;
    painter.setPen(QPen(AxisColor, 1));
    const double pos = axis.position_;
    const bool horizontal = axis.IsHorizontal();
    if (horizontal)
        painter.drawLine(QPointF(plot_.left(), pos), QPointF(plot_.right(), pos));
    else
        painter.drawLine(QPointF(pos, plot_.top()), QPointF(pos, plot_.bottom()));

    // Ticks point away from the plot.
    const double outward =
        (axis.AxisSide() == ChartAxis::Side::Left || axis.AxisSide() == ChartAxis::Side::Top) ? -1.0
                                                                                              : 1.0;
    auto tick = [&](double at, int length) {
        if (horizontal)
            painter.drawLine(QPointF(at, pos), QPointF(at, pos + outward * length));
        else
            painter.drawLine(QPointF(pos, at), QPointF(pos + outward * length, at));
    };
    if (axis.TicksVisible) {
        for (size_t i = 0; i < axis.labels_.size(); ++i) {
            const double at = axis.CalcPosValue(axis.labels_[i].Value);
            tick(at, axis.TickLength);
            if (i > 0 && axis.MinorTickCount > 0) {
                const double prev = axis.CalcPosValue(axis.labels_[i - 1].Value);
                for (int m = 1; m <= axis.MinorTickCount; ++m)
                    tick(prev + (at - prev) * m / (axis.MinorTickCount + 1), axis.MinorTickLength);
            }
        }
    }
    for (const AxisLabel &label : axis.labels_)
        if (label.Shown)
            painter.drawText(label.Rect, Qt::AlignCenter | Qt::TextDontClip, label.Text);

    if (!axis.Title.isEmpty()) {
        const QFontMetricsF fm(painter.font());
        double outer = pos;
        for (const AxisLabel &label : axis.labels_) {
            if (!label.Shown)
                continue;
            switch (axis.AxisSide()) {
            case ChartAxis::Side::Bottom:
                outer = std::max(outer, label.Rect.bottom());
                break;
            case ChartAxis::Side::Top:
                outer = std::min(outer, label.Rect.top());
                break;
            case ChartAxis::Side::Left:
                outer = std::min(outer, label.Rect.left());
                break;
            case ChartAxis::Side::Right:
                outer = std::max(outer, label.Rect.right());
                break;
            }
        }
        const double h = fm.height();
        painter.save();
        if (horizontal) {
            const double y = axis.AxisSide() == ChartAxis::Side::Bottom ? outer + kLabelGap
                                                                        : outer - kLabelGap - h;
            painter.drawText(QRectF(plot_.left(), y, plot_.width(), h), Qt::AlignCenter,
                             axis.Title);
        } else {
            const double x = axis.AxisSide() == ChartAxis::Side::Left ? outer - kLabelGap - h
                                                                      : outer + kLabelGap;
            painter.translate(x + h / 2, plot_.center().y());
            painter.rotate(-90);
            painter.drawText(QRectF(-plot_.height() / 2, -h / 2, plot_.height(), h),
                             Qt::AlignCenter, axis.Title);
        }
        painter.restore();
    }
}

void Chart::paintLegend(QPainter &painter) const
{
    if (legendRect_.isEmpty())
        return;
    const QFontMetricsF fm(painter.font());
    painter.setPen(QPen(AxisColor, 1));
    painter.setBrush(BackColor);
    painter.drawRect(legendRect_);
    double y = legendRect_.top() + 4;
    const double box = fm.height() - 4;
    for (const auto &s : series_) {
        if (!s->Active || !s->ShowInLegend)
            continue;
        painter.fillRect(QRectF(legendRect_.left() + 4, y + 2, box, box), s->Color);
        painter.drawText(
            QRectF(legendRect_.left() + 8 + box, y, legendRect_.width() - box - 8, fm.height()),
            Qt::AlignLeft | Qt::AlignVCenter, s->Title);
        y += fm.height();
    }
}

void Chart::Render(QPainter &painter, const QRect &area)
{
    Layout(area, painter.device());
    painter.save();
    painter.setFont(font());
    painter.fillRect(area, BackColor);
    for (const ChartAxis *axis : {&left_, &right_, &top_, &bottom_})
        paintGrid(painter, *axis);
    paintSeries(painter);
    for (const ChartAxis *axis : {&left_, &right_, &top_, &bottom_})
        paintAxis(painter, *axis);
    if (!titleRect_.isEmpty()) {
        QFont titleFont = font();
        titleFont.setBold(true);
        painter.setFont(titleFont);
        painter.setPen(AxisColor);
        painter.drawText(titleRect_, Qt::AlignHCenter | Qt::AlignTop, Title);
        painter.setFont(font());
    }
    paintLegend(painter);
    painter.restore();
    if (OnAfterDraw) {
        painter.save();
        OnAfterDraw(*this, painter);
        painter.restore();
    }
}

QImage Chart::RenderToImage(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    Render(painter, QRect(QPoint(0, 0), size));
    return image;
}

void Chart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Render(painter, rect());
}

} // namespace brumeo
