/*
 * Builds the house-use lists behind the house printouts. Each batch from a source is poured phase
 * by phase into State's work table by PourBatch, and HouseUseBooking records, per house, how much
 * of the batch landed there and in which periods it stands in the chosen house. BuildHouseUse
 * keeps a house's row only when the batch uses that house during the window while it is in the
 * chosen house. EngineHouseUseSource feeds the batches from the gross-margin engine.
 * AreaPlanningSetAside swaps State's area tables and the result block out on construction and back
 * on destruction, clears calculation bits 3 and 6, and rolls back what was stored while it lived.
 */
#include "print/house/houseuse.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/calchelpers.h"
#include "core/model/housechoice.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "economy/calc/gmcalc.h"
#include "platform/db/transaction.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace brumeo {

namespace {

// Places one batch for the house-use lists: its area per house and the
// periods in which it stands in the chosen house.
class HouseUseBooking {
public:
    // The booking's arrays are reused from batch to batch, so Place must reset them before every
    // batch.
    HouseUseBooking(CalcState &State, int xHnr) : state_(State), xHnr_(xHnr) {}

    // False, nothing placed, when the batch's move points would give a
    // period to two phases.
    bool Place(const HouseUseBatch &b)
    {
        // Only the houses the last batch was placed in hold any area.
        for (const int h : placedIn_) {
            // Only the houses listed in placedIn_ are cleared, not all houses. Every other house
            // was never written since the last clear, so its area is still zero.
            std::fill(area_[h].begin(), area_[h].end(), 0.0);
            placed_[h] = false;
        }
        placedIn_.clear();
        // Every period is cleared here, because the chosen house's periods are marked even for
        // steps that place no area.
        std::fill(inHouse_.begin(), inHouse_.end(), std::uint8_t{0});
        const bool placed = PourBatch(state_, b, [this](const PourStep &s) {
            if (s.House == xHnr_)
                inHouse_[s.Period] = 1;
            if (s.Placed > 0) {
                area_[s.House][s.Period] += s.Placed;
                if (!placed_[s.House]) {
                    placed_[s.House] = true;
                    placedIn_.push_back(s.House);
                }
            }
        });
        // Houses are collected in the order the pour first reaches them, then sorted, so the lists
        // are filled in ascending house order.
        std::sort(placedIn_.begin(), placedIn_.end());
        return placed;
    }

    // The houses the batch was placed in, in order: every other house has
    // no area of it.
    const std::vector<int> &PlacedIn() const { return placedIn_; }
    const RlView &AreaIn(int h) const { return area_[h]; }
    bool InHouse(int p) const { return inHouse_[p] != 0; }

private:
    CalcState &state_;
    int xHnr_;
    IndexedArray<RlView, 1, MaxHouses> area_{};
    IndexedArray<bool, 1, MaxHouses> placed_{};
    std::vector<int> placedIn_;
    // Indexed by period, relative to the plan start. A 1 means the batch stands in the chosen
    // house in that period.
    IndexedArray<std::uint8_t, -320, 405> inHouse_{};
};

} // namespace

// The phase count is one more than the highest move point that the plan allows. For example, with
// Del[0] and Del[1] set and Del[2] blank, Count is 3. With Del[3] set and Gnd.MaxFlytt 4, Count is
// 5, even when lower move points are blank.
OmgFaser HamtaOmgFaser(int FirstIdx, int LastIdx, const std::array<QString, 5> &Dels)
{
    OmgFaser f;
    const auto text = [](int idx) {
        // An index outside the time axis gives an empty period text.
        return idx >= 1 && idx <= TimeAxisCount() ? TimeAxis[idx].TmSW : QString();
    };
    f.Start = text(FirstIdx);
    f.Slut = text(LastIdx);
    for (std::size_t k = 0; k < Dels.size(); ++k)
        f.Del[k] = Dels[k].trimmed();
    if (!f.Del[4].isEmpty() && Gnd.MaxFlytt == 5)
        f.Count = 6;
    else if (!f.Del[3].isEmpty() && Gnd.MaxFlytt > 3)
        f.Count = 5;
    else if (!f.Del[2].isEmpty() && Gnd.MaxFlytt > 2)
        f.Count = 4;
    else if (!f.Del[1].isEmpty())
        f.Count = 3;
    else if (!f.Del[0].isEmpty())
        f.Count = 2;
    else
        f.Count = 1;
    return f;
}

bool PourBatch(CalcState &State, const HouseUseBatch &b,
               const std::function<void(const PourStep &)> &Visit)
{
    const BatchPhases phases =
        PhasesOfBatch(b.FirstIdx, b.LastIdx, {b.Del1, b.Del2, b.Del3, b.Del4, b.Del5});
    // The phases are poured even when they give a period twice. The caller learns of the clash
    // only from the return value.
    PourBatchPhases(State.HouseUsedArea, phases, b.FirstIdx, b.Area, b.Antal, b.HVal, Visit);
    return !phases.HoldsPeriodTwice;
}

PlanWindow WindowOf(const QString &VBeg, const QString &VEnd)
{
    PlanWindow w;
    const int from = PeriodTextToIndex(VBeg.trimmed()) - PlanStartIndex;
    const int to = PeriodTextToIndex(VEnd.trimmed()) - PlanStartIndex;
    // The range is clamped to the plan. For example, a VBeg three periods before the plan start
    // gives from = -3, so FromRel becomes 0, and a VEnd past the screen horizon becomes
    // Gnd.ScreenPeriods.
    w.FromRel = from > 0 ? from : 0;
    w.ToRel = to < Gnd.ScreenPeriods ? to : Gnd.ScreenPeriods;
    return w;
}

QString HouseUseName(const HouseUseBatch &b)
{
    return b.IDK.trimmed() + QLatin1Char(' ') + b.ID.trimmed();
}

void NameBatchesNotPlaced(const QStringList &Names)
{
    if (Names.isEmpty())
        return;
    // At most ten names are shown. With 12 names, the message shows the first ten and then the
    // line "... (12)", which gives the total count.
    QStringList lines = Names.mid(0, 10);
    if (Names.size() > 10)
        lines << QStringLiteral("... (%1)").arg(Names.size());
    ShowInfoText(PeriodTwiceListHead() + lines.join(QLatin1Char('\n')));
}

QStringList BuildHouseUse(CalcState &State, const QString &VBeg, const QString &VEnd, int xHnr,
                          HouseUseLists &Lists, const HouseUseSource &Source)
{
    QStringList notPlaced;
    ClearHouseAreaArrays(State);
    for (int h = 1; h <= MaxHouses; ++h)
        Lists[h].clear();
    const PlanWindow w = WindowOf(VBeg, VEnd);
    // The booking lives on the heap because it carries per-house period tables for every house.
    auto booking = std::make_unique<HouseUseBooking>(State, xHnr);
    Source([&](const HouseUseBatch &b) {
        // Batches without plants are skipped entirely and are neither placed nor named.
        if (b.Antal <= 0)
            return;
        if (!booking->Place(b)) {
            notPlaced << HouseUseName(b);
            return;
        }
        double harvest = 0;
        for (const double v : b.Harvest)
            harvest += v;
        for (const int r : booking->PlacedIn()) {
            const RlView &area = booking->AreaIn(r);
            bool used = false;
            // A house is listed only if, somewhere in the window, the batch stands in the chosen
            // house and also has area in this house.
            for (int p = w.FromRel; p <= w.ToRel && !used; ++p)
                used = booking->InHouse(p) && area[p] > 0;
            if (!used)
                continue;
            RlViewOmgUse u;
            u.RNum = b.RNum;
            u.OmgKod = (b.IDK + b.ID).left(28);
            u.IDK = b.IDK;
            u.HGrupp = b.HGrupp;
            u.ProdKod = b.IDP;
            u.Antal = b.Antal;
            u.KulturTyp = b.KulturTyp;
            // Antal is in thousands and the harvest is per 1000 plants, so the result is in
            // thousands. For example, Antal 20 with a summed harvest of 500 gives 20 * 500 / 1000
            // = 10.
            u.SlutAntal = b.Antal * harvest / 1000;
            u.Yta = area;
            // Within the window, only the periods when the batch stands in the chosen house keep
            // their area. Periods outside the window keep the area as placed.
            for (int p = w.FromRel; p <= w.ToRel; ++p)
                if (!booking->InHouse(p))
                    u.Yta[p] = 0;
            Lists[r].push_back(std::move(u));
        }
    });
    return notPlaced;
}

HouseUseSource EngineHouseUseSource(CalcState &State)
{
    // The returned source holds State by reference, so State must outlive every call to it.
    return [&State](const std::function<void(const HouseUseBatch &)> &Take) {
        TGMCalc1 calc(State);
        calc.ForEachBatch([&](int ListIndex) {
            // ForEachBatch leaves the computed batch in CurrentBatch and CurrentCrop and its
            // series in State.GMResult. These are read here, before the next batch overwrites
            // them.
            const OmgType &c = CurrentBatch;
            HouseUseBatch b;
            b.RNum = c.RNum;
            b.ListIndex = ListIndex;
            b.HGrupp = BatchList[ListIndex].HGrupp;
            b.IDK = c.IDK;
            b.ID = c.ID;
            b.IDP = c.IDP;
            b.Antal = c.Antal;
            b.KulturTyp = CurrentCrop.KulturTyp;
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

struct AreaPlanningSetAside::Saved {
    using Table = IndexedArray<RlView, 1, MaxHouses>;
    Table used, chosen, chart, night, day;
    IndexedArray<std::vector<RlViewOmg>, 1, MaxHouses> views;
    // The saved tables start out default-constructed, so the first Exchange hands State empty
    // tables.
    std::uint64_t cleared = 0;
    GMResultType result;
};

// Bits 3 and 6 are read in the initializer list, before the body clears them, so the destructor
// knows what to restore.
AreaPlanningSetAside::AreaPlanningSetAside(CalcState &State)
    : state_(State), bit3_(IsCalcFlag(3)), bit6_(IsCalcFlag(6)), saved_(std::make_unique<Saved>())
{
    // What the pass stores of its results is put back with this
    // transaction (inside a caller's, a savepoint of it).
    if (MastData && MastData->ADOConn.isOpen())
        stored_ = std::make_unique<Transaction>(MastData->ADOConn);
    // The pass starts from empty tables, which it clears anyway.
    Exchange();
    ClearCalcFlag(3);
    ClearCalcFlag(6);
}

AreaPlanningSetAside::~AreaPlanningSetAside()
{
    try {
        // Dropping the uncommitted transaction undoes what was stored during the pass. The
        // destructor must not throw, so any failure is swallowed.
        stored_.reset();
    } catch (...) {
        // A rollback that fails leaves the database's own rollback of the
        // connection's transaction; nothing better can be done here.
    }
    // The second Exchange swaps the same tables again, which returns State's original tables and
    // keeps the pass's tables in saved_.
    Exchange();
    // A bit is set again only if it was set at construction. A bit that was clear at construction
    // is not touched here.
    if (bit3_)
        SetCalcFlag(3);
    if (bit6_)
        SetCalcFlag(6);
}

void AreaPlanningSetAside::Exchange()
{
    Saved &s = *saved_;
    // Element by element: a whole table is too large for the stack.
    const auto swapTable = [](auto &a, auto &b) {
        std::swap_ranges(a.begin(), a.end(), b.begin());
    };
    swapTable(s.used, state_.HouseUsedArea);
    swapTable(s.chosen, state_.BatchHouseArea);
    swapTable(s.chart, state_.HouseChartArea);
    swapTable(s.night, state_.HouseNightTemp);
    swapTable(s.day, state_.HouseDayTemp);
    swapTable(s.views, state_.HouseBatchViews);
    std::swap(s.cleared, state_.AreaTablesCleared);
    std::swap(s.result, state_.GMResult);
}

} // namespace brumeo
