#include "shell/housegroupform.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/dberror.h"
#include "platform/db/silentabort.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/maskedit.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/windowvisit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace brumeo {
namespace {

class HusGruppFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLanguageTexts(false);
        plan_.AddTimeAxis(2011, 1, 120, 53, 10);
        for (const char *id : {"A", "B", "C"})
            plan_.AddHouse({.ID = QString::fromLatin1(id), .Namn = QStringLiteral("Hus ") + id});
        plan_.AddHouseGroup("1", "Ett");
        plan_.AddGroupMember("1", 1, 1);
        Gnd.TidKnapp1 = QStringLiteral("2011-020");
        plan_.WriteHeader();
        TMastData &m = plan_.Mast();
        m.TbHus.Open();
        m.TbHusGr.Open();
        m.TbHusGHus.Open();
    }
    void TearDown() override
    {
        if (form_)
            form_->hide();
        form_.reset();
    }
    // The window active, the focus in its grid and a new house row there.
    bool NewHouseRowInTheGrid()
    {
        THusGruppForm &f = Form();
        f.activateWindow();
        if (!QTest::qWaitForWindowActive(&f))
            return false;
        f.DBGrid1->setFocus();
        QApplication::processEvents();
        return f.Navigator->BtnClick(NavigateBtn::Insert);
    }
    THusGruppForm &Form()
    {
        if (!form_) {
            form_ = std::make_unique<THusGruppForm>();
            form_->Navigator->ConfirmDelete = false;
            form_->show();
        }
        return *form_;
    }
    int Scalar(const QString &sql, const SqlParams &params = {})
    {
        return plan_.Conn().queryValue(sql, params).toInt();
    }
    // Clicks as the grower clicks: a navigator button, a cell of the grid.
    void ClickButton(NavigateBtn button)
    {
        QTest::mouseClick(Form().Navigator->Button(button), Qt::LeftButton);
        QApplication::processEvents();
    }
    void ClickCell(int row, const QString &field)
    {
        DbGrid &grid = *Form().DBGrid1;
        const QModelIndex cell = grid.model()->index(row, grid.ColumnOf(field));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
        QApplication::processEvents();
    }
    void ClickInto(QWidget *control)
    {
        QTest::mouseClick(control, Qt::LeftButton);
        QApplication::processEvents();
    }
    QString Stored(const QString &sql) { return plan_.Conn().queryValue(sql).toString(); }
    void Choose(const QString &text)
    {
        Form().ComboBox1Enter();
        Form().ComboBox1->setCurrentIndex(Form().ComboBox1->findText(text));
        Form().ComboBox1Exit();
    }

    test::FixturePlan plan_;
    test::ScriptedMessages messages_;
    std::unique_ptr<THusGruppForm> form_;
};

TEST_F(HusGruppFormTest, GroupWithMemberHousesCreatedEditedAndDeleted)
{
    THusGruppForm &f = Form();
    ASSERT_TRUE(f.Navigator->BtnClick(NavigateBtn::Insert));
    EXPECT_EQ(f.ModeIndicator->text(), "[Grupp: Ny rad]");
    QTest::keyClicks(f.DBEdit1, "2");
    QTest::keyClicks(f.DBEdit2, "Lång");
    ASSERT_TRUE(f.DBEdit1->UpdateRecord());
    ASSERT_TRUE(f.DBEdit2->UpdateRecord());

    // Entering the grid posts the group and turns the navigator to its houses.
    f.DBGrid1Enter();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM HusGrupp WHERE ID='2' AND Namn='Lång'"), 1);
    EXPECT_EQ(f.ActiveSource.DataSet(), &plan_.Mast().TbHusGHus);
    EXPECT_EQ(f.DBGrid1->SelectedField()->FieldName(), "HusID");
    EXPECT_EQ(f.ModeIndicator->text(), "[Hus: Visar]");
    // Houses are chosen by their code in the drop-down.
    for (const char *code : {"B", "C"}) {
        ASSERT_TRUE(f.Navigator->BtnClick(NavigateBtn::Insert));
        const int index = f.HouseLookup->findText(QString::fromLatin1(code));
        ASSERT_GE(index, 0) << code;
        f.HouseLookup->setCurrentIndex(index);
        emit f.HouseLookup->activated(index);
        ASSERT_TRUE(f.Navigator->BtnClick(NavigateBtn::Post));
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM HusGHus WHERE HusGID='2'"), 2);
    EXPECT_EQ(plan_.Mast().TbHusGHus.FieldByName("HusID").DisplayText(), "C");
    // A house listed twice is dropped with the message.
    ASSERT_TRUE(f.Navigator->BtnClick(NavigateBtn::Insert));
    plan_.Mast().TbHusGHus.FieldByName("HusNr").SetAsInteger(2);
    EXPECT_FALSE(f.Navigator->BtnClick(NavigateBtn::Post));
    EXPECT_EQ(messages_.Last().text, "Denna yta finns redan i gruppen. Raden kommer att raderas");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM HusGHus WHERE HusGID='2'"), 2);

    // Back on the group: edit its name, then delete it with its houses.
    f.DBGrid1Exit();
    EXPECT_EQ(f.ActiveSource.DataSet(), &plan_.Mast().TbHusGr);
    QTest::keyClicks(f.DBEdit2, "a");
    ASSERT_TRUE(f.DBEdit2->UpdateRecord());
    ASSERT_TRUE(f.Navigator->BtnClick(NavigateBtn::Post));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM HusGrupp WHERE Namn='Långa'"), 1);
    ASSERT_TRUE(f.Navigator->BtnClick(NavigateBtn::Delete));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM HusGrupp WHERE ID='2'"), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM HusGHus WHERE HusGID='2'"), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM HusGHus WHERE HusGID='1'"), 1);
}

// The house of a new membership row is chosen in the drop-down below the
// grid; going there from the grid keeps the navigator on the houses, so the
// row can be posted.
TEST_F(HusGruppFormTest, HouseChosenBelowTheGridIsPostedByTheNavigator)
{
    THusGruppForm &f = Form();
    ASSERT_TRUE(NewHouseRowInTheGrid());
    ClickInto(f.HouseLookup);
    EXPECT_EQ(f.ModeIndicator->text(), "[Hus: Ny rad]");
    // The drop-down list opened by the click takes the focus while the
    // house is picked from it: the navigator stays on the houses.
    QAbstractItemView &list = *f.HouseLookup->view();
    ASSERT_TRUE(list.isVisible());
    const QModelIndex house = list.model()->index(f.HouseLookup->findText(QStringLiteral("B")), 0);
    list.setCurrentIndex(house);
    QTest::keyClick(&list, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(f.HouseLookup->currentText(), "B");
    EXPECT_EQ(f.ModeIndicator->text(), "[Hus: Ny rad]");
    ClickButton(NavigateBtn::Post);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM HusGHus WHERE HusNr=2"), 1);
}

// In the grid the house is chosen in its cell: the first letter typed picks
// the house of that code from the cell's drop-down.
TEST_F(HusGruppFormTest, HouseTypedIntoItsCellIsChosen)
{
    THusGruppForm &f = Form();
    ASSERT_TRUE(NewHouseRowInTheGrid());
    ASSERT_EQ(f.DBGrid1->SelectedField()->FieldName(), "HusID");
    QTest::keyClick(f.DBGrid1, Qt::Key_C);
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<QComboBox *>(editor), nullptr) << "the cell's drop-down";
    EXPECT_EQ(qobject_cast<QComboBox *>(editor)->currentText(), "C");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(f.Navigator->BtnClick(NavigateBtn::Post));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM HusGHus WHERE HusNr=3"), 1);
}

// Houses typed into a lane's rows one after another, each chosen in its
// cell's list by its code: Up and Down leave the cell for the row above or
// below, as in a typed cell, and Down on the last row adds a row as in the
// houses grid; the list's choice changes only when the list is opened. No
// house typed is lost for the next. Lane 1 has house A; lane 2 none.
TEST_F(HusGruppFormTest, HousesTypedOneAfterAnotherEachKeepTheirRow)
{
    plan_.AddHouseGroup("2", "Två");
    plan_.Mast().TbHusGr.Close();
    plan_.Mast().TbHusGr.Open();
    const struct {
        const char *typed;
        const char *lane;
        bool plus; // "+" first, else the keys from the lane's first row
        std::vector<int> keys;
        const char *stored;
    } cases[] = {
        {"+, B, Down, C, post", "2", true, {Qt::Key_B, Qt::Key_Down, Qt::Key_C}, "1:1 2:2 2:3"},
        {"+, C, Up, post", "2", true, {Qt::Key_C, Qt::Key_Up}, "1:1 2:3"},
        {"Down from A, B, Down, C, post",
         "1",
         false,
         {Qt::Key_Down, Qt::Key_B, Qt::Key_Down, Qt::Key_C},
         "1:1 1:2 1:3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        plan_.Conn().execute(
            QStringLiteral("DELETE FROM HusGHus WHERE HusGID <> '1' OR HusNr <> 1"));
        TMastData &m = plan_.Mast();
        m.TbHusGHus.Close();
        m.TbHusGHus.Open();
        Form(); // shown on the current lane first
        ASSERT_TRUE(m.TbHusGr.Locate(QStringLiteral("ID"), QString::fromLatin1(c.lane)));
        if (c.plus) {
            ASSERT_TRUE(NewHouseRowInTheGrid());
        } else {
            THusGruppForm &f = Form();
            f.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            f.DBGrid1->setFocus();
            QApplication::processEvents();
        }
        ASSERT_EQ(Form().DBGrid1->SelectedField()->FieldName(), "HusID");
        for (const int key : c.keys)
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
        ClickButton(NavigateBtn::Post);
        EXPECT_EQ(Stored("SELECT group_concat(HusGID || ':' || HusNr, ' ') FROM "
                         "(SELECT * FROM HusGHus ORDER BY HusGID, HusNr)"),
                  c.stored);
        EXPECT_EQ(messages_.Count(), 0);
    }
}

// The grower adds a lane and a house to it. A "+" made while the grid had
// the focus is a house row; typing into the stored lane's code then renames
// nothing (the lane's crops, batches and the header's current lane keep its
// code; only its houses would follow), and the next "+", from the lane's
// fields, makes the lane although that house row was left without a house.
TEST_F(HusGruppFormTest, ALaneAndItsHouseAddedWithoutRenamingTheCurrentLane)
{
    Gnd.Linjeproduktion = true;
    Gnd.AktHusGrupp = QStringLiteral("1");
    THusGruppForm &f = Form();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ClickCell(0, "HusID");
    ClickButton(NavigateBtn::Insert);
    EXPECT_EQ(f.ModeIndicator->text(), "[Hus: Ny rad]");
    ClickInto(f.DBEdit1);
    QTest::keyClicks(f.DBEdit1, "2");
    EXPECT_EQ(f.DBEdit1->text(), "1");
    // The stored lane's code shows that it is read-only, and says why when
    // typed into.
    EXPECT_TRUE(f.DBEdit1->isReadOnly());
    EXPECT_EQ(f.StatusBar1->currentMessage(),
              "En sparad banas kod kan inte ändras; en ny bana får kod med +.");
    EXPECT_TRUE(f.DBEdit1->toolTip().startsWith("En sparad banas kod kan inte ändras: kulturer"));

    ClickButton(NavigateBtn::Insert);
    EXPECT_EQ(f.ModeIndicator->text(), "[Grupp: Ny rad]");
    EXPECT_FALSE(f.DBEdit1->isReadOnly());
    EXPECT_TRUE(f.DBEdit1->toolTip().isEmpty());
    ClickInto(f.DBEdit1);
    QTest::keyClicks(f.DBEdit1, "2");
    ClickInto(f.DBEdit2);
    QTest::keyClicks(f.DBEdit2, "Två");
    ClickCell(0, "HusID");
    ClickButton(NavigateBtn::Insert);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ClickButton(NavigateBtn::Post);
    ASSERT_EQ(f.DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(f.DBGrid1->model()->index(0, f.DBGrid1->ColumnOf("HusID")).data().toString(), "B");
    // Stored, the new lane's code is fixed too.
    ClickInto(f.DBEdit1);
    QTest::keyClicks(f.DBEdit1, "9");
    EXPECT_EQ(f.DBEdit1->text(), "2");
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Stored("SELECT group_concat(ID || ' ' || Namn, ', ') FROM "
                     "(SELECT * FROM HusGrupp WHERE ID <> '0' ORDER BY ID)"),
              "1 Ett, 2 Två");
    EXPECT_EQ(Stored("SELECT group_concat(HusGID || ':' || HusNr, ' ') FROM "
                     "(SELECT * FROM HusGHus ORDER BY HusGID)"),
              "1:1 2:2");
}

TEST_F(HusGruppFormTest, CurrentGroupChoiceIsWrittenAndRemembered)
{
    plan_.AddHouseGroup("2");
    plan_.AddGroupMember("2", 2, 1);
    // The group "0" of all houses a plan is made with is offered once.
    Form().ComboBox1Enter();
    QStringList offered;
    for (int i = 0; i < Form().ComboBox1->count(); ++i)
        offered << Form().ComboBox1->itemText(i);
    EXPECT_EQ(offered, (QStringList{"0 - alla ytor", "1", "2"}));
    Choose("1");
    EXPECT_EQ(Gnd.AktHusGrupp.str(), "1");
    EXPECT_EQ(ReadPlanHeaderFile(PlanFile).AktHusGrupp.str(), "1");
    Choose("2");
    EXPECT_EQ(Gnd.AktHusGrupp.str(), "2");
    EXPECT_EQ(Gnd.LastHusGrupp.str(), "1");
    EXPECT_EQ(Form().Button5->text(), "Husg. 1");
    Choose("0 - alla ytor");
    EXPECT_EQ(Gnd.AktHusGrupp.str(), "0");
    EXPECT_EQ(Gnd.LastHusGrupp.str(), "2");

    Choose("1");
    Form().Button2Click();
    EXPECT_EQ(Gnd.AktHusGrupp.str(), "0");
    EXPECT_EQ(Form().ComboBox1->currentText(), "0 - alla ytor");
    Form().Button5Click();
    EXPECT_EQ(Gnd.AktHusGrupp.str(), "1");
    EXPECT_EQ(Form().ComboBox1->currentText(), "1");
    EXPECT_EQ(ReadPlanHeaderFile(PlanFile).AktHusGrupp.str(), "1");
}

// The header keeps three characters of the last group: a group of four,
// "ABCD", is not kept as "ABC", which is another group's code, so that the
// way back never leads to that group but to all houses.
TEST_F(HusGruppFormTest, AFourCharacterGroupIsNotRememberedCut)
{
    for (const char *group : {"ABC", "ABCD"}) {
        plan_.AddHouseGroup(group);
        plan_.AddGroupMember(group, 1, 1);
    }
    Choose("ABCD");
    Form().Button2Click();
    EXPECT_EQ(Gnd.AktHusGrupp.str().trimmed(), "0");
    EXPECT_EQ(Gnd.LastHusGrupp.str().trimmed(), "");
    Form().Button5Click();
    EXPECT_EQ(Gnd.AktHusGrupp.str().trimmed(), "0");
}

// The plan in memory is read for group 2; the grower chooses group 1 and
// closes the window with its close button, not with OK: the batches in
// memory are group 1's all the same.
TEST_F(HusGruppFormTest, ClosingAfterAGroupChangeReadsThePlanForTheNewGroup)
{
    plan_.AddHouseGroup("2");
    plan_.AddGroupMember("2", 2, 1);
    for (const char *group : {"1", "2"}) {
        const QString crop = QString::fromLatin1(*group == '1' ? "ETT" : "TVA");
        plan_.AddCrop({.HGrupp = QString::fromLatin1(group), .IDK = crop});
        plan_.AddBatch({.HGrupp = QString::fromLatin1(group),
                        .IDK = crop,
                        .Rnum = 1,
                        .TmSStart = QStringLiteral("2011-020"),
                        .TmSSlut = QStringLiteral("2011-030")});
    }
    Gnd.AktHusGrupp = QStringLiteral("2");
    plan_.WriteHeader();
    DataModule3->ReadAccessData();
    ASSERT_TRUE(DataModule3->ReadOmgR(1));
    ASSERT_EQ(CurrentBatch.IDK.trimmed(), "TVA");

    Choose("1");
    EXPECT_TRUE(Form().close());
    ASSERT_TRUE(DataModule3->ReadOmgR(1));
    EXPECT_EQ(CurrentBatch.IDK.trimmed(), "ETT");
}

TEST_F(HusGruppFormTest, LaneCaptionsInLineProduction)
{
    Gnd.Linjeproduktion = true;
    Gnd.AktHusGrupp = QStringLiteral("1");
    Gnd.LastHusGrupp = QStringLiteral("1");
    THusGruppForm &f = Form();
    EXPECT_EQ(f.windowTitle(), "Banor");
    EXPECT_EQ(f.Label1->text(), "Bana");
    EXPECT_EQ(f.Label5->text(), "Val av bana att arbeta med");
    EXPECT_EQ(f.Button2->text(), "Bana 0");
    EXPECT_EQ(f.Button5->text(), "Bana 1");
    EXPECT_EQ(f.ComboBox1->currentText(), "1");
}

// The window's title is its menu item's, in either language ("Banor" in
// line production in both, as the menu item).
TEST_F(HusGruppFormTest, TitleInBothLanguages)
{
    const struct {
        bool lane, english;
        const char *title;
    } cases[] = {
        {false, false, "Husgrupper"},
        {false, true, "Area groups"},
        {true, true, "Banor"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        Gnd.Linjeproduktion = c.lane;
        GlobSettings.EngelskText = c.english;
        Form().hide();
        Form().show();
        EXPECT_EQ(Form().windowTitle(), c.title);
    }
    GlobSettings.EngelskText = false;
}

// The planning start and length are named in the plan's own periods, in
// both languages.
TEST_F(HusGruppFormTest, PlanningPeriodCaptionsNameThePlansPeriods)
{
    const struct {
        int perYear;
        bool english;
        const char *start, *length;
    } cases[] = {
        {53, false, "Första \nplaneringsvecka", "Antal veckor\ni planen"},
        {366, false, "Första \nplaneringsdag", "Antal dagar\ni planen"},
        {12, false, "Första \nplaneringsmånad", "Antal månader\ni planen"},
        {53, true, "First \nplanning week", "Weeks\nin the plan"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start);
        Gnd.PeriodsPerYear = static_cast<std::uint16_t>(c.perYear);
        GlobSettings.EngelskText = c.english;
        Form().hide();
        Form().show();
        EXPECT_EQ(Form().StartLabel->text(), QString::fromUtf8(c.start));
        EXPECT_EQ(Form().LengthLabel->text(), QString::fromUtf8(c.length));
    }
    GlobSettings.EngelskText = false;
}

// Coming back to the window after the plan's periods changed elsewhere:
// the period fields show them, but for a field the user typed into, which
// keeps what was typed until it is stored or given up.
TEST_F(HusGruppFormTest, ActivationRefillsPeriodsChangedElsewhereButKeepsWhatIsTyped)
{
    THusGruppForm &f = Form();
    const QString length = f.MaskEdit1->Value();
    Gnd.PlanStart = (2011 << 16) + 12;
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &activate);
    EXPECT_EQ(f.ComboBox2->currentText(), "2011-012");

    f.ComboBox2->lineEdit()->selectAll();
    QTest::keyClicks(f.ComboBox2->lineEdit(), QStringLiteral("2011-030"));
    Gnd.PlanStart = (2011 << 16) + 14;
    Gnd.PlanLength = static_cast<std::uint16_t>(Gnd.PlanLength + 1);
    QApplication::sendEvent(&f, &activate);
    EXPECT_EQ(f.ComboBox2->currentText(), "2011-030");
    EXPECT_EQ(f.MaskEdit1->Value().trimmed(), QString::number(Gnd.PlanLength));
    EXPECT_NE(f.MaskEdit1->Value(), length);
}

// Escape gives up a plan start and a length typed and not yet left: the
// fields show the header again and the window stays; a second Escape closes
// it, storing nothing of what was typed (the close took the fields as they
// stood and wrote them to the plan).
TEST_F(HusGruppFormTest, EscapeGivesUpThePeriodsTypedThenClosesStoringNothingOfThem)
{
    THusGruppForm &f = Form();
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const auto start = ReadPlanHeaderFile(PlanFile).PlanStart;
    const auto length = ReadPlanHeaderFile(PlanFile).PlanLength;
    const QString startText = f.ComboBox2->currentText();

    f.MaskEdit1->setFocus();
    f.MaskEdit1->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("60"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.MaskEdit1->Value().trimmed(), QString::number(length));

    f.ComboBox2->setFocus();
    f.ComboBox2->lineEdit()->selectAll();
    QTest::keyClicks(f.ComboBox2->lineEdit(), QStringLiteral("2011-030"));
    QTest::keyClick(f.ComboBox2->lineEdit(), Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.ComboBox2->currentText(), startText);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(ReadPlanHeaderFile(PlanFile).PlanStart, start);
    EXPECT_EQ(ReadPlanHeaderFile(PlanFile).PlanLength, length);
    EXPECT_EQ(Gnd.PlanLength, length);
}

// A start given up by Escape and then chosen from the drop-down is an entry
// of its own: the next Escape gives it up too, where the choice counted as
// nothing typed, so that Escape closed the window and the close stored it.
TEST_F(HusGruppFormTest, AStartChosenAfterItWasGivenUpIsGivenUpByTheNextEscape)
{
    THusGruppForm &f = Form();
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const auto start = ReadPlanHeaderFile(PlanFile).PlanStart;
    const QString startText = f.ComboBox2->currentText();
    const QString other = PeriodCodeToText(TimeAxis[5].W);
    ASSERT_NE(other, startText);

    f.ComboBox2->setFocus();
    f.ComboBox2->lineEdit()->selectAll();
    QTest::keyClicks(f.ComboBox2->lineEdit(), other);
    QTest::keyClick(f.ComboBox2->lineEdit(), Qt::Key_Escape);
    ASSERT_EQ(f.ComboBox2->currentText(), startText);

    const int item = f.ComboBox2->findText(other);
    ASSERT_GE(item, 0);
    f.ComboBox2->setCurrentIndex(item);
    emit f.ComboBox2->activated(item);
    QTest::keyClick(f.ComboBox2->lineEdit(), Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.ComboBox2->currentText(), startText);
    EXPECT_EQ(ReadPlanHeaderFile(PlanFile).PlanStart, start);
}

// A plan start is taken as its field is left, as the length is: Tab then
// Escape keeps it and closes the window (the start was given up unasked,
// the close alone took it).
// A start that is no period, or whose plan would end past the time axis, is
// refused where it is left, the focus kept in the field and the header as
// it was.
TEST_F(HusGruppFormTest, APlanStartIsTakenWhereItIsLeftOrRefusedThere)
{
    const std::int32_t stored = (2011 << 16) + 30;
    // The plan's 52 periods from the axis's 100th would end past its 120th.
    const QString late = PeriodCodeToText(TimeAxis[100].W);
    const struct {
        QString typed;
        const char *refusal; // empty: taken
        QString shown;       // what the field shows after Tab
    } cases[] = {
        {"2011-030", "", "2011-030"},
        {"2011-99", "Ogiltig tidsangivelse", "2011-030"},
        {late, "Ogiltig inmatning", late},
        {"2011-030", "", "2011-030"},
    };
    THusGruppForm &f = Form();
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const int boxes = messages_.Count();
        f.ComboBox2->setFocus(Qt::TabFocusReason);
        f.ComboBox2->lineEdit()->selectAll();
        QTest::keyClicks(f.ComboBox2->lineEdit(), c.typed);
        QTest::keyClick(f.ComboBox2->lineEdit(), Qt::Key_Tab);
        EXPECT_EQ(f.ComboBox2->currentText(), c.shown);
        EXPECT_EQ(ReadPlanHeaderFile(PlanFile).PlanStart, stored);
        EXPECT_EQ(Gnd.PlanStart, stored);
        if (*c.refusal) {
            ASSERT_EQ(messages_.Count(), boxes + 1);
            EXPECT_EQ(messages_.Last().caption, c.refusal);
            EXPECT_TRUE(f.ComboBox2->hasFocus());
        } else {
            EXPECT_EQ(messages_.Count(), boxes);
            EXPECT_FALSE(f.ComboBox2->hasFocus());
        }
    }
    // Nothing is in hand once the start is taken: Escape closes the window,
    // which keeps the start taken.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(messages_.Count(), 2);
    EXPECT_EQ(ReadPlanHeaderFile(PlanFile).PlanStart, stored);
}

// The length field undoes its own entry on Escape; the window's Escape
// comes first all the same, so the next Escape closes it (it took a third
// one, the window holding the undone entry as typed).
TEST_F(HusGruppFormTest, EscapeInTheLengthGivesUpThenTheNextClosesTheWindow)
{
    THusGruppForm &f = Form();
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.MaskEdit1->setFocus();
    f.MaskEdit1->selectAll();
    QTest::keyClicks(f.MaskEdit1, QStringLiteral("60"));
    QTest::keyClick(f.MaskEdit1, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.MaskEdit1->Value().trimmed(), "52");
    EXPECT_TRUE(f.MaskEdit1->hasFocus());
    QTest::keyClick(f.MaskEdit1, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(messages_.Count(), 0);
    EXPECT_EQ(ReadPlanHeaderFile(PlanFile).PlanLength, 52);
}

TEST_F(HusGruppFormTest, ActivationClosesTheCropWindows)
{
    brumeo::Form crops;
    crops.show();
    THusGruppForm::FormsClosedOnActivate().push_back([&crops] { return &crops; });
    // A window not made yet is passed over.
    THusGruppForm::FormsClosedOnActivate().push_back([] { return nullptr; });
    Form();
    EXPECT_FALSE(crops.isVisible());
    THusGruppForm::FormsClosedOnActivate().clear();
}

// A lane window that stays open when asked to close (its changes kept by
// Cancel) is asked once: the lanes window, given back by the question's
// box, does not ask again (each Cancel brought the question back, so that
// only Yes or No ended it), nor when the window system first activates the
// window just opened (its show asked, and the box put the activation off).
// Coming back to the lanes window from elsewhere asks again.
TEST_F(HusGruppFormTest, ALaneWindowKeptOpenIsAskedOnceAndNotAgainWhenTheBoxGivesTheWindowBack)
{
    struct KeptOpen : brumeo::Form {
        int asked = 0;
        bool FormCloseQuery() override
        {
            ++asked;
            return false;
        }
    } planning;
    planning.show();
    THusGruppForm::FormsClosedOnActivate().push_back([&planning] { return &planning; });
    THusGruppForm &f = Form();
    EXPECT_EQ(planning.asked, 1);
    QEvent leave(QEvent::WindowDeactivate), back(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &back);
    EXPECT_EQ(planning.asked, 1) << "asked again at the first activation after the show";
    {
        QDialog box; // the question's box, modal while it is answered
        box.setModal(true);
        box.show();
        ASSERT_NE(QApplication::activeModalWidget(), nullptr);
        QApplication::sendEvent(&f, &leave);
    }
    QApplication::sendEvent(&f, &back);
    EXPECT_EQ(planning.asked, 1) << "asked again when the box gave the window back";
    EXPECT_TRUE(planning.isVisible());
    QApplication::sendEvent(&f, &leave);
    QApplication::sendEvent(&f, &back);
    EXPECT_EQ(planning.asked, 2) << "coming back from another window";
    THusGruppForm::FormsClosedOnActivate().clear();
}

// A lane's planning window opened while the lanes window is open shows the
// lane in force: it closes when another lane is chosen, by the list or by
// the buttons, and stays while the lane stays.
TEST_F(HusGruppFormTest, ChangingTheLaneClosesItsPlanningWindow)
{
    plan_.AddHouseGroup("2");
    plan_.AddGroupMember("2", 2, 1);
    Gnd.AktHusGrupp = QStringLiteral("1");
    Gnd.LastHusGrupp = QStringLiteral("2");
    brumeo::Form planning;
    THusGruppForm::FormsClosedOnActivate().push_back([&planning] { return &planning; });
    Form();
    const struct {
        const char *step;
        std::function<void()> change;
        bool closes;
    } steps[] = {
        {"the same lane", [this] { Choose("1"); }, false},
        {"lane 2 chosen", [this] { Choose("2"); }, true},
        {"Bana 0", [this] { Form().Button2Click(); }, true},
        {"back to the last lane", [this] { Form().Button5Click(); }, true},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        planning.show();
        s.change();
        EXPECT_EQ(planning.isVisible(), !s.closes);
    }
    THusGruppForm::FormsClosedOnActivate().clear();
}

// A lane's planning window kept open holding changes (its question whether
// they are stored answered Cancel) would go on showing the lane that was:
// the lane change is refused naming it, in either language, by the list, the
// buttons and the close alike; the lane in force, the header and the choice
// stay as they were.
TEST_F(HusGruppFormTest, ALaneChangeIsRefusedWhileALaneWindowHoldsChanges)
{
    plan_.AddHouseGroup("2");
    plan_.AddGroupMember("2", 2, 1);
    Gnd.Linjeproduktion = true;
    Gnd.AktHusGrupp = QStringLiteral("1");
    Gnd.LastHusGrupp = QStringLiteral("2");
    WritePlanHeader();
    struct KeptOpen : brumeo::Form {
        bool FormCloseQuery() override { return false; }
    } planning;
    planning.setWindowTitle(QStringLiteral("Bana 1"));
    planning.show();
    THusGruppForm::FormsClosedOnActivate().push_back([&planning] { return &planning; });
    THusGruppForm &f = Form();
    const struct {
        const char *step;
        bool english;
        std::function<void()> change;
        const char *refusal;
    } steps[] = {
        {"lane 2 chosen", false, [this] { Choose("2"); },
         "Banan kan inte bytas medan fönstret \"Bana 1\" har ändringar som inte är sparade."},
        {"Bana 0", true, [this] { Form().Button2Click(); },
         "The lane cannot be changed while the window \"Bana 1\" holds changes that are not "
         "saved."},
        {"back to the last lane", false, [this] { Form().Button5Click(); }, nullptr},
        {"lane 2 chosen, then the window closed", false,
         [this] {
             Form().ComboBox1->setCurrentIndex(Form().ComboBox1->findText("2"));
             emit Form().ComboBox1->activated(Form().ComboBox1->currentIndex());
             EXPECT_FALSE(Form().CloseForm());
         },
         nullptr},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        GlobSettings.EngelskText = s.english;
        const int boxes = messages_.Count();
        s.change();
        ASSERT_EQ(messages_.Count(), boxes + 1);
        if (s.refusal) {
            EXPECT_EQ(messages_.Last().text, QString::fromUtf8(s.refusal));
        }
        EXPECT_EQ(Gnd.AktHusGrupp.str().trimmed(), "1");
        EXPECT_EQ(ReadPlanHeaderFile(PlanFile).AktHusGrupp.str().trimmed(), "1");
        EXPECT_EQ(f.ComboBox1->currentText(), "1");
        EXPECT_TRUE(planning.isVisible());
    }
    GlobSettings.EngelskText = false;
    // The window gone, the change is taken.
    planning.hide();
    Choose("2");
    EXPECT_EQ(ReadPlanHeaderFile(PlanFile).AktHusGrupp.str().trimmed(), "2");
    THusGruppForm::FormsClosedOnActivate().clear();
}

TEST_F(HusGruppFormTest, PlanningPeriodChecksAndTheAxisEnd)
{
    THusGruppForm &f = Form();
    EXPECT_EQ(f.ComboBox2->currentText(), "2011-010");
    EXPECT_EQ(f.Button3->text(), "2011-020");
    f.Button3Click();
    EXPECT_EQ(f.ComboBox2->currentText(), "2011-020");
    // Coming back to the window keeps typed periods unless the plan's
    // periods changed elsewhere meanwhile.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &activate);
    EXPECT_EQ(f.ComboBox2->currentText(), "2011-020");

    f.MaskEdit1->SetValue("105");
    EXPECT_FALSE(f.MaskEdit1Exit());
    EXPECT_EQ(messages_.Last().caption, "För stort tal");
    f.MaskEdit1->SetValue("102");
    EXPECT_FALSE(f.MaskEdit1Exit());
    EXPECT_EQ(messages_.Last().text, "Sista planeringsperiod utanför tidsaxeln.");
    EXPECT_EQ(Gnd.PlanLength, 52);

    // The budget end would lie past the axis: it stops at the axis's end.
    f.MaskEdit1->SetValue("100");
    ASSERT_TRUE(f.MaskEdit1Exit());
    EXPECT_EQ(Gnd.PlanLength, 100);
    EXPECT_EQ(Gnd.BudEnd, TimeAxis[120].W);

    // An invalid plan start keeps the window open and puts the text back.
    f.ComboBox2Enter();
    f.ComboBox2->setEditText("2011-9x");
    EXPECT_FALSE(f.CloseForm());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(messages_.Last().caption, "Ogiltig tidsangivelse");
    EXPECT_EQ(f.ComboBox2->currentText(), "2011-020");
    EXPECT_EQ(ReadPlanHeaderFile(PlanFile).PlanLength, 100);
    EXPECT_TRUE(f.CloseForm());
    EXPECT_EQ(ReadPlanHeaderFile(PlanFile).PlanStart, (2011 << 16) + 20);
}

// A group put in force elsewhere while the window is open (a printout that
// needs all houses) shows in the choice when the grower comes back, and
// closing the window keeps it instead of setting the group shown before; a
// group chosen and not yet taken stays chosen.
TEST_F(HusGruppFormTest, AGroupPutInForceElsewhereIsShownAndKept)
{
    Gnd.AktHusGrupp = QStringLiteral("1");
    plan_.WriteHeader();
    THusGruppForm &f = Form();
    EXPECT_EQ(f.ComboBox1->currentText(), "1");
    Gnd.AktHusGrupp = QStringLiteral("0");
    WritePlanHeader();
    test::ComeBack(f);
    EXPECT_EQ(f.ComboBox1->currentText(), THusGruppForm::GroupChoiceText("0"));
    EXPECT_TRUE(f.CloseForm());
    EXPECT_EQ(ReadPlanHeaderFile(PlanFile).AktHusGrupp.str().trimmed(), "0");

    Form().show();
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText("1"));
    emit f.ComboBox1->activated(f.ComboBox1->currentIndex()); // chosen, not left
    Gnd.LastHusGrupp = QStringLiteral("1");
    WritePlanHeader();
    test::ComeBack(f);
    EXPECT_EQ(f.ComboBox1->currentText(), "1");
}

// A number of periods typed and not yet left is held to its field's checks
// when the window closes: one they refuse keeps the window open after their
// message, and is not stored.
TEST_F(HusGruppFormTest, ALengthTypedIsCheckedWhenTheWindowCloses)
{
    THusGruppForm &f = Form();
    f.MaskEdit1->SetValue("105"); // more than the 104 periods on the screen
    EXPECT_FALSE(f.CloseForm());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(messages_.Last().caption, "För stort tal");
    EXPECT_EQ(Gnd.PlanLength, 52);
    EXPECT_EQ(ReadPlanHeaderFile(PlanFile).PlanLength, 52);
    f.MaskEdit1->SetValue("60");
    EXPECT_TRUE(f.CloseForm());
    EXPECT_EQ(ReadPlanHeaderFile(PlanFile).PlanLength, 60);
}

// A group's code becomes the plan header's current group when the group is
// chosen: a code holding a tab is refused where it is set, and one stored
// before (as earlier versions took it) when the group is stored again, the
// row kept for correction.
TEST_F(HusGruppFormTest, AGroupCodeWithATabIsRefusedWhenStored)
{
    Dataset &groups = plan_.Mast().TbHusGr;
    groups.Append();
    EXPECT_THROW(groups.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("2\t")),
                 DbError);
    groups.Cancel();
    plan_.Conn().execute(QStringLiteral("INSERT INTO HusGrupp (ID) VALUES ('2' || char(9))"));
    groups.Requery();
    ASSERT_TRUE(groups.Locate(QStringLiteral("ID"), QStringLiteral("2\t")));
    groups.Edit();
    EXPECT_THROW(groups.Post(), SilentAbort);
    ASSERT_EQ(messages_.Count(), 1);
    EXPECT_EQ(messages_.Last().text, QStringLiteral("Husgruppens kod har ett styrtecken (tabb)."));
    EXPECT_EQ(groups.State(), DatasetState::Edit);
    groups.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("2"));
    groups.Post();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM HusGrupp WHERE ID='2'"), 1);
}

// "+" after a lane is stored starts a new lane; the grower who goes on to
// the houses, or presses Escape, leaves that new lane: it is dropped without
// a word about its missing code and the window stays open. A new lane with
// a name typed but no code is refused by its own words.
TEST_F(HusGruppFormTest, PlusAfterAStoredLaneIsLeftByEscapeAndTheHouses)
{
    Gnd.Linjeproduktion = true;
    Gnd.AktHusGrupp = QStringLiteral("1");
    THusGruppForm &f = Form();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    Dataset &groups = plan_.Mast().TbHusGr;
    const int lanes = Scalar("SELECT COUNT(*) FROM HusGrupp");
    ClickInto(f.DBEdit2);
    f.DBEdit2->selectAll();
    QTest::keyClicks(f.DBEdit2, "Ettan");
    ClickButton(NavigateBtn::Post);
    ASSERT_EQ(groups.State(), DatasetState::Browse);
    messages_.Clear();

    ClickButton(NavigateBtn::Insert);
    EXPECT_EQ(f.ModeIndicator->text(), "[Grupp: Ny rad]");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(groups.State(), DatasetState::Browse);

    ClickButton(NavigateBtn::Insert);
    ClickInto(f.DBGrid1->viewport());
    EXPECT_EQ(groups.State(), DatasetState::Browse);
    EXPECT_EQ(f.ModeIndicator->text(), "[Hus: Visar]");
    EXPECT_EQ(messages_.Count(), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM HusGrupp"), lanes);

    ClickInto(f.DBEdit2);
    ClickButton(NavigateBtn::Insert);
    ClickInto(f.DBEdit2);
    QTest::keyClicks(f.DBEdit2, "Tre");
    ClickInto(f.DBGrid1->viewport());
    EXPECT_EQ(messages_.Last().text, "Banan måste ha en kod.");
    EXPECT_EQ(groups.State(), DatasetState::Insert);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM HusGrupp"), lanes);
    EXPECT_EQ(Stored("SELECT Namn FROM HusGrupp WHERE ID='1'"), "Ettan");
}

// Lane 3 has no houses: choosing it is refused as the choice is left, by
// OK and by closing, and a refused choice changes nothing: the lane in
// force stays in memory, in the header and in the choice shown.
TEST_F(HusGruppFormTest, ALaneWithoutHousesIsRefusedAndChangesNothing)
{
    Gnd.Linjeproduktion = true;
    Gnd.AktHusGrupp = QStringLiteral("1");
    plan_.WriteHeader();
    plan_.AddHouseGroup("3");
    THusGruppForm &f = Form();
    const QString refusal = QStringLiteral("Odlingsytor saknas i husgrupp 3");
    const auto unchanged = [&f] {
        EXPECT_EQ(Gnd.AktHusGrupp.str(), "1");
        EXPECT_EQ(ReadPlanHeaderFile(PlanFile).AktHusGrupp.str(), "1");
        EXPECT_EQ(f.ComboBox1->currentText(), "1");
    };

    Choose("3");
    EXPECT_EQ(messages_.Last().text, refusal);
    unchanged();

    messages_.Clear();
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText("3"));
    f.Button1Click();
    EXPECT_EQ(messages_.Last().text, refusal);
    EXPECT_TRUE(f.isVisible());
    unchanged();

    messages_.Clear();
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText("3"));
    EXPECT_FALSE(f.close());
    EXPECT_EQ(messages_.Last().text, refusal);
    unchanged();
    EXPECT_TRUE(f.close()) << "the lane in force is closed on";
    unchanged();

    // With a house, lane 3 is taken.
    plan_.AddGroupMember("3", 2, 1);
    Choose("3");
    EXPECT_EQ(Gnd.AktHusGrupp.str(), "3");
}

} // namespace
} // namespace brumeo
