#pragma once

// The quantity of a lane batch as the grower types it, in every place it is
// typed (the planning grids, the batch page, the new-batch dialog): a whole
// number without a decimal sign ("12") counts as trays of the crop's plants
// per tray; a number written with a decimal part ("4,0", "7,5", "4.0") is in
// thousands of plants and must come to whole plants ("0,0005" is half a
// plant and refused). Either way the batch stores thousands of plants.

#include <QString>

#include <optional>

namespace brumeo {

struct LaneQuantity {
    enum class Kind {
        Empty,      // nothing typed: refused, a quantity is a number
        NotANumber, // no number at all
        Refused,    // a number that cannot be the batch's quantity
        Taken,
    };
    Kind What = Kind::Empty;
    double Thousands = 0; // when Taken
    bool Trays = false;   // typed as a tray count
    // Why a number was refused, naming the field by its caption; empty
    // when taken.
    QString Problem;
};

// Reads Text as every typed number is read (platform/text/typednumber.h).
// PlantsPerTray is the crop's (0 when it has none: a tray count is then
// refused, as it cannot be turned into plants). Caption names the field in
// a refusal.
LaneQuantity ReadLaneQuantity(const QString &Text, double PlantsPerTray, const QString &Caption);

} // namespace brumeo
