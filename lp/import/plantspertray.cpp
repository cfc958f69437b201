/*
 * Loads each crop's positive plants per tray into a map keyed by house group and code, and
 * converts thousands of plants to whole trays.
 */
#include "core/model/planloader.h"
#include "lp/import/plantspertray.h"
#include "platform/text/rounding.h"

#include <cmath>

namespace brumeo {

PlantsPerTray::PlantsPerTray(Connection &Conn)
{
    Statement q = Conn.prepare(QStringLiteral("SELECT HGrupp, IDK, AntPerBratt FROM Klt"));
    while (q.step())
        if (!q.isNull(2) && q.columnDouble(2) > 0)
            perTray_.emplace(Key(q.columnText(0), q.columnText(1)), q.columnDouble(2));
}

QString PlantsPerTray::Key(const QString &Group, const QString &IDK)
{
    return CropKeyText(Group, IDK);
}

std::optional<double> PlantsPerTray::Of(const QString &Key) const
{
    const auto found = perTray_.find(Key);
    if (found == perTray_.end())
        return std::nullopt;
    return found->second;
}

double PlantsPerTray::WholeTrays(double Thousands, double PerTray)
{
    return double(Round(1000.0 * Thousands / PerTray));
}

bool PlantsPerTray::RoundsToTrays(double Thousands, double PerTray)
{
    // The tolerance absorbs binary round-off, e.g. 2.5 thousand at 100 per tray is exactly 25
    // trays and does not count as rounding.
    return std::abs(1000.0 * Thousands / PerTray - WholeTrays(Thousands, PerTray)) > 1e-6;
}

} // namespace brumeo
