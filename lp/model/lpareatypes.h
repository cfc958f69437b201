#pragma once

// The area types a model's free batches stand on that no growing area of
// the house group has. The model's row of such an area type has the
// right-hand side 0 (and no spill variable unless spill areas of that type
// are allowed), so the solver can give those batches nothing and calls it
// an optimum: a zero plan reported as a success. The export refuses such a
// model before it is written, naming the area types and the crops.

#include "lp/model/lpmodel.h"

#include <QString>

namespace brumeo {

// Empty when every area type that a free batch's work rows take up in a
// model period is had by some growing area (or may be taken by a spill area
// of that type); else the message naming the missing types and the crops
// whose rows stand on them.
QString MissingAreaTypesProblem(const LpModel &M);

} // namespace brumeo
