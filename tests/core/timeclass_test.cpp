#include "core/time/timeclass.h"

#include "axis_fixture.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"

#include <QString>
#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::LoadAxis;

// A record carrying a time class, as the batch record and the name-list
// entries do.
struct Batch {
    QString TmSUtv0;
    QString TmSUtv9;
    std::uint8_t Status = 0;
};

QString Slot(int i)
{
    return TimeAxis[i].TmSW;
}

class TimeClassTest : public ::testing::Test {
protected:
    // Weeks from 2010-01, 900 of them; the plan starts at slot 400 and runs
    // 52 weeks, the screen shows 104.
    void SetUp() override
    {
        LoadAxis(53, 2010, 1, 900);
        plan.PlanStart = TimeAxis[p].W;
        plan.PlanLength = 52;
        plan.ScreenPeriods = 104;
    }
    int Class(const QString &first, const QString &last)
    {
        return BatchTimeClass(first, last, plan);
    }

    const int p = 400;
    PlanWindow plan;
};

TEST_F(TimeClassTest, ClassesAroundThePlanWindow)
{
    struct Case {
        int first, last;
        int cls;
        const char *what;
    };
    const Case cases[] = {
        {p, p + 10, 4, "starts at the plan start"},
        {p - 5, p, 3, "ends exactly at the plan start"},
        {p - 5, p + 3, 3, "runs at the plan start"},
        {p - 20, p - 1, 2, "ended just before the plan start"},
        {p - 400, p - 320, 2, "ended exactly 320 steps before"},
        {p - 400, p - 321, 1, "ended more than 320 steps before"},
        {p + 51, p + 60, 4, "starts in the last plan period"},
        {p + 52, p + 60, 5, "starts just after the plan"},
        {p + 103, p + 110, 5, "starts in the last screen period"},
        {p + 104, p + 110, 1, "starts beyond the screen horizon"},
    };
    const BatchTimeBounds bounds = TimeBoundsOf(plan);
    for (const Case &c : cases) {
        EXPECT_EQ(Class(Slot(c.first), Slot(c.last)), c.cls) << c.what;
        // Held as period codes, as the batch lists hold them.
        EXPECT_EQ(BatchTimeClass(CodedPeriod(Slot(c.first)), CodedPeriod(Slot(c.last)), bounds),
                  c.cls)
            << c.what;
    }
}

TEST_F(TimeClassTest, PlanStartNearTheAxisStart)
{
    // Within 320 slots of the axis start the cut-off is eight blanks, before
    // every period text but after an empty one.
    plan.PlanStart = TimeAxis[100].W;
    EXPECT_EQ(Class(Slot(1), Slot(50)), 2);
    EXPECT_EQ(Class(Slot(1), QString()), 1);
    EXPECT_EQ(Class(Slot(1), Slot(100)), 3);
}

TEST_F(TimeClassTest, PlanReachingPastTheAxis)
{
    // The plan and screen slots do not exist: a batch starting at or after
    // the plan start counts as inside the plan.
    plan.PlanStart = TimeAxis[880].W;
    EXPECT_EQ(Class(Slot(890), Slot(900)), 4);
    EXPECT_EQ(Class(QStringLiteral("2099-001"), QStringLiteral("2099-010")), 4);
    plan.PlanStart = TimeAxis[800].W;
    EXPECT_EQ(Class(Slot(860), Slot(870)), 5); // past the plan, screen slot missing
    // A slot beyond the count keeps an old text that is not part of the axis.
    TimeAxis[901].TmSW = QStringLiteral("2000-001");
    plan.PlanStart = TimeAxis[890].W;
    EXPECT_EQ(Class(Slot(895), Slot(899)), 4);
}

TEST_F(TimeClassTest, SettersFillTheStatusOfAnyBatchRecord)
{
    // Without a window the setters take the open plan's.
    test::GndGuard gnd;
    Gnd.PlanStart = plan.PlanStart;
    Gnd.PlanLength = 52;
    Gnd.ScreenPeriods = 104;
    Batch running{Slot(p - 5), Slot(p + 5)};
    SetOmgStatus(running);
    EXPECT_EQ(running.Status, 3);
    Gnd.PlanStart = TimeAxis[p - 10].W;
    SetBatchRecStatus(running);
    EXPECT_EQ(running.Status, 4);

    Batch batch{Slot(p - 5), Slot(p + 5)};
    SetOmgStatus(batch, plan);
    EXPECT_EQ(batch.Status, 3);
    batch.TmSUtv0 = Slot(p + 60);
    SetBatchRecStatus(batch, plan);
    EXPECT_EQ(batch.Status, 5);
    batch.TmSUtv0 = Slot(p);
    SetLaneBatchRecStatus(batch, plan);
    EXPECT_EQ(batch.Status, 4);
}

} // namespace
} // namespace brumeo
