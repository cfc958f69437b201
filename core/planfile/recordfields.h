#pragma once

// Field types of the program's fixed-layout records (the plan header and the
// global settings): arrays indexed over a declared range and small bit sets.
// Both are plain bytes with no padding of their own, so a record made of them
// has the same layout in memory as in its file.

#include <QtGlobal>

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace brumeo {

// An array whose valid indices run Low..High, as the record declares them
// (KalkRubRad[1..33], GN[0..14]), so that code uses the same element numbers
// as the rest of the program talks about. An index outside the range is a
// programming error.
template <typename T, int Low, int High> struct IndexedArray {
    static_assert(High >= Low, "an indexed array has at least one element");

    T items[High - Low + 1];

    static constexpr int low() { return Low; }
    static constexpr int high() { return High; }
    static constexpr int size() { return High - Low + 1; }

    T &operator[](int i)
    {
        Q_ASSERT(i >= Low && i <= High);
        return items[i - Low];
    }
    const T &operator[](int i) const
    {
        Q_ASSERT(i >= Low && i <= High);
        return items[i - Low];
    }

    T *begin() { return items; }
    T *end() { return items + size(); }
    const T *begin() const { return items; }
    const T *end() const { return items + size(); }
};

// A set of the small integers 0..Max, stored as (Max + 1) / 8 bytes: element k
// is bit k mod 8 of byte k div 8. Elements outside 0..Max are never members;
// including or excluding them does nothing.
template <int Max> struct SetOf {
    static_assert(Max >= 7 && (Max + 1) % 8 == 0, "a set fills whole bytes");
    static constexpr int kBytes = (Max + 1) / 8;

    std::uint8_t bytes[kBytes];

    static constexpr int max() { return Max; }

    bool contains(int k) const
    {
        return k >= 0 && k <= Max && ((bytes[k / 8] >> (k % 8)) & 1) != 0;
    }
    void include(int k)
    {
        if (k >= 0 && k <= Max)
            bytes[k / 8] = static_cast<std::uint8_t>(bytes[k / 8] | (1u << (k % 8)));
    }
    void exclude(int k)
    {
        if (k >= 0 && k <= Max)
            bytes[k / 8] = static_cast<std::uint8_t>(bytes[k / 8] & ~(1u << (k % 8)));
    }
    void clear() { std::memset(bytes, 0, sizeof bytes); }
    bool empty() const
    {
        for (std::uint8_t b : bytes)
            if (b != 0)
                return false;
        return true;
    }

    // A set of 0..15 is also handled as a whole Word, bit k for element k,
    // for callers that set or clear several elements by masking.
    std::uint16_t word() const requires(Max == 15)
    {
        return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    }
    void setWord(std::uint16_t w) requires(Max == 15)
    {
        bytes[0] = static_cast<std::uint8_t>(w & 0xFF);
        bytes[1] = static_cast<std::uint8_t>(w >> 8);
    }

    friend bool operator==(const SetOf &a, const SetOf &b)
    {
        return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
    }
};

static_assert(sizeof(SetOf<15>) == 2 && alignof(SetOf<15>) == 1);
static_assert(sizeof(SetOf<255>) == 32);
static_assert(sizeof(IndexedArray<double, 1, 13>) == 13 * sizeof(double));
static_assert(std::is_trivially_copyable_v<IndexedArray<double, 1, 13>>);
static_assert(std::is_standard_layout_v<IndexedArray<double, 1, 13>>);

} // namespace brumeo
