#pragma once

// The gross-margin sheet of one batch: the calculation the gross-margin
// display shows, on one page: counts, sales forecast and yield, the unit
// prices by quality, the crop's comment, revenue and special costs row by
// row (in total, per 1000 and per unit of yield), the margin, labour
// hours, area-time and the margin per area-time and per hour.
//
// It recalculates nothing: the figures are those of the batch the engine
// computed last (CurrentBatch, CurrentCrop, CurrentWorkRows) and of the
// display's view of it, whose texts follow the display's language. A batch
// whose calculation is not in the engine's block (it was refused and said
// why, or the batch was read again since) is not printed: what it holds is
// of an earlier run; a message says so and nothing is written.

namespace brumeo {

struct GMDisplayView;
class TUtskrifter;

void KalkylUtskrift(TUtskrifter &form, const GMDisplayView &View, int Mode, bool PrSetup);

} // namespace brumeo
