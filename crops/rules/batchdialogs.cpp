/*
 * Forwards each batch question to the installed hook, and answers as a cancelled dialog (ok false)
 * when no hook is installed.
 */
#include "crops/rules/batchdialogs.h"

namespace brumeo {

BatchDialogHooks BatchDialogHook;

NewBatchAnswer AskNewBatch(Dataset &Batches)
{
    if (!BatchDialogHook.AskNewBatch)
        return {};
    return BatchDialogHook.AskNewBatch(Batches);
}

OrderAnswer AskBatchPlace(OrderMode Mode, int Proposal)
{
    if (!BatchDialogHook.AskBatchPlace)
        return {};
    return BatchDialogHook.AskBatchPlace(Mode, Proposal);
}

} // namespace brumeo
