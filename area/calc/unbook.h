#pragma once

// Taking a batch's booking back out of the houses. Bookings made while
// stepping through the batches form a stack per house in HouseBatchViews,
// so a batch can be taken back only where it was booked last.

#include "core/model/calcstate.h"

#include <vector>

namespace brumeo {

// Takes the batch with Rnum, its row Recnum, back from every house where it
// is the last booking (two lanes' batches may share a number): its area is
// subtracted from HouseUsedArea (what is left below 1e-8 counts as nothing)
// and its entry removed. Returns those houses.
std::vector<int> UnbookLast(CalcState &State, int Rnum, int Recnum);

// The same in the houses Booked alone: the houses a caller booked the
// batch into, where two batches of one number (lanes that number their
// batches each on its own) may both stand last.
std::vector<int> UnbookLastIn(CalcState &State, int Rnum, const std::vector<int> &Booked);

} // namespace brumeo
