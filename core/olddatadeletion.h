#pragma once

// Deletion of old plan data: batches that end or start before a period,
// price rows before a period, budget rows before a month. Each routine asks
// for the period in its dialog (TOmgDelOldForm or TMonthDelForm), asks for
// confirmation there, and deletes in one transaction, so that a failure
// leaves the plan as it was. The batch deletions then make the batch order
// dense again.

#include <QString>

#include <functional>

namespace brumeo {

class Connection;

// True while a bulk change of batches runs; the batch dataset's event
// handlers do nothing then. False at start.
extern bool BatchEventsOff;

// Work of other parts of the program, filled in at start-up.
struct OldDataDeletionHooks {
    // Makes the batches' running numbers Rnum dense 1..n in their old order
    // and recounts the batches of the current house group (the crop data
    // form's PackaRnum). Runs inside the deletion's transaction. When empty,
    // RenumberBatchesDense is used.
    std::function<void()> PackaRnum;
};
extern OldDataDeletionHooks OldDataDeletionHook;

// Rnum of every batch (table Omg) 1..n in the order of the old Rnum (then of
// Recnum), and Gnd.GN[kGNBatches].N := the batches of Gnd.AktHusGrupp ("0":
// all).
void RenumberBatchesDense(Connection &Conn);

// The four deletions. Each does nothing (after the warning "Det finns inga
// ... i planen!") when there is nothing of its kind, and nothing when the
// dialog is cancelled. Database errors reach the caller (DbError) after the
// transaction is rolled back.
void EraseOldBatches(Connection &Conn);  // batches with TmSSlut before the period
void EraseOldBatches1(Connection &Conn); // batches with TmSStart or TmSUtv0 before it
void EraseOldPrices(Connection &Conn);   // price rows with TmSPeriod before it
void EraseOldBudPer(Connection &Conn);   // budget rows with TmSMonth before the month

} // namespace brumeo
