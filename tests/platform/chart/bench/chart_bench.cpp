// The largest chart a window builds: the area use of the whole growing with
// 110 houses, four stacked segments and a border line each, over 400 screen
// periods; laid out alone and rendered into an image.
#include "platform/chart/chart.h"
#include "tests/support/benchmain.h"

#include <QImage>
#include <QPainter>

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

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    return brumeo::test::RunOffscreenBenchmarks(argc, argv);
}
