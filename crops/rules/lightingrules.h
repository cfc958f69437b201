#pragma once

// Data rules of a crop's lighting weeks (TMastData::TbBel, the rows of
// table Belysn of the crop TbKlt stands on, by week).
//
// - A new week row copies the hours and CO2 levels of the row the cursor
//   was on (the first row of a crop starts at 0), with an empty week for
//   the user to type.
// - A row without a week is never stored: its post is dropped silently.
// - A typed week (1..53), hours per day (0..24) or CO2 level (a whole
//   number 0..65535) the lighting-row rule refuses is refused where it is
//   typed, naming the column; a crop takes no more weeks than the plan
//   model holds: the insert of one more is refused with a message.
// - Every post makes the next read of the crop into memory reload it
//   (KltCacheKey).

namespace brumeo {

class TMastData;

// Attaches the rules to Mast.TbBel (part of AttachCropRules).
void AttachLightingRules(TMastData &Mast);

} // namespace brumeo
