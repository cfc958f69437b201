#include "core/planfile/recentplans.h"

#include "core/planfile/settingstext.h"

namespace brumeo {

TRecentFile RecentFileOf(const QString &Path)
{
    TRecentFile entry{};
    StoreSettingsText(entry.Name, Path.mid(Path.lastIndexOf(QLatin1Char('/')) + 1));
    StoreSettingsText(entry.Path, Path);
    return entry;
}

QString RecentFileName(const TRecentFile &Entry)
{
    return SettingsText(Entry.Name);
}

QString RecentFilePath(const TRecentFile &Entry)
{
    return SettingsText(Entry.Path);
}

} // namespace brumeo
