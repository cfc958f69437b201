// The budget printouts, the labour and fuel charts, the key figures and the
// price analysis of the plan at the model's limits (12000 batches, 110
// houses, 1501 periods, 250 products), each as its menu starts it: the
// budget refresh and the gross-margin run the printout needs included, the
// document written on the recording backend. Each beside its floor: the
// statements the printout runs (those of the budget and of every
// gross-margin pass it makes) stepped raw on a copy of the plan, each
// prepared once and bound with the same values, and the same number of
// texts written as raw PDF text operators; the two run in pairs, the first
// included. The table at the end prints each beside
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
#include "tests/support/bench/openableplan.h"
#include "tests/support/benchfloor.h"
#include "tests/support/benchmain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

namespace brumeo {
namespace {

test::FixturePlan &Plan()
{
    test::FixturePlan &p = test::LimitBudgetPlan();
    // The printouts start from the stored plan with the budget out of date.
    SetCalcFlag(kBudgetMatrixDue);
    test::RequireOpenablePlan(p, "of the budget printouts");
    return p;
}

// The printout in pairs with its floor: the statements it ran (the budget
// refresh and the gross-margin passes it runs included) replayed raw, then
// its texts as raw PDF text operators.
void Printout(benchmark::State &state, const char *name,
              const std::function<void(TUtskrifter &)> &start)
{
    test::FixturePlan &plan = Plan();
    test::PrintoutInPairs(
        state, name, plan, start,
        [](int texts, const PrintDocument *) {
            benchmark::DoNotOptimize(test::RawPdfTexts(texts));
        },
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
