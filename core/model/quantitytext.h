#pragma once

// How a batch's quantity is written with its unit. A batch's Antal (and
// the planted UAntal) counts thousands of its crop type's unit (plants,
// m², boxes, bed metres); field vegetables count hectares themselves. So a
// quantity is written either in whole units (Antal x 1000) or in thousands
// with three decimals, and hectares always as hectares with three
// decimals: never a thousandfold count of them (0,5 ha is "0,500 ha", not
// "500 ha"). Every window, printout and file that writes a batch quantity
// takes its number and unit from here.

#include <QString>

namespace brumeo {

enum class QuantityScale {
    Units,     // whole units: Antal x 1000, no decimals
    Thousands, // thousands of units with three decimals: Antal as it stands
};

// The scale a list writes quantities in beside a reference quantity (a
// group's total, or the quantity itself): thousands from one thousand on,
// whole units below.
QuantityScale ListScale(double Reference);

struct QuantityText {
    double Value = 0;       // the number written: units, thousands or hectares
    int Decimals = 0;       // 0 for whole units, else 3
    bool Thousands = false; // Value counts thousands of the unit
    QString Unit;           // the type's unit word ("st", "m²", "ha", ...); empty for none

    // Value in the locale's number format with digit grouping ("%.0n",
    // "%.3n": "2 500", "12,500").
    QString Number() const;
    // Number, a blank and the unit (the number alone without a unit).
    QString Text() const;
};

// Antal of a batch of crop type KulturTyp in Scale; hectares (type 4)
// whatever the scale.
QuantityText BatchQuantityText(double Antal, int KulturTyp, QuantityScale Scale);

} // namespace brumeo
