#pragma once

// Stored times against a period. Period texts ("YYYY-PPP") sort in time
// order as texts, so the questions "does this row lie before the period"
// and the like are text comparisons, in C++ and in SQL alike. A stored
// time can be empty or Null, though: a batch without rows has no first or
// last time point (the DOS import stores '' there). An empty time is no
// time: it lies neither before nor after any period, so no cut at a period
// deletes, fixes or moves the row it belongs to. A bound is compared as
// the text it is: an empty bound lies before every period.
//
// Every question of this kind asked of stored times goes through these two
// functions, one for texts in memory and one for a WHERE condition, so that
// both give the same answer for every row.

#include <QString>
#include <QStringView>

namespace brumeo {

enum class PeriodOrder {
    Before,     // Time < Bound
    AtOrBefore, // Time <= Bound
    After,      // Time > Bound
    AtOrAfter,  // Time >= Bound
};

// Whether Time stands in Order to Bound; false when Time is empty or blank.
bool PeriodTimeIs(QStringView Time, PeriodOrder Order, QStringView Bound);

// The same question as an SQL condition on Column, with the bound as its one
// parameter ("?"), in parentheses: "(TRIM(TmSUtv0) <> '' AND TmSUtv0 < ?)".
// Column is a column name fixed by the caller, never outside input.
QString PeriodTimeSql(QStringView Column, PeriodOrder Order);

} // namespace brumeo
