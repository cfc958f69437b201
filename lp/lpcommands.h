#pragma once

// The LP commands on the open plan as the main window's LP menu and the
// planning windows run them: the solution import (with the progress window
// for ReadLP), the transfers between the plan versions and the LP starting
// plan. The work is lp/import's; a window that shows the batches re-queries
// its own datasets afterwards (after a solution read, on the signal of
// lp/lpevents.h, whichever command read it).

#include "lp/import/lpimport.h"
#include "lp/import/plantransfers.h"

namespace brumeo {

// In a line-production plan a solution read is followed by the lane
// calculation of the whole plan with the batches' LP quantities: the lanes
// it overfills (which lane, which periods, how many gutters or trays too
// many) and the batches it cannot place are told in one box. When the
// solution was read for some lanes only, the other lanes' batches count
// their planned quantities, and the box's heading names the lanes of each.
LpImportResult ReadLpSolution(bool SetOrgAntal);
void TellLpSolutionInLanes(const LpImportResult &Result);
// A transfer between the plan versions; in line production one into the
// current plan first names the lanes its quantities would overfill
// (LanesOverfilledBy).
bool TransferPlanVersion(PlanTransfer Kind);
// The lane lines (which lane, which periods, how many gutters or trays too
// many) of the lanes the whole plan overfills with the batches of
// Quantities (thousands of plants, by row) at those quantities, where it
// does not with the plan as it stands.
QStringList LanesOverfilledBy(const QHash<int, double> &Quantities);
void WriteLpStartingPlan();

} // namespace brumeo
