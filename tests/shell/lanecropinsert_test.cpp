// A new crop made in a lane's crop window, from whichever page is active:
// the new crop stays the one shown, and the code typed over its proposed
// code is stored on it, never on another crop of the lane.

#include "crops/orderdialog.h"
#include "devplan/devkultform.h"
#include "platform/ui/pagecontrol.h"
#include "tests/shell/cropwindowfixture.h"
#include "tests/support/boxesonscreen.h"
#include "tests/support/modalscript.h"

#include <QApplication>

namespace brumeo::test {
namespace {

class LaneCropInsertTest : public CropWindowTest {
protected:
    void TearDown() override
    {
        if (TDevKultForm *lane = MarvoKultForm.Made())
            lane->hide();
        Gnd.Linjeproduktion = false;
        CropWindowTest::TearDown();
    }
    static QString ShownCrop(TDevKultForm &Lane)
    {
        return Lane.Data.TbKlt.FieldByName(QStringLiteral("IDK")).AsString().trimmed();
    }
    static QString Codes()
    {
        QStringList codes;
        Statement q = MastData->ADOConn.prepare(
            QStringLiteral("SELECT IDK FROM Klt WHERE HGrupp = '3' ORDER BY Rnum"));
        while (q.step())
            codes << q.columnText(0).trimmed();
        return codes.join(QLatin1Char(' '));
    }
    // Lane 3 with the crops ROS and LIL, neither with development times,
    // and a batch of ROS, the lane view's current batch; the lane's window
    // shown.
    TDevKultForm *ShowLane()
    {
        Connection &db = MastData->ADOConn;
        Gnd.Linjeproduktion = true;
        Gnd.AktHusGrupp = QStringLiteral("3");
        db.execute(QStringLiteral("INSERT INTO HusGrupp (ID, Namn) VALUES ('3', 'Bana 3')"));
        const QString crops[] = {QStringLiteral("ROS"), QStringLiteral("LIL")};
        for (int rnum = 1; rnum <= 2; ++rnum) {
            const QString &code = crops[rnum - 1];
            db.execute(QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn, Sista, KulturTyp) "
                                      "VALUES (?, '3', ?, 'Kultur', 2, 1)"),
                       {rnum, code});
            for (int r = 1; r <= 2; ++r)
                db.execute(QStringLiteral("INSERT INTO ArbRad (HGrupp, IDK, RadNr, Mom) "
                                          "VALUES ('3', ?, ?, 'Rad')"),
                           {code, r});
        }
        const int start = PeriodCodeToIndex(Gnd.PlanStart) + 2;
        db.execute(
            QStringLiteral("INSERT INTO Omg (HGrupp, IDK, ID, Rnum, Antal, Utfall, TmSStart, "
                           "TmSSlut) VALUES ('3', 'ROS', 'V10', 1, 2, 100, ?, ?)"),
            {TimeAxis[start].TmSW, TimeAxis[start + 4].TmSW});
        Menu("Kulturdata2");
        TDevKultForm *lane = MarvoKultForm.Made();
        if (!lane || !lane->isVisible())
            return nullptr;
        QApplication::setActiveWindow(lane);
        if (!QTest::qWaitForWindowActive(lane))
            return nullptr;
        messages_->Clear(); // the lane's missing nursery, told on opening
        return lane;
    }
    // "+" on the crop navigator and "Sist" in the place dialog; the focus
    // comes to the new crop's code.
    static void MakeCropPlacedLast(TDevKultForm &Lane)
    {
        {
            ModalScript place;
            place.Then([](Dialog &d) { static_cast<OrderDialog &>(d).ButtonLastClick(); });
            Lane.DBNavigator1->Button(NavigateBtn::Insert)->click();
            EXPECT_EQ(place.PendingSteps(), 0);
        }
        // The window manager gives the window back its activation once the
        // dialog is gone.
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&Lane);
        ASSERT_TRUE(QTest::qWaitFor([&Lane] { return Lane.DBEdit1->hasFocus(); }, 5000));
    }
};

// "+" on the crop navigator, "Sist" in the place dialog, a code typed over
// the proposed one and Tab: the new crop, shown last, holds the code, and
// the lane's first crop keeps its own; from the development-time page as
// from the planning page, in both languages. That the new crop has no
// development times is told once the code is left, naming it, not over the
// proposed code.
TEST_F(LaneCropInsertTest, ANewCropPlacedLastKeepsItsPlaceAndTakesTheTypedCode)
{
    struct Case {
        const char *name;
        QWidget *TDevKultForm::*page;
        bool english;
        const char *told;
    };
    const Case cases[] = {
        {"development times", &TDevKultForm::DevPage, false,
         "Kulturen TUL har inga utvecklingstider från planens start."},
        {"development times, English", &TDevKultForm::DevPage, true,
         "The crop TUL has no development times from the start of the plan."},
        {"planning", &TDevKultForm::PlanningPage, false,
         "Kulturen TUL har inga utvecklingstider från planens start."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GlobSettings.EngelskText = c.english;
        WriteGlobSettings();
        Restart();
        MenuNewPlan(QStringLiteral("Bana%1.teu").arg(&c - cases));
        TDevKultForm *lane = ShowLane();
        ASSERT_NE(lane, nullptr);
        lane->PageControl1->SetActivePage(lane->*c.page);
        BoxesOnScreen boxes(ModalResult::Ok);
        MakeCropPlacedLast(*lane);
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.Asked().join(QLatin1Char('|')), QString());
        EXPECT_EQ(ShownCrop(*lane), QStringLiteral("NY"));
        ASSERT_EQ(lane->DBEdit1->text(), QStringLiteral("NY"));
        QTest::keyClicks(lane->DBEdit1, QStringLiteral("TUL"));
        QTest::keyClick(lane->DBEdit1, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.Asked().join(QLatin1Char('|')), QString::fromUtf8(c.told));
        EXPECT_EQ(Codes(), QStringLiteral("ROS LIL TUL")) << Boxes();
        EXPECT_EQ(ShownCrop(*lane), QStringLiteral("TUL"));
        lane->hide();
    }
}

// The lane's set-up chart open, which works the shown crop's matrix out
// again whenever another crop is shown: a new crop ("+", "Sist") is made
// without a box about its missing development times (a box raised while
// the crop is being made would leave the window on another crop, or the
// proposed code no longer to be typed over); the code typed over the
// proposed one is stored on the new crop, and the box then names it.
TEST_F(LaneCropInsertTest, NothingIsToldOfANewCropWhileItIsBeingMade)
{
    MenuNewPlan(QStringLiteral("BanaDiagram.teu"));
    TDevKultForm *lane = ShowLane();
    ASSERT_NE(lane, nullptr);
    lane->PageControl1->SetActivePage(lane->DevPage);
    BoxesOnScreen boxes(ModalResult::Ok);
    lane->SpeedButton2->click();
    QApplication::setActiveWindow(lane);
    ASSERT_TRUE(QTest::qWaitForWindowActive(lane));
    const QStringList toldBefore = boxes.Asked();
    MakeCropPlacedLast(*lane);
    EXPECT_EQ(boxes.Asked(), toldBefore) << "told while the crop was made";
    EXPECT_EQ(ShownCrop(*lane), QStringLiteral("NY"));
    QTest::keyClicks(lane->DBEdit1, QStringLiteral("TUL"));
    QTest::keyClick(lane->DBEdit1, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.Asked().mid(toldBefore.size()).join(QLatin1Char('|')),
              QStringLiteral("Kulturen TUL har inga utvecklingstider från planens start."));
    EXPECT_EQ(Codes(), QStringLiteral("ROS LIL TUL")) << Boxes();
    lane->hide();
}

} // namespace
} // namespace brumeo::test
