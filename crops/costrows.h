#pragma once

// The cost rows of a crop as the crop form and the crop start form show
// them: the amount column, its material-set column, the area-related
// percentage where the row has one, and the line of the calculation
// headings that captions it. With the labels that follow the crop type:
// captions from the headings, amounts per production or sales unit.

#include <QString>

#include <span>
#include <utility>
#include <vector>

class QLabel;

namespace brumeo {

struct CostRow {
    const char *Amount;  // column of Klt
    const char *Set;     // its material-set column
    const char *Percent; // area-related share of the normal use, or nullptr
    int Heading;         // line of the calculation headings
};

// Plants, royalty and the ten growing costs.
std::span<const CostRow> GrowingCostRows();
// The five sales costs and the sales share (heading line 31, in %).
std::span<const CostRow> SalesCostRows();
// The line of the sales share: shown in % rather than per unit.
constexpr int kSalesShareHeading = 31;

// The labels a form fills from the crop type and the calculation headings.
struct CostUnitLabels {
    std::vector<QLabel *> Units;      // currency / production unit
    std::vector<QLabel *> SalesUnits; // currency / sales unit
    std::vector<std::pair<QLabel *, int>> Headings;

    // Type is the crop's KulturTyp, 0 when it has none; with
    // NoTypeEmpty the unit labels of a crop without a type stay empty,
    // otherwise they show the currency and "/".
    void Show(int Type, bool NoTypeEmpty) const;
};

} // namespace brumeo
