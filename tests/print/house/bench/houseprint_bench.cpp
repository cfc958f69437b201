// The house printouts, the area plan chart and the area tables of the plan
// at the model's limits (12000 batches, 110 houses, 1501 periods), each as
// its menu starts it, the gross-margin run included, and printed (a PDF
// file as the printer gets it), in pairs with its floor (printbench.h):
// the statements it runs stepped raw with the sqlite3 API, then the same
// texts, lines and frames of its pages written into a PDF file the plain
// way; the area plan chart, whose line-drawing characters are painted,
// painted with QPainter into a PDF writer, a font and a text at a time.
// First runs are included; the table at the end gives each side's
// processor time, the ratio pair by pair and the 5 s the printouts should
// stay under.
#include "core/db/maindatamodule.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "print/core/utskrifter.h"
#include "print/house/areachart.h"
#include "print/house/areatables.h"
#include "print/house/houseprint.h"
#include "tests/economy/bench/limitplan.h"
#include "tests/support/benchmain.h"
#include "tests/support/printbench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

namespace brumeo {
namespace {

test::PairTable gTable;

void HousePrintout(benchmark::State &state, const char *name,
                   const std::function<void(TUtskrifter &)> &start)
{
    test::PrintoutPairs(state, gTable, name, 5000, test::LimitPlan(), start);
}

// The chosen house over the plan's screen periods, printed.
HousePrintoutCall WholeRange(bool ShowOmg)
{
    const int first = PlanStartIndex;
    const int last = std::min(first + int(Gnd.ScreenPeriods), TimeAxisCount());
    return {TimeAxis[first].TmSW, TimeAxis[last].TmSW, 1, 1, false, true, ShowOmg};
}

void BM_HouseBatches(benchmark::State &state)
{
    HousePrintout(state, "HouseBatches", [](TUtskrifter &form) {
        PrintHouseUse(form, MastData->Calc(), WholeRange(true));
    });
}
BENCHMARK(BM_HouseBatches)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_HouseFreeArea(benchmark::State &state)
{
    HousePrintout(state, "HouseFreeArea", [](TUtskrifter &form) {
        PrintHouseUse(form, MastData->Calc(), WholeRange(false));
    });
}
BENCHMARK(BM_HouseFreeArea)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_AreaPlan(benchmark::State &state)
{
    HousePrintout(state, "AreaPlan",
                  [](TUtskrifter &form) { PlottaHusGraf(form, MastData->Calc(), 1, 1, false); });
}
BENCHMARK(BM_AreaPlan)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_FreeAreas(benchmark::State &state)
{
    HousePrintout(state, "FreeAreas", [](TUtskrifter &form) { DispYta(form, 1, false); });
}
BENCHMARK(BM_FreeAreas)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_AreaNeed(benchmark::State &state)
{
    HousePrintout(state, "AreaNeed",
                  [](TUtskrifter &form) { UsedYta(form, 1, false, true, false, false); });
}
BENCHMARK(BM_AreaNeed)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    return brumeo::test::RunProgramBenchmarks(argc, argv, [] {
        brumeo::gTable.Print();
        brumeo::test::FreeLimitPlan();
    });
}
