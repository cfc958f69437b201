#pragma once

// The plan's batch and crop order and the commands that keep it: the
// planning order Rnum of all batches (table Omg) and of all crops (table
// Klt) runs 1..N over the whole plan, all house groups. Commands open gaps
// or make room in it ("UPDATE Omg SET Rnum = Rnum + 1 WHERE Rnum >= n", or
// + 10000 for a block of new batches) and close them afterwards with
// PackaRnum / PackaKltRnum.
//
// These work on the main data module's connection (MastData).

namespace brumeo {

class Dataset;

// Renumbers every batch of the plan 1, 2, 3 ... in its present order,
// without gaps; batches that share a number keep sharing one. One
// transaction; only the rows whose number changes are written. Then
// Gnd.GN[12].N := the number of batches of the current house group (all
// batches for group "0"), in memory and in the header file.
void PackaRnum();

// The same for the crop order (table Klt); Gnd.GN[11].N := the number of
// crops of the current house group.
void PackaKltRnum();

// At the batch limit (12000 batches in the current house group or in the
// plan, RoomForNewBatch) shows "Max antal kulturomgångar är 12000" and
// returns true.
bool BatchLimitReached();

// Adds one batch as a copy of batch OrgRecnum (with its batch rows), with
// batch number NyOmgNr, at the place OmgSeqPos (which then grows by one),
// through the batch builder KData, whose TbOmgK then stands on the new
// batch. Its time points are those of the source; callers move it
// afterwards. The batch and its rows are written in one transaction.
// At the batch limit (12000 batches in the current house group or in the
// plan) shows "Max antal kulturomgångar är 12000" and returns false with
// nothing inserted; callers stop their loops then. A source batch that does
// not exist throws ModelError.
bool InsertOmg(int OrgRecnum, int NyOmgNr);

// Moves every time point of the current batch of MastData->TbOmg and of its
// batch rows tch periods along the time axis (ShiftBatchTimes): the batch
// is posted with TemplatePost set (the post rule does not take the form's
// house rows) and its start and end checked against the moved rows, then
// its rows dataset TbOmgR is re-read. False, nothing stored, when a point
// would leave the axis or the post rule refuses the batch; the batch in
// hand then has its points back and keeps its other changes.
bool HamtaVecka(int tch);

// Posts a batch whose time points were moved by code: with TemplatePost and
// NoStartCheck set, so that the batch post rule stamps the identifier but
// neither takes the form's house rows nor checks start and end against the
// rows.
void PostShiftedBatch(Dataset &Batch);

} // namespace brumeo
