#pragma once

// Plants per tray (Klt.AntPerBratt) of every crop, looked up by the crop's
// key: its house group and its code. The LP import rounds to trays with it
// and the line-production transfers convert plants to trays and back.

#include "platform/db/connection.h"

#include <QString>

#include <optional>
#include <unordered_map>

namespace brumeo {

class PlantsPerTray {
public:
    // Reads every crop of the plan; a crop without a positive value has no
    // entry.
    explicit PlantsPerTray(Connection &Conn);
    static QString Key(const QString &Group, const QString &IDK);
    std::optional<double> Of(const QString &Key) const;
    // A quantity in thousands of plants as the line-production archive
    // holds it: whole trays, the nearest (an exact half to the even one).
    static double WholeTrays(double Thousands, double PerTray);
    // Whether that rounds: the quantity is not a whole number of trays.
    static bool RoundsToTrays(double Thousands, double PerTray);

private:
    std::unordered_map<QString, double> perTray_;
};

} // namespace brumeo
