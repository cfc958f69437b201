#include "platform/text/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brumeo {
namespace {

struct RoundCase {
    double value;
    std::int64_t round;
    std::int64_t trunc;
};

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    const RoundCase cases[] = {
        {0.0, 0, 0},
        {0.4, 0, 0},
        {0.5, 0, 0},
        {0.5000001, 1, 0},
        {1.5, 2, 1},
        {2.5, 2, 2},
        {3.5, 4, 3},
        {2.4999999, 2, 2},
        {-0.5, 0, 0},
        {-1.5, -2, -1},
        {-2.5, -2, -2},
        {-2.6, -3, -2},
        {999.5, 1000, 999},
        {1000.5, 1000, 1000},
        {-7.9, -8, -7},
        {4503599627370495.5, 4503599627370496, 4503599627370495},
        {1e18, 1000000000000000000, 1000000000000000000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Round(c.value), c.round);
        EXPECT_EQ(Trunc(c.value), c.trunc);
    }
}

TEST(Rounding, ValuesWithoutAWholeNumberAreRefused)
{
    const double bad[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), 9.3e18, -9.3e18};
    for (double v : bad) {
        EXPECT_THROW(Round(v), EInvalidOp);
        EXPECT_THROW(Trunc(v), EInvalidOp);
    }
    EXPECT_EQ(Trunc(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min());
}

} // namespace
} // namespace brumeo
