/*
 * Tests the upgrade that CheckNyaTab runs on a plan database. SetUp builds the current layout with
 * CreateAllTables and records it as text through Layout. It also resets the shared Gnd header to
 * version 3.10 and points PlanFile into a scratch directory. MakeOld then strips the database back
 * to an older layout. Each test checks that a completed upgrade reaches the recorded layout and
 * stamps version 3.20 in memory and in the header file. It also checks that any failure, whether
 * DbError, FileError or SilentAbort, leaves layout, header and file as they were. The last two
 * tests call CalcGyBy and FixaDagTemp directly.
 */
#include "core/db/schemamodule.h"
#include "core/planfile/fileerror.h"
#include "core/planfile/planheader.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/silentabort.h"
#include "tests/support/dbrows.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brumeo {
namespace {

// Every table with its columns, sorted, as one text per table.
std::string Layout(Connection &conn)
{
    QStringList out;
    // SQLite makes sqlite_sequence itself for AUTOINCREMENT tables, so it is left out as no part
    // of the schema being compared.
    const QStringList tables =
        test::ColumnTexts(conn, "SELECT name FROM sqlite_master WHERE type='table' AND "
                                "name<>'sqlite_sequence' ORDER BY name");
    for (const QString &t : tables) {
        std::vector<QString> cols = conn.tableColumns(t);
        // Sorting makes the text blind to column order: ALTER TABLE ADD COLUMN appends at the end,
        // so an upgraded table can hold its columns in another order than a freshly created one.
        std::sort(cols.begin(), cols.end());
        QStringList list(cols.begin(), cols.end());
        out << t + ":" + list.join(',');
    }
    return out.join('\n').toStdString();
}

class DbUpgrade : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlanFile = dir.file("plan.teu");
        // Gnd is reset so every test starts from the old header, version 3.10 and a zero
        // Verkningsgrad, and can tell whether the upgrade stamped it.
        Gnd = GndType{};
        Gnd.Version = QString("3.10");
        conn.open(dir.file("plan.mdb"), Connection::OpenMode::Create);
        conn.execute("PRAGMA synchronous=OFF"); // a scratch database: no need to wait for the disk
        schema = std::make_unique<TDataModule2>(conn);
        schema->CreateAllTables();
        // Taken before any test changes the database: this is the layout an upgrade must reach.
        current = Layout(conn);
    }
    void TearDown() override { PlanFile.clear(); }

    // Turns the database into the layout of an old plan: without the five
    // tables and the columns that later versions added.
    void MakeOld()
    {
        for (const char *t : {"VeckoProd", "Utfall", "Sprutbok", "Vattenbok", "Dagbok"})
            conn.execute(QString("DROP TABLE %1").arg(t));
        const std::pair<const char *, const char *> dropped[] = {
            {"HusGrupp", "LpLockTpkt,PlanTill,Kommentar,LpLockFrom"},
            {"UtvTidRad", "Anm,UtvTidUtfall,PlanteringUtfall"},
            {"MaterialArt", "InvDag,IngLager"},
            {"MaterialPris", "InvMgd"},
            {"Omg", "SimAntal,NoSoldTotalt,MarvoBrickor,MarvoBriPlant,MarvoBriLP,MarvoBriMin,"
                    "MarvoBriMax,UtvTid,BkTid"},
            {"ArbRad", "Kruka,PlPerKruka"},
            {"Pris", "SkordeArb,SkordeArbR,PassArb,PassArbR,StartArb,StartArbR,KrukArb,KrukArbR,"
                     "GlesArb,GlesArbR,ToppArb,ToppArbR,AnnatArb,AnnatArbR,KastAntal,KastPlats,"
                     "KastOrsak,KastKommentar"},
            {"Hus", "RannAnt,BrickorIBK,Resint1,ResR1,ResBool,Kommentar,GyBy"},
            {"Klt", "HusID,Lista"},
            {"Produkter", "VeckoAktuell,PeriodAktuell"},
            {"TidAxel", "MedelMax,MedelMin,SolkWh"},
        };
        // Each comma list is split and its columns are dropped one by one, because a DROP COLUMN
        // statement takes one column.
        for (const auto &[table, columns] : dropped)
            for (const QString &c : QString(columns).split(','))
                conn.execute(QString("ALTER TABLE %1 DROP COLUMN %2").arg(table, c));
        // The old layout also holds a column the current one lacks, so matching current after the
        // upgrade means the upgrade removed it.
        conn.execute("ALTER TABLE Omg ADD COLUMN ResR2 FLOAT");
    }

    test::TempDir dir;
    Connection conn;
    std::unique_ptr<TDataModule2> schema;
    std::string current;
    test::ScriptedMessages messages;
};

TEST_F(DbUpgrade, OldPlanReachesTheCurrentLayoutAndVersion)
{
    MakeOld();
    int climateAsked = 0;
    // The climate file is asked for only while tables are added; the count must stay 1 after the
    // second run below.
    schema->ChooseClimateFile = [&] {
        ++climateAsked;
        return true;
    };
    // Scripts the answer Yes to the message the upgrade shows before it starts.
    messages.Answer(ModalResult::Yes);
    schema->CheckNyaTab();
    EXPECT_EQ(Layout(conn), current);
    EXPECT_EQ(climateAsked, 1);
    EXPECT_EQ(Gnd.Version.str(), "3.20");
    EXPECT_EQ(Gnd.Verkningsgrad, 100);
    // The header is decoded from the file itself, to show the new version reached the disk and not
    // only Gnd.
    GndType onDisk{};
    ASSERT_TRUE(DecodePlanHeader(
        [&] {
            QFile f(PlanFile);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }(),
        onDisk));
    EXPECT_EQ(onDisk.Version.str(), "3.20");

    // A second run finds nothing missing.
    messages.Answer(ModalResult::Yes);
    schema->CheckNyaTab();
    EXPECT_EQ(Layout(conn), current);
    EXPECT_EQ(climateAsked, 1);
}

TEST_F(DbUpgrade, FailingStepLeavesDatabaseAndHeaderAsTheyWere)
{
    MakeOld();
    // Two development-time rows for one week: the primary index cannot be made.
    conn.execute("DROP INDEX Index1_UtvTidRad");
    // Matching Klt and UtvTid rows are inserted first so the two duplicate UtvTidRad rows have
    // parents to belong to.
    conn.execute("INSERT INTO Klt (HGrupp,IDK,Namn) VALUES ('0','K','K')");
    conn.execute("INSERT INTO UtvTid (HGrupp,IDK) VALUES ('0','K')");
    conn.execute("INSERT INTO UtvTidRad (HGrupp,IDK,TmSTPkt) VALUES ('0','K','2024-01')");
    conn.execute("INSERT INTO UtvTidRad (HGrupp,IDK,TmSTPkt) VALUES ('0','K','2024-01')");
    // Taken after the duplicates are in, so a rollback must also keep the dropped index dropped.
    const std::string old = Layout(conn);
    messages.Answer(ModalResult::Yes);
    EXPECT_THROW(schema->CheckNyaTab(), DbError);
    EXPECT_EQ(Layout(conn), old);
    EXPECT_EQ(Gnd.Version.str(), "3.10");
    EXPECT_EQ(Gnd.Verkningsgrad, 0);
    // The header is written only after the database steps, so a failing step leaves no file at
    // all.
    EXPECT_FALSE(QFile::exists(PlanFile));
}

TEST_F(DbUpgrade, HeaderThatCannotBeWrittenPutsTheDatabaseBack)
{
    MakeOld();
    // A data row shows that the rollback restores rows and not only the table layout.
    conn.execute("INSERT INTO Hus (Nr, ID) VALUES (1, 'A')");
    const std::string old = Layout(conn);
    schema->ChooseClimateFile = [] { return true; };
    // The directory saknas is never created, so writing the header fails with FileError after
    // every database step has succeeded.
    PlanFile = dir.file("saknas/plan.teu");
    messages.Answer(ModalResult::Yes);
    EXPECT_THROW(schema->CheckNyaTab(), FileError);
    EXPECT_EQ(Layout(conn), old);
    EXPECT_EQ(conn.queryValue("SELECT ID FROM Hus WHERE Nr = 1").toString(), "A");
    EXPECT_EQ(Gnd.Version.str(), "3.10");
    EXPECT_EQ(Gnd.Verkningsgrad, 0);
}

TEST_F(DbUpgrade, PlanStillShortOfTheLayoutIsNotStamped)
{
    MakeOld();
    // The upgrade does not make ArbMom, so the database is still short of the layout when the
    // upgrade ends. CheckNyaTab must then refuse to stamp the version and name the missing table.
    conn.execute("DROP TABLE ArbMom");
    const std::string old = Layout(conn);
    schema->ChooseClimateFile = [] { return true; };
    messages.Answer(ModalResult::Yes);
    try {
        schema->CheckNyaTab();
        ADD_FAILURE() << "stamped";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains("ArbMom")) << e.message().toStdString();
    }
    EXPECT_EQ(Layout(conn), old);
    EXPECT_EQ(Gnd.Version.str(), "3.10");
    EXPECT_FALSE(QFile::exists(PlanFile));
}

TEST_F(DbUpgrade, CancelledClimateChoiceUndoesTheUpgrade)
{
    MakeOld();
    const std::string old = Layout(conn);
    // Returning false cancels the climate choice; the upgrade ends with SilentAbort and is undone.
    schema->ChooseClimateFile = [] { return false; };
    messages.Answer(ModalResult::Yes);
    EXPECT_THROW(schema->CheckNyaTab(), SilentAbort);
    EXPECT_EQ(Layout(conn), old);
    EXPECT_EQ(Gnd.Version.str(), "3.10");
}

TEST_F(DbUpgrade, HouseShellRatiosAndKValues)
{
    conn.execute("DELETE FROM Hus");
    // Nr, length, width, roof angle, wall height, spans, share of covering 2,
    // share of fixed insulation, k1, k2, kF, wind, stored k-value
    conn.execute(
        "INSERT INTO Hus (Nr,YtLgd,YtBredd,Takvinkel,StandSida,AntSkepp,Tm2Proc,FastProc,Tm1K,Tm2K,"
        "FastK,MedVind,KVarde) VALUES "
        "(1,50,20,25,4,5,0,0,4,0,0,4,9),"   // one covering, no wind correction
        "(2,0,20,25,4,5,0,0,4,0,0,4,7.5),"  // no length: default ratio, keeps its k-value
        "(3,50,20,25,4,5,20,30,4,3,2,6,9)," // insulation on covering 1, wind 6 m/s
        "(4,50,20,25,4,5,0,30,0,0,2,4,9)"); // insulation behind a covering without k-value
    schema->CalcGyBy();
    struct Expect {
        int nr;
        double gyby, k;
    };
    // House 1 has Tm2Proc and FastProc at 0 and a wind of 4, so its k-value is plain Tm1K, 4.
    // House 2 has no length, so it gets the default ratio 1.4 and its stored 7.5 stays. House 4's
    // covering has Tm1K 0, so its stored 9 stays.
    for (const Expect &e : {Expect{1, 1.667108, 4.0}, Expect{2, 1.4, 7.5},
                            Expect{3, 1.667108, 3.528}, Expect{4, 1.667108, 9}}) {
        SCOPED_TRACE(e.nr);
        EXPECT_NEAR(conn.queryValue("SELECT GyBy FROM Hus WHERE Nr=?", {e.nr}).toDouble(), e.gyby,
                    1e-5);
        EXPECT_NEAR(conn.queryValue("SELECT KVarde FROM Hus WHERE Nr=?", {e.nr}).toDouble(), e.k,
                    1e-9);
    }
    // The 1.4 given to house 2 is the value CalcGyBy leaves in Gnd.MantelBotten.
    EXPECT_EQ(Gnd.MantelBotten, 1.4);
    EXPECT_EQ(Gnd.Korrigeringsfaktor, 1.0);
}

TEST_F(DbUpgrade, DayTemperaturesOfWorkRows)
{
    conn.execute("INSERT INTO Klt (HGrupp,IDK,Namn) VALUES ('0','K','K')");
    conn.execute("INSERT INTO ArbRad (HGrupp,IDK,RadNr,DagTemp,NatTemp) VALUES "
                 "('0','K',1,18,10),('0','K',2,NULL,16),('0','K',3,0,0),('0','K',4,NULL,NULL)");
    schema->FixaDagTemp();
    Statement st = conn.prepare("SELECT DagTemp, NatTemp FROM ArbRad ORDER BY RadNr");
    // Row 2 lacks a day temperature but has a night one, and reads 18 afterwards. Row 4 lacks both
    // and still reads 0 in each, the value columnDouble gives for NULL.
    const double expected[][2] = {{18, 10}, {18, 16}, {0, 0}, {0, 0}};
    for (const auto &row : expected) {
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.columnDouble(0), row[0]);
        EXPECT_EQ(st.columnDouble(1), row[1]);
    }
}

} // namespace
} // namespace brumeo
