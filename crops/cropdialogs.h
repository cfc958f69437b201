#pragma once

// The questions of the crop and batch rules that the crop dialogs made at
// start-up answer: the crop-order, batch-order and new-batch dialogs. The
// crop data form asks them through this; the rest of the questions are the
// form's own.

#include "crops/rules/cropformquestions.h"

namespace brumeo {

class CropDialogAnswers : public CropFormQuestions {
public:
    OrderAnswer AskCropPlace(OrderMode Mode, int Proposal) override;
    NewBatchAnswer AskNewBatch(Dataset &Batches) override;
    OrderAnswer AskBatchPlace(OrderMode Mode, int Proposal) override;
};

} // namespace brumeo
