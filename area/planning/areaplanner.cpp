#include "area/planning/areaplanner.h"

#include "area/calc/areabooking.h"
#include "area/calc/phasebooking.h"
#include "area/calc/unbook.h"
#include "core/model/calchelpers.h"
#include "core/model/housechoice.h"
#include "core/planfile/planheader.h"
#include "core/rules/batchphases.h"
#include "core/rules/batchtimes.h"
#include "core/time/periodentry.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/text/language.h"
#include "platform/text/numformat.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>

namespace brumeo {

namespace {

// The largest quantity shown when no period of the batch needs area.
constexpr double kNoLimit = 999.999;
// The largest quantity the quantity field takes ("######.###").
constexpr double kLargestQuantity = 999999.999;
// Area a fit check lets pass beyond a house's net area (rounding).
constexpr double kFitTolerance = 0.000001;

int LoadedHouses()
{
    return std::clamp<int>(Gnd.GN[kGNHouses].N, 0, MaxHouses);
}

QString AxisText(int Index)
{
    return Index >= 1 && Index <= TimeAxisCount() ? TimeAxis[static_cast<size_t>(Index)].TmSW
                                                  : QString();
}

QString ShortText(const QString &PeriodText)
{
    return PeriodText.isEmpty() ? QString() : PeriodTextToShort(PeriodText);
}

std::array<QString *, 5> MoveFields(OmgType &b)
{
    return {&b.TmSDel1, &b.TmSDel2, &b.TmSDel3, &b.TmSDel4, &b.TmSDel5};
}

// Set move points first, repeated neighbours once, the empty ones last.
std::array<QString, 5> Compacted(const std::array<QString, 5> &Points)
{
    std::array<QString, 5> out;
    size_t n = 0;
    for (const QString &p : Points)
        if (!p.isEmpty() && (n == 0 || out[n - 1] != p))
            out[n++] = p;
    return out;
}

// The house rows of the current house choice: each phase's houses by ID,
// one blank after each, padded and cut to 4 characters a slot of the phase
// (a single phase: 21 characters).
HRType HouseRows(const ValWeekNY &HVal, int Phases, const PhaseSlotsType &Slots)
{
    HRType rows{};
    const int houses = LoadedHouses();
    for (int p = 1; p <= Phases; ++p) {
        for (int s = Slots[p].First; s <= Slots[p].Last; ++s) {
            const int h = HVal[static_cast<size_t>(s)];
            if (h >= 1 && h <= houses)
                rows[p] += Houses[h].ID + u' ';
        }
        const int width = Phases == 1 ? 21 : 4 * (Slots[p].Last - Slots[p].First + 1);
        rows[p] = rows[p].leftJustified(width, u' ', true);
    }
    return rows;
}

} // namespace

// A step or change that fails on the way (the database refusing a write, a
// full disk) leaves bookings in memory that the stored rows may no longer
// hold: the run is then no longer set up, and its next step starts it
// afresh from the stored rows (it can never be closed as done so).
class TAreaPlanner::StopsOnFailure {
public:
    explicit StopsOnFailure(TAreaPlanner &Planner)
        : planner_(Planner), unwinding_(std::uncaught_exceptions())
    {}
    ~StopsOnFailure()
    {
        if (std::uncaught_exceptions() > unwinding_)
            planner_.planningStarted_ = false;
    }
    StopsOnFailure(const StopsOnFailure &) = delete;
    StopsOnFailure &operator=(const StopsOnFailure &) = delete;

private:
    TAreaPlanner &planner_;
    int unwinding_;
};

// The charts are drawn once when the outermost hold ends. A hold ended by
// an error on its way draws nothing then (what is pending is drawn at the
// next redraw), and holds nothing after it.
class TAreaPlanner::RedrawHeld {
public:
    explicit RedrawHeld(TAreaPlanner &Planner)
        : planner_(Planner), unwinding_(std::uncaught_exceptions())
    {
        ++planner_.redrawHold_;
    }
    ~RedrawHeld()
    {
        if (std::uncaught_exceptions() > unwinding_)
            --planner_.redrawHold_;
        else
            planner_.ReleaseRedraw();
    }
    RedrawHeld(const RedrawHeld &) = delete;
    RedrawHeld &operator=(const RedrawHeld &) = delete;

private:
    TAreaPlanner &planner_;
    int unwinding_;
};

QString PlannedQuantityProblem(double Antal)
{
    if (std::isfinite(Antal) && Antal >= 0 && Antal <= kLargestQuantity)
        return QString();
    return TextInLanguage("Antal %1 kan inte tas: ett antal ligger mellan 0 och %2.",
                          "Batch size %1 cannot be taken: a batch size lies between 0 and %2.")
        .arg(FloatToStr(Antal), FloatToStrF(kLargestQuantity, FloatFormat::Number, 15, 3));
}

TAreaPlanner::TAreaPlanner(CalcState &State, AreaPlanSource &Source)
    : state_(State), source_(Source)
{}

// ---- Run ---------------------------------------------------------------------------

void TAreaPlanner::ClearTables()
{
    ClearHouseAreaArrays(state_);
    ClearHouseAreaArrays2(state_);
    ClearHouseBatchViews(state_);
    bookings_.assign(static_cast<size_t>(positions_.Count() + 1), Booking{});
    tablesCleared_ = state_.AreaTablesCleared;
    Gnd.SumIngLager = 0;
    Gnd.SumUtgLager = 0;
    Gnd.SumAntal = 0;
}

void TAreaPlanner::Start()
{
    const StopsOnFailure guard(*this);
    planningStarted_ = false;
    computed_ = false;
    source_.Reload();
    positions_.Build();
    const RedrawHeld held(*this);
    Redraw(true);
    planPos_ = 0;
    batchPlaced_ = true;
    ClearTables();
    userChanged_ = false;
    rowsChanged_ = false;
    batchesChanged_ = false;
    ClearCalcFlag(kAreaPlanDone);
    ClearCalcFlag(kCalcOnAreaPlan);
    if (On.Loaded)
        On.Loaded();
    BookFromFirst();
}

// The batches running at the plan start are booked first under either
// planning model, as a restart from the first batch books them and as the
// crop data's area calculation and the house printouts count them: a plan
// fits or is refused the same however its run began.
void TAreaPlanner::BookFromFirst()
{
    planPos_ = 0;
    batchPlaced_ = true;
    FillOldCrops();
    if (batchPlaced_) {
        planningStarted_ = true;
        Fram(true);
    } else {
        PlaceBatch(true);
        ShowBatch();
        planningStarted_ = false;
    }
    // The run starts afresh where this walk stopped: the step back never
    // passes it (a start left on an old batch that did not fit would
    // otherwise let it walk back to position 0 and book the first batch a
    // second time).
    startPos_ = planPos_;
}

bool TAreaPlanner::EveryBatchBooked() const
{
    for (int p = 1; p <= positions_.Count(); ++p)
        if (positions_.TimeClass(p) >= 2 && !bookings_[static_cast<size_t>(p)].Placed)
            return false;
    return true;
}

TAreaPlanner::Booking *TAreaPlanner::BookingHere()
{
    return planPos_ >= 1 && planPos_ < static_cast<int>(bookings_.size())
               ? &bookings_[static_cast<size_t>(planPos_)]
               : nullptr;
}

void TAreaPlanner::Close()
{
    SetCalcFlag(kBudgetMatrixDue);
    // Only a run on the last position with every batch it walks booked
    // has checked all areas. A run closed anywhere else, or with a batch
    // it could not book or compute, leaves the plan not checked, whatever
    // it was before. The mark is the whole plan's: a run over one house
    // group's batches booked none of the others, which may stand in the
    // same houses, so it checked no more than its own and leaves the plan
    // not checked.
    const bool done = !batchesChanged_ && planningStarted_ && positions_.WholePlan()
                      && OnLastPosition() && batchPlaced_ && EveryBatchBooked();
    if (done) {
        SetCalcFlag(kAreaPlanDone);
        SetCalcFlag(kCalcOnAreaPlan);
    } else {
        ClearCalcFlag(kAreaPlanDone);
        ClearCalcFlag(kCalcOnAreaPlan);
    }
    source_.WriteHeader();
}

void TAreaPlanner::CloseOnChangedBatches()
{
    batchesChanged_ = true;
    Close();
}

// ---- Stepping ------------------------------------------------------------------------

void TAreaPlanner::Fram(bool Rita)
{
    if (planPos_ >= positions_.Count())
        return;
    planPos_ = positions_.NextPlannable(planPos_);
    if (positions_.TimeClass(planPos_) > 3) {
        LoadCurrentBatch();
        PlaceBatch(Rita);
    }
    ShowBatch();
}

void TAreaPlanner::FramOld(bool Rita)
{
    if (planPos_ >= positions_.Count())
        return;
    planPos_ = positions_.NextOld(planPos_);
    const int timeClass = positions_.TimeClass(planPos_);
    if (timeClass == 2 || timeClass == 3) {
        LoadCurrentBatch();
        PlaceBatch(Rita);
    } else {
        batchPlaced_ = true;
    }
}

void TAreaPlanner::FillOldCrops()
{
    const int n = positions_.Count();
    if (n <= 0)
        return;
    const RedrawHeld held(*this);
    // The old batches' rows that change (all of them in a plan planned
    // anew) are stored together.
    source_.StoreTogether([&] {
        while (planPos_ < n && batchPlaced_)
            FramOld(true);
    });
    if (batchPlaced_)
        planPos_ = 0;
}

void TAreaPlanner::Back()
{
    // Only a plannable batch is taken back: a walk that ended on an old
    // batch at the last position loaded nothing, and the batch in the
    // fields is the one the step back returns to, still booked.
    if (planPos_ >= 1 && positions_.TimeClass(planPos_) > 3)
        UnbookBatch();
    if (planPos_ > 0)
        planPos_ = positions_.PreviousPlannable(planPos_);
    if (planPos_ > 0)
        LoadCurrentBatch();
    // The batch returned to is still booked from when it was passed.
    const Booking *here = BookingHere();
    batchPlaced_ = here ? here->Placed : true;
    Redraw(false);
    ShowBatch();
    CheckHouseChoice();
}

void TAreaPlanner::Restart()
{
    const StopsOnFailure guard(*this);
    const RedrawHeld held(*this);
    Redraw(true);
    planningStarted_ = false;
    ClearTables();
    BookFromFirst();
}

void TAreaPlanner::NextBatch()
{
    if (!planningStarted_) {
        Restart();
        return;
    }
    const StopsOnFailure guard(*this);
    // On the last position nothing is left to step to; only a batch the
    // calculation refused is tried again there, computed again first (it
    // may have been mended since), as on any other position.
    if (planPos_ >= positions_.Count() && computed_)
        return;
    if (batchPlaced_) {
        Fram(true);
        return;
    }
    if (!computed_ && planPos_ >= 1)
        LoadCurrentBatch();
    PlaceBatch(true);
    if (!computed_)
        ShowBatch();
}

bool TAreaPlanner::PreviousBatch()
{
    if (!planningStarted_) {
        Restart();
        return true;
    }
    const StopsOnFailure guard(*this);
    if (planPos_ < 2 || planPos_ == startPos_)
        return false;
    Back();
    return true;
}

void TAreaPlanner::GoToBatch(int n)
{
    if (!planningStarted_) {
        Restart();
        return;
    }
    const StopsOnFailure guard(*this);
    const RedrawHeld held(*this);
    if (planPos_ < n && batchPlaced_) {
        source_.StoreTogether([&] {
            while (planPos_ < n && batchPlaced_ && planPos_ < positions_.Count())
                Fram(true);
        });
    } else if (!batchPlaced_) {
        // The batch stays refused for the reason it was refused.
        Refuse(lastRefusal_ == PlanRefusal::None ? PlanRefusal::NoSpace : lastRefusal_);
    }
}

void TAreaPlanner::RestartPlanning()
{
    Restart();
}

void TAreaPlanner::GoToChosen(int Recnum)
{
    const int chosen = positions_.PositionOfRecnum(Recnum);
    if (chosen > positions_.Count())
        return;
    if (chosen < planPos_)
        RestartPlanning();
    GoToBatch(chosen);
}

// ---- The current batch ------------------------------------------------------------------

void TAreaPlanner::StandOn(const BatchListType &Entry)
{
    OmgType &b = CurrentBatch;
    b = OmgType{};
    b.Recnum = Entry.Recnum;
    b.RNum = Entry.Rnum;
    b.HGrupp = Entry.HGrupp;
    b.IDK = Entry.IDK;
    b.ID = Entry.ID;
    b.IDP = Entry.IDP;
    b.Antal = Entry.Antal;
    b.TmSStart = Entry.TmSStart;
    b.TmSSlut = Entry.TmSSlut;
    b.HVal = Entry.HVal;
    b.Till = Entry.Till;
    b.Status = Entry.Status;
    batchFirstText_.clear();
    batchLastText_.clear();
    batchFirstIdx_ = batchLastIdx_ = 0;
    moveText_ = {};
    moveIdx_ = {};
    phaseWeeks_ = {};
    phaseHouseRows_ = {};
    maxAntal_ = 0;
}

void TAreaPlanner::LoadCurrentBatch()
{
    const BatchListType &entry = positions_.Entry(planPos_);
    batchPlaced_ = false;
    computed_ = false;
    StandOn(entry);
    if (!source_.LoadBatch(entry)) {
        // What the calculation read of it before it refused is not shown.
        StandOn(entry);
        SetPhases();
        return;
    }
    computed_ = true;
    const GMResultType &g = state_.GMResult;
    batchFirstText_ = AxisText(g.FirstIdx);
    batchLastText_ = AxisText(g.LastIdx);
    batchFirstIdx_ = PeriodTextToIndex(batchFirstText_);
    batchLastIdx_ = PeriodTextToIndex(batchLastText_);
    const auto fields = MoveFields(CurrentBatch);
    for (size_t k = 0; k < 5; ++k) {
        moveText_[k] = fields[k]->trimmed();
        moveIdx_[k] = PeriodTextToIndex(moveText_[k]);
    }
    SetPhases();
}

void TAreaPlanner::SetPhases()
{
    const MovePoints del{moveText_[0], moveText_[1], moveText_[2], moveText_[3], moveText_[4]};
    PhaseSlots(phaseSlots_, phaseCount_, del);
    phases_ = PhasesOfBatch(batchFirstIdx_, batchLastIdx_, phaseCount_, moveIdx_);
}

int TAreaPlanner::Column(int Relative) const
{
    return PhaseBookingColumn(Relative);
}

double TAreaPlanner::AreaPerUnit(int Offset) const
{
    return Offset >= GMSeries::low() && Offset <= GMSeries::high()
               ? state_.GMResult.BatchAreaSeries[Offset]
               : 0.0;
}

double TAreaPlanner::FreeIn(int SlotFirst, int SlotLast, int Col) const
{
    const int houses = LoadedHouses();
    double free = 0;
    for (int s = SlotFirst; s <= SlotLast; ++s) {
        const int h = CurrentBatch.HVal[static_cast<size_t>(s)];
        if (h >= 1 && h <= houses)
            free += Houses[h].YtaN - state_.HouseUsedArea[h][Col];
    }
    return free;
}

bool TAreaPlanner::HasHouse(const BatchPhase &Ph) const
{
    const int houses = LoadedHouses();
    for (int s = Ph.SlotFirst; s <= Ph.SlotLast; ++s) {
        const int h = CurrentBatch.HVal[static_cast<size_t>(s)];
        if (h >= 1 && h <= houses)
            return true;
    }
    return false;
}

bool TAreaPlanner::CheckHouseChoice()
{
    const int houses = LoadedHouses();
    int sum = 0;
    for (size_t s = 0; s <= 9; ++s) {
        if (CurrentBatch.HVal[s] > houses)
            CurrentBatch.HVal[s] = 0;
        sum += CurrentBatch.HVal[s];
    }
    if (sum == 0) {
        Refuse(PlanRefusal::NoHouse);
        return false;
    }
    return true;
}

// Every period of the phase is checked; a house that stands in two slots of
// the phase offers its free area twice.
bool TAreaPlanner::PhaseFits(const BatchPhase &Ph) const
{
    const int from = std::max(Ph.First - PlanStartIndex, RlView::low());
    const int to = std::min(Ph.Last - PlanStartIndex, RlView::high());
    for (int i = from; i <= to; ++i) {
        const double need =
            CurrentBatch.Antal * AreaPerUnit(i + PlanStartIndex - state_.GMResult.FirstIdx);
        if (need > FreeIn(Ph.SlotFirst, Ph.SlotLast, Column(i)) + kFitTolerance)
            return false;
    }
    return true;
}

// A batch whose move points would give a period to two phases is refused
// for that: it is never booked. A phase that needs area but has no house of
// its own (its house deleted, or never chosen) is refused for that, not for
// a lack of room: no quantity would fit there until a house is chosen.
bool TAreaPlanner::BatchFits()
{
    if (phases_.HoldsPeriodTwice) {
        Refuse(PlanRefusal::PeriodTwice);
        return false;
    }
    for (int p = 1; p <= phases_.Count; ++p) {
        const BatchPhase &ph = phases_[p];
        if (PhaseFits(ph))
            continue;
        if (HasHouse(ph)) {
            Refuse(PlanRefusal::NoSpace);
        } else {
            refusedPhase_ = p;
            Refuse(PlanRefusal::NoHouseInPhase);
        }
        return false;
    }
    return true;
}

bool TAreaPlanner::PlaceBatch(bool Rita)
{
    if (batchPlaced_)
        return false;
    if (!computed_) {
        // Nothing of it is known to book or to write.
        Refuse(PlanRefusal::NotComputed);
        if (Rita)
            Redraw(false);
        return false;
    }
    const bool ok = CheckHouseChoice() && BatchFits();
    if (ok) {
        CurrentBatch.Till.clear();
        // Held per house while booking (RNum holds the house number).
        std::vector<RlViewOmg> own;
        PourBatchPhases(state_.HouseUsedArea, phases_, state_.GMResult.FirstIdx,
                        state_.GMResult.BatchAreaSeries, CurrentBatch.Antal, CurrentBatch.HVal,
                        [&own](const PourStep &s) {
                            CurrentBatch.Till.include(s.Slot);
                            if (s.Placed <= 0)
                                return;
                            auto mine = std::find_if(own.begin(), own.end(),
                                                     [&s](const RlViewOmg &v) {
                                                         return v.RNum == s.House;
                                                     });
                            if (mine == own.end())
                                mine = own.insert(own.end(), RlViewOmg{.RNum = s.House,
                                                                       .TmSStart = {},
                                                                       .Antal = {}});
                            mine->Antal[s.Period] += s.Placed;
                        });
        std::sort(own.begin(), own.end(),
                  [](const RlViewOmg &a, const RlViewOmg &b) { return a.RNum < b.RNum; });
        Booking booking{.Placed = true, .Houses = {}};
        for (RlViewOmg &v : own) {
            const int h = v.RNum;
            v.RNum = CurrentBatch.RNum;
            v.Recnum = CurrentBatch.Recnum;
            v.TmSStart = CurrentBatch.TmSStart;
            v.Antal.ShrinkToFit();
            state_.HouseBatchViews[h].push_back(std::move(v));
            booking.Houses.push_back(h);
        }
        if (Booking *here = BookingHere())
            *here = std::move(booking);
        batchPlaced_ = true;
    }
    // A refused batch keeps what the planner typed too: its row is written
    // whether or not it was booked.
    if (CurrentBatch.Status > 1)
        WriteBack();
    if (Rita)
        Redraw(false);
    return ok;
}

void TAreaPlanner::UnbookBatch()
{
    // Only what the run booked of the batch at this position is taken back,
    // from the houses it booked it into.
    if (Booking *here = BookingHere(); here && here->Placed) {
        UnbookLastIn(state_, positions_.Rnum(planPos_), here->Houses);
        *here = {};
    }
    batchPlaced_ = false;
}

void TAreaPlanner::WriteBack()
{
    if (planPos_ < 1 || planPos_ > positions_.Count())
        return;
    OmgType &b = CurrentBatch;
    const BatchListType &entry = positions_.Entry(planPos_);
    const std::optional<PlannedBatchRow> stored = source_.ReadRow(entry);
    if (!stored)
        return;
    PlannedBatchRow row;
    row.Antal = b.Antal;
    const auto fields = MoveFields(b);
    for (size_t k = 0; k < 5; ++k)
        row.TmSDel[k] = *fields[k];
    row.Hval = HouseChoiceText(b.HVal).trimmed();
    row.Till = UsedSlotsText(b.Till);
    const HRType rows = HouseRows(b.HVal, phaseCount_, phaseSlots_);
    for (int p = 1; p <= 5; ++p)
        row.HusVal[static_cast<size_t>(p - 1)] = rows[p];

    bool changed = (userChanged_ && stored->Antal != b.Antal) || row.Hval != b.HValStr.trimmed()
                   || row.Till != b.TillStr.trimmed();
    for (size_t k = 0; k < 5; ++k)
        changed = changed || stored->TmSDel[k].trimmed() != row.TmSDel[k].trimmed();
    if (changed) {
        // The done flags were cleared when the run started; the header file
        // says so before the first re-planned row is stored, so that a crash
        // or a failed write later never leaves it calling the area planning
        // done over changed rows.
        if (!rowsChanged_)
            source_.WriteHeader();
        source_.WriteRow(entry, row, userChanged_);
        b.HValStr = row.Hval;
        b.TillStr = row.Till;
        b.HusVal0 = row.HusVal[0];
        b.HusVal1 = row.HusVal[1];
        b.HusVal2 = row.HusVal[2];
        b.HusVal3 = row.HusVal[3];
        b.HusVal4 = row.HusVal[4];
        // The batch list follows its row.
        BatchListType &e = positions_.MutableEntry(planPos_);
        e.Antal = b.Antal;
        e.HVal = b.HVal;
        e.Till = b.Till;
        e.TmSDel1 = b.TmSDel1;
        e.TmSDel2 = b.TmSDel2;
        e.TmSDel3 = b.TmSDel3;
        e.TmSDel4 = b.TmSDel4;
        e.TmSDel5 = b.TmSDel5;
        rowsChanged_ = true;
        ++rowsStored_;
    }
    userChanged_ = false;
}

// The quantity the free area of the phase's houses takes in its tightest
// period; none when no period of it needs area.
std::optional<double> TAreaPlanner::PhaseMax(const BatchPhase &Ph) const
{
    const int from = std::max(Ph.First - PlanStartIndex, RlView::low());
    const int to = std::min(Ph.Last - PlanStartIndex, RlView::high());
    std::optional<double> value;
    for (int i = from; i <= to; ++i) {
        const double a = AreaPerUnit(i + PlanStartIndex - state_.GMResult.FirstIdx);
        if (a > 0)
            value = std::min(value.value_or(kLargestQuantity),
                             FreeIn(Ph.SlotFirst, Ph.SlotLast, Column(i)) / a);
    }
    return value;
}

// The free area leaves out what the batch booked itself, so a booked
// batch's own quantity is added: the largest quantity is never one the
// batch has already gone past. Without any need of area there is no limit
// to show; 999.999 stands for it (or the batch's own quantity, when more).
void TAreaPlanner::ShowMax()
{
    if (!computed_) {
        maxAntal_ = 0;
        return;
    }
    std::optional<double> limit;
    for (int p = 1; p <= phases_.Count; ++p) {
        BatchPhase ph = phases_[p];
        // With two phases or more the last phase reaches slot 9.
        if (phases_.Count >= 2 && p == phases_.Count)
            ph.SlotLast = 9;
        if (const std::optional<double> v = PhaseMax(ph))
            limit = std::min(limit.value_or(*v), *v);
    }
    const double own = batchPlaced_ ? CurrentBatch.Antal : 0.0;
    if (!limit) {
        maxAntal_ = std::max(kNoLimit, own);
        return;
    }
    const double value = std::trunc(std::max(*limit, 0.0) * 1000 + 0.001) / 1000 + own;
    maxAntal_ = std::min(value, kLargestQuantity);
}

void TAreaPlanner::ShowBatch()
{
    const auto before = [](int Index) { return ShortText(AxisText(Index - 1)); };
    const QString last = ShortText(batchLastText_);
    phaseWeeks_ = {};
    phaseWeeks_[0] = ShortText(batchFirstText_);
    phaseWeeks_[1] = moveText_[0].isEmpty() ? last : before(moveIdx_[0]);
    if (!moveText_[0].isEmpty()) {
        phaseWeeks_[2] = ShortText(moveText_[0]);
        phaseWeeks_[3] = !moveText_[1].isEmpty() && Gnd.MaxFlytt > 1 ? before(moveIdx_[1]) : last;
    }
    if (!moveText_[1].isEmpty()) {
        phaseWeeks_[4] = ShortText(moveText_[1]);
        phaseWeeks_[5] = !moveText_[2].isEmpty() && Gnd.MaxFlytt > 2 ? before(moveIdx_[2]) : last;
    }

    SetPhases();
    // A house repeated within a phase's slots is cleared (a single phase
    // covers the slots 0..9).
    ValWeekNY &hval = CurrentBatch.HVal;
    for (int p = 1; p <= phaseCount_; ++p) {
        const int first = phaseSlots_[p].First;
        const int lastSlot = phaseCount_ == 1 ? 9 : phaseSlots_[p].Last;
        for (int s = first + 1; s <= lastSlot; ++s)
            for (int e = first; e < s; ++e)
                if (hval[static_cast<size_t>(s)] != 0
                    && hval[static_cast<size_t>(s)] == hval[static_cast<size_t>(e)]) {
                    hval[static_cast<size_t>(s)] = 0;
                    break;
                }
    }
    phaseHouseRows_ = HouseRows(hval, phaseCount_, phaseSlots_);
    ShowMax();
}

// ---- The planner's changes -------------------------------------------------------------

bool TAreaPlanner::Replace(const std::function<void()> &Change)
{
    const StopsOnFailure guard(*this);
    userChanged_ = true;
    UnbookBatch();
    Change();
    return PlaceBatch(true);
}

bool TAreaPlanner::ChangeQuantity(double Antal)
{
    if (Antal == CurrentBatch.Antal)
        return batchPlaced_;
    quantityProblem_ = PlannedQuantityProblem(Antal);
    if (!quantityProblem_.isEmpty()) {
        Refuse(PlanRefusal::BadQuantity);
        return false;
    }
    if (!computed_) {
        Refuse(PlanRefusal::NotComputed);
        return false;
    }
    return Replace([Antal] { CurrentBatch.Antal = Antal; });
}

bool TAreaPlanner::ZeroQuantity()
{
    return ChangeQuantity(0);
}

bool TAreaPlanner::FillMax()
{
    return ChangeQuantity(maxAntal_);
}

void TAreaPlanner::SetMoveTexts(const std::array<QString, 5> &Texts)
{
    const auto fields = MoveFields(CurrentBatch);
    for (size_t k = 0; k < 5; ++k) {
        moveText_[k] = Texts[k];
        *fields[k] = CutText(Texts[k], 8);
        moveIdx_[k] = PeriodTextToIndex(Texts[k]);
    }
}

MoveChange TAreaPlanner::ChangeMovePoint(int Move, const QString &Typed)
{
    if (Move < 1 || Move > 2)
        return MoveChange::Unchanged;
    moveLimits_ = {};
    moveProblem_.clear();
    if (!computed_) {
        Refuse(PlanRefusal::NotComputed);
        return MoveChange::Refused;
    }
    userChanged_ = true;
    // A text that is no period of the plan's axis ("11400") is refused, not
    // read as no move: one wrong digit must not drop a phase.
    const TypedPeriod read =
        ReadTypedPeriod(QStringView(Typed).left(5), BatchTimeFieldName(MoveField(Move)),
                        PeriodEntryForm::FullOrShort);
    if (read.Refused()) {
        moveProblem_ = read.Problem;
        return MoveChange::Refused;
    }
    const QString &text = read.Text;
    std::array<QString, 5> points = moveText_;
    const size_t k = static_cast<size_t>(Move - 1);
    if (!text.isEmpty()) {
        // The point before is the nearest set move before this one, the
        // batch's first period when there is none.
        QString previous = batchFirstText_;
        int previousMove = 0;
        for (size_t j = k; j-- > 0;)
            if (!points[j].isEmpty()) {
                previous = points[j];
                previousMove = static_cast<int>(j) + 1;
                break;
            }
        const bool hasNext = Move < phaseCount_ - 1 && !points[k + 1].isEmpty();
        const QString &limit = hasNext ? points[k + 1] : batchLastText_;
        // Two move points of one period would leave the phase between them
        // none: the phase would be dropped and its houses merged with the
        // next phase's. Refused, naming both fields.
        // So would move 1 on the batch's first period: phase 1 would hold
        // none.
        const int sameAs = text == previous                 ? previousMove
                           : hasNext && text == limit       ? Move + 1
                                                            : -1;
        if (sameAs >= 0) {
            const QString other = BatchTimeFieldName(sameAs > 0 ? MoveField(sameAs)
                                                                : BatchTimeField::Start);
            moveProblem_ =
                PhaseWouldVanishWords(BatchTimeFieldName(MoveField(Move)), text, other)
                + QStringLiteral(". ") + EmptyFieldToRemoveMoveText();
            return MoveChange::Refused;
        }
        if (!(text > previous) || text > limit) {
            moveLimits_ = {previous, limit};
            return MoveChange::Refused;
        }
    }
    points[k] = text;
    // No gap and no repeated point is left between the move points.
    points = Compacted(points);
    if (points == moveText_)
        return MoveChange::Unchanged;
    const StopsOnFailure guard(*this);
    // The moves must also keep the rule of the batch's own start and end,
    // which the batch's first and last periods (its rows) may reach beyond.
    const BatchTimeBreach breach =
        CheckBatchTimes({CurrentBatch.TmSStart.trimmed(), points, CurrentBatch.TmSSlut.trimmed()});
    if (breach) {
        moveProblem_ = BatchTimeBreachWords(breach);
        return MoveChange::Refused;
    }
    UnbookBatch();
    SetMoveTexts(points);
    ShowBatch();
    PlaceBatch(true);
    return MoveChange::Changed;
}

bool TAreaPlanner::ChangePhaseHouses(int Row, const QString &Text)
{
    if (!computed_) {
        Refuse(PlanRefusal::NotComputed);
        return false;
    }
    const StopsOnFailure guard(*this);
    userChanged_ = true;
    SetPhases();
    UnbookBatch();
    HousesFromPhaseText(phaseCount_, phaseSlots_, CurrentBatch.HVal, Row + 5, Text,
                        MovePointsOf(CurrentBatch));
    ShowBatch();
    return PlaceBatch(true);
}

// ---- Notices -------------------------------------------------------------------------

void TAreaPlanner::Refuse(PlanRefusal Why)
{
    // A quantity refused as no batch's changes nothing: the batch stands
    // refused (or booked) as before.
    if (Why != PlanRefusal::BadQuantity)
        lastRefusal_ = Why;
    if (On.Refused)
        On.Refused(Why);
}

void TAreaPlanner::Redraw(bool NewRun)
{
    if (redrawHold_ > 0) {
        redrawPending_ = redrawPending_.value_or(false) || NewRun;
        return;
    }
    redrawPending_.reset();
    if (On.Redraw)
        On.Redraw(NewRun);
}

void TAreaPlanner::ReleaseRedraw()
{
    if (--redrawHold_ == 0 && redrawPending_)
        Redraw(*redrawPending_);
}

} // namespace brumeo
