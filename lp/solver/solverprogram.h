#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace brumeo {

// File name of the solver program in the program folder.
constexpr const char *kSolverProgramName = "brumeo-lpsolver";

// Exit codes of the solver program.
enum SolverExitCode {
    kSolverExitDone = 0,        // report written, or the script asks for no solution
    kSolverExitScriptError = 1, // the script cannot be read; no report
    kSolverExitUsage = 2,       // wrong arguments
    kSolverExitReportError = 3, // the report cannot be written
};

// The whole program: arguments are the script path and the report path.
// The report file is removed first, so that whatever happens no stale
// report from an earlier run is left behind. Then the script is read and,
// when it asks for it (GO), solved and the report written. Messages go to
// err, each naming the script and the line where one is at fault.
int RunSolverProgram(const std::vector<std::string> &args, std::ostream &err);

} // namespace brumeo
