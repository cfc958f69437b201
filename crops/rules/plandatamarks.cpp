#include "crops/rules/plandatamarks.h"

#include "core/planfile/planheader.h"
#include "crops/rules/cropruleevents.h"

namespace brumeo {

namespace {

// Sets the marks of due calculations and budget, clears the area mark when
// asked; writes the header when any mark changed. True when the area mark
// was cleared.
bool SetMarks(bool AreasUnchecked)
{
    if (PlanFile.isEmpty())
        return false;
    const bool areaCleared = AreasUnchecked && IsCalcFlag(kAreaPlanDone);
    const bool changed = areaCleared || !IsCalcFlag(kCalcRun) || !IsCalcFlag(kBudgetMatrixDue);
    if (!changed)
        return false;
    if (areaCleared)
        ClearCalcFlag(kAreaPlanDone);
    SetCalcFlag(kCalcRun);
    SetCalcFlag(kBudgetMatrixDue);
    WritePlanHeader();
    return areaCleared;
}

} // namespace

void MarkCropDataChanged()
{
    if (SetMarks(true))
        emit CropEvents().AreasUnchecked();
}

void MarkCalculationsDue()
{
    SetMarks(false);
}

} // namespace brumeo
