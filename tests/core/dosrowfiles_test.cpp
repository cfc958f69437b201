/*
 * These tests check the readers that load fixed-line DOS export files into an in-memory plan
 * database. Each test writes one or more files with the test builders, runs a Write* reader over
 * the folder, then reads the tables back with SQL that joins columns into one text for comparison.
 * The fixture creates every table up front, so each reader runs against an empty plan unless a
 * test first inserts rows of its own. Together the tests pin down how records are numbered, how
 * empty slots and bad rows are skipped or refused, and which file line a DosFileError names.
 */
#include "core/dosimport/dosrowfiles.h"

#include "core/db/schemamodule.h"
#include "core/dosimport/dosfolder.h"
#include "core/dosimport/doslinereader.h"
#include "core/dosimport/dosrow.h"
#include "platform/db/connection.h"
#include "tests/support/dbrows.h"
#include "tests/support/dosplanfiles.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <functional>

namespace brumeo {
namespace {

// A row's columns are found by their names as the table spells them or in
// another case, named as texts or as Latin-1 literals alike; a name the
// table lacks is a programming error.
TEST(DosRowColumns, FoundByTheirNamesInAnyCase)
{
    DosRow row(QStringLiteral("Omg"));
    row.Set(QStringLiteral("Antal"), 5);
    row.SetAll({"TmSDel1", "tmsdel2"}, QStringLiteral("2011-010"));
    // The table spells the column "Antal", so the lookup with "ANTAL" only succeeds because names
    // are matched without regard to case.
    EXPECT_EQ(row.Value(QStringLiteral("ANTAL")).toInt(), 5);
    EXPECT_EQ(row.Value(QStringLiteral("TmSDel2")).toString(), QStringLiteral("2011-010"));
    EXPECT_EQ(row.Value(QStringLiteral("tmsdel1")).toString(), QStringLiteral("2011-010"));
    // A column the table has but that was never given a value reads back as an invalid QVariant,
    // not as zero or an empty text.
    EXPECT_FALSE(row.Value(QStringLiteral("TmSDel3")).isValid()) << "never set";
    EXPECT_THROW(row.Set(QStringLiteral("NoSuchColumn"), 1), std::logic_error);
    EXPECT_THROW(row.SetAll({"Antal", "Antall"}, 1), std::logic_error);
}

using test::DosBatch;
using test::DosCrop;
using test::DosFile;
using test::DosLayout;
using test::DosPeriod;
using test::DosRecord;
using test::DosTemplate;

// An empty plan database of the current layout and a DOS folder beside it.
class DosRowFiles : public ::testing::Test {
protected:
    // The database lives only in memory, so each test starts from a fresh plan. The tables must
    // exist before any reader runs, because every reader inserts into them.
    DosRowFiles()
    {
        conn.open(QStringLiteral(":memory:"), Connection::OpenMode::Create);
        TDataModule2(conn).CreateAllTables();
    }

    // The plan's time axis: the weeks of 2011.
    void AddWeeksOf2011()
    {
        // Batch tests call this before reading batches, so the plan has one TidAxel row per week,
        // 1 to 53. Each row stores the period both as a number and as its text, for example
        // "2011-001" for week 1.
        for (int week = 1; week <= 53; ++week)
            conn.execute(
                QStringLiteral("INSERT INTO TidAxel (W, TmSW, M, TmSM) VALUES (?, ?, 0, '')"),
                {DosPeriod(2011, week), DosPeriodText(DosPeriod(2011, week))});
    }

    void Save(const QString &name, const DosFile &file) { file.Save(dir.file(name)); }
    // Every reader is handed a DosFolder built from a GND.TXT path inside the temporary directory.
    // The files saved under other names in that directory are the ones the readers are expected to
    // find.
    DosFolder Folder() const { return DosFolder(dir.file(QStringLiteral("GND.TXT"))); }
    QStringList Column(const QString &sql, int column = 0)
    {
        return test::ColumnTexts(conn, sql, {}, column);
    }
    QString Value(const QString &sql, const SqlParams &params = {})
    {
        return conn.queryValue(sql, params).toString();
    }

    // The error a reader throws; fails the test when it throws none.
    template <class Reader> DosFileError ErrorOf(Reader &&reader)
    {
        // Only DosFileError is caught here, so an exception of any other type still escapes and
        // fails the test.
        try {
            reader();
        } catch (const DosFileError &e) {
            return e;
        }
        // When nothing is thrown, the test is marked failed, and the returned error has line -1,
        // so any line check that follows fails as well.
        ADD_FAILURE() << "no error";
        return DosFileError(QString(), -1, QString());
    }

    void AddHouses(const QStringList &names)
    {
        DosFile husf;
        // Each house ID is built from the first and last letter of its name, so "Hus1" gets ID
        // "H1". The batch and template tests expect these IDs in their HusVal columns.
        for (const QString &name : names)
            husf.Add(DosRecord(DosLayout::House(),
                               {{"ID", name.left(1) + name.right(1)}, {"Namn", name}}));
        Save(QStringLiteral("HUSF.TXT"), husf);
        WriteHusF(conn, Folder());
    }

    void AddCrops(const QStringList &codes)
    {
        DosFile kltf;
        // Each crop uses its code as its name as well, and it has no work or lighting rows.
        for (const QString &code : codes)
            kltf.Add(
                DosCrop{DosRecord(DosLayout::Crop(), {{"IDK", code}, {"Namn", code}})}.Lines());
        Save(QStringLiteral("KltF.TXT"), kltf);
        WriteKlt(conn, Folder());
    }

    test::TempDir dir;
    Connection conn;
};

TEST_F(DosRowFiles, HousesAreNumberedWithoutGapsOverEmptySlots)
{
    DosFile husf;
    husf.Add(DosRecord(DosLayout::House(), {{"ID", "A"}, {"Namn", "Hus A"}, {"YtaN", 500.5}}));
    // A record with no values is an empty slot in the file. The reader skips it without using up a
    // number, so house C gets Nr 2 rather than 3.
    husf.Add(DosRecord(DosLayout::House()));
    husf.Add(DosRecord(DosLayout::House(), {{"ID", "C"},
                                            {"Namn", "O'Hara"},
                                            {"YtaB", 800},
                                            {"Watt", 60},
                                            {"Skala", 2},
                                            {"Arealtyp", "Bord"}}));
    Save(QStringLiteral("HUSF.TXT"), husf);
    WriteHusF(conn, Folder());

    EXPECT_EQ(Column(QStringLiteral("SELECT Nr || ' ' || ID || ' ' || Namn FROM Hus ORDER BY Nr")),
              QStringList({"1 A Hus A", "2 C O'Hara"}));
    EXPECT_EQ(Value(QStringLiteral("SELECT YtaN FROM Hus WHERE Nr=1")), QStringLiteral("500.5"));
    // Watt, Skala and Arealtyp come from the file as "60", "2" and "Bord". The remaining four
    // columns were never set in the record and show their default values as "4.00.00".
    EXPECT_EQ(Value(QStringLiteral("SELECT Watt || Skala || Arealtyp || MedVind || YtLgd || "
                                   "ResBool || MarvoYta FROM Hus WHERE Nr=2")),
              QStringLiteral("602Bord4.00.00"));
}

TEST_F(DosRowFiles, TimeAxisAndEnergyPricesKeyedByPeriodText)
{
    DosFile tidf;
    tidf.Add(DosRecord(DosLayout::TimeAxis(), {{"W", DosPeriod(2011, 1)},
                                               {"M", DosPeriod(2011, 1)},
                                               {"YtterTemp", -2.5},
                                               {"PerLgd", 7}}));
    // The reader passes over this empty period slot, so TidAxel ends up with only the two filled
    // weeks.
    tidf.Add(DosRecord(DosLayout::TimeAxis())); // period 0: empty slot
    tidf.Add(
        DosRecord(DosLayout::TimeAxis(), {{"W", DosPeriod(2011, 2)}, {"M", DosPeriod(2011, 1)}}));
    Save(QStringLiteral("TIDF.TXT"), tidf);
    DosFile eacf;
    // A price record with period -1 is not stored, so EAPris holds only the week-5 row.
    eacf.Add(DosRecord(DosLayout::EAPrice(), {{"Period", -1}}));
    eacf.Add(DosRecord(DosLayout::EAPrice(),
                       {{"Period", DosPeriod(2011, 5)}, {"El", 0.75}, {"SkArbete", 120}}));
    Save(QStringLiteral("EACF.TXT"), eacf);

    WriteTidF(conn, Folder());
    WriteEAPris(conn, Folder());

    EXPECT_EQ(Column(QStringLiteral("SELECT TmSW || ' ' || TmSM || ' ' || YtterTemp || ' ' || "
                                    "PerLgd FROM TidAxel ORDER BY W")),
              QStringList({"2011-001 2011-001 -2.5 7", "2011-002 2011-001 0.0 0"}));
    EXPECT_EQ(Column(QStringLiteral("SELECT TmSPeriod || ' ' || El || ' ' || SkArbete || ' ' || "
                                    "Kommentar FROM EAPris")),
              QStringList({"2011-005 0.75 120.0 "}));
}

TEST_F(DosRowFiles, ProductFilesInNameOrderWithPrices)
{
    test::DosProduct b{
        .Kod = QStringLiteral("B1"),
        .Namn = QStringLiteral("  Rosor 'Eden'"),
        .Enhet = QStringLiteral("st"),
        .MarketPenalty = QStringLiteral("x"),
        .StickLagerTid = QStringLiteral("3"),
        .Prices = {{2011, 10, 12.5, 10, 100, 50, 0, 1000}, {2011, 11, 13, 11, 0, 0, 0, 0}}};
    test::DosProduct a{.Kod = QStringLiteral("A1"), .Namn = QStringLiteral("Amaryllis")};
    Save(QStringLiteral("B.PPN"), DosFile().Add(b.Lines()));
    Save(QStringLiteral("A.PPN"), DosFile().Add(a.Lines()));
    // NOTES.TXT is in the same folder but is not read as a product file, since only the A1 and B1
    // products appear in Produkter.
    Save(QStringLiteral("NOTES.TXT"), DosFile().Add(QStringLiteral("not a product")));

    // ConvPris reads the .PPN files in order of file name, so A1 gets the lower Recnum even though
    // B.PPN was saved first.
    ConvPris(conn, Folder());

    EXPECT_EQ(
        Column(QStringLiteral("SELECT ProduktKod || '|' || ProduktNamn || '|' || Enhet || '|' || "
                              "MarketPenalty || '|' || StickLagerTid FROM Produkter ORDER BY "
                              "Recnum")),
        QStringList({"A1|Amaryllis||0.0|0", "B1|Rosor  Eden|st|0.0|3"}));
    EXPECT_EQ(Column(QStringLiteral("SELECT TmSPeriod || ' ' || Pris1 || ' ' || Pris2 || ' ' || "
                                    "PlanKval1 || ' ' || MaxSale FROM Pris WHERE ProduktKod='B1' "
                                    "ORDER BY TmSPeriod")),
              QStringList({"2011-010 12.5 10.0 100.0 1000.0", "2011-011 13.0 11.0 0.0 0.0"}));

    Save(QStringLiteral("C.PPN"), DosFile()
                                      .Add(test::DosProduct{.Kod = QStringLiteral("C1")}.Lines())
                                      .Add(QStringLiteral("2011 12 1 2 3")));
    const DosFileError e = ErrorOf([&] { WriteProdName(conn, dir.file(QStringLiteral("C.PPN"))); });
    EXPECT_EQ(e.line(), 6);
}

TEST_F(DosRowFiles, CropsWithWorkAndLightingRows)
{
    DosCrop ros{DosRecord(DosLayout::Crop(), {{"IDK", "ROS"},
                                              {"Namn", "Rosor 'Eden'"},
                                              {"KulturTyp", 2},
                                              {"ArealMinskn", true},
                                              {"Lon", 145.5},
                                              {"AntPerBratt", 12}})};
    ros.Work = {
        DosRecord(DosLayout::WorkRow(), {{"IDK", "ROS"}, {"RadNr", 1}, {"Mom", "Start"}}),
        DosRecord(DosLayout::WorkRow()), // empty row among used ones
        DosRecord(DosLayout::WorkRow(), {{"IDK", "ROS"},
                                         {"RadNr", 2},
                                         {"Mom", "Glesning  "},
                                         {"Timmar", 1.5},
                                         {"KostSats", "K1"}}),
        DosRecord(DosLayout::WorkRow(), {{"IDK", "ROS"}, {"RadNr", 3}, {"Mom", "Vattning"}}),
        DosRecord(DosLayout::WorkRow(), {{"IDK", "ROS"}, {"RadNr", 4}, {"Mom", "Vattning"}})};
    ros.Lights = {DosRecord(DosLayout::LightRow(), {{"Vecka", 40}, {"tim1", 16}, {"ppm2", 800}}),
                  DosRecord(DosLayout::LightRow()),
                  DosRecord(DosLayout::LightRow(), {{"Vecka", 41}})};
    DosFile kltf;
    // An empty crop record sits between ROS and TUL. The reader skips it, so TUL gets Rnum 2.
    kltf.Add(ros.Lines()).Add(test::EmptyCrop());
    kltf.Add(DosCrop{DosRecord(DosLayout::Crop(), {{"IDK", "TUL"}, {"Namn", "Tulpan"}})}.Lines());
    Save(QStringLiteral("KltF.TXT"), kltf);

    WriteKlt(conn, Folder());

    EXPECT_EQ(Column(QStringLiteral("SELECT Rnum || ' ' || HGrupp || ' ' || IDK || ' ' || Namn "
                                    "FROM Klt ORDER BY Rnum")),
              QStringList({"1 0 ROS Rosor 'Eden'", "2 0 TUL Tulpan"}));
    // The name inside Klt keeps its apostrophes, unlike product names. KulturTyp 2 and ArealMinskn
    // true come out as "21". Vald and PlantSats were not set and show their default values.
    EXPECT_EQ(Value(QStringLiteral("SELECT KulturTyp || ArealMinskn || ' ' || Lon || ' ' || "
                                   "AntPerBratt || Vald || PlantSats FROM Klt WHERE IDK='ROS'")),
              QStringLiteral("21 145.5 12.00"));
    EXPECT_EQ(Column(QStringLiteral("SELECT RadNr || ' ' || Mom || ' ' || MomTyp || ' ' || Timmar "
                                    "|| ' ' || KostSats FROM ArbRad ORDER BY RadNr")),
              QStringList({"1 Start 1 0.0 ", "2 Glesning 2 1.5 K1", "3 Vattning 0 0.0 ",
                           "4 Vattning 0 0.0 "}));
    // The unknown step becomes a work step once; the known ones are not added.
    EXPECT_EQ(Column(QStringLiteral("SELECT Moment || ' ' || MomTyp FROM ArbMom")),
              QStringList({"Vattning 0"}));
    EXPECT_EQ(Column(QStringLiteral("SELECT IDK || ' ' || Vecka || ' ' || tim1 || ' ' || ppm2 || "
                                    "' ' || ppm3 FROM Belysn ORDER BY Vecka")),
              QStringList({"ROS 40 16.0 800 0", "ROS 41 0.0 0 0"}));
}

TEST_F(DosRowFiles, CropsReadIntoAPlanWithCropsGoAfterThem)
{
    // The plan already holds two crops, and the first of them shares the code ROS with one of the
    // crops being read.
    conn.execute(
        QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn) VALUES (1, '1', 'ROS', 'R')"));
    conn.execute(
        QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn) VALUES (2, '0', 'LIL', 'L')"));
    AddCrops({QStringLiteral("ROS"), QStringLiteral("TUL")});
    EXPECT_EQ(Column(QStringLiteral("SELECT Rnum || HGrupp || IDK FROM Klt ORDER BY Rnum")),
              QStringList({"11ROS", "20LIL", "30ROS", "40TUL"}));
}

TEST_F(DosRowFiles, SeparateWorkRowsAreOptional)
{
    AddCrops({QStringLiteral("ROS")});
    // A missing ARBRADF.TXT is not an error for this reader. In contrast, WriteOdl throws when
    // OdlF.TXT is missing.
    WriteArbRad(conn, Folder()); // no file: nothing to read
    DosFile arbf;
    arbf.Add(DosRecord(DosLayout::WorkRow(), {{"IDK", "ROS"}, {"RadNr", 7}, {"Mom", "Toppning"}}));
    arbf.Add(DosRecord(DosLayout::WorkRow()));
    Save(QStringLiteral("ARBRADF.TXT"), arbf);
    WriteArbRad(conn, Folder());
    // The empty record is skipped. "Toppning" is stored with MomTyp 4.
    EXPECT_EQ(Column(QStringLiteral("SELECT RadNr || ' ' || MomTyp FROM ArbRad")),
              QStringList({"7 4"}));
}

DosRecord Batch(const char *IDK, const char *ID, int OmgNr)
{
    // Every batch built here runs from week 10 to week 30 of 2011 and has IDP "P1". Callers pass
    // only the crop, the ID and the batch number.
    return DosRecord(DosLayout::Batch(), {{"IDK", IDK},
                                          {"ID", ID},
                                          {"OmgNr", OmgNr},
                                          {"IDP", "P1"},
                                          {"TmSStart", DosPeriod(2011, 10)},
                                          {"TmSSlut", DosPeriod(2011, 30)}});
}

DosRecord BatchRow(int RadNr, int week)
{
    return DosRecord(DosLayout::BatchRow(),
                     {{"RadNr", RadNr}, {"RefRad", RadNr}, {"TmSTPkt", DosPeriod(2011, week)}});
}

TEST_F(DosRowFiles, BatchesWithRowsHousesAndRowTimes)
{
    AddWeeksOf2011();
    AddHouses({QStringLiteral("Hus1"), QStringLiteral("Hus2"), QStringLiteral("Hus3")});
    AddCrops({QStringLiteral("ROS"), QStringLiteral("TUL")});
    // A batch that already exists with Rnum 7 means the batches being read must be numbered from
    // 8.
    conn.execute(
        QStringLiteral("INSERT INTO Omg (Rnum, HGrupp, IDK, ID) VALUES (7, '0', 'TUL', 'x')"));

    // The surrounding spaces in the ID are expected to be trimmed on reading, and the middle
    // character is kept as it is.
    DosBatch first{Batch("ROS", " 11010·11030 ", 1)
                       .Set("TmSDel1", DosPeriod(2011, 20))
                       .Set("Slot0", 3)
                       .Set("Slot1", 3)
                       .Set("Slot2", 1)
                       .Set("Slot4", 2)
                       .Set("Till0", true)
                       .Set("Till4", true)
                       .Set("Antal", 1500.5)
                       .Set("PrisOK", true)};
    // The empty row among the batch rows is skipped, so the stored RadNr values run 1, 2, 3.
    first.Rows = {BatchRow(1, 10), DosRecord(DosLayout::BatchRow()), BatchRow(2, 20),
                  BatchRow(3, 30)};
    DosBatch allEmpty{Batch("ROS", "b", 2)};
    // The plan has only three houses, so house 111 cannot be placed. This batch is skipped and
    // reported in the skipped list, and the batches after it are still read.
    DosBatch badHouse{Batch("TUL", "c", 3).Set("Slot5", 111)};
    badHouse.Rows = {BatchRow(1, 12)};
    DosBatch last{Batch("TUL", "d", 4)};
    last.Rows = {BatchRow(1, 11)};
    DosFile omgf;
    omgf.Add(first.Lines()).Add(test::EmptyBatch()).Add(allEmpty.Lines()).Add(badHouse.Lines());
    omgf.Add(last.Lines());
    Save(QStringLiteral("OmgF.TXT"), omgf);

    QStringList skipped;
    WriteOmg(conn, Folder(), skipped);
    // SetOmgUtv09 runs after the batches and their rows are stored. It fills TmSUtv0 and TmSUtv9,
    // which are checked at the end of this test.
    SetOmgUtv09(conn);

    // Numbered on after the batch already there; the batch with house 111
    // is passed over and reported at its slot line.
    EXPECT_EQ(Column(QStringLiteral("SELECT Rnum || ' ' || IDK || ' ' || ID || ' ' || OmgNr FROM "
                                    "Omg WHERE Rnum > 7 ORDER BY Rnum")),
              QStringList({"8 ROS 11010·11030 1", "9 ROS b 2", "10 TUL d 4"}));
    ASSERT_EQ(skipped.size(), 1);
    // The slot line is expected at 3 * 132 + 15 + 5, which is 416. The report must contain both
    // this line number and the file name.
    const int slotLine = 3 * 132 + 15 + 5;
    EXPECT_TRUE(skipped[0].contains(QStringLiteral("OmgF.TXT"))) << skipped[0].toStdString();
    EXPECT_TRUE(skipped[0].contains(QString::number(slotLine))) << skipped[0].toStdString();

    EXPECT_EQ(
        Value(QStringLiteral("SELECT TmSStart || TmSSlut || '|' || TmSDel1 || '|' || TmSSdel1 "
                             "|| '|' || TmSDel2 || '|' || TmSBel1b || '|' || HVal || '|' || "
                             "HusVal0 || '|' || HusVal1 || '|' || HusVal2 || '|' || Till || "
                             "'|' || Antal || PrisOK || Changed FROM Omg WHERE Rnum=?"),
              {8}),
        QStringLiteral("2011-0102011-030|2011-020|11020|||3 3 1 0 2 0 0 0 0 0 0 0 0 0 0 0|"
                       "H3 H1|H2||0 4|1500.510"));
    EXPECT_EQ(Column(QStringLiteral("SELECT o.Rnum || ' ' || r.RadNr || ' ' || r.RefRad || ' ' || "
                                    "r.TmSTPkt || ' ' || r.IDK || r.OmgNr FROM OmgRad r JOIN Omg o "
                                    "ON o.Recnum = r.OmgRnum ORDER BY o.Rnum, r.RadNr")),
              QStringList({"8 1 1 2011-010 ROS1", "8 2 2 2011-020 ROS1", "8 3 3 2011-030 ROS1",
                           "10 1 1 2011-011 TUL4"}));
    EXPECT_EQ(Column(QStringLiteral("SELECT Rnum || ' ' || TmSUtv0 || ' ' || TmSUtv9 FROM Omg "
                                    "WHERE Rnum > 7 ORDER BY Rnum")),
              QStringList({"8 2011-010 2011-030", "9  ", "10 2011-011 2011-011"}));
}

TEST_F(DosRowFiles, SeparateBatchRowsJoinTheirBatch)
{
    AddWeeksOf2011();
    AddHouses({QStringLiteral("Hus1")});
    AddCrops({QStringLiteral("ROS")});
    Save(QStringLiteral("OmgF.TXT"), DosFile().Add(DosBatch{Batch("ROS", "a", 1)}.Lines()));
    QStringList skipped;
    WriteOmg(conn, Folder(), skipped);
    // As with the work rows, a missing OmgRadF.TXT is allowed and adds nothing.
    WriteOmgRad(conn, Folder(), skipped); // no file: nothing to read

    DosFile omgradf;
    omgradf.Add(QString()); // an empty code line is passed over alone
    omgradf.Add(DosRecord(DosLayout::BatchRowGroup(), {{"IDK", "ROS"},
                                                       {"ID", "a"},
                                                       {"OmgNr", 1},
                                                       {"RadNr", 5},
                                                       {"TmSTPkt", DosPeriod(2011, 15)}}));
    // No batch numbered 2 has crop ROS and ID "a", so this row finds no batch to join and is not
    // stored.
    omgradf.Add(DosRecord(DosLayout::BatchRowGroup(), {{"IDK", "ROS"},
                                                       {"ID", "a"},
                                                       {"OmgNr", 2},
                                                       {"RadNr", 6},
                                                       {"TmSTPkt", DosPeriod(2011, 16)}}));
    // This record matches the batch but sets no RadNr or TmSTPkt, and it does not appear in
    // OmgRad.
    omgradf.Add(DosRecord(DosLayout::BatchRowGroup(), {{"IDK", "ROS"}, {"ID", "a"}, {"OmgNr", 1}}));
    Save(QStringLiteral("OmgRadF.TXT"), omgradf);
    WriteOmgRad(conn, Folder(), skipped);

    // Only row 5 is stored. The empty line, the row without a batch and the row without values add
    // nothing.
    EXPECT_EQ(Column(QStringLiteral("SELECT RadNr || ' ' || TmSTPkt FROM OmgRad")),
              QStringList({"5 2011-015"}));
}

TEST_F(DosRowFiles, TemplatesWithRowsAndHouseRows)
{
    AddHouses({QStringLiteral("Hus1"), QStringLiteral("Hus2")});
    AddCrops({QStringLiteral("ROS"), QStringLiteral("TUL")});
    DosTemplate ros{DosRecord(DosLayout::Template(), {{"IDK", "ROS"},
                                                      {"ID", "mall"},
                                                      {"OmgNr", 3},
                                                      {"IDP", "P1"},
                                                      {"Start", 10},
                                                      {"Slut", 30},
                                                      {"Slot0", 2},
                                                      {"Slot3", 1},
                                                      {"EgnaPlant", true},
                                                      {"Reserv", "r"}})};
    ros.Rows = {DosRecord(DosLayout::TemplateRow(),
                          {{"RadNr", 1}, {"Frm1", 10}, {"Tom40", 52}, {"Tid", 2.5}}),
                DosRecord(DosLayout::TemplateRow())};
    DosFile odlf;
    // An empty template record sits between the two, and only the ROS and TUL templates are
    // stored.
    odlf.Add(ros.Lines()).Add(test::EmptyTemplate());
    odlf.Add(DosTemplate{DosRecord(DosLayout::Template(), {{"IDK", "TUL"}})}.Lines());
    Save(QStringLiteral("OdlF.TXT"), odlf);

    QStringList skipped;
    WriteOdl(conn, Folder(), skipped);

    EXPECT_TRUE(skipped.isEmpty());
    EXPECT_EQ(Column(QStringLiteral("SELECT IDK || ' ' || OmgNr || ' ' || IDP || ' ' || Start || "
                                    "' ' || Slut || ' ' || HusVal0 || '|' || HusVal1 || '|' || "
                                    "EgnaPlant || Reserv || Del3 FROM Odl ORDER BY IDK")),
              QStringList({"ROS 3 P1 10 30 H2 H1||1r0", "TUL 0  0 0 ||00"}));
    EXPECT_EQ(
        Column(QStringLiteral("SELECT r.IDK || ' ' || r.OmgNr || ' ' || RadNr || ' ' || Frm1 "
                              "|| ' ' || Tom40 || ' ' || Tid || ' ' || Svinn FROM OdlRad r JOIN "
                              "Odl o ON o.Recnum = r.OdlRnum")),
        QStringList({"ROS 3 1 10 52 2.5 0.0"}));
}

TEST_F(DosRowFiles, FileEndingInsideARecordIsReportedWithTheMissingLine)
{
    struct Case {
        const char *file;
        QStringList lines;
        int keep;
        std::function<void(Connection &, const DosFolder &)> read;
    };
    QStringList skipped;
    DosCrop crop{DosRecord(DosLayout::Crop(), {{"IDK", "ROS"}})};
    // Each case keeps only the first `keep` lines of one record. The reader runs out of file while
    // the record is still open and must name line keep + 1, for example 13 for HUSF.TXT.
    const Case cases[] = {
        {"HUSF.TXT", DosRecord(DosLayout::House(), {{"ID", "A"}}).Lines(), 12, WriteHusF},
        {"TIDF.TXT", DosRecord(DosLayout::TimeAxis(), {{"W", 1}}).Lines(), 5, WriteTidF},
        {"KltF.TXT", crop.Lines(), 39 + 25 + 3, WriteKlt},
        {"OmgF.TXT", DosBatch{Batch("ROS", "a", 1)}.Lines(), 50,
         [&](Connection &c, const DosFolder &f) { WriteOmg(c, f, skipped); }},
        {"OdlF.TXT", DosTemplate{DosRecord(DosLayout::Template(), {{"IDK", "ROS"}})}.Lines(), 30,
         [&](Connection &c, const DosFolder &f) { WriteOdl(c, f, skipped); }},
        {"EACF.TXT", DosRecord(DosLayout::EAPrice(), {{"Period", 1}}).Lines(), 10, WriteEAPris},
    };
    for (const Case &c : cases) {
        DosFile file;
        // Every case writes into the same folder and the same database, one after another. Each
        // truncated file is saved under the name its reader opens.
        file.Add(c.lines).Truncate(c.keep);
        Save(QString::fromLatin1(c.file), file);
        const DosFileError e = ErrorOf([&] { c.read(conn, Folder()); });
        EXPECT_EQ(e.line(), c.keep + 1) << c.file;
        // The error message must also contain the file's name, so that a report points to the
        // right file.
        EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.file))) << c.file;
    }
}

TEST_F(DosRowFiles, BadValuesAndRefusedRowsNameTheirLine)
{
    DosFile husf;
    husf.Add(DosRecord(DosLayout::House(), {{"ID", "A"}, {"Namn", "A"}}));
    // The value "12,5" is written into the second house record through SetLine(5).
    husf.Add(DosRecord(DosLayout::House(), {{"ID", "B"}}).SetLine(5, QStringLiteral("12,5")));
    Save(QStringLiteral("HUSF.TXT"), husf);
    // The error must name the file line that holds "12,5". That line is 13 + 5, which is 18.
    EXPECT_EQ(ErrorOf([&] { WriteHusF(conn, Folder()); }).line(), 13 + 5);

    // A batch of a crop the plan does not have: refused, reported at the
    // record's first line.
    AddWeeksOf2011();
    AddCrops({QStringLiteral("ROS")});
    DosFile omgf;
    omgf.Add(DosBatch{Batch("ROS", "a", 1)}.Lines()).Add(DosBatch{Batch("XXX", "b", 2)}.Lines());
    Save(QStringLiteral("OmgF.TXT"), omgf);
    QStringList skipped;
    EXPECT_EQ(ErrorOf([&] { WriteOmg(conn, Folder(), skipped); }).line(), 133);

    EXPECT_EQ(ErrorOf([&] { WriteOdl(conn, Folder(), skipped); }).line(), 0); // no OdlF.TXT
}

} // namespace
} // namespace brumeo
