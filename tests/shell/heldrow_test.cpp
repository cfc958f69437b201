// A house inserted between others holds every write on the plan until it is
// posted or cancelled. Going to another window settles it first, so what
// that window stores outlives a later cancel; a refused post keeps the user
// in the houses window; the window's own dialogs leave the row pending.
#include "crops/kultform.h"
#include "crops/orderdialog.h"
#include "shell/productpicker.h"
#include "shell/rateform.h"
#include "tests/shell/endtoendfixture.h"
#include "tests/support/boxesonscreen.h"
#include "tests/support/dbrows.h"
#include "tests/support/modalscript.h"

#include <QApplication>
#include <QDialog>

namespace brumeo::test {
namespace {

class HeldRowTest : public EndToEndTest {
protected:
    void SetUp() override
    {
        EndToEndTest::SetUp();
        MenuNewPlan(QStringLiteral("Ros.teu"));
        Menu("Odlingsytor1");
        Activate(Ytor);
        // The navigator inserts before the current house.
        AddHouse(QStringLiteral("B"), QStringLiteral("Hus B"));
        AddHouse(QStringLiteral("A"), QStringLiteral("Hus A"));
        ASSERT_EQ(Houses(), QStringLiteral("1A 2B")) << Boxes();
        // A house before house 1: the houses after it move up, held.
        Hus().First();
        Ytor->DBNavigator1->Button(NavigateBtn::Insert)->click();
        ASSERT_TRUE(Hus().HoldingChanges()) << Boxes();
    }
    static Dataset &Hus() { return MastData->TbHus; }
    static void Activate(QWidget *window)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, 2000));
    }
    static void Type(DbEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        ASSERT_TRUE(edit->UpdateRecord());
    }
    // The stored houses as "Nr ID", in number order.
    static QString Houses()
    {
        Statement s =
            MastData->ADOConn.prepare(QStringLiteral("SELECT Nr || ID FROM Hus ORDER BY Nr"));
        QStringList houses;
        while (s.step())
            houses << s.columnText(0);
        return houses.join(QLatin1Char(' '));
    }
};

TEST_F(HeldRowTest, LeavingTheWindowSettlesTheRowSoAnotherWindowsWriteStays)
{
    Type(Ytor->EditID, QStringLiteral("C"));

    // To the main window for the menu: the house is posted on the way.
    Activate(MainForm);
    EXPECT_FALSE(Hus().HoldingChanges());
    EXPECT_EQ(Houses(), QStringLiteral("1C 2A 3B"));
    Menu("Arbetsoenergipriser1");
    Activate(EAform);
    Dataset &rates = EAform->Rates;
    rates.Append();
    rates.FieldByName(QStringLiteral("TmSPeriod")).SetValue(QStringLiteral("2011-001"));
    rates.FieldByName(QStringLiteral("El")).SetValue(12.5);
    rates.Post();

    // Back in the houses window, a cancel there takes nothing with it.
    Activate(Ytor);
    Hus().Cancel();
    EXPECT_EQ(MastData->ADOConn.queryValue(QStringLiteral("SELECT El FROM EAPris")).toDouble(),
              12.5);
    EXPECT_EQ(Houses(), QStringLiteral("1C 2A 3B"));
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
}

TEST_F(HeldRowTest, ARefusedPostKeepsTheUserInTheWindowWithTheRowPending)
{
    Type(Ytor->EditNamn, QStringLiteral("Hus C")); // no house ID: the post is refused
    MainForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages_->Count() > 0; }, 2000));
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == Ytor; }, 2000));
    EXPECT_EQ(messages_->Last().text, QStringLiteral("HusID måste anges")) << Boxes();
    EXPECT_EQ(Hus().State(), DatasetState::Insert);
    EXPECT_TRUE(Hus().HoldingChanges());
    EXPECT_EQ(Hus().FieldValue(QStringLiteral("Namn")).toString(), QStringLiteral("Hus C"));

    // With the code typed, the next leave posts it.
    Type(Ytor->EditID, QStringLiteral("C"));
    Activate(MainForm);
    EXPECT_FALSE(Hus().HoldingChanges());
    EXPECT_EQ(Houses(), QStringLiteral("1C 2A 3B"));
}

TEST_F(HeldRowTest, TheRefusalsBoxHandingTheFocusBackAsksNothingMore)
{
    Type(Ytor->EditNamn, QStringLiteral("Hus C")); // no house ID: the post is refused
    BoxesOnScreen boxes;
    const auto leaveAndWait = [&](int boxesShown) {
        MainForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return messages_->Count() == boxesShown && QApplication::activeWindow() == Ytor;
            },
            2000))
            << Boxes();
    };
    leaveAndWait(1);

    // A window manager gives the focus to the parent of the closed box: the
    // same refusal must not come back, the user goes back to the row.
    HandActivationBack(*MainForm);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == Ytor; }, 2000));
    EXPECT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(Hus().State(), DatasetState::Insert);
    EXPECT_TRUE(Hus().HoldingChanges());

    // Leaving again is a new step: asked once more. Cancelling the row is
    // the way out; nothing is asked after it.
    leaveAndWait(2);
    Ytor->DBNavigator1->Button(NavigateBtn::Cancel)->click();
    Activate(MainForm);
    EXPECT_FALSE(Hus().HoldingChanges());
    EXPECT_EQ(Houses(), QStringLiteral("1A 2B"));
    EXPECT_EQ(messages_->Count(), 2) << Boxes();
}

TEST_F(HeldRowTest, TheWindowsOwnDialogsLeaveTheRowPending)
{
    Type(Ytor->EditID, QStringLiteral("C"));
    QDialog modal;
    modal.setModal(true);
    QDialog child(Ytor); // a dialog of the window, not modal
    const struct Case {
        const char *name;
        QWidget *dialog;
    } cases[] = {
        {"a modal box", &modal},
        {"a dialog of the window", &child},
        {"a code picker", ValjProd},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.dialog->show();
        c.dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.dialog, 2000));
        EXPECT_TRUE(Hus().HoldingChanges());
        c.dialog->hide();
        Activate(Ytor);
        EXPECT_EQ(Hus().State(), DatasetState::Insert);
        EXPECT_TRUE(Hus().HoldingChanges());
    }
    EXPECT_EQ(Houses(), QStringLiteral("2A 3B")) << "the move held, the house not stored";
}

TEST_F(HeldRowTest, ANewCropPlacedBeforeAnotherIsSettledWhenTheCropFormIsLeft)
{
    Hus().Cancel();
    Menu("Kulturdata1");
    Activate(KultForm);
    Dataset &crops = MastData->TbKlt;
    const auto add = [&](const QString &code) {
        KultForm->DBNavigator1->Button(NavigateBtn::Insert)->click();
        Type(KultForm->DBEdit1, code);
        Type(KultForm->DBEdit3, code.toLower());
        KultForm->ComboBox3->setCurrentIndex(0);
        emit KultForm->ComboBox3->activated(0);
    };
    add(QStringLiteral("ROS"));
    KultForm->DBNavigator1->Button(NavigateBtn::Post)->click();
    {
        ModalScript script;
        script.Then([](Dialog &d) { static_cast<OrderDialog &>(d).ButtonFirstClick(); });
        add(QStringLiteral("TOM"));
    }
    ASSERT_TRUE(crops.HoldingChanges()) << Boxes();

    Activate(MainForm);
    EXPECT_FALSE(crops.HoldingChanges());
    EXPECT_EQ(ColumnTexts(MastData->ADOConn, QStringLiteral("SELECT IDK FROM Klt ORDER BY Rnum")),
              (QStringList{"TOM", "ROS"}));
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
    KultForm->hide();
}

} // namespace
} // namespace brumeo::test
