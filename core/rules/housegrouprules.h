#pragma once

// Data rules of the house groups and their member houses on the main data
// module's datasets: a new membership row takes the code of its group, a
// row without a house is dropped, and a house is listed at most once in a
// group. The membership rows show the looked-up house code, name, gutters
// and trays of their house.

#include <QString>

namespace brumeo {

class TMastData;

// Adds the lookup fields of TbHusGHus and attaches the rules to its
// events. The datasets must be closed.
void AttachHouseGroupRules(TMastData &Mast);

// Whether group GroupID already lists house HouseNr; FoundRecnum gets the
// Recnum of the first such row (0 when there is none).
bool HusGHusExists(TMastData &Mast, const QString &GroupID, int HouseNr,
                   int *FoundRecnum = nullptr);

} // namespace brumeo
