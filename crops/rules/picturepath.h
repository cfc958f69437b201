#pragma once

// The picture path kept in column Bild of a batch or batch row: the path
// of the picture below the plan's picture folder (Gnd.BildMapp), without
// the folder and without a leading separator. The picture viewers join
// the two again.

#include <QString>

namespace brumeo {

// The longest path column Bild holds.
constexpr int PicturePathMax = 40;

// The path to store for the picture FullName: below Folder when the
// picture lies inside it (paths with "/" or the platform's separator),
// else the full path unchanged.
QString PicturePathBelowFolder(const QString &FullName, const QString &Folder);

} // namespace brumeo
