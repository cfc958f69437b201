#pragma once

// What the grower is told when the solver ends without an optimum, both
// when the optimisation ends and when the solution is read: the import's
// message "LP-lösning existerar ej. ..." and why: the solver found the
// model infeasible, or found its objective unbounded (then naming the
// batches that nothing bounds, when the model shows them, and what would
// bound them). The why is Swedish in both languages, as the message it
// follows, so that one box never mixes the two.

#include "lp/import/lpreport.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace brumeo {

class Connection;

// The outcome the banner of the report at ReportPath tells; NoSolution
// when there is no report or it cannot be read.
LpOutcome ReadLpOutcome(const QString &ReportPath);

// The message of an outcome other than Optimum. FreeBatches names the
// batches nothing bounds (may be empty).
QString NoLpSolutionText(LpOutcome Outcome, const QStringList &FreeBatches = {});

// The batches of the rows (Recnum), as the grower knows them: crop code
// and batch identifier.
QStringList LpBatchNames(Connection &Conn, const std::vector<int> &Recnums);

} // namespace brumeo
