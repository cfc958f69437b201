// The budget printouts, the labour and fuel charts, the key figures and the
// price analysis of the plan at the model's limits (12000 batches, 110
// houses, 1501 periods, 250 products), each as its menu starts it: the
// budget refresh and the gross-margin run the printout needs included, the
// document written on the recording backend. Each beside its floor: the
// same database work done raw (every batch's row and rows read and its
// results written, the budget rows written one prepared update each) and
// the same number of texts written as raw PDF text operators; the two run
// in pairs, the first included. The table at the end prints each beside
// its floor and the 3 s the printouts should stay under.
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "print/budget/budgetprintouts.h"
#include "print/budget/fuelchart.h"
#include "print/budget/keyfigures.h"
#include "print/budget/labourchart.h"
#include "print/budget/priceanalysis.h"
#include "print/core/utskrifter.h"
#include "tests/economy/bench/limitplan.h"
#include "tests/print/bench/printoutpairs.h"
#include "tests/support/benchfloor.h"
#include "tests/support/benchmain.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>

namespace brumeo {
namespace {

test::FixturePlan &Plan()
{
    test::FixturePlan &p = test::LimitBudgetPlan();
    // The printouts start from the stored plan with the budget out of date.
    SetCalcFlag(kBudgetMatrixDue);
    p.WriteHeader();
    return p;
}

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
        benchmark::DoNotOptimize(test::RawPdfTexts(texts));
    }

private:
    sqlite3 *db_;
    test::RawBatchPass batches_;
    test::RawBudgetRows rows_;
};

// The printout in pairs with its floor.
void Printout(benchmark::State &state, const char *name,
              const std::function<void(TUtskrifter &)> &start)
{
    test::FixturePlan &plan = Plan();
    RawFloor floor;
    test::PrintoutInPairs(
        state, name, plan, start, [&](int texts, const PrintDocument *) { floor.Run(texts); },
        [&] {
            SetCalcFlag(kBudgetMatrixDue);
            plan.WriteHeader();
        });
}

void BM_OperatingBudget(benchmark::State &state)
{
    Printout(state, "OperatingBudget",
             [](TUtskrifter &form) { Operatingbudget(form, Gnd.BudAckumulerad, 0, true); });
}
BENCHMARK(BM_OperatingBudget)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();

void BM_LiquidityBudget(benchmark::State &state)
{
    Printout(state, "LiquidityBudget", [](TUtskrifter &form) {
        Likvidbudget(form, QStringLiteral("per omgång"), false, true, false, 0, true);
    });
}
BENCHMARK(BM_LiquidityBudget)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();

void BM_LabourChart(benchmark::State &state)
{
    Printout(state, "LabourChart", [](TUtskrifter &form) {
        ReloadPlanAndOutdatedBudget();
        ArbetsPlot(form, 0, true);
    });
}
BENCHMARK(BM_LabourChart)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();

void BM_FuelChart(benchmark::State &state)
{
    Printout(state, "FuelChart", [](TUtskrifter &form) {
        RefreshFuelAxis();
        BranslePlot(form, 0, true, true);
    });
}
BENCHMARK(BM_FuelChart)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();

void BM_KeyFigures(benchmark::State &state)
{
    Printout(state, "KeyFigures", [](TUtskrifter &form) {
        ReloadPlanAndOutdatedBudget();
        SkrivNyckelTal(form, 0, true);
    });
}
BENCHMARK(BM_KeyFigures)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();

void BM_PriceAnalysis(benchmark::State &state)
{
    Printout(state, "PriceAnalysis", [](TUtskrifter &form) {
        ReloadPlanAndOutdatedBudget();
        SkrivPrisAnalys(form, 0, true);
    });
}
BENCHMARK(BM_PriceAnalysis)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    return brumeo::test::RunProgramBenchmarks(argc, argv, [] {
        brumeo::test::PrintEveryPairedFigure(0);
        std::printf("(target of each: under 3000 ms)\n");
        brumeo::test::FreeLimitPlan();
    });
}
