#pragma once

// The production forecasts of line production: the harvest the batches
// plan (Omg: pots are Antal x 1000, counted in the week of the harvest day
// TmSSlut) against the weekly sales prognosis (VeckoProd). Weeks run from
// Sunday to Saturday and are labelled by their Monday's week, from the
// Sunday before VeckoBeg's Monday to the Saturday of VeckoEnd. In a plan of
// weeks or months a harvest counts on the first day of its period
// (PlanPointDay), a week's in that week.
//
// - ProdPrognosVecka, "Produktionsprognos vecka": one block per product
//   harvested in the weeks: its prognosis (the first prognosis row of the
//   weeks), the deviation (bold, dark red when below 0), pots, boxes
//   (Produkter.AntPerLada plants a box, blank without) and the pots of each
//   crop on a line of its own, the week's remark and comment. With no
//   harvest in the weeks nothing is printed and the grower is told so.
// - ProdPrognosLista, "Produktionsprognos" of one product: one row per week
//   with prognosis, deviation, harvest days (distinct harvest days, the
//   number placed left, centred or right in its box for fewer than five,
//   five, more), pots per crop, pots, boxes, boxes per harvest day, a "*"
//   when the week has a comment and its remark; then a totals row. Crops
//   that do not fit beside each other on the page go to further sets of
//   pages, each with all weeks, the crops it has room for and the totals.
//
// Both: at most 57 blocks or rows a page, under the page header and the
// headings again (a block that would reach below the page starts the next
// page too). An empty quantity or prognosis counts as 0, and the tables
// grow with the crops and weeks. A week text that is no week is refused
// with a message before the document opens. nr and AllaDagar are taken and
// not used; Mode and PrSetup as for every printout.

#include <QString>

namespace brumeo {

class TUtskrifter;

void ProdPrognosVecka(TUtskrifter &form, const QString &VeckoBeg, const QString &VeckoEnd, int nr,
                      bool AllaDagar, int Mode, bool PrSetup);
void ProdPrognosLista(TUtskrifter &form, const QString &VeckoBeg, const QString &VeckoEnd,
                      const QString &ProdKod, int nr, bool AllaDagar, int Mode, bool PrSetup);

} // namespace brumeo
