#pragma once

// The line-production form's commands on the crop's development-time
// table ("Kop", "Del", "Skriv till fil", "Läs från fil" of the
// development-time page) and the realignments of batches to it (the
// popup items "Justera ...", "Omräkning av kulturtid" and "Synkronisera
// med omgångar"; the LP form has "Justera enl. utv.tid").

namespace brumeo {

class TDevKultForm;

void CopyDevTableRows(TDevKultForm &Form);
void DeleteDevTableStart(TDevKultForm &Form);
void WriteUtvFile(TDevKultForm &Form);
void ReadUtvFile(TDevKultForm &Form);

// The current lane batch realigned (growing templates from development
// times only).
void RealignCurrentBatch(TDevKultForm &Form);
// Every batch of the lane, after asking.
void RealignAllLaneBatches(TDevKultForm &Form);
// The stored day counts of every batch of the lane, after asking.
void RecountBatchDayCounts(TDevKultForm &Form);
// The crop's batches of the current development-time row's week, after
// asking (growing templates from development times only).
void SyncBatchesWithDevRow(TDevKultForm &Form);

} // namespace brumeo
