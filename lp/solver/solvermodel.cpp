#include "lp/solver/solvermodel.h"

#include <ClpSimplex.hpp>
#include <ClpSolve.hpp>
#include <CoinError.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace brumeo {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

void AddRow(SolverProblem &p, const std::vector<ScriptTerm> &terms, const std::vector<int> &column,
            RowSense sense, double rhs)
{
    for (const ScriptTerm &t : terms) {
        p.index.push_back(column[static_cast<std::size_t>(t.variable)]);
        p.value.push_back(t.coefficient);
    }
    p.rowStart.push_back(static_cast<int>(p.index.size()));
    p.rowLower.push_back(sense == RowSense::LessEqual ? -kInfinity : rhs);
    p.rowUpper.push_back(sense == RowSense::GreaterEqual ? kInfinity : rhs);
}

void AddColumn(SolverProblem &p, const ScriptVariable &v, double objective)
{
    p.names.push_back(v.name);
    p.lower.push_back(v.lower);
    p.upper.push_back(v.upper);
    p.objective.push_back(objective);
}

SolverProblem BuildLinear(const SolverScript &script)
{
    SolverProblem p;
    p.sense = script.sense;
    std::vector<double> objective(script.variables.size(), 0.0);
    for (const ScriptTerm &t : script.objective)
        objective[static_cast<std::size_t>(t.variable)] = t.coefficient;
    std::vector<int> column(script.variables.size());
    const std::size_t n = script.variables.size();
    p.names.reserve(n);
    p.lower.reserve(n);
    p.upper.reserve(n);
    p.objective.reserve(n);
    for (std::size_t j = 0; j < n; ++j) {
        column[j] = static_cast<int>(j);
        AddColumn(p, script.variables[j], objective[j]);
    }
    // The matrix is built in place: every row's terms counted first.
    std::size_t terms = 0;
    for (const ScriptRow &row : script.rows)
        terms += row.terms.size();
    p.index.reserve(terms);
    p.value.reserve(terms);
    p.rowStart.reserve(script.rows.size() + 1);
    p.rowLower.reserve(script.rows.size());
    p.rowUpper.reserve(script.rows.size());
    for (const ScriptRow &row : script.rows)
        AddRow(p, row.terms, column, row.sense, row.rhs);
    return p;
}

// A script with "QCP n" states a quadratic programme through its optimality
// conditions rather than directly. Its layout:
//   - the objective (MIN) lists every variable once: first the V variables of
//     the programme, then one multiplier ("dual") variable per constraint row;
//     the objective itself is only a list of names and carries no meaning;
//   - rows 2 .. n-1 (V = n - 2 of them) are the optimality rows, row 1 + j
//     belonging to the j-th variable of the objective list. Row j reads
//         q_j x_j + sum_i a_ij y_i  >=  c_j
//     where y_i are multiplier variables and a_ij the coefficients of x_j in
//     the constraint rows;
//   - rows n onwards are the ordinary constraint rows, followed by the
//     bounds, exactly as in the linear model.
// These are the stationarity conditions of
//     maximise  sum_j ( c_j x_j - 1/2 q_j x_j^2 )
//     subject to the constraint rows and the bounds,
// because with multipliers y >= 0 for "<=" rows the condition on the
// gradient is  c_j - q_j x_j - sum_i a_ij y_i <= 0,  with equality where
// x_j > 0. So each optimality row yields its variable's diagonal quadratic
// coefficient q_j (the coefficient of x_j itself, 0 when x_j is absent) and
// its linear coefficient c_j (the right-hand side). The multiplier terms
// repeat what the constraint rows already say and are not needed: solving
// the reconstructed programme directly honours every constraint row, also
// rows whose multipliers the optimality rows leave out. The programme is
// concave (solvable) when every q_j is at least 0.
SolverProblem BuildQuadratic(const SolverScript &script)
{
    const std::size_t optimalityRows = static_cast<std::size_t>(script.qcpRow - 2);
    if (optimalityRows == 0)
        throw ScriptError(script.qcpLine, "QCP 2 leaves no optimality rows before the constraints");
    if (script.objective.size() < optimalityRows) {
        throw ScriptError(script.qcpLine, "QCP " + std::to_string(script.qcpRow) + " needs "
                                              + std::to_string(optimalityRows)
                                              + " variables in the objective, which names only "
                                              + std::to_string(script.objective.size()));
    }

    SolverProblem p;
    p.quadratic = true;
    p.sense = ObjectiveSense::Maximize;
    std::vector<int> column(script.variables.size(), -1);
    for (std::size_t j = 0; j < optimalityRows; ++j) {
        const int variable = script.objective[j].variable;
        column[static_cast<std::size_t>(variable)] = static_cast<int>(j);
        AddColumn(p, script.variables[static_cast<std::size_t>(variable)], 0.0);
    }
    p.quadraticTerms.assign(optimalityRows, 0.0);
    std::vector<bool> listed(script.variables.size(), false);
    for (const ScriptTerm &t : script.objective)
        listed[static_cast<std::size_t>(t.variable)] = true;

    for (std::size_t j = 0; j < optimalityRows; ++j) {
        const ScriptRow &row = script.rows[j];
        if (row.sense != RowSense::GreaterEqual)
            throw ScriptError(row.line,
                              "the optimality row of '" + p.names[j] + "' must be a >= row");
        for (const ScriptTerm &t : row.terms) {
            const int c = column[static_cast<std::size_t>(t.variable)];
            if (c == static_cast<int>(j)) {
                p.quadraticTerms[j] = t.coefficient;
            } else if (c >= 0) {
                throw ScriptError(row.line,
                                  "the optimality row of '" + p.names[j] + "' also holds '"
                                      + p.names[static_cast<std::size_t>(c)]
                                      + "'; only one quadratic term per variable can be solved");
            } else if (!listed[static_cast<std::size_t>(t.variable)]) {
                throw ScriptError(row.line,
                                  "'" + script.variables[static_cast<std::size_t>(t.variable)].name
                                      + "' in the optimality row of '" + p.names[j]
                                      + "' is not listed in the objective");
            }
        }
        if (p.quadraticTerms[j] < 0.0)
            throw ScriptError(row.line, "the quadratic term of '" + p.names[j]
                                            + "' is negative, which has no optimum to find");
        p.objective[j] = row.rhs;
    }

    // A variable that the constraint rows use but the objective does not
    // list has no optimality row (the storable-cuttings variables copied
    // from the linear model are such): it enters the programme linearly,
    // with no gain and no quadratic term. A multiplier variable (listed in
    // the objective after the optimality rows) has no place in a
    // constraint row.
    for (std::size_t i = optimalityRows; i < script.rows.size(); ++i) {
        const ScriptRow &row = script.rows[i];
        for (const ScriptTerm &t : row.terms) {
            const std::size_t v = static_cast<std::size_t>(t.variable);
            if (column[v] >= 0)
                continue;
            if (listed[v]) {
                throw ScriptError(row.line,
                                  "'" + script.variables[v].name
                                      + "' has no optimality row but stands in a constraint row");
            }
            column[v] = p.variableCount();
            AddColumn(p, script.variables[v], 0.0);
            p.quadraticTerms.push_back(0.0);
        }
        AddRow(p, row.terms, column, row.sense, row.rhs);
    }
    return p;
}

double ClpBound(double v)
{
    if (v == kInfinity)
        return COIN_DBL_MAX;
    if (v == -kInfinity)
        return -COIN_DBL_MAX;
    return v;
}

bool HasQuadraticPart(const SolverProblem &p)
{
    return std::any_of(p.quadraticTerms.begin(), p.quadraticTerms.end(),
                       [](double q) { return q != 0.0; });
}

bool IsBatchName(const std::string &name)
{
    return name.size() >= 3 && std::toupper(static_cast<unsigned char>(name[0])) == 'O'
           && std::toupper(static_cast<unsigned char>(name[1])) == 'M'
           && std::toupper(static_cast<unsigned char>(name[2])) == 'G';
}

// Loads the programme; the quadratic part only when withQuadratic is set
// (and the programme has one).
void LoadIntoClp(const SolverProblem &p, ClpSimplex &model, bool withQuadratic)
{
    const int n = p.variableCount();
    const int m = p.rowCount();
    // The rows turned into the solver's column order (each column's entries
    // by row), as it would turn them itself.
    std::vector<CoinBigIndex> colStart(static_cast<std::size_t>(n) + 1, 0);
    for (const int j : p.index)
        ++colStart[static_cast<std::size_t>(j) + 1];
    for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j)
        colStart[j + 1] += colStart[j];
    std::vector<int> rowIndex(p.index.size());
    std::vector<double> colValue(p.index.size());
    std::vector<CoinBigIndex> next(colStart.begin(), colStart.end() - 1);
    for (int i = 0; i < m; ++i)
        for (int k = p.rowStart[static_cast<std::size_t>(i)];
             k < p.rowStart[static_cast<std::size_t>(i) + 1]; ++k) {
            const CoinBigIndex at = next[static_cast<std::size_t>(p.index[std::size_t(k)])]++;
            rowIndex[static_cast<std::size_t>(at)] = i;
            colValue[static_cast<std::size_t>(at)] = p.value[static_cast<std::size_t>(k)];
        }

    auto clp = [](const std::vector<double> &v) {
        std::vector<double> out(v.size());
        std::transform(v.begin(), v.end(), out.begin(), ClpBound);
        return out;
    };
    const std::vector<double> lower = clp(p.lower), upper = clp(p.upper);
    const std::vector<double> rowLower = clp(p.rowLower), rowUpper = clp(p.rowUpper);

    // A quadratic programme goes to the solver as a minimisation of the
    // negated objective, which keeps its quadratic part convex.
    std::vector<double> objective = p.objective;
    const bool quadratic = withQuadratic && HasQuadraticPart(p);
    const bool negate = quadratic && p.sense == ObjectiveSense::Maximize;
    if (negate) {
        for (double &c : objective)
            c = -c;
    }
    model.loadProblem(n, m, colStart.data(), rowIndex.data(), colValue.data(), lower.data(),
                      upper.data(), objective.data(), rowLower.data(), rowUpper.data());
    model.setOptimizationDirection(p.sense == ObjectiveSense::Maximize && !negate ? -1.0 : 1.0);

    if (quadratic) {
        std::vector<CoinBigIndex> qStart{0};
        std::vector<int> qColumn;
        std::vector<double> qValue;
        for (int j = 0; j < n; ++j) {
            const double q = p.quadraticTerms[static_cast<std::size_t>(j)];
            if (q != 0.0) {
                qColumn.push_back(j);
                qValue.push_back(q);
            }
            qStart.push_back(static_cast<CoinBigIndex>(qColumn.size()));
        }
        model.loadQuadraticObjective(n, qStart.data(), qColumn.data(), qValue.data());
    }
}

// The solve of a loaded linear programme. When presolve alone finds that
// the rows and bounds leave no point (or that the objective has no limit)
// the solve stops there instead of going on to the simplex on the whole
// programme, which would only prove the same at far greater cost; the
// model then holds no basis.
struct LinearSolve {
    int status = 0; // 0 optimal, 1 infeasible, 2 unbounded, else not settled
    bool stoppedByPresolve = false;
};

LinearSolve SolveLoaded(ClpSimplex &model)
{
    ClpSolve options;
    options.setInfeasibleReturn(true);
    const bool stopped = model.initialSolve(options) < 0;
    return {model.status(), stopped && model.status() != 0};
}

// The solver's status of a linear programme: 0 optimal, 1 infeasible,
// 2 unbounded, anything else not settled.
LinearSolve SolveLinearProblem(const SolverProblem &p, ClpSimplex &model)
{
    model.setLogLevel(0);
    LoadIntoClp(p, model, false);
    return SolveLoaded(model);
}

int SolveLinear(const SolverProblem &p, ClpSimplex &model)
{
    return SolveLinearProblem(p, model).status;
}

// Whether the rows and bounds leave any point at all: a programme with a
// zero objective, which cannot be unbounded. The simplex may call an
// unbounded programme infeasible (its dual then has no solution either);
// this question has only the one answer.
SolveOutcome Feasibility(const SolverProblem &p)
{
    SolverProblem zero = p;
    std::fill(zero.objective.begin(), zero.objective.end(), 0.0);
    zero.quadraticTerms.clear();
    ClpSimplex model;
    switch (SolveLinear(zero, model)) {
    case 0:
        return SolveOutcome::Optimal;
    case 1:
        return SolveOutcome::Infeasible;
    default:
        return SolveOutcome::NotSolved;
    }
}

// A programme the solver did not find optimal, loaded in model: infeasible
// when no point satisfies the rows and bounds, otherwise unbounded (it has
// points but no optimum). The question is asked of the same model with a
// zero objective (as Feasibility asks it), so the programme is not built
// and loaded a second time.
SolveOutcome NoOptimumOutcome(ClpSimplex &model, bool stoppedByPresolve)
{
    for (int j = 0; j < model.numberColumns(); ++j)
        model.setObjectiveCoefficient(j, 0.0);
    // Every basis is dual feasible for a zero objective: the dual simplex
    // goes on from the basis the solve ended with. Without a basis (presolve
    // stopped the solve) presolve is asked first: on a zero objective it
    // can only find that no point satisfies the rows and bounds.
    if (stoppedByPresolve)
        SolveLoaded(model);
    else
        model.dual();
    switch (model.status()) {
    case 0:
        return SolveOutcome::Unbounded;
    case 1:
        return SolveOutcome::Infeasible;
    default:
        return SolveOutcome::NotSolved;
    }
}

// The quadratic methods take for granted that the programme has an optimum:
// on an unbounded one they were seen to report huge values as optimal, or to
// stop on an internal check. So a quadratic programme is first checked with
// two linear programmes:
//  - feasibility: the rows and bounds with a zero objective;
//  - a direction of unlimited gain: d with the rows' homogeneous form
//    (A d <= 0 for "<=" rows, >= 0 for ">=", = 0 for "="), d_j >= 0 where x_j
//    has a lower bound, <= 0 where it has an upper bound, d_j = 0 where x_j has
//    a quadratic term, |d_j| <= 1. Along such a d the concave objective
//    grows by c'd per step without end; with c'd = 0 at most it is bounded.
SolveOutcome CheckQuadraticHasOptimum(const SolverProblem &p)
{
    const SolveOutcome feasible = Feasibility(p);
    if (feasible != SolveOutcome::Optimal)
        return feasible;

    SolverProblem direction = p;
    direction.quadraticTerms.clear();
    for (std::size_t j = 0; j < p.lower.size(); ++j) {
        const bool fixedByTerm = p.quadraticTerms[j] > 0.0;
        direction.lower[j] = std::isinf(p.lower[j]) && !fixedByTerm ? -1.0 : 0.0;
        direction.upper[j] = std::isinf(p.upper[j]) && !fixedByTerm ? 1.0 : 0.0;
    }
    for (std::size_t i = 0; i < p.rowLower.size(); ++i) {
        direction.rowLower[i] = std::isinf(p.rowLower[i]) ? -kInfinity : 0.0;
        direction.rowUpper[i] = std::isinf(p.rowUpper[i]) ? kInfinity : 0.0;
    }
    ClpSimplex recession;
    if (SolveLinear(direction, recession) != 0)
        return SolveOutcome::NotSolved;
    const double gain = p.sense == ObjectiveSense::Maximize ? recession.objectiveValue()
                                                            : -recession.objectiveValue();
    return gain > 1e-9 ? SolveOutcome::Unbounded : SolveOutcome::Optimal;
}

// The objective in maximising form, h(x) = s c'x - 1/2 sum q_j x_j^2 with
// s = 1 for a maximisation and -1 for a minimisation, and its gradient.
double MaximisingObjective(const SolverProblem &p, const double *x)
{
    const double s = p.sense == ObjectiveSense::Maximize ? 1.0 : -1.0;
    double h = 0.0;
    for (int j = 0; j < p.variableCount(); ++j) {
        const std::size_t k = static_cast<std::size_t>(j);
        h += s * p.objective[k] * x[j] - 0.5 * p.quadraticTerms[k] * x[j] * x[j];
    }
    return h;
}

bool Within(double value, double lower, double upper)
{
    const double tolerance =
        1e-6
        * std::max({1.0, std::fabs(value), std::isinf(lower) ? 0.0 : std::fabs(lower),
                    std::isinf(upper) ? 0.0 : std::fabs(upper)});
    return value >= lower - tolerance && value <= upper + tolerance;
}

// Whether x is the optimum of the quadratic programme, checked afresh
// rather than taken from the method that found it. x must satisfy the
// rows and bounds, and, the objective h being concave, x is optimal
// exactly when no feasible y gains along the gradient g of h at x:
// max g'y over the feasible set equals g'x. That maximum is a linear
// programme, solved by the simplex.
bool IsVerifiedOptimum(const SolverProblem &p, const double *x)
{
    const int n = p.variableCount();
    for (int j = 0; j < n; ++j) {
        const std::size_t k = static_cast<std::size_t>(j);
        if (!std::isfinite(x[j]) || !Within(x[j], p.lower[k], p.upper[k]))
            return false;
    }
    for (int i = 0; i < p.rowCount(); ++i) {
        double activity = 0.0;
        for (int k = p.rowStart[static_cast<std::size_t>(i)];
             k < p.rowStart[static_cast<std::size_t>(i) + 1]; ++k)
            activity +=
                p.value[static_cast<std::size_t>(k)] * x[p.index[static_cast<std::size_t>(k)]];
        if (!Within(activity, p.rowLower[static_cast<std::size_t>(i)],
                    p.rowUpper[static_cast<std::size_t>(i)]))
            return false;
    }

    const double s = p.sense == ObjectiveSense::Maximize ? 1.0 : -1.0;
    SolverProblem gradient = p;
    gradient.quadraticTerms.clear();
    gradient.sense = ObjectiveSense::Maximize;
    double atX = 0.0, scale = std::fabs(MaximisingObjective(p, x));
    for (int j = 0; j < n; ++j) {
        const std::size_t k = static_cast<std::size_t>(j);
        gradient.objective[k] = s * p.objective[k] - p.quadraticTerms[k] * x[j];
        atX += gradient.objective[k] * x[j];
        scale += std::fabs(gradient.objective[k] * x[j]);
    }
    ClpSimplex model;
    if (SolveLinear(gradient, model) != 0)
        return false;
    return model.objectiveValue() - atX <= 1e-7 * std::max(1.0, scale);
}

// The primal quadratic simplex, continuing from the model's current point,
// with an iteration limit that ends a run which does not settle.
void QuadraticPrimal(const SolverProblem &p, ClpSimplex &model, bool fromCurrent)
{
    model.setMaximumIterations(100 * (p.variableCount() + p.rowCount()) + 10000);
    model.primal(fromCurrent ? 1 : 0);
}

// The interior-point method reaches the neighbourhood of the optimum in a
// few dozen steps whatever the size; the primal quadratic simplex then
// finishes from that point to the exact optimum (values on their bounds,
// reduced costs of the final basis). Only called for a programme that has
// an optimum (CheckQuadraticHasOptimum).
bool BarrierThenPrimal(const SolverProblem &p, ClpSimplex &model, int &iterations)
{
    model.setLogLevel(0);
    LoadIntoClp(p, model, true);
    ClpSolve options;
    options.setSolveType(ClpSolve::useBarrier);
    options.setPresolveType(ClpSolve::presolveOff);
    model.initialSolve(options);
    iterations += model.numberIterations();
    if (model.status() != 0)
        return false;
    QuadraticPrimal(p, model, true);
    iterations += model.numberIterations();
    return model.status() == 0;
}

// The outcome and, for an optimum, the variables, read from a solved model.
void ReadSolution(const SolverProblem &p, const ClpSimplex &model, SolverResult &result)
{
    // Reduced costs are given as what a unit increase costs the
    // objective: the solver's d_j for a minimisation, -d_j for a
    // maximisation. The quadratic programme was handed over negated.
    const bool maximised = model.optimizationDirection() < 0.0;
    const double *x = model.getColSolution();
    const double *d = model.getReducedCost();
    result.objectiveValue = model.getObjValue();
    if (HasQuadraticPart(p) && p.sense == ObjectiveSense::Maximize)
        result.objectiveValue = -result.objectiveValue;

    std::vector<SolvedVariable> others;
    for (int j = 0; j < p.variableCount(); ++j) {
        // The solver's own infinity in a value means it did not settle.
        if (!std::isfinite(x[j]) || !std::isfinite(d[j]) || std::fabs(x[j]) >= 1e29) {
            result.outcome = SolveOutcome::NotSolved;
            result.variables.clear();
            return;
        }
        SolvedVariable v{p.names[static_cast<std::size_t>(j)], x[j], maximised ? -d[j] : d[j]};
        (IsBatchName(v.name) ? result.variables : others).push_back(std::move(v));
    }
    result.variables.insert(result.variables.end(), std::make_move_iterator(others.begin()),
                            std::make_move_iterator(others.end()));
    result.outcome = SolveOutcome::Optimal;
}

void SolveLinearProgramme(const SolverProblem &p, SolverResult &result)
{
    ClpSimplex model;
    const LinearSolve solve = SolveLinearProblem(p, model);
    const int status = solve.status;
    result.iterations = model.numberIterations();
    if (status == 0)
        ReadSolution(p, model, result);
    else if (status == 1 || status == 2)
        result.outcome = NoOptimumOutcome(model, solve.stoppedByPresolve);
    else
        result.outcome = SolveOutcome::NotSolved;
}

// A quadratic programme is reported optimal only at a point that passes
// IsVerifiedOptimum. The fast way (interior point, then the simplex from
// its point) is tried first; when its point fails the check, the primal
// quadratic simplex from scratch, continued twice more from where it
// stopped (it was seen to stop short of the optimum); when every point
// fails, the programme is reported not solved.
void SolveQuadraticProgramme(const SolverProblem &p, SolverResult &result)
{
    result.outcome = CheckQuadraticHasOptimum(p);
    if (result.outcome != SolveOutcome::Optimal)
        return;
    {
        ClpSimplex model;
        if (BarrierThenPrimal(p, model, result.iterations)
            && IsVerifiedOptimum(p, model.getColSolution())) {
            ReadSolution(p, model, result);
            return;
        }
    }
    ClpSimplex model;
    model.setLogLevel(0);
    LoadIntoClp(p, model, true);
    for (int attempt = 0; attempt < 3; ++attempt) {
        QuadraticPrimal(p, model, attempt > 0);
        result.iterations += model.numberIterations();
        if (model.status() == 0 && IsVerifiedOptimum(p, model.getColSolution())) {
            ReadSolution(p, model, result);
            return;
        }
    }
    result.outcome = SolveOutcome::NotSolved;
}

} // namespace

SolverProblem BuildSolverProblem(const SolverScript &script)
{
    return script.qcpRow > 0 ? BuildQuadratic(script) : BuildLinear(script);
}

SolverResult SolveProblem(const SolverProblem &p)
{
    SolverResult result;
    result.quadratic = p.quadratic;
    result.rowCount = p.rowCount();
    result.variableCount = p.variableCount();
    try {
        if (HasQuadraticPart(p))
            SolveQuadraticProgramme(p, result);
        else
            SolveLinearProgramme(p, result);
    } catch (const CoinError &) {
        result.outcome = SolveOutcome::NotSolved;
    }
    if (result.outcome != SolveOutcome::Optimal)
        result.variables.clear();
    return result;
}

} // namespace brumeo
