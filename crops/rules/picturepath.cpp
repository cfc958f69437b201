#include "crops/rules/picturepath.h"

#include <QDir>

namespace brumeo {

QString PicturePathBelowFolder(const QString &FullName, const QString &Folder)
{
    const QString full = QDir::fromNativeSeparators(FullName);
    QString folder = QDir::fromNativeSeparators(Folder.trimmed());
    while (folder.endsWith(u'/'))
        folder.chop(1);
    // Only a folder that ends at a separator contains the picture: a
    // folder "Bilder" does not contain "Bilder2/a.jpg".
    if (folder.isEmpty() || !full.startsWith(folder + u'/'))
        return QDir::toNativeSeparators(full);
    return QDir::toNativeSeparators(full.mid(folder.size() + 1));
}

} // namespace brumeo
