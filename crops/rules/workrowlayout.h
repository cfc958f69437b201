#pragma once

// What the crop data form shows for a crop type (Klt.KulturTyp): the texts
// of its quantity and yield labels, which columns of the work-row grid are
// shown, the title of the third routine-work column and whether the
// lighting panels of template and batch are shown. Made without widgets;
// the form applies it.

#include <QString>

#include <optional>

namespace brumeo {

// Columns of the work-row grid, by index.
enum WorkRowGridColumn {
    ColRadNr = 0,
    ColMom = 1,
    ColMomTyp = 2,
    ColYta = 3,
    ColTimmar = 4,
    ColPassning = 5,
    ColRutArb1 = 6,
    ColRutArb2 = 7,
    ColRutArb3 = 8,
    ColSvinn = 9,
    ColNatTemp = 10,
    ColDagTemp = 11,
    ColSkord = 12,
    ColEttor = 13,
    ColSkPrest = 14,
};

struct WorkRowLayout {
    // False for a type outside 1..7: such a type changes nothing.
    bool Known = false;
    // Label texts: quantity (Label43), its unit (Label57), yield (Label129
    // and Label73), yield unit (Label48 and Label130; Label48 may differ).
    QString Label43, Label57, Label129, Label73, Label48, Label130;
    // Visibility of the grid columns that depend on the type; the other
    // columns keep theirs.
    bool Yta = false, RutArb1 = false, RutArb2 = false, RutArb3 = false, Svinn = false,
         NatTemp = false;
    // Title of column ColRutArb3; unset: left as it is.
    std::optional<QString> RutArb3Title;
    // The lighting panels of template and batch.
    bool LightingPanels = false;
};

// The layout of crop type KulturTyp in Swedish, or English when English is
// set.
WorkRowLayout WorkRowLayoutFor(int KulturTyp, bool English);

// The unit of a batch's quantity (Antal) for crop type KulturTyp, as the
// batch page labels it; "1000 plantor" ("1000 plants") for a type without
// a label of its own.
QString BatchQuantityUnit(int KulturTyp, bool English);

} // namespace brumeo
