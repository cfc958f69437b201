#pragma once

// "Optimering" and the planning windows' "Kör LP": the LP model export of
// the open plan (lp/model/lpexport.h) with its progress texts, then the
// solver program on the script written, waited for with a status text. A
// refusal, a solver that cannot be started, a solver that ends in error and
// a model without an optimum (infeasible, unbounded: why, and the batches
// nothing bounds) are told to the grower.

#include "lp/model/lpmodel.h"

namespace brumeo {

void RunLpExport(LpExportForm Form);

} // namespace brumeo
