#pragma once

// Constant tables by crop type (KulturTyp 1..8: pot plants, greenhouse
// vegetables, cut flowers, field vegetables, forest plants with covered
// root, forest plants with bare root, cuttings from mother plants, nursery
// plants). A type outside a table's range gives 0 or the empty text.

#include <QString>

#include <array>

namespace brumeo {

// Divisor between a crop type's planting unit and its yield unit, types 1..8
// (element 0 unused).
inline constexpr std::array<int, 9> TypeUnitFactor{0, 100, 1, 1, 1000, 100, 1, 1, 100};

// Whether a crop type's quantity (a batch's Antal) counts thousands of its
// unit (plants, m², boxes, bed metres): every type but field vegetables
// (4), which count hectares; a crop without a type counts plants.
bool CountsInThousands(int KulturTyp);

// Unit word of a crop type 0..8: "", "st", "m²", "m²", "ha", "lådor",
// "sängm", "st", "pl".
QString TypeUnitText(int KulturTyp);
// Unit name of a crop type 0..8: "", "plantor", "m²", "m²", "ha", "lådor",
// "sängm.", "plantor", "thousand plants"; in the English set "plants",
// "boxes" and "bed m." for the Swedish words.
QString TypeUnitName(int KulturTyp);
// Unit after a plant count of a crop type 0..8: "", "st", "kg", "st", "kg",
// "st", "st", "st", "st".
QString TypeCountUnitText(int KulturTyp);
// Name of a crop type 1..8.
QString CropTypeNames(int KulturTyp);
// Unit after a yield value, types 0..8.
QString CropTypeUnitTexts(int KulturTyp);
// Unit of harvest-bound costs per unit of yield, types 1..8.
QString TypeHarvestCostUnitText(int KulturTyp);
// Production unit ("1000 plantor", "1000 m²", ...) and sales unit of a crop
// type 0..8.
QString CropTypeUnit(int KulturTyp);
QString CropTypeSalesUnit(int KulturTyp);

} // namespace brumeo
