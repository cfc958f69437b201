#pragma once

// The house-use calculation of the house printouts: every batch's area,
// phase by phase, placed into the houses of its house choice up to their
// net area (HouseUsedArea is the work table, rebuilt by every run), and per
// house the batches that stand in the chosen house within a range of plan
// periods, with their area in that house per period.
//
// The gross-margin engine computes each batch (running batches first) while
// the area planning counts as not done, so the engine books nothing itself;
// the flags and the area planning's result in memory are put back as they
// were when the calculation ends.

#include "area/calc/phasebooking.h"
#include "core/model/calcstate.h"
#include "core/model/gmresult.h"
#include "core/model/planmodel.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace brumeo {

class Transaction;

// One batch's use of one house.
struct RlViewOmgUse {
    int RNum = 0;
    QString OmgKod;  // crop code followed by the batch identifier, at most 28
    QString IDK, HGrupp; // the crop's key, for naming a code that lanes share
    QString ProdKod; // product code
    double Antal = 0;     // thousands of plants (of the crop type's unit)
    int KulturTyp = 0;    // the crop's type, the unit of Antal
    double SlutAntal = 0; // final number: thousands of the type's count unit (plants, kg)
    RlView Yta{};         // area in the house per plan period, m²
};

// Per house number 1..110 the batches that use it.
using HouseUseLists = IndexedArray<std::vector<RlViewOmgUse>, 1, MaxHouses>;

// What the calculation reads of one computed batch.
struct HouseUseBatch {
    int RNum = 0;
    int ListIndex = 0; // its BatchList index
    QString HGrupp; // its house group (lane)
    QString IDK, ID, IDP;
    double Antal = 0;
    int KulturTyp = 0;
    ValWeekNY HVal{};
    // Period texts of the move points (blank: not set).
    QString Del1, Del2, Del3, Del4, Del5;
    int FirstIdx = 0, LastIdx = 0; // time-axis indices of its first and last period
    GMSeries Area{};               // m² per 1000 plants from FirstIdx on
    GMSeries Harvest{};            // harvest per 1000 plants from FirstIdx on
};

// The phases of a batch: the period texts of its first and last period, its
// move points trimmed, and the number of phases they give (the third to
// fifth move only as far as the plan allows that many moves).
struct OmgFaser {
    QString Start, Slut;
    std::array<QString, 5> Del;
    int Count = 1;
};
OmgFaser HamtaOmgFaser(int FirstIdx, int LastIdx, const std::array<QString, 5> &Dels);

// Pours batch b phase by phase into State.HouseUsedArea (PourBatchPhases:
// each phase's slots in order, each house up to its net area, what no slot
// of the phase can take is lost; periods past the end of a circular plan
// fold back to its start). Visit sees every visited slot that names a
// house. False, nothing booked, when the batch's move points would give a
// period to two phases.
bool PourBatch(CalcState &State, const HouseUseBatch &b,
               const std::function<void(const PourStep &)> &Visit);

// Hands every batch to Take in placement order.
using HouseUseSource = std::function<void(const std::function<void(const HouseUseBatch &)> &Take)>;

// The batches of the current house group computed by the gross-margin
// engine on State, running batches first.
HouseUseSource EngineHouseUseSource(CalcState &State);

// Clears State's house tables and fills Lists for the plan periods VBeg..VEnd
// (period texts) and the chosen house xHnr from the batches of Source. The
// names ("crop batch") of the batches not placed, their move points giving
// a period to two phases.
QStringList BuildHouseUse(CalcState &State, const QString &VBeg, const QString &VEnd, int xHnr,
                          HouseUseLists &Lists, const HouseUseSource &Source);

// "crop batch" of a batch, as the printouts name it.
QString HouseUseName(const HouseUseBatch &b);
// Names the batches not placed in one message (nothing when there are
// none).
void NameBatchesNotPlaced(const QStringList &Names);

// The plan-relative window of a period range: from the plan start at the
// earliest, to the screen horizon at the latest.
struct PlanWindow {
    int FromRel = 0, ToRel = 0;
};
PlanWindow WindowOf(const QString &VBeg, const QString &VEnd);

// While it lives the area planning counts as not done (bits 3 and 6 of
// Gnd.CalcFlags cleared, in memory), so that the gross-margin engine books
// nothing into the houses and the printout may use State's area tables as
// its working tables. On the way out the flags and every table the pass can
// change (the houses' booked, chosen-batch and chart areas, their
// temperatures, the houses' batch lists and the last result block) are put
// back as they were: the house diagrams and the other readers of the area
// planning's result never see the printout's placement as the planning's.
// So are the plan's stored results: what the engine writes of the
// batches computed without the area planning is rolled back, so that a
// printout never leaves its own figures as the batches' results.
class AreaPlanningSetAside {
public:
    explicit AreaPlanningSetAside(CalcState &State);
    ~AreaPlanningSetAside();
    AreaPlanningSetAside(const AreaPlanningSetAside &) = delete;
    AreaPlanningSetAside &operator=(const AreaPlanningSetAside &) = delete;

private:
    // Trades State's area planning result for the saved one.
    void Exchange();

    struct Saved;
    CalcState &state_;
    bool bit3_, bit6_;
    std::unique_ptr<Saved> saved_;
    std::unique_ptr<Transaction> stored_; // never committed
};

} // namespace brumeo
