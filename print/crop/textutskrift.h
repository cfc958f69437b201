#pragma once

// The crop text printout: the crop's header and comment, then a block for
// every batch of the crop that carries a comment of its own or on one of
// its rows: its start and end count, its comment and all its rows with
// their time points, prices, picture marks and comments.

namespace brumeo {

class Dataset;
class TUtskrifter;

// Crop stands on the crop printed (a row of table Klt). Mode 0 leaves the
// document in the preview, any other Mode prints it (the printer dialog
// first when PrSetup) and closes it.
void TextUtskrift(TUtskrifter &form, const Dataset &Crop, int Mode, bool PrSetup);

} // namespace brumeo
