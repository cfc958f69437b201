#pragma once

// The commands "Radera gamla data": each asks for the period in its dialog
// (TOmgDelOldForm or TMonthDelForm), asks for confirmation there, and
// deletes through the rules of core/rules/olddatadeletion.h.

namespace brumeo {

class Connection;

// The four deletions. Each does nothing (after the warning "Det finns inga
// ... i planen!") when there is nothing of its kind, and nothing when the
// dialog is cancelled. Database errors reach the caller (DbError) after the
// transaction is rolled back.
void EraseOldBatches(Connection &Conn);  // batches with TmSSlut before the period
void EraseOldBatches1(Connection &Conn); // batches with TmSStart or TmSUtv0 before it
void EraseOldPrices(Connection &Conn);   // price rows with TmSPeriod before it
void EraseOldBudPer(Connection &Conn);   // budget rows with TmSMonth before the month

} // namespace brumeo
