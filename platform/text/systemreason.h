#pragma once

#include <QString>

namespace brumeo {

// The system's Error (an errno value) in the program's language where it
// is one a user meets with files (no permission, a read-only medium, a
// missing file or folder, ...), in the system's words otherwise.
QString SystemReason(int Error);

} // namespace brumeo
