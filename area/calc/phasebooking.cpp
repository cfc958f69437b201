/*
 * Splits a batch's periods into phases at its move points, and supplies the texts shown when a
 * batch's move points are out of order. The int overload holds each move point inside the batch,
 * gives each phase its periods and the slot range the house choice sets for that many phases, and
 * flags move points that run back in time. The text overload gets the phase count from the
 * move-point texts and turns those texts into axis indices before handing over to the int
 * overload. PhaseBookingColumn turns a plan-relative period into the column that PourBatchPhases
 * books.
 */
#include "area/calc/phasebooking.h"

#include "area/calc/areabooking.h"
#include "core/model/housechoice.h"
#include "core/planfile/globsettings.h"
#include "core/time/periods.h"

namespace brumeo {

BatchPhases PhasesOfBatch(int FirstIdx, int LastIdx, int Count, const std::array<int, 5> &MoveIdx)
{
    BatchPhases b;
    // A count outside 1..6 is held to it, so a zero or negative count still gives one phase
    // covering the whole batch.
    b.Count = std::clamp(Count, 1, 6);
    // The bounds between the phases, each held to the batch: phase k runs
    // from bound k - 1 to the period before bound k. Bounds that go back
    // in time would give the periods between them to two phases.
    std::array<int, 7> bound{};
    bound[0] = FirstIdx;
    for (int k = 1; k < b.Count; ++k)
        bound[static_cast<std::size_t>(k)] =
            std::clamp(MoveIdx[static_cast<std::size_t>(k - 1)], FirstIdx, LastIdx + 1);
    bound[static_cast<std::size_t>(b.Count)] = LastIdx + 1;
    for (int k = 1; k <= b.Count; ++k) {
        BatchPhase &ph = b.Phase[static_cast<std::size_t>(k)];
        ph.First = bound[static_cast<std::size_t>(k - 1)];
        ph.Last = bound[static_cast<std::size_t>(k)] - 1;
        const PhaseSlotRange r = PhaseSlotRangeOf(b.Count, k);
        ph.SlotFirst = r.First;
        ph.SlotLast = r.Last;
        // In the example above, bound 2 (10) is below bound 1 (14), so periods 10..13 fall in both
        // phase 1 and phase 3, and the flag is set.
        if (bound[static_cast<std::size_t>(k)] < bound[static_cast<std::size_t>(k - 1)])
            b.HoldsPeriodTwice = true;
    }
    return b;
}

BatchPhases PhasesOfBatch(int FirstIdx, int LastIdx, const std::array<QString, 5> &Moves)
{
    PhaseSlotsType ranges{};
    std::uint8_t count = 1;
    // Only the phase count that PhaseSlots yields is carried on. Each phase's slots come from
    // PhaseSlotRangeOf in the other overload.
    PhaseSlots(ranges, count, MovePoints{Moves[0], Moves[1], Moves[2], Moves[3], Moves[4]});
    std::array<int, 5> index{};
    for (std::size_t k = 0; k < Moves.size(); ++k)
        index[k] = PeriodTextToIndex(Moves[k].trimmed());
    return PhasesOfBatch(FirstIdx, LastIdx, count, index);
}

QString PeriodTwiceText(const QString &Batch)
{
    return ProgramText("Flyttpunkterna i fel ordning: omgång %1 skulle boka en period två "
                       "gånger.",
                       "Move points out of order: batch %1 would book a period twice.")
        .arg(Batch);
}

QString PeriodTwiceListHead()
{
    return ProgramText("Omgångarna nedan är inte placerade i husen: deras flyttpunkter ligger i "
                       "fel ordning, så att en period skulle bokas två gånger.\n",
                       "The batches below are not placed in the houses: their move points are "
                       "out of order, so that a period would be booked twice.\n");
}

int PhaseBookingColumn(int Relative)
{
    // Relative counts from PlanStartIndex, so the start is added back to get the time-axis index
    // that BookingColumn expects.
    return BookingColumn(Relative + PlanStartIndex, PlanStartIndex, Gnd.Linjar, Gnd.PlanLength);
}

} // namespace brumeo
