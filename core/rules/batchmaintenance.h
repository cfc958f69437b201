#pragma once

// Two maintenance commands that rewrite one column of every batch of the
// plan database, across all house groups (lanes), without touching the
// in-memory plan model. Each runs in one transaction with bound values, so
// a failure leaves every batch as it was.

#include <QString>

namespace brumeo {

class Connection;

// Omg.NoSoldTotalt (plants sold per 1000 started) of every batch whose house
// group and crop key name a crop, from the losses of that crop's work rows
// and the batch's outcome: share := 1000, times (100 - Svinn) / 100 for each
// work row with a loss, in RadNr order; NoSoldTotalt := share * Utfall / 100.
// Only batches whose value changes are written, each by its own record
// number; the status line shows the crop key being written. Written counts
// the batches given a new value; PassedOver the batches whose house group
// and crop key name no crop, which keep their value.
struct SoldPer1000Result {
    int Written = 0;
    int PassedOver = 0;
};
SoldPer1000Result RecomputeSoldPer1000(Connection &Conn);

// Omg.Rnum := 1..n over the whole table in the order house group, batch
// identifier, crop key, old Rnum, through BatchSortTable (entries 1..n:
// sequence number, Recnum, HGrupp, ID, IDK). The status line shows the
// crop key and identifier of the batch being numbered. More batches than
// BatchSortTable holds: ModelError before anything is changed. Returns the
// number of batches.
int SortBatchesChronologically(Connection &Conn);

class Statement;

// Reads the rows of Query (Recnum, Rnum, ID, HGrupp, IDK, in the order
// wanted) into BatchSortTable entries 1..n and returns n. More rows than
// it holds: ModelError naming Whose ("planen", "banan").
int FillBatchSortTable(Statement &Query, const QString &Whose);

} // namespace brumeo
