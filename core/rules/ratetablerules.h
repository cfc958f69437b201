#pragma once

// Data rules of the two rate tables of the firm: labour and energy rates
// (EAPris) and area-dependent supply costs (ProcPris). A row holds the rates
// valid from its period until the next row's, so the tables hold a few rows.
//
// - A new row starts as a copy of the row the cursor is on (period and every
//   rate, the hidden ones included); the first row of an empty table starts
//   at the first period of the time axis with zero rates.
// - A row names a period of the time axis: any other period text is refused
//   with the text followed by "finns ej på tidsaxeln" and the edit is
//   cancelled.
// - A table has at most one row per period: a second one is refused with
//   "Prisrad för denna vecka finns redan!" and stays open for correction.
// - An empty rate is stored as 0.

#include <QString>
#include <QStringList>

namespace brumeo {

class Dataset;

enum class RateTable { LabourEnergy, Supplies };

// The table's name and its rate columns, in table order.
QString RateTableName(RateTable Table);
QStringList RateColumns(RateTable Table);

// Attaches the rules to Rates, a dataset over the whole table (the window's
// own) on the plan's connection.
void AttachRateTableRules(Dataset &Rates, RateTable Table);

} // namespace brumeo
