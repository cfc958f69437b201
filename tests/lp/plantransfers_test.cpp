// The transfers between the plan versions: which batches take part, the
// tray conversion of line production, and the answers that stop them.
#include "lp/import/plantransfers.h"

#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/timeclass.h"
#include "tests/lp/lpfixture.h"

namespace brumeo {
namespace {

using test::LpPlanTest;

class PlanTransfers : public LpPlanTest {
protected:
    bool Run(PlanTransfer kind, ModalResult answer = ModalResult::Yes)
    {
        messages.Answer(answer);
        return RunPlanTransfer(plan.Conn(), kind);
    }
};

// Plan start 2011-010 (slot 10), 52 periods: the first period after the
// window is slot 62.
TEST_F(PlanTransfers, OverlappingBatchesIncludeOneEndingAtTheStartNotOneStartingAtTheEnd)
{
    SetGroup("A");
    const int endsAtStart = Batch("A", 2, 10, 1), startsAtEnd = Batch("A", 62, 70, 1),
              endsBefore = Batch("A", 2, 9, 1), lastInside = Batch("A", 61, 70, 1);
    for (int b : {endsAtStart, startsAtEnd, endsBefore, lastInside})
        Set(b, "LPAntal", 4.5);
    ASSERT_TRUE(Run(PlanTransfer::LPtoAntal));
    EXPECT_EQ(Value(endsAtStart, "Antal").toDouble(), 4.5);
    EXPECT_EQ(Value(lastInside, "Antal").toDouble(), 4.5);
    EXPECT_EQ(Value(startsAtEnd, "Antal").toDouble(), 1);
    EXPECT_EQ(Value(endsBefore, "Antal").toDouble(), 1);
    EXPECT_EQ(messages.Shown()[0].text, QStringLiteral("Ska AKTUELL plan skrivas över?"));
    EXPECT_EQ(messages.Last().text, QStringLiteral("LP-Plan har nu lagts in som Aktuell plan"));
}

TEST_F(PlanTransfers, ABatchWithoutTimePointsLiesInNoWindow)
{
    SetGroup("A");
    const int inside = Batch("A", 12, 20, 1);
    // A batch without rows: its first (and last) time point empty or Null.
    const int noFirst = Batch("A", 12, 20, 1), nullFirst = Batch("A", 12, 20, 1),
              noTimes = Batch("A", 12, 20, 1);
    Set(noFirst, "TmSUtv0", QStringLiteral(""));
    Set(nullFirst, "TmSUtv0", QVariant());
    Set(noTimes, "TmSUtv0", QStringLiteral(""));
    Set(noTimes, "TmSUtv9", QStringLiteral(""));
    for (int b : {inside, noFirst, nullFirst, noTimes})
        Set(b, "LPAntal", 4.5);
    for (PlanTransfer kind : {PlanTransfer::LPtoAntal, PlanTransfer::AntalToMem}) {
        ASSERT_TRUE(Run(kind));
        for (int b : {noFirst, nullFirst, noTimes}) {
            EXPECT_EQ(Value(b, "Antal").toDouble(), 1) << b;
            EXPECT_TRUE(Value(b, "OrgAntal").isNull()) << b;
        }
    }
    EXPECT_EQ(Value(inside, "Antal").toDouble(), 4.5);
    EXPECT_EQ(Value(inside, "OrgAntal").toDouble(), 4.5);
}

TEST_F(PlanTransfers, StartingPlanSkipsABatchRunningAtThePlanStart)
{
    SetGroup("A");
    const int running = Batch("A", 5, 20, 1), starting = Batch("A", 10, 20, 1);
    for (int b : {running, starting})
        Set(b, "SimAntal", 2.5);
    ASSERT_TRUE(Run(PlanTransfer::SimToAntal));
    EXPECT_EQ(Value(running, "Antal").toDouble(), 1);
    EXPECT_EQ(Value(starting, "Antal").toDouble(), 2.5);
    ASSERT_TRUE(DataModule3->ReadOmgR(starting)); // the plan in memory was loaded again
    EXPECT_EQ(CurrentBatch.Antal, 2.5);
}

// A transfer that replaces a current quantity makes the stored budget due,
// in memory and in the header read again with the plan; one into the
// archive, or one that writes the quantities already there, leaves it.
TEST_F(PlanTransfers, ReplacingCurrentQuantitiesMakesTheBudgetDue)
{
    const struct Case {
        PlanTransfer kind;
        const char *source; // the column the transfer takes
        double value;       // over an Antal of 1
        bool due;
    } cases[] = {
        {PlanTransfer::LPtoAntal, "LPAntal", 4.5, true},
        {PlanTransfer::MemToAntal, "OrgAntal", 4.5, true},
        {PlanTransfer::SimToAntal, "SimAntal", 4.5, true},
        {PlanTransfer::LPtoAntal, "LPAntal", 1, false},
        {PlanTransfer::AntalToMem, "OrgAntal", 4.5, false},
    };
    const int b = Batch("A", 12, 20, 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        Set(b, "Antal", 1);
        Set(b, c.source, c.value);
        plan.Header().CalcFlags.exclude(kBudgetMatrixDue);
        SetGroup("A");
        ASSERT_TRUE(Run(c.kind)) << messages.Last().text.toStdString();
        EXPECT_EQ(IsCalcFlag(kBudgetMatrixDue), c.due);
        EXPECT_EQ(ReadPlanHeaderFile(plan.HeaderPath()).CalcFlags.contains(kBudgetMatrixDue), c.due);
    }
}

TEST_F(PlanTransfers, OnlyTheCurrentGroupTakesPartUnlessItIsZero)
{
    const int a = Batch("A", 12, 20, 1), b = Batch("B", 12, 20, 2);
    SetGroup("A");
    ASSERT_TRUE(Run(PlanTransfer::AntalToMem));
    EXPECT_EQ(Value(a, "OrgAntal").toDouble(), 1);
    EXPECT_TRUE(Value(b, "OrgAntal").isNull());
    SetGroup("0");
    ASSERT_TRUE(Run(PlanTransfer::AntalToMem));
    EXPECT_EQ(Value(b, "OrgAntal").toDouble(), 2);
    EXPECT_EQ(messages.Last().text, QStringLiteral("Aktuell plan har nu lagts in i Arkivet "));
}

TEST_F(PlanTransfers, LineProductionArchiveHoldsTraysOfTheBatchsOwnCrop)
{
    // Crop XYZ has no plants per tray: like a crop nobody has, its batches
    // cannot be counted in trays and are passed over, named before.
    plan.AddCrop({.HGrupp = QStringLiteral("A"), .IDK = QStringLiteral("XYZ")});
    SetGroup("A", true);
    const int plants = Batch("A", 12, 20, 1.026), thousand = Batch("A", 13, 20, 1.0),
              unknown = Batch("A", 14, 20, 1.0, "XYZ");
    messages.Answer(ModalResult::Yes);
    ASSERT_TRUE(Run(PlanTransfer::AntalToMem));
    EXPECT_EQ(messages.Shown()[1].text,
              QString::fromUtf8("1 omgångar av XYZ kan inte räknas om till brätt och lämnas som "
                                "de är: kulturen saknar antal per brätt. 1 omgångar är inte ett "
                                "helt antal brätt och avrundas till hela brätt i arkivet. "
                                "Fortsätta?"));
    EXPECT_EQ(Value(plants, "OrgAntal").toDouble(), 19);
    EXPECT_EQ(Value(thousand, "OrgAntal").toDouble(), 19); // 18.52 trays
    EXPECT_TRUE(Value(unknown, "OrgAntal").isNull());

    Set(unknown, "OrgAntal", 5);
    messages.Answer(ModalResult::Yes);
    ASSERT_TRUE(Run(PlanTransfer::MemToAntal));
    EXPECT_EQ(Value(plants, "Antal").toDouble(), 1.026);
    EXPECT_EQ(Value(thousand, "Antal").toDouble(), 1.026);
    EXPECT_EQ(Value(unknown, "Antal").toDouble(), 1.0);
    EXPECT_TRUE(messages.Last().text.startsWith(
        QString::fromUtf8("Arkivplanen har nu lagts in som Aktuell plan\n1 omgångar av XYZ")));

    Set(plants, "LPAntal", 0.95);
    messages.Answer(ModalResult::Yes);
    ASSERT_TRUE(Run(PlanTransfer::LPToMem));
    EXPECT_EQ(Value(plants, "OrgAntal").toDouble(), 18); // 17.59 trays
    EXPECT_TRUE(Value(thousand, "OrgAntal").isNull());   // no LP value: stays empty
}

// A batch without a value to take into the current plan (a batch of 3 with
// no archive, LP or starting-plan value) is counted and asked about before
// it gets 0; any answer but Yes changes nothing.
TEST_F(PlanTransfers, EmptySourceValuesAreCountedBeforeTheyBecomeZero)
{
    const struct {
        PlanTransfer kind;
        const char *column;
        const char *question;
    } cases[] = {
        {PlanTransfer::MemToAntal, "OrgAntal",
         "1 omgångar saknar arkivvärde och får antal 0. Fortsätta?"},
        {PlanTransfer::LPtoAntal, "LPAntal",
         "1 omgångar saknar LP-värde och får antal 0. Fortsätta?"},
        {PlanTransfer::SimToAntal, "SimAntal",
         "1 omgångar saknar värde i LP-utgångsplanen och får antal 0. Fortsätta?"},
    };
    SetGroup("A");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        const int empty = Batch("A", 12, 20, 3), kept = Batch("A", 12, 20, 3);
        Set(kept, c.column, 7);
        messages.Answer(ModalResult::Yes);
        ASSERT_FALSE(Run(c.kind, ModalResult::No));
        EXPECT_EQ(messages.Last().text, QString::fromUtf8(c.question));
        EXPECT_EQ(Value(empty, "Antal").toDouble(), 3);
        EXPECT_EQ(Value(kept, "Antal").toDouble(), 3);

        messages.Answer(ModalResult::Yes);
        ASSERT_TRUE(Run(c.kind));
        EXPECT_FALSE(Value(empty, "Antal").isNull());
        EXPECT_EQ(Value(empty, "Antal").toDouble(), 0);
        EXPECT_EQ(Value(kept, "Antal").toDouble(), 7);
        plan.Conn().execute(QStringLiteral("DELETE FROM Omg"));
    }
    // In English too.
    GlobSettings.EngelskText = true;
    const int english = Batch("A", 12, 20, 3);
    messages.Answer(ModalResult::Yes);
    EXPECT_FALSE(Run(PlanTransfer::LPtoAntal, ModalResult::No));
    GlobSettings.EngelskText = false;
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("1 batches have no LP value and get the number 0. Continue?"));
    EXPECT_EQ(Value(english, "Antal").toDouble(), 3);
}

TEST_F(PlanTransfers, AnyAnswerButYesChangesNothing)
{
    SetGroup("A");
    const int b = Batch("A", 12, 20, 3);
    Set(b, "LPAntal", 9);
    for (ModalResult answer : {ModalResult::No, ModalResult::Cancel})
        EXPECT_FALSE(Run(PlanTransfer::LPtoAntal, answer));
    EXPECT_EQ(Value(b, "Antal").toDouble(), 3);
}

// The LP's 0 for a batch planned now is a batch given up: counted before
// it is written. A window without batches says so instead of closing as
// done.
TEST_F(PlanTransfers, BatchesTheLpGivesUpAreCountedAndAnEmptyWindowIsSaidSo)
{
    SetGroup("A");
    const int given = Batch("A", 12, 20, 3), already = Batch("A", 13, 20, 0);
    Set(given, "LPAntal", 0);
    Set(already, "LPAntal", 0);
    messages.Answer(ModalResult::Yes);
    EXPECT_FALSE(Run(PlanTransfer::LPtoAntal, ModalResult::No));
    EXPECT_EQ(messages.Last().text,
              QString::fromUtf8("1 omgångar har LP-värdet 0 och får antal 0. Fortsätta?"));
    EXPECT_EQ(Value(given, "Antal").toDouble(), 3);

    SetGroup("B");
    EXPECT_FALSE(Run(PlanTransfer::AntalToMem));
    EXPECT_EQ(messages.Last().text,
              QString::fromUtf8("Inga omgångar ligger i planeringsfönstret: ingenting har "
                                "ändrats."));
}

TEST_F(PlanTransfers, AWindowPastTheAxisEndsAtItsLastPeriod)
{
    plan.Header().PlanLength = 400;
    SetGroup("A");
    EXPECT_EQ(CurrentPlanWindowTexts().Start, QStringLiteral("2011-010"));
    EXPECT_EQ(CurrentPlanWindowTexts().End, TimeAxis[std::size_t(TimeAxisCount())].TmSW);
    const int late = Batch("A", 150, 159, 3);
    Set(late, "LPAntal", 9);
    ASSERT_TRUE(Run(PlanTransfer::LPtoAntal));
    EXPECT_EQ(Value(late, "Antal").toDouble(), 9);
}

} // namespace
} // namespace brumeo
