#pragma once

// The area plan chart ("ArealPlan"): a text chart of 160 rows that stand
// for the houses' area (house 1 at the bottom, each house a band of whole
// rows weighted by its scale) and one column per plan period (a plan too
// long for the page in a readable face is charted in spans of periods, one
// after the other, each with the scale and the houses' labels), in which
// every batch's area is poured phase by phase into the houses of its house
// choice and marked with the batch's glyph; then a legend
// ("Teckenförklaring") of the batches running at the plan start or
// starting within it, with their glyphs, quantities, houses and moves.
//
// The chart recomputes every batch with the gross-margin engine while the
// area planning counts as not done (bits 3 and 6 of Gnd.CalcFlags are put
// aside and restored as they were, also when the printout fails, together
// with the area planning's result in the calculation state and the
// batches' stored results). A batch
// with a move point off the axis or outside the batch is drawn without
// that phase and named once, after the printout.

#include "print/house/houseuse.h"

#include <QChar>

namespace brumeo {

class TUtskrifter;

// The glyph of BatchList entry i (1 ..): one of 111 code page 437 codes,
// repeating from the 112th batch on.
unsigned char BatchGlyph(int ListIndex);
// The character that glyph shows in a proportional face.
QChar BatchGlyphChar(int ListIndex);

// nr: the page header's number; the landscape mark is read from the
// chart's own settings row.
// Source empty: the batches computed by the gross-margin engine.
void PlottaHusGraf(TUtskrifter &form, CalcState &State, int nr, int Mode, bool PrSetup,
                   const HouseUseSource &Source = {});

} // namespace brumeo
