#pragma once

// "Kolla mall mot omgångar": the check list of a crop's growing template
// against its batches, for the periods chosen in the printout's period
// dialog. The crop data form and the LP planning form start it.

namespace brumeo {

class Dataset;

// Crop: the crop dataset standing on the crop; Template: its template
// dataset. A crop without a template is refused with a warning.
void CheckTemplateAgainstBatches(const Dataset &Crop, Dataset &Template);

} // namespace brumeo
