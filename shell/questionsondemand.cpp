/*
 * Answers the crop form's questions in its place for the data-module rules. Questions that only a
 * shown window could raise, such as grid focus, activity, houses, typed phase rows and template
 * fields, go through Made(). With no window made, those answer false or null, or do nothing. The
 * placement, new-batch, start-field and work-row questions go through Make(), which takes the form
 * from form_.get() and asks it.
 */
#include "shell/questionsondemand.h"

#include "crops/kultform.h"

namespace brumeo {

CropFormQuestions *CropFormOnDemand::Made()
{
    return form_.Made();
}

CropFormQuestions &CropFormOnDemand::Make()
{
    return *form_.get();
}

OrderAnswer CropFormOnDemand::AskCropPlace(OrderMode Mode, int Proposal)
{
    return Make().AskCropPlace(Mode, Proposal);
}

NewBatchAnswer CropFormOnDemand::AskNewBatch(Dataset &Batches)
{
    return Make().AskNewBatch(Batches);
}

OrderAnswer CropFormOnDemand::AskBatchPlace(OrderMode Mode, int Proposal)
{
    return Make().AskBatchPlace(Mode, Proposal);
}

// Returns null while no window is made, so callers must handle a missing houses answer.
CropFormHouses *CropFormOnDemand::Houses(Dataset &Batches)
{
    CropFormQuestions *made = Made();
    return made ? made->Houses(Batches) : nullptr;
}

bool CropFormOnDemand::BatchGridFocused()
{
    CropFormQuestions *made = Made();
    return made && made->BatchGridFocused();
}

bool CropFormOnDemand::RowGridFocused()
{
    CropFormQuestions *made = Made();
    return made && made->RowGridFocused();
}

bool CropFormOnDemand::CropFormActive()
{
    CropFormQuestions *made = Made();
    return made && made->CropFormActive();
}

QString CropFormOnDemand::StartFieldText()
{
    return Make().StartFieldText();
}

void CropFormOnDemand::TakeTypedPhaseRows(Dataset &Batch)
{
    // Move points and house rows are typed into a shown window only.
    if (CropFormQuestions *made = Made())
        made->TakeTypedPhaseRows(Batch);
}

void CropFormOnDemand::StoreTemplateFields(Dataset &Odl)
{
    if (CropFormQuestions *made = Made())
        made->StoreTemplateFields(Odl);
}

void CropFormOnDemand::WorkRowText(Dataset &ArbRad)
{
    Make().WorkRowText(ArbRad);
}

} // namespace brumeo
