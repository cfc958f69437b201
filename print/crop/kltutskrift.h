#pragma once

// The full crop printout: the crop's header and comment, its work rows in
// the columns of its crop type, its growing and sales-bound costs, its
// lighting and CO2 programme and, when it has a growing template, a second
// page with the template and the list of the crop's batches.

namespace brumeo {

class Dataset;
class TUtskrifter;

// Crop stands on the crop printed (a row of Klt). Mode and PrSetup as for
// every printout.
void KltUtskrift(TUtskrifter &form, const Dataset &Crop, int Mode, bool PrSetup);

} // namespace brumeo
