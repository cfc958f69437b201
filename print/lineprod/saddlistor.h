#pragma once

// The weekly sowing lists of line production, from the batches (Omg) and
// their crops (Klt) of a line-production plan: a batch is sown on its start
// day and harvested on its end day (in a plan of weeks or months on the
// first day of those periods, dayweeks.h), Antal is in thousands of plants
// and a tray holds the crop's AntPerBratt plants.
//
// - SaddListaMarvoKlt, "Sålista": one row per crop (lane and code) sown in
//   the week VeckoBeg, Monday to Sunday; a day's cell holds the trays sown,
//   the week of harvest and the days from sowing to harvest (the sowing day
//   not counted, as in the lane overviews). A crop's second batch of a day
//   goes to a second row.
//   Lista names the crops' list (Klt.Lista; a crop without one stands on
//   the default list, croplists.h), "alla" every crop.
// - SaddListaMarvoProd, "Sålista översikt": one row per product, eight day
//   columns from the Sunday before VeckoBeg to the Sunday ending VeckoEnd
//   (the callers pass one week as both), the trays sown of the product: a
//   day stands in the column of its weekday from Sunday, the Sunday ending
//   the week in the last column.
//
// A crop without plants per tray is named once, before the document opens,
// and its batches leave their cells empty. Both write 21 rows a page under
// repeated headings. nr and AllaDagar are taken as the callers pass them
// and not used. Mode 0 leaves the document in the preview; any other Mode
// prints it (printer dialog first when PrSetup) and closes it.

#include <QString>

namespace brumeo {

class TUtskrifter;

void SaddListaMarvoKlt(TUtskrifter &form, const QString &VeckoBeg, const QString &Lista, int nr,
                       bool AllaDagar, int Mode, bool PrSetup);
void SaddListaMarvoProd(TUtskrifter &form, const QString &VeckoBeg, const QString &VeckoEnd,
                        int nr, bool AllaDagar, int Mode, bool PrSetup);

} // namespace brumeo
