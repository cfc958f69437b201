#pragma once

// The free-area and area-need tables: a column per house in blocks of ten,
// the last block ending with a total column, and a row per plan period,
// each block on pages of its own (portrait, 53 periods a page, a gap after
// every fifth row). The free area is the net area less the booked area (a
// house without gross area has no room: minus its booked area, left out of
// the total's net area); the area need is the booked area itself. Both
// first have the gross-margin engine book all batches, or the chosen ones.

#include "core/model/calcstate.h"

#include <QString>

namespace brumeo {

class TUtskrifter;

enum class AreaTableKind { FreeArea, UsedArea };

// "3 - Lediga ytor": all batches or, after the settings row, the chosen
// crops or products.
void DispYta(TUtskrifter &form, int Mode, bool PrSetup);
// "3 - Använda ytor": all batches (PrAlla), the batches of the chosen crops
// and products (PrOch), of the chosen products (PrProdukt), else of the
// chosen crops.
void UsedYta(TUtskrifter &form, int Mode, bool PrSetup, bool PrAlla, bool PrProdukt, bool PrOch);

// The table of State's booked area, in a document of its own.
void WriteAreaTable(TUtskrifter &form, const CalcState &State, AreaTableKind Kind,
                    const QString &Title, int Nr, int Mode, bool PrSetup);

} // namespace brumeo
