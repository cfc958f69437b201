#include "core/db/uniquekeycheck.h"

#include "core/db/foreignkeycheck.h"
#include "core/db/cropcodetaken.h"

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
         "Värdena ('0', 'TUL') och ('0', 'tul') i kolumnerna HGrupp, IDK i tabellen Klt står på "
         "2 rader, och kolumnerna är tabellens nyckel (stora och små bokstäver och blanktecken "
         "runt om skiljer inte nycklar åt)",
         "Tabellen Klt saknar sitt unika index Index1_Klt över HGrupp, IDK"},
        {"a crop twice past its index, with a blank after its code",
         "INSERT INTO Klt (Rnum, HGrupp, IDK, Namn) VALUES (9, '0', 'ROS ', 'Ros')",
         "Värdena ('0', 'ROS') och ('0', 'ROS ') i kolumnerna HGrupp, IDK i tabellen Klt står "
         "på 2 rader, och kolumnerna är tabellens nyckel (stora och små bokstäver och blanktecken "
         "runt om skiljer inte nycklar åt)",
         ""},
        {"a crop twice past its index, with a no-break space before its code",
         "INSERT INTO Klt (Rnum, HGrupp, IDK, Namn) VALUES (9, '0', char(160) || 'tul', 'Tulpan')",
         "Värdena ('0', 'TUL') och ('0', '\u00a0tul') i kolumnerna HGrupp, IDK i tabellen Klt "
         "står på 2 rader, och kolumnerna är tabellens nyckel (stora och små bokstäver och "
         "blanktecken runt om skiljer inte nycklar åt)",
         ""},
        // The index's NOCASE folds A-Z alone; the program folds Å, Ä and Ö
        // too, so each pair below is one key to it.
        {"crops ÅROS and åros past the index",
         "INSERT INTO Klt (Rnum, HGrupp, IDK, Namn) VALUES (8, '0', 'ÅROS', 'Ros');"
         "INSERT INTO Klt (Rnum, HGrupp, IDK, Namn) VALUES (9, '0', 'åros', 'Ros')",
         "Värdena ('0', 'ÅROS') och ('0', 'åros') i kolumnerna HGrupp, IDK i tabellen Klt står "
         "på 2 rader, och kolumnerna är tabellens nyckel (stora och små bokstäver och blanktecken "
         "runt om skiljer inte nycklar åt)",
         ""},
        {"house groups Ä1 and ä1 past the index",
         "INSERT INTO HusGrupp (ID, Namn) VALUES ('Ä1', 'Ett');"
         "INSERT INTO HusGrupp (ID, Namn) VALUES ('ä1', 'Ett')",
         "Värdena 'Ä1' och 'ä1' i kolumnen ID i tabellen HusGrupp står på 2 rader, och kolumnen "
         "är tabellens nyckel (stora och små bokstäver och blanktecken runt om skiljer inte "
         "nycklar åt)",
         ""},
        {"products ÖRT and ört past the index",
         "INSERT INTO Produkter (ProduktKod) VALUES ('ÖRT');"
         "INSERT INTO Produkter (ProduktKod) VALUES ('ört')",
         "Värdena 'ÖRT' och 'ört' i kolumnen ProduktKod i tabellen Produkter står på 2 rader, "
         "och kolumnen är tabellens nyckel (stora och små bokstäver och blanktecken runt om "
         "skiljer inte nycklar åt)",
         ""},
        // Houses are found by their codes too, which no index keeps apart.
        {"houses Ä1 and ä1",
         "UPDATE Hus SET ID = 'Ä1' WHERE Nr = 1; UPDATE Hus SET ID = 'ä1' WHERE Nr = 3",
         "Värdena 'Ä1' och 'ä1' i kolumnen ID i tabellen Hus står på 2 rader, och kolumnen är "
         "husens kod (stora och små bokstäver och blanktecken runt om skiljer inte nycklar åt)",
         ""},
        {"two houses of one code", "UPDATE Hus SET ID = 'A' WHERE Nr = 2",
         "Värdet 'A' i kolumnen ID i tabellen Hus står på 2 rader, och kolumnen är husens kod", ""},
        {"houses without a code", "UPDATE Hus SET ID = NULL WHERE Nr = 1; "
                                  "UPDATE Hus SET ID = ' ' WHERE Nr > 1", "", ""},
        {"Swedish letters that are different keys",
         "INSERT INTO Klt (Rnum, HGrupp, IDK, Namn) VALUES (8, '0', 'ÅROS', 'Ros');"
         "INSERT INTO Klt (Rnum, HGrupp, IDK, Namn) VALUES (9, '0', 'ÄROS', 'Ros');"
         "INSERT INTO Klt (Rnum, HGrupp, IDK, Namn) VALUES (10, 'ö', 'ÖROS', 'Ros')",
         "", ""},
        {"a price index of another collation lets the case through",
         "DROP INDEX Index1_Pris;"
         "CREATE UNIQUE INDEX Index1_Pris ON Pris (ProduktKod COLLATE BINARY, TmSPeriod);"
         "INSERT INTO Pris (ProduktKod, TmSPeriod) VALUES ('p', '2011-005')",
         "Värdena ('P', '2011-005') och ('p', '2011-005') i kolumnerna ProduktKod, TmSPeriod i "
         "tabellen Pris står på 2 rader, och kolumnerna är tabellens nyckel (stora och små "
         "bokstäver och blanktecken runt om skiljer inte nycklar åt)",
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
        plan.Conn().executeScript(QString::fromUtf8(c.sql));
        EXPECT_EQ(RepeatedKeyValue(plan.Conn()).toStdString(), c.repeated);
        QStringList toBeMade;
        EXPECT_EQ(KeyWithoutItsIndex(plan.Conn(), &toBeMade), QString::fromUtf8(c.index));
        EXPECT_EQ(toBeMade, c.toBeMade);
    }
}

// A row that belongs to a row of another table that is not there (a batch
// or a work row of a crop the plan lacks, a price of a product it lacks),
// written by a program that did not hold the database to its relations,
// is named with its table, Recnum, the relation's values and the table
// they name. A row whose relation is empty belongs to none.
TEST(ForeignKeyCheckTest, RowsWithoutTheirOwnerAreNamed)
{
    const struct {
        const char *name;
        const char *sql; // run with the relations off
        const char *told;
    } cases[] = {
        {"the plan as written", "", ""},
        {"a batch of a crop not there", "UPDATE Omg SET IDK = 'TOMAT'",
         "Värdena '0', 'TOMAT' i kolumnerna HGrupp, IDK i tabellen Omg (raden med Recnum 1) hör "
         "till en rad i tabellen Klt som inte finns"},
        {"a batch of a crop in another house group", "UPDATE Omg SET HGrupp = '2'",
         "Värdena '2', 'ROS' i kolumnerna HGrupp, IDK i tabellen Omg (raden med Recnum 1) hör "
         "till en rad i tabellen Klt som inte finns"},
        {"a work row of a crop not there",
         "INSERT INTO ArbRad (HGrupp, IDK, RadNr) VALUES ('0', 'GURKA', 1)",
         "Värdena '0', 'GURKA' i kolumnerna HGrupp, IDK i tabellen ArbRad (raden med Recnum 1) "
         "hör till en rad i tabellen Klt som inte finns"},
        {"a crop gone under its batch", "DELETE FROM Klt WHERE IDK = 'ROS'",
         "Värdena '0', 'ROS' i kolumnerna HGrupp, IDK i tabellen Omg (raden med Recnum 1) hör "
         "till en rad i tabellen Klt som inte finns"},
        {"a price of a product not there", "UPDATE Pris SET ProduktKod = 'Q'",
         "Värdet 'Q' i kolumnen ProduktKod i tabellen Pris (raden med Recnum 1) hör till en rad "
         "i tabellen Produkter som inte finns"},
        {"the relation's case of A-Z", "UPDATE Omg SET IDK = 'ros'", ""},
        {"a work row without a house group",
         "INSERT INTO ArbRad (HGrupp, IDK, RadNr) VALUES (NULL, 'GURKA', 1)", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::FixturePlan plan;
        test::AddKeyedRows(plan);
        plan.Conn().executeScript(QStringLiteral("PRAGMA foreign_keys = OFF;")
                                  + QString::fromLatin1(c.sql));
        EXPECT_EQ(RowWithoutItsOwner(plan.Conn()).toStdString(), c.told);
    }
}

// A crop code is taken in its group as the check on opening compares keys:
// the Swedish letters in another case and blanks around it count as the
// same code, another group's crop and the crop's own row do not.
TEST(CropCodeTakenTest, ComparesAsTheCheckOnOpeningDoes)
{
    test::FixturePlan plan;
    test::AddKeyedRows(plan);
    Connection &conn = plan.Conn();
    conn.execute(QStringLiteral("INSERT INTO Klt (HGrupp, IDK, Namn) VALUES ('0', 'ÅROS', 'Rosor')"));
    const QVariant own = conn.queryValue(QStringLiteral("SELECT Recnum FROM Klt WHERE IDK = 'ÅROS'"));
    EXPECT_TRUE(CropCodeTaken(conn, QStringLiteral("0"), QStringLiteral("åros")));
    EXPECT_TRUE(CropCodeTaken(conn, QStringLiteral(" 0"), QStringLiteral(" Åros ")));
    EXPECT_TRUE(CropCodeTaken(conn, QStringLiteral("0"), QStringLiteral("ros")));
    EXPECT_FALSE(CropCodeTaken(conn, QStringLiteral("1"), QStringLiteral("åros")));
    EXPECT_FALSE(CropCodeTaken(conn, QStringLiteral("0"), QStringLiteral("åros"), own));
    EXPECT_FALSE(CropCodeTaken(conn, QStringLiteral("0"), QStringLiteral("ÄROS")));
}

} // namespace
} // namespace brumeo
