#pragma once

// Texts of the crop copy dialog that follow the plan and the crop: the
// number of the crop's batches and the unit of the batch shift.

#include <QString>

namespace brumeo {

// "Kulturen har inga omgångar", "Kulturen har 1 omgång", "Kulturen har N
// omgångar" (English "There are no batches of this crop", ...).
QString CropBatchCountText(int Batches);

// The shift field's caption and unit by the plan's periods per year:
// months below 20, days from 100, weeks otherwise.
struct ShiftCaptions {
    QString Caption; // Label2
    QString Unit;    // Label3
};
ShiftCaptions ShiftCaptionsOf(int PeriodsPerYear);

} // namespace brumeo
