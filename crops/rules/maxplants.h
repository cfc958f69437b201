#pragma once

// The maximum number of plants (thousands) of one batch that fits into the
// houses chosen for it, phase by phase and period by period: the free area
// of each phase's houses (net area less what every other batch has booked)
// divided by the batch's area need per 1000 plants.

#include "core/model/planmodel.h"

#include <array>
#include <optional>

namespace brumeo {

struct CalcState;

// The batch as the calculation sees it: time-axis indexes of its start,
// end and move points 1..5 (0: empty or not on the axis), its number of
// phases (1..6) and its house choice. SeriesStart is the axis index of
// position 0 of the area need per period (BatchAreaSeries); 0 reads it
// from the batch start.
struct MaxPlantsBatch {
    int Start = 0;
    int End = 0;
    std::array<int, 5> Del{};
    int Phases = 1;
    ValWeekNY HVal{};
    int SeriesStart = 0;
};

// The batch's start, end and move points, phases and house choice.
MaxPlantsBatch MaxPlantsBatchOf(const OmgType &Batch);

// The maximum for one phase: periods Start..Slut (axis indexes) and house
// slots FirstSlot..LastSlot. 999.999 when no period of the range needs
// area; may be negative when the houses are over-booked by other batches.
double MaxPlantsInRange(const CalcState &State, const MaxPlantsBatch &Batch, int Start, int Slut,
                        int FirstSlot, int LastSlot);

// The smallest phase maximum, cut to three decimals (0.001 added before
// cutting). 0 for a phase count outside 1..6. Nothing when the start, the
// end or a move point that the phases count is not on the time axis.
std::optional<double> BeraknaAntal(const CalcState &State, const MaxPlantsBatch &Batch);

// The whole calculation for the batch with Rnum Og, its row Recnum (two
// lanes may number their batches alike), of the current house group: the
// plan's batches read again as stored, the crop-form area run books every batch
// (UsedYtaSnabb), the gross-margin engine computes the batch (its area need per period), then
// BeraknaAntal on the batch as the engine loaded it, its need read from the first period the
// engine filled. The houses count the batch once: after an area planning the engine pours the
// batch into its houses, on top of the other batches only, and the bookings of the area run
// are put back afterwards, so the batch competes with the others alone.
std::optional<double> MaxPlantsOfBatch(CalcState &State, int Og, int Recnum);

} // namespace brumeo
