#pragma once

// The positions a stepping run walks: the current house group's batches of
// BatchList in Rnum order, numbered 1..Count() (0 is before the first).
// Batches of time class 2 and 3 are old (running at or ended before the plan
// start); classes 4 and 5 are plannable.

#include "core/model/planmodel.h"

#include <vector>

namespace brumeo {

class BatchPositions {
public:
    // Reads the positions from BatchList (CurrentGroupBatches).
    void Build();
    // False when BatchList no longer holds these positions: batches were
    // made, deleted, renumbered or given another time class since Build,
    // or the house group changed.
    bool Current() const;

    int Count() const { return static_cast<int>(entries_.size()); }
    // Whether the positions hold every batch of the plan (the house group
    // "0", or a group that holds them all).
    bool WholePlan() const { return wholePlan_; }
    // Position 1..Count().
    const BatchListType &Entry(int Pos) const;
    int Rnum(int Pos) const { return Entry(Pos).Rnum; }
    int TimeClass(int Pos) const { return Entry(Pos).Status; }
    BatchListType &MutableEntry(int Pos);

    // The forward walk to the next plannable batch: at least one step, then
    // on until a batch of time class above 3 or the last position.
    int NextPlannable(int Pos) const;
    // The same to the next old batch (class 2 or 3).
    int NextOld(int Pos) const;
    // Backwards to the previous plannable batch, or 0.
    int PreviousPlannable(int Pos) const;
    // The position of the batch of row Recnum; Count() + 1 when it is not
    // among the positions.
    int PositionOfRecnum(int Recnum) const;

private:
    // What identifies the batch at a position when the positions were read.
    struct Seen {
        int Recnum = 0, Rnum = 0, Status = 0;
        bool operator==(const Seen &) const = default;
    };
    static Seen SeenAt(int Index);

    std::vector<int> entries_; // BatchList indices
    std::vector<Seen> seen_;
    bool wholePlan_ = false;
};

} // namespace brumeo
