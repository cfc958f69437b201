#include "lp/solver/solverprogram.h"

#include "lp/solver/solverreport.h"
#include "lp/solver/solverscript.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace brumeo {

namespace {

bool ReadWholeFile(const std::filesystem::path &path, std::string &text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

} // namespace

int RunSolverProgram(const std::vector<std::string> &args, std::ostream &err)
{
    if (args.size() != 2 || args[0].empty() || args[1].empty()) {
        err << "usage: " << kSolverProgramName << " SCRIPT REPORT\n"
            << "Solves the LP model in SCRIPT and writes the solver report to REPORT.\n";
        return kSolverExitUsage;
    }
    const std::filesystem::path scriptPath(args[0]);
    const std::filesystem::path reportPath(args[1]);

    std::error_code ec, ec2;
    const auto scriptFull = std::filesystem::weakly_canonical(scriptPath, ec);
    const auto reportFull = std::filesystem::weakly_canonical(reportPath, ec2);
    if (!ec && !ec2 && scriptFull == reportFull) {
        err << reportPath.string() << ": the report would replace the script\n";
        return kSolverExitUsage;
    }
    if (std::filesystem::is_directory(reportPath, ec)) {
        err << reportPath.string() << ": is a folder, not a report file\n";
        return kSolverExitReportError;
    }
    std::filesystem::remove(reportPath, ec);
    if (ec) {
        err << reportPath.string() << ": cannot remove the old report: " << ec.message() << '\n';
        return kSolverExitReportError;
    }

    std::string text;
    if (std::filesystem::is_directory(scriptPath, ec) || !ReadWholeFile(scriptPath, text)) {
        err << scriptPath.string() << ": cannot read the script\n";
        return kSolverExitScriptError;
    }

    SolverProblem problem;
    try {
        const SolverScript script = ParseSolverScript(text);
        if (!script.solveRequested) {
            err << scriptPath.string() << ": the script asks for no solution (no GO); "
                << "no report written\n";
            return kSolverExitDone;
        }
        problem = BuildSolverProblem(script);
    } catch (const ScriptError &e) {
        err << scriptPath.string() << ':' << e.line() << ": " << e.reason() << '\n';
        return kSolverExitScriptError;
    }

    const SolverResult result = SolveProblem(problem);
    std::string errorText;
    if (!WriteSolverReport(reportPath, result, errorText)) {
        err << errorText << '\n';
        return kSolverExitReportError;
    }
    return kSolverExitDone;
}

} // namespace brumeo
