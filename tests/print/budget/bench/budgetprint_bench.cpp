// The budget printouts, the labour and fuel charts, the key figures and the
// price analysis of the plan at the model's limits (12000 batches, 110
// houses, 1501 periods), each as its menu starts it, the budget refresh
// and the gross-margin run the printout needs included (the stored plan
// with its budget out of date), and printed (a PDF file as the printer
// gets it), in pairs with its floor (printbench.h): the statements it runs
// stepped raw with the sqlite3 API, then the same texts, lines and frames
// of its pages written into a PDF file the plain way (painted with
// QPainter into a PDF writer where the program paints). First runs are
// included; the table at the end gives each side's processor time, the
// ratio pair by pair and the 3 s the printouts should stay under.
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
#include "tests/support/benchmain.h"
#include "tests/support/printbench.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace brumeo {
namespace {

test::PairTable gTable;

// The printout started from the stored plan with the budget out of date.
void Printout(benchmark::State &state, const char *name,
              const std::function<void(TUtskrifter &)> &start)
{
    test::FixturePlan &plan = test::LimitBudgetPlan();
    test::FreeLimitCalc(); // the printouts compute with the program's own state
    test::PrintoutPairs(state, gTable, name, 3000, plan, [&](TUtskrifter &form) {
        SetCalcFlag(kBudgetMatrixDue);
        plan.WriteHeader();
        start(form);
    });
}

void BM_OperatingBudget(benchmark::State &state)
{
    Printout(state, "OperatingBudget",
             [](TUtskrifter &form) { Operatingbudget(form, Gnd.BudAckumulerad, 1, false); });
}
BENCHMARK(BM_OperatingBudget)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_LiquidityBudget(benchmark::State &state)
{
    Printout(state, "LiquidityBudget", [](TUtskrifter &form) {
        Likvidbudget(form, QStringLiteral("per omgång"), false, true, false, 1, false);
    });
}
BENCHMARK(BM_LiquidityBudget)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_LabourChart(benchmark::State &state)
{
    Printout(state, "LabourChart", [](TUtskrifter &form) {
        ReloadPlanAndOutdatedBudget();
        ArbetsPlot(form, 1, false);
    });
}
BENCHMARK(BM_LabourChart)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_FuelChart(benchmark::State &state)
{
    Printout(state, "FuelChart", [](TUtskrifter &form) {
        RefreshFuelAxis();
        BranslePlot(form, 1, false, true);
    });
}
BENCHMARK(BM_FuelChart)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_KeyFigures(benchmark::State &state)
{
    Printout(state, "KeyFigures", [](TUtskrifter &form) {
        ReloadPlanAndOutdatedBudget();
        SkrivNyckelTal(form, 1, false);
    });
}
BENCHMARK(BM_KeyFigures)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_PriceAnalysis(benchmark::State &state)
{
    Printout(state, "PriceAnalysis", [](TUtskrifter &form) {
        ReloadPlanAndOutdatedBudget();
        SkrivPrisAnalys(form, 1, false);
    });
}
BENCHMARK(BM_PriceAnalysis)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    return brumeo::test::RunProgramBenchmarks(argc, argv, [] {
        brumeo::gTable.Print();
        brumeo::test::FreeLimitPlan();
    });
}
