#pragma once

// The area planning run without widgets: it places the current house
// group's batches one by one into the houses chosen for each phase, period
// by period, with each house's net area as the limit, and lets the planner
// change the current batch's quantity, its first two move points and its
// houses until it fits.
//
// A run walks the positions of BatchPositions. The old batches (time class
// 2 and 3) are booked first, then the planner steps through the plannable
// ones (4 and 5); every batch passed is booked, and stepping back unbooks
// the batch left, so the bookings in HouseBatchViews always form a stack in
// position order. The current batch is either booked (its views are the
// last of their house lists) or refused, in which case forward stepping
// stops on it. A batch is booked, and checked for room, phase by phase
// through the shared phase booking (area/calc/phasebooking.h), as the house
// printouts book it: no period of it is booked twice, and a batch whose move
// points would give a period to two phases is refused for that.
//
// The batch is computed by the plan source (the gross-margin engine with the
// plan's average area routine), which leaves it in CurrentBatch and its span
// and area per unit of Antal in CalcState::GMResult. A batch the calculation
// refuses (longer than the engine's series, rows off the time axis) is
// refused here too: the walk stops on it, unbooked, as on a batch that does
// not fit. A batch whose quantity, move points or houses changed is written
// back to its row, in one transaction, whether it was booked or refused, so
// nothing the planner typed is lost.
//
// Every batch is read, booked, taken back and written by what identifies
// it, its list entry's row (Recnum), never by its number alone: lanes that
// number their batches each on its own share numbers, and a run over every
// house group walks both batches of a number.

#include "area/calc/phasebooking.h"
#include "area/planning/batchpositions.h"
#include "core/model/calcstate.h"
#include "core/model/planmodel.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace brumeo {

// The columns of a batch row the planning compares and writes.
struct PlannedBatchRow {
    double Antal = 0;
    std::array<QString, 5> TmSDel; // TmSDel1..TmSDel5
    QString Hval;                  // house-choice text
    QString Till;                  // slot text
    std::array<QString, 5> HusVal; // HusVal0..HusVal4 (written only)
};

// Why a quantity cannot be a batch's planned quantity, naming the field
// ("Antal" 1000s of the crop's unit, 0 up to the largest the quantity field
// takes); empty when it can.
QString PlannedQuantityProblem(double Antal);

// What the planning reads and writes of the open plan. A batch is named by
// its entry of BatchList, and read and written by the row it names.
class AreaPlanSource {
public:
    virtual ~AreaPlanSource() = default;
    // Reads the plan again and rebuilds BatchList.
    virtual void Reload() = 0;
    // Computes the batch: CurrentBatch, and in GMResult its span
    // (FirstIdx, LastIdx) and BatchAreaSeries. False when the calculation
    // refused the batch (having told why).
    virtual bool LoadBatch(const BatchListType &Batch) = 0;
    // The batch's stored row; none when it is not there.
    virtual std::optional<PlannedBatchRow> ReadRow(const BatchListType &Batch) = 0;
    // Stores the row (Antal only when WithAntal) in one transaction.
    virtual void WriteRow(const BatchListType &Batch, const PlannedBatchRow &Row,
                          bool WithAntal) = 0;
    // Runs Walk, a walk over many batches, the rows it writes stored
    // together: all of them, or none when it fails.
    virtual void StoreTogether(const std::function<void()> &Walk) { Walk(); }
    // Writes the plan header (its status bits). A run writes it before the
    // first row it changes, and when it ends.
    virtual void WriteHeader() = 0;
};

// Why the current batch was not booked.
enum class PlanRefusal {
    None,
    NoHouse,        // "Välj odlingsyta": no house in slots 0..9
    NoHouseInPhase, // a phase that needs area has no house (RefusedPhase)
    NoSpace,        // "Det finns inte plats!"
    PeriodTwice,    // its move points would give a period to two phases
    NotComputed,    // the calculation refused the batch (it told why)
    BadQuantity,    // a quantity no batch can have (QuantityProblem)
};

// The outcome of a typed move point.
enum class MoveChange { Unchanged, Refused, Changed };

class TAreaPlanner {
public:
    // What the window does on the planner's behalf.
    struct Events {
        // A refusal to show (bold red, with a beep).
        std::function<void(PlanRefusal)> Refused;
        // The charts are to be drawn anew from the bookings, after a
        // placement or a step back; NewRun: a new run, drawn without
        // highlight.
        std::function<void(bool NewRun)> Redraw;
        // A new run has read the plan and emptied the tables; nothing is
        // booked yet.
        std::function<void()> Loaded;
    };

    TAreaPlanner(CalcState &State, AreaPlanSource &Source);

    Events On;

    // ---- Run ----
    // A new run from empty tables: the plan read again, the old batches
    // booked (linear model only), the first plannable batch placed.
    void Start();
    // Ends the run: the area planning counts as done (status bits 3 and 6)
    // when the run stands on the last position with every batch it walks
    // booked; closed anywhere else, or with a batch refused, both are
    // cleared, whatever they were before the run. Bit 7 is set and the plan
    // header written.
    void Close();
    // Ends the run when the batches changed under it (made, moved or
    // deleted by another window): its positions and bookings no longer
    // match the plan, so the area planning does not count as done (bits 3
    // and 6 cleared); bit 7 is set and the plan header written.
    void CloseOnChangedBatches();
    // False when BatchList no longer holds the positions the run walks.
    bool PositionsCurrent() const { return positions_.Current(); }
    // False when another calculation (a gross-margin run, a product
    // recompute, an area run) emptied the house area tables since the run
    // cleared them: the run's bookings are gone.
    bool TablesCurrent() const { return state_.AreaTablesCleared == tablesCleared_; }
    // How many batch rows the planner has stored since it was made; grows
    // with every row written back.
    std::uint64_t RowsStored() const { return rowsStored_; }

    // ---- Stepping ----
    void Fram(bool Rita);
    void FramOld(bool Rita);
    void FillOldCrops();
    void Back();
    // Page Down: the next plannable batch, or the current one tried again
    // when it is refused. Before the run is set up: a restart.
    void NextBatch();
    // Page Up: false when the run stands on its first batch ("Första
    // omgången"); nothing is done then.
    bool PreviousBatch();
    // Forward to position n, stopping at a batch that does not fit.
    void GoToBatch(int n);
    // Home: a new run from the first batch, without reading the plan again.
    void RestartPlanning();
    // The chooser's jump: to the batch of row Recnum, restarting first when
    // it lies before the current batch.
    void GoToChosen(int Recnum);

    // ---- The current batch ----
    // Computes the batch at the position. Until the calculation has gone
    // through, the position stands on that batch, not booked and not
    // computed (CurrentBatch holds what its list entry says of it): a
    // calculation refused or failing on the way leaves no batch before it
    // in its place.
    void LoadCurrentBatch();
    void SetPhases();
    // Books the current batch when it is not booked and fits; false
    // otherwise (also when it was booked already).
    bool PlaceBatch(bool Rita);
    void UnbookBatch();
    // Clears house numbers outside the plan from slots 0..9; false (and a
    // refusal) when no house is left there.
    bool CheckHouseChoice();
    bool BatchFits();
    // The phase weeks, the house rows (repeated houses in a phase cleared
    // from the house choice) and the largest quantity.
    void ShowBatch();
    void ShowMax();

    // ---- The planner's changes ----
    // Each returns whether the batch is booked afterwards. A batch the
    // calculation refused takes no change (refused NotComputed). A quantity
    // no batch can have (below 0, above the field's largest) is refused
    // BadQuantity and not stored (QuantityProblem says why).
    bool ChangeQuantity(double Antal);
    bool ZeroQuantity();
    bool FillMax();
    // Move point 1 or 2 typed as a short period text (first 5 characters).
    // A point that does not lie after the one before it (the batch's first
    // period for move 1) or lies after the next one (the batch's last
    // period when there is none) is refused: the move points stay as they
    // were, and RefusedMoveLimits names the bounds. A text that is no
    // period of the plan's axis is refused as well, and so is a point equal
    // to the move point beside it, which would leave the phase between them
    // no period (RefusedMoveProblem names both fields).
    MoveChange ChangeMovePoint(int Move, const QString &Typed);
    // The period texts a refused move point had to lie after and not after.
    struct MoveLimits {
        QString After, NotAfter;
    };
    const MoveLimits &RefusedMoveLimits() const { return moveLimits_; }
    // Why a refused move point was refused when the bounds do not say it: a
    // text that is no period of the plan's axis, a point equal to its
    // neighbour, or moves that break the rule of the batch's start and end;
    // empty otherwise.
    const QString &RefusedMoveProblem() const { return moveProblem_; }
    // The houses of phase Row (1..3) typed as house IDs.
    bool ChangePhaseHouses(int Row, const QString &Text);

    // ---- What the window shows ----
    int PlanPos() const { return planPos_; }
    // Whether the batch at the position was computed (its fields, phases
    // and "Max =" are its own).
    bool Computed() const { return computed_; }
    // Why the last quantity refused BadQuantity was refused.
    const QString &QuantityProblem() const { return quantityProblem_; }
    int StartPos() const { return startPos_; }
    int BatchCount() const { return positions_.Count(); }
    bool OnLastPosition() const { return planPos_ == positions_.Count(); }
    bool PlanningStarted() const { return planningStarted_; }
    bool BatchPlaced() const { return batchPlaced_; }
    bool UserChanged() const { return userChanged_; }
    double MaxAntal() const { return maxAntal_; }
    int PhaseCount() const { return phaseCount_; }
    const HRType &PhaseHouseRows() const { return phaseHouseRows_; }
    // Short texts of phase 1 from/to, phase 2 from/to, phase 3 from/to.
    const std::array<QString, 6> &PhaseWeeks() const { return phaseWeeks_; }
    const BatchPositions &Positions() const { return positions_; }

    // Slot ranges of the phases as the booking uses them.
    const PhaseSlotsType &PhaseSlotRanges() const { return phaseSlots_; }
    // The phase named by the last NoHouseInPhase refusal.
    int RefusedPhase() const { return refusedPhase_; }
    // Why the current batch was last refused (None before any refusal); a
    // quantity refused BadQuantity leaves it as it was.
    PlanRefusal LastRefusal() const { return lastRefusal_; }

private:
    class StopsOnFailure;

    // What the run booked of the batch at a position: whether it is
    // booked, and the houses it stands last in.
    struct Booking {
        bool Placed = false;
        std::vector<int> Houses;
    };

    double AreaPerUnit(int Offset) const;
    std::optional<double> PhaseMax(const BatchPhase &Ph) const;
    // CurrentBatch as the list entry names the batch at the position.
    void StandOn(const BatchListType &Entry);
    // The old batches booked and the first plannable batch placed, from
    // position 0 on tables just emptied.
    void BookFromFirst();
    // Whether every batch the run walks (time class 2 and above) is booked.
    bool EveryBatchBooked() const;
    Booking *BookingHere();
    int Column(int Relative) const;
    double FreeIn(int SlotFirst, int SlotLast, int Column) const;
    bool HasHouse(const BatchPhase &Ph) const;
    bool PhaseFits(const BatchPhase &Ph) const;
    void WriteBack();
    void ClearTables();
    void Restart();
    class RedrawHeld;
    void ReleaseRedraw();
    void Refuse(PlanRefusal Why);
    void Redraw(bool NewRun);
    void SetMoveTexts(const std::array<QString, 5> &Texts);
    bool Replace(const std::function<void()> &Change);

    CalcState &state_;
    AreaPlanSource &source_;
    BatchPositions positions_;

    int planPos_ = 0;
    int startPos_ = 0;
    bool planningStarted_ = false;
    bool batchPlaced_ = false;
    bool computed_ = false;         // the batch at the position was computed
    std::vector<Booking> bookings_; // by position, 0..Count()
    bool userChanged_ = false;
    bool rowsChanged_ = false;        // the run wrote a batch row
    std::uint64_t rowsStored_ = 0;    // batch rows written, over all runs
    bool batchesChanged_ = false;     // the batches changed under the run
    std::uint64_t tablesCleared_ = 0; // CalcState::AreaTablesCleared after the run cleared them
    std::uint8_t phaseCount_ = 1;
    PhaseSlotsType phaseSlots_{};
    BatchPhases phases_; // the periods and slots of each phase, as booked
    QString batchFirstText_, batchLastText_;
    std::array<QString, 5> moveText_;
    int batchFirstIdx_ = 0, batchLastIdx_ = 0;
    std::array<int, 5> moveIdx_{};
    double maxAntal_ = 0;
    HRType phaseHouseRows_{};
    std::array<QString, 6> phaseWeeks_;
    int redrawHold_ = 0;
    std::optional<bool> redrawPending_;
    PlanRefusal lastRefusal_ = PlanRefusal::None;
    MoveLimits moveLimits_;
    QString moveProblem_;
    QString quantityProblem_;
    int refusedPhase_ = 0;
};

} // namespace brumeo
