// The transfers between the plan versions: which batches take part, the
// tray conversion of line production, and the answers that stop them.
#include "lp/import/plantransfers.h"

#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/timeclass.h"
#include "platform/db/dberror.h"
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

// The archive of line production holds whole trays of the batch's own
// crop (54 plants a tray in group A). "Plan --> Arkiv" names the batches it
// rounds and those it cannot count in trays (crop XYZ has no plants per
// tray); "Arkiv --> Plan" gives back the quantity a batch had when its
// trays are still its quantity's, so that the round trip changes nothing,
// and the archive's trays to a batch whose quantity changed since.
TEST_F(PlanTransfers, LineProductionArchiveRoundTripKeepsTheQuantities)
{
    plan.AddCrop({.HGrupp = QStringLiteral("A"), .IDK = QStringLiteral("XYZ")});
    SetGroup("A", true);
    const int whole = Batch("A", 12, 20, 1.026), thousand = Batch("A", 13, 20, 1.0),
              unknown = Batch("A", 14, 20, 1.0, "XYZ"), changed = Batch("A", 15, 20, 0.5);
    messages.Answer(ModalResult::Yes);
    ASSERT_TRUE(Run(PlanTransfer::AntalToMem));
    const QString rounded =
        QString::fromUtf8("2 omgångar är inte ett helt antal brätt och avrundas "
                          "till hela brätt i arkivet: ROS (bana A) "
                          "11013·11020, ROS (bana A) 11015·11020.");
    const QString noTrays = QString::fromUtf8("1 omgång kan inte räknas om till brätt (kulturen "
                                              "saknar antal per brätt) och lämnas som den är: XYZ "
                                              "11014·11020.");
    EXPECT_EQ(messages.Shown()[1].text, noTrays + u'\n' + rounded + QStringLiteral("\nFortsätta?"));
    EXPECT_EQ(messages.Last().text, QStringLiteral("Aktuell plan har nu lagts in i Arkivet \n")
                                        + noTrays + u'\n' + rounded);
    for (const auto &[batch, trays] : {std::pair{whole, 19}, {thousand, 19}, {changed, 9}})
        EXPECT_EQ(Value(batch, "OrgAntal").toDouble(), trays) << batch; // 18.52 and 9.26 rounded
    EXPECT_TRUE(Value(unknown, "OrgAntal").isNull());

    Set(changed, "Antal", 2.0);
    Set(unknown, "OrgAntal", 5);
    messages.Answer(ModalResult::Yes);
    ASSERT_TRUE(Run(PlanTransfer::MemToAntal));
    EXPECT_EQ(Value(whole, "Antal").toDouble(), 1.026);
    EXPECT_EQ(Value(thousand, "Antal").toDouble(), 1.0) << "19 trays are still its 1.0";
    EXPECT_EQ(Value(changed, "Antal").toDouble(), 0.486) << "the archive's 9 trays";
    EXPECT_EQ(Value(unknown, "Antal").toDouble(), 1.0);
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Arkivplanen har nu lagts in som Aktuell plan\n") + noTrays);

    Set(whole, "LPAntal", 0.95);
    messages.Answer(ModalResult::Yes);
    ASSERT_TRUE(Run(PlanTransfer::LPToMem));
    EXPECT_EQ(Value(whole, "OrgAntal").toDouble(), 18); // 17.59 trays
    EXPECT_EQ(Value(thousand, "OrgAntal").toDouble(), 19) << "no LP value: its archive stays";
}

// The notes of "Plan --> Arkiv" in line production, in the question and
// after the closing text, are in the program's language, the lanes beside
// the batches' codes with them; one batch is counted in the singular.
TEST_F(PlanTransfers, ArchiveNotesAndTheirBatchNamesAreInTheProgramsLanguage)
{
    const struct {
        bool english;
        const char *noTrays, *rounded, *goOn;
    } cases[] = {
        {false,
         "1 omgång kan inte räknas om till brätt (kulturen saknar antal per brätt) och lämnas som "
         "den är: XYZ 11014·11020.",
         "2 omgångar är inte ett helt antal brätt och avrundas till hela brätt i arkivet: "
         "ROS (bana A) 11013·11020, ROS (bana A) 11015·11020.",
         "\nFortsätta?"},
        {true,
         "1 batch cannot be counted in trays (the crop has no plants per tray) and is left as it "
         "is: XYZ 11014·11020.",
         "2 batches are not a whole number of trays and are rounded to whole trays in the "
         "archive: ROS (lane A) 11013·11020, ROS (lane A) 11015·11020.",
         "\nContinue?"},
    };
    plan.AddCrop({.HGrupp = QStringLiteral("A"), .IDK = QStringLiteral("XYZ")});
    SetGroup("A", true);
    Batch("A", 13, 20, 1.0);
    Batch("A", 14, 20, 1.0, "XYZ");
    Batch("A", 15, 20, 0.5);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.english);
        GlobSettings.EngelskText = c.english;
        messages.Clear();
        messages.Answer(ModalResult::Yes);
        const bool done = Run(PlanTransfer::AntalToMem);
        GlobSettings.EngelskText = false;
        ASSERT_TRUE(done);
        const QString notes = QString::fromUtf8(c.noTrays) + u'\n' + QString::fromUtf8(c.rounded);
        ASSERT_EQ(messages.Count(), 3);
        EXPECT_EQ(messages.Shown()[1].text, notes + QString::fromUtf8(c.goOn));
        EXPECT_EQ(messages.Last().text,
                  QStringLiteral("Aktuell plan har nu lagts in i Arkivet \n") + notes);
    }
}

// A batch its source has no value for (for the LP optimum: one the LP model
// never held) is passed over and left as it is, named in the question and
// in the closing message, counted apart from a batch the source gives 0.
// Any answer but Yes to the question changes nothing.
TEST_F(PlanTransfers, BatchesWithoutASourceValueAreLeftAsTheyAreAndNamed)
{
    const struct {
        PlanTransfer kind;
        const char *source, *target;
        const char *passedOver;
    } cases[] = {
        {PlanTransfer::LPtoAntal, "LPAntal", "Antal",
         "fanns inte i LP-modellen (den har inget LP-värde) och lämnas som den är"},
        {PlanTransfer::MemToAntal, "OrgAntal", "Antal", "saknar arkivvärde och lämnas som den är"},
        {PlanTransfer::SimToAntal, "SimAntal", "Antal",
         "saknar värde i LP-utgångsplanen och lämnas som den är"},
        {PlanTransfer::LPToMem, "LPAntal", "OrgAntal",
         "fanns inte i LP-modellen (den har inget LP-värde) och lämnas som den är"},
    };
    SetGroup("A");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        const int empty = Batch("A", 12, 20, 3), kept = Batch("A", 13, 20, 3);
        Set(empty, c.source, QVariant());
        for (int b : {empty, kept})
            Set(b, c.target, 3);
        Set(kept, c.source, 7);
        const QString named = QString::fromUtf8("1 omgång %1: ROS (husgrupp A) 11012·11020.")
                                  .arg(QString::fromUtf8(c.passedOver));
        messages.Answer(ModalResult::Yes);
        ASSERT_FALSE(Run(c.kind, ModalResult::No));
        EXPECT_EQ(messages.Last().text, named + QString::fromUtf8("\nFortsätta?"));
        EXPECT_EQ(Value(kept, c.target).toDouble(), 3);

        messages.Answer(ModalResult::Yes);
        ASSERT_TRUE(Run(c.kind));
        EXPECT_EQ(Value(empty, c.target).toDouble(), 3);
        EXPECT_EQ(Value(kept, c.target).toDouble(), 7);
        EXPECT_TRUE(messages.Last().text.endsWith(u'\n' + named))
            << messages.Last().text.toStdString();
        plan.Conn().execute(QStringLiteral("DELETE FROM Omg"));
    }

    // Given up by the LP (0) and never in it (none), in English, the first
    // ten named and the rest counted.
    GlobSettings.EngelskText = true;
    const int givenUp = Batch("A", 12, 20, 3);
    Set(givenUp, "LPAntal", 0);
    for (int i = 0; i < 12; ++i)
        Batch("A", 20 + i, 40, 2);
    messages.Answer(ModalResult::Yes);
    EXPECT_FALSE(Run(PlanTransfer::LPtoAntal, ModalResult::No));
    GlobSettings.EngelskText = false;
    QStringList notInModel;
    for (int i = 0; i < 10; ++i)
        notInModel << QString::fromUtf8("ROS (house group A) 110%1·11040").arg(20 + i);
    EXPECT_EQ(messages.Last().text,
              QString::fromUtf8("12 batches were not in the LP model (they have no LP value) and "
                                "are left as they are: %1 and 2 more.\n1 batch has the LP value "
                                "0 and gets the number 0: ROS (house group A) 11012·11020.\n"
                                "Continue?")
                  .arg(notInModel.join(QStringLiteral(", "))));
    EXPECT_EQ(Value(givenUp, "Antal").toDouble(), 3);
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
              QString::fromUtf8("1 omgång har LP-värdet 0 och får antal 0: ROS (husgrupp A) "
                                "11012·11020.\nFortsätta?"));
    EXPECT_EQ(Value(given, "Antal").toDouble(), 3);

    SetGroup("B");
    EXPECT_FALSE(Run(PlanTransfer::AntalToMem));
    EXPECT_EQ(messages.Last().text,
              QString::fromUtf8("Inga omgångar ligger i planeringsfönstret: ingenting har "
                                "ändrats."));
}

// A source value the current plan cannot hold (an LP value below 0 that an
// earlier version stored) refuses the whole transfer naming the batch: no
// batch is written.
TEST_F(PlanTransfers, AValueThePlanCannotHoldRefusesTheTransferNamingTheBatch)
{
    SetGroup("A");
    const int good = Batch("A", 12, 20, 1), bad = Batch("A", 13, 20, 1);
    Set(good, "LPAntal", 2);
    Set(bad, "LPAntal", -0.2);
    messages.Answer(ModalResult::Yes);
    try {
        Run(PlanTransfer::LPtoAntal);
        ADD_FAILURE() << "not refused";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().startsWith(
            QString::fromUtf8("Omgång ROS (husgrupp A) 11013·11020: Antal måste vara ett tal")))
            << e.message().toStdString();
    }
    EXPECT_EQ(Value(good, "Antal").toDouble(), 1);
    EXPECT_EQ(Value(bad, "Antal").toDouble(), 1);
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
