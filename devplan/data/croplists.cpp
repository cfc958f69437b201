/*
 * Names the crop lists and maps a crop's stored list text to the list it stands on, a blank one to
 * the first name.
 */
#include "devplan/data/croplists.h"

namespace brumeo {

QStringList CropListNames()
{
    return {QStringLiteral("konv"), QStringLiteral("eko"), QStringLiteral("krydd")};
}

QString DefaultCropList()
{
    return CropListNames().first();
}

QString CropListOf(const QString &StoredLista)
{
    const QString list = StoredLista.trimmed();
    return list.isEmpty() ? DefaultCropList() : list;
}

} // namespace brumeo
