#pragma once

// The sowing and harvest overviews of one lane, from the batches (Omg) and
// their crops (Klt) of a line-production plan (a batch is sown on its start
// day and harvested on its end day; in a plan of weeks or months on the first
// day of those periods, dayweeks.h).
//
// Both draw a calendar of weeks from the week VeckoBeg to the week
// VeckoEnd, one line per week and a second line for a week in which a day
// holds more than one batch (the second and later batches of a day share
// that line, the last one shown). Every day cell carries its day of the
// year and date.
//
// - SaddOversikt, "Såddöversikt bana": sowing weeks Monday to Sunday
//   (ISO weeks, as the sowing list has them); a batch stands on its
//   sowing day with its crop, trays, harvest week (Day::HarvestWeek, as
//   every window names it), days to harvest and harvest day of the year;
//   the last column sums the line's trays.
// - SkordeOversikt, "Skördeöversikt bana": harvest weeks Sunday to
//   Saturday; a batch stands on its harvest day with its sowing week and
//   day of the year; the last column also gives the plants harvested in the
//   line, every batch placed in it counted.
//
// A crop without plants per tray is named once before the document opens;
// its batches leave their cells empty. 21 lines a page. nr and AllaDagar
// are taken as the callers pass them and not used; Mode and PrSetup as for
// every printout.

#include <QString>

namespace brumeo {

class TUtskrifter;

void SaddOversikt(TUtskrifter &form, const QString &VeckoBeg, const QString &VeckoEnd,
                  const QString &Bana, int nr, bool AllaDagar, int Mode, bool PrSetup);
void SkordeOversikt(TUtskrifter &form, const QString &VeckoBeg, const QString &VeckoEnd,
                    const QString &Bana, int nr, bool AllaDagar, int Mode, bool PrSetup);

} // namespace brumeo
