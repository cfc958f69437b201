/*
 * Works out each batch's area need per period and pours it into the houses chosen for the batch's
 * current stage. RunPasses clears the tables, then books status-3 batches in a first pass and
 * higher statuses in a second. For each batch, CalcOne checks the rows and span, CalcRelAvk sums
 * the yield, and CalcAreaFuelInHouse computes each period's need and passes it to Pour, which uses
 * the calculation's own FreeIn, Book and LeftOver. TYtCalcSnabb books gutter or tray occupancy and
 * reports what does not fit; TYtCalc13Snabb books net area and sends overflow into the last house,
 * which it then sizes. The free functions load the crops and run one of the two calculations.
 */
#include "area/calc/ytcalc.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/calchelpers.h"
#include "core/model/housechoice.h"
#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/periodwords.h"
#include "core/time/timeaxis.h"

#include <algorithm>

namespace brumeo {

namespace {

// Need left over below this is rounding, not area.
constexpr double kNeedTolerance = 0.0001;

bool InRange(int Column, int Low, int High)
{
    return Column >= Low && Column <= High;
}

// The count is held to 0..MaxHouses so that loops up to it stay within Houses and the per-house
// tables.
int HouseCountOfPlan()
{
    return std::clamp<int>(Gnd.GN[kGNHouses].N, 0, MaxHouses);
}

// A nursery house: no gutters, its room counted in trays.
bool IsNurseryHouse(const HouseType &House)
{
    // A house with neither gutters nor trays does not count as a nursery.
    return House.RannAnt <= 0 && House.BrickorIBK > 0;
}

} // namespace

// ---- The shared batch walk -------------------------------------------------------

TYtCalcBase::TYtCalcBase(CalcState &State, const AreaCrops &Crops) : state_(State), crops_(Crops)
{}

TYtCalcBase::~TYtCalcBase() = default;

// Both parts are trimmed and joined by one space. This name identifies a batch in every message
// and in the no-house grouping.
QString TYtCalcBase::BatchName(const BatchListType &Entry)
{
    return Entry.IDK.trimmed() + QLatin1Char(' ') + Entry.ID.trimmed();
}

bool TYtCalcBase::RunPasses(IndexedArray<BatchListType, 0, MaxBatchEntries> &List,
                            const std::vector<int> &Entries, int OmgNr, int OmgRecnum)
{
    // Cleared so that Reported() returns only this run's lines.
    reported_.clear();
    planStart_ = PeriodCodeToIndex(Gnd.PlanStart);
    houses_ = HouseCountOfPlan();
    window_ = CurrentPlanWindow();
    // The tables are reset before the passes because every booking adds with +=; a second run
    // would otherwise stack on the first. BatchAreaSeries is zeroed because only the selected
    // batch's periods write into it.
    ClearTables();
    std::fill(state_.GMResult.BatchAreaSeries.begin(), state_.GMResult.BatchAreaSeries.end(), 0.0);
    bool ok = true;
    // With entries but no houses, both passes are skipped. AddRunLines and the message handling
    // still run, and the false result keeps callers from FinishRun.
    if (houses_ == 0 && !Entries.empty()) {
        Report(GlobSettings.EngelskText
                   ? QStringLiteral("The plan has no houses: no area was calculated.")
                   : QStringLiteral("Planen har inga hus: ingen yta har beräknats."));
        ok = false;
    }
    // Status-3 batches get the first claim on free room; batches of status below 3 are never
    // booked. One failing batch ends both passes, because the outer loop also tests ok.
    for (int pass = 0; pass < 2 && ok; ++pass) {
        for (int i : Entries) {
            BatchListType &e = List[i];
            const bool take = pass == 0 ? e.Status == 3 : e.Status > 3;
            // The batch's rows are taken from BatchRowList at the same index i as the entry in
            // List.
            if (take && !CalcOne(e, BatchRowList[i], OmgNr, OmgRecnum)) {
                ok = false;
                break;
            }
        }
    }
    AddRunLines();
    // The lines are copied before the messages are shown or cleared, so Reported() keeps them
    // either way.
    reported_ = messages_.Lines();
    if (show_)
        messages_.Show();
    else
        messages_.Clear();
    return ok;
}

// kCalcOnAreaPlan is set only when the area plan has already been made. The status line is
// cleared.
void TYtCalcBase::FinishRun()
{
    SetCalcFlag(kCalcRun);
    if (IsCalcFlag(kAreaPlanDone))
        SetCalcFlag(kCalcOnAreaPlan);
    ShowStatus(QString());
}

// Returns false only when CalcRelAvk or CalcAreaFuelInHouse fails, which stops the run. A missing
// crop, a crop without rows, a row without a time or a too-long span is reported or skipped and
// returns true, so the run goes on.
bool TYtCalcBase::CalcOne(BatchListType &Entry, const BatchRowListType &Rows, int OmgNr,
                          int OmgRecnum)
{
    BatchWork w;
    w.Entry = &Entry;
    w.Rows = &Rows;
    w.Crop = crops_.Find(Entry.HGrupp, Entry.IDK);
    if (!w.Crop) {
        Report(QStringLiteral("Kultur saknas för omgång ") + BatchName(Entry));
        return true;
    }
    const AreaCrop &crop = *w.Crop;
    const int n = static_cast<int>(crop.Rows.size());
    if (n == 0)
        return true;
    w.HouseIndex = FindHouseByName(crop.HusID);
    w.F = YieldFactor(crop.KulturTyp, Entry.Utfall);
    // OmgRecnum 0 selects by number alone. Only the selected batch writes BatchAreaSeries (and, in
    // the crop-form calculation, BatchHouseArea).
    w.Selected = Entry.Rnum == OmgNr && (OmgRecnum == 0 || Entry.Recnum == OmgRecnum);
    w.StartIndex = PeriodTextToIndex(Entry.TmSStart);
    w.EndIndex = PeriodTextToIndex(Entry.TmSSlut);

    // Batch rows are numbered from 1 in Rows.Rows, while crop.Rows is 0-based.
    for (int r = 1; r <= n; ++r) {
        w.RowIndex[r] = PeriodTextToIndex(Rows.Rows[r].TmSTPkt);
        if (w.RowIndex[r] == 0) {
            Report(QStringLiteral("Tidpunkt saknas på omgång ") + BatchName(Entry)
                   + QStringLiteral(" rad ") + QString::number(r) + QStringLiteral(" ! "));
            return true;
        }
    }
    // The span runs from the earlier of the first row and the start to the later of the last row
    // and the end; a start or end of 0 is ignored. Example: rows 20..30, start 18, end 35 gives
    // span 18..35.
    w.SpanStart = w.RowIndex[1];
    if (w.StartIndex > 0 && w.StartIndex < w.SpanStart)
        w.SpanStart = w.StartIndex;
    w.SpanEnd = w.RowIndex[n];
    if (w.EndIndex > 0 && w.EndIndex > w.SpanEnd)
        w.SpanEnd = w.EndIndex;
    // A span longer than MaxBatchPeriods is reported and the batch is skipped.
    if (w.SpanEnd - w.SpanStart > MaxBatchPeriods) {
        Report(BatchTooLongText(BatchName(Entry)));
        return true;
    }
    // Move points outside the batch's span are taken to its ends.
    const QString &spanStartText = TimeAxis[static_cast<size_t>(w.SpanStart)].TmSW;
    const QString &spanEndText = TimeAxis[static_cast<size_t>(w.SpanEnd)].TmSW;
    for (CodedPeriod *del : {&Entry.TmSDel1, &Entry.TmSDel2}) {
        if (del->trimmed().isEmpty())
            continue;
        if (*del < spanStartText)
            *del = spanStartText;
        if (*del > spanEndText)
            *del = spanEndText;
    }
    // Named, and booked all the same: the lane calculation counts the
    // spacing rows by the crop's plants per gutter.
    if (Gnd.Linjeproduktion && w.HouseIndex == 0 && (crop.KulturTyp == 1 || crop.KulturTyp == 8)
        && std::any_of(crop.Rows.begin(), crop.Rows.end(),
                       [](const WorkRowType &row) { return row.MomTyp == 3; }))
        Report(QStringLiteral("Banbeteckning saknas i LP-data: ") + BatchName(Entry));
    // The third argument is true when the end text lies after the last row's time.
    RowSpans(n, w.RowIndex, Entry.TmSSlut > Rows.Rows[n].TmSTPkt, w.EndIndex, w.Spans);

    double relAvk = 0;
    if (!CalcRelAvk(w, relAvk))
        return false;
    return CalcAreaFuelInHouse(w, relAvk);
}

// Errors here go through ShowInfo and return false, which ends the whole run, unlike the reported
// cases in CalcOne. The end may not come before the first row, and the last row may not come
// before the start.
bool TYtCalcBase::CalcRelAvk(const BatchWork &W, double &OmgRelAvk)
{
    const BatchListType &e = *W.Entry;
    const int n = static_cast<int>(W.Crop->Rows.size());
    if (e.TmSSlut < W.Rows->Rows[1].TmSTPkt) {
        ShowInfo(0, QStringLiteral("Fel i omgång ") + e.IDK.trimmed() + e.ID.trimmed()
                        + QStringLiteral(" - Slutveckan får ej ligga före första arbetsraden!"));
        return false;
    }
    if (W.Rows->Rows[n].TmSTPkt < e.TmSStart) {
        ShowInfo(0, QStringLiteral("Fel i omgång ") + e.IDK + e.ID
                        + QStringLiteral(" - Startveckan får ej ligga efter sista arbetsraden!"));
        return false;
    }
    OmgRelAvk = YieldSum(W.Crop->KulturTyp, W.Crop->WorkRows(), W.Spans);
    return true;
}

// A slot value outside 1..houses_ is reported as a system error and yields 0, which Pour skips.
int TYtCalcBase::SlotHouse(const BatchWork &W, int Slot)
{
    const int h = W.Entry->HVal[static_cast<size_t>(Slot)];
    if (h < 1 || h > houses_) {
        Report(QStringLiteral("Systemfel: HV utanför gränser ") + BatchName(*W.Entry)
               + QStringLiteral(" HV= ") + QString::number(h) + QStringLiteral(" ! "));
        return 0;
    }
    return h;
}

bool TYtCalcBase::CalcAreaFuelInHouse(BatchWork &W, double OmgRelAvk)
{
    BatchListType &e = *W.Entry;
    // Status is set again here from the plan window, after RunPasses chose the pass by status. A
    // batch now at status 1 or below books nothing.
    SetBatchRecStatus(e, window_);
    if (e.Status <= 1)
        return true;
    const AreaCrop &crop = *W.Crop;
    const int n = static_cast<int>(crop.Rows.size());
    // The last batch row and the last crop row must carry the same row number; a mismatch stops
    // the run.
    if (W.Rows->Rows[n].RadNr != crop.Rows[static_cast<size_t>(n - 1)].RadNr) {
        ShowInfo(0, QStringLiteral("Fel på omgångsradnumrering ") + e.IDK + e.ID);
        return false;
    }
    const MovePointIndices del = MovePointsOf(e.TmSDel1, e.TmSDel2, e.TmSDel3);
    const bool linear = Gnd.Linjar;
    const int planLength = Gnd.PlanLength;
    YieldProgress yield;
    for (int r = 1; r <= n; ++r) {
        const WorkRowType &row = crop.Rows[static_cast<size_t>(r - 1)];
        const RowSpan &span = W.Spans[r];
        if (!span.Books())
            continue;
        for (int p = span.First; p <= span.Last; ++p) {
            // The yield is stepped every period for crop type 1 and only on a row's first period
            // otherwise. The step comes before the zero-length skip, so zero-length rows still
            // advance it.
            if (crop.KulturTyp == 1 || p == span.First)
                yield.Step(row.Skord, span.ZeroLength);
            if (span.ZeroLength)
                continue;
            const bool inPlace = p >= W.StartIndex && p <= W.EndIndex;
            // Periods outside start..end are booked only for crop types that BooksOutsideStartEnd
            // allows.
            if (!BooksOutsideStartEnd(crop.KulturTyp) && !inPlace)
                continue;
            W.Stage = StageOfPeriod(p, del);
            const SlotRange stageSlots = Slots(del.Stages, W.Stage);
            const double a = ReducedArea(RowArea(W, row, stageSlots, inPlace), crop.ArealMinskn,
                                         OmgRelAvk, yield.Before);
            const double need = a * e.Antal;
            // Recorded before the plan-window test, so the selected batch's periods before the
            // plan start still show in the series.
            if (W.Selected && InRange(p - W.SpanStart, 0, MaxBatchPeriods))
                state_.GMResult.BatchAreaSeries[p - W.SpanStart] = need;
            // Periods outside the RlView columns are not booked.
            if (!InRange(p - planStart_, RlView::low(), RlView::high()))
                continue;
            const int column = BookingColumn(p, planStart_, linear, planLength);
            Pour(W, row, p, column, stageSlots, need);
        }
    }
    AfterBatch(W);
    return true;
}

// In line production, spacing rows of crop types 1 and 8 are counted by SpacingArea; all other
// rows use AreaPer1000. The slot range is not read here.
double TYtCalcBase::RowArea(BatchWork &W, const WorkRowType &Row, SlotRange, bool InPlace)
{
    const AreaCrop &crop = *W.Crop;
    if (Gnd.Linjeproduktion && (crop.KulturTyp == 1 || crop.KulturTyp == 8) && Row.MomTyp == 3)
        return SpacingArea(W, Row);
    return AreaPer1000(crop.KulturTyp, Row, W.F, InPlace);
}

// Unlike SlotHouse, this reports nothing. It returns 0 when no slot in Till names a house of the
// plan.
int TYtCalcBase::FirstHouseOf(const BatchWork &W, SlotRange Slots) const
{
    for (int s = Slots.First; s <= Slots.Last; ++s) {
        if (!W.Entry->Till.contains(s))
            continue;
        const int h = W.Entry->HVal[static_cast<size_t>(s)];
        if (h >= 1 && h <= houses_)
            return h;
    }
    return 0;
}

void TYtCalcBase::Pour(BatchWork &W, const WorkRowType &Row, int p, int Column, SlotRange Slots,
                       double Need)
{
    // Both flags are reset for every period, so LeftOver sees only this pour.
    W.PourMetHouse = false;
    W.PourHouse = 0;
    // Slots not in Till are passed over, and the loop ends once the need is met. A house with no
    // free room still counts as met.
    for (int s = Slots.First; Need > 0 && s <= Slots.Last; ++s) {
        if (!W.Entry->Till.contains(s))
            continue;
        const int h = SlotHouse(W, s);
        if (h == 0)
            continue;
        W.PourMetHouse = true;
        const double free = FreeIn(W, h, Column);
        if (free <= 0)
            continue;
        const double take = std::min(free, Need);
        Book(W, Row, h, Column, take);
        Need -= take;
    }
    // Example: need 10 poured into two houses with 6 and 3 free leaves 1, which goes to LeftOver.
    // A remainder of 0.00005 is dropped as rounding.
    if (Need > kNeedTolerance)
        LeftOver(W, Row, p, Column, Need);
}

// ---- The lane calculation ----------------------------------------------------------

void TYtCalcSnabb::YtInKalk(bool, int OmgNr, int OmgRecnum)
{
    // The first argument is not read. This run uses the lane batch list.
    Run(LaneBatchList, LaneBatchCount, OmgNr, OmgRecnum);
}

void TYtCalcSnabb::YtInKalkAllLanes()
{
    // All batches of BatchList are walked with no batch selected by number and row.
    Run(BatchList, BatchCount, 0, 0);
}

void TYtCalcSnabb::Run(IndexedArray<BatchListType, 0, MaxBatchEntries> &List, int Count, int OmgNr,
                       int OmgRecnum)
{
    // These collections gather across the whole run and are reported by AddRunLines, so they start
    // empty.
    batchesOver_.Clear();
    lanesOver_.Clear();
    noHouse_.clear();
    noTrays_.clear();
    std::vector<int> entries;
    // Entries run 1..count; index 0 is never walked.
    const int count = std::clamp(Count, 0, MaxBatchEntries);
    entries.reserve(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i)
        entries.push_back(i);
    if (RunPasses(List, entries, OmgNr, OmgRecnum))
        FinishRun();
}

void TYtCalcSnabb::ClearTables()
{
    ClearHouseOccupancy(state_);
}

SlotRange TYtCalcSnabb::Slots(int Stages, int Stage) const
{
    return LaneStageSlots(Stages, Stage);
}

double TYtCalcSnabb::SpacingArea(const BatchWork &W, const WorkRowType &Row) const
{
    const double perGutter = W.Crop->HalPerRanna;
    // Gives gutters. Example: 900 plants alive of 1000 started, F 1, 300 per gutter gives 3. It
    // gives 0 when the plants per gutter are not set.
    return perGutter > 0 ? Row.AktAntal * W.F / perGutter : 0.0;
}

// A period whose need pours first into a nursery counts trays: the plants
// alive of 1000 started over the crop's plants per tray, whatever the row's
// plants per square metre. Without plants per tray the trays cannot be
// counted: the crop is named and nothing is booked.
double TYtCalcSnabb::RowArea(BatchWork &W, const WorkRowType &Row, SlotRange Slots, bool InPlace)
{
    // The first slot in Till that names a house decides the unit. NeedInTrays stays in W for
    // HouseUnitsPerNeed, FreeIn and Book during this period's pour.
    const int first = FirstHouseOf(W, Slots);
    W.NeedInTrays = first != 0 && IsNurseryHouse(Houses[first]);
    if (!W.NeedInTrays)
        return TYtCalcBase::RowArea(W, Row, Slots, InPlace);
    const AreaCrop &crop = *W.Crop;
    // Crop types outside 1..8 need no trays.
    if (crop.KulturTyp < 1 || crop.KulturTyp > 8)
        return 0.0;
    const double plants = Row.AktAntal * W.F;
    // Example: 900 plants at 50 per tray gives 18 trays.
    if (crop.AntPerBratt > 0)
        return plants / crop.AntPerBratt;
    // The crop is listed once, and only when there are plants and a quantity that would have
    // needed trays.
    if (const QString idk = W.Entry->IDK.trimmed();
        plants > 0 && W.Entry->Antal > 0 && !noTrays_.contains(idk))
        noTrays_ << idk;
    return 0.0;
}

// Converts one unit of need into the house's units. The factor is 1 when the units already match:
// trays into a house without gutters, or gutters into a house that is not a nursery. Otherwise,
// with 50 per tray and 300 per gutter, a tray is 50/300 of a gutter and a gutter is 6 trays. It is
// 0 when either number is missing, and FreeIn then offers nothing.
double TYtCalcSnabb::HouseUnitsPerNeed(const BatchWork &W, int h)
{
    const HouseType &house = Houses[h];
    if (W.NeedInTrays ? house.RannAnt <= 0 : !IsNurseryHouse(house))
        return 1.0;
    const double perTray = W.Crop->AntPerBratt;
    const double perGutter = W.Crop->HalPerRanna;
    if (perTray <= 0 || perGutter <= 0)
        return 0.0;
    return W.NeedInTrays ? perTray / perGutter : perGutter / perTray;
}

// What house h can take, counted in the need's units.
double TYtCalcSnabb::FreeIn(BatchWork &W, int h, int Column)
{
    const HouseType &house = Houses[h];
    // The first nursery house the batch meets is kept for AfterBatch. W lives for one batch, so
    // this is never reset between its periods.
    if (IsNurseryHouse(house) && W.NurseryHouse == 0)
        W.NurseryHouse = h;
    const double perNeed = HouseUnitsPerNeed(W, h);
    if (perNeed <= 0)
        return 0.0;
    const double capacity = house.RannAnt > 0 ? house.RannAnt : house.BrickorIBK;
    // The first house with any capacity in this pour is where LeftOver keeps what does not fit.
    if (capacity > 0 && W.PourHouse == 0)
        W.PourHouse = h;
    // Free room in house units divided back into need units. This can be negative in an overbooked
    // column, which Pour skips.
    return (capacity - state_.HouseOccupancy[h][Column]) / perNeed;
}

// Take (in the need's units) is booked in the house's own units. The trays
// of a nursery also count as gutters, for the lane's total: the plants on
// them over the crop's plants per gutter.
void TYtCalcSnabb::Book(BatchWork &W, const WorkRowType &, int h, int Column, double Take)
{
    const double units = Take * HouseUnitsPerNeed(W, h);
    state_.HouseOccupancy[h][Column] += units;
    // Example: 18 trays at 50 per tray and 300 per gutter add 3 to the lane's gutters.
    if (Houses[h].RannAnt == 0 && W.Crop->HalPerRanna > 0)
        state_.LaneOccupancy[h][Column] += units * W.Crop->AntPerBratt / W.Crop->HalPerRanna;
}

// What does not fit is booked nowhere. It is kept at the stage's first
// house with room to give, for the charts, and told: the batch with its
// periods, and its lane with how much too little room it has. Houses
// without gutters or trays are no lane houses: outside line production
// nothing is told of them.
void TYtCalcSnabb::LeftOver(BatchWork &W, const WorkRowType &, int p, int Column, double Need)
{
    const BatchListType &e = *W.Entry;
    // No slot named a house. The stage is recorded once per batch, in ascending order. A new entry
    // is started only when the previous entry is another batch's, so one batch's periods, which
    // come in a row, share one line.
    if (!W.PourMetHouse) {
        if (!Gnd.Linjeproduktion)
            return;
        const QString name = BatchName(e);
        if (noHouse_.empty() || noHouse_.back().first != name)
            noHouse_.push_back({name, {}});
        std::vector<int> &phases = noHouse_.back().second;
        if (std::ranges::find(phases, W.Stage) == phases.end())
            phases.insert(std::ranges::upper_bound(phases, W.Stage), W.Stage);
        return;
    }
    // A house was met but none had capacity. Outside line production nothing is said.
    if (W.PourHouse == 0 && !Gnd.Linjeproduktion)
        return;
    batchesOver_.Add(ProgramText("Omgången får ej plats i valda hus X %1 %2 ",
                                 "The batch does not fit in the chosen houses X %1 %2 ")
                         .arg(BatchName(e), PeriodWord(Gnd.PeriodsPerYear)),
                     p);
    if (W.PourHouse == 0)
        return;
    // Kept, and told, in the units of the house that turned it away.
    Need *= HouseUnitsPerNeed(W, W.PourHouse);
    state_.HouseOverfill[W.PourHouse][Column] += Need;
    const bool english = GlobSettings.EngelskText;
    const bool gutters = Houses[W.PourHouse].RannAnt > 0;
    const QString lane = e.HGrupp.trimmed();
    lanesOver_.Add((gutters ? (english ? QStringLiteral("Lane %1 has too few gutters: ")
                                       : QStringLiteral("Bana %1 har för få rännor: "))
                            : (english ? QStringLiteral("Lane %1 has too few tray places in the "
                                                        "nursery: ")
                                       : QStringLiteral("Bana %1 har för få brickplatser i "
                                                        "barnkammaren: ")))
                       .arg(lane),
                   p, Need);
}

QString TYtCalcSnabb::TooManyText(double Over)
{
    return (GlobSettings.EngelskText ? QStringLiteral("%1 too many")
                                     : QStringLiteral("%1 för mycket"))
        .arg(WholeUnitsOver(Over));
}

QStringList TYtCalcSnabb::LaneLines(const OverfullPeriods &Lanes)
{
    return Lanes.Lines(&TooManyText);
}

namespace {

// "Omgång K B1 har inget hus i fas 2 (...), så fasen bokas inte. ...": the
// phases are named, as the grower numbers them in the Phases fields, since
// the batch's other phases are booked.
QString NoHouseLine(const QString &Batch, const std::vector<int> &Phases)
{
    // Every noHouse_ entry holds at least one phase, because LeftOver inserts one right after
    // creating the entry, so takeLast has an element. Example: {1, 2, 3} gives "1, 2 and 3".
    QStringList numbers;
    for (const int phase : Phases)
        numbers << QString::number(phase);
    const QString last = numbers.takeLast();
    const QString list = numbers.isEmpty() ? last
                                           : numbers.join(QStringLiteral(", "))
                                                 + ProgramText(" och ", " and ") + last;
    return (Phases.size() == 1
                ? ProgramText("Omgång %1 har inget hus i fas %2 (husraden namnger inget hus i "
                              "planen), så fasen bokas inte. Skriv in husen i fälten Hus under "
                              "Faser.",
                              "Batch %1 has no house in phase %2 (its house row names no house "
                              "of the plan), so the phase is not booked. Type the houses in the "
                              "Houses fields under Phases.")
                : ProgramText("Omgång %1 har inget hus i fas %2 (husraderna namnger inget hus i "
                              "planen), så de faserna bokas inte. Skriv in husen i fälten Hus "
                              "under Faser.",
                              "Batch %1 has no house in phases %2 (their house rows name no "
                              "house of the plan), so these phases are not booked. Type the "
                              "houses in the Houses fields under Phases."))
        .arg(Batch, list);
}

} // namespace

void TYtCalcSnabb::AddRunLines()
{
    // Lines come in a fixed order: crops without trays, lanes over, batches without house, batches
    // that do not fit.
    for (const QString &crop : noTrays_)
        Report(ProgramText("Kulturen %1 har inget antal per brätt (\"Antal krukor per "
                           "såbrätt\"), så dess brickor i barnkammaren räknas inte.",
                           "Crop %1 has no number per tray (\"Pots per sowing tray\"), so its "
                           "trays in the nursery are not counted.")
                   .arg(crop));
    for (const QString &line : LaneLines(lanesOver_))
        Report(line);
    for (const auto &[name, phases] : noHouse_)
        Report(NoHouseLine(name, phases));
    for (const QString &line : batchesOver_.Lines())
        Report(line);
}

// Writes the nursery's tray places, as gutters, at the column of the batch's first row. Example:
// 60 trays at 50 per tray and 300 per gutter give 10. A later batch with the same first column
// overwrites it.
void TYtCalcSnabb::AfterBatch(BatchWork &W)
{
    if (W.NurseryHouse == 0 || W.Crop->HalPerRanna <= 0)
        return;
    const int column = W.RowIndex[1] - planStart_;
    if (InRange(column, RlViewWide::low(), RlViewWide::high()))
        state_.OccupancyVector[column] =
            Houses[W.NurseryHouse].BrickorIBK * W.Crop->AntPerBratt / W.Crop->HalPerRanna;
}

// ---- The crop-form calculation -----------------------------------------------------

void TYtCalc13Snabb::YtInKalk(bool, int OmgNr, int OmgRecnum)
{
    // Reset so that SizedSlackHouse() reports a house only when this run sized one.
    sizedSlack_ = 0;
    const std::vector<int> entries = CurrentGroupBatches();
    // A failed run neither sizes the slack house nor calls FinishRun.
    if (!RunPasses(BatchList, entries, OmgNr, OmgRecnum))
        return;
    if (!entries.empty())
        SizeSlackHouse();
    FinishRun();
}

void TYtCalc13Snabb::ClearTables()
{
    ClearHouseAreaArrays(state_);
}

SlotRange TYtCalc13Snabb::Slots(int Stages, int Stage) const
{
    return CropFormStageSlots(Stages, Stage);
}

double TYtCalc13Snabb::SpacingArea(const BatchWork &W, const WorkRowType &Row) const
{
    // Spacing needs the house named on the crop; without one the row needs no area.
    if (W.HouseIndex == 0)
        return 0.0;
    return GutterSpacingArea(Houses[W.HouseIndex], W.Crop->HalPerRanna, Row.AktAntal, W.F);
}

double TYtCalc13Snabb::FreeIn(BatchWork &, int h, int Column)
{
    // Can be negative when the house already holds more than its net area; Pour then skips it.
    return Houses[h].YtaN - state_.HouseUsedArea[h][Column];
}

void TYtCalc13Snabb::Book(BatchWork &W, const WorkRowType &, int h, int Column, double Take)
{
    // HouseChartArea takes only status-3 bookings, and BatchHouseArea only the selected batch's.
    state_.HouseUsedArea[h][Column] += Take;
    if (W.Entry->Status == 3)
        state_.HouseChartArea[h][Column] += Take;
    if (W.Selected)
        state_.BatchHouseArea[h][Column] += Take;
}

// What does not fit goes, without a message, into the slack house.
void TYtCalc13Snabb::LeftOver(BatchWork &W, const WorkRowType &Row, int, int Column, double Need)
{
    // The whole leftover goes into the last house, even past its net area. houses_ is at least 1
    // here, since RunPasses skips the passes when there are no houses.
    Book(W, Row, houses_, Column, Need);
}

void TYtCalc13Snabb::SizeSlackHouse()
{
    // With a single house there is nothing to size: that house keeps its
    // own net area, and what does not fit shows as booked beyond it.
    if (houses_ < 2)
        return;
    // The slack house gets the larger of 5% of the other houses' net area and its own peak use.
    // Example: others 2000 gives a floor of 100; a peak of 140 gives 140.
    double others = 0;
    for (int h = 1; h < houses_; ++h)
        others += Houses[h].YtaN;
    const double least = 0.05 * others;
    const RlView &slack = state_.HouseUsedArea[houses_];
    const double peak = std::max(0.0, *std::max_element(slack.begin(), slack.end()));
    Houses[houses_].YtaN = least < peak ? peak : least;
    sizedSlack_ = houses_;
}

void UsedYtaSnabb(CalcState &State, int OmgNr, int OmgRecnum)
{
    // When a slack house was sized, its new net area is also written to the Hus table under its
    // number.
    DataModule3->KeepBatchListRows();
    DataModule3->LoadKltNames(true);
    AreaCrops crops;
    crops.Load(MastData->ADOConn);
    TYtCalc13Snabb calc(State, crops);
    calc.YtInKalk(true, OmgNr, OmgRecnum);
    if (const int n = calc.SizedSlackHouse())
        MastData->ADOConn.execute(QStringLiteral("UPDATE Hus SET YtaN = ? WHERE Nr = ?"),
                                  {Houses[n].YtaN, n});
}

QStringList LaneYtaSnabb(CalcState &State, int OmgNr, int OmgRecnum)
{
    // The report is not shown; its lines are returned to the caller.
    DataModule3->KeepLaneBatchListRows();
    AreaCrops crops;
    crops.Load(MastData->ADOConn);
    TYtCalcSnabb calc(State, crops);
    calc.ShowReport(false);
    calc.YtInKalk(true, OmgNr, OmgRecnum);
    return calc.Reported();
}

PlanLanesCheck CheckPlanLanes(CalcState &State, const QHash<int, double> &Quantities)
{
    // Quantities are swapped in by Recnum only for this run. Lanes with at least one counted batch
    // are dropped from the others list. The result holds the reported lines, the lanes over, the
    // counted lanes and the rest.
    DataModule3->LoadOmgNames(true);
    // The list is kept for the next reader: the quantities it holds go back
    // after the run.
    std::vector<std::pair<int, double>> kept;
    QStringList counted, others;
    for (int i = 1; i <= std::clamp(BatchCount, 0, MaxBatchEntries); ++i) {
        const QString lane = BatchList[i].HGrupp.trimmed();
        if (const auto q = Quantities.constFind(BatchList[i].Recnum); q != Quantities.constEnd()) {
            kept.emplace_back(i, BatchList[i].Antal);
            BatchList[i].Antal = *q;
            if (!counted.contains(lane))
                counted << lane;
        } else if (!others.contains(lane)) {
            others << lane;
        }
    }
    for (const QString &lane : counted)
        others.removeAll(lane);
    AreaCrops crops;
    crops.Load(MastData->ADOConn);
    TYtCalcSnabb calc(State, crops);
    calc.ShowReport(false);
    calc.YtInKalkAllLanes();
    // The original quantities are restored after the run, so BatchList is left as it was found.
    for (const auto &[i, antal] : kept)
        BatchList[i].Antal = antal;
    return {calc.Reported(), calc.LanesOver(), counted, others};
}

} // namespace brumeo
