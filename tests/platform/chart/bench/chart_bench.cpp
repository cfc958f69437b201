// The largest chart a window builds: the area use of the whole growing with
// 110 houses, four stacked segments and a border line each, over 400 screen
// periods; laid out alone (the mean of its runs, the first included) and
// rendered into an image beside its floor: the same bars and lines painted
// straight into an image of the same size, in pairs, the table at the end
// giving the processor time of each side and the ratio pair by pair.
#include "platform/chart/chart.h"
#include "tests/support/benchmain.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace brumeo {
namespace {

test::PairTable gTable;

constexpr int kHouses = 110;
constexpr int kPeriods = 400;
const QSize kSize(1200, 800);

void FillAreaChart(Chart &chart)
{
    chart.ResetToDefaults();
    double top = 0;
    for (int h = 0; h < kHouses; ++h) {
        const double net = 500 + 10 * (h % 7);
        const double segments[4] = {net * 0.2, net * 0.1, net * 0.4, net * 0.3};
        for (double value : segments) {
            BarSeries *bar = chart.AddBarSeries();
            bar->Stacking = BarStacking::Stacked;
            bar->BarWidthPercent = 100;
            bar->ShowInLegend = false;
            for (int p = 1; p <= kPeriods; ++p)
                bar->AddXY(p, value);
        }
        top += net;
        LineSeries *line = chart.AddLineSeries();
        line->ShowInLegend = false;
        for (int p = 1; p <= kPeriods; ++p)
            line->AddXY(p, top);
    }
    chart.LeftAxis().SetMinMax(0, top);
    chart.LeftAxis().LabelsVisible = false;
}

void BM_LayoutAreaChart(benchmark::State &state)
{
    Chart chart;
    FillAreaChart(chart);
    QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        chart.Layout(QRect(QPoint(0, 0), kSize), &image);
}
BENCHMARK(BM_LayoutAreaChart)->Unit(benchmark::kMillisecond)->Iterations(5);

// What the chart paints of its series, taken from it after a layout: per
// series its pen and per bar its brush and rectangle, per line its path.
struct SeriesPaint {
    QPen pen;
    std::vector<std::pair<QColor, QRectF>> bars;
    QPolygonF line;
};

std::vector<SeriesPaint> PaintOfSeries(const Chart &chart)
{
    std::vector<SeriesPaint> paint;
    for (int s = 0; s < chart.SeriesCount(); ++s) {
        const ChartSeries *series = chart.Series(s);
        SeriesPaint &p = paint.emplace_back();
        if (series->SeriesKind() == ChartSeries::Kind::Bar) {
            const auto *bar = static_cast<const BarSeries *>(series);
            p.pen = bar->BorderVisible ? QPen(bar->BorderColor, 1) : QPen(Qt::NoPen);
            for (int i = 0; i < bar->Count(); ++i)
                if (bar->BarRect(i).height() > 0)
                    p.bars.emplace_back(bar->PointColor(i), bar->BarRect(i));
        } else {
            const auto *line = static_cast<const LineSeries *>(series);
            p.pen = QPen(line->Color, std::max(1, line->LineWidth));
            p.line = line->Path();
        }
    }
    return paint;
}

// The render beside its floor, in pairs taken in turn: the chart laid out
// and rendered into an image, against the same bars and lines painted with
// the same pens, brushes and clip straight into an image of the same size
// and format, their rectangles and paths taken from the chart beforehand
// (no ranges, axes, labels or legend).
void BM_RenderAreaChart(benchmark::State &state)
{
    Chart chart;
    FillAreaChart(chart);
    chart.RenderToImage(kSize);
    const QRectF clip = chart.PlotRect().adjusted(0, 0, 1, 1);
    const std::vector<SeriesPaint> paint = PaintOfSeries(chart);
    const auto program = [&] { benchmark::DoNotOptimize(chart.RenderToImage(kSize)); };
    const auto floor = [&] {
        QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setClipRect(clip);
        for (const SeriesPaint &p : paint) {
            painter.setPen(p.pen);
            if (p.bars.empty()) {
                painter.setBrush(Qt::NoBrush);
                painter.drawPolyline(p.line);
            }
            for (const auto &[colour, rect] : p.bars) {
                painter.setBrush(colour);
                painter.drawRect(rect);
            }
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    };
    test::PairTable::Figure &figure = gTable["RenderAreaChart"];
    int run = 0;
    for (auto _ : state) {
        if (run++ % 2) {
            figure.floor.push_back(test::PairTable::Measure(floor));
            figure.program.push_back(test::PairTable::Measure(program));
        } else {
            figure.program.push_back(test::PairTable::Measure(program));
            figure.floor.push_back(test::PairTable::Measure(floor));
        }
    }
}
BENCHMARK(BM_RenderAreaChart)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    const int result = brumeo::test::RunOffscreenBenchmarks(argc, argv);
    brumeo::gTable.Print();
    return result;
}
