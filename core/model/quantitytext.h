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

#include <vector>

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
    // The type's unit word ("st", "m²", "ha", ...), of thousands "1000 st";
    // empty for none.
    QString Unit;

    // Value in the locale's number format with digit grouping ("%.0n",
    // "%.3n": "2 500", "12,500").
    QString Number() const;
    // Number, a blank and the unit (the number alone without a unit).
    QString Text() const;
};

// Antal of a batch of crop type KulturTyp in Scale; hectares (type 4)
// whatever the scale.
QuantityText BatchQuantityText(double Antal, int KulturTyp, QuantityScale Scale);

// Antal in whole units of its crop type (hectares for field crops), the
// figure a count of plants, pots or units adds up: BatchQuantityText's
// value in units.
double BatchUnits(double Antal, int KulturTyp);

// A harvested or sold count of a crop type (plants, kg, pieces: its count
// unit, TypeCountUnitText) grouped in whole units, a blank and the unit
// ("950 st", "1 200 kg"); the number alone for a type without a unit.
QString HarvestCountText(double Count, int KulturTyp);

// Sums kept apart by unit, so that no total adds plants to hectares or
// kilograms: one sum per unit word, in the order the units first came.
// Batch quantities (Antal) are told apart by the crop type's quantity unit,
// harvested or sold counts by its count unit.
class UnitTotals {
public:
    enum class Of { BatchQuantity, HarvestCount };
    explicit UnitTotals(Of What = Of::BatchQuantity) : of_(What) {}

    void Add(double Value, int KulturTyp);
    void Add(const UnitTotals &Other);

    struct Sum {
        int KulturTyp = 0; // the first crop type that brought the unit
        double Value = 0;
    };
    const std::vector<Sum> &Sums() const { return sums_; }
    bool Empty() const { return sums_.empty(); }
    // Sums of more than one unit: no one total or ratio over them.
    bool Mixed() const { return sums_.size() > 1; }

    // Each sum with its unit, in the order of Sums(): batch quantities as
    // BatchQuantityText writes them in Scale, counts as HarvestCountText.
    std::vector<QString> Texts(QuantityScale Scale = QuantityScale::Units) const;

private:
    QString UnitOf(int KulturTyp) const;
    Of of_;
    std::vector<Sum> sums_;
};

} // namespace brumeo
