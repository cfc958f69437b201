/*
 * Checks TSQLTable on its own. Each test names a table, adds columns through AddFieldString or
 * AddField, then compares the results: the column definition and name list, the CREATE and INSERT
 * heads, the primary key, and the cuts made to long names, long types and too many columns.
 */
#include "core/db/tabledefinition.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace brumeo {
namespace {

TEST(SQLTable, ColumnTextsFromFieldString)
{
    // Each case gives the text passed to AddFieldString, the FieldDefinition it must yield and the
    // FieldNameList expected from it.
    struct Case {
        const char *fields;
        const char *definition;
        const char *names;
    };
    const Case cases[] = {
        {"Recnum COUNTER,W INTEGER NOT NULL,TmSW CHAR (8)",
         "Recnum COUNTER,W INTEGER NOT NULL,TmSW CHAR (8)", "Recnum,W,TmSW"},
        // A blank after the comma gives an empty name; the column text is unchanged.
        {"A INTEGER, B FLOAT", "A INTEGER, B FLOAT", "A,"},
        // A trailing comma adds a column with an empty name and type.
        {"A INTEGER,", "A INTEGER, ", "A,"},
    };
    for (const Case &c : cases) {
        TSQLTable t;
        t.SetName("T");
        t.AddFieldString(c.fields);
        EXPECT_EQ(t.FieldDefinition(), c.definition) << c.fields;
        EXPECT_EQ(t.FieldNameList(), c.names) << c.fields;
    }
}

TEST(SQLTable, CreateAndInsertHeads)
{
    TSQLTable withCounter;
    withCounter.SetName("Hus");
    withCounter.AddField("Recnum", "COUNTER");
    withCounter.AddField("Nr", "SMALLINT", true, false);
    withCounter.AddField("ID", "CHAR (3)");
    EXPECT_EQ(withCounter.CreateStatement(),
              "CREATE TABLE Hus(Recnum COUNTER,Nr SMALLINT NOT NULL,ID CHAR (3))");
    // Recnum, declared COUNTER, is left out of the INSERT head, so only Nr and ID are listed.
    EXPECT_EQ(withCounter.InsertStatement(), "INSERT INTO Hus(Nr,ID) VALUES (");
    EXPECT_EQ(withCounter.PrimKey(), "Nr");
    // The head is built once: later columns do not change it.
    const QString *first = &withCounter.InsertStatement();
    withCounter.AddField("Namn", "CHAR (8)");
    EXPECT_EQ(&withCounter.InsertStatement(), first);
    EXPECT_EQ(withCounter.InsertStatement(), "INSERT INTO Hus(Nr,ID) VALUES (");

    TSQLTable noCounter;
    noCounter.SetName("X");
    noCounter.AddField("Nr", "INTEGER", false, true);
    noCounter.AddField("Recnum", "INTEGER", true, true);
    EXPECT_EQ(noCounter.InsertStatement(), "INSERT INTO X(Nr,Recnum) VALUES (");
    EXPECT_EQ(noCounter.PrimKey(), "Nr,Recnum");
}

TEST(SQLTable, LimitsCutNamesAndColumns)
{
    TSQLTable t;
    t.SetName("AVeryLongTableNameIndeed");
    // The 24-character name keeps only its first 16 characters.
    EXPECT_EQ(t.TableName(), "AVeryLongTableNa");
    t.AddField("ColumnNameLongerThan16", QString(50, 'X'));
    // Column names are cut to 16 characters as well, and data types to 40: the 50 X's become 40.
    EXPECT_EQ(t.Fields()[0].Name.size(), 16);
    EXPECT_EQ(t.Fields()[0].DataType.size(), 40);
    // With the first column this makes 256; one more throws std::out_of_range.
    for (int i = 1; i < 256; ++i)
        t.AddField(QString("C%1").arg(i), "INTEGER");
    EXPECT_THROW(t.AddField("C256", "INTEGER"), std::out_of_range);
}

} // namespace
} // namespace brumeo
