#pragma once

#include "lp/solver/solvermodel.h"

#include <filesystem>
#include <string>

namespace brumeo {

// The solver's report, read back by the LP solution import:
//   line 1     the banner; trimmed, its characters 4 to 16 read
//              "OPTIMUM FOUND" exactly when an optimum was found
//              ("LP " or "QP " stands before it);
//   lines 2-7  the report head: objective value, size of the model,
//              iterations, column headings;
//   line 8 on  one variable a line, batch variables first: the name in
//              characters 1 to 10, then the value and the reduced cost,
//              each right-aligned in 18 characters with "." as decimal
//              separator and six decimals;
//   last       an empty line that ends the table.
// Lines end in CR LF. A report without an optimum has no variable table.
std::string FormatSolverReport(const SolverResult &result);

// Writes the report so that the file appears complete or not at all (it is
// written under a temporary name beside the target and then renamed).
// Returns false and sets errorText when the file cannot be written.
bool WriteSolverReport(const std::filesystem::path &path, const SolverResult &result,
                       std::string &errorText);

} // namespace brumeo
