#include "lp/solver/solverreport.h"

#include <charconv>
#include <fstream>
#include <system_error>

namespace brumeo {

namespace {

constexpr const char *kLineEnd = "\r\n";

// Fixed-point text with six decimals and "." whatever the locale,
// right-aligned in width characters. A number that fills the width or more
// gets one blank before it all the same, so that it never runs into the
// text before it: readers split the table at blanks.
std::string Fixed(double v, std::size_t width)
{
    char buffer[400];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
    std::string text = ec == std::errc() ? std::string(buffer, end) : std::string("0.000000");
    // A tiny negative value rounds to "-0.000000"; write it as zero.
    if (text.front() == '-' && text.find_first_not_of("0.", 1) == std::string::npos)
        text.erase(0, 1);
    text.insert(0, text.size() < width ? width - text.size() : 1, ' ');
    return text;
}

std::string Banner(const SolverResult &r)
{
    const std::string kind = r.quadratic ? "QP " : "LP ";
    switch (r.outcome) {
    case SolveOutcome::Optimal:
        return kind + "OPTIMUM FOUND AFTER " + std::to_string(r.iterations) + " ITERATIONS";
    case SolveOutcome::Infeasible:
        return kind + "INFEASIBLE: NO SOLUTION SATISFIES ALL ROWS AND BOUNDS";
    case SolveOutcome::Unbounded:
        return kind + "UNBOUNDED: THE OBJECTIVE HAS NO LIMIT";
    case SolveOutcome::NotSolved:
        break;
    }
    return kind + "NOT SOLVED: THE SOLVER STOPPED WITHOUT A SOLUTION";
}

} // namespace

std::string FormatSolverReport(const SolverResult &r)
{
    const bool optimal = r.outcome == SolveOutcome::Optimal;
    std::string out;
    out.reserve(128 + r.variables.size() * 48);
    auto line = [&out](const std::string &text) {
        out += text;
        out += kLineEnd;
    };
    line(Banner(r));
    line("");
    line("        OBJECTIVE VALUE  " + (optimal ? Fixed(r.objectiveValue, 18) : std::string("-")));
    line("        VARIABLES " + std::to_string(r.variableCount) + "   ROWS "
         + std::to_string(r.rowCount));
    line("        ITERATIONS " + std::to_string(r.iterations));
    line("");
    line("VARIABLE               VALUE      REDUCED COST");
    if (optimal) {
        for (const SolvedVariable &v : r.variables) {
            std::string name = v.name;
            name.resize(10, ' ');
            line(name + Fixed(v.value, 18) + Fixed(v.reducedCost, 18));
        }
    }
    line("");
    return out;
}

bool WriteSolverReport(const std::filesystem::path &path, const SolverResult &result,
                       std::string &errorText)
{
    const std::string text = FormatSolverReport(result);
    std::filesystem::path partial = path;
    partial += ".part";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        file.close();
        if (!file) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            errorText = "cannot write the report file " + partial.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        errorText = "cannot write the report file " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace brumeo
