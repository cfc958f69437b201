#pragma once

// Values shared by the batch rules, the batch builder and the crop forms.
// Each lives for the whole run. (The flag a template scheduler sets before
// its post, TemplatePost, is the core's: core/templatebatch.h.)

namespace brumeo {

// The place in the batch order (Omg.Rnum, 1 = first) that the next batch
// the batch builder inserts takes; each insert raises it by one, so a
// series of inserts takes consecutive places. Set by the batch-order dialog
// or its callers before the inserts.
extern int OmgSeqPos;

// Batches are being re-timed by code: the batch post rule skips its check
// of the start and end against the batch rows.
extern bool NoStartCheck;

// Plants left of 1000 after the losses of the current crop's work rows;
// written by the line-production planning, 0 until it has computed it.
extern double PlantsLeftPer1000;

} // namespace brumeo
