#pragma once

// The figure tables of the benchmark files of this program, printed by its
// one entry after the runs.

#include "tests/support/benchfloor.h"

namespace brumeo::benchtables {

// The lane sort (lanesort_bench.cpp): its table, and its plan freed.
void PrintLaneSort(const test::FloorReporter &Reporter);
void FreeLaneSortPlan();

} // namespace brumeo::benchtables
