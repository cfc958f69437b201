// The gross-margin run over the plan at the model's limits
// (limitplan.h). Times the plan loader's full load of the same plan (the
// floor the run is read beside), a run that stores every batch's results,
// and a run over the unchanged plan, which stores nothing; both with the
// area planning done, so that every batch is poured into its houses.
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "economy/calc/gmcalc.h"
#include "tests/economy/bench/limitplan.h"
#include "tests/support/benchmain.h"

#include <benchmark/benchmark.h>

namespace brumeo {
namespace {

void BM_LoaderFullLoad(benchmark::State &state)
{
    test::LimitPlan();
    for (auto _ : state)
        DataModule3->ReadAccessData();
    if (TimeAxisCount() != test::kLimitPeriods || Gnd.GN[kGNHouses].N != test::kLimitHouses)
        state.SkipWithError("the plan did not load completely");
}
BENCHMARK(BM_LoaderFullLoad)->Unit(benchmark::kMillisecond)->MinTime(2);

// Every batch read with its crop, rows and prices, as the run reads them.
void BM_LoaderReadEveryBatch(benchmark::State &state)
{
    test::LimitPlan();
    DataModule3->LoadOmgNames();
    for (auto _ : state)
        for (const int i : CurrentGroupBatches())
            DataModule3->ReadOmgR(BatchList[i].Rnum);
}
BENCHMARK(BM_LoaderReadEveryBatch)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_InKalkStoringEveryBatch(benchmark::State &state)
{
    test::FixturePlan &p = test::LimitPlan();
    for (auto _ : state) {
        state.PauseTiming();
        p.Conn().execute(QStringLiteral("UPDATE Omg SET TB = NULL"));
        state.ResumeTiming();
        TGMCalc1(test::LimitCalc()).InKalk(true);
    }
    state.counters["batches"] = BatchCount;
    state.counters["SumAntal"] = Gnd.SumAntal;
}
BENCHMARK(BM_InKalkStoringEveryBatch)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_InKalkOverTheUnchangedPlan(benchmark::State &state)
{
    test::LimitPlan();
    TGMCalc1(test::LimitCalc()).InKalk(true);
    for (auto _ : state)
        TGMCalc1(test::LimitCalc()).InKalk(true);
}
BENCHMARK(BM_InKalkOverTheUnchangedPlan)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    return brumeo::test::RunProgramBenchmarks(argc, argv, [] { brumeo::test::FreeLimitPlan(); });
}
