#include "core/db/storedvaluecheck.h"

#include "core/db/batchtimeguard.h"
#include "core/db/plandatacheck.h"
#include "tests/core/keyedrowsplan.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace brumeo {
namespace {

// The check on opening a plan reads no byte of a long memo (a memo of
// hundreds of megabytes would otherwise be read whole before the plan
// opens), neither in its read of every table nor in the check of values,
// and still finds a value of another kind in a memo column.
TEST(StoredValueCheckTest, ALongMemoIsNotRead)
{
    test::FixturePlan plan;
    plan.AddCrop({.IDK = QStringLiteral("ROS")});
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET Kommentar = printf('%.*c', 3145728, 'x')"));
    sqlite3_int64 before = 0;
    sqlite3_int64 peak = 0;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &before, &peak, 1);
    EXPECT_EQ(UnusablePlanRows(plan.Conn()), QString());
    EXPECT_EQ(UnusableStoredValue(plan.Conn()), QString());
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &before, &peak, 0);
    EXPECT_LT(peak - before, 1 << 20) << "the memo was read";

    plan.Conn().execute(QStringLiteral("UPDATE Klt SET Kommentar = x'01'"));
    EXPECT_EQ(UnusableStoredValue(plan.Conn()),
              QStringLiteral("Värdet x'01' i kolumnen Kommentar i tabellen Klt är inte en text"));
}

// Texts the program cannot use are refused on opening as the other
// unusable values are, naming table, column and value: a period text not
// of the program's form, a text wider than its column, a NUL or another
// control character. Blank periods, a text at its column's width, and a tab
// or a code 128..159, which earlier versions stored (nothing stores them
// now), are usable.
TEST(StoredValueCheckTest, TextsTheProgramCannotUseAreNamed)
{
    const struct Case {
        const char *name;
        const char *set; // on the one row of each table
        const char *told;
    } cases[] = {
        {"a period without its dash", "UPDATE Omg SET TmSStart = '201101'",
         "Värdet '201101' i kolumnen TmSStart i tabellen Omg är ingen period av formen ÅÅÅÅ-PPP"},
        {"a period number beyond a year", "UPDATE Omg SET TmSSlut = '2011-400'",
         "Värdet '2011-400' i kolumnen TmSSlut i tabellen Omg är ingen period av formen ÅÅÅÅ-PPP"},
        {"a week of one digit", "UPDATE UtvTidRad SET TmSTPkt = '2019-6'",
         "Värdet '2019-6' i kolumnen TmSTPkt i tabellen UtvTidRad är ingen period av formen "
         "ÅÅÅÅ-VV"},
        {"a short period", "UPDATE Omg SET TmSSdel1 = '11a12'",
         "Värdet '11a12' i kolumnen TmSSdel1 i tabellen Omg är ingen period av formen ÅÅPPP"},
        {"a text wider than its column", "UPDATE Hus SET ID = 'ABCD'",
         "Värdet 'ABCD' i kolumnen ID i tabellen Hus är längre än de 3 tecken som kolumnen "
         "rymmer"},
        {"a NUL in a name", "UPDATE Klt SET Namn = CAST(x'526F7300736F72' AS TEXT)",
         "Värdet 'Ros?sor' i kolumnen Namn i tabellen Klt har ett styrtecken (kod 0)"},
        {"a control character in a name", "UPDATE Hus SET Namn = 'Norr' || char(27)",
         "Värdet 'Norr?' i kolumnen Namn i tabellen Hus har ett styrtecken (kod 27)"},
        {"a blob in a text column", "UPDATE Hus SET Namn = x'01'",
         "Värdet x'01' i kolumnen Namn i tabellen Hus är inte en text"},
        {"usable texts",
         "UPDATE Omg SET TmSStart = '        ', TmSSlut = NULL, Kommentar = 'två' || char(10) ||"
         " 'rader'; UPDATE Hus SET ID = 'ÅÄÖ', Namn = 'Nor' || char(9) || 'ra' || char(133);"
         " UPDATE Klt SET Namn = x''",
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::FixturePlan plan;
        plan.AddHouse({.ID = QStringLiteral("A")});
        plan.AddCrop({.IDK = QStringLiteral("ROS")});
        plan.AddBatch({.IDK = QStringLiteral("ROS"),
                       .TmSStart = QStringLiteral("2011-010"),
                       .TmSSlut = QStringLiteral("2011-020")});
        plan.Insert(QStringLiteral("UtvTid"),
                    {{"HGrupp", QStringLiteral("0")}, {"IDK", QStringLiteral("ROS")}});
        plan.Insert(QStringLiteral("UtvTidRad"), {{"HGrupp", QStringLiteral("0")},
                                                  {"IDK", QStringLiteral("ROS")},
                                                  {"TmSTPkt", QStringLiteral("2019-06")}});
        ASSERT_EQ(UnusableStoredValue(plan.Conn()), QString());
        for (const QString &statement : QString::fromUtf8(c.set).split(QLatin1Char(';')))
            plan.Conn().execute(statement);
        EXPECT_EQ(UnusableStoredValue(plan.Conn()), QString::fromUtf8(c.told));
    }
}

// Period texts in price, rate and batch rows as earlier versions stored
// them (read then as the period they name) are not refused but told, to
// be mended; a text that no version read as a period is still refused.
TEST(StoredValueCheckTest, PeriodTextsOfEarlierVersionsAreToldNotRefused)
{
    const struct Case {
        const char *name;
        const char *set;
        bool old;
        const char *told;
    } cases[] = {
        {"none", "", false, ""},
        {"a price", "UPDATE Pris SET TmSPeriod = '2011- 10'", true, ""},
        {"a rate", "INSERT INTO EAPris (TmSPeriod) VALUES ('2011-+10')", true, ""},
        {"a batch row", "UPDATE Omg SET TmSStart = ' 2011- 10 '", true, ""},
        {"a negative period", "UPDATE Pris SET TmSPeriod = '2011--10'", false,
         "Värdet '2011--10' i kolumnen TmSPeriod i tabellen Pris är ingen period av formen "
         "ÅÅÅÅ-PPP"},
        {"a week column keeps its one form", "UPDATE UtvTidRad SET TmSTPkt = '2019- 6'", false,
         "Värdet '2019- 6' i kolumnen TmSTPkt i tabellen UtvTidRad är ingen period av formen "
         "ÅÅÅÅ-VV"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::FixturePlan plan;
        test::AddKeyedRows(plan);
        plan.Insert(QStringLiteral("UtvTid"),
                    {{"HGrupp", QStringLiteral("0")}, {"IDK", QStringLiteral("ROS")}});
        plan.Insert(QStringLiteral("UtvTidRad"), {{"HGrupp", QStringLiteral("0")},
                                                  {"IDK", QStringLiteral("ROS")},
                                                  {"TmSTPkt", QStringLiteral("2019-06")}});
        if (*c.set) {
            const BatchesAsTheyStand earlier; // as an earlier version stored it
            plan.Conn().execute(QString::fromLatin1(c.set));
        }
        bool old = !c.old;
        EXPECT_EQ(UnusableStoredValue(plan.Conn(), &old).toStdString(), c.told);
        EXPECT_EQ(old, c.old);
    }
}

} // namespace
} // namespace brumeo
