#pragma once

// The house printouts on the house-use calculation, for one chosen house
// and a range of periods:
// - batches in the house (landscape): per block of up to 14 periods the
//   batches standing in the house with their quantity and area per period,
//   the house's free area, and optionally the other houses where the same
//   batches stand at the same time;
// - free area and waste in the house (portrait): per period the house's
//   free area (a waste area without gross area: the area placed in it) and
//   optionally the area the same batches use in each other house;
// - products in the house (landscape): the batch printout grouped by
//   product, with one area line per product.
//
// Bits 3 and 6 of Gnd.CalcFlags are put aside while the plan is computed
// and restored afterwards, also when the printout fails; the batches'
// stored results stay as they were.
// Batches placed without a phase whose move point is off the axis or
// outside the batch are named once, after the printout.

#include "print/house/houseuse.h"

#include <QString>

namespace brumeo {

class TUtskrifter;

struct HousePrintoutCall {
    QString VBeg, VEnd; // first and last period text
    int xHnr = 0;       // the chosen house
    int Mode = 0;       // 0 preview, otherwise print and close
    bool PrSetup = true;
    bool AndraHus = false; // also the other houses where these batches stand
    bool ShowOmg = true;   // batches: batch mode, else free area; products: batch rows
};

// Source empty: the batches computed by the gross-margin engine.
void PrintHouseUse(TUtskrifter &form, CalcState &State, const HousePrintoutCall &Call,
                   const HouseUseSource &Source = {});
void PrintProdHouseUse(TUtskrifter &form, CalcState &State, const HousePrintoutCall &Call,
                       const HouseUseSource &Source = {});

} // namespace brumeo
