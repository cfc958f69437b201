#pragma once

// What the plain per-batch report (its CSV file and its pages) reads from
// the plan's rows and works out from them, shared by its two writers.

#include <array>
#include <string>
#include <vector>

namespace brumeo::test {

// One reported batch as read: its texts (in the files' code page), class
// and stored results.
struct PlainBatch {
    std::string idk, id;
    int type = 0;
    bool running = false, startsInPlan = false, endsAfterPlan = false;
    double antal = 0, soldInPer = 0, soldTotalt = 0, pris1 = 0, pris2 = 0, proc1 = 0, utfall = 0,
           intakt = 0, intaktExt = 0, tb = 0, nettoTB = 0, bruttoTB = 0, ing = 0, utg = 0,
           arealPer = 0, arealN = 0, arealB = 0;
    bool egna = false, intSell = false;
    std::array<double, 32> cost{};
};

// A crop with its reported batches.
struct PlainGroup {
    std::string name, code;
    std::vector<PlainBatch> batches;
};

// The figures of a batch line.
struct PlainFigures {
    double quantity = 0, quantityInPlan = 0, soldInPeriod = 0, price1 = 0, price2 = 0, share = 0,
           soldTotal = 0, revenue = 0, ownUse = 0, direct = 0, margin = 0, areaTime = 0, areaN = 0,
           areaB = 0, netPerArea = 0, grossPerArea = 0, opening = 0, closing = 0;
    std::array<double, 32> cost{};
    bool ownUseLine = false;
};

PlainFigures FiguresOf(const PlainBatch &b, int ComparisonDays);

// A number rounded half away from zero to Decimals (0 to 2), with the
// locale's decimal separator and, unless Thousand is 0, its thousands
// separator between groups of three digits.
std::string NumberText(double Value, int Decimals, char Decimal, char Thousand = 0);

// The yield of a batch line (without the "%" of the CSV file): the share of
// good plants or the harvest per area as stored, the sold share of the
// quantity for the counted types; empty for types without one.
std::string YieldText(const PlainBatch &b, const PlainFigures &v, char Decimal, char Thousand = 0);

// Which prices of a batch line are marked as not counted: the second of
// cuttings, both of an internal sale.
struct PriceMarks {
    bool first = false, second = false;
};
PriceMarks PriceMarksOf(const PlainBatch &b);

} // namespace brumeo::test
