#pragma once

// The template check: the crop's header and growing template, then for
// every period of a range the batch the template gives for it (start,
// delivery, crop time) and whether the plan has it, and last every batch
// of the crop whose start or end differs from what the template gives.
//
// What the template calculation cannot compute (a season missing, a time
// point off the axis, ...) is held back and shown once at the end, with
// the periods and batches it concerns.

#include <QString>

namespace brumeo {

class Dataset;
class TKData;
class TUtskrifter;

// Crop stands on the crop (a row of Klt); its template is loaded here.
// VBeg and VEnd are period texts of the time axis; a range with an end off
// the axis is refused with a message before any document is opened.
void MallUtskrift(TUtskrifter &form, TKData &K, const Dataset &Crop, const QString &VBeg,
                  const QString &VEnd, int Mode, bool PrSetup);

} // namespace brumeo
