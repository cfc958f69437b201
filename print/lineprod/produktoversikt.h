#pragma once

// The product harvest overview ("Skördeöversikt" of one product) of a
// line-production plan: per Sunday-to-Saturday week from VeckoBeg to
// VeckoEnd, the pots of the product each lane harvests (Antal x 1000,
// rounded), against the product's weekly sales prognosis (VeckoProd).
// Lanes are columns, 10 (18 in landscape) on the first page beside the
// prognosis, the deviation, the week and the most batches any lane
// harvests in the week ("." for five), 13 (21) on each further page; the
// totals in pots, boxes (Produkter.AntPerLada plants) and boxes per harvest
// day stand beside the last lanes when four of its places are free, else
// on a page of their own. 43 lines a page (27 in landscape). Harvests of a
// plan of weeks or months count on the first day of their period
// (dayweeks.h).
//
// Refused before the document opens, with a message: a product without
// harvests in the range, and a product without plants per box. Sums are
// 64-bit and the tables grow with the lanes and weeks. nr and AllaDagar
// are taken and not used; Mode and PrSetup as for every printout.

#include <QString>

namespace brumeo {

class TUtskrifter;

void ProduktOversikt(TUtskrifter &form, const QString &VeckoBeg, const QString &VeckoEnd,
                     const QString &ProdKod, int nr, bool AllaDagar, int Mode, bool PrSetup,
                     bool Landscape);

} // namespace brumeo
