// Two lanes that number their batches each on its own, with every lane
// current (house group "0"): each gross-margin reader computes, shows,
// books and sums each lane's batch of the shared order as itself, never
// one batch twice and the other not at all.
#include "core/model/calcstate.h"
#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "economy/calc/gmcalc.h"
#include "economy/calc/gmstepping.h"
#include "economy/calc/productplan.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/twolanes.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace brumeo {
namespace {

using PerLane = std::array<double, 2>;

class TwoLanesGrossMargin : public ::testing::Test {
public: // the table's steps reach the fixture
    void SetUp() override { DataModule3->ReadAccessData(); }

    PerLane Stored(const char *column) { return lanes.Stored(plan, column); }
    // The area booked in each lane's house in week 15.
    PerLane BookedInWeek15() const
    {
        const int week15 = 15 - 1; // the plan starts at week 1
        return {state->HouseUsedArea[lanes.Lanes[0].HouseNr][week15],
                state->HouseUsedArea[lanes.Lanes[1].HouseNr][week15]};
    }

    // The display in house mode stepped to the last batch (and one step
    // back): the area booked in week 15.
    PerLane BookedInHouseMode(bool StepBack)
    {
        SetCalcFlag(kAreaPlanDone);
        plan.WriteHeader();
        GMStepping s(*state);
        s.Activate();
        s.Last();
        if (StepBack)
            s.Prior();
        return BookedInWeek15();
    }

    test::FixturePlan plan;
    test::TwoLanesSharingAnOrder lanes{plan};
    std::unique_ptr<CalcState> state;
    test::ScriptedMessages messages;
};

// Each reader on the plan as the program reads it, and what it leaves of
// each lane's batch. Revenue per 1000 plants: 100 units a plant sold at the
// lane's price (5 and 7); area: 1000 m² a unit (0.2 and 0.3 units);
// production: 100 units a plant of 200 and 300 plants.
TEST_F(TwoLanesGrossMargin, EveryReaderTakesEachLanesBatchAsItself)
{
    const struct {
        const char *name;
        std::function<PerLane(TwoLanesGrossMargin &)> run;
        PerLane expected;
    } readers[] = {
        {"a run over every batch stores each batch's revenue",
         [](TwoLanesGrossMargin &t) {
             TGMCalc1(*t.state).InKalk(false);
             return t.Stored("Intakt");
         },
         {500000, 700000}},
        {"the display steps to each batch in turn (average mode)",
         [](TwoLanesGrossMargin &t) {
             GMStepping s(*t.state);
             PerLane shown{};
             s.Activate();
             shown[0] = CurrentBatch.HGrupp.trimmed() == u"1" ? CurrentBatch.Intakt : -1;
             s.Next();
             shown[1] = CurrentBatch.HGrupp.trimmed() == u"2" ? CurrentBatch.Intakt : -1;
             return shown;
         },
         {500000, 700000}},
        {"the display books each batch into its lane's house (house mode)",
         [](TwoLanesGrossMargin &t) { return t.BookedInHouseMode(false); },
         {200, 300}},
        {"a step back takes the last batch out of its own house alone",
         [](TwoLanesGrossMargin &t) { return t.BookedInHouseMode(true); },
         {200, 0}},
        {"the chooser's batch of the second lane is the one shown",
         [](TwoLanesGrossMargin &t) {
             GMStepping s(*t.state);
             s.Activate();
             s.Choose(1, t.lanes.Lanes[1].Recnum);
             return PerLane{double(s.KalkPos), CurrentBatch.Intakt};
         },
         {2, 700000}},
        {"planned production per product sums each product's own batch",
         [](TwoLanesGrossMargin &t) {
             TProductPlan(*t.state).RecomputeAll(ProductPlanTable::Utfall);
             PerLane planned{};
             for (std::size_t l = 0; l < 2; ++l)
                 planned[l] = t.plan.Conn()
                                  .queryValue(QStringLiteral("SELECT SUM(PlanKval1) FROM Utfall"
                                                             " WHERE ProduktKod = ?"),
                                              {t.lanes.Lanes[l].IDP})
                                  .toDouble();
             return planned;
         },
         {20000, 30000}},
    };
    for (const auto &r : readers) {
        SCOPED_TRACE(r.name);
        ClearCalcFlag(kAreaPlanDone);
        plan.WriteHeader();
        state = std::make_unique<CalcState>();
        const PerLane got = r.run(*this);
        EXPECT_DOUBLE_EQ(got[0], r.expected[0]);
        EXPECT_DOUBLE_EQ(got[1], r.expected[1]);
    }
    for (const auto &m : messages.Shown())
        ADD_FAILURE() << m.text.toStdString();
}

} // namespace
} // namespace brumeo
