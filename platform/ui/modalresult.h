#pragma once

namespace brumeo {

// The answer of a modal dialog or message box: which button ended it.
// None means "still open"; closing a box without a button gives Cancel.
enum class ModalResult { None, Ok, Cancel, Abort, Retry, Ignore, Yes, No };

} // namespace brumeo
