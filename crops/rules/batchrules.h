#pragma once

// The data rules of batches and batch rows, attached to the main data
// module's batch datasets (TbOmg, TbAllaOmg, their rows TbOmgR and
// TbAllaOmgR, and the price view TbOmgPris) at start-up, while they are
// closed. The rules themselves: batchinsertrules.h, batchpostrules.h,
// batchfields.h, batchrowrules.h; what they ask of the windows:
// cropformquestions.h, what they announce: cropruleevents.h.

namespace brumeo {

class TMastData;

void AttachBatchRules(TMastData &Mast);

} // namespace brumeo
