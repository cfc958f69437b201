#include "crops/rules/batchstate.h"

namespace brumeo {

int OmgSeqPos = 1;
bool NoStartCheck = false;
double PlantsLeftPer1000 = 0;

} // namespace brumeo
