// Feeds arbitrary bytes to the solver script reader: it must either read a
// script or refuse it with a ScriptError, never crash. Scripts that read
// are turned into their programme; small ones are solved and their report
// written, so odd numbers and shapes reach the solver and the report too.
// Seeds: seeds/solverscript (scripts the model export writes).
// The solver library's presolve leaks a few bytes on some inputs
// (presolve_dupmajor), which is not ours to fix and harmless in a one-shot
// program. That leak is suppressed below, so leak checking stays on for our
// own code both per input and at exit; -detect_leaks=0 alone would still let
// the check at exit fail the run.
#include "lp/solver/solverscript.h"
#include "lp/solver/solvermodel.h"
#include "lp/solver/solverreport.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace brumeo;

extern "C" const char *__lsan_default_suppressions()
{
    return "leak:presolve_dupmajor\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    SolverProblem problem;
    try {
        problem = BuildSolverProblem(ParseSolverScript(text));
    } catch (const ScriptError &e) {
        if (e.line() < 1)
            std::abort();
        return 0;
    }
    if (problem.variableCount() <= 20 && problem.rowCount() <= 20) {
        const SolverResult result = SolveProblem(problem);
        const std::string report = FormatSolverReport(result);
        const bool optimal = report.compare(3, 13, "OPTIMUM FOUND") == 0;
        if (optimal != (result.outcome == SolveOutcome::Optimal))
            std::abort();
    }
    return 0;
}
