#pragma once

// What the development-time data modules ask of their planning form while
// their rules run: the dialogs of a new batch and of the batch and crop
// order, whether the batch grid has the focus, and the phase weeks and
// house rows of the batch and template pages, which the form shows and
// takes in. The planning form implements it and registers itself with its
// module (TDevData::SetForm). With no form registered every dialog is
// answered as cancelled and the phase pages show nothing.

#include "crops/rules/cropformquestions.h"

#include <QString>

namespace brumeo {

class Dataset;
class TDevData;

class PlanningFormQuestions {
public:
    virtual ~PlanningFormQuestions() = default;

    // The new-batch dialog: the harvest (end) or start time point and the
    // number of plants, proposed from the current row of Batches.
    virtual NewBatchAnswer AskNewLaneBatch(TDevData &Data, Dataset &Batches);
    // The batch-order dialog standing on the batch with Rnum Proposal.
    virtual OrderAnswer AskBatchPlace(OrderMode Mode, int Proposal);
    // The crop-order dialog standing on the crop at place Proposal.
    virtual OrderAnswer AskCropPlace(OrderMode Mode, int Proposal);
    // The planning grid of the lane's batches has the focus.
    virtual bool BatchGridFocused();
    // The field in which the form shows the template's start row (Start
    // true) or end row, as the form names it ("fältet Start på sidan
    // Kulturdata"); empty when the form shows no such field.
    virtual QString TemplatePhaseField(bool Start);

    // The batch page shows the phases and house rows of the crop's batch
    // CropBatch and the phase weeks of the lane's batch LaneBatch.
    virtual void ShowBatchPhases(Dataset &CropBatch, Dataset &LaneBatch);
    // The template page shows the template Odl stands on.
    virtual void ShowTemplatePhases(Dataset &Odl);
    // The template page's typed phase weeks and house rows go into the
    // template row about to be posted (move points, HVal, HusVal0..2).
    virtual void StoreTemplateFields(Dataset &Odl);
    // The template page is emptied (another crop, a deleted template).
    virtual void ClearTemplateFields();
};

} // namespace brumeo
