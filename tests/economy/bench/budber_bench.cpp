// The budget over the plan at the model's limits (limitplan.h), after a
// gross-margin run, beside its floor: the same database work in plain
// SQLite (every batch's row and rows, crop and prices read, the chart of
// accounts and the budget rows read, the budget rows written one prepared
// update per account and month and the budget's periods of the time axis
// one each, as the budget stores them) and the plan header written raw,
// the two run in pairs (the first included). The table at the end of the
// economic benchmarks prints them side by side.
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

// The budget, in pairs with its floor: in one transaction, then the
// header file.
void BM_BudBer(benchmark::State &state)
{
    test::FixturePlan &p = test::LimitBudgetPlan();
    DataModule3->LoadOmgNames();
    std::vector<int> recnums;
    for (const int i : CurrentGroupBatches())
        recnums.push_back(BatchList[i].Recnum);
    sqlite3 *db = p.Conn().handle();
    test::RawBatchPass batches(db, std::move(recnums));
    test::RawBudgetRows rows(db, Gnd.BudStart, Gnd.BudEnd);
    const QByteArray header = EncodePlanHeader(Gnd);
    const std::string headerPath = (p.HeaderPath() + QStringLiteral(".floor")).toStdString();
    bool built = true;
    test::RunInPairs(
        state, test::PairedFigures()["BudBer"],
        [&] { built = BudgetCalc(test::LimitCalc()).BudBer() && built; },
        [&] {
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            benchmark::DoNotOptimize(batches.Run(false) + rows.Run());
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            if (!test::ReplaceFileRaw(headerPath, header.constData(), std::size_t(header.size())))
                state.SkipWithError("the header was not written");
        });
    if (!built)
        state.SkipWithError("the budget was refused");
    state.counters["months"] = test::LimitCalc().Budget.MonthCount;
    state.counters["accounts"] = test::LimitCalc().Budget.BudAccountCount;
    state.counters["rows"] = static_cast<double>(rows.Count());
    state.counters["periods"] = static_cast<double>(rows.Periods());
}
BENCHMARK(BM_BudBer)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();

} // namespace
} // namespace brumeo
