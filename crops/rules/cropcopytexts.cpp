/*
 * Builds the crop copy dialog's batch-count sentence and its shift caption and unit, in the
 * program's language.
 */
#include "crops/rules/cropcopytexts.h"

#include "core/planfile/globsettings.h"

namespace brumeo {

QString CropBatchCountText(int Batches)
{
    // Zero and negative counts both read as no batches.
    if (Batches <= 0)
        return ProgramText("Kulturen har inga omgångar", "There are no batches of this crop");
    if (Batches == 1)
        return ProgramText("Kulturen har 1 omgång", "There is one batch of this crop");
    return ProgramText("Kulturen har ", "There are ") + QString::number(Batches)
           + ProgramText(" omgångar", " batches");
}

ShiftCaptions ShiftCaptionsOf(int PeriodsPerYear)
{
    // For example, 12 periods per year gives months, 52 gives weeks and 365 gives days; exactly 20
    // already counts as weeks and exactly 100 as days.
    if (PeriodsPerYear < 20)
        return {ProgramText("Antal månaders förskjutning", "Shift: no of month"),
                ProgramText("månader", "months")};
    if (PeriodsPerYear >= 100)
        return {ProgramText("Antal dagars förskjutning", "Shift: no of days"),
                ProgramText("dagar", "days")};
    return {ProgramText("Antal veckors förskjutning", "Shift: no of weeks"),
            ProgramText("veckor", "weeks")};
}

} // namespace brumeo
