#include "core/db/plandatacheck.h"

#include "tests/core/keyedrowsplan.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

// The check on opening reads every table once for all its checks, and
// refuses (or passes) each plan below with the very words each check gives
// when it reads the plan for itself: the first fault by their order (a value before an
// empty key, before a repeated key, before a row without its owner).
TEST(PlanDataCheckTest, NamesTheFirstFaultAsEachCheckInTurnDoes)
{
    const struct {
        const char *name;
        const char *sql; // run with the relations off
        const char *told;
        bool old = false;
    } cases[] = {
        {"the plan as written", "", ""},
        {"keys with Swedish letters and a numeric text in a number column",
         "INSERT INTO Klt (Rnum, HGrupp, IDK, Namn) VALUES (9, '0', 'ÅROS', 'Ros');"
         "UPDATE Hus SET YtaN = '12,5'",
         ""},
        {"an infinity", "UPDATE Hus SET YtaN = 9e999",
         "Värdet inf i kolumnen YtaN i tabellen Hus är inte ett ändligt tal"},
        {"a fraction in an integer column", "UPDATE Hus SET Watt = 2.5",
         "Värdet 2.5 i kolumnen Watt i tabellen Hus är inte ett heltal"},
        {"a whole real in an integer column", "UPDATE Hus SET Watt = 25.0", ""},
        {"a number beyond its column", "UPDATE Hus SET Nr = 70000 WHERE ID = 'C'",
         "Värdet 70000 i kolumnen Nr i tabellen Hus ryms inte i kolumnen (-32768..32767)"},
        {"a blob in a number column", "UPDATE Hus SET YtaB = x'01'",
         "Värdet x'01' i kolumnen YtaB i tabellen Hus är inte ett tal"},
        {"a blob in a memo", "UPDATE Klt SET Kommentar = x'01'",
         "Värdet x'01' i kolumnen Kommentar i tabellen Klt är inte en text"},
        {"a text too wide and, later, an empty key",
         "UPDATE Hus SET ID = 'ABCD'; UPDATE Klt SET HGrupp = '  ' WHERE IDK = 'TUL'",
         "Värdet 'ABCD' i kolumnen ID i tabellen Hus är längre än de 3 tecken som kolumnen "
         "rymmer"},
        {"an empty key", "UPDATE Klt SET HGrupp = '  ' WHERE IDK = 'TUL'",
         "Kolumnen HGrupp i tabellen Klt är tom på en rad, och den ingår i tabellens nyckel"},
        {"a key repeated past its index and a row without its owner",
         "INSERT INTO Klt (Rnum, HGrupp, IDK, Namn) VALUES (8, '0', 'ÅROS', 'Ros');"
         "INSERT INTO Klt (Rnum, HGrupp, IDK, Namn) VALUES (9, '0', 'åros', 'Ros');"
         "UPDATE Pris SET ProduktKod = 'Q'",
         "Värdena ('0', 'ÅROS') och ('0', 'åros') i kolumnerna HGrupp, IDK i tabellen Klt står "
         "på 2 rader, och kolumnerna är tabellens nyckel (stora och små bokstäver och blanktecken "
         "runt om skiljer inte nycklar åt)"},
        {"a row without its owner", "UPDATE Pris SET ProduktKod = 'Q'",
         "Värdet 'Q' i kolumnen ProduktKod i tabellen Pris (raden med Recnum 1) hör till en rad "
         "i tabellen Produkter som inte finns"},
        {"an owner in another case", "UPDATE Pris SET ProduktKod = 'p'", ""},
        {"a period as earlier versions stored it", "UPDATE Pris SET TmSPeriod = '2011- 10'", "",
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::FixturePlan plan;
        test::AddKeyedRows(plan);
        plan.Conn().executeScript(QStringLiteral("PRAGMA foreign_keys = OFF;")
                                  + QString::fromUtf8(c.sql));
        bool old = !c.old;
        QStringList toBeMade;
        EXPECT_EQ(UnusablePlanRows(plan.Conn(), &old, &toBeMade).toStdString(), c.told);
        EXPECT_EQ(old, c.old);
        EXPECT_EQ(toBeMade, QStringList());
    }
}

// A table of more columns than a call of a function takes (the database's
// limit is 127) is read whole: a fault in its last column is found.
TEST(PlanDataCheckTest, AFaultInTheLastColumnOfAWideTableIsFound)
{
    test::FixturePlan plan;
    test::AddKeyedRows(plan);
    const QString last =
        plan.Conn()
            .queryValue(QStringLiteral("SELECT name FROM pragma_table_info('Omg') "
                                       "WHERE typeof(name) = 'text' ORDER BY cid DESC"
                                       " LIMIT 1"))
            .toString();
    ASSERT_GT(plan.Conn()
                  .queryValue(QStringLiteral("SELECT count(*) FROM pragma_table_info('Omg')"))
                  .toInt(),
              127);
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET \"%1\" = x'01'").arg(last));
    EXPECT_TRUE(UnusablePlanRows(plan.Conn())
                    .contains(QStringLiteral("i kolumnen %1 i tabellen Omg").arg(last)))
        << UnusablePlanRows(plan.Conn()).toStdString();
}

// A plan large enough to be read in shares, the price table (by far the
// largest) cut by ranges of its rows: a fault in its last rows, which a
// share beside the calling thread's reads, or in a small table read beside
// it, is named as the read of the plan as one names it.
TEST(PlanDataCheckTest, AReadInSharesNamesAFaultInAnyShare)
{
    const QString last = QStringLiteral("WHERE Recnum = (SELECT max(Recnum) FROM Pris)");
    const struct {
        const char *name;
        QString sql; // run with the relations off
        const char *told;
    } cases[] = {
        {"the plan as written", {}, ""},
        {"an infinity in the last price", QStringLiteral("UPDATE Pris SET Pris1 = 9e999 ") + last,
         "Värdet inf i kolumnen Pris1 i tabellen Pris är inte ett ändligt tal"},
        {"an empty key in the last price",
         QStringLiteral("UPDATE Pris SET ProduktKod = ' ' ") + last,
         "Kolumnen ProduktKod i tabellen Pris är tom på en rad, och den ingår i tabellens nyckel"},
        {"a last price whose key repeats past the index",
         QStringLiteral(
             "INSERT INTO Pris (ProduktKod, TmSPeriod, Pris1) VALUES ('P ', '2011-005', 1)"),
         "Värdena ('P', '2011-005') och ('P ', '2011-005') i kolumnerna ProduktKod, TmSPeriod i "
         "tabellen Pris står på 2 rader, och kolumnerna är tabellens nyckel (stora och små "
         "bokstäver och blanktecken runt om skiljer inte nycklar åt)"},
        {"a fraction in a house beside it",
         QStringLiteral("UPDATE Hus SET Watt = 2.5 WHERE ID = 'C'"),
         "Värdet 2.5 i kolumnen Watt i tabellen Hus är inte ett heltal"},
        {"a blob in the batch", QStringLiteral("UPDATE Omg SET Kommentar = x'01'"),
         "Värdet x'01' i kolumnen Kommentar i tabellen Omg är inte en text"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::FixturePlan plan;
        test::AddKeyedRows(plan);
        // 300 prices more, one a week from 2012 on.
        plan.Conn().execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299) "
            "INSERT INTO Pris (ProduktKod, TmSPeriod, Pris1) "
            "SELECT 'P', printf('%04d-%03d', 2012 + i / 50, i % 50 + 1), 1 FROM n"));
        plan.Conn().executeScript(QStringLiteral("PRAGMA foreign_keys = OFF;") + c.sql);
        const QString asOne = UnusablePlanRows(plan.Conn(), nullptr, nullptr, {.Shares = 1});
        EXPECT_EQ(asOne.toStdString(), c.told);
        EXPECT_EQ(UnusablePlanRows(plan.Conn(), nullptr, nullptr, {.Shares = 3, .RowsToShare = 100})
                      .toStdString(),
                  asOne.toStdString());
    }
}

} // namespace
} // namespace brumeo
