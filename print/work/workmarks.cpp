/*
 * Keeps one bit per period offset and batch in 64-bit words, sized as WindowPeriods times the
 * batch count rounded up to whole words. Pairs that Valid rejects are ignored when set and read as
 * false. ClearWorkMarks zeroes all bits without resizing.
 */
#include "print/work/workmarks.h"

#include <algorithm>

namespace brumeo {

WorkPeriodMarks::WorkPeriodMarks(int Batches)
    : batches_(std::max(0, Batches)),
      words_((static_cast<std::size_t>(WindowPeriods) * static_cast<std::size_t>(batches_) + 63)
                 / 64,
             0)
{}

void WorkPeriodMarks::ClearWorkMarks()
{
    std::fill(words_.begin(), words_.end(), 0);
}

void WorkPeriodMarks::SetWorkMark(int Offset, int Batch)
{
    if (!Valid(Offset, Batch))
        return;
    const std::size_t bit = Bit(Offset, Batch);
    words_[bit / 64] |= std::uint64_t{1} << (bit % 64);
}

bool WorkPeriodMarks::IsWorkMarked(int Offset, int Batch) const
{
    if (!Valid(Offset, Batch))
        return false;
    const std::size_t bit = Bit(Offset, Batch);
    return (words_[bit / 64] >> (bit % 64)) & 1;
}

} // namespace brumeo
