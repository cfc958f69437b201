#pragma once

// The planting follow-up sheet: per product or per crop (the settings
// row's choice), a bar with the crop code, the planned total, its unit and
// name, and one row per batch starting in VBeg..VEnd with its planned
// number and the group's running total beside empty boxes for the numbers
// actually started. Always portrait.

#include <QString>

namespace brumeo {

class TUtskrifter;

void StartPerCrop(TUtskrifter &form, const QString &VBeg, const QString &VEnd, int Mode,
                  bool PrSetup);

} // namespace brumeo
