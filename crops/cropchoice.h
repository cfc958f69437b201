#pragma once

// Boxes and lists that offer crops. Each item carries its crop's lane and
// code as its data, and the choice is read from the item: a crop is never
// found again by the text shown, which two lanes' crops of one code share.

#include "crops/rules/croprows.h" // CropKey

#include <QStringList>

#include <vector>

class QComboBox;
class QListWidget;
class QListWidgetItem;

namespace brumeo {

// How the items name their crops.
enum class LaneNaming {
    WhereShared, // the code, with its lane where another item has the code
    Always,      // the code with its lane (a choice between lanes)
};

// The texts of Crops' items.
QStringList CropItemTexts(const std::vector<CropKey> &Crops, LaneNaming Naming);

// Fills Box with Crops (none current).
void SetCropItems(QComboBox &Box, const std::vector<CropKey> &Crops, LaneNaming Naming);
// The crop of the box's current item; an empty key when none is current.
CropKey ChosenCrop(const QComboBox &Box);
// Makes Crop's item current (compared as the plan compares keys); false,
// and no item current, when the box has none.
bool ChooseCrop(QComboBox &Box, const CropKey &Crop);

// Adds a crop's item to List.
QListWidgetItem *AddCropItem(QListWidget &List, const CropKey &Crop, const QString &Text);
// The crop an item carries.
CropKey CropOfItem(const QListWidgetItem &Item);

} // namespace brumeo
