// The mark "area planning done" holds only while nothing the area planning
// went by has changed: the database of the open plan reports each change,
// whoever writes it, and the header is written with it.
#include "core/rules/areaplanmark.h"

#include "core/planfile/planheader.h"
#include "platform/db/transaction.h"
#include "tests/support/fixtureplan.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>

namespace brumeo::test {
namespace {

// Two houses, a batch with two rows in house 1, and the mark set in memory
// and in the header file.
class AreaPlanMarkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plan.AddTimeAxis(2011, 1, 100);
        plan.AddHouse({.ID = QStringLiteral("A"), .YtaN = 100});
        plan.AddHouse({.ID = QStringLiteral("B"), .YtaN = 200});
        plan.AddCrop({.IDK = QStringLiteral("ROS")});
        plan.AddCrop({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("ROS")});
        plan.AddBatch({.IDK = QStringLiteral("ROS"),
                               .TmSStart = QStringLiteral("2011-010"),
                               .TmSSlut = QStringLiteral("2011-030"),
                               .HVal = QStringLiteral("1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "),
                               .RowTimes = {QStringLiteral("2011-010"), QStringLiteral("2011-030")}});
        SetMark();
        BetweenCommitAndHeader = [this] { ++headerWrites; };
    }
    void TearDown() override { BetweenCommitAndHeader = nullptr; }

    void SetMark()
    {
        SetCalcFlag(kAreaPlanDone);
        plan.WriteHeader();
        headerWrites = 0;
    }
    static bool MarkInFile() { return ReadPlanHeaderFile(PlanFile).CalcFlags.contains(kAreaPlanDone); }
    void Run(const QString &Sql, const SqlParams &Params = {}) { plan.Conn().execute(Sql, Params); }

    FixturePlan plan;
    int headerWrites = 0;
};

TEST_F(AreaPlanMarkTest, WhatTheAreaPlanningWentByClearsTheMarkWithItsHeader)
{
    const struct {
        const char *what;
        const char *sql;
        bool cleared;
    } cases[] = {
        {"a quantity", "UPDATE Omg SET Antal = 50", true},
        {"the same quantity", "UPDATE Omg SET Antal = Antal", false},
        {"a move point", "UPDATE Omg SET TmSDel1 = '2011-020'", true},
        {"an end", "UPDATE Omg SET TmSSlut = '2011-031'", true},
        {"a house choice", "UPDATE Omg SET HVal = '2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 '", true},
        {"another lane", "UPDATE Omg SET HGrupp = '1'", true},
        {"a batch row's time", "UPDATE OmgRad SET TmSTPkt = '2011-011' WHERE RadNr = 1", true},
        {"a new batch row", "INSERT INTO OmgRad(OmgRnum, HGrupp, IDK, OmgNr, RadNr, TmSTPkt)"
                            " SELECT Recnum, HGrupp, IDK, 0, 3, '2011-030' FROM Omg",
         true},
        {"a smaller net area", "UPDATE Hus SET YtaN = 99 WHERE Nr = 1", true},
        {"no net area", "UPDATE Hus SET YtaN = NULL WHERE Nr = 2", true},
        {"a new batch", "INSERT INTO Omg(Rnum, HGrupp, IDK, ID) VALUES (2, '0', 'ROS', 'x')", true},
        // What the area planning does not go by.
        {"the batch's results", "UPDATE Omg SET TB = 5, ArealSummaB = 42000, StartAnt = 3", false},
        {"the batch's place in the order", "UPDATE Omg SET Rnum = 7", false},
        {"a comment", "UPDATE Omg SET Kommentar = 'x'", false},
        // The same texts as the program reads them (trimmed, none as empty):
        // the area planning stores a house choice without its last blank,
        // the crop window with it.
        {"the house choice without its last blank", "UPDATE Omg SET HVal = RTRIM(HVal)", false},
        {"an empty move point stored the other way (none, empty)",
         "UPDATE Omg SET TmSDel3 = CASE WHEN TmSDel3 IS NULL THEN '' END", false},
        {"a row's time with a blank after it", "UPDATE OmgRad SET TmSTPkt = TmSTPkt || ' '", false},
        {"a row's outcome", "UPDATE OmgRad SET UTmSTPkt = '2011-012'", false},
        {"a larger net area", "UPDATE Hus SET YtaN = 150 WHERE Nr = 1", false},
        {"a gross area", "UPDATE Hus SET YtaB = 1 WHERE Nr = 1", false},
        {"a new house", "INSERT INTO Hus(Nr, ID, YtaN) VALUES (3, 'C', 10)", false},
        {"the batches deleted with their crop", "DELETE FROM Klt", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetMark();
        Run(QString::fromUtf8(c.sql));
        EXPECT_EQ(IsCalcFlag(kAreaPlanDone), !c.cleared);
        EXPECT_EQ(MarkInFile(), !c.cleared);
        EXPECT_EQ(headerWrites, c.cleared ? 1 : 0);
    }
}

TEST_F(AreaPlanMarkTest, AChangeOfManyRowsWritesTheHeaderOnceWithItsCommit)
{
    for (int b = 0; b < 20; ++b)
        plan.AddBatch({.IDK = QStringLiteral("ROS"),
                       .TmSStart = QStringLiteral("2011-010"),
                       .TmSSlut = QStringLiteral("2011-030"),
                       .RowTimes = {QStringLiteral("2011-010")}});
    SetMark();
    {
        Transaction tx(plan.Conn());
        Run(QStringLiteral("UPDATE Omg SET Antal = Antal + 1"));
        for (int b = 0; b < 5; ++b)
            Run(QStringLiteral("DELETE FROM Omg WHERE Recnum = (SELECT MAX(Recnum) FROM Omg)"));
        EXPECT_FALSE(IsCalcFlag(kAreaPlanDone));
        EXPECT_TRUE(MarkInFile()) << "the header waits for the commit";
        tx.commit();
    }
    EXPECT_FALSE(MarkInFile());
    EXPECT_EQ(headerWrites, 1);
    // Further changes find the mark cleared: no header write.
    Run(QStringLiteral("UPDATE Omg SET Antal = Antal + 1"));
    EXPECT_EQ(headerWrites, 1);
}

TEST_F(AreaPlanMarkTest, AChangeRolledBackLeavesTheMarkAsItWasInMemoryAndFile)
{
    {
        Transaction tx(plan.Conn());
        Run(QStringLiteral("UPDATE Omg SET Antal = 50"));
        EXPECT_FALSE(IsCalcFlag(kAreaPlanDone));
    }
    EXPECT_TRUE(IsCalcFlag(kAreaPlanDone)) << "memory agrees with the file again";
    EXPECT_TRUE(MarkInFile());
    EXPECT_EQ(headerWrites, 0);
    // A step of a larger change rolled back alone: what stays written
    // decides. Nothing of the step stays; a change made before it, or after
    // it, clears the mark with the commit.
    const struct {
        const char *what;
        const char *before, *after;
        bool cleared;
    } steps[] = {
        {"only the step", nullptr, nullptr, false},
        {"a comment beside it", "UPDATE Omg SET Kommentar = 'x'", nullptr, false},
        {"a quantity before it", "UPDATE Omg SET Antal = 55", nullptr, true},
        {"a quantity after it", nullptr, "UPDATE Omg SET Antal = 65", true},
    };
    for (const auto &c : steps) {
        SCOPED_TRACE(c.what);
        SetMark();
        {
            Transaction tx(plan.Conn());
            if (c.before)
                Run(QString::fromUtf8(c.before));
            const bool beforeStep = IsCalcFlag(kAreaPlanDone);
            {
                Transaction step(plan.Conn());
                Run(QStringLiteral("UPDATE Omg SET Antal = 60"));
                EXPECT_FALSE(IsCalcFlag(kAreaPlanDone));
            }
            EXPECT_EQ(IsCalcFlag(kAreaPlanDone), beforeStep) << "memory follows the step undone";
            if (c.after)
                Run(QString::fromUtf8(c.after));
            tx.commit();
        }
        EXPECT_EQ(IsCalcFlag(kAreaPlanDone), !c.cleared);
        EXPECT_EQ(MarkInFile(), !c.cleared);
        EXPECT_EQ(headerWrites, c.cleared ? 1 : 0);
    }
    // A step committed inside the larger change is part of it.
    SetMark();
    {
        Transaction tx(plan.Conn());
        {
            Transaction step(plan.Conn());
            Run(QStringLiteral("UPDATE Omg SET Antal = 75"));
            step.commit();
        }
        tx.commit();
    }
    EXPECT_FALSE(IsCalcFlag(kAreaPlanDone));
    EXPECT_FALSE(MarkInFile());
    // A mark that memory had put aside (a run started over the batches) is
    // not set by a rollback.
    SetMark();
    ClearCalcFlag(kAreaPlanDone);
    {
        Transaction tx(plan.Conn());
        Run(QStringLiteral("UPDATE Omg SET Antal = 70"));
    }
    EXPECT_FALSE(IsCalcFlag(kAreaPlanDone));
    EXPECT_TRUE(MarkInFile());
    // The next change writes it.
    Run(QStringLiteral("UPDATE Omg SET Antal = 70"));
    EXPECT_FALSE(MarkInFile());
}

// A run that put the mark aside in memory (and wrote no header) over the
// batches it changes: the header file says unchecked with the first change.
TEST_F(AreaPlanMarkTest, AMarkPutAsideInMemoryIsClearedInTheFileByAChange)
{
    ClearCalcFlag(kAreaPlanDone);
    Run(QStringLiteral("UPDATE Omg SET Antal = 50"));
    EXPECT_FALSE(MarkInFile());
    EXPECT_EQ(headerWrites, 1);
}

TEST_F(AreaPlanMarkTest, HousesNumberedAnewKeepTheMark)
{
    {
        const AreaPlanMarkKept kept;
        Run(QStringLiteral("UPDATE Omg SET HVal = '2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 '"));
    }
    EXPECT_TRUE(IsCalcFlag(kAreaPlanDone));
    EXPECT_TRUE(MarkInFile());
}

// While a plan is being opened the header in memory is still the last
// plan's, or not yet read: the changes made then (an older plan's texts
// mended, say) write no header over the plan's.
TEST_F(AreaPlanMarkTest, NothingIsWrittenWhileTheHeaderInMemoryIsAnotherPlans)
{
    const QString header = PlanFile;
    PlanFile = plan.DatabasePath() + QStringLiteral(".teu");
    Run(QStringLiteral("UPDATE Omg SET Antal = 50"));
    EXPECT_TRUE(IsCalcFlag(kAreaPlanDone));
    EXPECT_FALSE(QFile::exists(PlanFile));
    PlanFile = header;
    EXPECT_TRUE(MarkInFile());
    // The same plan opened again: nothing until its header is read.
    plan.Mast().OpenConn(plan.DatabasePath());
    Run(QStringLiteral("UPDATE Omg SET Antal = 60"));
    EXPECT_TRUE(MarkInFile());
    EXPECT_EQ(headerWrites, 0);
    ReadPlanHeader();
    Run(QStringLiteral("UPDATE Omg SET Antal = 70"));
    EXPECT_FALSE(MarkInFile());
}

} // namespace
} // namespace brumeo::test
