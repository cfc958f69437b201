#pragma once

namespace brumeo {

// Thrown by a before-event or a check to stop the operation quietly: the
// top-level error handler swallows it and shows nothing.
struct SilentAbort {};

} // namespace brumeo
