#pragma once

// Where the batch picture viewer stood when it was last hidden, kept in the
// global settings as six unsigned 16-bit values; a top of 0 means it was
// never placed.

#include <optional>

namespace brumeo {

struct ViewerPlacement {
    int top = 0;
    int left = 0;
    int height = 0;
    int clientHeight = 0;
    int width = 0;
    int clientWidth = 0;
};

// Puts Placement into the global settings (not written to the file). A
// value the settings cannot hold is clamped: a window partly above or left
// of the screen is stored at 0.
void StoreViewerPlacement(const ViewerPlacement &Placement);
// The stored placement, or none when the viewer was never placed.
std::optional<ViewerPlacement> StoredViewerPlacement();

} // namespace brumeo
