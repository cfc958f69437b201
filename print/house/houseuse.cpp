#include "print/house/houseuse.h"

#include "core/model/calchelpers.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "economy/calc/gmcalc.h"

#include <algorithm>
#include <array>
#include <memory>

namespace brumeo {

namespace {

constexpr int kHouseUseLow = -320;
constexpr int kHouseUseHigh = 405;

// Slot ranges of the phases, by the number of phases.
struct SlotRange {
    int first, last;
};
constexpr std::array<std::array<SlotRange, 6>, 7> kHouseUsePhaseSlots{{
    {},
    {{{0, 7}}},
    {{{0, 3}, {4, 7}}},
    {{{0, 1}, {2, 3}, {4, 7}}},
    {{{0, 0}, {1, 2}, {3, 4}, {5, 7}}},
    {{{0, 0}, {1, 1}, {2, 3}, {4, 5}, {6, 7}}},
    {{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 5}, {6, 7}}},
}};

// The number of phases of a batch: the highest move point set counts, the
// third to fifth only as far as the plan allows that many moves.
int HouseUsePhaseCount(const HouseUseBatch &b)
{
    const auto set = [](const QString &t) { return !t.trimmed().isEmpty(); };
    if (set(b.Del5) && Gnd.MaxFlytt == 5)
        return 6;
    if (set(b.Del4) && Gnd.MaxFlytt > 3)
        return 5;
    if (set(b.Del3) && Gnd.MaxFlytt > 2)
        return 4;
    if (set(b.Del2))
        return 3;
    if (set(b.Del1))
        return 2;
    return 1;
}

// Places one batch, phase by phase.
class HouseUseBooking {
public:
    HouseUseBooking(CalcState &State, int xHnr, int StartIdx)
        : state_(State), xHnr_(xHnr), startIdx_(StartIdx)
    {}

    void Place(const HouseUseBatch &b)
    {
        for (int h = 1; h <= MaxHouses; ++h)
            std::fill(area_[h].begin(), area_[h].end(), 0.0);
        std::fill(inHouse_.begin(), inHouse_.end(), std::uint8_t{0});
        batch_ = &b;
        const int n = HouseUsePhaseCount(b);
        const QString dels[] = {b.Del1, b.Del2, b.Del3, b.Del4, b.Del5};
        std::array<int, 7> bounds{};
        bounds[0] = b.FirstIdx;
        for (int k = 1; k < n; ++k)
            bounds[static_cast<std::size_t>(k)] = PeriodTextToIndex(dels[k - 1].trimmed());
        for (int k = 0; k < n; ++k) {
            const int from = bounds[static_cast<std::size_t>(k)];
            const int to = k + 1 < n ? bounds[static_cast<std::size_t>(k + 1)] - 1 : b.LastIdx;
            // A move point off the axis, outside the batch or out of order
            // gives no phase: its periods would be read outside the series.
            if (from < b.FirstIdx || from == 0 || to > b.LastIdx || to < from)
                continue;
            const SlotRange r = kHouseUsePhaseSlots[static_cast<std::size_t>(n)]
                                                   [static_cast<std::size_t>(k)];
            BookPhase(from, to, r.first, r.last);
        }
    }

    const RlView &AreaIn(int h) const { return area_[h]; }
    bool InHouse(int p) const { return inHouse_[p] != 0; }

private:
    void BookPhase(int PFrom, int PTo, int SlotFrom, int SlotTo)
    {
        const int From = std::max(PFrom - startIdx_, kHouseUseLow);
        const int To = std::min(PTo - startIdx_, kHouseUseHigh);
        k_ = From - 1;
        const int L = Gnd.PlanLength;
        if (Gnd.Linjar || L <= 0)
            BookPeriods(From, To, SlotFrom, SlotTo);
        else if (To < L)
            BookPeriods(From, To, SlotFrom, SlotTo);
        else if (From < L) {
            BookPeriods(From, L - 1, SlotFrom, SlotTo);
            BookPeriods(0, To - L, SlotFrom, SlotTo);
        } else
            BookPeriods(From - L, To - L, SlotFrom, SlotTo);
    }

    void BookPeriods(int From, int To, int SlotFrom, int SlotTo)
    {
        for (int i = From; i <= To; ++i) {
            ++k_;
            const int h = k_ + startIdx_ - batch_->FirstIdx;
            if (i < kHouseUseLow || i > kHouseUseHigh || h < 0 || h > GMSeries::high())
                continue;
            double need = batch_->Area[h] * batch_->Antal;
            int j = SlotFrom;
            do {
                const int H = batch_->HVal[static_cast<std::size_t>(j)];
                if (H >= 1 && H <= MaxHouses) {
                    if (H == xHnr_)
                        inHouse_[i] = 1;
                    const double free = Houses[H].YtaN - state_.HouseUsedArea[H][i];
                    double placed;
                    if (need > free) {
                        placed = free;
                        need -= free;
                    } else {
                        placed = need;
                        need = 0;
                    }
                    if (placed > 0) {
                        state_.HouseUsedArea[H][i] += placed;
                        area_[H][i] += placed;
                    }
                }
                ++j;
            } while (j <= SlotTo && need > 0);
        }
    }

    CalcState &state_;
    int xHnr_, startIdx_;
    const HouseUseBatch *batch_ = nullptr;
    IndexedArray<RlView, 1, MaxHouses> area_{};
    IndexedArray<std::uint8_t, -320, 405> inHouse_{};
    int k_ = 0;
};

} // namespace

PlanWindow WindowOf(const QString &VBeg, const QString &VEnd)
{
    PlanWindow w;
    const int from = PeriodTextToIndex(VBeg.trimmed()) - PlanStartIndex;
    const int to = PeriodTextToIndex(VEnd.trimmed()) - PlanStartIndex;
    w.FromRel = from > 0 ? from : 0;
    w.ToRel = to < Gnd.ScreenPeriods ? to : Gnd.ScreenPeriods;
    return w;
}

void BuildHouseUse(CalcState &State, const QString &VBeg, const QString &VEnd, int xHnr,
                   HouseUseLists &Lists, const HouseUseSource &Source)
{
    ClearHouseAreaArrays(State);
    for (int h = 1; h <= MaxHouses; ++h)
        Lists[h].clear();
    const PlanWindow w = WindowOf(VBeg, VEnd);
    auto booking = std::make_unique<HouseUseBooking>(State, xHnr, PlanStartIndex);
    Source([&](const HouseUseBatch &b) {
        if (b.Antal <= 0)
            return;
        booking->Place(b);
        double harvest = 0;
        for (const double v : b.Harvest)
            harvest += v;
        for (int r = 1; r <= MaxHouses; ++r) {
            const RlView &area = booking->AreaIn(r);
            bool used = false;
            for (int p = w.FromRel; p <= w.ToRel && !used; ++p)
                used = booking->InHouse(p) && area[p] > 0;
            if (!used)
                continue;
            RlViewOmgUse u;
            u.RNum = b.RNum;
            u.OmgKod = (b.IDK + b.ID).left(28);
            u.ProdKod = b.IDP;
            u.Antal = b.Antal;
            u.SlutAntal = b.Antal * harvest / 1000;
            u.Yta = area;
            for (int p = w.FromRel; p <= w.ToRel; ++p)
                if (!booking->InHouse(p))
                    u.Yta[p] = 0;
            Lists[r].push_back(std::move(u));
        }
    });
}

HouseUseSource EngineHouseUseSource(CalcState &State)
{
    return [&State](const std::function<void(const HouseUseBatch &)> &Take) {
        TGMCalc1 calc(State);
        calc.ForEachBatch([&](int) {
            const OmgType &c = CurrentBatch;
            HouseUseBatch b;
            b.RNum = c.RNum;
            b.IDK = c.IDK;
            b.ID = c.ID;
            b.IDP = c.IDP;
            b.Antal = c.Antal;
            b.HVal = c.HVal;
            b.Del1 = c.TmSDel1;
            b.Del2 = c.TmSDel2;
            b.Del3 = c.TmSDel3;
            b.Del4 = c.TmSDel4;
            b.Del5 = c.TmSDel5;
            b.FirstIdx = State.GMResult.FirstIdx;
            b.LastIdx = State.GMResult.LastIdx;
            b.Area = State.GMResult.BatchAreaSeries;
            b.Harvest = State.GMResult.SerSalt;
            Take(b);
        });
    };
}

AreaPlanningSetAside::AreaPlanningSetAside() : bit3_(IsCalcFlag(3)), bit6_(IsCalcFlag(6))
{
    ClearCalcFlag(3);
    ClearCalcFlag(6);
}

AreaPlanningSetAside::~AreaPlanningSetAside()
{
    if (bit3_)
        SetCalcFlag(3);
    if (bit6_)
        SetCalcFlag(6);
}

} // namespace brumeo
