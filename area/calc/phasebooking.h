#pragma once

// The booking of one batch phase by phase into the houses' net area, as the
// area planning and the house printouts (the area plan chart, the house-use
// lists) place batches: each phase holds the batch's periods from its move
// point up to the period before the next move point, and each period's
// need is poured into the houses of the phase's house-choice slots in slot
// order (the first slot always visited), each house taking up to its net
// area; what no slot of the phase can take is booked nowhere.
//
// The phase a period belongs to is decided here, once: a phase holds only
// the batch's own periods (a move point before the batch, after it or off
// the time axis leaves the phases beside it no period outside the batch),
// and a batch whose move points would give one period to two phases (moves
// out of order, as an old plan may hold them) is not booked at all. So no
// period of a batch is ever booked twice.

#include "core/model/calcstate.h"
#include "core/model/gmresult.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"

#include <QString>

#include <algorithm>
#include <array>

namespace brumeo {

// One phase of a batch: its periods (time-axis indices, none when Last is
// below First) and its house-choice slots.
struct BatchPhase {
    int First = 0, Last = -1;
    int SlotFirst = 0, SlotLast = 0;

    bool HasPeriods() const { return Last >= First; }
};

// The phases of a batch, 1..Count.
struct BatchPhases {
    int Count = 0;
    std::array<BatchPhase, 7> Phase{};
    // Its move points give a period of the batch to two phases: the batch
    // is not to be booked.
    bool HoldsPeriodTwice = false;

    const BatchPhase &operator[](int p) const { return Phase[static_cast<std::size_t>(p)]; }
};

// The phases of a batch over its periods FirstIdx..LastIdx: Count phases
// (1..6, as the house choice counts them from the move points set), phase
// k from move point k - 1 (the batch's first period for phase 1) to the
// period before move point k (the batch's last period for the last phase),
// each with the slots of the house choice for Count phases. MoveIdx holds
// the time-axis indices of move points 1..5 (0 for a point off the axis).
BatchPhases PhasesOfBatch(int FirstIdx, int LastIdx, int Count, const std::array<int, 5> &MoveIdx);

// The same, the move points given as period texts (blank: not set) and the
// number of phases counted from them.
BatchPhases PhasesOfBatch(int FirstIdx, int LastIdx, const std::array<QString, 5> &Moves);

// What is told of a batch the booking refused because its move points would
// give a period to two phases, naming it by Batch ("crop batch"), in the
// program's language.
QString PeriodTwiceText(const QString &Batch);
// The head of a list of such batches (each named on a line after it).
QString PeriodTwiceListHead();

// One house-choice slot visited while a period's need is poured: the slot
// and the house it names, the booking column (the plan-relative period, a
// circular plan's periods past its end folded to its start), the batch's
// offset (0 at its first period), the need left and the free area of the
// house before this slot, and what the slot took.
struct PourStep {
    int Slot = 0;
    int House = 0;
    int Period = 0;
    int Offset = 0;
    double Need = 0;
    double Free = 0;
    double Placed = 0;
};

// Pours the batch's need into Used, phase by phase, period by period:
// Antal x the area per unit of its offset in Area (offset 0 at FirstIdx),
// in the column BookingColumn gives (periods outside the table's columns
// are not booked). A slot names a house when it holds a number 1..the
// plan's houses; Visit sees every such slot visited, after its take was
// booked. Nothing is booked of a batch whose phases hold a period twice.
template <class Visitor>
void PourBatchPhases(IndexedArray<RlView, 1, MaxHouses> &Used, const BatchPhases &Phases,
                     int FirstIdx, const GMSeries &Area, double Antal, const ValWeekNY &HVal,
                     Visitor &&Visit);

// The booking column of the period Relative periods after the plan start:
// a circular plan's periods from its length on are booked that many
// periods earlier.
int PhaseBookingColumn(int Relative);

template <class Visitor>
void PourBatchPhases(IndexedArray<RlView, 1, MaxHouses> &Used, const BatchPhases &Phases,
                     int FirstIdx, const GMSeries &Area, double Antal, const ValWeekNY &HVal,
                     Visitor &&Visit)
{
    if (Phases.HoldsPeriodTwice)
        return;
    const int houses = std::clamp<int>(Gnd.GN[kGNHouses].N, 0, MaxHouses);
    for (int p = 1; p <= Phases.Count; ++p) {
        const BatchPhase &ph = Phases[p];
        const int from = std::max(ph.First - PlanStartIndex, RlView::low());
        const int to = std::min(ph.Last - PlanStartIndex, RlView::high());
        for (int i = from; i <= to; ++i) {
            const int k = i + PlanStartIndex - FirstIdx;
            const int column = PhaseBookingColumn(i);
            if (k < GMSeries::low() || k > GMSeries::high() || column < RlView::low())
                continue;
            double need = Antal * Area[k];
            // The first slot is visited even when nothing is needed.
            int j = ph.SlotFirst;
            do {
                const int h = HVal[static_cast<std::size_t>(j)];
                if (h >= 1 && h <= houses) {
                    PourStep s;
                    s.Slot = j;
                    s.House = h;
                    s.Period = column;
                    s.Offset = k;
                    s.Need = need;
                    s.Free = Houses[h].YtaN - Used[h][column];
                    s.Placed = std::clamp(s.Free, 0.0, std::max(need, 0.0));
                    if (s.Placed > 0) {
                        Used[h][column] += s.Placed;
                        need -= s.Placed;
                    }
                    Visit(s);
                }
                ++j;
            } while (j <= ph.SlotLast && need > 0);
        }
    }
}

} // namespace brumeo
