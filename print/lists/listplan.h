#pragma once

// What the planning lists share: the start every list makes (settings
// datasets open, name lists and plan reloaded, its settings row applied),
// the crops, products and batches a list goes through, the number rules of
// their cells and the sales of one batch spread over the time axis.
//
// Crops and batches are those of the current house group, each read by its
// own running number: a crop by CropList[j].Rnum, a batch by
// BatchList[i].Rnum (BatchList holds the whole plan).

#include "core/model/calchelpers.h"
#include "core/model/cropnames.h"
#include "core/model/planmodel.h"
#include "economy/calc/batchsales.h"
#include "print/core/printoutrows.h"
#include "print/core/utskrifter.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace brumeo {

// Opens the settings datasets, reloads the plan and rebuilds its name
// lists.
void LoadListPlan(TUtskrifter &form);
// LoadListPlan, then applies the printout's own settings row (flagBit as
// for TUtskrifter::ApplySettingsRow).
PrintoutOptions StartList(TUtskrifter &form, Printout printout, int flagBit = -1);

// Opens the document of a list that opens its own: as OpenVPEDoc, with the
// bottom margin (portrait) or right margin (landscape) at 2850.
void OpenListDoc(TUtskrifter &form, int Mode, bool Landscape);

// After the page header of a period list: Arial 8, a blank spacer line at
// the left margin, left alignment and LineHeight measured again (minus the
// height of a framed line of text), which it returns.
double StartListLines(TUtskrifter &form);

// The number a printout's page header shows (its menu number; 0 for none).
int HeaderNumberOf(Printout printout);

// CropList indices of the current group's crops; all of them with Alla,
// else those marked "X".
std::vector<int> ListedCrops(bool Alla);
// ProductList indices, in the same way.
std::vector<int> ListedProducts(bool Alla);

// BatchList indices of the current group's batches that run at the plan
// start or start within the plan length (time classes 3 and 4), by crop
// (its key: house group and code, so that each lane's crop of one code
// has its own batches) and by product, in list order. Made once per list,
// after the name lists are rebuilt.
class PlanBatches {
public:
    PlanBatches();
    std::vector<int> OfCrop(const CropListType &Crop) const;
    std::vector<int> OfProduct(const QString &IDP) const;

private:
    QHash<QString, std::vector<int>> crops_, products_;
};

// Reads the batch of BatchList entry i (by its own row) with its rows, crop
// and price rows; false when it is not in the current group.
bool ReadListBatch(int i);

// Numbers of the lists, with the locale's digit grouping: "%.0n", "%.2n",
// "%.3n".
QString Whole(double v);
QString TwoDecimals(double v);
QString ThreeDecimals(double v);

// Plan positions: position 1 is the plan's first period, position p the
// period p - 1 steps after it on the time axis.
int PositionOfSlot(int slot);
int SlotOfPosition(int position);

} // namespace brumeo
