#include "crops/rules/batchorder.h"

#include "core/db/maindatamodule.h"
#include "core/db/templatebatch.h"
#include "core/messages.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/rules/batchwrites.h"
#include "core/rules/ordernumbers.h"
#include "crops/rules/batchbuilder.h"
#include "crops/rules/batchshift.h"
#include "crops/rules/batchstate.h"
#include "platform/db/silentabort.h"
#include "platform/db/transaction.h"

#include <vector>

namespace brumeo {

void PackaRnum()
{
    RenumberDense(MastData->ADOConn, OrderTable::Batches);
}

void PackaKltRnum()
{
    RenumberDense(MastData->ADOConn, OrderTable::Crops);
}

bool BatchLimitReached()
{
    if (RoomForNewBatch(MastData->ADOConn))
        return false;
    ShowInfoText(BatchLimitText());
    return true;
}

bool InsertOmg(int OrgRecnum, int NyOmgNr)
{
    TMastData &mast = *MastData;
    if (BatchLimitReached())
        return false;
    TKData &k = *KData;
    k.OrgRecNum = OrgRecnum;
    k.NyOmgNr = NyOmgNr;
    if (!k.PositionOn(OrgRecnum))
        throw ModelError(QStringLiteral("Omgången som skulle kopieras finns inte i planen."));
    const int seqPos = OmgSeqPos;
    Transaction tx(mast.ADOConn);
    try {
        k.TbOmgK.Insert();
        k.TbOmgK.Post();
        k.MakeNewOmgLines();
        tx.commit();
    } catch (...) {
        // Nothing of the batch stays: the snapshot forgets the row that was
        // rolled back, and the place is offered again.
        OmgSeqPos = seqPos;
        k.PositionOn(OrgRecnum);
        throw;
    }
    return true;
}

namespace {

// Posts a batch moved in time with its house choice as written, its start
// and end checked against its rows unless Unchecked.
void PostMovedBatch(Dataset &Batch, bool Unchecked)
{
    TemplatePost = true;
    NoStartCheck = Unchecked;
    try {
        Batch.Post();
    } catch (...) {
        NoStartCheck = false;
        TemplatePost = false;
        throw;
    }
    NoStartCheck = false;
    // Cleared by the post rules, unless there was nothing to post.
    TemplatePost = false;
}

} // namespace

void PostShiftedBatch(Dataset &Batch)
{
    PostMovedBatch(Batch, true);
}

bool HamtaVecka(int tch)
{
    TMastData &mast = *MastData;
    // The batch moved whole is posted through the checks of its start and
    // end against its rows: a refusal stores neither the batch nor its rows
    // (the post rule said why).
    bool shifted = false;
    try {
        shifted = ShiftBatchTimes(mast.TbOmg, tch,
                                  [](Dataset &Batch) { PostMovedBatch(Batch, false); });
    } catch (const SilentAbort &) {
        return false;
    }
    if (shifted && mast.TbOmgR.Active())
        mast.TbOmgR.Requery();
    return shifted;
}

} // namespace brumeo
