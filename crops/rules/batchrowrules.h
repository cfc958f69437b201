#pragma once

// Rules of the batch-row datasets (TMastData::TbOmgR beside TbOmg and
// TbAllaOmgR beside TbAllaOmg). Batch rows are made by program code only:
// inserting one by hand is refused. Reaching a row without a usable time
// point in the crop form proposes one (the period after the row left, or
// the batch's end for the last work row), for the user to post. A time
// point must be on the time axis and not before the previous row's.

#include <QString>

namespace brumeo {

class Connection;
class Dataset;
class TMastData;

// Time point of the batch row that was current before the last scroll.
extern QString PrevRowTime;

// Adds the lookup and calculated fields to the closed row datasets.
void AddBatchRowFields(TMastData &Mast);

void TbOmgRBeforeInsert(Dataset &DataSet);
void TbOmgRBeforePost(TMastData &Mast, Dataset &DataSet);
void TbOmgRBeforeScroll(Dataset &DataSet);
void TbOmgRAfterScroll(TMastData &Mast, Dataset &DataSet);
void TbOmgRCalcFields(TMastData &Mast, Dataset &DataSet);

// True when the current row's time point is not before the previous row's
// of the same batch, or when either is empty or off the time axis.
bool RowTimeInOrder(Connection &Conn, const Dataset &Rows);

// The post rules of a dataset of batch rows that a window edits (the crop
// window's rows, the crop start window's): a time point off the axis or
// before the previous row's is refused before it is stored, and a row
// stored marks the crop data changed (the area planning is to be done
// again).
void AttachBatchRowPostRules(TMastData &Mast, Dataset &Rows);

// A window's grid of one batch's rows is left: the row in hand is stored,
// and the batch's development window (TmSUtv0, TmSUtv9) is set to the time
// points of its first and last rows, the batch stored when that changes it
// (its post rules widen the window to its start and end). Rows: the
// batch's rows in RadNr order.
void TakeRowTimesIntoBatch(Dataset &Batch, Dataset &Rows);

} // namespace brumeo
