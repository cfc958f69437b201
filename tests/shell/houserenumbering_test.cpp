// A house deleted, or inserted between others, renumbers the houses and the
// house choices of the batches and templates in the plan. A window open on
// a batch or a template at that moment takes the new numbers: a change the
// grower makes there afterwards keeps every other phase in the house it
// named, and an edit not yet posted is asked about before the renumbering.
// The same holds for a house choice the area planning stores while its run
// goes on.

#include "area/areaplan.h"
#include "core/time/periods.h"
#include "crops/kultform.h"
#include "crops/startform.h"
#include "devplan/data/devdatamodule.h"
#include "devplan/devkultform.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/pagecontrol.h"
#include "tests/shell/endtoendfixture.h"

#include <functional>
#include <optional>

namespace brumeo::test {
namespace {

// Houses A..E; crop ROS of four work rows with a growing template; batch B1
// of the crop. The batch and the template stand in house B, then move into
// house D (at week 4 of the batch, at row 2 of the template).
class HouseRenumberingTest : public EndToEndTest {
protected:
    void SetUp() override
    {
        EndToEndTest::SetUp();
        plan_ = MenuNewPlan(QStringLiteral("Ros.teu"));
        Connection &c = MastData->ADOConn;
        c.execute(QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn, Sista, KulturTyp) "
                                 "VALUES (1, '0', 'ROS', 'Rosor', 4, 1)"));
        c.execute(QStringLiteral("INSERT INTO Odl (HGrupp, IDK, OmgNr, IDP, Start, Slut) "
                                 "VALUES ('0', 'ROS', 1, '', 1, 4)"));
        const int odl = c.queryValue(QStringLiteral("SELECT Recnum FROM Odl")).toInt();
        const int start = PeriodTextToIndex(PeriodCodeToText(Gnd.PlanStart)) + 20;
        const auto at = [start](int week) { return TimeAxis[start + week].TmSW; };
        c.execute(QStringLiteral("INSERT INTO Omg (Rnum, OmgNr, HGrupp, IDK, ID, TmSStart, "
                                 "TmSSlut, TmSUtv0, TmSUtv9, Antal, Utfall) "
                                 "VALUES (1, 1, '0', 'ROS', 'B1', ?, ?, ?, ?, 1, 100)"),
                  {at(0), at(8), at(0), at(8)});
        const int omg = c.queryValue(QStringLiteral("SELECT Recnum FROM Omg")).toInt();
        for (int r = 1; r <= 4; ++r) {
            c.execute(QStringLiteral("INSERT INTO ArbRad (HGrupp, IDK, RadNr, Mom, Yta) "
                                     "VALUES ('0', 'ROS', ?, 'Rad', 10)"),
                      {r});
            c.execute(
                QStringLiteral("INSERT INTO OdlRad (OdlRnum, HGrupp, IDK, OmgNr, RadNr, RefRad) "
                               "VALUES (?, '0', 'ROS', 1, ?, ?)"),
                {odl, r, r});
            c.execute(QStringLiteral("INSERT INTO OmgRad (OmgRnum, HGrupp, IDK, OmgNr, RadNr, "
                                     "TmSTPkt) VALUES (?, '0', 'ROS', 1, ?, ?)"),
                      {omg, r, at(2 * r - 2)});
        }
        batch_ = {"Omg", omg};
        template_ = {"Odl", odl};
        move_ = at(4);
        moveWeek_ = PeriodTextToShort(at(5));
        PutBack();
        // Opened again: the plan in memory holds what was written.
        Menu("CloseDBMenuChoice");
        MainForm->RecentList[0]->trigger();
        ASSERT_EQ(PlanFile, plan_);
    }
    void TearDown() override
    {
        for (Form *form :
             std::initializer_list<Form *>{AreaPlanning, KultForm, StartForm, LpKultForm})
            if (form)
                form->hide();
        EndToEndTest::TearDown();
    }

    struct Row {
        const char *table;
        int recnum;
    };
    // Houses A..E, and the batch and the template in B, then D.
    void PutBack()
    {
        Connection &c = MastData->ADOConn;
        c.execute(QStringLiteral("DELETE FROM Hus"));
        for (int nr = 1; nr <= 5; ++nr)
            c.execute(QStringLiteral("INSERT INTO Hus (Nr, ID, Namn, YtaN, YtaB) "
                                     "VALUES (?, ?, ?, 1000, 1100)"),
                      {nr, QString(QChar(u'A' + nr - 1)), QStringLiteral("Hus %1").arg(nr)});
        for (const Row &r : {batch_, template_})
            c.execute(QStringLiteral("UPDATE %1 SET HVal = ?, HusVal0 = 'B', HusVal1 = 'D' "
                                     "WHERE Recnum = ?")
                          .arg(QLatin1String(r.table)),
                      {QStringLiteral("2 0 0 0 4 0 0 0 0 0 0 0 0 0 0 0 "), r.recnum});
        c.execute(QStringLiteral("UPDATE Omg SET TmSDel1 = ?"), {move_});
        c.execute(QStringLiteral("UPDATE Odl SET Del1 = 2"));
        DataModule3->LoadHus();
    }
    // The code of the house in each slot 0..7 of a row's choice ("-": none).
    QString HouseIds(const Row &r) const
    {
        Connection &c = MastData->ADOConn;
        const QStringList words =
            c.queryValue(
                 QStringLiteral("SELECT HVal FROM %1 WHERE Recnum = ?").arg(QLatin1String(r.table)),
                 {r.recnum})
                .toString()
                .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString ids;
        for (int slot = 0; slot < 8; ++slot) {
            const int nr = words.value(slot).toInt();
            ids += nr == 0 ? QStringLiteral("-")
                           : c.queryValue(QStringLiteral("SELECT ID FROM Hus WHERE Nr = ?"), {nr})
                                 .toString();
        }
        return ids;
    }
    QString RowTexts(const Row &r) const
    {
        return MastData->ADOConn
            .queryValue(QStringLiteral("SELECT TRIM(HusVal0) || '/' || TRIM(HusVal1) FROM %1 "
                                       "WHERE Recnum = ?")
                            .arg(QLatin1String(r.table)),
                        {r.recnum})
            .toString();
    }
    // Types into a field as the grower does, and leaves it.
    // The grower comes back to the window from the houses window first.
    static void TypeAndLeave(QLineEdit *edit, const QString &text, QWidget *next)
    {
        QWidget *window = edit->window();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, 2000));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        next->setFocus();
    }
    // The crop start window active on the period the batch starts in (the
    // window goes to the period of the plan's view when it is activated).
    void ShowStartFormOnTheBatch()
    {
        StartForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(StartForm, 2000));
        ASSERT_TRUE(StartForm->TbStartTid.Locate(
            QStringLiteral("TmSW"),
            MastData->ADOConn.queryValue(QStringLiteral("SELECT TmSStart FROM Omg"))));
        ASSERT_EQ(StartForm->TbStartOmg.RecordCount(), 1);
    }
    // The crop window on its batch page, the LP planning window on its
    // batch page, and a move week typed there.
    void OpenCropBatchPage()
    {
        Menu("Kulturdata1");
        KultForm->Pages->SetActivePage(KultForm->TabSheet6);
    }
    void OpenLpBatchPage()
    {
        Menu("Kulturdata2");
        LpKultForm->PageControl1->setCurrentWidget(LpKultForm->BatchPage);
        ASSERT_EQ(LpKultForm->Data.TbOmg.RecordCount(), 1);
    }
    void TypeLpMoveWeek()
    {
        TypeAndLeave(LpKultForm->PhaseStart[1], moveWeek_, LpKultForm->PhaseStart[2]);
        LpKultForm->Data.TbOmg.Post();
    }
    // In the houses window: house C deleted, or house X inserted before it.
    // Settle: the answer to the question about unsaved changes, when asked.
    void DeleteC(std::optional<ModalResult> Settle = std::nullopt)
    {
        ASSERT_TRUE(MastData->TbHus.Locate(QStringLiteral("Nr"), 3));
        messages_->Answer(ModalResult::Ok).Answer(ModalResult::Yes);
        if (Settle)
            messages_->Answer(*Settle);
        Ytor->DBNavigator1->Button(NavigateBtn::Delete)->click();
    }
    void InsertX()
    {
        ASSERT_TRUE(MastData->TbHus.Locate(QStringLiteral("Nr"), 3));
        messages_->Answer(ModalResult::Yes);
        AddHouse(QStringLiteral("X"), QStringLiteral("Ny"));
    }

    QString plan_;
    Row batch_{}, template_{};
    QString move_;     // the batch's move
    QString moveWeek_; // a week after it, as typed
};

TEST_F(HouseRenumberingTest, AWindowOpenOnABatchOrTemplateTakesTheNewHouseNumbers)
{
    const struct Case {
        const char *window;
        std::function<void()> open;
        std::function<void()> edit;
        const Row *row;
        const char *houses; // slots 0..7 by code after the edit
    } cases[] = {
        {"crop window, batch page", [&] { OpenCropBatchPage(); },
         [&] { TypeAndLeave(KultForm->BatchHouseRow[0], QStringLiteral("A"), KultForm->DBEdit19); },
         &batch_, "A---D---"},
        {"crop window, all batches shown, then the batch page",
         [&] {
             Menu("Kulturdata1");
             KultForm->Pages->SetActivePage(KultForm->TabSheet9);
         },
         [&] {
             KultForm->Pages->SetActivePage(KultForm->TabSheet6);
             TypeAndLeave(KultForm->BatchHouseRow[0], QStringLiteral("A"), KultForm->DBEdit19);
         },
         &batch_, "A---D---"},
        {"crop window, template page",
         [&] {
             Menu("Kulturdata1");
             KultForm->Pages->SetActivePage(KultForm->TabSheet4);
         },
         [&] {
             TypeAndLeave(KultForm->TemplateHouseRow[0], QStringLiteral("A"),
                          KultForm->TemplateStart);
             MastData->TbOdl.Post();
         },
         &template_, "A---D---"},
        {"crop start window, a move week", [&] { Menu("Kulturstart1"); },
         [&] {
             ShowStartFormOnTheBatch();
             TypeAndLeave(StartForm->PhaseStart[1], moveWeek_, StartForm->HouseRow[2]);
             StartForm->TbStartOmg.Post();
             EXPECT_EQ(PeriodTextToShort(
                           MastData->ADOConn.queryValue(QStringLiteral("SELECT TmSDel1 FROM Omg"))
                               .toString()),
                       moveWeek_);
         },
         &batch_, "B---D---"},
        {"area planning", [&] { Menu("Ytplanering1"); },
         [&] {
             // A run over the old numbers has ended: it is started again.
             if (!AreaPlanning->isVisible())
                 Menu("Ytplanering1");
             ASSERT_TRUE(AreaPlanning->isVisible()) << Boxes();
             TypeAndLeave(AreaPlanning->MaskEdit4, QStringLiteral("A"), AreaPlanning->MaskEdit7);
         },
         &batch_, "A---D---"},
        {"LP planning window, a move week", [&] { OpenLpBatchPage(); }, [&] { TypeLpMoveWeek(); },
         &batch_, "B---D---"},
        {"LP planning window, a template move row",
         [&] {
             Menu("Kulturdata2");
             LpKultForm->PageControl1->setCurrentWidget(LpKultForm->TemplatePage);
         },
         [&] {
             TypeAndLeave(LpKultForm->MallPhaseStart[1], QStringLiteral("3"),
                          LpKultForm->MallPhaseStart[2]);
         },
         &template_, "B---D---"},
    };
    for (const Case &c : cases)
        for (const bool deleted : {true, false}) {
            SCOPED_TRACE(std::string(c.window) + (deleted ? ", C deleted" : ", X inserted"));
            Menu("MenuCloseAllWindows");
            PutBack();
            c.open();
            Menu("Odlingsytor1");
            deleted ? DeleteC() : InsertX();
            ASSERT_EQ(
                MastData->ADOConn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Hus")).toInt(),
                deleted ? 4 : 6)
                << Boxes();
            ASSERT_EQ(HouseIds(*c.row), QStringLiteral("B---D---"));
            c.edit();
            EXPECT_EQ(HouseIds(*c.row), QLatin1String(c.houses)) << Boxes();
            EXPECT_EQ(RowTexts(*c.row), QString(QLatin1Char(c.houses[0])) + QStringLiteral("/D"));
            messages_->Clear();
        }
}

// The area planning puts phase 1 of the batch into house A while the crop
// window, the crop start window or the LP planning window is open on it; a
// change of another phase there afterwards keeps house A.
TEST_F(HouseRenumberingTest, AWindowOpenOnABatchTakesTheHousesTheAreaPlanningStored)
{
    const struct Case {
        const char *window;
        std::function<void()> open;
        std::function<void()> edit;
        const char *houses; // slots 0..7 by code after the edit
    } cases[] = {
        {"crop window, batch page", [&] { OpenCropBatchPage(); },
         [&] { TypeAndLeave(KultForm->BatchHouseRow[1], QStringLiteral("E"), KultForm->DBEdit19); },
         "A---E---"},
        {"crop start window", [&] { Menu("Kulturstart1"); },
         [&] {
             ShowStartFormOnTheBatch();
             TypeAndLeave(StartForm->HouseRow[1], QStringLiteral("E"), StartForm->HouseRow[2]);
             StartForm->TbStartOmg.Post();
         },
         "A---E---"},
        {"LP planning window, a move week", [&] { OpenLpBatchPage(); }, [&] { TypeLpMoveWeek(); },
         "A---D---"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        Menu("MenuCloseAllWindows");
        PutBack();
        c.open();
        Menu("Ytplanering1");
        ASSERT_TRUE(AreaPlanning->isVisible()) << Boxes();
        TypeAndLeave(AreaPlanning->MaskEdit4, QStringLiteral("A"), AreaPlanning->MaskEdit7);
        ASSERT_EQ(HouseIds(batch_), QStringLiteral("A---D---")) << Boxes();
        c.edit();
        EXPECT_EQ(HouseIds(batch_), QLatin1String(c.houses)) << Boxes();
        EXPECT_TRUE(AreaPlanning->isVisible()) << "the run goes on";
        messages_->Clear();
    }
}

// An edit of a batch not yet posted when a house is to be deleted is asked
// about first, as before every command: Cancel keeps the house and the
// edit, No drops the edit, Yes stores it under the old numbers and the
// delete then renumbers it with the rest.
TEST_F(HouseRenumberingTest, AnEditNotYetPostedIsSettledBeforeTheRenumbering)
{
    const struct Case {
        ModalResult answer;
        int houses;
        const char *batch;
    } cases[] = {
        {ModalResult::Cancel, 5, "B---D---"},
        {ModalResult::No, 4, "B---D---"},
        {ModalResult::Yes, 4, "A---D---"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        Menu("MenuCloseAllWindows");
        PutBack();
        Menu("Kulturstart1");
        ShowStartFormOnTheBatch();
        TypeAndLeave(StartForm->HouseRow[0], QStringLiteral("A"), StartForm->HouseRow[1]);
        ASSERT_EQ(StartForm->TbStartOmg.State(), DatasetState::Edit);
        Menu("Odlingsytor1");
        messages_->Clear();
        DeleteC(c.answer);
        ASSERT_EQ(messages_->Count(), 3) << Boxes();
        EXPECT_EQ(messages_->Last().text,
                  QStringLiteral("Det finns ändringar som inte är sparade. Ska de sparas först?"));
        EXPECT_EQ(MastData->ADOConn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Hus")).toInt(),
                  c.houses);
        EXPECT_EQ(HouseIds(batch_), QLatin1String(c.batch));
        EXPECT_EQ(StartForm->TbStartOmg.State(),
                  c.answer == ModalResult::Cancel ? DatasetState::Edit : DatasetState::Browse);
        if (c.answer == ModalResult::Cancel)
            StartForm->TbStartOmg.Cancel();
    }
}

} // namespace
} // namespace brumeo::test
