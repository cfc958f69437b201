#include "core/calchelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brumeo {
namespace {

TEST(SpreadCorrection, FollowsTheNormalTableAndIsSymmetric)
{
    struct Case {
        double x;
        double expected;
    };
    const Case cases[] = {
        {0, 3.5},
        {7, (1 - 0.841) * 3.5},
        {3.5, (1 - 0.691) * 5.25},  // z = 5
        {0.35, (1 - 0.500) * 6.825}, // z = 0.5 rounds to 0 (half to even)
        {1.05, (1 - 0.579) * 6.475}, // z = 1.5 rounds to 2
        {14.0, 0},
        {14.1, 0},
        {1e300, 0},
        {NAN, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(SpreadCorrection(c.x), c.expected, 1e-12);
        EXPECT_DOUBLE_EQ(SpreadCorrection(-c.x), SpreadCorrection(c.x));
    }
}

} // namespace
} // namespace brumeo
