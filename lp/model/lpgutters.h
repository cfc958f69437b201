#pragma once

// The line-production crops whose spacing rows stand in gutters the model
// cannot count: a gutter house that is no house of the plan or has no
// gutters, or a crop without plants per gutter. Their batches then take no
// area while they stand in gutters, so the solver can plan as many plants
// of them as the other rows let it and calls it an optimum. The export
// refuses such a model before it is written, naming the crops and houses.

#include "lp/model/lpmodel.h"

#include <QString>

namespace brumeo {

// Empty when every free batch's gutters can be counted; else the message
// naming each crop, its gutter house and the field to fill in.
QString UncountedGuttersProblem(const LpModel &M);

} // namespace brumeo
