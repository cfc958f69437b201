#include "lp/solver/solverprogram.h"

#include "lp/solver/solverreport.h"
#include "lp/solver/solverscript.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace brumeo {

namespace {

// The export writes a few short terms per batch and period of the plan; the
// script of a plan at the program's limits stays far below this.
constexpr std::uintmax_t kScriptLimit = 256u * 1024 * 1024;

enum class ScriptRead { Done, CannotRead, TooLarge };

// The bytes of a script, in a buffer that is not cleared before the file
// is read into it (the script of a plan at the limits is many megabytes).
struct ScriptText {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t room = 0;

    void Reserve(std::size_t n)
    {
        std::unique_ptr<char[]> larger(new char[n]);
        if (size > 0)
            std::copy_n(bytes.get(), size, larger.get());
        bytes = std::move(larger);
        room = n;
    }
    std::string_view View() const { return {bytes.get(), size}; }
};

// Reads the script whole, straight into text; a larger file than
// kScriptLimit is refused before it is read (or when more arrives than its
// size said).
ScriptRead ReadScript(const std::filesystem::path &path, ScriptText &text)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return ScriptRead::CannotRead;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kScriptLimit)
        return ScriptRead::TooLarge;
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "rb"),
                                                           &std::fclose);
    if (!file)
        return ScriptRead::CannotRead;
    // The size said, and one byte more to learn whether the file grew.
    text.Reserve(ec ? std::size_t(65536) : static_cast<std::size_t>(size) + 1);
    while (const std::size_t n =
               std::fread(text.bytes.get() + text.size, 1, text.room - text.size, file.get())) {
        text.size += n;
        if (text.size > kScriptLimit)
            return ScriptRead::TooLarge;
        if (text.size == text.room)
            text.Reserve(std::min<std::size_t>(2 * text.room, kScriptLimit + 1));
    }
    return std::ferror(file.get()) ? ScriptRead::CannotRead : ScriptRead::Done;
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

    ScriptText text;
    switch (ReadScript(scriptPath, text)) {
    case ScriptRead::Done:
        break;
    case ScriptRead::CannotRead:
        err << scriptPath.string() << ": cannot read the script\n";
        return kSolverExitScriptError;
    case ScriptRead::TooLarge:
        err << scriptPath.string() << ": the script is larger than " << kScriptLimit
            << " bytes, more than any plan's model\n";
        return kSolverExitScriptError;
    }

    SolverProblem problem;
    try {
        const SolverScript script = ParseSolverScript(text.View());
        text = {}; // its room is taken again by the model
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
