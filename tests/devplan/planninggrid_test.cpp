/*
 * Tests the planning grid's rules. It checks stepping a value by whole trays, keeping the cursor
 * to editable columns, mapping columns to key fields, counting the days between the periods a
 * batch identifier names, and choosing a cell's shade. PlanKind sets the global Gnd.PeriodsPerYear
 * for the length of a scope, so the identifier and shade cases are read in the period count their
 * strings are written in. Every table-driven loop streams its inputs into the failure message, so
 * a failing row can be told apart from the others.
 */
#include "devplan/rules/planninggrid.h"

#include "core/planfile/planheader.h"

#include <gtest/gtest.h>

namespace brumeo::test {
namespace {

// A value of 1.08 with 54 per tray is exactly 20 trays of 0.054, so it moves one tray either way.
// A value of 1.1 is 20.37 trays, so it goes to the nearest whole tray in that direction's sense:
// 20 when going up, 19 when going down.
TEST(TraySteps, WholeTraysStepByOneTrayAndOthersToTheNearestWholeTray)
{
    struct Case {
        double value, perTray;
        bool up;
        double expected;
    };
    // The 0.027 case is half a tray and ends at 0, not 1, even though it steps up: ties go to the
    // even count. The 0.081 case is 1.5 trays and rounds up to the even 2. The last case steps
    // from 0 down to -1 tray, showing that nothing stops the value at zero.
    for (const Case c : {Case{1.08, 54, true, 1.134},   // 20 trays -> 21
                         Case{1.08, 54, false, 1.026},  // 20 trays -> 19
                         Case{1.1, 54, true, 1.08},     // 20.37 trays -> 20
                         Case{1.1, 54, false, 1.026},   // 19.37 -> 19
                         Case{0.027, 54, true, 0},      // a half tray goes to the even 0
                         Case{0.081, 54, true, 0.108},  // 1.5 trays -> 2
                         Case{0, 49, false, -0.049}}) { // no lower limit in the grid
        const std::optional<double> step = TrayStep(c.value, c.perTray, c.up);
        // ASSERT rather than EXPECT stops the test on an empty result, so *step is never
        // dereferenced empty.
        ASSERT_TRUE(step.has_value()) << c.value;
        EXPECT_NEAR(*step, c.expected, 1e-9) << c.value << (c.up ? " up" : " down");
    }
    // A zero per-tray count gives no step instead of dividing by zero.
    EXPECT_FALSE(TrayStep(1.08, 0, true)) << "no plants per tray: no step";
}

TEST(PlanningGridColumns, TheCursorIsKeptToTheTypedColumns)
{
    struct Case {
        int column;
        bool lineProduction;
        int expected;
    };
    // The cursor target depends on the form. In line production, kPlanMaxBrickor and kPlanBkMall
    // both move to kPlanMarknMax. Outside it, kPlanMaxBrickor stays put and kPlanOrgAntal moves
    // back to it.
    for (const Case c : {Case{0, true, kPlanAntal}, Case{5, false, kPlanAntal},
                         Case{kPlanSlutdat, true, kPlanLPBrickor},
                         Case{kPlanSlutdag, false, kPlanLPBrickor},
                         Case{kPlanMaxBrickor, true, kPlanMarknMax},
                         Case{kPlanBkMall, true, kPlanMarknMax},
                         Case{kPlanMaxBrickor, false, kPlanMaxBrickor},
                         Case{kPlanOrgAntal, false, kPlanMaxBrickor},
                         Case{kPlanMarknMin, true, kPlanMarknMin}})
        EXPECT_EQ(PlanningColumnClamp(c.column, c.lineProduction), c.expected)
            << c.column << " " << c.lineProduction;
    EXPECT_EQ(PlanningKeyField(kPlanBrickor), QStringLiteral("Antal"));
    EXPECT_EQ(PlanningKeyField(kPlanMinBrickor), QStringLiteral("MarknMin"));
    // A column with no key field yields an empty QString.
    EXPECT_EQ(PlanningKeyField(kPlanLPAntal), QString());
}

// The open plan's periods per year for one test.
class PlanKind {
public:
    // The old value is saved before it is overwritten, so the destructor can put it back even if
    // an assertion fails mid-test.
    explicit PlanKind(int PeriodsPerYear) : saved_(Gnd.PeriodsPerYear)
    {
        Gnd.PeriodsPerYear = static_cast<std::uint16_t>(PeriodsPerYear);
    }
    ~PlanKind() { Gnd.PeriodsPerYear = saved_; }

private:
    std::uint16_t saved_;
};

// A batch identifier names the plan's own periods: the days between them
// are those from the first day of the one to the first day of the other.
TEST(PlanningGridShades, IdentifierDaysCountTheDaysOfThePlansPeriods)
{
    // Each identifier is two five-digit codes joined by a middle dot: a two-digit year, then a
    // three-digit period. With 53 per year, weeks 40 to 53 are 13 weeks, or 91 days. With 12 per
    // year, period 10 to the next year's period 1 is 92 days. A period the year or plan lacks
    // gives no value.
    const struct {
        int perYear;
        const char *id;
        std::optional<int> days;
    } cases[] = {
        {366, "26300\u00b727010", 75}, // 27 October 2026 to 10 January 2027
        {53, "26040\u00b726053", 91},  // Monday 28 September to Monday 28 December
        {53, "26050\u00b727053", std::nullopt}, // 2027 has no week 53
        {12, "26010\u00b727001", 92},  // 1 October to 1 January
        {12, "26010\u00b726013", std::nullopt},
    };
    for (const auto &c : cases) {
        // The kind is built inside the loop, so each case gets its own period count, and it is
        // restored when the iteration ends.
        const PlanKind kind(c.perYear);
        EXPECT_EQ(IdentifierDays(QString::fromUtf8(c.id)), c.days) << c.perYear << " " << c.id;
    }
}

TEST(PlanningGridShades, RulesApplyInOrderAndTheLaterWins)
{
    const PlanKind days(366);
    // A batch from day 100 to day 150 of 2011 (50 days).
    const PlanningRowTexts batch{QStringLiteral("11100·11150"), QStringLiteral("20"),
                                 QStringLiteral("20"),          QStringLiteral("tor-22"),
                                 QStringLiteral("50"),          QStringLiteral("14"),
                                 QStringLiteral("14")};
    // The three lane points are set by position. The variants below change Lock, AfterLockFrom or
    // AfterPlanTill one at a time.
    const LanePointsShort lane{QStringLiteral("11050"), QStringLiteral("11201"),
                               QStringLiteral("11120")};
    struct Case {
        const char *what;
        int column;
        bool lineProduction;
        PlanningRowTexts row;
        LanePointsShort lane;
        CellShade expected;
    };
    // Each variant copies the batch and alters one field, so a case isolates one rule. bothOff
    // builds on bkOff, so both differences apply at once.
    PlanningRowTexts otherLp = batch;
    otherLp.LPBrickor = QStringLiteral("21");
    PlanningRowTexts oddWeek = batch;
    oddWeek.Slutdag = QStringLiteral("mån-7");
    PlanningRowTexts bkOff = batch;
    bkOff.BkTid = QStringLiteral("13");
    PlanningRowTexts bothOff = bkOff;
    bothOff.MallTid = QStringLiteral("49");
    LanePointsShort locked = lane;
    locked.Lock = QStringLiteral("11101");
    LanePointsShort lockEnded = lane;
    lockEnded.AfterLockFrom = QStringLiteral("11100");
    LanePointsShort planned = lane;
    planned.AfterPlanTill = QStringLiteral("11100");
    // The identifier cases show the order of the rules. Changing BkTid from 14 to 13 turns the
    // cell Orange, but only in line production. Also changing MallTid from 50, which matches the
    // identifier's 50 days, to 49 gives Yellow, because the later rule overrides the earlier one.
    const Case cases[] = {
        {"LP trays equal", kPlanLPBrickor, true, batch, lane, CellShade::Fuchsia},
        {"LP trays differ", kPlanLPBrickor, false, otherLp, lane, CellShade::Red},
        {"LP quantity inside the lock window", kPlanLPAntal, true, batch, lane, CellShade::Window},
        {"LP quantity before the lock", kPlanLPAntal, true, batch, locked, CellShade::Silver},
        {"LP quantity after the lock's end", kPlanLPAntal, true, batch, lockEnded,
         CellShade::Silver},
        {"LP form: quantity from the lock on", kPlanAntal, false, batch, lane, CellShade::Window},
        {"LP form: quantity before the lock", kPlanAntal, false, batch, locked, CellShade::Silver},
        {"even end week", kPlanStartdag, true, batch, lane, CellShade::InactiveCaptionText},
        {"odd end week of one digit", kPlanSlutdag, true, oddWeek, lane, CellShade::Silver},
        {"template days of the end week's colour", kPlanMallTid, false, batch, lane,
         CellShade::InactiveCaptionText},
        {"identifier, days as the template", kPlanID, true, batch, lane,
         CellShade::InactiveCaptionText},
        {"identifier, nursery days off", kPlanID, true, bkOff, lane, CellShade::Orange},
        {"identifier, nursery off in the LP form", kPlanID, false, bkOff, lane,
         CellShade::InactiveCaptionText},
        {"identifier, template days off wins", kPlanID, true, bothOff, lane, CellShade::Yellow},
        {"row planned", kPlanRad, true, batch, planned, CellShade::Silver},
        {"row to plan", kPlanRad, true, batch, lane, CellShade::Lime},
        {"row in the LP form", kPlanRad, false, batch, planned, CellShade::InactiveCaptionText},
        {"quantity of the line-production form", kPlanAntal, true, batch, lane, CellShade::Column},
    };
    // The case's what text names the failing row.
    for (const Case &c : cases)
        EXPECT_EQ(PlanningCellShade(c.column, c.row, c.lane, c.lineProduction), c.expected)
            << c.what;
}

} // namespace
} // namespace brumeo::test
