/*
 * Tests how inserting, deleting and appending a crop's work rows (ArbRad) keep the rest of the
 * plan in step. The work rows, each batch's rows, the template's rows and the template's row
 * pointers are renumbered together, and the crop's Sista follows the row count. Each test drives
 * the dataset through the fixture's helpers and answers with a scripted reply the question asked
 * when the crop has batches. It then compares text renderings of the plan before and after. Other
 * tests cover a No answer, the 60-row limit, a database failure part way, a move still unposted in
 * the form, another house group with the same code, and the reload after a post.
 */
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "platform/db/dberror.h"
#include "platform/db/silentabort.h"
#include "tests/crops/cropplan_fixture.h"

namespace brumeo::test {
namespace {

// Adds to CropPlanTest shortcuts for the work-row dataset, for moving to a row by its number, and
// for rewriting the template pointers of house group 1 directly in the database.
class WorkRowRulesTest : public CropPlanTest {
protected:
    Dataset &ArbRad() { return Mast().TbArbRad; }
    void GoToRow(int radNr) { ASSERT_TRUE(ArbRad().Locate(QStringLiteral("RadNr"), radNr)); }
    void SetPointers(const QString &sets)
    {
        // The SET clause is spliced in as written, so it may name any set of Odl columns. The
        // refresh makes TbOdl show the new values before the next insert or delete reads them.
        Conn().execute(QStringLiteral("UPDATE Odl SET %1 WHERE HGrupp='1'").arg(sets));
        Mast().TbOdl.Refresh();
    }
};

TEST_F(WorkRowRulesTest, InsertingBeforeARowRenumbersWorkRowsBatchRowsTemplateRowsAndPointers)
{
    // Bel1b points at row 3, the row the insert goes before. It reads 4 afterwards, so a pointer
    // at the insert point moves with its row.
    SetPointers(QStringLiteral("Bel1b = 3, Bel1s = NULL"));
    GoToRow(3);
    // The crop has batches, so the insert asks one question. The scripted Yes lets it continue,
    // and that question must be the only message shown.
    messages.Answer(ModalResult::Yes);
    ArbRad().Insert();
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Omgångar finns för denna kultur. Ska likväl ny rad göras?"));

    // The new row 3 is a copy of the old row 3 without its description,
    // stored at once and current.
    EXPECT_EQ(WorkRows(), (QStringList{"1/1/M1/10.0", "2/2/M2/20.0", "3/3//30.0", "4/3/M3/30.0",
                                       "5/4/M4/40.0", "6/5/M5/50.0"}));
    EXPECT_EQ(ArbRad().State(), DatasetState::Browse);
    EXPECT_EQ(ArbRad().FieldByName(QStringLiteral("RadNr")).AsInteger(), 3);
    EXPECT_EQ(ArbRad().RecordCount(), 6);
    EXPECT_EQ(Sista(), 6);
    EXPECT_EQ(Klt().FieldByName(QStringLiteral("Sista")).AsInteger(), 6);
    // Each batch: rows 3..5 become 4..6, the new row 3 starts at the time
    // of the step it was put before.
    EXPECT_EQ(BatchRows(), (QStringList{"1:1/1/2011-012", "1:2/2/2011-014", "1:3/3/2011-016",
                                        "1:4/4/2011-016", "1:5/5/2011-018", "1:6/6/2011-020",
                                        "2:1/1/2011-022", "2:2/2/2011-024", "2:3/3/2011-026",
                                        "2:4/4/2011-026", "2:5/5/2011-028", "2:6/6/2011-030"}));
    EXPECT_EQ(TemplateRows(), (QStringList{"1/1/1", "2/2/1", "3/3/1", "4/4/1", "5/5/1", "6/6/1"}));
    // Pointers are listed in the order Start Slut Bel1b Bel1s Bel2b Bel2s Bel3b Bel3s Del1 Del2,
    // with "-" for NULL. Start 2 lies before the insert point and stays 2, while Slut 5 becomes 6.
    EXPECT_EQ(Pointers(), QStringLiteral("2 6 4 - - - - - - -"));
    EXPECT_EQ(Mast().TbOdlR.RecordCount(), 6);
}

TEST_F(WorkRowRulesTest, PointersFollowEveryInsertAndDelete)
{
    // Before and after: Start Slut Bel1b Bel1s Bel2b Bel2s Bel3b Bel3s Del1 Del2.
    const struct Case {
        bool insert;
        int row;
        const char *before;
        const char *after;
    } cases[] = {
        {true, 3, "Start=2, Slut=5, Bel1b=3, Bel1s=NULL", "2 6 4 - - - - - - -"},
        {true, 1, "Start=1, Slut=5, Bel1b=1, Bel2b=2, Del1=1, Del2=3", "2 6 2 - 3 - - - 2 4"},
        {false, 1, "Start=1, Slut=1, Bel2b=1", "1 0 - - 0 - - - - -"},
        {false, 2, "Start=3, Slut=5, Bel1b=1, Bel1s=2, Bel3s=4, Del1=2, Del2=4",
         "2 4 1 1 - - - 3 1 3"},
        {false, 5, "Start=2, Slut=4, Bel2b=3", "2 4 - - 3 - - - - -"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.before);
        // Every pointer is cleared first so that values from the previous case cannot leak into
        // this case's expected text.
        SetPointers(QStringLiteral("Start=NULL, Slut=NULL, Bel1b=NULL, Bel1s=NULL, Bel2b=NULL,"
                                   " Bel2s=NULL, Bel3b=NULL, Bel3s=NULL, Del1=NULL, Del2=NULL"));
        SetPointers(QString::fromLatin1(c.before));
        GoToRow(c.row);
        messages.Answer(ModalResult::Yes);
        if (c.insert)
            ArbRad().Insert();
        else
            ArbRad().Delete();
        // In the fourth case, deleting row 2 lowers the pointers at 3, 5 and 4 by one. Those at
        // row 1 stay, and those at row 2 become 1.
        EXPECT_EQ(Pointers(), QString::fromLatin1(c.after));
        // Back to five rows for the next case.
        messages.Answer(ModalResult::Yes);
        // After an insert the new row is at c.row, so deleting it restores five rows. After a
        // delete, a row inserted before row 1 brings the count back.
        GoToRow(c.insert ? c.row : 1);
        if (c.insert)
            ArbRad().Delete();
        else
            ArbRad().Insert();
    }
}

TEST_F(WorkRowRulesTest, DeletingARowClosesTheGapsEverywhere)
{
    GoToRow(2);
    messages.Answer(ModalResult::Yes);
    ArbRad().Delete();
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Omgångar finns för denna kultur. Ska likväl raden tas bort?"));
    // Rows 3 to 5 move down to 2 to 4 and keep their moves M3 to M5.
    EXPECT_EQ(WorkRows(),
              (QStringList{"1/1/M1/10.0", "2/3/M3/30.0", "3/4/M4/40.0", "4/5/M5/50.0"}));
    // In each batch the row for the deleted step disappears. The following rows close up and keep
    // their weeks: batch 1's old row 3 at 2011-016 becomes row 2.
    EXPECT_EQ(BatchRows(), (QStringList{"1:1/1/2011-012", "1:2/2/2011-016", "1:3/3/2011-018",
                                        "1:4/4/2011-020", "2:1/1/2011-022", "2:2/2/2011-026",
                                        "2:3/3/2011-028", "2:4/4/2011-030"}));
    EXPECT_EQ(TemplateRows(), (QStringList{"1/1/1", "2/2/1", "3/3/1", "4/4/1"}));
    EXPECT_EQ(Sista(), 4);
    // The row that took the deleted one's place is current.
    EXPECT_EQ(ArbRad().FieldByName(QStringLiteral("Mom")).AsString(), QStringLiteral("M3"));
    EXPECT_EQ(Mast().TbOdlR.RecordCount(), 4);
}

// Each batch's new last row starts at the time of the step before it, so
// that the batch stays whole: a later edit of it is stored.
TEST_F(WorkRowRulesTest, AnAppendedRowCopiesTheLastRowAndGivesEveryBatchARowAtItsLastStep)
{
    messages.Answer(ModalResult::Yes);
    ArbRad().Append();
    EXPECT_EQ(WorkRows().last(), QStringLiteral("6/5/M5/50.0")); // with batches the description too
    EXPECT_EQ(BatchRows().filter(QStringLiteral(":6/")),
              (QStringList{"1:6/6/2011-020", "2:6/6/2011-030"}));
    EXPECT_EQ(TemplateRows().last(), QStringLiteral("6/6/1"));
    // Start 2 and Slut 5 lie below the appended row 6, so the append leaves them unchanged.
    EXPECT_EQ(Pointers(), QStringLiteral("2 5 - - - - - - - -"));
    EXPECT_EQ(Sista(), 6);

    // Editing a batch after the append must post without a new message. The one message counted is
    // the append's own question, and the stored Antal of 3 shows the post took effect.
    Dataset &batches = Mast().TbOmg;
    batches.Open();
    batches.Edit();
    batches.FieldByName(QStringLiteral("Antal")).SetAsFloat(3);
    batches.Post();
    EXPECT_EQ(messages.Count(), 1) << messages.Last().text.toStdString();
    EXPECT_EQ(Conn().queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg WHERE Antal=3")), 1);
}

TEST_F(WorkRowRulesTest, TheFirstRowOfACropWithoutBatchesStartsEmptyWithoutAQuestion)
{
    // The new crop NY has no work rows and no batches, so Append asks nothing. The stored row has
    // number 1, RefRad 1, empty texts and zero amounts, and the crop's Sista becomes 1.
    plan.AddCrop({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("NY")});
    Klt().Refresh();
    GoToCrop(QStringLiteral("1"), QStringLiteral("NY"));
    ASSERT_TRUE(ArbRad().IsEmpty());
    ArbRad().Append();
    EXPECT_EQ(messages.Count(), 0);
    EXPECT_EQ(
        ColumnTexts(
            Conn(),
            QStringLiteral(
                "SELECT "
                "HGrupp||'|'||RadNr||'|'||RefRad||'|'||Mom||'|'||ArealTyp||'|'||KostSats||'|'||"
                "Timmar||'|'||Yta||'|'||AktAntal||'|'||PPM FROM ArbRad WHERE IDK='NY'")),
        QStringList{QStringLiteral("1|1|1||||0.0|0.0|0.0|0")});
    EXPECT_EQ(Conn().queryValue(QStringLiteral("SELECT Sista FROM Klt WHERE IDK='NY'")).toInt(), 1);
}

TEST_F(WorkRowRulesTest, ANoOrTheSixtyFirstRowChangesNothing)
{
    const QStringList before = Everything(QStringLiteral("1"));
    GoToRow(3);
    messages.Answer(ModalResult::No);
    // A No answer ends the insert and the delete with SilentAbort. The snapshot of house group 1
    // must be unchanged.
    EXPECT_THROW(ArbRad().Insert(), SilentAbort);
    messages.Answer(ModalResult::No);
    EXPECT_THROW(ArbRad().Delete(), SilentAbort);
    EXPECT_EQ(Everything(QStringLiteral("1")), before);

    // Rows 6 to 60 are added through the fixture rather than the dataset, so Sista stays 5 while
    // Requery shows 60 rows.
    for (int r = 6; r <= 60; ++r)
        plan.AddWorkRow({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("ROS"), .RadNr = r});
    ArbRad().Requery();
    const int rows = ArbRad().RecordCount();
    messages.Clear();
    // The 61st row is refused with only the limit message. The dataset returns to Browse with the
    // same number of rows.
    EXPECT_THROW(ArbRad().Append(), SilentAbort);
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, QStringLiteral("En kultur kan ha högst 60 arbetsrader."));
    EXPECT_EQ(ArbRad().State(), DatasetState::Browse);
    EXPECT_EQ(ArbRad().RecordCount(), rows);
    EXPECT_EQ(Sista(), 5);
}

TEST_F(WorkRowRulesTest, AFailurePartWayLeavesEverythingAsItWas)
{
    const QStringList before = Everything(QStringLiteral("1"));
    // The template rows refuse any change: the work row, the batch rows and
    // the crop were already changed when the failure comes.
    Conn().execute(QStringLiteral("CREATE TRIGGER NoNewTemplateRow BEFORE INSERT ON OdlRad"
                                  " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    Conn().execute(QStringLiteral("CREATE TRIGGER NoTemplateRowGone BEFORE DELETE ON OdlRad"
                                  " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    GoToRow(3);
    messages.Answer(ModalResult::Yes);
    // The failure surfaces as DbError, not SilentAbort. The snapshot, the dataset's state and row
    // count, and the crop's Sista of 5 must all match the state before the insert.
    EXPECT_THROW(ArbRad().Insert(), DbError);
    EXPECT_EQ(Everything(QStringLiteral("1")), before);
    EXPECT_EQ(ArbRad().State(), DatasetState::Browse);
    EXPECT_EQ(ArbRad().RecordCount(), 5);
    EXPECT_EQ(Klt().FieldByName(QStringLiteral("Sista")).AsInteger(), 5);

    GoToRow(3);
    messages.Answer(ModalResult::Yes);
    EXPECT_THROW(ArbRad().Delete(), DbError);
    EXPECT_EQ(Everything(QStringLiteral("1")), before);
    EXPECT_EQ(ArbRad().RecordCount(), 5);
}

TEST_F(WorkRowRulesTest, AMoveTypedInTheFormButNotPostedIsRenumberedToo)
{
    // The form shows the template's move in its field and stores the field
    // into the template whenever the template is posted.
    QVariant moveField;
    QObject on;
    QObject::connect(&CropEvents(), &CropRuleEvents::TemplateShown, &on,
                     [&](Dataset &odl) { moveField = odl.FieldValue(QStringLiteral("Del1")); });
    // The form writes its field into the template on every post. A value typed but not posted
    // would therefore overwrite a pointer that was renumbered only in the table.
    form.StoreTemplate = [&](Dataset &odl) {
        odl.FieldByName(QStringLiteral("Del1")).SetValue(moveField);
    };
    SetPointers(QStringLiteral("Del1 = 3"));
    const struct Case {
        bool insert;
        int typed;
        const char *pointers;
    } cases[] = {{true, 2, "3 6 - - - - - - 3 -"}, {false, 4, "2 5 - - - - - - 3 -"}};
    // The cases run without a reset: the delete starts from the six rows and pointers that the
    // insert left.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.insert);
        Mast().TbOdl.Edit();
        Mast().TbOdl.FieldByName(QStringLiteral("Antal")).SetAsFloat(c.typed);
        // The typed value stands in the form's field, and the TbOdl edit is left open. Inserting
        // before row 2 must turn the typed 2 into 3, and deleting row 2 must turn the typed 4 into
        // 3.
        moveField = c.typed;
        GoToRow(2);
        messages.Answer(ModalResult::Yes);
        if (c.insert)
            ArbRad().Insert();
        else
            ArbRad().Delete();
        EXPECT_EQ(Pointers(), QString::fromLatin1(c.pointers));
        EXPECT_EQ(moveField.toInt(), 3); // the field shows the renumbered move
    }
}

TEST_F(WorkRowRulesTest, TheSameCodeInAnotherHouseGroupStaysUntouched)
{
    const QStringList other = Everything(QStringLiteral("2"));
    GoToRow(2);
    messages.Answer(ModalResult::Yes);
    ArbRad().Insert();
    messages.Answer(ModalResult::Yes);
    GoToRow(4);
    ArbRad().Delete();
    messages.Answer(ModalResult::Yes);
    ArbRad().Append();
    // Five rows, plus one insert, minus one delete, plus one append, gives six.
    EXPECT_EQ(Sista(), 6);
    EXPECT_EQ(Everything(QStringLiteral("2")), other);
}

TEST_F(WorkRowRulesTest, APostedRowMakesTheCropReload)
{
    // The cached crop key is set before the post so that its change shows the post made the crop
    // reload.
    KltCacheKey = QStringLiteral("ROS");
    GoToRow(1);
    ArbRad().Edit();
    ArbRad().FieldByName(QStringLiteral("Timmar")).SetAsFloat(12);
    ArbRad().Post();
    EXPECT_EQ(KltCacheKey, QStringLiteral("+-"));
}

} // namespace
} // namespace brumeo::test
