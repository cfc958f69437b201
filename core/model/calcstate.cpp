/*
 * Implements BookedArea, which keeps one contiguous window of values over the columns touched so
 * far, the zero-filled block of area tables, and the reset of the whole calculation state.
 * BookedArea widens its window to either side on access, fills new slots with 0, and doubles its
 * room up to the full RlView span. ZeroedAreaTables allocates its block zeroed and zeroes it again
 * through ZeroAndGiveBack. CalcState::Clear counts the clear, zeroes the tables, frees the batch
 * views' storage and resets results, budget and lane.
 */
#include "core/model/calcstate.h"

#include "platform/memory/zeropages.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace brumeo {

BookedArea &BookedArea::operator=(const BookedArea &Other)
{
    // Needed because values_ is released before copying, which would destroy a self-copy.
    if (this == &Other)
        return *this;
    values_.reset();
    capacity_ = size_ = 0;
    first_ = Other.first_;
    if (Other.size_ > 0) {
        // The copy gets exactly size_ room; spare capacity is not carried over.
        values_ = std::make_unique_for_overwrite<double[]>(Other.size_);
        std::copy(Other.begin(), Other.end(), values_.get());
        capacity_ = size_ = Other.size_;
    }
    return *this;
}

double &BookedArea::operator[](int c)
{
    Q_ASSERT(c >= RlView::low() && c <= RlView::high());
    // This non-const operator widens the window even for a read, storing 0 in the new slot.
    if (size_ == 0) {
        Reserve(c, c);
        first_ = static_cast<std::int16_t>(c);
        size_ = 1;
        values_[0] = 0.0;
    } else if (c < first_) {
        const int last = first_ + size_ - 1;
        Reserve(c, last);
        const int shift = first_ - c;
        // The ranges overlap, hence copy_backward; with first_ 5, size_ 3 and c 2, the values move
        // up three slots, slots 0..2 become 0, first_ becomes 2 and size_ 6.
        std::copy_backward(values_.get(), values_.get() + size_, values_.get() + size_ + shift);
        std::fill_n(values_.get(), shift, 0.0);
        first_ = static_cast<std::int16_t>(c);
        size_ = static_cast<std::uint16_t>(last - c + 1);
    } else if (c - first_ >= size_) {
        Reserve(first_, c);
        // Slots between the old end and c are zeroed before being exposed.
        std::fill(values_.get() + size_, values_.get() + (c - first_ + 1), 0.0);
        size_ = static_cast<std::uint16_t>(c - first_ + 1);
    }
    return values_[static_cast<std::size_t>(c - first_)];
}

void BookedArea::Reserve(int First, int Last)
{
    const int needed = Last - First + 1;
    if (needed <= capacity_)
        return;
    // Room doubled, so that a booking made column by column is copied a few
    // times only.
    const int room = std::min(std::max(needed, 2 * capacity_), RlView::size());
    // Capacity 4 needing 5 gives room 8; the cap at RlView::size() is never below needed, as
    // columns are bounded by RlView.
    auto values = std::make_unique_for_overwrite<double[]>(static_cast<std::size_t>(room));
    // Only the size_ values in use are copied; the rest of the new room is left unset until an
    // access zeroes it.
    std::copy(begin(), end(), values.get());
    values_ = std::move(values);
    capacity_ = static_cast<std::uint16_t>(room);
}

void BookedArea::ShrinkToFit()
{
    // A window of size 0 releases its storage entirely.
    if (capacity_ == size_)
        return;
    std::unique_ptr<double[]> values;
    if (size_ > 0) {
        values = std::make_unique_for_overwrite<double[]>(size_);
        std::copy(begin(), end(), values.get());
    }
    values_ = std::move(values);
    capacity_ = size_;
}

// calloc gives memory that reads as zero (zero bits are 0.0) and, for a
// block this large, leaves its pages untouched until they are used.
ZeroedAreaTables::ZeroedAreaTables()
    : tables_(static_cast<AreaTables *>(std::calloc(1, sizeof(AreaTables))))
{
    // calloc reports failure with null, so the constructor throws rather than leave the object
    // without tables.
    if (!tables_)
        throw std::bad_alloc();
}

ZeroedAreaTables::~ZeroedAreaTables()
{
    std::free(tables_);
}

void ZeroedAreaTables::ZeroTables()
{
    ZeroAndGiveBack(tables_, sizeof(AreaTables));
}

void CalcState::Clear()
{
    ++AreaTablesCleared;
    ZeroTables();
    // Swapping with an empty vector releases each list's storage.
    for (auto &views : HouseBatchViews)
        std::vector<RlViewOmg>().swap(views);
    GMResult = GMResultType{};
    GMStored = GMStoredResults{};
    Budget.Clear();
    Lane.Clear();
}

} // namespace brumeo
