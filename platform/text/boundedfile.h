#pragma once

#include <QByteArray>
#include <QString>

namespace brumeo {

// Reads a whole file from outside that is never larger than Limit bytes of
// its kind. A larger file is refused before it is read, so that a wrong or
// damaged file cannot take the program's memory and time; a file that grows
// while it is read (or one that tells no size) is refused when more than
// Limit bytes arrive. What is not a regular file (a folder, a pipe, a
// device) is refused without waiting for it. False with Problem set (in the
// program's language, without the file's name) when the file cannot be
// read or is too large.
bool ReadBoundedFile(const QString &Path, qint64 Limit, QByteArray &Bytes, QString &Problem);

} // namespace brumeo
