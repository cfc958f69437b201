#pragma once

// The groups of the inventory list and the planting follow-up: per product
// or per crop of the current house group (all, or the chosen ones), the
// batches within the plan (time classes 3 and 4) that start in a span of
// periods with a quantity above 0.

#include <QString>

#include <vector>

namespace brumeo {

struct StartGroup {
    QString name;             // the product's or the crop's name
    std::vector<int> batches; // BatchList indices, in list order
    double total = 0;         // their Antal, thousands of plants
};

// VBeg <= TmSStart <= VEnd as period texts. Groups without batches are
// left out.
std::vector<StartGroup> StartGroups(bool PerProduct, bool Alla, const QString &VBeg,
                                    const QString &VEnd);

} // namespace brumeo
