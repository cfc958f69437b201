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

// The whole-months mark (Gnd.WholeMonths) follows the plan's periods: a
// plan stored with the mark of another plan (an earlier version gave a new
// plan the mark of the plan open before it, kept until the plan settings
// were stored) has it set as its first and last planning periods give it,
// so that the budget printouts and the key figures go by the plan's own
// months. Nothing is found while the plan's periods do not lie on the axis.
std::unique_ptr<OpeningMend> WholeMonthsMarkMend();

} // namespace brumeo
