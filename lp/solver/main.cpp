// Entry point of the LP solver program: brumeo-lpsolver SCRIPT REPORT.
#include "lp/solver/solverprogram.h"

#include <malloc.h>

#include <iostream>

int main(int argc, char **argv)
{
    // The script, the model and the solver's copies of its matrix are
    // large blocks that are freed and taken again several times in one
    // short run: kept in the heap instead of being mapped and unmapped
    // each time, their pages are not zeroed and faulted in again.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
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
