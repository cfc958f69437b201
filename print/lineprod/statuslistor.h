#pragma once

// The item lists of line production, one text row per item with its
// batches' count and ends (by harvest point):
//
// - PlanStatus, "Planeringsstatus": per lane its LP lock point, the point
//   its planning reaches (marked white on dark red when that is empty or
//   before the day TmSD, "YYYY-DDD", or in a plan of weeks or months before
//   the period that holds it), its latest batch and its comment; portrait.
// - KulturOversikt, "Kulturöversikt": per crop, lane by lane, its batches,
//   list, holes per gutter, plants per tray, first and last batch and
//   comment; landscape.
// - MarvoProduktOversikt, "Produktöversikt": per product its batches,
//   plants per box, name, first and last batch and description;
//   landscape.
//
// A long comment makes its row taller. nr and AllaDagar are taken and not
// used; Mode and PrSetup as for every printout.

#include <QString>

namespace brumeo {

class TUtskrifter;

void PlanStatus(TUtskrifter &form, const QString &TmSD, int nr, bool AllaDagar, int Mode,
                bool PrSetup);
void KulturOversikt(TUtskrifter &form, int nr, bool AllaDagar, int Mode, bool PrSetup);
void MarvoProduktOversikt(TUtskrifter &form, int nr, bool AllaDagar, int Mode, bool PrSetup);

} // namespace brumeo
