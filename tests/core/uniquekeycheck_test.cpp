#include "core/db/uniquekeycheck.h"

#include "tests/core/keyedrowsplan.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

// A plan whose tables another program rebuilt, or whose indexes it
// dropped or replaced, is refused: a key that repeats as the program
// compares keys (blanks around a text and its case do not count) is named
// with its table, columns and value, then a table whose key no unique
// index keeps, or whose rows no counter numbers. The two indexes the
// upgrade of an older plan makes are listed to be made instead. A plan as
// the program writes it passes.
TEST(UniqueKeyCheckTest, RepeatedKeysAndMissingIndexesAreNamed)
{
    const struct {
        const char *name;
        const char *sql;
        const char *repeated; // empty: no key repeats
        const char *index;    // empty: every key is kept
        QStringList toBeMade = {};
    } cases[] = {
        {"the plan as written", "", "", ""},
        {"a house table copied without its keys, a house added again",
         "PRAGMA foreign_keys = OFF; CREATE TABLE tmp AS SELECT * FROM Hus; DROP TABLE Hus;"
         "CREATE TABLE Hus AS SELECT * FROM tmp; DROP TABLE tmp;"
         "INSERT INTO Hus SELECT * FROM Hus WHERE Nr = 3",
         "Värdet 3 i kolumnen Nr i tabellen Hus står på 2 rader, och kolumnen är tabellens nyckel",
         "Tabellen Hus saknar sin unika radräknare Recnum"},
        {"a crop twice, in another case, its index dropped",
         "DROP INDEX Index1_Klt; INSERT INTO Klt (Rnum, HGrupp, IDK, Namn) "
         "VALUES (9, '0', 'tul', 'Tulpan')",
         "Värdena '0', 'TUL' i kolumnerna HGrupp, IDK i tabellen Klt står på 2 rader, och "
         "kolumnerna är tabellens nyckel",
         "Tabellen Klt saknar sitt unika index Index1_Klt över HGrupp, IDK"},
        {"a crop twice past its index, with a blank after its code",
         "INSERT INTO Klt (Rnum, HGrupp, IDK, Namn) VALUES (9, '0', 'ROS ', 'Ros')",
         "Värdena '0', 'ROS' i kolumnerna HGrupp, IDK i tabellen Klt står på 2 rader, och "
         "kolumnerna är tabellens nyckel",
         ""},
        {"a crop twice past its index, with a no-break space before its code",
         "INSERT INTO Klt (Rnum, HGrupp, IDK, Namn) VALUES (9, '0', char(160) || 'tul', 'Tulpan')",
         "Värdena '0', 'TUL' i kolumnerna HGrupp, IDK i tabellen Klt står på 2 rader, och "
         "kolumnerna är tabellens nyckel",
         ""},
        {"a price index of another collation lets the case through",
         "DROP INDEX Index1_Pris;"
         "CREATE UNIQUE INDEX Index1_Pris ON Pris (ProduktKod COLLATE BINARY, TmSPeriod);"
         "INSERT INTO Pris (ProduktKod, TmSPeriod) VALUES ('p', '2011-005')",
         "Värdena 'P', '2011-005' i kolumnerna ProduktKod, TmSPeriod i tabellen Pris står på 2 "
         "rader, och kolumnerna är tabellens nyckel",
         ""},
        {"an index that does not keep the key unique",
         "DROP INDEX Index1_Pris; CREATE INDEX Index1_Pris ON Pris (ProduktKod, TmSPeriod)", "",
         "Tabellen Pris saknar sitt unika index Index1_Pris över ProduktKod, TmSPeriod"},
        {"an index that keeps only some rows unique",
         "DROP INDEX Index1_Hus; CREATE UNIQUE INDEX Index1_Hus ON Hus (Nr) WHERE Nr > 1", "",
         "Tabellen Hus saknar sitt unika index Index1_Hus över Nr"},
        {"another unique index over the key keeps it",
         "DROP INDEX Index1_Hus; CREATE UNIQUE INDEX HusNummer ON Hus (Nr)", "", ""},
        {"the indexes the upgrade makes",
         "DROP INDEX Index1_Omg; DROP INDEX Index1_UtvTidRad",
         "",
         "",
         {QStringLiteral("Index1_Omg"), QStringLiteral("Index1_UtvTidRad")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::FixturePlan plan;
        test::AddKeyedRows(plan);
        plan.Conn().executeScript(QString::fromLatin1(c.sql));
        EXPECT_EQ(RepeatedKeyValue(plan.Conn()), QString::fromUtf8(c.repeated));
        QStringList toBeMade;
        EXPECT_EQ(KeyWithoutItsIndex(plan.Conn(), &toBeMade), QString::fromUtf8(c.index));
        EXPECT_EQ(toBeMade, c.toBeMade);
    }
}

} // namespace
} // namespace brumeo
