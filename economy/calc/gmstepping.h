#pragma once

// How the gross-margin display reaches the batches of the current house
// group, one at a time, without widgets. Positions 1..N are the group's
// batches in running-number order (the rows of the display's dataset); each
// batch is read, computed, booked and unbooked as its own row (Recnum): two
// lanes that number their batches each on its own share numbers.
//
// Two modes, decided at every step by whether the area planning is done:
// - House mode: the engine books every batch it computes into its houses,
//   and a batch's energy depends on the batches booked before it. The
//   bookings are replayed in batch order: the old batches (time class 2 or
//   3) first, then the plannable ones (4 and 5) one by one, so they always
//   form a stack in position order; a step back unbooks.
// - Average mode: every step computes the batch at the position alone.
//
// Every action computes what it reaches through one engine (one transaction
// per action) and says whether the display has something new to show; the
// display then shows CurrentBatch and the engine's result block. What the
// engine has to tell of the batches an action computed (those that do not
// fit their houses) is told once, in one box, when the action has ended.

#include "core/model/calcstate.h"

#include <map>
#include <vector>

namespace brumeo {

class TGMCalc1;

class GMStepping {
public:
    explicit GMStepping(CalcState &State);

    // The walk list from BatchList (built by LoadOmgNames); position 0.
    void ReadBatches();
    // Reads the plan again (header, tables, the batch list) and the walk list.
    void Reload();

    int N() const { return static_cast<int>(positions_.size()); }
    bool HouseMode() const;
    // Rnum, row (Recnum) and time class of the batch at position Pos
    // (1..N), 0 outside.
    int RnumAt(int Pos) const;
    int RecnumAt(int Pos) const;
    int ClassAt(int Pos) const;
    // The position of batch Rnum, of its row Recnum when given (else its
    // first row); else of the first batch after it; else N.
    int PositionOf(int Rnum, int Recnum = 0) const;

    // Position of the batch shown last; 0 before the first step.
    int KalkPos = 0;
    // House mode: position of the first plannable batch, set on activation.
    int KalkStartPos = 0;
    // Position of the row the display stands on.
    int Row = 0;

    // ---- Steps ----
    // Forward to the next plannable batch (house mode) or the next batch
    // (average mode) and compute it. Callers make sure KalkPos < N.
    void Fram();
    // Forward to the next old batch and compute (book) it.
    void FramOld();
    // Empties the house tables and books every old batch; KalkPos 0.
    void FillOldCrops();
    // Unbooks the batch shown and returns to the previous plannable batch,
    // which is unbooked and computed (booked) again. Without an earlier
    // plannable batch it stops just before the batch it left, so that the
    // next forward step reaches that batch again; it never reads position 0.
    void Back();
    // Takes batch OmgRNum (its row Recnum) out of every house whose last
    // booking is its own: its area and its day and night temperature areas.
    void Radera(int OmgRNum, int Recnum);

    // ---- What the display's buttons and keys do; true: show ----
    // The window became the active one: reload, and in house mode rebuild
    // the bookings up to the first plannable batch.
    bool Activate();
    bool First();          // first button, Home
    bool Prior();          // prior button, Page Up
    bool Next();           // next button, Page Down
    bool Last();           // last button, End
    bool Refresh();        // refresh button: reload and return to the row's batch
    bool Choose(int Rnum, int Recnum = 0); // the chooser's batch (its row)
    bool Recalculate();    // "Räkna om": the batch shown, from the plan read again

private:
    struct TempCell {
        int Column;
        double Day, Night;
    };
    using HouseTemps = std::map<int, std::vector<TempCell>>; // by house

    // Runs one action (Work, returning whether to show) with its engine, in
    // one transaction.
    template <class Work> bool Act(Work work);
    // Computes the batch at Pos (house mode: books it) and stands the row on it.
    void Compute(int Pos);
    // Computes the batch at Pos alone and makes it the one shown (average mode).
    bool ShowAlone(int Pos);
    std::vector<int> HousesOf(int Pos) const;

    CalcState &state_;
    std::vector<int> positions_; // BatchList indices of the group's batches
    int shownRnum_ = 0, shownRecnum_ = 0; // the batch computed last by the stepping
    TGMCalc1 *calc_ = nullptr;   // the engine of the action under way
    // The day and night temperature areas each booked batch added, by its
    // row (Recnum).
    std::map<int, HouseTemps> temps_;
};

// The chooser's plan window: from the plan start to the last plan period.
struct ChooserPlanWindow {
    QString First, Last;
    static ChooserPlanWindow OfPlan();
    // Whether a batch starting at TmSStart may be taken (house mode).
    bool Takes(const QString &TmSStart) const;
};
// Shade of a batch's row in the chooser.
enum class ChooserShade { Normal, Silver, Gray };
ChooserShade ChooserRowShade(const ChooserPlanWindow &Window, const QString &TmSStart,
                             const QString &TmSSlut);

} // namespace brumeo
