// Writing a long printout: 200 pages of about 60 table cells each, to the
// recording backend and then to a PDF file.
#include "platform/printengine/pagerenderer.h"
#include "platform/printengine/printengine.h"
#include "platform/printengine/recordingbackend.h"
#include "tests/support/benchmain.h"
#include "tests/support/printrecording.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace brumeo {
namespace {

constexpr int kPages = 200;
constexpr int kRowsPerPage = 12;
constexpr int kCellsPerRow = 5;

void WriteCells(PrintEngine &engine)
{
    test::OpenPortraitDocument(engine);
    engine.SetFont("Arial", 8);
    engine.RenderPrintBox(0, 0, "x");
    const double h = -engine.nRenderHeight();
    for (int page = 0; page < kPages; ++page) {
        if (page > 0)
            engine.PageBreak();
        for (int row = 0; row < kRowsPerPage; ++row) {
            engine.TextAlignment(AlignLeft);
            engine.WriteBox(PosLeftMargin, PosPrevBottom, -400, h,
                            QString("Kultur %1 omgång %2").arg(page).arg(row));
            engine.TextAlignment(AlignRight);
            for (int cell = 1; cell < kCellsPerRow; ++cell)
                engine.WriteBox(PosPrevRight, PosPrevTop, -250, h,
                                QString::number(page * 1000 + row * 10 + cell));
        }
    }
}

void BM_WriteToRecording(benchmark::State &state)
{
    for (auto _ : state) {
        PrintEngine engine(std::make_shared<RecordingBackend>());
        WriteCells(engine);
        benchmark::DoNotOptimize(engine.Document()->pages.size());
        engine.CloseDoc();
    }
}
BENCHMARK(BM_WriteToRecording)->Unit(benchmark::kMillisecond);

void BM_WriteToPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        PrintEngine engine(std::make_shared<RecordingBackend>());
        WriteCells(engine);
        WritePdf(*engine.Document(), dir.filePath("bench.pdf"));
        engine.CloseDoc();
    }
}
BENCHMARK(BM_WriteToPdf)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    return brumeo::test::RunOffscreenBenchmarks(argc, argv);
}
