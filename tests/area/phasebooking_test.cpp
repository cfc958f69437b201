// The booking of a batch phase by phase, as the area planning and the house
// printouts place batches: whatever its move points, every period of the
// batch belongs to one phase and is booked once, and a batch whose moves
// would give a period to two phases is booked nowhere.
#include "area/calc/phasebooking.h"

#include "core/model/calcstate.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "tests/core/axis_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace brumeo {
namespace {

constexpr int kBookingStart = 21; // axis slot of the plan start (column 0)

class PhaseBooking : public ::testing::Test {
protected:
    PhaseBooking()
    {
        ResetPlanModel();
        test::LoadAxis(53, 2011, 1, 200);
        PlanStartIndex = kBookingStart;
        Gnd.PlanStart = TimeAxis[kBookingStart].W;
        Gnd.PlanLength = 52;
        Gnd.Linjar = true;
        Gnd.MaxFlytt = 5;
        Gnd.GN[kGNHouses].N = 0;
    }
    ~PhaseBooking() override { ResetPlanModel(); }

    int House(double YtaN)
    {
        const int h = ++Gnd.GN[kGNHouses].N;
        Houses[h] = HouseType{};
        Houses[h].YtaN = YtaN;
        return h;
    }

    test::GndGuard guard;
    std::unique_ptr<CalcState> state = std::make_unique<CalcState>();
};

// Each period of the batch in the phase that holds it, as "phase:first-last"
// for the phases that hold periods.
std::string Ranges(const BatchPhases &b)
{
    std::string out;
    for (int p = 1; p <= b.Count; ++p)
        if (b[p].HasPeriods())
            out += (out.empty() ? "" : " ") + std::to_string(p) + ":" + std::to_string(b[p].First)
                   + "-" + std::to_string(b[p].Last);
    return out;
}

TEST_F(PhaseBooking, EveryPeriodOfTheBatchBelongsToOnePhase)
{
    // A batch over axis slots 30..50; move points as slots (0: off the
    // axis or not set, -1: not set, the phase count then follows).
    struct Case {
        const char *name;
        std::vector<int> moves;
        const char *ranges; // nullptr: refused
    } const cases[] = {
        {"no move", {}, "1:30-50"},
        {"moves in order", {35, 40}, "1:30-34 2:35-39 3:40-50"},
        {"two moves in one period", {35, 35}, "1:30-34 3:35-50"},
        {"a move at the first period", {30}, "2:30-50"},
        {"a move at the last period", {50}, "1:30-49 2:50-50"},
        {"a move after the batch", {60}, "1:30-50"},
        {"a move before the batch", {20, 40}, "2:30-39 3:40-50"},
        {"a move off the axis", {0}, "2:30-50"},
        {"a gap before the second move", {-1, 40}, "2:30-39 3:40-50"},
        {"moves out of order", {40, 35}, nullptr},
        {"the third move before the second", {35, 45, 40}, nullptr},
        {"a move off the axis before a set one", {35, 0, 40}, nullptr},
        {"a move after the batch before one in it", {60, 40}, nullptr},
    };
    for (const Case &c : cases) {
        std::array<QString, 5> moves;
        for (std::size_t k = 0; k < c.moves.size(); ++k)
            moves[k] = c.moves[k] > 0    ? TimeAxis[c.moves[k]].TmSW
                       : c.moves[k] == 0 ? QStringLiteral("1999-001")
                                         : QString();
        const BatchPhases b = PhasesOfBatch(30, 50, moves);
        EXPECT_EQ(b.HoldsPeriodTwice, c.ranges == nullptr) << c.name;
        if (c.ranges) {
            EXPECT_EQ(Ranges(b), c.ranges) << c.name;
        }
    }
}

// Two phases whose moves stand in the wrong order: the old booking put the
// periods between them into both phases. Booked now: nothing of it; a batch
// with a gap before its second move books each period once, in the houses
// of the phase that holds it.
TEST_F(PhaseBooking, NoPeriodIsBookedTwice)
{
    const int a = House(1000), b = House(1000), c = House(1000);
    ValWeekNY hval{};
    hval[0] = static_cast<std::uint16_t>(a); // phase 1 of 3: slots 0..1
    hval[2] = static_cast<std::uint16_t>(b); // phase 2: slots 2..3
    hval[4] = static_cast<std::uint16_t>(c); // phase 3: slots 4..7
    GMSeries area{};
    for (int k = 0; k <= 20; ++k)
        area[k] = 10;
    const auto book = [&](std::vector<int> Moves) {
        state->Clear();
        std::array<QString, 5> moves;
        for (std::size_t k = 0; k < Moves.size(); ++k)
            moves[k] = Moves[k] > 0 ? TimeAxis[Moves[k]].TmSW : QString();
        const BatchPhases phases = PhasesOfBatch(30, 50, moves);
        int visits = 0;
        PourBatchPhases(state->HouseUsedArea, phases, 30, area, 2, hval,
                        [&visits](const PourStep &) { ++visits; });
        double total = 0;
        for (int h : {a, b, c})
            for (int slot = 30; slot <= 50; ++slot)
                total += state->HouseUsedArea[h][slot - kBookingStart];
        return std::pair{total, visits};
    };
    EXPECT_EQ(book({35, 40}), std::pair(20.0 * 21, 21)) << "in order: 21 periods of 20 m²";
    EXPECT_EQ(book({40, 35}), std::pair(0.0, 0)) << "out of order: not booked";
    EXPECT_EQ(book({-1, 40}), std::pair(20.0 * 21, 21)) << "a gap: each period once";
    EXPECT_DOUBLE_EQ(state->HouseUsedArea[b][30 - kBookingStart], 20) << "phase 2 from the first period";
    EXPECT_DOUBLE_EQ(state->HouseUsedArea[a][30 - kBookingStart], 0);
    EXPECT_DOUBLE_EQ(state->HouseUsedArea[c][40 - kBookingStart], 20);
}

} // namespace
} // namespace brumeo
