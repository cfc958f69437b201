#pragma once

// The name and path of a recent plan as the global settings file keeps
// them, as texts that read back as they were written
// (core/planfile/settingstext.h): a path with a letter Windows-1252 lacks
// ("Łódź") is kept and opens again.

#include "core/planfile/globsettings.h"

#include <QString>

namespace brumeo {

// The entry of the plan at Path: its file name and its path.
TRecentFile RecentFileOf(const QString &Path);
QString RecentFileName(const TRecentFile &Entry);
QString RecentFilePath(const TRecentFile &Entry);

} // namespace brumeo
