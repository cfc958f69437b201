#pragma once

#include <QString>

namespace brumeo {

// Whether the two paths reach one and the same file, by whatever names (a
// symbolic or hard link, another path to its folder, another case of a
// name on a file system that ignores case): the file system's identity of
// the files the paths end at, not their names. False when either does not
// exist.
bool SameFile(const QString &A, const QString &B);

} // namespace brumeo
