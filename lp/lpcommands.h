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
bool TransferPlanVersion(PlanTransfer Kind);
void WriteLpStartingPlan();

} // namespace brumeo
