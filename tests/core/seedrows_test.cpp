/*
 * Tests how TDataModule2 fills its seed tables. Kontoplan and Utskrifter are read from
 * semicolon-separated files that WriteFile stores in code page 1252, and ArbMom is filled from
 * lists in two languages. Price and outcome rows are written one at a time. The Write methods
 * return how many rows they stored. A rejected line does not stop the read; it is reported in one
 * message, which ScriptedMessages collects so the tests can count it. SetUp creates only the three
 * tables most tests need; a test that writes other tables creates them itself.
 */
#include "core/db/schemamodule.h"
#include "core/planfile/fileerror.h"
#include "platform/db/connection.h"
#include "platform/text/codepage.h"
#include "tests/support/dbrows.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <QFile>

namespace brumeo {
namespace {

class SeedRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn.open(dir.file("plan.mdb"), Connection::OpenMode::Create);
        schema = std::make_unique<TDataModule2>(conn);
        schema->CreateTableKpl();
        schema->CreateTableUtsk();
        schema->CreateTableArbMom();
    }
    void WriteFile(const QString &name, const QString &text)
    {
        QFile f(dir.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The seed files are read as code page 1252, so the test files must hold å, ä and ö in
        // that encoding to match what is installed.
        f.write(ToCp1252(text));
    }
    QStringList Rows(const QString &sql) { return test::ColumnTexts(conn, sql); }
    test::TempDir dir;
    Connection conn;
    std::unique_ptr<TDataModule2> schema;
    test::ScriptedMessages messages;
};

TEST_F(SeedRows, ChartOfAccountsFollowsTheFieldRules)
{
    WriteFile("PLANRUBS.csv",
              "1;Försäljning;3010;25;1;J;J;J;J;J;J;\r\n"
              "2;Bönder's gödsel;4040;25;1;J;J;J;J;J;J\r\n" // no ";" after the last flag
              "3;Trasig;4050;x;1;N;N;N;N;N;N;\r\n"          // a number that is not one
              "4;Dubblett;3010;0;0;N;N;N;N;N;N;\r\n"        // an account that exists
              "5;Ett namn längre än kolumnens 28;4060;0;0;N;N;N;N;N;N;\r\n"
              "6;Lång kod;406012345;0;0;N;N;N;N;N;N;\r\n"); // texts a plan could not open with
    EXPECT_EQ(schema->WriteKontoplan(dir.path()), 2);
    EXPECT_EQ(
        Rows("SELECT Konto||'|'||Namn||'|'||RadNr||'|'||MomsRegel||'|'||KreditTid||'|'||"
             "Inbetalning||Sarkost||MedILbud||VisaILbud||MedIRbud||VisaIRbud||'|'||IB||'|'||UB "
             "FROM Kontoplan ORDER BY Konto"),
        (QStringList{"3010|Försäljning|1|25|1|111111|0.0|0.0",
                     "4040|Bönder's gödsel|2|25|1|111110|0.0|0.0"}));
    ASSERT_EQ(messages.Count(), 1);
    // The single message names every rejected line, in file order.
    EXPECT_TRUE(messages.Last().text.contains("3, 4, 5, 6"));
}

TEST_F(SeedRows, PrintoutListKeepsSemicolonsInTheName)
{
    // The name is the rest of the line after the first ';', so 'Lista; per kultur' stays whole.
    // The line without a number is rejected, which is the one message.
    WriteFile("UTSKrub.CSV", "0;Innehåll\r\n12;Lista; per kultur\r\nutan nummer\r\n");
    EXPECT_EQ(schema->WriteUtsk(dir.path()), 2);
    EXPECT_EQ(
        Rows("SELECT Nr||'|'||Namn||'|'||Alla||Kultur||Liggande||SkrivUt||Innehall||'|'||Antal"
             " FROM Utskrifter ORDER BY Nr"),
        (QStringList{"0|Innehåll|11000|1", "12|Lista; per kultur|11000|1"}));
    EXPECT_EQ(messages.Count(), 1);
}

TEST_F(SeedRows, MissingSeedFileStopsWithItsNameAndWritesNothing)
{
    struct Case {
        const char *file;
        // A member pointer lets both writers run through the same loop.
        int (TDataModule2::*write)(const QString &);
        const char *table;
    };
    const Case cases[] = {{"PLANRUBS.csv", &TDataModule2::WriteKontoplan, "Kontoplan"},
                          {"UTSKrub.csv", &TDataModule2::WriteUtsk, "Utskrifter"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        try {
            (schema.get()->*c.write)(dir.path());
            ADD_FAILURE() << "no error";
        } catch (const FileError &e) {
            EXPECT_TRUE(e.message().contains(c.file)) << e.message().toStdString();
        }
        // The file is checked before anything is inserted, so the table stays empty.
        EXPECT_EQ(conn.queryValue(QString("SELECT COUNT(*) FROM ") + c.table).toInt(), 0);
    }
}

TEST_F(SeedRows, WorkStepsInEitherLanguage)
{
    // true writes the English names; MomTyp runs 1 to 9 in the order the rows are inserted.
    schema->WriteArbMom(true);
    EXPECT_EQ(Rows("SELECT Moment||'='||MomTyp FROM ArbMom ORDER BY Recnum"),
              (QStringList{"Soil treatment=1", "Sowing=2", "Irrigation=3", "Fertilization=4",
                           "Hand hoeing=5", "Tractor hoeing=6", "Weed spraying=7", "Pest control=8",
                           "Harvesting=9"}));
    schema->CreateTableArbMom();
    schema->WriteArbMom(false);
    EXPECT_EQ(
        Rows("SELECT MomTyp FROM ArbMom WHERE Moment IN ('Glesning','Inkrukning') ORDER BY Recnum"),
        (QStringList{"3", "2"}));
}

TEST_F(SeedRows, InstalledSeedFilesReadCleanly)
{
    // The installed files are read from the source data directory. The counts are lower bounds,
    // and no message means no line was rejected.
    EXPECT_GT(schema->WriteKontoplan(test::sourceDataDir()), 50);
    EXPECT_GT(schema->WriteUtsk(test::sourceDataDir()), 15);
    EXPECT_EQ(messages.Count(), 0);
    // The accounts the plan header names by default are in the chart.
    for (const char *konto : {"7299", "7510", "2611", "2641", "2650", "8413"})
        EXPECT_EQ(conn.queryValue("SELECT COUNT(*) FROM Kontoplan WHERE Konto=?", {QString(konto)})
                      .toInt(),
                  1)
            << konto;
}

TEST_F(SeedRows, ProductRowsAreRoundedToFourDecimals)
{
    schema->CreateTableProdukter();
    schema->CreateTablePris(true);
    schema->CreateTableUtfall(true);
    conn.execute("INSERT INTO Produkter (ProduktKod) VALUES ('P1')");
    // The price 12.345678 is stored as 12.3457, rounded to four decimals.
    schema->WritePrisRec("P1", "2025-001", 12.345678, 7.5, 100, 50, 10, 200);
    schema->WriteUtfallRec("P1", "2025-001");
    EXPECT_EQ(
        Rows("SELECT Pris1||'|'||Pris2||'|'||PlanKval1||'|'||MaxSale||'|'||KastAntal FROM Pris"),
        QStringList{"12.3457|7.5|100.0|200.0|0"});
    EXPECT_EQ(conn.queryValue("SELECT COUNT(*) FROM Utfall WHERE ProduktKod='P1' AND AnnatArbR=0")
                  .toInt(),
              1);
}

} // namespace
} // namespace brumeo
