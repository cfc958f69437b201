#pragma once

// Mends on opening (core/rules/openingmend.h) of marks that the plan
// header keeps for the plan's periods, where the header was stored with a
// mark the plan's periods no longer give.

#include "core/rules/openingmend.h"

#include <memory>

namespace brumeo {

// The budget start follows the beginning of the time axis: a plan whose
// axis lost its beginning while the budget start stayed there (cut by an
// earlier version, or the program ended between the cut and the header's
// write) has the budget start moved onto the axis (BudgetStartFollowsAxis).
std::unique_ptr<OpeningMend> BudgetStartOntoAxisMend();

} // namespace brumeo
