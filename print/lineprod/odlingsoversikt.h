#pragma once

// The lane utilisation ("Banutnyttjande") of a line-production plan: per
// Sunday-to-Saturday week from VeckoBeg to VeckoEnd and per lane of the
// plan (HusGrupp, lane "0" left out), the product of the lane's last
// harvest of the week with plants, or ". ". 13 lanes a page, 43 weeks a
// page under repeated headings. The title names the range in the plan's
// own periods; a plan of weeks or months places each harvest on the first
// day of its period (dayweeks.h), so a week plan fills the same weeks as a
// plan of days.
//
// After the weeks, a page names the lanes that need more gutters (or
// nursery tray places) than their houses have within the printed weeks, as
// the lane calculation of every batch of the plan finds them: each lane and
// each stretch of periods with how many too many.
//
// A plan without lanes is refused before the document opens. Batches on
// lane "0" or on a lane the plan does not list are left out, their lanes
// named once before the document opens. nr and AllaDagar are taken and not
// used; Mode and PrSetup as for every printout.

#include <QString>

namespace brumeo {

class TUtskrifter;

void OdlingsOversikt(TUtskrifter &form, const QString &VeckoBeg, const QString &VeckoEnd, int nr,
                     bool AllaDagar, int Mode, bool PrSetup);

} // namespace brumeo
