#include "area/calc/overfullperiods.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

// Periods met in any order, some of them again, and subjects met in turn
// give each subject's stretches in order, a period met again adding up what
// did not fit there; a window of periods keeps only its own.
TEST(OverfullPeriods, PeriodsMetInAnyOrderAndAgainMakeOrderedStretches)
{
    OverfullPeriods over;
    // Past any time axis: the periods are named by their numbers.
    constexpr int k = 90000;
    const struct {
        const char *subject;
        int period;
        double over;
    } added[] = {{"A ", 10, 1}, {"A ", 12, 2}, {"B ", 40, 1}, {"A ", 11, 5},
                 {"A ", 7, 1},  {"A ", 12, 4}, {"B ", 41, 1}, {"A ", 13, 1}};
    for (const auto &a : added)
        over.Add(QString::fromLatin1(a.subject), k + a.period, a.over);
    const auto amount = [](double v) { return QString::number(v); };
    EXPECT_EQ(over.Count(), 2);
    EXPECT_EQ(over.Lines(amount),
              QStringList({"A 90007 (1), 90010 – 90013 (6)", "B 90040 – 90041 (1)"}));
    EXPECT_EQ(over.Lines(amount, 1), QStringList({"A 90007 (1), 90010 – 90013 (6)"}));
    EXPECT_EQ(over.Within(k + 11, k + 40).Lines(amount),
              QStringList({"A 90011 – 90013 (6)", "B 90040 (1)"}));
    over.Clear();
    EXPECT_TRUE(over.IsEmpty());
    EXPECT_TRUE(over.Lines().isEmpty());
}

} // namespace
} // namespace brumeo
