#pragma once

// Running the solver program on a script the export has written: the old
// report is removed, the program (in the program folder) is started with
// the script and the report as its arguments and waited for.

#include "lp/model/lpprogress.h"

#include <QString>

namespace brumeo {

struct LpSolverRun {
    bool Ok = false;
    QString Message; // what went wrong, for the grower
};

LpSolverRun RunLpSolver(const QString &Folder, const QString &Script, const LpProgress &Progress);

} // namespace brumeo
