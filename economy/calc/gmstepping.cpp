#include "economy/calc/gmstepping.h"

#include "area/calc/unbook.h"
#include "core/db/maindatamodule.h"
#include "core/model/calchelpers.h"
#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "economy/calc/gmcalc.h"
#include "platform/db/transaction.h"

#include <QScopeGuard>

#include <algorithm>
#include <memory>
#include <optional>

namespace brumeo {

GMStepping::GMStepping(CalcState &State) : state_(State)
{}

template <class Work> bool GMStepping::Act(Work work)
{
    // The action stores only the batches' results, which the batch list
    // does not hold: the list stays current through them, so that the next
    // window that reads the plan again does not build it anew.
    const std::optional<WriteStamp> listBefore = DataModule3->CurrentBatchListStamp();
    // One engine for the whole action: the batches it finds not fitting
    // their houses, however many the action books, are told in one box when
    // the action has ended (the engine's end, after the commit below).
    TGMCalc1 calc(state_);
    calc_ = &calc;
    const auto noEngine = qScopeGuard([this] { calc_ = nullptr; });
    // One action's computations are stored together or not at all.
    Transaction tx(MastData->ADOConn);
    // The plan may have been read again since the crop and prices were
    // loaded: they are read afresh (from the rows kept while their tables
    // are unchanged).
    DataModule3->ReadCropAfresh();
    PriceCacheKey.clear();
    const bool show = work();
    tx.commit();
    if (listBefore)
        DataModule3->KeepBatchListThrough(*listBefore, calc.BatchRowsWritten());
    return show;
}

void GMStepping::ReadBatches()
{
    positions_ = CurrentGroupBatches();
    KalkPos = std::min(KalkPos, N());
    Row = std::min(Row, N());
}

void GMStepping::Reload()
{
    DataModule3->ReadAccessData();
    DataModule3->LoadOmgNames();
    ReadBatches();
}

bool GMStepping::HouseMode() const
{
    return IsCalcFlag(kAreaPlanDone);
}

int GMStepping::RnumAt(int Pos) const
{
    return Pos >= 1 && Pos <= N() ? BatchList[positions_[static_cast<std::size_t>(Pos - 1)]].Rnum
                                  : 0;
}

int GMStepping::RecnumAt(int Pos) const
{
    return Pos >= 1 && Pos <= N()
               ? BatchList[positions_[static_cast<std::size_t>(Pos - 1)]].Recnum
               : 0;
}

int GMStepping::ClassAt(int Pos) const
{
    return Pos >= 1 && Pos <= N() ? BatchList[positions_[static_cast<std::size_t>(Pos - 1)]].Status
                                  : 0;
}

int GMStepping::PositionOf(int Rnum, int Recnum) const
{
    // The positions are in the batch list's order: by Rnum, then by row.
    for (int p = 1; p <= N(); ++p)
        if (RnumAt(p) > Rnum || (RnumAt(p) == Rnum && RecnumAt(p) >= Recnum))
            return p;
    return N();
}

std::vector<int> GMStepping::HousesOf(int Pos) const
{
    std::vector<int> houses;
    const BatchListType &entry = BatchList[positions_[static_cast<std::size_t>(Pos - 1)]];
    for (int slot = 0; slot < static_cast<int>(entry.HVal.size()); ++slot) {
        const int h = entry.HVal[static_cast<std::size_t>(slot)];
        if (entry.Till.contains(slot) && h >= 1 && h <= Gnd.GN[kGNHouses].N
            && std::find(houses.begin(), houses.end(), h) == houses.end())
            houses.push_back(h);
    }
    return houses;
}

void GMStepping::Compute(int Pos)
{
    const int rnum = RnumAt(Pos);
    const int recnum = RecnumAt(Pos);
    // The temperature areas of the houses the batch may be booked into, to
    // tell afterwards what its booking added: only for a plannable batch,
    // the only kind a step back takes out again (an old batch stays booked
    // until the bookings are rebuilt from empty houses).
    const bool booking = HouseMode() && ClassAt(Pos) > 3;
    struct Before {
        int House;
        std::size_t Views;
        RlView Day, Night;
    };
    std::vector<std::unique_ptr<Before>> before;
    if (booking)
        for (int h : HousesOf(Pos))
            before.push_back(
                std::make_unique<Before>(Before{h, state_.HouseBatchViews[h].size(),
                                                state_.HouseDayTemp[h], state_.HouseNightTemp[h]}));

    bool tidOK = false, prisOK = false, skordOK = false;
    std::optional<TGMCalc1> own; // a step outside an action tells at its own end
    TGMCalc1 &calc = calc_ ? *calc_ : own.emplace(state_);
    calc.CalcOne(rnum, false, tidOK, prisOK, skordOK, recnum);
    shownRnum_ = rnum;
    shownRecnum_ = recnum;
    Row = Pos;

    temps_.erase(recnum);
    for (const auto &b : before) {
        const std::vector<RlViewOmg> &views = state_.HouseBatchViews[b->House];
        if (views.size() <= b->Views || views.back().Recnum != recnum)
            continue;
        std::vector<TempCell> &cells = temps_[recnum][b->House];
        for (int c = RlView::low(); c <= RlView::high(); ++c)
            if (views.back().Antal[c] != 0)
                cells.push_back({c, state_.HouseDayTemp[b->House][c] - b->Day[c],
                                 state_.HouseNightTemp[b->House][c] - b->Night[c]});
    }
}

bool GMStepping::ShowAlone(int Pos)
{
    if (Pos < 1 || Pos > N())
        return false;
    KalkPos = Pos;
    Compute(Pos);
    return true;
}

void GMStepping::Fram()
{
    if (KalkPos >= N())
        return;
    if (!HouseMode()) {
        ++KalkPos;
        Compute(KalkPos);
        return;
    }
    do
        ++KalkPos;
    while (ClassAt(KalkPos) <= 3 && KalkPos < N());
    // At the end on an old batch nothing is computed: the previous batch
    // stays shown.
    if (ClassAt(KalkPos) > 3)
        Compute(KalkPos);
}

void GMStepping::FramOld()
{
    if (KalkPos >= N())
        return;
    do
        ++KalkPos;
    while (ClassAt(KalkPos) != 2 && ClassAt(KalkPos) != 3 && KalkPos < N());
    if (ClassAt(KalkPos) == 2 || ClassAt(KalkPos) == 3) {
        const int row = Row; // old batches are booked without moving the row
        Compute(KalkPos);
        Row = row;
    }
}

void GMStepping::FillOldCrops()
{
    KalkPos = 0;
    ClearHouseAreaArrays(state_);
    ClearHouseAreaArrays2(state_);
    ClearHouseBatchViews(state_);
    temps_.clear();
    while (KalkPos < N())
        FramOld();
    KalkPos = 0;
}

void GMStepping::Radera(int OmgRNum, int Recnum)
{
    const std::vector<int> houses = UnbookLast(state_, OmgRNum, Recnum);
    const auto booked = temps_.find(Recnum);
    if (booked == temps_.end())
        return;
    // The day and night temperature areas the batch added go with it; a
    // slot left without area keeps no temperature area either.
    for (int h : houses) {
        const auto cells = booked->second.find(h);
        if (cells == booked->second.end())
            continue;
        const RlView &used = state_.HouseUsedArea[h];
        for (const TempCell &cell : cells->second) {
            double &day = state_.HouseDayTemp[h][cell.Column];
            double &night = state_.HouseNightTemp[h][cell.Column];
            day = used[cell.Column] == 0 ? 0 : day - cell.Day;
            night = used[cell.Column] == 0 ? 0 : night - cell.Night;
        }
        booked->second.erase(cells);
    }
    if (booked->second.empty())
        temps_.erase(booked);
}

void GMStepping::Back()
{
    const int shownPos = PositionOf(shownRnum_, shownRecnum_);
    if (shownRnum_ > 0 && RecnumAt(shownPos) == shownRecnum_ && ClassAt(shownPos) > 3)
        Radera(shownRnum_, shownRecnum_);
    int p = KalkPos - 1;
    while (p >= 1 && ClassAt(p) <= 3)
        --p;
    if (p < 1) {
        // No earlier plannable batch: the next forward step comes back here.
        KalkPos = std::max(0, KalkPos - 1);
        return;
    }
    KalkPos = p;
    Radera(RnumAt(p), RecnumAt(p));
    Compute(p);
}

bool GMStepping::Activate()
{
    Reload(); // the crop is read afresh with the plan
    if (N() == 0) {
        KalkPos = Row = 0;
        return true;
    }
    return Act([this] {
        if (HouseMode()) {
            FillOldCrops();
            Fram();
            KalkStartPos = KalkPos;
        } else {
            KalkPos = std::clamp(KalkPos - 1, 0, N() - 1);
            Fram();
        }
        return true;
    });
}

bool GMStepping::First()
{
    if (KalkPos < 2)
        return false;
    return Act([this] {
        if (!HouseMode())
            return ShowAlone(1);
        FillOldCrops();
        Fram();
        return true;
    });
}

bool GMStepping::Prior()
{
    if (HouseMode()) {
        if (KalkStartPos >= KalkPos)
            return false;
        return Act([this] {
            Back();
            return true;
        });
    }
    return Act([this] { return ShowAlone(std::max(1, KalkPos - 1)); });
}

bool GMStepping::Next()
{
    if (KalkPos >= N())
        return false;
    return Act([this] {
        Fram();
        return true;
    });
}

bool GMStepping::Last()
{
    if (!HouseMode())
        return Act([this] { return ShowAlone(N()); });
    if (KalkPos >= N())
        return false;
    return Act([this] {
        while (KalkPos < N())
            Fram();
        return true;
    });
}

bool GMStepping::Refresh()
{
    const int a = RnumAt(Row), row = RecnumAt(Row);
    Reload();
    if (N() == 0)
        return true;
    return Act([this, a, row] {
        const int target = PositionOf(a, row);
        if (!HouseMode())
            return ShowAlone(target);
        FillOldCrops();
        Fram();
        while (Row < target && KalkPos < N())
            Fram();
        return true;
    });
}

bool GMStepping::Choose(int Rnum, int Recnum)
{
    if (N() == 0)
        return false;
    return Act([this, Rnum, Recnum] {
        const int target = PositionOf(Rnum, Recnum);
        if (!HouseMode())
            return ShowAlone(target);
        // Forward from the batch shown, or the bookings rebuilt first.
        if (!(Row < target)) {
            FillOldCrops();
            Fram();
        }
        while (Row < target && KalkPos < N())
            Fram();
        return true;
    });
}

bool GMStepping::Recalculate()
{
    Reload(); // the crop is read afresh with the plan
    if (N() == 0)
        return true;
    return Act([this] {
        if (!HouseMode())
            return ShowAlone(std::clamp(KalkPos, 1, N()));
        Back();
        Fram();
        return true;
    });
}

ChooserPlanWindow ChooserPlanWindow::OfPlan()
{
    ChooserPlanWindow window;
    window.First = PeriodCodeToText(Gnd.PlanStart);
    const int last = PeriodCodeToIndex(Gnd.PlanStart) + Gnd.PlanLength - 1;
    if (TimeAxisCount() > 0)
        window.Last = TimeAxis[std::clamp(last, 1, TimeAxisCount())].TmSW;
    return window;
}

bool ChooserPlanWindow::Takes(const QString &TmSStart) const
{
    const QString start = TmSStart.trimmed();
    return !(start < First) && !(start > Last);
}

ChooserShade ChooserRowShade(const ChooserPlanWindow &Window, const QString &TmSStart,
                             const QString &TmSSlut)
{
    const QString start = TmSStart.trimmed(), end = TmSSlut.trimmed();
    if (end < Window.First || start > Window.Last)
        return ChooserShade::Gray;
    if (start < Window.First)
        return ChooserShade::Silver;
    return ChooserShade::Normal;
}

} // namespace brumeo
