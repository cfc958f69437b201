#pragma once

// The two fast area calculations. Both walk the listed batches of the open
// plan, batches running at the plan start first, then those starting later,
// and pour each batch's area need per period into the houses of its house
// choice, in list order (a batch poured earlier takes capacity first):
//
//   TYtCalcSnabb    the lane calculation over LaneBatchList (or every
//                   batch of the plan): a house holds gutters (RannAnt) or,
//                   in a nursery, trays (BrickorIBK), a period poured into
//                   a nursery counting the plants alive over the crop's
//                   plants per tray (AntPerBratt); need that pours on into
//                   a house of the other kind (trays past the nursery and
//                   its spill house into gutters) is booked there as the
//                   same plants in that house's units; results in
//                   HouseOccupancy, LaneOccupancy and OccupancyVector. Need
//                   that does not fit is booked nowhere but kept in
//                   HouseOverfill (at the first house of the stage with
//                   room to give) and reported: each batch once with its
//                   periods, and each lane once with its periods and how
//                   many gutters (trays) too many it needs. In line
//                   production a batch whose house rows name no house of
//                   the plan is named.
//   TYtCalc13Snabb  the crop-form calculation over the current house
//                   group's batches of BatchList: a house holds its net
//                   area (YtaN); results in HouseUsedArea, HouseChartArea
//                   (batches running at the plan start) and BatchHouseArea
//                   (the chosen batch). Need that does not fit goes to the
//                   plan's last house, the slack area, which the run then
//                   sizes to its peak booking (Houses[N].YtaN; UsedYtaSnabb
//                   stores it in table Hus).
//
// Both leave the chosen batch's need per period in GMResult.BatchAreaSeries and
// set the calculation flags of the plan header.
//
// A batch the run cannot place (its crop missing, a row time point off the
// time axis, longer than 320 periods, a house number outside the plan) is
// skipped and named once in one message at the end of the run; a crop
// without its lane house in line production is named and its batches are
// booked all the same (spacing rows by the crop's plants per gutter). Rows that contradict the
// batch's start and end, or batch rows that do not match the crop's work rows, stop the run at that
// batch with their message, as the original order of work demands; what was booked stays.

#include "area/calc/areabooking.h"
#include "area/calc/areacrops.h"
#include "area/calc/arearunmessages.h"
#include "area/calc/overfullperiods.h"
#include "core/model/calcstate.h"
#include "core/time/timeclass.h"

#include <utility>
#include <vector>

namespace brumeo {

// Longest batch, in periods from its first to its last period.
inline constexpr int MaxBatchPeriods = 320;

class TYtCalcBase {
public:
    TYtCalcBase(CalcState &State, const AreaCrops &Crops);
    virtual ~TYtCalcBase();

    // The lines the last run reported (also shown to the user unless the
    // caller tells them itself).
    const QStringList &Reported() const { return reported_; }
    // Whether a run shows its report in a box at its end (it does unless
    // told otherwise).
    void ShowReport(bool Show) { show_ = Show; }

protected:
    // What one batch's booking works with.
    struct BatchWork {
        BatchListType *Entry = nullptr;
        const BatchRowListType *Rows = nullptr;
        const AreaCrop *Crop = nullptr;
        int HouseIndex = 0; // the crop's lane house, 0 when absent
        double F = 1.0;
        int StartIndex = 0, EndIndex = 0; // TmSStart, TmSSlut on the axis
        int SpanStart = 0, SpanEnd = 0;
        bool Selected = false; // the batch whose series is kept
        int RowIndex[MaxRowNumber + 1]{};
        RowSpan Spans[MaxRowNumber + 1]{};
        // The lane calculation's first nursery house of the batch.
        int NurseryHouse = 0;
        // The pour of the current period: whether it met a house of the
        // plan, and the first house it met with any room to give (0: none).
        bool PourMetHouse = false;
        int PourHouse = 0;
        int Stage = 0; // the phase the current period belongs to
        // The lane calculation: the current period's need counts trays (its
        // stage stands first in a nursery), else gutters.
        bool NeedInTrays = false;
    };

    // The run over the listed entries: class 3 first, then classes above 3.
    // The batch OmgNr, of its row OmgRecnum when given (two lanes' batches
    // may share a number), is the chosen one. Returns false when a batch
    // stopped the run.
    bool RunPasses(IndexedArray<BatchListType, 0, MaxBatchEntries> &List,
                   const std::vector<int> &Entries, int OmgNr, int OmgRecnum);
    // Clears what the run writes, at its start.
    virtual void ClearTables() = 0;
    // The slots a stage pours into.
    virtual SlotRange Slots(int Stages, int Stage) const = 0;
    // Area per 1000 plants of a line-production spacing row (crop types 1
    // and 8, MomTyp 3) in the batch's lane house.
    virtual double SpacingArea(const BatchWork &W, const WorkRowType &Row) const = 0;
    // Need per 1000 started plants of Row in a period whose need pours into
    // Slots: a line-production spacing row counts by SpacingArea, any other
    // row its area by the crop type.
    virtual double RowArea(BatchWork &W, const WorkRowType &Row, SlotRange Slots, bool InPlace);
    // The house of the first slot of Slots in use that names a house of the
    // plan; 0 when none does.
    int FirstHouseOf(const BatchWork &W, SlotRange Slots) const;
    // What house h can still take in the column (met in the pour).
    virtual double FreeIn(BatchWork &W, int h, int Column) = 0;
    // Books Take into house h.
    virtual void Book(BatchWork &W, const WorkRowType &Row, int h, int Column, double Take) = 0;
    // The need of period p that no chosen house could take.
    virtual void LeftOver(BatchWork &W, const WorkRowType &Row, int p, int Column, double Need) = 0;
    // After a batch's rows.
    virtual void AfterBatch(BatchWork &) {}
    // At the end of a run, before its report is shown: what it gathered.
    virtual void AddRunLines() {}

    // One batch: checks, yield sum and booking. False stops the run.
    bool CalcOne(BatchListType &Entry, const BatchRowListType &Rows, int OmgNr, int OmgRecnum);
    // The yield sum of the batch (OmgRelAvk); false, after its message,
    // when the batch's end lies before its first row or its last row
    // before its start.
    bool CalcRelAvk(const BatchWork &W, double &OmgRelAvk);
    // Books the batch period by period. False stops the run.
    bool CalcAreaFuelInHouse(BatchWork &W, double OmgRelAvk);
    // Pours the need of period p (booking column Column) into the houses of
    // the slots in use, in slot order.
    void Pour(BatchWork &W, const WorkRowType &Row, int p, int Column, SlotRange Slots,
              double Need);

    // The house of a slot, or 0 after reporting a number outside the plan.
    int SlotHouse(const BatchWork &W, int Slot);
    void Report(const QString &Text) { messages_.Add(Text); }
    // The plan start's index, the houses and the flags at the end of a run.
    void FinishRun();
    static QString BatchName(const BatchListType &Entry);

    CalcState &state_;
    const AreaCrops &crops_;
    int planStart_ = 0;
    int houses_ = 0;
    PlanWindow window_;

private:
    AreaRunMessages messages_;
    QStringList reported_;
    bool show_ = true;
};

// The lane calculation (line production and LP planning).
class TYtCalcSnabb : public TYtCalcBase {
public:
    using TYtCalcBase::TYtCalcBase;

    // One run over LaneBatchList. Period has no effect; OmgNr is the Rnum
    // of the batch whose need goes into BatchAreaSeries, OmgRecnum its row
    // when given.
    void YtInKalk(bool Period, int OmgNr, int OmgRecnum = 0);
    // One run over every batch of the plan, all lanes (BatchList as
    // LoadOmgNames built it last): the lanes' houses as the whole plan
    // fills them.
    void YtInKalkAllLanes();

    // The lanes that needed more room than their houses give, each with its
    // periods and what was over, from the last run.
    const OverfullPeriods &LanesOver() const { return lanesOver_; }
    // The line of each such lane: "Bana R1 har för få rännor: 2026-048 –
    // 2026-049 (15 rännor för mycket)".
    static QStringList LaneLines(const OverfullPeriods &Lanes);
    // "15 för mycket": the whole gutters (trays) a need over the room takes.
    static QString TooManyText(double Over);

protected:
    void ClearTables() override;
    SlotRange Slots(int Stages, int Stage) const override;
    double SpacingArea(const BatchWork &W, const WorkRowType &Row) const override;
    double RowArea(BatchWork &W, const WorkRowType &Row, SlotRange Slots, bool InPlace) override;
    double FreeIn(BatchWork &W, int h, int Column) override;
    void Book(BatchWork &W, const WorkRowType &Row, int h, int Column, double Take) override;
    void LeftOver(BatchWork &W, const WorkRowType &Row, int p, int Column, double Need) override;
    void AfterBatch(BatchWork &W) override;
    void AddRunLines() override;

private:
    void Run(IndexedArray<BatchListType, 0, MaxBatchEntries> &List, int Count, int OmgNr,
             int OmgRecnum);
    // What one unit of the period's need takes of house h, in the house's
    // own units (gutters or trays): 1 in a house of the need's kind; in a
    // house of the other kind the same plants counted there (a tray's
    // plants over the crop's plants per gutter, or the reverse); 0 when the
    // crop lacks either number, so that the house takes none of it.
    static double HouseUnitsPerNeed(const BatchWork &W, int h);

    OverfullPeriods batchesOver_, lanesOver_;
    // Crops whose nursery trays cannot be counted (no plants per tray), in
    // the order met.
    QStringList noTrays_;
    // Batches with a phase whose house rows name no house: the batch's
    // name and those phases, in the order met.
    std::vector<std::pair<QString, std::vector<int>>> noHouse_;
};

// The crop-form calculation.
class TYtCalc13Snabb : public TYtCalcBase {
public:
    using TYtCalcBase::TYtCalcBase;

    // One run over the current house group's batches of BatchList. Period
    // has no effect; OmgNr is the Rnum of the batch whose per-house area
    // goes into BatchHouseArea and whose need goes into BatchAreaSeries,
    // OmgRecnum its row when given.
    void YtInKalk(bool Period, int OmgNr, int OmgRecnum = 0);
    // The house the run sized as the slack area (its new net area is in
    // Houses), 0 when it sized none.
    int SizedSlackHouse() const { return sizedSlack_; }

protected:
    void ClearTables() override;
    SlotRange Slots(int Stages, int Stage) const override;
    double SpacingArea(const BatchWork &W, const WorkRowType &Row) const override;
    double FreeIn(BatchWork &W, int h, int Column) override;
    void Book(BatchWork &W, const WorkRowType &Row, int h, int Column, double Take) override;
    void LeftOver(BatchWork &W, const WorkRowType &Row, int p, int Column, double Need) override;

private:
    // Sizes the slack house from its peak booking: at least 5 % of the other
    // houses' net area.
    void SizeSlackHouse();

    int sizedSlack_ = 0;
};

// The crop form's area recalculation: rebuilds the crop name list, loads
// the crops of the open plan and runs the crop-form calculation for the
// batch with Rnum OmgNr, its row OmgRecnum when given (BatchList built
// again first when the batch rows held are another list's). The slack
// house's new net area is stored in table Hus, so that every calculation
// that reads the houses (the area planning, the gross margin by house) uses
// the size the chart shows.
void UsedYtaSnabb(CalcState &State, int OmgNr, int OmgRecnum = 0);

// The planning windows' lane calculation: loads the crops of the open plan
// and runs the lane calculation over LaneBatchList as it stands (built
// again, of its kind, when the batch rows held are another list's), OmgNr
// (its row OmgRecnum when given) choosing the batch whose need the lane
// charts draw. Its report is
// returned, not shown: the window decides when to tell it.
QStringList LaneYtaSnabb(CalcState &State, int OmgNr, int OmgRecnum = 0);

// The lanes as every batch of the plan fills them: the list of all batches
// is built (LoadOmgNames) and the lane calculation run over it, a batch
// whose row (Recnum) Quantities holds counted with that quantity instead
// of its Antal (an LP solution not taken into the plan yet). Nothing is shown.
struct PlanLanesCheck {
    QStringList Reported;  // the run's report
    OverfullPeriods Lanes; // the lanes that need more room than they have
    // The lanes (HGrupp) of batches counted with a quantity of Quantities,
    // and the other lanes with batches, each in the order of the batch
    // list.
    QStringList LanesWithQuantities, OtherLanes;
};
PlanLanesCheck CheckPlanLanes(CalcState &State, const QHash<int, double> &Quantities = {});

} // namespace brumeo
