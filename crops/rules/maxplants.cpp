#include "crops/rules/maxplants.h"

#include "area/calc/ytcalc.h"
#include "core/model/calcstate.h"
#include "core/model/housechoice.h"
#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "economy/calc/gmcalc.h"

#include <algorithm>
#include <cmath>

namespace brumeo {

namespace {

constexpr double kNoLimit = 999.999;
constexpr int kFirstColumn = -320;
constexpr int kLastColumn = 405;
constexpr int kLastSeriesPosition = 320;

// Period ranges and house slots of each phase, by the number of phases:
// {from point, to point, first slot, last slot}; point 0 is the start,
// 1..5 the move points and 6 the end. A range to a move point ends one
// period before it.
struct PhaseRange {
    int From, To, FirstSlot, LastSlot;
};
constexpr int kEnd = 6;
constexpr PhaseRange kRanges[6][6] = {
    {{0, kEnd, 0, 7}},
    {{0, 1, 0, 3}, {1, kEnd, 4, 9}},
    {{0, 1, 0, 1}, {1, 2, 2, 3}, {2, kEnd, 4, 9}},
    {{0, 1, 0, 0}, {1, 2, 1, 2}, {2, 3, 3, 4}, {3, kEnd, 5, 9}},
    {{0, 1, 0, 0}, {1, 2, 1, 1}, {2, 3, 2, 3}, {3, 4, 4, 5}, {4, kEnd, 6, 9}},
    {{0, 1, 0, 0}, {1, 2, 1, 1}, {2, 3, 2, 2}, {3, 4, 3, 3}, {4, 5, 4, 5}, {5, kEnd, 6, 9}},
};

int PointIndex(const MaxPlantsBatch &Batch, int Point)
{
    if (Point == 0)
        return Batch.Start;
    if (Point == kEnd)
        return Batch.End;
    return Batch.Del[static_cast<std::size_t>(Point - 1)];
}

} // namespace

MaxPlantsBatch MaxPlantsBatchOf(const OmgType &Batch)
{
    MaxPlantsBatch b;
    b.Start = PeriodTextToIndex(Batch.TmSStart.trimmed());
    b.End = PeriodTextToIndex(Batch.TmSSlut.trimmed());
    const QString *moves[5] = {&Batch.TmSDel1, &Batch.TmSDel2, &Batch.TmSDel3, &Batch.TmSDel4,
                               &Batch.TmSDel5};
    for (std::size_t i = 0; i < 5; ++i)
        b.Del[i] = PeriodTextToIndex(moves[i]->trimmed());
    PhaseSlotsType phaseSlots{};
    std::uint8_t phases = 1;
    PhaseSlots(phaseSlots, phases, MovePointsOf(Batch));
    b.Phases = phases;
    b.HVal = Batch.HVal;
    return b;
}

double MaxPlantsInRange(const CalcState &State, const MaxPlantsBatch &Batch, int Start, int Slut,
                        int FirstSlot, int LastSlot)
{
    double m = kNoLimit;
    const int lo = std::max(Start - PlanStartIndex, kFirstColumn);
    const int hi = std::min(Slut - PlanStartIndex, kLastColumn);
    for (int t = lo; t <= hi; ++t) {
        int c = t;
        if (!Gnd.Linjar && Gnd.PlanLength > 0 && t >= Gnd.PlanLength)
            c = t - Gnd.PlanLength;
        const int i =
            t + PlanStartIndex - (Batch.SeriesStart > 0 ? Batch.SeriesStart : Batch.Start);
        if (i < 0 || i > kLastSeriesPosition)
            continue;
        const double a = State.GMResult.BatchAreaSeries[i];
        if (a <= 0)
            continue;
        double free = 0;
        for (int s = FirstSlot; s <= LastSlot; ++s) {
            const int h = Batch.HVal[static_cast<std::size_t>(s)];
            if (h <= 0 || h > MaxHouses)
                continue;
            free += Houses[h].YtaN - State.HouseUsedArea[h][c] + State.BatchHouseArea[h][c];
        }
        if (a * m > free)
            m = free / a;
    }
    return m;
}

std::optional<double> BeraknaAntal(const CalcState &State, const MaxPlantsBatch &Batch)
{
    if (Batch.Phases < 1 || Batch.Phases > 6)
        return 0.0;
    const auto &ranges = kRanges[Batch.Phases - 1];
    double m = 0;
    for (int k = 0; k < Batch.Phases; ++k) {
        const PhaseRange &r = ranges[k];
        const int from = PointIndex(Batch, r.From);
        const int to = PointIndex(Batch, r.To);
        if (from == 0 || to == 0)
            return std::nullopt;
        const int last = r.To == kEnd ? to : to - 1;
        const double phase = MaxPlantsInRange(State, Batch, from, last, r.FirstSlot, r.LastSlot);
        if (k == 0 || phase < m)
            m = phase;
    }
    return std::trunc(m * 1000 + 0.001) / 1000;
}

namespace {

// The house bookings of the area run, held while the gross-margin engine
// computes the batch: the engine sees only the other batches' area (after an
// area planning it pours the batch itself into its houses), and the area
// run's bookings and the houses' batch lists come back as they were.
class AreaRunBookings {
public:
    explicit AreaRunBookings(CalcState &State)
        : state_(State), houses_(std::min<int>(Gnd.GN[kGNHouses].N, MaxHouses))
    {
        used_.reserve(static_cast<std::size_t>(std::max(houses_, 0)));
        for (int h = 1; h <= houses_; ++h) {
            RlView &used = state_.HouseUsedArea[h];
            used_.push_back(used);
            lists_.push_back(state_.HouseBatchViews[h].size());
            const RlView &own = state_.BatchHouseArea[h];
            for (int c = RlView::low(); c <= RlView::high(); ++c)
                used[c] -= own[c];
        }
    }
    ~AreaRunBookings()
    {
        for (int h = 1; h <= houses_; ++h) {
            const auto i = static_cast<std::size_t>(h - 1);
            state_.HouseUsedArea[h] = used_[i];
            state_.HouseBatchViews[h].resize(std::min(state_.HouseBatchViews[h].size(), lists_[i]));
        }
    }
    AreaRunBookings(const AreaRunBookings &) = delete;
    AreaRunBookings &operator=(const AreaRunBookings &) = delete;

private:
    CalcState &state_;
    int houses_;
    std::vector<RlView> used_;
    std::vector<std::size_t> lists_;
};

} // namespace

std::optional<double> MaxPlantsOfBatch(CalcState &State, int Og, int Recnum)
{
    // The batches as stored now: the form may have changed or moved some
    // since the plan was read.
    DataModule3->ReadAccessOmgData();
    DataModule3->LoadOmgNames(true);
    UsedYtaSnabb(State, Og, Recnum);
    {
        const AreaRunBookings held(State);
        TGMCalc1(State).MakeCalc(Og, Recnum);
    }
    MaxPlantsBatch batch = MaxPlantsBatchOf(CurrentBatch);
    // The engine fills the need from the batch's first period, which is its
    // first work row where that lies before the start (a propagation row).
    batch.SeriesStart = State.GMResult.FirstIdx;
    return BeraknaAntal(State, batch);
}

} // namespace brumeo
