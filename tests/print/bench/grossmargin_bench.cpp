// The gross-margin report per batch of the plan at the model's limits
// (tests/economy/bench/limitplan.h: 12000 batches of 480 crops and 250
// products with 601 price rows each), with each crop's batches together
// and in time order. Times the whole report as the
// menu starts it (reload, recomputation of every batch, collection, four
// passes) into a PDF file and into its CSV file, each in pairs with its
// floor (the order turned each pair, each run timed by the processor time
// it takes, the first included): the statements the report ran stepped
// raw on a copy of the plan, each prepared once and bound with the same
// values (test::RunInReplayedPairs), then the same cells written as PDF
// text operators, nothing more, or the same bytes written to a CSV file.
// The report's steps are timed one by one beside the whole. The table at
// the end prints each side's least and median time and the least and
// median ratio of the pairs, and the memory the 12000-batch document holds
// while it is shown (the heap taken by writing it and the blocks its
// objects are kept in, goal under 100 MB).
#include "core/db/maindatamodule.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "economy/calc/gmcalc.h"
#include "platform/db/transaction.h"
#include "platform/printengine/pagerenderer.h"
#include "platform/printengine/recordingbackend.h"
#include "print/core/utskrifter.h"
#include "print/economic/bidrkalkv.h"
#include "print/economic/grossmarginrun.h"
#include "tests/economy/bench/limitplan.h"
#include "tests/print/bench/plainperbatchreport.h"
#include "tests/support/bench/openableplan.h"
#include "tests/support/benchfloor.h"
#include "tests/support/benchmain.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/tempdir.h"

#include <QElapsedTimer>
#include <QFile>

#include <malloc.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace brumeo {

// The plan of the other printouts of this program (one plan lives at a
// time: each frees the others' first).
std::unique_ptr<test::FixturePlan> gPlan;
std::unique_ptr<test::TempDir> gOut;

namespace {

constexpr int kBatches = 12000;

// The plan at the model's limits (tests/economy/bench/limitplan.h), of the
// round's order, planned over 400 periods so that every batch is in the
// report.
test::FixturePlan &Plan()
{
    gPlan.reset();
    if (gOut)
        return test::LimitPlan();
    gOut = std::make_unique<test::TempDir>();
    test::FixturePlan &p = test::LimitPlan();
    Gnd.PlanLength = 400;
    test::RequireOpenablePlan(p, "of the per-batch report");
    return p;
}

// Bytes of heap in use (small blocks and mapped ones).
double HeapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
}

// The most memory a written document held, in MB.
double gDocumentMB = 0;

// Milliseconds since the timer started, added to a counter that the
// benchmark reports per iteration.
void AddStep(benchmark::State &state, const char *name, QElapsedTimer &timer)
{
    state.counters[name] += double(timer.nsecsElapsed()) / 1e6;
    state.counters[name].flags = benchmark::Counter::kAvgIterations;
    timer.restart();
}

// The report to a recorded document, then into a PDF file as the
// preview's "save as PDF" does; the steps are timed one by one (collect
// holds the reloads and the recomputation of every batch). In pairs with
// its floor: the statements it ran replayed raw, then the same cells as
// positioned text operators, written page by page, nothing more.
void BM_PerBatchReportToPdf(benchmark::State &state)
{
    test::FixturePlan &plan = Plan();
    auto recorder = std::make_shared<RecordingBackend>();
    TUtskrifter form(plan.Conn(), recorder);
    const QString pdf = gOut->file(QStringLiteral("bidrkalk.pdf"));
    const std::string floorPdf = gOut->file(QStringLiteral("floor-raw.pdf")).toStdString();
    QElapsedTimer timer;
    const auto program = [&] {
        timer.start();
        const GrossMarginReport r = CollectGrossMarginReport(form, GrossMarginKind::PerBatch);
        AddStep(state, "collect_ms", timer);
        const double heapBefore = HeapInUse();
        WritePerBatchDocument(form, r, QStringLiteral("per omgång"), 0, true);
        AddStep(state, "document_ms", timer);
        const double objectBlocks = double(recorder->Document()->memory.Reserved());
        gDocumentMB = std::max(gDocumentMB, (HeapInUse() - heapBefore + objectBlocks) / 1e6);
        timer.restart();
        WritePdf(*recorder->Document(), pdf);
        AddStep(state, "pdf_ms", timer);
        form.VPEngine1.CloseDoc();
    };
    const auto cells = [&] {
        test::RawPdfText text(floorPdf);
        int line = 0;
        for (int pass = 0; pass < 4; ++pass)
            for (int b = 0; b < kBatches; ++b) {
                if (++line > 55) {
                    text.EndPage();
                    line = 1;
                }
                const int top = 300 + line * 45;
                for (int c = 0; c < 14; ++c)
                    text.Cell(150 + c * 130, top, b * 7 + c);
            }
    };
    test::RunInReplayedPairs(state, test::PairedFigures()[test::LimitFigure("PerBatchReportToPdf")],
                             plan.Conn().handle(), program, cells);
    state.counters["pages"] = recorder->PageCount();
    state.counters["document_MB"] = gDocumentMB;
    state.counters["pdf_MB"] = double(QFile(pdf).size()) / 1e6;
}
BENCHMARK(BM_PerBatchReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();

// The part of the report that is the engine's: every batch recomputed.
void BM_RecomputationOfEveryBatch(benchmark::State &state)
{
    Plan();
    for (auto _ : state)
        TGMCalc1(MastData->Calc()).InKalk(false);
}
BENCHMARK(BM_RecomputationOfEveryBatch)->Unit(benchmark::kMillisecond)->Iterations(2);

// The report into its CSV file, in pairs with its floor: the statements
// it ran replayed raw, then the same file written plainly from the rows the
// replay left (test::PlainPerBatchReport), checked to hold the program's
// bytes.
void BM_PerBatchReportToCsv(benchmark::State &state)
{
    test::FixturePlan &plan = Plan();
    TUtskrifter form(plan.Conn(), std::make_shared<RecordingBackend>());
    const QString csv = gOut->file(QStringLiteral("bidrkalk.csv"));
    const std::string floorCsv = gOut->file(QStringLiteral("floor.csv")).toStdString();
    std::string written;     // as the program wrote them
    std::string plainCsv;    // as the floor wrote them
    sqlite3 *copy = nullptr; // the floor's copy of the plan
    test::PlainPerBatchReport plain(test::PlainReportSettingsOfPlan());
    QElapsedTimer timer;
    const auto program = [&] {
        timer.start();
        const GrossMarginReport r = CollectGrossMarginReport(form, GrossMarginKind::PerBatch);
        AddStep(state, "collect_ms", timer);
        WritePerBatchCsv(r, csv);
        AddStep(state, "csv_ms", timer);
    };
    test::RunInReplayedPairs(
        state, test::PairedFigures()[test::LimitFigure("PerBatchReportToCsv")],
        plan.Conn().handle(), program,
        [&] {
            plainCsv = plain.Csv(copy);
            if (!test::ReplaceFileRaw(floorCsv, plainCsv.data(), plainCsv.size()))
                state.SkipWithError("no file");
        },
        [] {},
        [&](sqlite3 *Copy) {
            copy = Copy;
            if (written.empty())
                written = test::ReadFileRaw(csv.toStdString());
        });
    if (plainCsv != written)
        state.SkipWithError("the floor's file is not the program's");
    state.counters["bytes"] = QFile(csv).size();
}
BENCHMARK(BM_PerBatchReportToCsv)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();

// Each report beside its floor.
void PrintTable()
{
    test::PrintPairedHeader();
    for (const char *name : {"PerBatchReportToCsv", "PerBatchReportToPdf"})
        for (const test::LimitOrder order : {test::LimitOrder::Grouped, test::LimitOrder::Time}) {
            const std::string figure = test::LimitFigure(name, order);
            if (const auto t = test::PairedFigures().find(figure); t != test::PairedFigures().end())
                test::PrintPairedLine(figure, t->second, 2.0);
        }
    // The time order beside the grouped plan (rounds one after the other:
    // their medians).
    const auto grouped = test::PairedFigures().find("PerBatchReportToPdf");
    const auto timed = test::PairedFigures().find(
        test::LimitFigure("PerBatchReportToPdf", test::LimitOrder::Time));
    if (grouped != test::PairedFigures().end() && timed != test::PairedFigures().end()
        && !grouped->second.program.empty() && !timed->second.program.empty()) {
        const double ratio = test::MinAndMedian(timed->second.program).median
                             / test::MinAndMedian(grouped->second.program).median;
        std::printf("PerBatchReportToPdf in time order / grouped, median cpu: %.2f, goal at most"
                    " 1.10: %s\n",
                    ratio, ratio <= 1.10 ? "met" : "NOT met");
    }
    if (gDocumentMB > 0)
        std::printf("%-32s %8.1f MB, goal under 100 MB\n", "PerBatchDocument", gDocumentMB);
}

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    const auto rounds = brumeo::test::LimitOrderRounds(argc, argv);
    return brumeo::test::RunProgramBenchmarks(
        argc, argv,
        [] {
            brumeo::PrintTable();
            brumeo::test::FreeLimitPlan();
            brumeo::gPlan.reset();
            brumeo::gOut.reset();
        },
        nullptr,
        [rounds](const std::function<void()> &Run) {
            // Each round's plan is set up anew.
            rounds([&] {
                Run();
                brumeo::gOut.reset();
            });
        });
}
