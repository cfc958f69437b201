#pragma once

#include "tests/support/fixtureplan.h"

namespace brumeo::test {

// A plan with rows under keys of every kind that the checks of a plan's
// keys look at: the houses A, B and C (numbers 1 to 3), the crops ROS and
// TUL of house group "0" with a batch of ROS, and the product P with a
// price in week 5 of 2011.
inline void AddKeyedRows(FixturePlan &Plan)
{
    Plan.AddTimeAxis(2011, 1, 20);
    for (const char *id : {"A", "B", "C"})
        Plan.AddHouse({.ID = QString::fromLatin1(id)});
    Plan.AddCrop({.IDK = QStringLiteral("ROS")});
    Plan.AddCrop({.IDK = QStringLiteral("TUL")});
    Plan.AddBatch({.IDK = QStringLiteral("ROS"),
                   .TmSStart = QStringLiteral("2011-002"),
                   .TmSSlut = QStringLiteral("2011-010")});
    Plan.AddProduct(QStringLiteral("P"));
    Plan.AddPrice(QStringLiteral("P"), QStringLiteral("2011-005"), 10);
}

} // namespace brumeo::test
