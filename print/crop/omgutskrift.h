#pragma once

// The batch printout: one batch's start, end and sales-forecast counts, its
// own costs, own plants and internal sale, price group and comment, its
// rows beside the crop's work rows, and its first three phases with their
// houses and the lighting periods.

namespace brumeo {

class Dataset;
class TUtskrifter;

// Crop stands on the batch's crop (a row of Klt), Batch on the batch (a row
// of Omg). Mode and PrSetup as for every printout.
void OmgUtskrift(TUtskrifter &form, const Dataset &Crop, const Dataset &Batch, int Mode,
                 bool PrSetup);

} // namespace brumeo
