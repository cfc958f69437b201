#pragma once

// The lists a line-production crop stands on (Klt.Lista), by which the
// sowing list per crop is printed. A crop whose list is empty stands on the
// first list, "konv": the crop window shows it there, and the sowing list of
// "konv" takes it.

#include <QString>
#include <QStringList>

namespace brumeo {

// "konv", "eko", "krydd", in the order the crop window offers them.
QStringList CropListNames();
// The list of a crop whose Klt.Lista is empty: "konv".
QString DefaultCropList();
// The list a crop stands on, from its stored Klt.Lista.
QString CropListOf(const QString &StoredLista);

} // namespace brumeo
