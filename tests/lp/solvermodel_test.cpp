#include "lp/solver/solvermodel.h"

#include "tests/lp/generatedmodel.h"
#include "tests/lp/solverfixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

namespace brumeo {
namespace {

SolverResult Solve(const std::string &text)
{
    return SolveProblem(BuildSolverProblem(ParseSolverScript(text)));
}

std::map<std::string, SolvedVariable> ByName(const SolverResult &r)
{
    std::map<std::string, SolvedVariable> out;
    for (const SolvedVariable &v : r.variables)
        out[v.name] = v;
    return out;
}

constexpr double kTol = 1e-7;

struct Expected {
    double value;
    std::optional<double> reducedCost; // unset where it is not unique
};

struct ModelCase {
    const char *what;
    const char *text;
    SolveOutcome outcome;
    double objective;
    std::map<std::string, Expected> variables;
};

class SmallModels : public ::testing::TestWithParam<ModelCase> {};

TEST_P(SmallModels, GiveTheHandComputedOptimum)
{
    const ModelCase &c = GetParam();
    const SolverResult r = Solve(c.text);
    ASSERT_EQ(r.outcome, c.outcome) << c.what;
    if (c.outcome != SolveOutcome::Optimal) {
        EXPECT_TRUE(r.variables.empty());
        return;
    }
    EXPECT_NEAR(r.objectiveValue, c.objective, kTol) << c.what;
    const auto got = ByName(r);
    for (const auto &[name, e] : c.variables) {
        ASSERT_TRUE(got.count(name)) << c.what << ": " << name;
        EXPECT_NEAR(got.at(name).value, e.value, kTol) << c.what << ": " << name;
        if (e.reducedCost) {
            EXPECT_NEAR(got.at(name).reducedCost, *e.reducedCost, kTol) << c.what << ": " << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmallModels,
    ::testing::Values(
        // max 3x + 2y, x + y <= 4, x + 2y <= 6: vertex (4, 0)? No: (2, 2)
        // gives 10, (4, 0) gives 12; y is worth 2 but costs 3 of x's
        // capacity: reduced cost of y = 3 - 2 = 1.
        ModelCase{"plain maximum",
                  "MAX 3 x + 2 y\nSUBJECT TO\nx + y <= 4\nx + 2 y <= 6\nEND\nGO\n",
                  SolveOutcome::Optimal,
                  12.0,
                  {{"x", {4, 0}}, {"y", {0, 1}}}},
        // The same with x fixed at 1 by equal bounds: y = 2.5 from the
        // second row, its first row slack; x's reduced cost 3 - 1 = 2 is
        // reported negative (a unit more would gain).
        ModelCase{"fixed by equal SLB and SUB",
                  "MAX 3 x + 2 y\nSUBJECT TO\nx + y <= 4\nx + 2 y <= 6\nEND\n"
                  "SLB x 1\nSUB x 1\nGO\n",
                  SolveOutcome::Optimal,
                  8.0,
                  {{"x", {1, -2}}, {"y", {2.5, 0}}}},
        // Degenerate vertex: three rows meet at (2, 2). The duals are not
        // unique there; the values, the objective and z's reduced cost are.
        ModelCase{"degenerate vertex",
                  "MAX x + y - z\nSUBJECT TO\nx + y <= 4\nx - y <= 0\n-1 x + y <= 0\n"
                  "x + y + z >= 1\nEND\nGO\n",
                  SolveOutcome::Optimal,
                  4.0,
                  {{"x", {2, {}}}, {"y", {2, {}}}, {"z", {0, 1}}}},
        // Minimisation: min 2x + 3y, x + y >= 4, x <= 3: x = 3 (its bound),
        // y = 1, dual 3, reduced cost of x 2 - 3 = -1.
        ModelCase{"minimisation",
                  "MIN 2 x + 3 y\nSUBJECT TO\nx + y >= 4\nEND\nSUB x 3\nGO\n",
                  SolveOutcome::Optimal,
                  9.0,
                  {{"x", {3, -1}}, {"y", {1, 0}}}},
        // Equality row and a negative lower bound.
        ModelCase{"equality and negative bound",
                  "MAX - x + y\nSUBJECT TO\nx + y = 2\nEND\nSLB x -3\nGO\n",
                  SolveOutcome::Optimal,
                  8.0,
                  {{"x", {-3, {}}}, {"y", {5, 0}}}},
        ModelCase{"infeasible rows",
                  "MAX x + y\nSUBJECT TO\nx + y >= 5\nEND\nSUB x 1\nSUB y 1\nGO\n",
                  SolveOutcome::Infeasible,
                  0,
                  {}},
        ModelCase{"bounds that cross",
                  "MAX x\nEND\nSLB x 2\nSUB x 1\nGO\n",
                  SolveOutcome::Infeasible,
                  0,
                  {}},
        ModelCase{"unbounded",
                  "MAX x + y\nSUBJECT TO\nx - y <= 1\nEND\nGO\n",
                  SolveOutcome::Unbounded,
                  0,
                  {}},
        // The simplex calls this one infeasible: the batch is held by its
        // row and bound, the spill variable has no limit at all.
        ModelCase{"unbounded beside a bounded batch",
                  "MAX OMG1 + Pz2\nSUBJECT TO\n9 OMG1 <= 479.3\nEND\nSUB OMG1 84.3\nGO\n",
                  SolveOutcome::Unbounded,
                  0,
                  {}},
        // Infeasible in a way that no row read against the bounds alone
        // shows, so the simplex proves it: the second and third rows added
        // ask y >= 6, which the last cannot hold with x and z non-negative.
        ModelCase{"infeasible only to the simplex",
                  "MAX x + y\nSUBJECT TO\nx + y + z >= 4\nx - y + z >= 3\n2 y - x - z >= 3\n"
                  "x + y + z <= 5\nEND\nGO\n",
                  SolveOutcome::Infeasible,
                  0,
                  {}},
        // Infeasible and open in a direction at once: infeasible wins.
        ModelCase{"infeasible with an open direction",
                  "MAX x + y\nSUBJECT TO\nx >= 5\nEND\nSUB x 1\nGO\n",
                  SolveOutcome::Infeasible,
                  0,
                  {}},
        ModelCase{"no rows, only bounds",
                  "MAX 2 x\nEND\nSUB x 7\nGO\n",
                  SolveOutcome::Optimal,
                  14.0,
                  {{"x", {7, -2}}}},
        ModelCase{"empty model", "MAX\nEND\nGO\n", SolveOutcome::Optimal, 0.0, {}},
        // The quadratic script of a one-row model: max 2x - x² with
        // x <= 0.5 gives x = 0.5 with gradient 1: held by a row, the row's
        // multiplier takes it; held by its bound, the reduced cost does.
        ModelCase{"quadratic held by a row",
                  "MIN x + R2\nSUBJECT TO\n 2.00 x + 1 R2 > 2.0000\n x <= 0.5\nEND\nQCP 3\nGO\n",
                  SolveOutcome::Optimal,
                  0.75,
                  {{"x", {0.5, 0}}}},
        ModelCase{"quadratic held by a bound",
                  "MIN x + R2\nSUBJECT TO\n 2.00 x + 1 R2 > 2.0000\n x <= 4\nEND\nSUB x 0.5\n"
                  "QCP 3\nGO\n",
                  SolveOutcome::Optimal,
                  0.75,
                  {{"x", {0.5, -1}}}},
        // Without constraint rows the QCP row lies just past the last row:
        // max 3x - x² (q = 2) has its optimum at x = 1.5.
        ModelCase{"quadratic without constraint rows",
                  "MIN x\nSUBJECT TO\n 2 x > 3\nEND\nQCP 3\nGO\n",
                  SolveOutcome::Optimal,
                  2.25,
                  {{"x", {1.5, 0}}}},
        // A variable without a quadratic term, gaining without limit along
        // a direction the rows leave open, makes the programme unbounded,
        // also when all variables lack quadratic terms.
        ModelCase{"quadratic unbounded",
                  "MIN x + y + R2\nSUBJECT TO\n 2 x + R2 > 3\n 0.00 y - R2 > 1\n x - y <= 4\nEND\n"
                  "QCP 4\nGO\n",
                  SolveOutcome::Unbounded,
                  0,
                  {}},
        ModelCase{"quadratic without quadratic terms, unbounded",
                  "MIN x + R2\nSUBJECT TO\n R2 > 3\n x >= 1\nEND\nQCP 3\nGO\n",
                  SolveOutcome::Unbounded,
                  0,
                  {}},
        // The same direction closed by a bound: y = 7, x = 1.5.
        ModelCase{"quadratic bounded by a bound",
                  "MIN x + y + R2\nSUBJECT TO\n 2 x + R2 > 3\n 0.00 y - R2 > 1\n x - y <= 4\nEND\n"
                  "SUB y 7\nQCP 4\nGO\n",
                  SolveOutcome::Optimal,
                  4.5 - 2.25 + 7,
                  {{"x", {1.5, 0}}, {"y", {7, -1}}}},
        // A variable the rows use but the objective does not list (a
        // storable-cuttings variable copied from the linear model) enters
        // linearly with no gain: max 2x - x^2 with x + STBv1 <= 0.5 and
        // STBv1 >= 0.2 gives x = 0.3.
        ModelCase{"quadratic with a variable without optimality row",
                  "MIN x + R2\nSUBJECT TO\n 2.00 x + 1 R2 > 2.0000\n x + STBv1 <= 0.5\nEND\n"
                  "SLB STBv1 0.2\nQCP 3\nGO\n",
                  SolveOutcome::Optimal,
                  0.6 - 0.09,
                  {{"x", {0.3, 0}}, {"STBv1", {0.2, {}}}}},
        ModelCase{"quadratic infeasible",
                  "MIN x + R2\nSUBJECT TO\n 2.00 x + 1 R2 > 2.0000\n x >= 3\nEND\nSUB x 1\n"
                  "QCP 3\nGO\n",
                  SolveOutcome::Infeasible,
                  0,
                  {}}),
    [](const ::testing::TestParamInfo<ModelCase> &info) {
        return test::CaseName(info.param.what);
    });

TEST(SolverModel, ExportedLinearScriptSolvesAsWorkedOut)
{
    const SolverResult r = Solve(test::ExportedLinearScript());
    ASSERT_EQ(r.outcome, SolveOutcome::Optimal);
    EXPECT_FALSE(r.quadratic);
    EXPECT_NEAR(r.objectiveValue, 4352.5, 1e-6);
    const auto v = ByName(r);
    const std::map<std::string, Expected> expected{
        {"OMG1", {1, 72.5}}, {"OMG2", {30, 0}}, {"OMG3", {0, 20}}, {"OMG4", {24, 0}},
        {"OMG5", {0, {}}},   {"Pa1", {50, 0}},  {"Pa2", {0, 1.5}}, {"STBv1", {0, {}}}};
    for (const auto &[name, e] : expected) {
        EXPECT_NEAR(v.at(name).value, e.value, 1e-6) << name;
        if (e.reducedCost) {
            EXPECT_NEAR(v.at(name).reducedCost, *e.reducedCost, 1e-6) << name;
        }
    }
}

TEST(SolverModel, ExportedQuadraticScriptSolvesAsWorkedOut)
{
    const SolverScript script = ParseSolverScript(test::ExportedQuadraticScript());
    const SolverProblem p = BuildSolverProblem(script);
    // The reconstruction: the programme's own variables only, their
    // diagonal terms and linear terms from the optimality rows, the two
    // constraint rows after the QCP row.
    EXPECT_EQ(p.names, (std::vector<std::string>{"OMG1", "OMG2", "OMG3", "Pa1"}));
    EXPECT_EQ(p.quadraticTerms, (std::vector<double>{0.25, 1.0, 0.5, 0.0}));
    EXPECT_EQ(p.objective, (std::vector<double>{1.25, 3.0, 2.5, -0.0015}));
    EXPECT_EQ(p.rowCount(), 2);
    EXPECT_EQ(p.upper[1], 1.5);

    const SolverResult r = SolveProblem(p);
    ASSERT_EQ(r.outcome, SolveOutcome::Optimal);
    EXPECT_TRUE(r.quadratic);
    EXPECT_NEAR(r.objectiveValue, 11.6175, 1e-6);
    const auto v = ByName(r);
    EXPECT_NEAR(v.at("OMG1").value, 2.0, 1e-6);
    EXPECT_NEAR(v.at("OMG2").value, 1.5, 1e-6);
    EXPECT_NEAR(v.at("OMG3").value, 5.0, 1e-6);
    EXPECT_NEAR(v.at("Pa1").value, 5.0, 1e-6);
    EXPECT_NEAR(v.at("OMG1").reducedCost, 0.0, 1e-6);
    EXPECT_NEAR(v.at("OMG2").reducedCost, -0.75, 1e-6);
    EXPECT_EQ(v.count("R2"), 0u); // multipliers are not variables of the programme
}

TEST(SolverModel, BatchVariablesAreListedFirst)
{
    const SolverResult r = Solve("MAX - 1 Pb1 + 2 OMG7 - 1 STBv1 + 3 OMG2\nSUBJECT TO\n"
                                 "OMG7 + OMG2 <= 4\nPb1 + STBv1 >= 1\nEND\nGO\n");
    ASSERT_EQ(r.outcome, SolveOutcome::Optimal);
    std::vector<std::string> names;
    for (const SolvedVariable &v : r.variables)
        names.push_back(v.name);
    EXPECT_EQ(names, (std::vector<std::string>{"OMG7", "OMG2", "Pb1", "STBv1"}));
}

TEST(SolverModel, ExportSizedModelSolvesWithinItsRows)
{
    const SolverScript script = ParseSolverScript(test::GeneratedLinearScript(1000, 400));
    const SolverProblem p = BuildSolverProblem(script);
    EXPECT_EQ(p.variableCount(), 1400);
    EXPECT_EQ(p.rowCount(), 1200);
    const SolverResult r = SolveProblem(p);
    ASSERT_EQ(r.outcome, SolveOutcome::Optimal);
    ASSERT_EQ(r.variables.size(), 1400u);
    EXPECT_EQ(r.variables[999].name, "OMG1000");
    // The solution keeps every row and bound.
    std::vector<double> x(p.names.size());
    for (std::size_t j = 0; j < p.names.size(); ++j) {
        const auto at = std::find_if(r.variables.begin(), r.variables.end(),
                                     [&](const SolvedVariable &v) { return v.name == p.names[j]; });
        x[j] = at->value;
        EXPECT_GE(x[j], p.lower[j] - 1e-6);
        EXPECT_LE(x[j], p.upper[j] + 1e-6);
    }
    for (int i = 0; i < p.rowCount(); ++i) {
        double activity = 0;
        for (int k = p.rowStart[static_cast<std::size_t>(i)];
             k < p.rowStart[static_cast<std::size_t>(i) + 1]; ++k)
            activity += p.value[static_cast<std::size_t>(k)]
                        * x[static_cast<std::size_t>(p.index[static_cast<std::size_t>(k)])];
        EXPECT_LE(activity, p.rowUpper[static_cast<std::size_t>(i)] + 1e-6) << "row " << i + 2;
    }
}

TEST(SolverModel, QuadraticScriptOfAGeneratedModelReconstructsItsProgramme)
{
    // Optimality rows of many terms run over several lines; every batch
    // gets q = 2B = 0.02 and c = 2BC + A = 1.4, every spill variable
    // c = -0.0015; the rows and bounds are those of the linear script.
    const std::string linearText = test::GeneratedLinearScript(60, 40);
    const SolverProblem linear = BuildSolverProblem(ParseSolverScript(linearText));
    const SolverProblem p =
        BuildSolverProblem(ParseSolverScript(test::QuadraticScriptFrom(linearText, 0.01, 20)));
    ASSERT_EQ(p.names, linear.names);
    for (std::size_t j = 0; j < p.names.size(); ++j) {
        const bool batch = j < 60;
        EXPECT_DOUBLE_EQ(p.quadraticTerms[j], batch ? 0.02 : 0.0) << p.names[j];
        EXPECT_DOUBLE_EQ(p.objective[j], batch ? 1.4 : -0.0015) << p.names[j];
    }
    EXPECT_EQ(p.value, linear.value);
    EXPECT_EQ(p.rowUpper, linear.rowUpper);
    EXPECT_EQ(p.upper, linear.upper);
    EXPECT_EQ(p.lower, linear.lower);

    const SolverResult r = SolveProblem(p);
    ASSERT_EQ(r.outcome, SolveOutcome::Optimal);
    // Unconstrained, each batch would settle at 1.4 / 0.02 = 70, above
    // every upper bound (40 to 48): the shared rows hold some below.
    int belowBound = 0;
    for (std::size_t j = 0; j < 60; ++j) {
        EXPECT_LE(r.variables[j].value, p.upper[j] + 1e-6);
        belowBound += r.variables[j].value < p.upper[j] - 1e-6;
    }
    EXPECT_GT(belowBound, 0);
}

// How much a feasible point could still gain: with h the objective in
// maximising form and g its gradient at x, no feasible y has
// h(y) > h(x) + max g'y - g'x. Worked out with the linear programme
// max g'y, whose solutions the hand-computed cases above vouch for.
double OptimalityGap(const SolverProblem &p, const std::vector<double> &x)
{
    SolverProblem gradient = p;
    gradient.quadratic = false;
    gradient.quadraticTerms.clear();
    gradient.sense = ObjectiveSense::Maximize;
    const double s = p.sense == ObjectiveSense::Maximize ? 1.0 : -1.0;
    double atX = 0.0;
    for (std::size_t j = 0; j < x.size(); ++j) {
        gradient.objective[j] = s * p.objective[j] - p.quadraticTerms[j] * x[j];
        atX += gradient.objective[j] * x[j];
    }
    const SolverResult r = SolveProblem(gradient);
    EXPECT_EQ(r.outcome, SolveOutcome::Optimal);
    return r.objectiveValue - atX;
}

// A script of export shape (45 variables) on which the primal quadratic
// simplex alone stops at a point that can still gain about 7e-4 along the
// objective's gradient.
TEST(SolverModel, QuadraticOptimumIsOnlyReportedWhereNothingCanBeGained)
{
    std::ifstream file(std::filesystem::path(BRUMEO_SOURCE_DIR) / "tests" / "lp" / "data"
                           / "quadratic_primal_stops_short.ltx",
                       std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(text.empty());
    const SolverProblem p = BuildSolverProblem(ParseSolverScript(text));
    const SolverResult r = SolveProblem(p);
    ASSERT_EQ(r.outcome, SolveOutcome::Optimal);
    const auto byName = ByName(r);
    std::vector<double> x;
    double objective = 0.0;
    for (std::size_t j = 0; j < p.names.size(); ++j) {
        x.push_back(byName.at(p.names[j]).value);
        objective += p.objective[j] * x[j] - 0.5 * p.quadraticTerms[j] * x[j] * x[j];
    }
    EXPECT_NEAR(r.objectiveValue, objective, 1e-7 * std::fabs(objective));
    EXPECT_LT(OptimalityGap(p, x), 1e-6);
}

struct BadQuadratic {
    const char *what;
    const char *text;
    int line;
    const char *message;
};

class QuadraticErrors : public ::testing::TestWithParam<BadQuadratic> {};

TEST_P(QuadraticErrors, AreReportedWithTheirLine)
{
    const BadQuadratic &c = GetParam();
    const SolverScript script = ParseSolverScript(c.text);
    try {
        BuildSolverProblem(script);
        FAIL() << c.what;
    } catch (const ScriptError &e) {
        EXPECT_EQ(e.line(), c.line) << c.what << ": " << e.what();
        EXPECT_NE(e.reason().find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuadraticErrors,
    ::testing::Values(BadQuadratic{"coupled variables",
                                   "MIN x + y + R4\nSUBJECT TO\n2 x + 1 y > 1\n2 y > 1\n"
                                   "x + y <= 1\nEND\nQCP 4\n",
                                   3, "also holds 'y'"},
                      BadQuadratic{"negative quadratic term",
                                   "MIN x + R3\nSUBJECT TO\n -2 x + R3 > 1\nx <= 1\nEND\nQCP 3\n",
                                   3, "negative"},
                      BadQuadratic{"optimality row with <=",
                                   "MIN x + R3\nSUBJECT TO\n 2 x + R3 < 1\nx <= 1\nEND\nQCP 3\n", 3,
                                   "must be a >= row"},
                      BadQuadratic{"multiplier in a constraint row",
                                   "MIN x + R3\nSUBJECT TO\n 2 x + R3 > 1\nx + R3 <= 1\n"
                                   "END\nQCP 3\n",
                                   4, "'R3' has no optimality row"},
                      BadQuadratic{"multiplier not in the objective",
                                   "MIN x + R3\nSUBJECT TO\n 2 x + R4 > 1\n"
                                   "x <= 1\nEND\nQCP 3\n",
                                   3, "'R4' in the optimality row of 'x' is not listed"},
                      BadQuadratic{"no optimality rows", "MIN x\nSUBJECT TO\nx <= 1\nEND\nQCP 2\n",
                                   5, "no optimality rows"},
                      BadQuadratic{"more optimality rows than variables",
                                   "MIN x\nSUBJECT TO\n2 x > 1\n2 x > 1\n"
                                   "x <= 1\nEND\nQCP 4\n",
                                   7, "names only 1"}),
    [](const ::testing::TestParamInfo<BadQuadratic> &info) {
        return test::CaseName(info.param.what);
    });

} // namespace
} // namespace brumeo
