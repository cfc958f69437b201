#pragma once

// The LP model export as one operation: the model read from the open plan
// (its LP batches computed by the gross-margin engine), the linear script
// and, under the quadratic model, the quadratic script written into the
// program folder with the key of the model (which batch each variable
// stands for, lpkey.h), and the copy for the solver made when the plan asks
// for it. The area planning counts as not done afterwards (the header is
// written with its status bits).
//
// Nothing is half-written: each script is written to a temporary file that
// takes the script's name only when it is whole, and the engine's results
// and the batches' starting sizes are one transaction, committed after the
// scripts are whole. A refusal (LpExportRefused) or any other error leaves
// the scripts and the batches as they were.
//
// The model is checked before anything is written: area types no growing
// area has, gutters the model cannot count and a model in which no free
// batch earns anything are refused; where only some free batches earn
// nothing the grower is asked first, and a no (LpExportDeclined) stops the
// export.
//
//     const LpExportOutcome done = MakeLPMatrix(MastData->Calc(), MastData->Loader(),
//                                               MastData->ADOConn, Form, StartDir, progress);
//     if (!done.SolverScript.isEmpty()) RunLpSolver(StartDir, done.SolverScript, progress);

#include "lp/model/lpmodel.h"
#include "lp/model/lpprogress.h"

#include <QString>

#include <vector>

namespace brumeo {

struct CalcState;
class Connection;
class TDataModule3;

struct LpExportOutcome {
    // The script the solver is to run; empty when there is nothing to solve
    // (no LP batch).
    QString SolverScript;
    // The batches (Recnum) nothing in the model bounds (lpscript.h), to name
    // when the solver finds the objective unbounded.
    std::vector<int> FreeBatches;
};

// Questions and messages go through the installed UserNotices.
LpExportOutcome MakeLPMatrix(CalcState &Calc, TDataModule3 &Loader, Connection &Conn,
                             LpExportForm Form, const QString &Folder, const LpProgress &Progress);

} // namespace brumeo
