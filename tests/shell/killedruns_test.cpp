// Operations killed (SIGKILL) at random moments: the crop-file read, the
// import of a whole DOS plan and a gross-margin run storing every batch
// each leave the plan whole (integrity and foreign keys), with its tables
// and header either as before or as after, and nothing beside its files
// once it is opened again. Each operation runs first to its end, for the
// state after it and its length, then BRUMEO_KILLS times (3 unless the
// environment says otherwise; 20 for a longer run by hand) killed at a
// moment drawn between its start and its end. The counts are printed.
#include "core/db/maindatamodule.h"
#include "core/planfile/planheader.h"
#include "crops/rules/croprows.h"
#include "devplan/rules/cropfilewriter.h"
#include "economy/sales/salesimport.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/files/sidefile.h"
#include "shell/planfiles.h"
#include "tests/core/dossampleplan.h"
#include "tests/shell/endtoendfixture.h"
#include "tests/shell/killedrun.h"
#include "tests/support/fixtureplan.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <thread>

namespace brumeo::test {
namespace {

// The child's side: does what its environment says, and fails when it
// cannot.
TEST(KilledRunChild, DISABLED_Run)
{
    ASSERT_TRUE(RunChildOperation());
}

int Kills()
{
    bool ok = false;
    const int kills = qEnvironmentVariableIntValue("BRUMEO_KILLS", &ok);
    return ok && kills > 0 ? kills : 3;
}

QString Differs(const QStringList &a, const QStringList &b)
{
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return a[i].left(200) + QStringLiteral("  <>  ") + b[i].left(200);
    return QStringLiteral("%1 rows against %2").arg(a.size()).arg(b.size());
}

// An operation on the plan whose header is Header run to its end and killed
// at random moments, and the plan each run leaves.
class KilledRuns {
public:
    KilledRuns(QString Header, QString Log) : header_(std::move(Header)), log_(std::move(Log)) {}

    QString Folder() const { return QFileInfo(header_).path(); }

    // The plan as the test made it (closed), put back before each run.
    void KeepPlan()
    {
        files_ = QDir(Folder()).entryList(QDir::Files | QDir::Hidden);
        headerBefore_ = FileBytes(header_);
        databaseBefore_ = FileBytes(PlanDbPath(header_));
        before_ = ReadPlanState(header_, files_);
        ASSERT_EQ(before_.Problem, QString());
    }
    void PutPlanBack()
    {
        for (const QString &name : QDir(Folder()).entryList(QDir::Files | QDir::Hidden))
            if (!files_.contains(name))
                QFile::remove(QDir(Folder()).filePath(name));
        ASSERT_TRUE(PutFileBytes(header_, headerBefore_));
        ASSERT_TRUE(PutFileBytes(PlanDbPath(header_), databaseBefore_));
    }
    // Runs Operation to its end: the plan after it, and how long it took
    // (microseconds).
    qint64 RunWhole(const ChildOperation &Operation)
    {
        qint64 length = 0;
        {
            KilledRunChild child(Operation, log_);
            EXPECT_EQ(child.Next(), 'S') << FileBytes(log_).toStdString();
            QElapsedTimer clock;
            clock.start();
            EXPECT_EQ(child.Next(), 'E') << FileBytes(log_).toStdString();
            length = clock.nsecsElapsed() / 1000;
            EXPECT_TRUE(child.Wait()) << FileBytes(log_).toStdString();
        }
        after_ = ReadPlanState(header_, files_);
        EXPECT_EQ(after_.Problem, QString());
        EXPECT_NE(after_.Tables, before_.Tables) << "the operation changed nothing";
        return length;
    }
    // Checks the plan a killed run left: whole, and as before or as after.
    void CheckKilled(int &AsBefore, int &AsAfter)
    {
        const PlanState killed = ReadPlanState(header_, files_);
        EXPECT_EQ(killed.Problem, QString());
        EXPECT_EQ(killed.Leftovers.join(u' ').toStdString(), "");
        EXPECT_EQ(killed.Another.toStdString(), "");
        if (killed.Tables == before_.Tables && killed.Header == before_.Header)
            ++AsBefore;
        else if (killed.Tables == after_.Tables && killed.Header == after_.Header)
            ++AsAfter;
        else
            ADD_FAILURE() << "neither before nor after: "
                          << (killed.Header == before_.Header  ? "header as before, "
                              : killed.Header == after_.Header ? "header as after, "
                                                               : "header changed, ")
                          << Differs(killed.Tables, after_.Tables).toStdString();
    }

    // Runs Operation, which stops between the commit of its database and
    // the rename of its header, and kills it there: the plan must be as
    // after once it is opened again.
    void KillBetweenCommitAndHeader(const ChildOperation &Operation)
    {
        {
            KilledRunChild child(Operation, log_);
            ASSERT_EQ(child.Next(), 'S') << FileBytes(log_).toStdString();
            ASSERT_EQ(child.Next(), 'C') << FileBytes(log_).toStdString();
            child.Kill();
        }
        int asBefore = 0;
        int asAfter = 0;
        CheckKilled(asBefore, asAfter);
        EXPECT_EQ(asAfter, 1);
    }

    // Runs Operation to its end once and then kills it Kills() times;
    // every killed run must leave the plan as before or as after.
    void KillAtRandom(const ChildOperation &Operation)
    {
        KeepPlan();
        const qint64 length = RunWhole(Operation);
        std::random_device seed;
        std::mt19937 random(seed());
        std::uniform_int_distribution<qint64> moment(0, length);
        int asBefore = 0;
        int asAfter = 0;
        for (int k = 0; k < Kills(); ++k) {
            PutPlanBack();
            const qint64 at = moment(random);
            SCOPED_TRACE(QStringLiteral("killed %1 us after the start").arg(at).toStdString());
            {
                KilledRunChild child(Operation, log_);
                ASSERT_EQ(child.Next(), 'S') << FileBytes(log_).toStdString();
                std::this_thread::sleep_for(std::chrono::microseconds(at));
                child.Kill();
            }
            CheckKilled(asBefore, asAfter);
        }
        std::printf("[  KILLED  ] %s: %d kills in %lld us runs, %d left the plan as before, %d "
                    "as after\n",
                    qPrintable(Operation.Name), Kills(), static_cast<long long>(length), asBefore,
                    asAfter);
    }

private:
    QString header_;
    QString log_;
    QStringList files_;
    QByteArray headerBefore_;
    QByteArray databaseBefore_;
    PlanState before_;
    PlanState after_;
};

// A plan made by the test in its own folder, and the input of the
// operation beside it.
class KilledRunsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The plan is built on the fixture's connection, which then lets go:
        // only the children and the checks open it.
        plan.emplace();
        runs.emplace(Header(), dir.file(QStringLiteral("child.log")));
    }

    QString Header() const { return plan->HeaderPath(); }

    void KeepPlan()
    {
        plan->Mast().CloseConn();
        runs->KeepPlan();
    }
    void KillAtRandom(const ChildOperation &Operation)
    {
        plan->Mast().CloseConn();
        runs->KillAtRandom(Operation);
    }

    TempDir dir;
    std::optional<FixturePlan> plan;
    std::optional<KilledRuns> runs;
};

// A plan of 1500 batches of one crop and product, for a gross-margin run
// storing every batch's results.
class KilledGrossMarginTest : public KilledRunsTest {
protected:
    void SetUp() override
    {
        KilledRunsTest::SetUp();
        plan->AddTimeAxis(2011, 1, 400, 53, 60);
        plan->AddProduct(QStringLiteral("P"));
        {
            Transaction tx(plan->Conn());
            for (int p = 1; p <= 400; ++p)
                plan->AddPrice(QStringLiteral("P"), TimeAxis[p].TmSW, 5);
            tx.commit();
        }
        plan->AddEAPris(TimeAxis[1].TmSW, 500);
        plan->AddCrop({.IDK = QStringLiteral("K"), .KulturTyp = 2});
        plan->AddWorkRow({.IDK = QStringLiteral("K"), .RadNr = 1, .Skord = 100, .Ettor = 100});
        Transaction tx(plan->Conn());
        for (int b = 0; b < 1500; ++b) {
            const int start = 60 + b % 40;
            plan->AddBatch({.IDK = QStringLiteral("K"),
                            .IDP = QStringLiteral("P"),
                            .TmSStart = TimeAxis[start].TmSW,
                            .TmSSlut = TimeAxis[start + 6].TmSW,
                            .Antal = 1000.0 + b,
                            .RowTimes = {TimeAxis[start].TmSW}});
        }
        tx.commit();
    }
    ChildOperation Run(bool StopAfterCommit = false) const
    {
        return {QStringLiteral("grossmargin"), Header(), QString(), StopAfterCommit};
    }
};

TEST_F(KilledGrossMarginTest, AtRandomMoments)
{
    KillAtRandom(Run());
}

// The run stores its results with the header that marks them (computed,
// with the plan's total quantity): killed after its database has committed
// and before its header is in place, it leaves the plan as after once the
// plan is opened again.
TEST_F(KilledGrossMarginTest, BetweenItsCommitAndItsHeader)
{
    KeepPlan();
    runs->RunWhole(Run());
    const GndType after = ReadPlanHeaderFile(Header());
    EXPECT_TRUE(after.CalcFlags.contains(kCalcRun));
    EXPECT_GT(after.SumAntal, 1500 * 1000.0);
    runs->PutPlanBack();
    runs->KillBetweenCommitAndHeader(Run(true));
}

TEST_F(KilledRunsTest, ACropFileRead)
{
    plan->AddTimeAxis(2011, 1, 200);
    plan->AddCrop({.IDK = QStringLiteral("TOMAT"), .Namn = QStringLiteral("Tomat")});
    for (int r = 1; r <= 3; ++r)
        plan->AddWorkRow({.IDK = QStringLiteral("TOMAT"), .RadNr = r});
    {
        Transaction tx(plan->Conn());
        for (int b = 0; b < 1500; ++b) {
            const int start = 5 + b % 100;
            plan->AddBatch({.IDK = QStringLiteral("TOMAT"),
                            .TmSStart = TimeAxis[start].TmSW,
                            .TmSSlut = TimeAxis[start + 20].TmSW,
                            .RowTimes = {TimeAxis[start].TmSW, TimeAxis[start + 10].TmSW}});
        }
        tx.commit();
    }
    // The crop goes to its file and out of the plan; the run reads it back.
    const QString file = dir.file(QStringLiteral("TOMAT.klt"));
    ASSERT_TRUE(PutFileBytes(file, CropFileText(plan->Conn(),
                                                {QStringLiteral("0"), QStringLiteral("TOMAT")},
                                                CropFileForm::Lp, true)));
    plan->Conn().execute(QStringLiteral("DELETE FROM Klt WHERE IDK = 'TOMAT'"));
    ASSERT_EQ(plan->Conn().queryValue(QStringLiteral("SELECT count(*) FROM Omg")).toInt(), 0);
    KillAtRandom({QStringLiteral("cropfile"), Header(), file});
}

// A sales import writes its three error reports whole under side names
// beside them before it commits, and renames them after: killed while the
// side files are there, it leaves the plan as before or as after, and the
// side files go when the plan is opened again.
TEST_F(KilledRunsTest, ASalesImportKilledWhileItsReportsAreWritten)
{
    plan->AddTimeAxis(2011, 1, 100);
    plan->AddCrop({.IDK = QStringLiteral("ROS")});
    QByteArray sales = "Kultur;Slut;Start;Order;Beställt;FV plan;Sått;Sorterat;FV krukat\r\n";
    {
        Transaction tx(plan->Conn());
        for (int week = 12; week <= 40; ++week) {
            plan->AddBatch({.IDK = QStringLiteral("ROS"),
                            .TmSStart = TimeAxis[week].TmSW,
                            .TmSSlut = TimeAxis[week + 6].TmSW});
            sales += QStringLiteral("ROS;%1;%2;5000;4000;0;0;0;0\r\n")
                         .arg(week + 6)
                         .arg(week)
                         .toLatin1();
        }
        tx.commit();
    }
    // Lines of crops the plan lacks, and of batches it lacks: the reports
    // grow long enough to be caught while they are written.
    for (int n = 0; n < 40000; ++n)
        sales += n % 2 == 0 ? QStringLiteral("X%1;30;20;1;1;0;0;0;0\r\n").arg(n).toLatin1()
                            : QStringLiteral("ROS;%1;%2;1;1;0;0;0;0\r\n")
                                  .arg(1 + n % 9)
                                  .arg(40 + n % 9)
                                  .toLatin1();
    const QString file = dir.file(QStringLiteral("sales.txt"));
    ASSERT_TRUE(PutFileBytes(file, sales));
    // The reports of an earlier import are there.
    const QDir folder(runs->Folder());
    for (const QString &name : SalesImportFileNames())
        ASSERT_TRUE(PutFileBytes(folder.filePath(name), "earlier\r\n"));
    KeepPlan();
    const ChildOperation import{QStringLiteral("sales"), Header(), file};
    runs->RunWhole(import);
    runs->PutPlanBack();

    QString left;
    {
        KilledRunChild child(import, dir.file(QStringLiteral("child.log")));
        ASSERT_EQ(child.Next(), 'S');
        QElapsedTimer waited;
        waited.start();
        while (left.isEmpty() && waited.elapsed() < 20000)
            for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
                for (const QString &report : SalesImportFileNames())
                    if (IsSideNameOf(name, report))
                        left = name;
        child.Kill();
    }
    ASSERT_FALSE(left.isEmpty()) << "the reports were not caught while written";
    int asBefore = 0;
    int asAfter = 0;
    runs->CheckKilled(asBefore, asAfter);
}

// The DOS plan of the DOS import's tests with 600 batches more.
void SaveLargeDosPlan(const TempDir &Dos)
{
    DosPlan dos;
    for (int b = 1; b <= 600; ++b) {
        DosBatch batch{DosRecord(DosLayout::Batch(), {{"IDK", "ROS"},
                                                      {"ID", QString::number(b)},
                                                      {"OmgNr", b},
                                                      {"IDP", "ROS"},
                                                      {"TmSStart", DosPeriod(2011, 10)},
                                                      {"TmSSlut", DosPeriod(2011, 20)},
                                                      {"Slot0", 1},
                                                      {"Till0", true},
                                                      {"Antal", 1000 + b}})};
        batch.Rows = {
            DosRecord(DosLayout::BatchRow(), {{"RadNr", 1}, {"TmSTPkt", DosPeriod(2011, 10)}}),
            DosRecord(DosLayout::BatchRow(), {{"RadNr", 2}, {"TmSTPkt", DosPeriod(2011, 20)}})};
        dos.Omgf.Add(batch.Lines());
    }
    dos.Save(Dos);
}

class KilledDosImportTest : public KilledRunsTest {
protected:
    void SetUp() override
    {
        KilledRunsTest::SetUp();
        plan->AddTimeAxis(2011, 1, 10);
        plan->AddHouse({.ID = QStringLiteral("G"), .Namn = QStringLiteral("Gammalt")});
        plan->Header().Foretagsnamn = QStringLiteral("Gammal firma");
        plan->WriteHeader();
        SaveLargeDosPlan(dos);
    }
    ChildOperation Import(bool StopAfterCommit = false) const
    {
        return {QStringLiteral("dos"), Header(), dos.file(QStringLiteral("gnd.txt")),
                StopAfterCommit};
    }
    TempDir dos;
};

TEST_F(KilledDosImportTest, AtRandomMoments)
{
    KillAtRandom(Import());
}

// The import changes both plan files: killed after its database has
// committed and before its header is in place, it leaves the plan as after
// once the plan is opened again.
TEST_F(KilledDosImportTest, BetweenItsCommitAndItsHeader)
{
    KeepPlan();
    runs->RunWhole(Import());
    runs->PutPlanBack();
    runs->KillBetweenCommitAndHeader(Import(true));
}

// A plan of houses A..E with a crop whose batches stand in house C and the
// area planning done, made in the program's windows in a folder of its own
// beside the program folder, and closed.
class KilledPlanWindowsTest : public EndToEndTest {
protected:
    void SetUp() override
    {
        EndToEndTest::SetUp();
        ASSERT_TRUE(QDir(Dir()).mkdir(QStringLiteral("plans")));
        plan_ = MenuNewPlan(QStringLiteral("plans/Ros.teu"));
        ASSERT_EQ(PlanFile, plan_);
        Connection &c = MastData->ADOConn;
        {
            Transaction tx(c);
            for (int nr = 1; nr <= 5; ++nr)
                c.execute(QStringLiteral("INSERT INTO Hus (Nr, ID, Namn, YtaN, YtaB) "
                                         "VALUES (?, ?, ?, 1000, 1100)"),
                          {nr, QString(QChar(u'A' + nr - 1)), QStringLiteral("Hus %1").arg(nr)});
            AddCropWithBatch();
            for (int b = 2; b <= 300; ++b)
                c.execute(
                    QStringLiteral(
                        "INSERT INTO Omg (HGrupp, IDK, ID, Rnum, Antal, Utfall, TmSStart, "
                        "TmSSlut, TmSUtv0, TmSUtv9) SELECT HGrupp, IDK, ?, ?, Antal, "
                        "Utfall, TmSStart, TmSSlut, TmSUtv0, TmSUtv9 FROM Omg WHERE Rnum = 1"),
                    {QStringLiteral("V%1").arg(b), b});
            c.execute(QStringLiteral("UPDATE Omg SET HVal = ?, HusVal0 = 'C'"),
                      {QStringLiteral("3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ")});
            SetCalcFlag(kAreaPlanDone);
            WritePlanHeader();
            tx.commit();
        }
        Menu("CloseDBMenuChoice");
        ASSERT_TRUE(PlanFile.isEmpty());
        runs_.emplace(plan_, File(QStringLiteral("child.log")));
    }
    ChildOperation Operation(const char *Name, bool StopAfterCommit = false) const
    {
        return {QString::fromLatin1(Name), plan_, Dir(), StopAfterCommit};
    }

    QString plan_;
    std::optional<KilledRuns> runs_;
};

// Killed at any moment, File > New over a plan leaves that plan or the
// whole new plan, never the old one lost.
TEST_F(KilledPlanWindowsTest, FileNewOverAnExistingPlan)
{
    runs_->KillAtRandom(Operation("new"));
}

TEST_F(KilledPlanWindowsTest, AHouseDeletionInTheHousesWindow)
{
    runs_->KillAtRandom(Operation("housedelete"));
}

// Killed at any moment, the post of a house's new area leaves the house and
// the header's values that follow the houses (their areas, the budget out
// of date) both as before or both as after.
TEST_F(KilledPlanWindowsTest, AHousePostInTheHousesWindow)
{
    runs_->KillAtRandom(Operation("housepost"));
}

// A deletion and a post change both plan files: killed after the database
// has committed and before the header is in place, each leaves the plan as
// after once it is opened again: the area planning no longer done after the
// deletion, the houses' new total areas after the post.
TEST_F(KilledPlanWindowsTest, HouseChangesBetweenTheirCommitAndTheirHeader)
{
    const struct Case {
        const char *operation;
        std::function<void(const GndType &)> checkAfter;
    } cases[] = {
        {"housedelete",
         [](const GndType &after) {
             EXPECT_FALSE(after.CalcFlags.contains(kAreaPlanDone));
             EXPECT_EQ(after.GN[kGNHouses].N, 4);
             EXPECT_DOUBLE_EQ(after.TotNettoYta, 4000);
         }},
        {"housepost",
         [](const GndType &after) {
             EXPECT_DOUBLE_EQ(after.TotNettoYta, 6500);
             EXPECT_DOUBLE_EQ(after.TotBruttoYta, 7100);
         }},
    };
    runs_->KeepPlan();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.operation);
        runs_->RunWhole(Operation(c.operation));
        c.checkAfter(ReadPlanHeaderFile(plan_));
        runs_->PutPlanBack();
        runs_->KillBetweenCommitAndHeader(Operation(c.operation, true));
        runs_->PutPlanBack();
    }
}

// A week plan made before week 53 had days of its own, over the new year of
// 2026 (ISO week 53), made in the program's windows and closed with its
// week 53 stored as such plans hold it: 0 days, no climate.
class KilledOldWeekPlanOpenTest : public EndToEndTest {
protected:
    void SetUp() override
    {
        EndToEndTest::SetUp();
        ASSERT_TRUE(QDir(Dir()).mkdir(QStringLiteral("plans")));
        GlobSettings.PeriodsPerYear = 53;
        GlobSettings.Temperaturfil = QStringLiteral("LUND");
        GlobSettings.AxisStart = QStringLiteral("2026-001");
        GlobSettings.AxisLength = 120;
        GlobSettings.NewPlanStart = QStringLiteral("2026-040");
        plan_ = MenuNewPlan(QStringLiteral("plans/Ros.teu"));
        ASSERT_EQ(PlanFile, plan_);
        MastData->ADOConn.execute(
            QStringLiteral("UPDATE TidAxel SET PerLgd = 0, YtterTemp = 0, MedelMax = 0,"
                           " MedelMin = 0, SolkWh = 0 WHERE TmSW = '2026-053'"));
        Menu("CloseDBMenuChoice");
        ASSERT_TRUE(PlanFile.isEmpty());
        runs_.emplace(plan_, File(QStringLiteral("child.log")));
    }
    ChildOperation Open(bool StopAfterCommit = false) const
    {
        return {QStringLiteral("open"), plan_, Dir(), StopAfterCommit};
    }

    QString plan_;
    std::optional<KilledRuns> runs_;
};

// Killed at any moment while the plan opens, the mend of its week 53 (the
// days, the climate and the budget marked out of date in the header)
// leaves the plan as before or as mended, never half; killed between the
// commit and the header, it is mended once opened again.
TEST_F(KilledOldWeekPlanOpenTest, TheWeek53MendOnOpen)
{
    runs_->KillAtRandom(Open());
    runs_->PutPlanBack();
    runs_->KillBetweenCommitAndHeader(Open(true));
}

} // namespace
} // namespace brumeo::test
