#pragma once

// The name and path of a recent plan as the global settings file keeps
// them. The file is Windows-1252 text, as older versions of the program
// read it, and a path whose letters that code page has is written so. A
// path with a letter it lacks ("Łódź") is written in UTF-8 instead, so that
// it is kept and opens again; reading tells the two apart by the bytes (a
// text that reads as UTF-8 and has a character beyond ASCII). A path whose
// Windows-1252 bytes would read so is written in UTF-8 too, so every path
// reads back as it was written.

#include "core/planfile/globsettings.h"

#include <QString>

namespace brumeo {

// The entry of the plan at Path: its file name and its path.
TRecentFile RecentFileOf(const QString &Path);
QString RecentFileName(const TRecentFile &Entry);
QString RecentFilePath(const TRecentFile &Entry);

} // namespace brumeo
