#pragma once

// The free batches of a model that earn nothing: no revenue, because their
// share to sell ("% att sälja") is 0, no work row harvests, they have no
// product or their product has no price in their sale periods, and no gross
// margin above 0 either (a batch growing past the plan's end earns its
// closing stock, harvested or not within the plan). The model
// has no reason to plan such a batch; when no free batch earns, its
// objective gives the solver nothing to choose by and the "optimum" plans
// nothing. The export refuses that model, and asks before it writes one
// where only some free batches earn nothing.

#include "lp/model/lpmodel.h"

#include <QString>

namespace brumeo {

struct LpEarnings {
    // No free batch earns anything (and some batch is free).
    bool NoneEarns = false;
    // One line per crop and cause, naming the field to fill in; empty when
    // every free batch earns.
    QString Causes;
};
LpEarnings FreeBatchEarnings(const LpModel &M);

// The refusal of a model in which no free batch earns, and the question
// before a model in which some do not.
QString NothingEarnsText(const LpEarnings &E);
QString SomeEarnNothingQuestion(const LpEarnings &E);

} // namespace brumeo
