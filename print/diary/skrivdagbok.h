#pragma once

// "Växtskydd och näring": the spraying log (table Sprutbok) and the checks
// of the outgoing fertiliser water (table Vattenbok) of one diary period,
// each a table of one row per entry in entry order, landscape. Every row
// is as high as its tallest cell, its texts wrapped in their columns'
// widths as they are printed, so nothing is cut; the engine's page flow
// continues a long period on further pages. Changes no stored data.
//
// Its own settings row's landscape mark sets its letter of the orientation
// settings; the page header shows no page number.

#include <QString>

namespace brumeo {

class TUtskrifter;

void SkrivDagbok(TUtskrifter &form, const QString &VBeg, int Mode, bool PrSetup);

} // namespace brumeo
