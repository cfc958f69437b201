#pragma once

#include <QStringList>

namespace brumeo {

// The system's error (EROFS, EACCES, ...) that would refuse the program's
// writes to Files, or 0 when they can all be written: each file's own (a
// database is written in place) and its folder's (a side file is made
// there and renamed over the file, a database keeps its journal there).
int FilesWriteError(const QStringList &Files);

} // namespace brumeo
