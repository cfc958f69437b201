#include "tests/devplan/laneplan_fixture.h"

#include "devplan/omginslpform.h"
#include "devplan/rules/lanefigures.h"
#include "tests/crops/dialogtest.h"
#include "tests/support/modalscript.h"

#include "platform/db/silentabort.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace brumeo::test {
namespace {

class LaneFiguresTest : public LanePlanTest {
protected:
    void SetUp() override
    {
        LanePlanTest::SetUp();
        plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt=54"));
    }
    void AddTemplate(double MarknMin)
    {
        const int odl = plan.AddTemplate(
            {.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("ROS"), .Start = 1, .Slut = 4});
        plan.Conn().execute(QStringLiteral("UPDATE Odl SET MarknMin=? WHERE Recnum=?"),
                            {MarknMin, odl});
    }
    QVariant Stored(const char *Sql) { return plan.Conn().queryValue(QString::fromUtf8(Sql)); }
};

TEST_F(LaneFiguresTest, MaxIncreaseIsAQuarterOfTheMarketMinimumInWholeTraysRoundedDown)
{
    AddTemplate(10); // 185.19 trays, a quarter 46.3 -> 46 trays of 54
    const auto data = Open<TMarvoData>();
    ASSERT_TRUE(MaxIncreaseProposal(*data).has_value());
    EXPECT_NEAR(*MaxIncreaseProposal(*data), 2.484, 1e-9);
    EXPECT_EQ(MaxIncreaseProposalText(*data), QStringLiteral("(Förslag: 2,484)"));
    ASSERT_TRUE(StoreMaxIncrease(*data));
    EXPECT_NEAR(Stored("SELECT StraffPris FROM Klt").toDouble(), 2.484, 1e-9);
    EXPECT_EQ(data->TbKlt.State(), DatasetState::Browse);
}

// "Ändra" posts the crop row the grower may be typing in; when a rule of
// the row refuses it, what they typed stays open and only the figure goes
// back.
TEST_F(LaneFiguresTest, ARefusedChangeKeepsTheCropRowTheGrowerIsTyping)
{
    AddTemplate(10);
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET StraffPris=7"));
    const auto data = Open<TMarvoData>();
    data->TbKlt.BeforePost = [](Dataset &) { throw SilentAbort{}; };
    data->TbKlt.Edit();
    data->TbKlt.FieldByName(QStringLiteral("Namn")).SetAsString(QStringLiteral("Nya rosor"));
    EXPECT_FALSE(StoreMaxIncrease(*data));
    ASSERT_EQ(data->TbKlt.State(), DatasetState::Edit);
    EXPECT_EQ(data->TbKlt.FieldByName(QStringLiteral("Namn")).AsString(),
              QStringLiteral("Nya rosor"));
    EXPECT_EQ(data->TbKlt.FieldByName(QStringLiteral("StraffPris")).AsFloat(), 7);
    EXPECT_EQ(Stored("SELECT StraffPris FROM Klt").toDouble(), 7);
}

TEST_F(LaneFiguresTest, NewBatchMarketMinimumComesFromTheLowerLpBoundInTrays)
{
    AddTemplate(1);
    AddDevHeader();
    plan.Conn().execute(QStringLiteral("UPDATE UtvTid SET SimLPLowBound=10"));
    const auto data = Open<TMarvoData>();
    EXPECT_EQ(NewBatchMarketMinText(*data, QStringLiteral("(Förslag: ")),
              QStringLiteral("(Förslag: 0,540 plantor = 10 brätt)"));
    ASSERT_TRUE(StoreNewBatchMarketMin(*data));
    EXPECT_NEAR(Stored("SELECT MarknMin FROM Odl").toDouble(), 0.54, 1e-9);
}

TEST_F(LaneFiguresTest, FiguresThatCannotBeComputedChangeNothing)
{
    struct Case {
        const char *what;
        bool header, templ;
        const char *perTray;
        double low;
    };
    for (const Case c : {Case{"no template, no header", false, false, "54", 0},
                         Case{"no plants per tray", true, true, "NULL", 10},
                         Case{"plants per tray 0", true, true, "0", 10},
                         Case{"a bound that is no whole number", true, true, "54", 10.5}}) {
        SCOPED_TRACE(c.what);
        plan.Conn().execute(QStringLiteral("DELETE FROM Odl"));
        plan.Conn().execute(QStringLiteral("DELETE FROM UtvTid"));
        plan.Conn().execute(QStringLiteral("UPDATE Klt SET StraffPris=7, AntPerBratt=") +
                            QString::fromLatin1(c.perTray));
        if (c.templ)
            AddTemplate(10);
        if (c.header) {
            AddDevHeader();
            plan.Conn().execute(QStringLiteral("UPDATE UtvTid SET SimLPLowBound=?"), {c.low});
        }
        const auto data = Open<TMarvoData>();
        EXPECT_FALSE(StoreNewBatchMarketMin(*data));
        if (std::string(c.perTray) != "54") {
            EXPECT_FALSE(StoreMaxIncrease(*data));
        }
        EXPECT_EQ(Stored("SELECT StraffPris FROM Klt").toDouble(), 7);
        if (c.templ) {
            EXPECT_EQ(Stored("SELECT MarknMin FROM Odl").toDouble(), 10);
        }
        EXPECT_EQ(NewBatchMarketMinText(*data, QStringLiteral("(")), QString());
    }
}

// ---------------------------------------------------------------- new-batch dialog

class LaneBatchDialogTest : public LaneFiguresTest {};

TEST_F(LaneBatchDialogTest, ProposesTheDayAfterTheHarvestAndTakesADayTypedAtOnce)
{
    AddTemplate(1);
    AddBatch(100, 150, 2.5);
    const auto data = Open<TMarvoData>();
    data->TBHusOmg.Last();
    ModalScript script;
    ThenLook<TOmgInsLPForm>(script, [&](TOmgInsLPForm &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Skapa omgång (LP)"));
        EXPECT_EQ(d.Label1->text(), QStringLiteral("Slutdag"));
        EXPECT_EQ(d.Edit1->text(), QStringLiteral("2011-151"));
        EXPECT_EQ(d.Edit2->text(), QStringLiteral("2,500"));
        EXPECT_EQ(d.DBGrid1->GetDataSource(), &data->OdlSrc);
        d.Edit1->setText(QStringLiteral("2011-200"));
        d.Edit2->setText(QStringLiteral("3"));
        d.PressButton(ModalResult::Ok);
    });
    TOmgInsLPForm dialog;
    const NewBatchAnswer answer = dialog.Ask(*data, data->TBHusOmg);
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.TmS, QStringLiteral("2011-200"));
    EXPECT_DOUBLE_EQ(answer.Antal, 0.162) << "3 trays of 54 plants";

    script.Press(ModalResult::Cancel);
    EXPECT_FALSE(dialog.Ask(*data, data->TBHusOmg).ok);

    // The end day is typed as the dialog comes up: the field has the focus
    // with the proposal selected, so the keys replace it and Return takes
    // the day typed (before, the keys went to OK and the batch took the
    // proposal).
    ThenLook<TOmgInsLPForm>(script, [&](TOmgInsLPForm &d) {
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        ASSERT_EQ(QApplication::focusWidget(), d.Edit1);
        EXPECT_EQ(d.Edit1->selectedText(), QStringLiteral("2011-151"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2011-210"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    const NewBatchAnswer typed = dialog.Ask(*data, data->TBHusOmg);
    EXPECT_TRUE(typed.ok);
    EXPECT_EQ(typed.TmS, QStringLiteral("2011-210"));
    EXPECT_DOUBLE_EQ(typed.Antal, 2.5);

    // The day, Tab and the number typed at once: Tab leads from the day to
    // the number (before, it led to the template list, which took the
    // number and the Return without a word and left the dialog open).
    ThenLook<TOmgInsLPForm>(script, [&](TOmgInsLPForm &d) {
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2011-220"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), d.Edit2);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    const NewBatchAnswer both = dialog.Ask(*data, data->TBHusOmg);
    EXPECT_TRUE(both.ok);
    EXPECT_EQ(both.TmS, QStringLiteral("2011-220"));
    EXPECT_DOUBLE_EQ(both.Antal, 0.216) << "4 trays of 54 plants";
    EXPECT_EQ(script.PendingSteps(), 0);
    EXPECT_TRUE(messages.Shown().empty());
}

// In a plan of months with development times the dialog proposes the
// normal quantity of the harvest month typed (20 gutters of 25 holes, 54
// plants a tray: 0.62 trays a harvest day at 21 days in the gutters, 0.93
// at 14) and says so; a number the grower typed stays when the month
// changes.
TEST_F(LaneBatchDialogTest, ProposesTheNormalQuantityOfTheHarvestMonthAndSaysSo)
{
    plan.Conn().execute(QStringLiteral("DELETE FROM TidAxel"));
    plan.AddTimeAxis(2026, 1, 36, 12, 9);
    plan.Header().PlanLength = 12;
    plan.WriteHeader();
    AddTemplate(1);
    AddDevHeader();
    AddDevRow(QStringLiteral("2026-36"), 35, 7, 14); // September (1st in week 36): 21 days in the gutters
    AddDevRow(QStringLiteral("2026-40"), 28, 7, 14); // October (1st in week 40): 14 days
    const auto data = Open<TMarvoData>();
    ModalScript script;
    ThenLook<TOmgInsLPForm>(script, [&](TOmgInsLPForm &d) {
        QApplication::setActiveWindow(&d);
        EXPECT_EQ(d.Label1->text(), QStringLiteral("Slutmånad"));
        EXPECT_EQ(d.Edit1->text(), QStringLiteral("2026-009"));
        EXPECT_EQ(d.Edit2->text(), QStringLiteral("0,756"));
        EXPECT_TRUE(d.QuantityNote->isVisibleTo(&d));
        EXPECT_EQ(d.QuantityNote->text(),
                  QStringLiteral("Normalantal för månaden 2026-009 (22 skördedagar): 14 brickor."));
        const auto type = [&](QLineEdit *Edit, const char *Text, QWidget *Next) {
            Edit->setFocus();
            Edit->selectAll();
            QTest::keyClicks(Edit, QString::fromLatin1(Text));
            Next->setFocus();
        };
        type(d.Edit1, "2026-010", d.Edit2);
        EXPECT_EQ(d.Edit2->text(), QStringLiteral("1,080"));
        EXPECT_EQ(d.QuantityNote->text(),
                  QStringLiteral("Normalantal för månaden 2026-010 (22 skördedagar): 20 brickor."));
        type(d.Edit2, "30", d.Edit1);
        EXPECT_EQ(d.Edit2->text(), QStringLiteral("1,620")) << "30 trays";
        type(d.Edit1, "2026-009", d.Edit2);
        EXPECT_EQ(d.Edit2->text(), QStringLiteral("1,620"));
        EXPECT_TRUE(d.QuantityNote->text().endsWith(QStringLiteral(": 14 brickor.")));
        d.PressButton(ModalResult::Cancel);
    });
    TOmgInsLPForm dialog;
    dialog.Ask(*data, data->TBHusOmg);
    EXPECT_TRUE(messages.Shown().empty());
}

// A quantity no batch can hold is refused when the grower leaves it for OK,
// as letters are, and the dialog stays open with the text for correction.
TEST_F(LaneBatchDialogTest, RefusesANegativeOrTooLargeQuantity)
{
    AddBatch(100, 150, 2.5);
    const auto data = Open<TMarvoData>();
    data->TBHusOmg.Last();
    const struct {
        const char *typed, *message;
    } cases[] = {
        {"-5", "Antal måste vara ett tal från 0 till 39 768 215 brickor."},
        {"2147484,0", "Antal måste vara ett tal från 0 till 2 147 483,647."},
        {"0,0005", "Antal måste vara ett helt antal plantor: 0,0005 tusen plantor är 0,5 plantor."},
    };
    for (const auto &[typed, message] : cases) {
        SCOPED_TRACE(typed);
        messages.Clear();
        ModalScript script;
        ThenLook<TOmgInsLPForm>(script, [&](TOmgInsLPForm &d) {
            QApplication::setActiveWindow(&d);
            d.Edit2->setFocus();
            d.Edit2->selectAll();
            QTest::keyClicks(d.Edit2, QString::fromLatin1(typed));
            QTest::mouseClick(d.Button1, Qt::LeftButton);
            ASSERT_EQ(messages.Count(), 1);
            EXPECT_EQ(messages.Last().text, QString::fromUtf8(message));
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.Edit2->text(), QString::fromLatin1(typed));
            d.PressButton(ModalResult::Cancel);
        });
        TOmgInsLPForm dialog;
        EXPECT_FALSE(dialog.Ask(*data, data->TBHusOmg).ok);
    }
}

} // namespace
} // namespace brumeo::test
