// Entry point of the LP solver program: brumeo-lpsolver SCRIPT REPORT.
#include "lp/solver/solverprogram.h"

#include <iostream>

int main(int argc, char **argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    try {
        return brumeo::RunSolverProgram(args, std::cerr);
    } catch (const std::exception &e) {
        std::cerr << brumeo::kSolverProgramName << ": " << e.what() << '\n';
        return brumeo::kSolverExitReportError;
    }
}
