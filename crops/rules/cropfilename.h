#pragma once

// The files of one crop that the grower moves between crops and plans (its
// development times ".utv", its data ".KLT" and batches ".OMG", its
// lighting weeks ".bel") are named by the crop's code. Several lanes (house
// groups) may grow a crop of one code: there the lane stands beside the
// code ("BAS (bana 2).utv"), so that one lane's file never takes another's
// name, and a file of that name already there is replaced only after the
// grower says so.

#include "crops/rules/croprows.h"

#include <QString>
#include <QStringList>

namespace brumeo {

class Connection;

// The name of the crop's file with Extension: the code alone where no other
// lane's crop has it, else the code and its lane ("BAS (bana 2)", the lane
// named in Swedish whatever the language, so that the name stays the same);
// a name in the folder it is joined to whatever the code and the lane hold
// (FileNameOfCode).
QString CropFileName(Connection &Conn, const CropKey &Crop, const QString &Extension);

// Whether the crop's files Paths may be written: always where the code is
// one lane's (the files are replaced as they always were); where lanes
// share the code, the files already there are named in a question and
// replaced only on Yes.
bool MayWriteCropFiles(Connection &Conn, const CropKey &Crop, const QStringList &Paths);

} // namespace brumeo
