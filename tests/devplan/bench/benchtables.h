#pragma once

// The figure tables of the benchmark files of this program, printed by its
// one entry after the runs.

namespace brumeo::benchtables {

// The lane sort (lanesort_bench.cpp): its lines of the table of paired
// figures, and its plan freed.
void PrintLaneSort();
void FreeLaneSortPlan();

} // namespace brumeo::benchtables
