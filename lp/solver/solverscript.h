#pragma once

#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace brumeo {

// The solver script written by the LP export: a model in the solver's
// command language (objective after MAX or MIN, rows after SUBJECT TO, END,
// bound lines SLB/SUB, optionally QCP naming the first normal row of a
// quadratic programme stated through its optimality rows) and the commands
// around it (PAGE, DIVERT, GO, RVRT). "!" starts a comment up to the end of
// the line. Keywords and variable names are read without regard to case.

enum class ObjectiveSense { Maximize, Minimize };
enum class RowSense { LessEqual, GreaterEqual, Equal };

struct ScriptTerm {
    int variable = 0; // index into SolverScript::variables
    double coefficient = 0.0;
};

struct ScriptVariable {
    std::string name;   // as first written
    double lower = 0.0; // variables are non-negative unless bounded otherwise
    double upper = std::numeric_limits<double>::infinity();
};

struct ScriptRow {
    int line = 0;                  // script line where the row starts
    std::vector<ScriptTerm> terms; // one term per variable
    RowSense sense = RowSense::LessEqual;
    double rhs = 0.0;
};

struct SolverScript {
    bool hasModel = false; // a MAX or MIN line was read
    ObjectiveSense sense = ObjectiveSense::Maximize;
    std::vector<ScriptVariable> variables; // in order of first appearance
    std::vector<ScriptTerm> objective;
    std::vector<ScriptRow> rows; // the solver numbers these 2, 3, ...
    int qcpRow = 0; // 0: a linear model; else the solver number of the first normal row
    int qcpLine = 0;
    bool solveRequested = false; // a GO command was read
    std::string divertFile;      // the report file the script names (informational)
};

// A script that cannot be read: the 1-based line and what is wrong there.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string &message);
    int line() const { return line_; }
    const std::string &reason() const { return reason_; }

private:
    int line_;
    std::string reason_;
};

// The largest magnitude of a number in a script.
constexpr double kMaxScriptNumber = 1e15;

// The longest variable name the report layout can hold.
constexpr std::size_t kMaxVariableNameLength = 10;

// Reads a whole script. Lines may end in CR LF or LF. Throws ScriptError.
SolverScript ParseSolverScript(std::string_view text);

} // namespace brumeo
