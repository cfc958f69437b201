#include "shell/planfiles.h"

#include "tests/support/fixtureplan.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

// Opening a plan whose database has a crop without a house group in its
// key refuses the plan, as other unusable values do.
TEST(EmptyKeyOpenTest, APlanWithAnEmptyKeyColumnIsNotOpened)
{
    test::FixturePlan plan;
    plan.AddTimeAxis(2011, 1, 20);
    plan.AddCrop({.IDK = QStringLiteral("ROS")});
    EXPECT_EQ(CheckPlanDatabase(plan.DatabasePath()), QString());
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET HGrupp = NULL"));
    EXPECT_EQ(CheckPlanDatabase(plan.DatabasePath()),
              QStringLiteral("Plandatabasen %1 öppnas inte: kolumnen HGrupp i tabellen Klt är tom "
                             "på en rad, och den ingår i tabellens nyckel.")
                  .arg(plan.DatabasePath()));
}

} // namespace
} // namespace brumeo
