// Batches written by the sales import window while the crop form is open:
// the crop form shows what was written and stays on its batch, the plan
// model reads it, and an edit of the crop form not yet posted is asked
// about before anything is written.

#include "area/areaplan.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/climatefiles.h"
#include "core/time/periods.h"
#include "crops/kultform.h"
#include "crops/omgflyttform.h"
#include "crops/startform.h"
#include "economy/insaleform.h"
#include "economy/sales/indata.h"
#include "platform/ui/numericfield.h"
#include "platform/ui/pagecontrol.h"
#include "shell/timeaxisdeletionform.h"
#include "tests/shell/endtoendfixture.h"
#include "tests/support/modalscript.h"

#include <QComboBox>

namespace brumeo::test {
namespace {

class BatchRefreshTest : public EndToEndTest {
protected:
    void SetUp() override
    {
        EndToEndTest::SetUp();
        MenuNewPlan(QStringLiteral("Ros.teu"));
        Connection &c = MastData->ADOConn;
        const int start = PeriodTextToIndex(PeriodCodeToText(Gnd.PlanStart));
        c.execute(QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn, Sista, KulturTyp) "
                                 "VALUES (1, '0', 'ROS', 'Rosor', 1, 1)"));
        // B1 and B2 with sales figures of 150 and 250.
        for (int n = 1; n <= 2; ++n) {
            const QString from = TimeAxis[start + 10 * n].TmSW;
            const QString to = TimeAxis[start + 10 * n + 5].TmSW;
            c.execute(
                QStringLiteral("INSERT INTO Omg (Rnum, HGrupp, IDK, ID, OmgNr, TmSStart, "
                               "TmSSlut, TmSUtv0, TmSUtv9, Antal, Utfall, ResR4) "
                               "VALUES (?, '0', 'ROS', ?, ?, ?, ?, ?, ?, ?, 100, ?)"),
                {n, QStringLiteral("B%1").arg(n), n, from, to, from, to, 100 * n, 100 * n + 50});
        }
        Menu("Kulturdata1");
        Menu("Inlsingfrnfrsljningssystem1");
    }
    void TearDown() override
    {
        for (Form *form :
             std::initializer_list<Form *>{AreaPlanning, KultForm, StartForm, InSaleForm})
            if (form)
                form->hide();
        EndToEndTest::TearDown();
    }
    Dataset &Batch() { return MastData->TbOmg; }
    double Shown(const char *field) const
    {
        return MastData->TbOmg.FieldByName(QString::fromLatin1(field)).AsFloat();
    }
    QVariant StoredValue(const char *field) const
    {
        return MastData->ADOConn.queryValue(
            QStringLiteral("SELECT %1 FROM Omg WHERE Rnum = 2").arg(QString::fromLatin1(field)));
    }
    double Stored(const char *field) const { return StoredValue(field).toDouble(); }
};

TEST_F(BatchRefreshTest, TheCropWindowsShowTheQuantitiesTheSalesWindowTook)
{
    ASSERT_TRUE(KultForm->isVisible());
    ASSERT_TRUE(InSaleForm->isVisible());
    ASSERT_TRUE(Batch().Locate(QStringLiteral("ID"), QStringLiteral("B2")));
    // "Kulturstart" on the period B2 starts in.
    Menu("Kulturstart1");
    Dataset &started = StartForm->TbStartOmg;
    ASSERT_TRUE(StartForm->TbStartTid.Locate(
        QStringLiteral("TmSW"), Batch().FieldByName(QStringLiteral("TmSStart")).AsString()));
    ASSERT_EQ(started.RecordCount(), 1);
    InSaleForm->Button7Click(); // "Acceptera all försäljning"
    ASSERT_EQ(messages_->Count(), 0) << Boxes();
    EXPECT_EQ(Batch().FieldByName(QStringLiteral("Rnum")).AsInteger(), 2);
    EXPECT_EQ(Shown("Antal"), 250);
    EXPECT_EQ(Batch().RecordCount(), 2);
    EXPECT_EQ(started.FieldByName(QStringLiteral("Antal")).AsFloat(), 250);
    // The plan model reads them too.
    ASSERT_TRUE(DataModule3->ReadOmgR(2));
    EXPECT_EQ(CurrentBatch.Antal, 250);
}

TEST_F(BatchRefreshTest, AnEditOfTheCropFormIsAskedAboutBeforeTheSalesWindowWrites)
{
    ASSERT_TRUE(Batch().Locate(QStringLiteral("ID"), QStringLiteral("B2")));
    Batch().Edit();
    Batch().FieldByName(QStringLiteral("Utfall")).SetAsFloat(80);
    // Cancel: nothing is written, and the edit goes on.
    messages_->Answer(ModalResult::Cancel);
    InSaleForm->Button9Click(); // "Synkronisera plan med försäljning"
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(Stored("Antal"), 200);
    EXPECT_EQ(Batch().State(), DatasetState::Edit);
    EXPECT_EQ(Shown("Utfall"), 80);
    // Yes: the edit is posted first, then the command writes, and the form
    // shows both.
    messages_->Answer(ModalResult::Yes);
    InSaleForm->Button9Click();
    ASSERT_EQ(messages_->Count(), 2) << Boxes();
    EXPECT_EQ(Stored("Utfall"), 80);
    EXPECT_EQ(Stored("Antal"), 250);
    EXPECT_EQ(Batch().State(), DatasetState::Browse);
    EXPECT_EQ(Shown("Antal"), 250);
    EXPECT_EQ(Shown("Utfall"), 80);
}

// A quantity typed in the sales window's own grid and not yet stored is
// one of the edits asked about before its commands write: Cancel stores it
// not and runs nothing, Yes stores it and the command runs.
TEST_F(BatchRefreshTest, AQuantityTypedInTheSalesWindowIsAskedAboutFirst)
{
    Dataset &sold = InData->TbOmgSold;
    ASSERT_TRUE(sold.Locate(QStringLiteral("ID"), QStringLiteral("B2")));
    sold.Edit();
    sold.FieldByName(QStringLiteral("Antal")).SetAsFloat(300);
    messages_->Answer(ModalResult::Cancel);
    InSaleForm->Button10Click(); // "Nollställ inläsningsdata"
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(messages_->Last().text,
              QStringLiteral("Det finns ändringar som inte är sparade. Ska de sparas först?"));
    EXPECT_EQ(Stored("Antal"), 200);
    EXPECT_EQ(Stored("ResR4"), 250) << "the command ran";
    EXPECT_EQ(sold.State(), DatasetState::Edit);

    messages_->Answer(ModalResult::Yes);
    InSaleForm->Button10Click();
    EXPECT_EQ(Stored("Antal"), 300) << Boxes();
    EXPECT_EQ(Stored("ResR4"), 0);
    EXPECT_EQ(messages_->UnusedAnswers(), 0) << Boxes();
}

// "Flytta alla omgångar i planen tidsmässigt" asks about the edit in the
// same way, and the crop form shows the moved batch.
TEST_F(BatchRefreshTest, MovingAllBatchesAsksAboutTheEditAndTheCropFormShowsTheMove)
{
    ASSERT_TRUE(Batch().Locate(QStringLiteral("ID"), QStringLiteral("B2")));
    const int from = PeriodTextToIndex(Batch().FieldByName(QStringLiteral("TmSStart")).AsString());
    Batch().Edit();
    Batch().FieldByName(QStringLiteral("Utfall")).SetAsFloat(80);
    Menu("Flyttaallaomgngariplan1");
    OmgFlyttForm->OvcNumericField1->setText(QStringLiteral("2"));
    messages_->Answer(ModalResult::Yes);
    OmgFlyttForm->Button1Click();
    ASSERT_GE(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(messages_->Shown().front().text,
              QStringLiteral("Det finns ändringar som inte är sparade. Ska de sparas först?"));
    EXPECT_EQ(Stored("Utfall"), 80);
    const QString moved = TimeAxis[from + 2].TmSW;
    EXPECT_EQ(StoredValue("TmSStart").toString().trimmed(), moved);
    EXPECT_EQ(Batch().State(), DatasetState::Browse);
    EXPECT_EQ(Batch().FieldByName(QStringLiteral("TmSStart")).AsString().trimmed(), moved);
    EXPECT_EQ(messages_->Last().text, QStringLiteral("Flyttningen är klar !"));

    // A shift of 0 moves nothing, and the closing box says so.
    Menu("Flyttaallaomgngariplan1");
    OmgFlyttForm->OvcNumericField1->setText(QStringLiteral("0"));
    OmgFlyttForm->Button1Click();
    EXPECT_EQ(messages_->Last().text, QStringLiteral("Ingen omgång har flyttats.")) << Boxes();
    EXPECT_EQ(StoredValue("TmSStart").toString().trimmed(), moved);
}

// The shift window opened again asks for a new shift: its field holds 0
// and takes what is typed, where it kept the shift run before without the
// focus, so that a shift typed after one of 400 days ran another 400.
TEST_F(BatchRefreshTest, TheShiftWindowTakesTheShiftTypedEachTimeItOpens)
{
    const int from = PeriodTextToIndex(StoredValue("TmSStart").toString());
    for (const char *typed : {"2", "1"}) {
        SCOPED_TRACE(typed);
        Menu("Flyttaallaomgngariplan1");
        OmgFlyttForm->activateWindow();
        QApplication::setActiveWindow(OmgFlyttForm);
        ASSERT_TRUE(QTest::qWaitForWindowActive(OmgFlyttForm, 2000));
        EXPECT_EQ(QApplication::focusWidget(), OmgFlyttForm->OvcNumericField1);
        EXPECT_EQ(OmgFlyttForm->OvcNumericField1->text(), QStringLiteral("0"));
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(messages_->Last().text, QStringLiteral("Flyttningen är klar !")) << Boxes();
        EXPECT_FALSE(OmgFlyttForm->isVisible());
    }
    EXPECT_EQ(StoredValue("TmSStart").toString().trimmed(), TimeAxis[from + 3].TmSW.trimmed());
}

// The two batch maintenance commands of the System menu ask about the edit
// in the same way, and the crop form shows what they wrote: the new order,
// the new sold quantity per 1000.
TEST_F(BatchRefreshTest, SortingAndRecomputingAskAboutTheEditAndTheCropFormShowsThem)
{
    // B1 numbered after B2: the sort numbers it first again.
    MastData->ADOConn.execute(QStringLiteral("UPDATE Omg SET Rnum = 3 - Rnum"));
    MastData->BatchesWritten();
    ASSERT_TRUE(Batch().Locate(QStringLiteral("ID"), QStringLiteral("B1")));
    ASSERT_EQ(Batch().FieldByName(QStringLiteral("Rnum")).AsInteger(), 2);
    const int b1 = Batch().FieldByName(QStringLiteral("Recnum")).AsInteger();
    const auto stored = [](const char *column, int recnum) {
        return MastData->ADOConn.queryValue(
            QStringLiteral("SELECT %1 FROM Omg WHERE Recnum = ?").arg(QLatin1String(column)),
            {recnum});
    };
    Batch().Edit();
    Batch().FieldByName(QStringLiteral("Utfall")).SetAsFloat(80);
    messages_->Answer(ModalResult::Yes).Answer(ModalResult::Yes).Answer(ModalResult::Yes);
    Menu("SorteraOmgngarkronologiskt1");
    ASSERT_EQ(messages_->Count(), 3) << Boxes();
    EXPECT_EQ(messages_->Last().text,
              QStringLiteral("Det finns ändringar som inte är sparade. Ska de sparas först?"));
    EXPECT_EQ(stored("Utfall", b1).toDouble(), 80);
    EXPECT_EQ(stored("Rnum", b1).toInt(), 1);
    EXPECT_EQ(Batch().State(), DatasetState::Browse);
    // The crop form shows every batch with its new number.
    QStringList shown, written;
    for (Batch().First(); !Batch().Eof(); Batch().Next()) {
        const int recnum = Batch().FieldByName(QStringLiteral("Recnum")).AsInteger();
        shown << QStringLiteral("%1:%2").arg(recnum).arg(
            Batch().FieldByName(QStringLiteral("Rnum")).AsInteger());
        written << QStringLiteral("%1:%2").arg(recnum).arg(stored("Rnum", recnum).toInt());
    }
    EXPECT_EQ(shown, written);

    // A loss of 10 % on the crop's first work row: B1 (80 % outcome) sells
    // 720 per 1000 started.
    MastData->ADOConn.execute(QStringLiteral(
        "INSERT INTO ArbRad (HGrupp, IDK, RadNr, Svinn) VALUES ('0', 'ROS', 1, 10)"));
    Menu("Omrkningavomgngsdata1");
    EXPECT_EQ(messages_->Last().text,
              QStringLiteral("Omgångarna har nu räknats om\n2 omgångar fick nytt värde."));
    ASSERT_TRUE(Batch().Locate(QStringLiteral("Recnum"), b1));
    EXPECT_DOUBLE_EQ(Shown("NoSoldTotalt"), 720);
}

// A running area planning walks the batches as they stood when it started:
// "Flytta alla omgångar" ends it, with a message, not counted as done.
TEST_F(BatchRefreshTest, MovingAllBatchesEndsARunningAreaPlanning)
{
    Gnd.GN[kGNBatches].N = 2; // the fixture's batches were written directly
    Menu("Ytplanering1");
    ASSERT_TRUE(AreaPlanning->isVisible()) << Boxes();
    messages_->Clear();
    Menu("Flyttaallaomgngariplan1");
    OmgFlyttForm->OvcNumericField1->setText(QStringLiteral("2"));
    OmgFlyttForm->Button1Click();
    EXPECT_FALSE(AreaPlanning->isVisible());
    ASSERT_GE(messages_->Count(), 1) << Boxes();
    EXPECT_TRUE(messages_->Shown().front().text.startsWith(
        QStringLiteral("Omgångarna har ändrats i ett annat fönster.")));
    EXPECT_FALSE(IsCalcFlag(kAreaPlanDone));
}

// A cut of the time axis that deletes B1: the crop form shows B2 alone,
// on its planning page too, and the plan model holds B2 alone.
TEST_F(BatchRefreshTest, ACutOfTheTimeAxisLeavesTheCropFormWithTheBatchesLeft)
{
    KultForm->Pages->SetActivePage(KultForm->TabSheet9);
    ASSERT_EQ(MastData->TbAllaOmg.RecordCount(), 2);
    ASSERT_TRUE(Batch().Locate(QStringLiteral("ID"), QStringLiteral("B1")));
    const QString cut = Batch().FieldByName(QStringLiteral("TmSStart")).AsString().trimmed();
    // The plan starting after the cut, which may not take the start.
    Gnd.PlanStart = AxisPeriodAfter(ParsePeriodText(cut), 1, Gnd.PeriodsPerYear);
    WritePlanHeader();
    Menu("Tidsaxel1");
    ModalScript script;
    script.Then([&cut](Dialog &d) {
        auto &form = static_cast<TTidDelForm &>(d);
        form.ComboBox1->setEditText(cut);
        form.PressButton(ModalResult::Ok);
    });
    messages_->Answer(ModalResult::Yes);
    TidForm->ButtonDelClick();
    ASSERT_TRUE(Batch().Active());
    EXPECT_EQ(Batch().RecordCount(), 1);
    EXPECT_EQ(Batch().FieldByName(QStringLiteral("ID")).AsString().trimmed(), "B2");
    EXPECT_EQ(MastData->TbAllaOmg.RecordCount(), 1);
    EXPECT_EQ(BatchCount, 1);
    EXPECT_TRUE(DataModule3->ReadOmgR(1));
    EXPECT_FALSE(DataModule3->ReadOmgR(2));
    TidForm->hide();
}

} // namespace
} // namespace brumeo::test
