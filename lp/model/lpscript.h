#pragma once

// The linear model script: the objective over the LP batches and the spill
// areas, the labour, area and spill-limit rows, the sales and cuttings
// rows, the bounds and the solver commands, in the solver's command
// language. Written from an LpModel (lpmodel.h) to any device; what the
// quadratic script needs of it is handed back.

#include "lp/model/lpmodel.h"
#include "lp/model/lpprogress.h"
#include "lp/model/lpvectors.h"

#include <QString>

#include <string>
#include <vector>

class QIODevice;

namespace brumeo {

class ScriptOut;

// One variable of the quadratic script with the values of its row there.
struct QpEntry {
    std::string Name; // as the quadratic script writes it
    double A = 0, B = 0, C = 0;
};

// What the linear script hands on.
struct LpScriptResult {
    bool HasBatches = false;
    // The variables and, of a quadratic model, the texts of the labour,
    // area and spill-limit rows (terms, sense, right-hand side, comment),
    // ending with "END", for the quadratic script.
    std::vector<QpEntry> Entries;
    std::vector<std::string> RowTexts;
    // The starting sizes to store in the batches (their rows, Recnum, and
    // the size), when the minimums are written as batch sizes.
    std::vector<std::pair<int, double>> StartSizes;
    // The batches (their rows, Recnum) whose quantity nothing in the model
    // bounds: free, with a gain in the objective, no upper bound and no
    // term in a row that holds it down. Each alone makes the objective unbounded.
    std::vector<int> FreeBatches;
};

// Writes the script. WriteMinimums: the market minimums become the batches'
// starting sizes. BatchListCount is the count shown in the bounds' progress
// texts. Throws LpExportRefused (with the message for the grower) when the
// model cannot be written; the device then holds a part of the script.
// Without LP batches only the three header lines are written.
LpScriptResult WriteLpScript(const LpModel &Model, QIODevice &Device, bool WriteMinimums,
                             int BatchListCount, const LpProgress &Progress);

// The letter of area type 0..5 in the spill-area variables.
char SpillLetter(int AreaType);

// ---- Shared by the script's row writers -----------------------------------

// The writing state of the linear script: the term counter, the first-term
// flag and the row counter.
struct LpRowState {
    ScriptOut &Out;
    const LpModel &Model;
    int k = 0;
    bool First = true;
    int r = 1;
    // Per batch of the model: a row written holds its quantity down (a
    // positive term in a "<=" row, a negative one in a ">=" row).
    std::vector<char> HeldDown = std::vector<char>(Model.Batches.size(), 0);
    // A line end, and the term counter back to 0, once it is above Above.
    void BreakAbove(int Above);
};

// The sales rows of every product (when the plan asks for them).
void WriteSalesRows(LpRowState &State, const LpProgress &Progress);
// The cuttings balance and storage rows of every mother-material code.
void WriteCuttingsRows(LpRowState &State);

} // namespace brumeo
