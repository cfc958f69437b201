// The budget over the plan at the model's limits (limitplan.h), after a
// gross-margin run, beside its floor: the statements a run of the budget
// ran (its pass over the batches, the chart of accounts and budget rows
// read, the budget rows and periods written) stepped raw on a copy of the
// plan, each prepared once and bound with the same values, in one
// transaction that is committed, and the plan header written raw; the two
// run in pairs (the first included). The table at the end of the economic
// benchmarks prints them side by side.
#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "economy/calc/budgetcalc.h"
#include "tests/economy/bench/limitplan.h"
#include "tests/support/benchfloor.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace brumeo {
namespace {

// The budget, in pairs with its floor.
void BM_BudBer(benchmark::State &state)
{
    test::FixturePlan &p = test::LimitBudgetPlan();
    const QByteArray header = EncodePlanHeader(Gnd);
    const std::string headerPath = (p.HeaderPath() + QStringLiteral(".floor")).toStdString();
    bool built = true;
    test::RunInReplayedPairs(
        state, test::PairedFigures()[test::LimitFigure("BudBer")], p.Conn().handle(),
        [&] { built = BudgetCalc(test::LimitCalc()).BudBer() && built; },
        [&] {
            if (!test::ReplaceFileRaw(headerPath, header.constData(), std::size_t(header.size())))
                state.SkipWithError("the header was not written");
        });
    if (!built)
        state.SkipWithError("the budget was refused");
    state.counters["months"] = test::LimitCalc().Budget.MonthCount;
    state.counters["accounts"] = test::LimitCalc().Budget.BudAccountCount;
}
BENCHMARK(BM_BudBer)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();

} // namespace
} // namespace brumeo
