/*
 * Maps a crop type 1..7 to the label texts, grid-column visibility and lighting-panel visibility
 * that the crop form applies. WorkRowLayoutFor picks a row of two fixed tables with the type minus
 * one, and picks the language column of the label table. BatchQuantityUnit reuses that layout and
 * falls back to a fixed unit for any other type.
 */
#include "crops/rules/workrowlayout.h"

namespace brumeo {

namespace {

// The four texts of one type in one language: quantity, its unit, yield, and yield unit.
struct LabelTexts {
    const char *count, *unit, *yield, *rate;
};

// Per crop type 1..7: Swedish, then English.
const LabelTexts kLabels[7][2] = {
    {{"Antal", "1000 plantor", "Utfall", "% att sälja"},
     {"No to grow", "1000 plants", "Yield", "% to sell"}},
    {{"Areal", "1000 m²", "Skörd", "kg/m²"}, {"Area", "1000 m²", "Yield", "kg/m² "}},
    {{"Areal", "1000 m2", "Skörd", "st/m²"}, {"Area", "1000 m2", "Yield", "no/m²"}},
    {{"Areal", "ha", "Skörd", "kg/ha"}, {"Area", "ha", "Yield", "kg/ha"}},
    {{"Antal", "1000 lådor", "Utbyte", "% utbyte"}, {"No", "1000 boxes", "Yield %", "% to sell"}},
    {{"Areal", "1000 sängm.", "Utbyte/sängm", "st/sängm."},
     {"Areal", "1000 bed m.", "Yield/bedm. ", "no/bed m."}},
    {{"Antal", "1000 plantor", "Skörd", "stickl/planta"},
     {"No of plants", "1000 plants", "Yield", "cuttings/pl"}},
};

// Field order matches the order of the initialisers in kColumns, so reordering fields here
// silently reassigns every row.
struct Columns {
    bool yta, rut1, rut2, rut3, svinn, natTemp, panels;
};

// Row t belongs to crop type t+1; for example, type 4 shows only RutArb3, with the lighting panels
// hidden.
const Columns kColumns[7] = {
    {true, false, false, false, true, true, true}, {false, true, true, true, false, true, true},
    {false, true, true, true, false, true, true},  {false, false, false, true, false, false, false},
    {true, true, false, true, false, true, true},  {false, false, false, true, false, true, true},
    {true, false, false, false, true, true, true},
};

} // namespace

WorkRowLayout WorkRowLayoutFor(int KulturTyp, bool English)
{
    WorkRowLayout layout;
    // Every field keeps its default here: Known is false, the labels are empty and every flag is
    // false.
    if (KulturTyp < 1 || KulturTyp > 7)
        return layout;
    // Type 3, for example, reads row 2 of both tables.
    const int t = KulturTyp - 1;
    const LabelTexts &texts = kLabels[t][English ? 1 : 0];
    layout.Known = true;
    layout.Label43 = QString::fromUtf8(texts.count);
    layout.Label57 = QString::fromUtf8(texts.unit);
    // Both yield labels always get the same text.
    layout.Label129 = layout.Label73 = QString::fromUtf8(texts.yield);
    layout.Label48 = layout.Label130 = QString::fromUtf8(texts.rate);
    const Columns &c = kColumns[t];
    layout.Yta = c.yta;
    layout.RutArb1 = c.rut1;
    layout.RutArb2 = c.rut2;
    layout.RutArb3 = c.rut3;
    layout.Svinn = c.svinn;
    layout.NatTemp = c.natTemp;
    layout.LightingPanels = c.panels;
    // Field vegetables keep the title the column has.
    if (KulturTyp != 4)
        layout.RutArb3Title = QStringLiteral("RutArb3");
    // Cut flowers count their yield per m2 in this label, whatever the
    // language.
    if (KulturTyp == 3)
        layout.Label48 = QStringLiteral("st/m2");
    return layout;
}

QString BatchQuantityUnit(int KulturTyp, bool English)
{
    // ShowCostUnits passes 0 when it has no crop type, which comes back with Known false and takes
    // the fallback below.
    const WorkRowLayout layout = WorkRowLayoutFor(KulturTyp, English);
    if (layout.Known)
        return layout.Label57;
    return English ? QStringLiteral("1000 plants") : QStringLiteral("1000 plantor");
}

} // namespace brumeo
