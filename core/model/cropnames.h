#pragma once

// How a crop is named where the grower chooses or reads one among several.
// A crop is its lane (house group) and its code, and several lanes may
// grow a crop of one code: where the code alone does not tell which crop a
// row is, its lane stands beside it.

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace brumeo {

// "bana 1", "banorna 1, 2" in line production, else "husgrupp 1",
// "husgrupperna 1, 2"; in English "lane 1", "the lanes 1, 2", "house group
// 1", "the house groups 1, 2".
QString LanesText(const QStringList &Groups, bool English);

// "ROS (bana 02)": the code (or another text naming the crop, such as its
// name) and its lane (LanesText in the program's language), both trimmed.
QString CodeWithLane(const QString &HGrupp, const QString &IDK);

// The names of crops (lane, code) in a list: the code alone, or with its
// lane where another crop of the list has the same code (codes compared as
// the plan compares keys).
QStringList CropChoiceNames(const std::vector<std::pair<QString, QString>> &Crops);

// For each crop (lane, code) of a list, whether another crop of the list has
// the same code: the crops CropChoiceNames names with their lane.
std::vector<bool> SharedCodes(const std::vector<std::pair<QString, QString>> &Crops);

} // namespace brumeo
