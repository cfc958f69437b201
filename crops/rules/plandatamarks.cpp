#include "crops/rules/plandatamarks.h"

#include "core/planfile/planheader.h"
#include "crops/rules/cropruleevents.h"
#include "platform/db/dataset.h"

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

std::function<void(Dataset &)> MarkingAhead(CropDataChange Change,
                                            std::function<void(Dataset &)> Rule)
{
    return [Change, Rule = std::move(Rule)](Dataset &ds) {
        if (Rule)
            Rule(ds);
        const bool posting = ds.State() == DatasetState::Edit || ds.State() == DatasetState::Insert;
        if (Change == CropDataChange::Delete || posting)
            MarkCropDataChanged();
    };
}

} // namespace brumeo
