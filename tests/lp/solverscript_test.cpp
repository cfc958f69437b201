/*
 * Checks that ParseSolverScript turns solver script text into a SolverScript. That result holds
 * the objective sense and terms, the constraint rows with their relations and right-hand sides,
 * the variable bounds, and the GO, DIVERT and QCP settings. Two helpers let expectations name
 * variables instead of indexes. The two exported layouts come from fixtures, and short inline
 * scripts cover the looser forms of the language. A parameterised suite checks that each malformed
 * script throws ScriptError, and that the error carries the expected line number and a fragment of
 * the reason in both reason() and what().
 */
#include "lp/solver/solverscript.h"

#include "tests/lp/solverfixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace brumeo {
namespace {

using test::CrLfLines;

// The terms of a row or the objective by variable name.
std::map<std::string, double> Terms(const SolverScript &s, const std::vector<ScriptTerm> &terms)
{
    // Keyed by name, so the comparison ignores term order. If a name occurred twice in the list,
    // the later coefficient would replace the earlier one here, so summing repeats has to happen
    // in the parser.
    std::map<std::string, double> out;
    for (const ScriptTerm &t : terms)
        out[s.variables[static_cast<std::size_t>(t.variable)].name] = t.coefficient;
    return out;
}

// Linear search by exact, case-sensitive name; the first match wins.
const ScriptVariable &Var(const SolverScript &s, const std::string &name)
{
    for (const ScriptVariable &v : s.variables) {
        if (v.name == name)
            return v;
    }
    // Throwing here makes gtest report the test as failed with the missing name, instead of going
    // on with no variable.
    throw std::runtime_error("no variable " + name);
}

TEST(SolverScript, ReadsTheExportedLinearLayout)
{
    const SolverScript s = ParseSolverScript(test::ExportedLinearScript());

    EXPECT_TRUE(s.hasModel);
    EXPECT_EQ(s.sense, ObjectiveSense::Maximize);
    EXPECT_TRUE(s.solveRequested);
    EXPECT_EQ(s.divertFile, "WINLINDO.OUT");
    // The linear layout expects 0 here, while the quadratic layout below expects 6.
    EXPECT_EQ(s.qcpRow, 0);

    // Variables in order of first appearance: batches before the others.
    std::vector<std::string> names;
    for (const ScriptVariable &v : s.variables)
        names.push_back(v.name);
    // The first batch variables in this list are OMG1 to OMG5, followed by Pa1, Pa2 and STBv1.
    EXPECT_EQ(names, (std::vector<std::string>{"OMG1", "OMG2", "OMG3", "OMG4", "OMG5", "Pa1", "Pa2",
                                               "STBv1"}));

    // The objective across its continuation lines, signs set apart from
    // the numbers, a zero margin written as " - 0.00".
    EXPECT_EQ(Terms(s, s.objective), (std::map<std::string, double>{{"OMG1", -12.5},
                                                                    {"OMG2", 100.0},
                                                                    {"OMG3", 80.0},
                                                                    {"OMG4", 60.0},
                                                                    {"OMG5", -0.0},
                                                                    {"Pa1", -1.5},
                                                                    {"Pa2", -1.5}}));

    // ASSERT rather than EXPECT, because the checks below index rows up to 10.
    ASSERT_EQ(s.rows.size(), 11u);
    // A labour row continued on the next line.
    EXPECT_EQ(s.rows[0].line, 9);
    EXPECT_EQ(Terms(s, s.rows[0].terms),
              (std::map<std::string, double>{{"OMG1", 2}, {"OMG2", 3}, {"OMG3", 1}, {"OMG4", 4}}));
    EXPECT_EQ(s.rows[0].sense, RowSense::LessEqual);
    EXPECT_EQ(s.rows[0].rhs, 400.0);
    // The spill term at the end of a total-area row.
    EXPECT_EQ(Terms(s, s.rows[3].terms).at("Pa2"), -1.0);
    // Sales minimum in general notation.
    EXPECT_EQ(s.rows[6].sense, RowSense::GreaterEqual);
    // Compared exactly, so the parser must produce the same double as the literal 12.4.
    EXPECT_EQ(s.rows[6].rhs, 12.4);
    // Cuttings balance: a negative coefficient after a single blank and
    // the relation written ">=0".
    EXPECT_EQ(Terms(s, s.rows[8].terms),
              (std::map<std::string, double>{{"OMG4", 1000}, {"OMG5", -2000}, {"STBv1", -1}}));
    EXPECT_EQ(s.rows[8].sense, RowSense::GreaterEqual);
    EXPECT_EQ(s.rows[8].rhs, 0.0);
    // Storage row: "<=" joined to its right-hand side.
    EXPECT_EQ(s.rows[10].sense, RowSense::LessEqual);
    EXPECT_EQ(s.rows[10].rhs, 0.0);

    // Bounds: fixed by equal SLB and SUB, single bounds, defaults.
    EXPECT_EQ(Var(s, "OMG1").lower, 1.0);
    EXPECT_EQ(Var(s, "OMG1").upper, 1.0);
    EXPECT_EQ(Var(s, "OMG2").lower, 2.0);
    // A variable given only an SLB keeps an infinite upper bound.
    EXPECT_TRUE(std::isinf(Var(s, "OMG2").upper));
    EXPECT_EQ(Var(s, "OMG3").upper, 5.0);
    EXPECT_EQ(Var(s, "OMG5").upper, 0.0);
    // With no SLB, the lower bound defaults to 0.
    EXPECT_EQ(Var(s, "OMG4").lower, 0.0);
    EXPECT_TRUE(std::isinf(Var(s, "Pa1").upper));
}

TEST(SolverScript, ReadsTheExportedQuadraticLayout)
{
    const SolverScript s = ParseSolverScript(test::ExportedQuadraticScript());

    EXPECT_EQ(s.sense, ObjectiveSense::Minimize);
    // There are six constraint rows, and QCP names row 6. The error cases show that QCP must name
    // an existing row by a whole number.
    EXPECT_EQ(s.qcpRow, 6);
    EXPECT_EQ(s.qcpLine, 20);
    // Names written with a leading blank in the MIN line are the same
    // variables as in the copied rows; the objective runs on past its
    // line break.
    ASSERT_EQ(s.objective.size(), 6u);
    EXPECT_EQ(s.variables[0].name, "OMG1");
    EXPECT_EQ(s.variables[5].name, "R3");
    ASSERT_EQ(s.rows.size(), 6u);
    EXPECT_EQ(Terms(s, s.rows[0].terms),
              (std::map<std::string, double>{{"OMG1", 0.25}, {"R2", 10.0}}));
    EXPECT_EQ(s.rows[0].sense, RowSense::GreaterEqual);
    EXPECT_EQ(s.rows[0].rhs, 1.25);
    EXPECT_EQ(Terms(s, s.rows[2].terms), (std::map<std::string, double>{{"OMG3", 0.5}}));
    EXPECT_EQ(Terms(s, s.rows[3].terms), (std::map<std::string, double>{{"R2", -1}, {"R3", 1}}));
    // Exact comparison, so the signed decimal must parse to the same double as -0.0015.
    EXPECT_EQ(s.rows[3].rhs, -0.0015);
    EXPECT_EQ(Var(s, "OMG2").upper, 1.5);
}

TEST(SolverScript, SmallerFormsOfTheLanguage)
{
    // Lower case, LF line ends, coefficients left out, repeated variables
    // summed, "=", "=<" and ">" senses, a negative bound.
    const SolverScript s = ParseSolverScript("max x + 2 y\n"
                                             "subject to\n"
                                             "x + x + y = 4\n"
                                             "y =< 3\n"
                                             "x - y > -1\n"
                                             "end\n"
                                             "slb y -5\n"
                                             "go\n");
    ASSERT_EQ(s.rows.size(), 3u);
    // "x + x" is summed to a coefficient of 2, and a bare "y" gets a coefficient of 1.
    EXPECT_EQ(Terms(s, s.rows[0].terms), (std::map<std::string, double>{{"x", 2}, {"y", 1}}));
    EXPECT_EQ(s.rows[0].sense, RowSense::Equal);
    // "=<" is read as LessEqual, just like "<=".
    EXPECT_EQ(s.rows[1].sense, RowSense::LessEqual);
    // A strict ">" is stored as GreaterEqual, since the row senses have no strict form.
    EXPECT_EQ(s.rows[2].sense, RowSense::GreaterEqual);
    EXPECT_EQ(s.rows[2].rhs, -1.0);
    // Keywords are matched regardless of case: "slb" works, and so does the lower-case "go"
    // checked below.
    EXPECT_EQ(Var(s, "y").lower, -5.0);
    EXPECT_TRUE(s.solveRequested);
}

TEST(SolverScript, ScriptsWithNothingToSolve)
{
    // The export's script when no batch can be planned: header lines and a
    // bare MAX.
    const SolverScript empty =
        ParseSolverScript(CrLfLines({"PAGE 0      !Turns off terminal paging", "", "MAX    "}));
    // A bare MAX with no terms, rows or END still counts as a model. It just has no variables.
    EXPECT_TRUE(empty.hasModel);
    EXPECT_FALSE(empty.solveRequested);
    EXPECT_TRUE(empty.variables.empty());

    // A complete model without GO is read but not meant to be solved.
    const SolverScript noGo = ParseSolverScript("MAX x\nSUBJECT TO\nx <= 1\nEND\n");
    // Rows are read in full, but without a GO line solveRequested stays false.
    EXPECT_FALSE(noGo.solveRequested);
    EXPECT_EQ(noGo.rows.size(), 1u);
}

// what names the case in the test name and in failure messages. line is the one-based script line
// the error must report. message must appear somewhere in reason().
struct BadScript {
    const char *what;
    const char *text;
    int line;
    const char *message; // part of the reason
};

class SolverScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(SolverScriptErrors, NameTheLineAndTheFault)
{
    const BadScript &c = GetParam();
    try {
        ParseSolverScript(c.text);
        // Only reached when parsing did not throw. Any exception other than ScriptError escapes
        // the catch and fails the test as well.
        FAIL() << c.what << ": no error";
    } catch (const ScriptError &e) {
        EXPECT_EQ(e.line(), c.line) << c.what << ": " << e.what();
        EXPECT_NE(e.reason().find(c.message), std::string::npos) << c.what << ": " << e.what();
        // what() must also carry the text "line N", so users see the line number, not only callers
        // through line().
        EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line)), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SolverScriptErrors,
    ::testing::Values(
        BadScript{"unknown keyword", "PAGE 0\n\nSOLVE\n", 3, "unknown command 'SOLVE'"},
        BadScript{"row without a sense, next row",
                  "MAX x\nSUBJECT TO\n x + y\n 2 x + y <= 3\nEND\n", 4, "lack its relation"},
        BadScript{"row without a sense before END", "MAX x\nSUBJECT TO\n x <= 1\n x +\n y\nEND\n",
                  4, "no relation"},
        BadScript{"number that does not parse", "MAX 1.2.3 x\n", 1, "'1.2.3' is not a number"},
        BadScript{"number out of range", "MAX x\nSUBJECT TO\nx <= 1e999\n", 3, "out of range"},
        BadScript{"number beyond what the solver takes", "MAX 2e15 x\n", 1, "out of range"},
        BadScript{"bound that does not parse", "MAX x\nEND\nSLB x 1..5\n", 3, "not a number"},
        BadScript{"bound without a number", "MAX x\nEND\nSUB x\n", 3, "needs a number"},
        BadScript{"bound for an unknown variable", "MAX x\nEND\nSLB y 1\n", 3,
                  "'y', which the model does not have"},
        BadScript{"bound before END", "MAX x\nSUBJECT TO\nx <= 1\nSLB x 1\n", 4, "END is missing"},
        BadScript{"bound before the model", "SLB x 1\n", 1, "before the model is complete"},
        BadScript{"relation without right-hand side", "MAX x\nSUBJECT TO\nx <=\n", 3,
                  "without a right-hand side"},
        BadScript{"text after the right-hand side", "MAX x\nSUBJECT TO\nx <= 3 y\n", 3,
                  "after the right-hand side"},
        BadScript{"two signs", "MAX x + - y\n", 1, "two signs"},
        BadScript{"number then a sign on the next line", "MAX 3.\n - 1 y\n", 2,
                  "number 3. has no variable"},
        BadScript{"number without variable", "MAX x + 3\nSUBJECT TO\n", 2, "incomplete term"},
        BadScript{"number before relation", "MAX x\nSUBJECT TO\nx + 3 <= 4\n", 3, "no variable"},
        BadScript{"relation in the objective", "MAX x <= 3\n", 1, "objective cannot hold"},
        BadScript{"unexpected character", "MAX x\nSUBJECT TO\n2) x <= 3\n", 3,
                  "unexpected character ')'"},
        BadScript{"byte outside comments", "MAX x\nSUBJECT TO\nx \xF6 <= 3\n", 3, "byte 0xF6"},
        BadScript{"name too long", "MAX ABCDEFGHIJK\n", 1, "longer than 10"},
        BadScript{"GO inside the model", "MAX x\nSUBJECT TO\nx <= 1\n GO\n", 4, "END is missing"},
        BadScript{"END missing at the end", "MAX x\nSUBJECT TO\nx <= 1\n", 3, "no END"},
        BadScript{"second model", "MAX x\nEND\nMIN x\nEND\n", 3, "second model"},
        BadScript{"GO without model", "PAGE 0\nGO\n", 2, "without a model"},
        BadScript{"model change after GO", "MAX x\nEND\nGO\nSUB x 2\n", 4, "after GO"},
        BadScript{"QCP beyond the rows", "MIN x\nSUBJECT TO\nx > 1\nEND\nQCP 5\n", 5,
                  "not a row of the model"},
        BadScript{"QCP not a whole number", "MIN x\nSUBJECT TO\nx > 1\nEND\nQCP 2.5\n", 5,
                  "not a row of the model"},
        BadScript{"DIVERT without file", "MAX x\nEND\nDIVERT   ! nothing\n", 3, "file name"},
        BadScript{"GO with arguments", "MAX x\nEND\nGO NOW\n", 3, "no arguments"}),
    [](const ::testing::TestParamInfo<BadScript> &info) {
        // The gtest instance name for each case is built from its what text.
        return test::CaseName(info.param.what);
    });

} // namespace
} // namespace brumeo
