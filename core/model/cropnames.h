#pragma once

// How a crop is named where the grower chooses or reads one among several.
// A crop is its lane (house group) and its code, and several lanes may
// grow a crop of one code: where the code alone does not tell which crop a
// row is, its lane stands beside it.

#include <QHash>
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
// The same with the lane's word in the given language.
QString CodeWithLane(const QString &HGrupp, const QString &IDK, bool English);

// The names of crops (lane, code) in a list: the code alone, or with its
// lane where another crop of the list has the same code (codes compared as
// the plan compares keys).
QStringList CropChoiceNames(const std::vector<std::pair<QString, QString>> &Crops);

// For each crop (lane, code) of a list, whether another crop of the list has
// the same code: the crops CropChoiceNames names with their lane.
std::vector<bool> SharedCodes(const std::vector<std::pair<QString, QString>> &Crops);

// How a list names a crop (house group, code): its code, with its lane
// beside it ("ROS (bana 1)") where another crop of the name list (every
// house group's when all are current) has the same code. Made once per
// list, after the name lists are rebuilt (CropList): a list naming every
// batch asks for thousands of names.
class ListedCropNames {
public:
    ListedCropNames();
    QString operator()(const QString &HGrupp, const QString &IDK) const;
    // Another text naming the crop (its name, "Rosor"), with the lane beside
    // it in the same way ("Rosor (bana 1)").
    QString Named(const QString &HGrupp, const QString &IDK, const QString &Text) const;
    // The lane as it stands beside the code ("(bana 1)"), empty where the
    // code is named alone.
    QString Lane(const QString &HGrupp, const QString &IDK) const;

private:
    bool Shared(const QString &HGrupp, const QString &IDK) const;

    // Each code of the name list (as keys compare) with the lanes holding it.
    QHash<QString, QStringList> lanesOfCode_;
};

} // namespace brumeo
