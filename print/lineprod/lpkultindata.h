#pragma once

// "LP indata för" a crop of a lane: what the LP planning of the crop rests
// on, from the current rows of a development-time data module (the crop in
// TbKlt, its development-time header in TbUtvTid and its growing template in
// TbOdl): trays in the house, the deviation, the largest increase, the
// market minimum, the fastest batch, the summer increase and the lowest
// number; then the crop's development-time rows (UtvTidRad) from the week of
// the plan start on, five to a group under an empty line. A value the rows
// do not have (an empty field, no header or template) leaves its cell
// empty. No page break of its own. nr is taken and not used; Mode and
// PrSetup as for every printout.

#include <QString>

namespace brumeo {

class TDevData;
class TUtskrifter;

void LPKultIndata(TUtskrifter &form, const TDevData &Data, const QString &KultID, int nr, int Mode,
                  bool PrSetup);

} // namespace brumeo
