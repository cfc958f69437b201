#include "pictures/core/viewerplacement.h"

#include "core/planfile/globsettings.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace brumeo {

namespace {

std::uint16_t Stored(int Value)
{
    return static_cast<std::uint16_t>(
        std::clamp(Value, 0, int{std::numeric_limits<std::uint16_t>::max()}));
}

} // namespace

void StoreViewerPlacement(const ViewerPlacement &Placement)
{
    GlobSettings.FotoTop = Stored(Placement.top);
    GlobSettings.FotoLeft = Stored(Placement.left);
    GlobSettings.FotoHeight = Stored(Placement.height);
    GlobSettings.FotoClientHeight = Stored(Placement.clientHeight);
    GlobSettings.FotoWidth = Stored(Placement.width);
    GlobSettings.FotoClientWidth = Stored(Placement.clientWidth);
}

std::optional<ViewerPlacement> StoredViewerPlacement()
{
    if (GlobSettings.FotoTop == 0)
        return std::nullopt;
    return ViewerPlacement{GlobSettings.FotoTop,    GlobSettings.FotoLeft,
                           GlobSettings.FotoHeight, GlobSettings.FotoClientHeight,
                           GlobSettings.FotoWidth,  GlobSettings.FotoClientWidth};
}

} // namespace brumeo
