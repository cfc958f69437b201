#pragma once

namespace brumeo {

// Thrown by a rule (typically a dataset before-event) to stop the running
// operation without any message. The top-level error handler swallows it.
// It deliberately does not derive from std::exception, so that handlers that
// report std::exception texts never show it by mistake. An operation that
// must tell one stop from another throws a type of its own derived from it.
struct SilentAbort {};

} // namespace brumeo
