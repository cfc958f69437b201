// The gross-margin report per batch of a plan at the model's limits: 12000
// batches of 480 crops and 250 products. Times the whole report as the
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

std::unique_ptr<test::FixturePlan> gPlan;
std::unique_ptr<test::TempDir> gOut;

namespace {

constexpr int kPeriods = 520;
constexpr int kCrops = 480;
constexpr int kRowsPerCrop = 10;
constexpr int kBatches = 12000;
constexpr int kProducts = 250;

test::FixturePlan &Plan()
{
    if (!gPlan)
        gPlan = [] {
            auto p = std::make_unique<test::FixturePlan>();
            // 520 weeks from 2000-001; the plan starts at slot 200.
            p->AddTimeAxis(2000, 1, kPeriods, 53, 200);
            Transaction tx(p->Conn());
            p->AddHouse({.ID = QStringLiteral("H1"), .YtaN = 5000});
            for (int k = 1; k <= kProducts; ++k) {
                const QString code = QStringLiteral("P%1").arg(k, 3, 10, QLatin1Char('0'));
                p->AddProduct(code, QStringLiteral("Produkt %1").arg(k));
                for (int q = 0; q < 10; ++q)
                    p->AddPrice(code, TimeAxis[150 + 20 * q].TmSW, 10 + q, 5);
            }
            for (int r = 1; r <= 20; ++r)
                p->AddEAPris(TimeAxis[20 * r].TmSW, 300 + r);
            for (int c = 1; c <= kCrops; ++c) {
                const QString code = QStringLiteral("K%1").arg(c);
                p->AddCrop({.IDK = code,
                            .Namn = QStringLiteral("Kultur %1").arg(c),
                            .KulturTyp = 1 + c % 7});
                for (int r = 1; r <= kRowsPerCrop; ++r)
                    p->AddWorkRow({.IDK = code,
                                   .RadNr = r,
                                   .Skord = r == kRowsPerCrop ? 100.0 : 0.0,
                                   .Ettor = 80});
            }
            for (int b = 1; b <= kBatches; ++b) {
                const int start = 180 + b % 60;
                test::BatchSpec spec;
                spec.IDK = QStringLiteral("K%1").arg(1 + b % kCrops);
                spec.IDP = QStringLiteral("P%1").arg(1 + b % kProducts, 3, 10, QLatin1Char('0'));
                spec.TmSStart = TimeAxis[start].TmSW;
                spec.TmSSlut = TimeAxis[start + 20].TmSW;
                spec.Antal = 1 + b % 5;
                for (int r = 0; r < kRowsPerCrop; ++r)
                    spec.RowTimes.push_back(TimeAxis[start + 2 * r].TmSW);
                p->AddBatch(spec);
            }
            tx.commit();
            Gnd.PlanLength = 52;
            p->WriteHeader();
            gOut = std::make_unique<test::TempDir>();
            return p;
        }();
    return *gPlan;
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

// Each report run in pairs with its floor.
test::PairedTimes gPdfTimes, gCsvTimes;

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
    test::RunInReplayedPairs(state, gPdfTimes, plan.Conn().handle(), program, cells);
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
// it ran replayed raw, then the same bytes written to a file.
void BM_PerBatchReportToCsv(benchmark::State &state)
{
    test::FixturePlan &plan = Plan();
    TUtskrifter form(plan.Conn(), std::make_shared<RecordingBackend>());
    const QString csv = gOut->file(QStringLiteral("bidrkalk.csv"));
    const std::string floorCsv = gOut->file(QStringLiteral("floor.csv")).toStdString();
    QByteArray bytes; // as the program wrote them
    QElapsedTimer timer;
    const auto program = [&] {
        timer.start();
        const GrossMarginReport r = CollectGrossMarginReport(form, GrossMarginKind::PerBatch);
        AddStep(state, "collect_ms", timer);
        WritePerBatchCsv(r, csv);
        AddStep(state, "csv_ms", timer);
    };
    test::RunInReplayedPairs(
        state, gCsvTimes, plan.Conn().handle(), program,
        [&] {
            if (!test::ReplaceFileRaw(floorCsv, bytes.constData(), std::size_t(bytes.size())))
                state.SkipWithError("no file");
        },
        [] {},
        [&](sqlite3 *) {
            if (bytes.isEmpty())
                bytes = QByteArray::fromStdString(test::ReadFileRaw(csv.toStdString()));
        });
    state.counters["bytes"] = QFile(csv).size();
}
BENCHMARK(BM_PerBatchReportToCsv)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();

// Each report beside its floor.
void PrintTable()
{
    test::PrintPairedHeader();
    test::PrintPairedLine("PerBatchReportToCsv", gCsvTimes, 2.0);
    test::PrintPairedLine("PerBatchReportToPdf", gPdfTimes, 2.0);
    if (gDocumentMB > 0)
        std::printf("%-32s %8.1f MB, goal under 100 MB\n", "PerBatchDocument", gDocumentMB);
}

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    return brumeo::test::RunProgramBenchmarks(argc, argv, [] {
        brumeo::PrintTable();
        brumeo::gPlan.reset();
        brumeo::gOut.reset();
    });
}
