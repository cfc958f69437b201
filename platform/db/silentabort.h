#pragma once

namespace brumeo {

// Thrown by a rule (typically a dataset before-event) to stop the running
// operation without any message. The top-level error handler swallows it.
// It deliberately does not derive from std::exception, so that handlers that
// report std::exception texts never show it by mistake.
struct SilentAbort final {};

} // namespace brumeo
