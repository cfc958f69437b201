#pragma once

// The two rows of day slots of the calendar printouts: a day's first batch
// fills the first row; any later batch of that day goes to the second row,
// replacing what stood there. A slot without trays counts as empty, so a
// batch of no trays leaves the first row open for the next one.

#include <array>
#include <cstddef>

namespace brumeo {

template <class Slot, std::size_t Days> struct SlotRows {
    std::array<Slot, Days> first{};
    std::array<Slot, Days> second{};

    // Day is 0-based. Returns 0 when the first row took the slot, else 1.
    int Place(std::size_t day, const Slot &slot)
    {
        if (!(first[day].trays > 0)) {
            first[day] = slot;
            return 0;
        }
        second[day] = slot;
        return 1;
    }

    static double Trays(const std::array<Slot, Days> &row)
    {
        double sum = 0;
        for (const Slot &s : row)
            sum += s.trays;
        return sum;
    }
};

} // namespace brumeo
