#pragma once

#include "lp/solver/solverscript.h"

#include <string>
#include <vector>

namespace brumeo {

// The programme a script asks to solve, in row form:
//   optimise  sum_j objective[j] x_j  - 1/2 sum_j quadratic[j] x_j^2   (maximising)
//             sum_j objective[j] x_j  + 1/2 sum_j quadratic[j] x_j^2   (minimising)
//   subject to rowLower[i] <= sum_k value[k] x_index[k] <= rowUpper[i]
//              (k from rowStart[i] to rowStart[i+1]-1), lower <= x <= upper.
// quadratic is empty for a linear programme; infinite bounds are infinities.
struct SolverProblem {
    bool quadratic = false; // the script stated a quadratic programme (QCP)
    ObjectiveSense sense = ObjectiveSense::Maximize;
    std::vector<std::string> names;
    std::vector<double> lower;
    std::vector<double> upper;
    std::vector<double> objective;
    std::vector<double> quadraticTerms; // diagonal, one per variable, or empty
    std::vector<int> rowStart{0};
    std::vector<int> index;
    std::vector<double> value;
    std::vector<double> rowLower;
    std::vector<double> rowUpper;

    int variableCount() const { return static_cast<int>(names.size()); }
    int rowCount() const { return static_cast<int>(rowLower.size()); }
};

enum class SolveOutcome { Optimal, Infeasible, Unbounded, NotSolved };

struct SolvedVariable {
    std::string name;
    double value = 0.0;
    // What a unit increase of the variable costs the objective at the
    // optimum (0 for a variable strictly between its bounds).
    double reducedCost = 0.0;
};

struct SolverResult {
    SolveOutcome outcome = SolveOutcome::NotSolved;
    bool quadratic = false;
    double objectiveValue = 0.0;
    int iterations = 0;
    int rowCount = 0;
    int variableCount = 0;
    // Batch variables (names beginning "OMG") first, each group in model
    // order. Empty unless the outcome is Optimal.
    std::vector<SolvedVariable> variables;
};

// Turns a parsed script into the programme to solve. A script with a QCP
// line is reconstructed into its quadratic programme (see the source).
// Throws ScriptError when the script's optimality rows do not describe a
// programme that can be solved.
SolverProblem BuildSolverProblem(const SolverScript &script);

// Solves the programme. Never throws for solver trouble: that is reported
// as SolveOutcome::NotSolved.
SolverResult SolveProblem(const SolverProblem &problem);

} // namespace brumeo
