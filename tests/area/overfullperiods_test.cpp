#include "area/calc/overfullperiods.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

// Periods met in any order, some of them again, and subjects met in turn
// give each subject's stretches in order, a period met again adding up what
// did not fit there (also where a subject's first periods had nothing over,
// or none of them has); a window of periods keeps only its own.
TEST(OverfullPeriods, PeriodsMetInAnyOrderAndAgainMakeOrderedStretches)
{
    OverfullPeriods over;
    // Past any time axis: the periods are named by their numbers.
    constexpr int k = 90000;
    const struct {
        const char *subject;
        int period;
        double over;
    } added[] = {{"A ", 10, 1}, {"A ", 12, 2}, {"B ", 40, 1}, {"A ", 11, 5}, {"A ", 7, 1},
                 {"A ", 12, 4}, {"B ", 41, 1}, {"A ", 13, 1}, {"C ", 5, 0},  {"C ", 7, 0},
                 {"D ", 2, 0},  {"C ", 6, 3}, {"C ", 4, 0},  {"C ", 7, 2}, {"D ", 1, 0}};
    for (const auto &a : added)
        over.Add(QString::fromLatin1(a.subject), k + a.period, a.over);
    const auto amount = [](double v) { return QString::number(v); };
    EXPECT_EQ(over.Count(), 4);
    EXPECT_EQ(over.Lines(amount),
              QStringList({"A 90007 (1), 90010 – 90013 (6)", "B 90040 – 90041 (1)",
                           "C 90004 – 90007 (3)", "D 90001 – 90002 (0)"}));
    EXPECT_EQ(over.Lines(amount, 1), QStringList({"A 90007 (1), 90010 – 90013 (6)"}));
    EXPECT_EQ(over.Within(k + 11, k + 40).Lines(amount),
              QStringList({"A 90011 – 90013 (6)", "B 90040 (1)"}));
    EXPECT_EQ(over.Within(k + 6, k + 7).Lines(amount),
              QStringList({"A 90007 (1)", "C 90006 – 90007 (3)"}));
    over.Clear();
    EXPECT_TRUE(over.IsEmpty());
    EXPECT_TRUE(over.Lines().isEmpty());
}

} // namespace
} // namespace brumeo
