// The gross-margin report per batch of the plan at the model's limits
// (tests/economy/bench/limitplan.h: 12000 batches of 480 crops and 250
// products with 601 price rows each), with each crop's batches together
// and in time order. Times the whole report as the
// menu starts it (reload, recomputation of every batch, collection, four
// passes) into a PDF file and into its CSV file, each in pairs with its
// floor (the order turned each pair, each run timed by the processor time
// it takes, the first included): the statements the report ran stepped
// raw on a copy of the plan, each prepared once and bound with the same
// values (test::RunInReplayedPairs), then the same figures worked out from
// the rows the replay left and written plainly (test::PlainPerBatchReport):
// the same pages written as PDF operators into a PDF file, checked to hold
// the program's texts at its places in its fonts page by page, or the same
// bytes written to a CSV file, checked to be the program's (at the limit
// and at 1000 batches, where what a run costs whatever its size shows).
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
#include "platform/text/clock.h"
#include "platform/text/codepage.h"
#include "platform/text/datetext.h"
#include "platform/text/formatsettings.h"
#include "print/core/printoutrows.h"
#include "print/core/utskrifter.h"
#include "print/economic/bidrkalkv.h"
#include "print/economic/grossmarginpages.h"
#include "print/economic/grossmarginrun.h"
#include "tests/economy/bench/limitplan.h"
#include "tests/print/bench/plainperbatchreport.h"
#include "tests/support/bench/openableplan.h"
#include "tests/support/benchfloor.h"
#include "tests/support/benchmain.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/heapinuse.h"
#include "tests/support/tempdir.h"

#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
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

// The plan at the model's limits (tests/economy/bench/limitplan.h), of the
// round's order, with Batches batches, planned over 400 periods so that
// every batch is in the report.
test::FixturePlan &Plan(int Batches = test::kLimitPlanBatches)
{
    gPlan.reset();
    const bool built = gOut && test::LimitBatches() == Batches;
    test::SetLimitBatches(Batches);
    if (built)
        return test::LimitPlan();
    if (!gOut)
        gOut = std::make_unique<test::TempDir>();
    test::FixturePlan &p = test::LimitPlan();
    Gnd.PlanLength = 400;
    test::RequireOpenablePlan(p, "of the per-batch report");
    return p;
}

double HeapInUse()
{
    return double(test::HeapBytesInUse());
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

// What the floor's pages take from the program besides the rows and the
// report settings (test::PlainPageSettings): the print form's margins and
// row height, the page header's texts as the form writes them, the titles
// and labels of the report r, the unit cell of its last pass as the report
// measures it (on a document of its own), the fuel cost of the empty area.
test::PlainPageSettings PageSettingsOf(test::FixturePlan &plan, TUtskrifter &printForm,
                                       const GrossMarginReport &r, const QString &H)
{
    test::PlainPageSettings s;
    TUtskrifter form(plan.Conn(), std::make_shared<RecordingBackend>());
    form.OpenVPEDoc(0, false);
    s.left = PortraitMargins.left;
    s.top = PortraitMargins.top;
    s.right = PortraitMargins.right;
    s.lineHeight = -form.LineHeight;
    s.number = MenuNumberOf(Printout::GrossMarginPerBatch);
    s.planLine = QStringLiteral("Produktionsplanering för ") + Gnd.Foretagsnamn.str().trimmed()
                 + QStringLiteral("   ") + TUtskrifter::PlanStartText() + QStringLiteral(" - ")
                 + TUtskrifter::PlanEndText();
    const FormatSettings &fs = CurrentFormatSettings();
    s.stamp = QStringLiteral("Utskrift: ") + DateToStr(Today(), fs) + QStringLiteral("   ")
              + Now().time().toString(fs.LongTimeFormat).left(5);
    s.version = (QStringLiteral("Version ") + Gnd.Version.str()).left(16);
    s.database = printForm.DatabaseFile ? printForm.DatabaseFile() : QString();
    s.title1 = PassTitle(r, H, true);
    s.title2 = PassTitle(r, H, false);
    const PlanTypeLabels labels = LabelsOf(r.Produktionstyp, r.ComparisonUnit);
    s.quantity1 = labels.Quantity1;
    s.quantity2 = labels.Quantity2;
    s.areaMargin = labels.AreaMargin;
    s.yield = labels.Yield;
    s.unit = labels.Unit;
    GrossMarginPages pages(form, s.number, [](int) {});
    const GrossMarginPages::UnitCellWidths unit =
        pages.WidenUnitCell(200 + 170 + 30 + 150 + 5 * 130 + 140 + 2 * 120 + 130 + 100);
    form.VPEngine1.CloseDoc();
    s.unitWidth = unit.unit;
    s.shift = unit.shift;
    s.produktionstyp = r.Produktionstyp;
    s.all = r.All;
    s.perProduct = r.PerProduct;
    s.emptyAreaFuel = r.EmptyAreaFuel;
    s.thousand = CharToCp1252(fs.ThousandSeparator);
    return s;
}

// The non-empty texts of a document page by page, where they stand and in
// which font.
test::PlainPageTexts TextsOf(const PrintDocument &doc)
{
    test::PlainPageTexts pages;
    for (const PrintPage &page : doc.pages) {
        pages.emplace_back();
        for (const PrintObject &o : page.objects)
            if (o.kind == PrintObjectKind::Text && !o.text.isEmpty())
                pages.back().push_back({o.text, o.rect.left, o.rect.top, true, o.Style().font.name,
                                        o.Style().font.size, o.Style().font.bold});
    }
    return pages;
}

std::string Described(const test::PlainPageText &t)
{
    return "\"" + t.text.toStdString() + "\" at " + std::to_string(t.left) + ","
           + std::to_string(t.top) + " in " + t.font.toStdString() + " " + std::to_string(t.size)
           + (t.bold ? " bold" : "");
}

// The floor's pages against the program's: the first text that differs in
// text, place or font (the print time's text aside, which may have turned
// a minute), or an empty text; and how many texts set smaller to fit their
// cells the two sides set one size apart (a text whose width lies at its
// cell's edge measures that little differently on the floor's device than
// on the program's).
struct PageComparison {
    std::string difference;
    int stepApart = 0;
};

PageComparison ComparePages(const test::PlainPageTexts &program, const test::PlainPageTexts &floor)
{
    PageComparison c;
    if (program.size() != floor.size()) {
        c.difference =
            "pages " + std::to_string(program.size()) + " and " + std::to_string(floor.size());
        return c;
    }
    constexpr double kStep = 0.92; // each smaller size of a text that does not fit
    for (std::size_t p = 0; p < program.size(); ++p) {
        const std::string page = "page " + std::to_string(p + 1) + ": ";
        if (program[p].size() != floor[p].size()) {
            c.difference = page + "texts " + std::to_string(program[p].size()) + " and "
                           + std::to_string(floor[p].size());
            return c;
        }
        for (std::size_t t = 0; t < program[p].size(); ++t) {
            const test::PlainPageText &a = program[p][t], &b = floor[p][t];
            const bool stamp = !b.placed && b.text.startsWith(QStringLiteral("Utskrift: "));
            const bool moved =
                b.placed && (std::abs(a.left - b.left) > 0.01 || std::abs(a.top - b.top) > 0.01);
            const double small = std::min(a.size, b.size), large = std::max(a.size, b.size);
            const bool stepApart = std::abs(small - large * kStep) < 1e-9
                                   || (small == MinReadableFontSize && large * kStep < small);
            c.stepApart += stepApart ? 1 : 0;
            const bool otherFont =
                a.font != b.font || a.bold != b.bold || (a.size != b.size && !stepApart);
            if ((!stamp && a.text != b.text) || moved || otherFont) {
                c.difference = page + Described(a) + " and " + Described(b);
                return c;
            }
        }
    }
    return c;
}

// The report to a recorded document, then into a PDF file as the
// preview's "save as PDF" does; the steps are timed one by one (collect
// holds the reloads and the recomputation of every batch). In pairs with
// its floor: the statements it ran replayed raw, then the same pages written
// from the rows the replay left (test::PlainPerBatchReport::Pdf), checked
// to hold the program's texts at the program's places in its fonts, page
// by page (ComparePages).
void BM_PerBatchReportToPdf(benchmark::State &state)
{
    test::FixturePlan &plan = Plan();
    auto recorder = std::make_shared<RecordingBackend>();
    TUtskrifter form(plan.Conn(), recorder);
    const QString title = QStringLiteral("per omgång");
    const QString pdf = gOut->file(QStringLiteral("bidrkalk.pdf"));
    const QString floorPdf = gOut->file(QStringLiteral("floor.pdf"));
    GrossMarginReport r;          // the program's last
    test::PlainPageTexts written; // as the program wrote them
    test::PlainPageTexts drawn;   // as the floor drew them, in its first run
    sqlite3 *copy = nullptr;      // the floor's copy of the plan
    test::PlainPageSettings page;
    test::PlainPerBatchReport plain(test::PlainReportSettingsOfPlan());
    QElapsedTimer timer;
    const auto program = [&] {
        timer.start();
        r = CollectGrossMarginReport(form, GrossMarginKind::PerBatch);
        AddStep(state, "collect_ms", timer);
        const double heapBefore = HeapInUse();
        WritePerBatchDocument(form, r, title, 0, true);
        AddStep(state, "document_ms", timer);
        const double objectBlocks = double(recorder->Document()->memory.Reserved());
        gDocumentMB = std::max(gDocumentMB, (HeapInUse() - heapBefore + objectBlocks) / 1e6);
        timer.restart();
        WritePdf(*recorder->Document(), pdf);
        AddStep(state, "pdf_ms", timer);
        form.VPEngine1.CloseDoc();
    };
    test::RunInReplayedPairs(
        state, test::PairedFigures()[test::LimitFigure("PerBatchReportToPdf")],
        plan.Conn().handle(), program,
        [&] {
            QElapsedTimer floorTimer;
            floorTimer.start();
            if (plain.Pdf(copy, page, floorPdf,
                          written.empty() || !drawn.empty() ? nullptr : &drawn)
                == 0)
                state.SkipWithError("the floor wrote no file");
            AddStep(state, "floor_pages_ms", floorTimer);
        },
        [] {},
        [&](sqlite3 *Copy) {
            copy = Copy;
            if (written.empty()) {
                written = TextsOf(*recorder->Document());
                page = PageSettingsOf(plan, form, r, title);
            }
        });
    const PageComparison compared = ComparePages(written, drawn);
    if (!compared.difference.empty())
        state.SkipWithError(
            ("the floor's pages are not the program's: " + compared.difference).c_str());
    state.counters["texts_a_size_apart"] = compared.stepApart;
    state.counters["pages"] = double(written.size());
    std::size_t texts = 0;
    for (const auto &p : drawn)
        texts += p.size();
    state.counters["floor_texts"] = double(texts);
    state.counters["document_MB"] = gDocumentMB;
    state.counters["pdf_MB"] = double(QFile(pdf).size()) / 1e6;
    state.counters["floor_pdf_MB"] = double(QFile(floorPdf).size()) / 1e6;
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

// The name of the CSV file's figure at a number of batches.
std::string CsvFigure(int Batches)
{
    const std::string name = "PerBatchReportToCsv";
    return Batches == test::kLimitPlanBatches ? name : name + "/" + std::to_string(Batches);
}

// The report into its CSV file, in pairs with its floor: the statements
// it ran replayed raw, then the same file written plainly from the rows the
// replay left (test::PlainPerBatchReport), checked to hold the program's
// bytes.
void BM_PerBatchReportToCsv(benchmark::State &state)
{
    const int batches = int(state.range(0));
    test::FixturePlan &plan = Plan(batches);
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
        state, test::PairedFigures()[test::LimitFigure(CsvFigure(batches))],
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
// At the limit, and at 1000 batches, where what each run costs whatever the
// plan's size shows.
BENCHMARK(BM_PerBatchReportToCsv)
    ->Arg(test::kLimitPlanBatches)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6)
    ->UseManualTime();

// Each report beside its floor.
void PrintTable()
{
    test::PrintPairedHeader();
    for (const std::string &name :
         {CsvFigure(test::kLimitPlanBatches), CsvFigure(1000), std::string("PerBatchReportToPdf")})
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
