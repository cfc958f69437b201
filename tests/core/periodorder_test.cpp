// Stored times against a period: an empty, blank or Null time stands in no
// order to any period, a real time compares as text, and the condition for
// SQL answers every case as the function in memory does.

#include "core/time/periodorder.h"

#include "platform/db/connection.h"

#include <QVariant>

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using Order = PeriodOrder;

struct OrderCase {
    QVariant time; // Null: a Null column
    Order order;
    const char *bound;
    bool holds;
};

TEST(PeriodOrderTest, EmptyTimesLieNowhereAndTheSqlConditionAgrees)
{
    const QVariant null;
    const QString empty = QStringLiteral("");
    const QString blank = QStringLiteral("        ");
    const QString before = QStringLiteral("2011-004");
    const QString at = QStringLiteral("2011-005");
    const QString after = QStringLiteral("2011-006");
    const OrderCase cases[] = {
        // No time is before, at or after any period, an empty bound included.
        {empty, Order::Before, "2011-005", false},
        {empty, Order::AtOrBefore, "2011-005", false},
        {empty, Order::After, "", false},
        {empty, Order::AtOrAfter, "", false},
        {blank, Order::Before, "2011-005", false},
        {blank, Order::AtOrBefore, "2011-005", false},
        {null, Order::Before, "2011-005", false},
        {null, Order::AtOrBefore, "2011-005", false},
        {null, Order::After, "", false},
        // Real times in text order.
        {before, Order::Before, "2011-005", true},
        {at, Order::Before, "2011-005", false},
        {at, Order::AtOrBefore, "2011-005", true},
        {after, Order::AtOrBefore, "2011-005", false},
        {after, Order::After, "2011-005", true},
        {at, Order::After, "2011-005", false},
        {at, Order::AtOrAfter, "2011-005", true},
        {before, Order::AtOrAfter, "2011-005", false},
        // Across a new year, and against an empty bound, which lies before
        // every period.
        {QStringLiteral("2026-053"), Order::Before, "2027-001", true},
        {before, Order::After, "", true},
        {before, Order::Before, "", false},
    };

    Connection conn;
    conn.open(QStringLiteral(":memory:"), Connection::OpenMode::Create);
    conn.execute(QStringLiteral("CREATE TABLE T (TmSStart CHAR(8) COLLATE NOCASE)"));
    for (const OrderCase &c : cases) {
        const QString bound = QString::fromLatin1(c.bound);
        SCOPED_TRACE(((c.time.isNull() ? QStringLiteral("Null") : c.time.toString()) + " "
                      + PeriodTimeSql(u"TmSStart", c.order) + " " + bound)
                         .toStdString());
        EXPECT_EQ(PeriodTimeIs(c.time.toString(), c.order, bound), c.holds);

        conn.execute(QStringLiteral("DELETE FROM T"));
        conn.execute(QStringLiteral("INSERT INTO T (TmSStart) VALUES (?)"), {c.time});
        const int rows = conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM T WHERE ")
                                             + PeriodTimeSql(u"TmSStart", c.order),
                                         {bound})
                             .toInt();
        EXPECT_EQ(rows == 1, c.holds);
    }
}

} // namespace
} // namespace brumeo
