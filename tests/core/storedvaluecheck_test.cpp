#include "core/db/storedvaluecheck.h"

#include "tests/support/fixtureplan.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace brumeo {
namespace {

// The check on opening a plan reads no byte of a long memo (a memo of
// hundreds of megabytes would otherwise be read whole before the plan
// opens), and still finds a value of another kind in a memo column.
TEST(StoredValueCheckTest, ALongMemoIsNotRead)
{
    test::FixturePlan plan;
    plan.AddCrop({.IDK = QStringLiteral("ROS")});
    plan.Conn().execute(
        QStringLiteral("UPDATE Klt SET Kommentar = printf('%.*c', 3145728, 'x')"));
    sqlite3_int64 before = 0;
    sqlite3_int64 peak = 0;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &before, &peak, 1);
    EXPECT_EQ(UnusableStoredValue(plan.Conn()), QString());
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &before, &peak, 0);
    EXPECT_LT(peak - before, 1 << 20) << "the memo was read";

    plan.Conn().execute(QStringLiteral("UPDATE Klt SET Kommentar = x'01'"));
    EXPECT_EQ(UnusableStoredValue(plan.Conn()),
              QStringLiteral("Värdet x'01' i kolumnen Kommentar i tabellen Klt är inte en text"));
}

} // namespace
} // namespace brumeo
