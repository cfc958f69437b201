#pragma once

// The LP import benchmark's table, printed by the LP benchmarks' main.

#include "tests/support/benchfloor.h"

namespace brumeo {

void PrintImportTable();

} // namespace brumeo
