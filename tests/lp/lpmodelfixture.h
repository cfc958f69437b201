#pragma once

// Small LP models built by hand for the script writers, and the comparison
// of a written script with its reference file in tests/lp/data/golden/
// (BRUMEO_UPDATE_GOLDEN=1 in the environment writes the reference files
// anew instead; read the difference before committing them).

#include "lp/model/lpmodel.h"
#include "lp/model/lpscript.h"

#include <string>
#include <vector>

namespace brumeo::test {

// N model periods from time-axis index 100, period texts "2011-0PP" from
// week 10, 40 hours of labour a period, 1000 m² of growing area of type 1,
// a linear plan.
LpModel TinyLpModel(int N = 6);

// A free LP batch with gross margin Tb whose rows run over time-axis
// indices First..Last with Area m² and Hours of labour per 1000 plants in
// each, on area type 1.
LpBatch TinyLpBatch(int Rnum, double Tb, int First, int Last, double Area = 2, double Hours = 0);

struct WrittenScripts {
    std::string Linear;
    std::string Quadratic; // written only when the model is quadratic
    LpScriptResult Result;
};
WrittenScripts WriteScripts(const LpModel &Model, bool WriteMinimums = false);

// Compares Text with tests/lp/data/golden/Name.
void ExpectGolden(const std::string &Name, const std::string &Text);

// The lines of a script, without their CR LF.
std::vector<std::string> ScriptLines(const std::string &Text);

} // namespace brumeo::test
