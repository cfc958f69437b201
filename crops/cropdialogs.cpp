#include "crops/cropdialogs.h"

#include "crops/kltseqform.h"
#include "crops/omginsform.h"
#include "crops/omgseqform.h"
#include "crops/rules/batchdialogs.h"
#include "crops/rules/cropformhooks.h"

namespace brumeo {

void InstallCropDialogs()
{
    BatchDialogHook.AskNewBatch = [](Dataset &Batches) { return OmgInsForm->Ask(Batches); };
    BatchDialogHook.AskBatchPlace = [](OrderMode Mode, int Proposal) { return OmgSeqForm->Ask(Mode, Proposal); };
    CropFormHook.AskCropPlace = [](OrderMode Mode, int Proposal) { return KltSeqForm->Ask(Mode, Proposal); };
}

} // namespace brumeo
