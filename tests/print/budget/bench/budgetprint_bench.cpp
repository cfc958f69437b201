// The budget printouts, the labour and fuel charts, the key figures and the
// price analysis of the plan at the model's limits (12000 batches, 110
// houses, 1501 periods), each as its menu starts it: the budget refresh
// and the gross-margin run the printout needs included, the document
// written on the recording backend. Each beside its floor: the same
// database work done raw (every batch's row and rows read and its results
// written, the budget rows written one prepared update each) and the same
// number of texts written as raw PDF text operators. Every figure is the
// mean of its runs, the first included; the table at the end prints each
// beside its floor and the 3 s the printouts should stay under.
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "platform/printengine/recordingbackend.h"
#include "print/budget/budgetprintouts.h"
#include "print/budget/fuelchart.h"
#include "print/budget/keyfigures.h"
#include "print/budget/labourchart.h"
#include "print/budget/priceanalysis.h"
#include "print/core/utskrifter.h"
#include "tests/economy/bench/limitplan.h"
#include "tests/support/benchfloor.h"
#include "tests/support/benchmain.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace brumeo {
namespace {

// Text objects each printout wrote in its last run, for its floor.
std::map<std::string, int> gTexts;

test::FixturePlan &Plan()
{
    test::FixturePlan &p = test::LimitBudgetPlan();
    // The printouts start from the stored plan with the budget out of date.
    SetCalcFlag(kBudgetMatrixDue);
    p.WriteHeader();
    return p;
}

void Printout(benchmark::State &state, const char *name,
              const std::function<void(TUtskrifter &)> &start)
{
    test::FixturePlan &plan = Plan();
    auto recorder = std::make_shared<RecordingBackend>();
    TUtskrifter form(plan.Conn(), recorder);
    for (auto _ : state) {
        start(form);
        state.PauseTiming();
        if (form.VPEngine1.IsOpen())
            form.VPEngine1.CloseDoc();
        SetCalcFlag(kBudgetMatrixDue);
        plan.WriteHeader();
        state.ResumeTiming();
    }
    gTexts[name] = recorder->Document() ? int(recorder->Texts().size()) : 0;
    state.counters["pages"] = recorder->PageCount();
    state.counters["texts"] = gTexts[name];
}

void BM_OperatingBudget(benchmark::State &state)
{
    Printout(state, "OperatingBudget", [](TUtskrifter &form) {
        Operatingbudget(form, Gnd.BudAckumulerad, 0, true);
    });
}
BENCHMARK(BM_OperatingBudget)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_LiquidityBudget(benchmark::State &state)
{
    Printout(state, "LiquidityBudget", [](TUtskrifter &form) {
        Likvidbudget(form, QStringLiteral("per omgång"), false, true, false, 0, true);
    });
}
BENCHMARK(BM_LiquidityBudget)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_LabourChart(benchmark::State &state)
{
    Printout(state, "LabourChart", [](TUtskrifter &form) {
        ReloadPlanAndOutdatedBudget();
        ArbetsPlot(form, 0, true);
    });
}
BENCHMARK(BM_LabourChart)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_FuelChart(benchmark::State &state)
{
    Printout(state, "FuelChart", [](TUtskrifter &form) {
        RefreshFuelAxis();
        BranslePlot(form, 0, true, true);
    });
}
BENCHMARK(BM_FuelChart)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_KeyFigures(benchmark::State &state)
{
    Printout(state, "KeyFigures", [](TUtskrifter &form) {
        ReloadPlanAndOutdatedBudget();
        SkrivNyckelTal(form, 0, true);
    });
}
BENCHMARK(BM_KeyFigures)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PriceAnalysis(benchmark::State &state)
{
    Printout(state, "PriceAnalysis", [](TUtskrifter &form) {
        ReloadPlanAndOutdatedBudget();
        SkrivPrisAnalys(form, 0, true);
    });
}
BENCHMARK(BM_PriceAnalysis)->Unit(benchmark::kMillisecond)->Iterations(2);

// The floor's database work: every batch read and written raw (the
// gross-margin run or the budget's pass over the batches, each with its
// crop and prices), the chart of accounts and budget rows read, and every
// budget row and budget period written by one prepared update.
class RawFloor {
public:
    RawFloor()
        : db_(Plan().Conn().handle()), batches_(db_, test::RawOmgRecnums(db_)),
          rows_(db_, Gnd.BudStart, Gnd.BudEnd)
    {}

    void Run(int texts)
    {
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(batches_.Run(true) + rows_.Run());
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        test::RawPdfText text({});
        for (int t = 0; t < texts; ++t) {
            if (t % 840 == 0)
                text.EndPage(); // 60 lines of 14 texts a page
            text.Cell(150 + t % 14 * 130, t % 60 * 45, t);
        }
        text.EndPage();
        benchmark::DoNotOptimize(text.Written());
    }

private:
    sqlite3 *db_;
    test::RawBatchPass batches_;
    test::RawBudgetRows rows_;
};

void BM_Floor(benchmark::State &state, const char *printout)
{
    RawFloor floor;
    for (auto _ : state)
        floor.Run(gTexts[printout]);
}
BENCHMARK_CAPTURE(BM_Floor, OperatingBudget, "OperatingBudget")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_Floor, LiquidityBudget, "LiquidityBudget")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_Floor, LabourChart, "LabourChart")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Floor, FuelChart, "FuelChart")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Floor, KeyFigures, "KeyFigures")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Floor, PriceAnalysis, "PriceAnalysis")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void PrintTable(const test::FloorReporter &reporter)
{
    std::printf("\n%-18s %10s %10s %7s %8s\n", "printout", "time ms", "floor ms", "ratio",
                "target");
    for (const auto &[name, texts] : gTexts) {
        const auto t = reporter.ms.find("BM_" + name);
        const auto floor = reporter.ms.find("BM_Floor/" + name);
        if (t != reporter.ms.end() && floor != reporter.ms.end() && floor->second > 0)
            std::printf("%-18s %10.1f %10.1f %7.2f %8s\n", name.c_str(), t->second,
                        floor->second, t->second / floor->second, "3000");
    }
}

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    brumeo::test::FloorReporter reporter;
    return brumeo::test::RunProgramBenchmarks(
        argc, argv,
        [&] {
            brumeo::PrintTable(reporter);
            brumeo::test::FreeLimitPlan();
        },
        &reporter);
}
