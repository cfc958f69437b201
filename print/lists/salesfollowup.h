#pragma once

// The sales follow-up sheet: per product or per crop (the settings row's
// choice) with planned sales in VBeg..VEnd, a group row with the mean price
// and the revenue over the span, then one row per period that has planned
// sales or lies within two periods of one: the planned quantity, its
// running total, mean price and revenue beside empty boxes for what was
// actually sold. Periods whose sales have no price count with the value 0;
// one message after the printout names them. Always portrait.

#include <QString>

namespace brumeo {

class TUtskrifter;

void SalesPerCrop(TUtskrifter &form, const QString &VBeg, const QString &VEnd, int Mode,
                  bool PrSetup);

} // namespace brumeo
