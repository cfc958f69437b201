#pragma once

// Two lanes that number their batches each on its own, as plans may hold
// them, on a plan with house group "0" (every lane) current:
//   lane "1": house A of 500 m², its crop K, and its batch "a1" of order 1:
//             0.2 units in house A, selling product PA at 5;
//   lane "2": house B of 800 m², its crop K, and its batch "b1" of order 1:
//             0.3 units in house B, selling product PB at 7.
// Both batches run from week 10 to week 20 of 2011. Crop K is a greenhouse
// vegetable (1000 m² a unit) chosen in both lanes, of two work rows of two
// hours on area type 1, the second harvesting all of the batch in week 19
// (100 units a plant). The header holds the heating and occupancy figures
// the gross-margin engine divides by.
// A plan without a time axis gets 200 weeks from 2011-001, the plan
// starting at week 1; a plan's own weekly axis must cover 2011 from week 1
// and start its plan at week 10 at the latest, so that both batches start
// within the plan.
//
//   test::FixturePlan plan;
//   const test::TwoLanesSharingAnOrder lanes(plan);
//   DataModule3->ReadAccessData();

#include "tests/support/fixtureplan.h"

#include <QString>

#include <array>

namespace brumeo::test {

struct TwoLanesSharingAnOrder {
    struct Lane {
        QString HGrupp;
        QString House; // the lane's house (its ID)
        double YtaN = 0;
        QString ID;    // the batch's identifier
        QString IDP;   // the batch's product
        double Price = 0;
        double Antal = 0;
        int HouseNr = 0;
        int Recnum = 0; // the batch's row
    };

    explicit TwoLanesSharingAnOrder(FixturePlan &Plan);

    // A stored column of Omg of each lane's batch, read by its row.
    std::array<double, 2> Stored(FixturePlan &Plan, const char *Column) const;

    std::array<Lane, 2> Lanes{{{QStringLiteral("1"), QStringLiteral("A"), 500,
                                QStringLiteral("a1"), QStringLiteral("PA"), 5, 0.2},
                               {QStringLiteral("2"), QStringLiteral("B"), 800,
                                QStringLiteral("b1"), QStringLiteral("PB"), 7, 0.3}}};
};

} // namespace brumeo::test
