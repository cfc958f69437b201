#pragma once

// Small helpers shared by the batch rules.

#include "platform/db/dataset.h"

#include <QString>
#include <QVariant>

#include <initializer_list>

namespace brumeo {

class TMastData;

// A field of the current row as trimmed text; empty when null or when the
// dataset has no such field.
QString TrimmedText(const Dataset &Ds, const char *Name);
// A column name spelled in Latin-1 as a QString.
QString Latin(const char *text);
// A field of the current row as a number; 0 when null.
double NumberOf(const Dataset &Ds, const char *Name);
// The batch's Recnum; 0 while a new row is not stored yet.
int BatchRecnum(const Dataset &Batch);

// The crop a batch belongs to, read by its key (HGrupp, IDK).
struct BatchCrop {
    bool Found = false;
    int Sista = 0;          // number of work rows
    QVariant AntPerBratt{}; // plants per tray; null when not set
};
BatchCrop CropOfBatch(Connection &Conn, const Dataset &Batch);

// The batch-row dataset shown beside a batch dataset (TbOmgR beside TbOmg,
// TbAllaOmgR beside TbAllaOmg) and the batch dataset beside a batch-row
// dataset; null for any other dataset.
Dataset *RowsOfBatches(TMastData &Mast, const Dataset &Batches);
Dataset *BatchesOfRows(TMastData &Mast, const Dataset &Rows);

// Requeries each of the main data module's batch and batch-row datasets
// that is open, the rows first.
void RequeryBatchViews(TMastData &Mast);

// Batches written by a command elsewhere: each open view of Views (details
// before their masters) reads its rows again and stays on its row, then
// Shown passes over its row again, so that what follows its scrolling
// (phases, houses, position, area chart) shows the new values. Nothing is
// read while a view holds an edit not yet posted, which a re-read would
// post over the newer rows. A view put in edit without a value changed yet
// (Kulturstart's batch as a move week is typed into its field) is read
// again all the same and put back in edit, so that the week, taken as its
// field is left, is stored with the batch as it now is, not with the
// houses and moves it had before.
void ShowBatchesWrittenElsewhere(std::initializer_list<Dataset *> Views, Dataset &Shown);

} // namespace brumeo
