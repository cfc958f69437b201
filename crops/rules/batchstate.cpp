/*
 * Defines the run-wide batch state the header declares; each starts false, empty or zero, except
 * OmgSeqPos, which starts at 1.
 */
#include "crops/rules/batchstate.h"

namespace brumeo {

int OmgSeqPos = 1;
QString OmgSeqMode;
bool NoStartCheck = false;
bool BulkUpdate = false;
bool CopyingOmg = false;
bool NavInsertOmg = false;
bool OmgGridActive = false;
bool InsertingOmg = false;
bool TimeAdjustPossible = false;
QString OldStartText;
double PlantsLeftPer1000 = 0;

} // namespace brumeo
