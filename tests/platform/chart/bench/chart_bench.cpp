// The largest chart a window builds: the area use of the whole growing with
// 110 houses, four stacked segments and a border line each, over 400 screen
// periods; laid out alone and rendered into an image. Beside the render its
// floor: the same bars and lines painted straight into an image of the same
// size. Every figure is the mean of its runs, the first included.
#include "platform/chart/chart.h"
#include "tests/support/benchmain.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <benchmark/benchmark.h>

namespace brumeo {
namespace {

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

void BM_RenderAreaChart(benchmark::State &state)
{
    Chart chart;
    FillAreaChart(chart);
    for (auto _ : state)
        benchmark::DoNotOptimize(chart.RenderToImage(kSize));
}
BENCHMARK(BM_RenderAreaChart)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor of the render: one filled rectangle per segment and period
// and one polyline per house, scaled to the whole image and painted with
// QPainter into a white image of the same size; no axes, labels or legend.
void BM_RenderAreaChartFloor(benchmark::State &state)
{
    double total = 0;
    for (int h = 0; h < kHouses; ++h)
        total += 500 + 10 * (h % 7);
    const double dx = kSize.width() / double(kPeriods), dy = kSize.height() / total;
    const QColor colours[4] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (auto _ : state) {
        QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        double base = 0;
        QPolygonF line(kPeriods);
        for (int h = 0; h < kHouses; ++h) {
            const double net = 500 + 10 * (h % 7);
            const double segments[4] = {net * 0.2, net * 0.1, net * 0.4, net * 0.3};
            for (int s = 0; s < 4; ++s) {
                painter.setBrush(colours[s]);
                for (int p = 0; p < kPeriods; ++p)
                    painter.drawRect(QRectF(p * dx, kSize.height() - (base + segments[s]) * dy, dx,
                                            segments[s] * dy));
                base += segments[s];
            }
            for (int p = 0; p < kPeriods; ++p)
                line[p] = QPointF((p + 0.5) * dx, kSize.height() - base * dy);
            painter.drawPolyline(line);
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RenderAreaChartFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    return brumeo::test::RunOffscreenBenchmarks(argc, argv);
}
