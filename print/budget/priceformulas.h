#pragma once

// The break-even prices of the sales-price analysis as pure functions of a
// batch's (or a group's) figures: the price at which the gross margin
// without labour is zero ("Arb= 0"), at which it is zero ("TB = 0"), at
// which the gross margin per gross area-time covers the plan's fixed-cost
// rate, and at which it reaches the required margin of the crop type.
// A price whose divisor is 0 has no value (a blank cell).

#include <array>
#include <optional>
#include <vector>

namespace brumeo {

using Price = std::optional<double>;

// The figures of one batch (per 1000 units of A unless said) and of its
// crop.
struct PriceBatch {
    int KT = 1;            // crop type 1..7
    double A = 0;          // planted amount, thousands
    double NST = 0;        // sold per 1000 planted
    double NSI = 0;        // sold in the period per 1000 planted
    double Y = 0;          // yield
    double P = 100;        // share of first quality, %
    double Pr1 = 0, Pr2 = 0; // forecast prices
    double In = 0, Arb = 0, Fs = 0, TB = 0;
    double AN = 0, AB = 0; // net and gross area-time
    bool IntSell = false;
    double f = 1;          // plants per box for type 5, else 1
    double S = 0;          // sales cost of the crop, % of revenue
    // Type 7: the stored sales costs of the batch, and the crop's sales
    // amounts with the batch's own miscellaneous cost.
    double Emb = 0, Pas = 0, Etikett = 0, Frakt = 0, Divfors = 0, Omgfors = 0;
    double cropSalesAmounts = 0; // Diverse + OmgDiv + Pasar + Etikett + Emballage + Frakt
};

// The plan's fixed-cost figures and required margins.
struct PriceRates {
    double CD = 1;        // area-time unit in days
    double areaRate = 0;  // fixed cost per m² and day
    std::array<double, 7> typeRate{}; // by crop type: 2, 4, 5 and 6 are used
    std::array<double, 5> K{};        // required margins K0..K4
};

// The unit divisor T of a crop type: 100, 1, 1, 1000, 100, 1, 1.
double TypeUnitDivisor(int KT);
// The fixed-cost figure and the required margin a crop type uses.
double FixedCostFigure(int KT, const PriceRates &r);
double RequiredMargin(int KT, const PriceRates &r);

struct PriceSet {
    Price arb0, tb0, fixedRate, required;
};

struct BatchPrices {
    double Q1 = 0, Q2 = 0, Total = 0;
    PriceSet forSale;
    PriceSet ownUse; // type 7 only
};

BatchPrices PricesOfBatch(const PriceBatch &b, const PriceRates &r);

struct GroupPrices {
    double SA = 0, SQ = 0, SQ1 = 0, SQ2 = 0, SNSI = 0, SNST = 0, SR1 = 0, SR2 = 0;
    double meanShare = 0;
    PriceSet prices;
    Price marginPerArea;
};

// KT and S are those of the group's crop (its last batch's).
GroupPrices PricesOfGroup(const std::vector<PriceBatch> &batches, int KT, double S,
                          const PriceRates &r);

} // namespace brumeo
