#pragma once

// Deletion of old plan data: batches that end or start before a period,
// price rows before a period, budget rows before a month. Each deletion runs
// in one transaction, so that a failure leaves the plan as it was; the batch
// deletions then make the batch order dense again. The commands that ask for
// the period (shell/olddatadeletioncommands.h) call these.

#include <QString>

#include <vector>

namespace brumeo {

class Connection;

// True while a bulk change of batches runs; the batch dataset's event
// handlers do nothing then. False at start.
extern bool BatchEventsOff;

// Rnum of every batch (table Omg) 1..n in the order of the old Rnum, batches
// sharing a number keeping one, and Gnd.GN[kGNBatches].N := the batches of
// Gnd.AktHusGrupp ("0": all) (RenumberDense): the work of the crop data
// form's PackaRnum after a bulk deletion of batches.
void RenumberBatchesDense(Connection &Conn);

// One kind of old data: the texts of its question, its table and the dated
// columns by which its rows go: a row goes when a column's time lies before
// the period (an empty time lies before none, core/time/periodorder.h).
struct OldDataKind {
    const char *what;     // "omgångar", "priser", "budgetmånader"
    const char *relation; // "som SLUTAR före", "före", ...
    const char *table;
    const char *nothingText;
    const char *statusText;
    std::vector<const char *> datedColumns;
    bool batches; // the batch order is made dense after the deletion
};
extern const OldDataKind OldBatchesEnding;   // batches with TmSSlut before the period
extern const OldDataKind OldBatchesStarting; // batches with TmSStart or TmSUtv0 before it
extern const OldDataKind OldPrices;          // price rows with TmSPeriod before it
extern const OldDataKind OldBudgetMonths;    // budget rows with TmSMonth before the month

// Whether the table of Kind holds any row.
bool HasOldDataRows(Connection &Conn, const OldDataKind &Kind);

// Deletes the rows of Kind before Period in one transaction, with the batch
// renumbering for batches. Database errors reach the caller (DbError) after
// the transaction is rolled back.
void EraseOldRows(Connection &Conn, const OldDataKind &Kind, const QString &Period);

} // namespace brumeo
