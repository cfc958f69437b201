/*
 * Gives a stepping run the current house group's batches of BatchList as positions numbered from
 * 1, and moves among them forward and backward by time class. Build copies the group's BatchList
 * indices and notes the Recnum, Rnum and Status of each one. Current checks those notes again, so
 * that a caller can tell when the positions must be built anew. Entry and its mutable form turn a
 * position into its BatchList entry, and the step and search methods all read through Entry.
 */
#include "area/planning/batchpositions.h"

#include "core/model/planloader.h"
#include "core/planfile/planheader.h"

#include <algorithm>

namespace brumeo {

BatchPositions::Seen BatchPositions::SeenAt(int Index)
{
    const BatchListType &e = BatchList[Index];
    return {e.Recnum, e.Rnum, e.Status};
}

void BatchPositions::Build()
{
    entries_ = CurrentGroupBatches();
    // The batch count is clamped to 0..MaxBatchEntries before the comparison, so a count above
    // MaxBatchEntries is compared as MaxBatchEntries.
    wholePlan_ = Count() == std::clamp(BatchCount, 0, MaxBatchEntries);
    seen_.clear();
    seen_.reserve(entries_.size());
    for (int i : entries_)
        seen_.push_back(SeenAt(i));
}

bool BatchPositions::Current() const
{
    // A changed index list is caught first; otherwise each index must still show the same Recnum,
    // Rnum and time class as at Build.
    if (CurrentGroupBatches() != entries_)
        return false;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!(SeenAt(entries_[i]) == seen_[i]))
            return false;
    return true;
}

const BatchListType &BatchPositions::Entry(int Pos) const
{
    if (Pos < 1 || Pos > Count())
        throw ModelError(QStringLiteral("Omgångsposition %1 finns inte").arg(Pos));
    // Position 1 maps to entries_[0].
    return BatchList[entries_[static_cast<size_t>(Pos - 1)]];
}

BatchListType &BatchPositions::MutableEntry(int Pos)
{
    return const_cast<BatchListType &>(Entry(Pos));
}

int BatchPositions::NextPlannable(int Pos) const
{
    do
        ++Pos;
    while (Pos < Count() && TimeClass(Pos) <= 3);
    // Past the last position the walk stops at Count(), even when that batch is not plannable:
    // with Count() 5 and Pos 5, Pos becomes 6 and 5 is returned.
    return std::min(Pos, Count());
}

int BatchPositions::NextOld(int Pos) const
{
    do
        ++Pos;
    while (Pos < Count() && TimeClass(Pos) != 2 && TimeClass(Pos) != 3);
    return std::min(Pos, Count());
}

int BatchPositions::PreviousPlannable(int Pos) const
{
    do
        --Pos;
    while (Pos > 0 && TimeClass(Pos) <= 3);
    return std::max(Pos, 0);
}

int BatchPositions::PositionOfRecnum(int Recnum) const
{
    for (int p = 1; p <= Count(); ++p)
        if (Entry(p).Recnum == Recnum)
            return p;
    // A linear scan through Entry; each position is at most one look-up.
    return Count() + 1;
}

} // namespace brumeo
