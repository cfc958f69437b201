#include "crops/cropdialogs.h"

#include "crops/kltseqform.h"
#include "crops/omginsform.h"
#include "crops/omgseqform.h"

namespace brumeo {

OrderAnswer CropDialogAnswers::AskCropPlace(OrderMode Mode, int Proposal)
{
    return KltSeqForm ? KltSeqForm->Ask(Mode, Proposal) : OrderAnswer{};
}

NewBatchAnswer CropDialogAnswers::AskNewBatch(Dataset &Batches)
{
    return OmgInsForm ? OmgInsForm->Ask(Batches) : NewBatchAnswer{};
}

OrderAnswer CropDialogAnswers::AskBatchPlace(OrderMode Mode, int Proposal)
{
    return OmgSeqForm ? OmgSeqForm->Ask(Mode, Proposal) : OrderAnswer{};
}

} // namespace brumeo
