// Solving a model of export size: 1000 batch variables over 400 periods
// with a labour row, a total-area row (with its spill variable) and a
// spill-limit row per period, as a linear script and as the quadratic
// script written beside it. Each run covers what the solver program does:
// reading the script, solving, writing the report text. (The program's
// main is in lpexport_bench.cpp.)
#include "lp/solver/solverreport.h"
#include "lp/solver/solverscript.h"
#include "tests/lp/generatedmodel.h"

#include <benchmark/benchmark.h>

namespace brumeo {
namespace {

void SolveScript(benchmark::State &state, const std::string &text)
{
    for (auto _ : state) {
        const SolverResult result = SolveProblem(BuildSolverProblem(ParseSolverScript(text)));
        if (result.outcome != SolveOutcome::Optimal)
            state.SkipWithError("the generated model did not solve to an optimum");
        benchmark::DoNotOptimize(FormatSolverReport(result));
    }
    state.counters["script_MB"] = static_cast<double>(text.size()) / 1e6;
}

void BM_SolveExportSizedModel(benchmark::State &state)
{
    SolveScript(state, test::GeneratedLinearScript(1000, 400));
}
BENCHMARK(BM_SolveExportSizedModel)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ParseExportSizedScript(benchmark::State &state)
{
    const std::string text = test::GeneratedLinearScript(1000, 400);
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseSolverScript(text).rows.size());
}
BENCHMARK(BM_ParseExportSizedScript)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each batch drawn towards 20 thousand plants with weight 0.01.
void BM_SolveExportSizedQuadraticModel(benchmark::State &state)
{
    SolveScript(state, test::QuadraticScriptFrom(test::GeneratedLinearScript(1000, 400), 0.01, 20));
}
BENCHMARK(BM_SolveExportSizedQuadraticModel)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace brumeo
