#pragma once

// Values shared by the batch rules, the batch builder and the crop forms.
// Each lives for the whole run and starts false (or empty). (The flag a
// template scheduler sets before its post, TemplatePost, is the core's:
// core/db/templatebatch.h.)

#include <QString>

namespace brumeo {

// The place in the batch order (Omg.Rnum, 1 = first) that the next batch
// the batch builder inserts takes; each insert raises it by one, so a
// series of inserts takes consecutive places. Set by the batch-order dialog
// or its callers before the inserts.
extern int OmgSeqPos;
// What the batch-order dialog is asked for: "Insert", "Move" or "Copy".
extern QString OmgSeqMode;

// Batches are being re-timed by code: the batch post rule skips its check
// of the start and end against the batch rows.
extern bool NoStartCheck;

// A crop is being copied or old rows are erased: the batch post rule skips
// its checks and the crop form's house rows, and the batch calculated
// fields are not computed.
extern bool BulkUpdate;

// Batches or crops are being copied: scrolling to a batch does not update
// the crop form.
extern bool CopyingOmg;

// The Insert button of a batch navigator of a crop form was pressed; the
// next batch insert consumes it. Without it an insert started from a batch
// grid (by keyboard) is refused.
extern bool NavInsertOmg;

// A batch grid of the crop form has the focus: a batch post takes the house
// rows typed in the grid.
extern bool OmgGridActive;

// A batch insert is under way (from its place in the order to its end); the
// price view does not move meanwhile.
extern bool InsertingOmg;

// A batch has just been created: the crop form's start field then shifts
// the whole batch. Cleared when another batch is scrolled to.
extern bool TimeAdjustPossible;

// The start time point shown in the crop form's start field.
extern QString OldStartText;

// Plants left of 1000 after the losses of the current crop's work rows;
// written by the line-production planning, 0 until it has computed it.
extern double PlantsLeftPer1000;

} // namespace brumeo
