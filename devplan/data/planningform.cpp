/*
 * Gives PlanningFormQuestions its base behaviour for any form that overrides nothing. Each dialog
 * returns a default-constructed answer, the batch grid never reports focus, no template field is
 * named, and the phase-page calls do nothing.
 */
#include "devplan/data/planningform.h"

namespace brumeo {

NewBatchAnswer PlanningFormQuestions::AskNewLaneBatch(TDevData &, Dataset &)
{
    return {};
}

OrderAnswer PlanningFormQuestions::AskBatchPlace(OrderMode, int)
{
    return {};
}

OrderAnswer PlanningFormQuestions::AskCropPlace(OrderMode, int)
{
    return {};
}

bool PlanningFormQuestions::BatchGridFocused()
{
    return false;
}

QString PlanningFormQuestions::TemplatePhaseField(bool)
{
    return QString();
}

void PlanningFormQuestions::ShowBatchPhases(Dataset &, Dataset &) {}
void PlanningFormQuestions::ShowTemplatePhases(Dataset &) {}
void PlanningFormQuestions::StoreTemplateFields(Dataset &) {}
void PlanningFormQuestions::ClearTemplateFields() {}

} // namespace brumeo
