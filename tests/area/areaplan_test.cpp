// The area planning window on a small stored plan: the keys step through
// the batches, typed move points and house rows are taken over as the
// fields are left, written to the batch rows, and closing on the last batch
// booked marks the planning done in the plan header.
#include "area/areaplan.h"

#include "area/allhouses.h"
#include "area/diagramchoice.h"
#include "area/planning/planrowsource.h"
#include "area/plotbatches.h"
#include "area/valjplanomg.h"
#include "core/db/batchtimeguard.h"
#include "core/model/calcstate.h"
#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "economy/calc/gmcalc.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/numericfield.h"
#include "platform/ui/typeahead.h"
#include "platform/ui/waitcursor.h"
#include "tests/support/boxesonscreen.h"
#include "tests/support/fieldnotices.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/fulldisk.h"
#include "tests/support/inputahead.h"
#include "tests/support/modalscript.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

namespace brumeo {
namespace {

QString Stored(Connection &conn, const QString &column, int rnum)
{
    return conn.queryValue(QStringLiteral("SELECT %1 FROM Omg WHERE Rnum = ?").arg(column), {rnum})
        .toString()
        .trimmed();
}

// The planning window with its chart windows, on the plan a test builds
// (MakeWindows once the plan stands).
class PlanningWindowTest : public ::testing::Test {
protected:
    void MakeWindows()
    {
        DataModule3->ReadAccessData();
        state = std::make_unique<CalcState>();
        choice = std::make_unique<TDiagramChoice>();
        all = std::make_unique<TAllHouses>(*state);
        plot = std::make_unique<TfrmPlotBatches>(*state);
        chooser = std::make_unique<TValjPlanOmg>();
        DiagramChoice = choice.get();
        AllHouses = all.get();
        frmPlotBatches = plot.get();
        ValjPlanOmg = chooser.get();
        window = std::make_unique<TAreaPlanning>(*state, plan.Mast().Loader(), plan.Conn());
    }
    void TearDown() override
    {
        window.reset();
        DiagramChoice = nullptr;
        AllHouses = nullptr;
        frmPlotBatches = nullptr;
        ValjPlanOmg = nullptr;
    }

    void Key(QWidget *field, Qt::Key key, const QString &text = QString())
    {
        field->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(field); edit && !text.isNull())
            edit->setText(text);
        QTest::keyClick(field, key);
    }

    test::SwedishFormatGuard swedish;
    test::FixturePlan plan;
    test::ScriptedMessages messages;
    std::unique_ptr<CalcState> state;
    std::unique_ptr<TDiagramChoice> choice;
    std::unique_ptr<TAllHouses> all;
    std::unique_ptr<TfrmPlotBatches> plot;
    std::unique_ptr<TValjPlanOmg> chooser;
    std::unique_ptr<TAreaPlanning> window;
};

// Houses A (500 m²) and B (300 m²); a crop that needs 1000 m² a unit over
// its whole batch; three batches of 0.2 units in house A from weeks 10, 15
// and 18 of 2011, the plan starting at week 1.
class AreaPlanningWindow : public PlanningWindowTest {
protected:
    void SetUp() override
    {
        plan.AddTimeAxis(2011, 1, 200);
        plan.AddHouse({.ID = QStringLiteral("A"), .YtaN = 500});
        plan.AddHouse({.ID = QStringLiteral("B"), .YtaN = 300});
        plan.AddCrop({.IDK = QStringLiteral("K"), .KulturTyp = 2});
        plan.AddWorkRow({.IDK = QStringLiteral("K")});
        plan.AddEAPris(QStringLiteral("2011-001"), 0);
        const QString inA = QStringLiteral("1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ");
        const std::pair<int, int> weeks[] = {{10, 20}, {15, 25}, {18, 30}};
        for (const auto &[from, to] : weeks)
            plan.AddBatch({.IDK = QStringLiteral("K"),
                           .TmSStart = W(from),
                           .TmSSlut = W(to),
                           .HVal = inA,
                           .Till = QStringLiteral("0"),
                           .Antal = 0.2,
                           .RowTimes = {W(from)}});
        SetCalcFlag(kAreaPlanDone);
        plan.WriteHeader();
        MakeWindows();
    }

    static QString W(int week)
    {
        return QStringLiteral("2011-%1").arg(week, 3, 10, QLatin1Char('0'));
    }
};

TEST_F(AreaPlanningWindow, StepsThroughThePlanAndWritesHousesAndMovesBack)
{
    TAreaPlanning &w = *window;
    w.YtPlan();
    EXPECT_FALSE(IsCalcFlag(kAreaPlanDone)) << "cleared while planning";
    EXPECT_EQ(w.StatusText(2), QStringLiteral("Omg. 1"));
    EXPECT_EQ(w.StatusText(1), QStringLiteral("K  ") + CurrentBatch.ID);
    EXPECT_EQ(w.Label6->text(), QStringLiteral("1000 m²"));
    EXPECT_EQ(w.MaskEdit4->text().trimmed(), QStringLiteral("A"));
    EXPECT_EQ(w.MaskEdit2->text(), QStringLiteral("11010"));
    EXPECT_EQ(w.Button2->text(), QStringLiteral("Max =     0,500 (1000 m²)"));

    Key(w.OvcNumericField1, Qt::Key_PageDown);
    EXPECT_EQ(w.Planner().PlanPos(), 2);
    EXPECT_DOUBLE_EQ(state->HouseUsedArea[1][16 - 1], 400);

    // A move at week 20 gives a second phase without a house: refused for
    // that, not for a lack of room; End repeats why, in either language.
    Key(w.MaskEdit5, Qt::Key_PageDown, QStringLiteral("11020"));
    EXPECT_EQ(w.Planner().PlanPos(), 2);
    EXPECT_EQ(w.StatusText(3),
              QStringLiteral("Fas 2 saknar odlingsyta. Välj odlingsyta för fasen!"));
    GlobSettings.EngelskText = true;
    Key(w.OvcNumericField1, Qt::Key_End);
    GlobSettings.EngelskText = false;
    EXPECT_EQ(w.StatusText(3),
              QStringLiteral("Phase 2 has no growing area. Choose a growing area for the phase!"));
    EXPECT_EQ(w.MaskEdit3->text(), QStringLiteral("11019"));
    EXPECT_EQ(Stored(plan.Conn(), QStringLiteral("TmSDel1"), 2), W(20))
        << "a refused batch keeps the move typed";

    // House B for the second phase: the batch fits, is written and passed.
    Key(w.MaskEdit7, Qt::Key_PageDown, QStringLiteral("B"));
    EXPECT_EQ(w.Planner().PlanPos(), 3);
    EXPECT_EQ(Stored(plan.Conn(), QStringLiteral("TmSDel1"), 2), W(20));
    EXPECT_EQ(Stored(plan.Conn(), QStringLiteral("HVal"), 2),
              QStringLiteral("1 0 0 0 2 0 0 0 0 0 0 0 0 0 0 0"));
    EXPECT_EQ(Stored(plan.Conn(), QStringLiteral("Till"), 2), QStringLiteral("0 4"));
    EXPECT_EQ(Stored(plan.Conn(), QStringLiteral("HusVal1"), 2), QStringLiteral("B"));

    // The third batch finds 100 m² free in A in weeks 18 and 19: refused
    // until it may use B as well.
    EXPECT_EQ(w.StatusText(3), QStringLiteral("Det finns inte plats!"));
    Key(w.MaskEdit4, Qt::Key_End, QStringLiteral("A B"));
    EXPECT_TRUE(w.Planner().BatchPlaced());
    EXPECT_EQ(w.StatusText(2), QStringLiteral("Omg. 3  -  Sista omgången"));
    EXPECT_EQ(Stored(plan.Conn(), QStringLiteral("Till"), 3), QStringLiteral("0 1"));
    EXPECT_DOUBLE_EQ(state->HouseUsedArea[1][18 - 1], 500);
    EXPECT_DOUBLE_EQ(state->HouseUsedArea[2][18 - 1], 100);

    // Back unbooks the batch left.
    Key(w.OvcNumericField1, Qt::Key_PageUp);
    EXPECT_EQ(w.Planner().PlanPos(), 2);
    EXPECT_DOUBLE_EQ(state->HouseUsedArea[1][18 - 1], 400);
    Key(w.OvcNumericField1, Qt::Key_End);

    w.CloseForm();
    EXPECT_TRUE(IsCalcFlag(kAreaPlanDone));
    EXPECT_TRUE(IsCalcFlag(kCalcOnAreaPlan));
    EXPECT_TRUE(ReadPlanHeaderFile(plan.HeaderPath()).CalcFlags.contains(kAreaPlanDone));

    // A new run reads what was written: every batch fits at once.
    w.YtPlan();
    Key(w.OvcNumericField1, Qt::Key_End);
    EXPECT_TRUE(w.Planner().BatchPlaced());
    EXPECT_EQ(w.Planner().PlanPos(), 3);
}

// A value the window refuses, typed on through the real event queue at a
// grower's speed: the box says why, the field keeps the focus with the text
// typed selected, and what was typed after the key that left it is used
// nowhere: neither in the next field (a house typed after a refused move
// point never reaches a house row, so the batch is not stored in that
// house), nor as a step, nor as a button pressed.
TEST_F(AreaPlanningWindow, ARefusedValueKeepsItsFieldAndWhatIsTypedAfterGoesNowhere)
{
    TAreaPlanning &w = *window;
    struct Case {
        const char *name;
        bool english;
        QLineEdit *field;
        const char *typed;
        Qt::Key leave;
        const char *after;
        const char *box;
        const char *antal; // stored Antal of batch 1
    } const cases[] = {
        {"a move point after the batch, Tab, a house", false, w.MaskEdit5, "11025", Qt::Key_Tab,
         "B",
         "Omgång K 11010·11020: Flyttpunkten 11025 måste ligga efter 11010 och får inte ligga "
         "efter 11020.",
         "0.2"},
        {"a move point before the batch, Page Down", false, w.MaskEdit5, "11009", Qt::Key_PageDown,
         "B",
         "Omgång K 11010·11020: Flyttpunkten 11009 måste ligga efter 11010 och får inte ligga "
         "efter 11020.",
         "0.2"},
        // Phase 1 would hold no week.
        {"a move point on the batch's first week, Tab, a house", false, w.MaskEdit5, "11010",
         Qt::Key_Tab, "B",
         "Omgång K 11010·11020: Flytt 1 2011-010 är samma period som Start: fasen mellan dem "
         "skulle försvinna. Töm fältet för att ta bort flytten.",
         "0.2"},
        // One wrong digit: no week of the plan, refused, not read as no move.
        {"a move point that is no week, Tab, a house", false, w.MaskEdit5, "11400", Qt::Key_Tab,
         "B",
         "Omgång K 11010·11020: Flytt 1: \"11400\" är ingen vecka i planen. Skriv ÅÅÅÅ-PPP eller "
         "ÅÅPPP.\nTidsaxeln går från "
         "2011-001 till 2014-044.",
         "0.2"},
        {"in English", true, w.MaskEdit5, "11025", Qt::Key_Tab, "B",
         "Batch K 11010·11020: The move point 11025 must lie after 11010 and not after 11020.",
         "0.2"},
        // The quantity is taken as typed; the batch does not fit with it.
        // The space typed on would press "Antal = 0".
        {"a quantity that does not fit, Tab, a space", false, w.OvcNumericField1, "0,6",
         Qt::Key_Tab, " ", "Det finns inte plats!", "0.6"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GlobSettings.EngelskText = c.english;
        w.YtPlan();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        c.field->setFocus(Qt::TabFocusReason);
        c.field->selectAll();
        const test::FieldNoticesShown notices;
        test::BoxesOnScreen boxes(ModalResult::Ok);
        boxes.AnswerAfter(300);
        test::InputAhead grower;
        grower.Type(QString::fromUtf8(c.typed)).Key(c.leave).Type(QString::fromUtf8(c.after));
        grower.Key(Qt::Key_Tab);
        ASSERT_TRUE(grower.Run());
        const QString dropped = TypedAhead::DroppedText();
        GlobSettings.EngelskText = false;
        EXPECT_EQ(boxes.Asked(), QStringList{QString::fromUtf8(c.box)});
        EXPECT_TRUE(c.field->hasFocus());
        EXPECT_FALSE(c.field->text().isEmpty());
        EXPECT_EQ(c.field->selectedText(), c.field->text());
        EXPECT_TRUE(notices.ShownIn(&w, dropped));
        EXPECT_EQ(w.Planner().PlanPos(), 1) << "no step";
        EXPECT_EQ(w.MaskEdit7->text().trimmed(), QString()) << "no house typed into phase 2";
        EXPECT_EQ(Stored(plan.Conn(), QStringLiteral("HVal"), 1),
                  QStringLiteral("1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"));
        EXPECT_EQ(Stored(plan.Conn(), QStringLiteral("TmSDel1"), 1), QString());
        EXPECT_EQ(Stored(plan.Conn(), QStringLiteral("Antal"), 1), QString::fromLatin1(c.antal));
        w.hide();
    }
}

// A batch stored with its moves out of order (by an earlier version, in a
// plan that could not be mended as it was opened) is not booked, and the
// status bar names it and why, in either language.
TEST_F(AreaPlanningWindow, ABatchWhoseMovesWouldBookAPeriodTwiceIsNamed)
{
    {
        const BatchesAsTheyStand earlier;
        plan.Conn().execute(QStringLiteral(
            "UPDATE Omg SET TmSDel1 = '2011-015', TmSDel2 = '2011-012', "
            "HVal = '1 0 1 0 1 0 0 0 0 0 0 0 0 0 0 0 ', Till = '0 2 4' WHERE Rnum = 1"));
    }
    TAreaPlanning &w = *window;
    for (const bool english : {false, true}) {
        GlobSettings.EngelskText = english;
        w.YtPlan();
        GlobSettings.EngelskText = false;
        EXPECT_FALSE(w.Planner().BatchPlaced());
        const QString batch = QStringLiteral("K ") + CurrentBatch.ID.trimmed();
        EXPECT_EQ(w.StatusText(3),
                  english ? QStringLiteral("Move points out of order: batch %1 would book a "
                                           "period twice.")
                                .arg(batch)
                          : QStringLiteral("Flyttpunkterna i fel ordning: omgång %1 skulle boka "
                                           "en period två gånger.")
                                .arg(batch));
        for (int week = 10; week <= 20; ++week)
            EXPECT_DOUBLE_EQ(state->HouseUsedArea[1][week - 1], 0) << week;
        w.hide();
    }
}

// A quantity typed over the batch's maximum is stored as typed (the batch
// is refused); stepping back off the batch, or closing the window on it,
// tells the grower which batch was left unbooked, and a run closed there
// leaves the plan unchecked, whatever it was before.
TEST_F(AreaPlanningWindow, ABatchLeftRefusedIsToldAndLeavesThePlanUnchecked)
{
    TAreaPlanning &w = *window;
    const auto typeAndPress = [&w](const char *text, Qt::Key key) {
        w.OvcNumericField1->setFocus();
        w.OvcNumericField1->selectAll();
        QTest::keyClicks(w.OvcNumericField1, QString::fromLatin1(text));
        QTest::keyClick(w.OvcNumericField1, key);
    };
    const auto toldLeft = [this](const QString &batch) {
        return std::count_if(messages.Shown().begin(), messages.Shown().end(),
                             [&batch](const MessageRequest &m) {
                                 return m.text.startsWith(QStringLiteral("Omgång ") + batch)
                                        && m.text.contains(QStringLiteral(
                                            "lämnades utan att bokas: Det finns inte plats!"));
                             });
    };
    w.YtPlan();
    QTest::keyClick(w.OvcNumericField1, Qt::Key_PageDown);
    ASSERT_EQ(w.Planner().PlanPos(), 2);
    const QString second = QStringLiteral("K ") + CurrentBatch.ID.trimmed();
    messages.Clear();

    // 0.4 units need 400 m² beside batch 1's 200 in A's 500.
    typeAndPress("0,4", Qt::Key_PageUp);
    EXPECT_EQ(w.Planner().PlanPos(), 1);
    EXPECT_EQ(Stored(plan.Conn(), QStringLiteral("Antal"), 2), QStringLiteral("0.4"));
    EXPECT_EQ(toldLeft(second), 1);
    // The quantity with its crop type's unit: 0.4 thousand m².
    EXPECT_TRUE(messages.Last().text.contains(QStringLiteral("(antal 400 m²)")))
        << messages.Last().text.toStdString();

    // Page Down comes back to it, still refused; a booked batch is left
    // without a word.
    QTest::keyClick(w.OvcNumericField1, Qt::Key_PageDown);
    EXPECT_EQ(w.Planner().PlanPos(), 2);
    EXPECT_FALSE(w.Planner().BatchPlaced());
    EXPECT_EQ(w.StatusText(3), QStringLiteral("Det finns inte plats!"));
    typeAndPress("0,3", Qt::Key_PageUp);
    EXPECT_EQ(w.Planner().PlanPos(), 1);
    EXPECT_EQ(toldLeft(second), 1);

    // Closed on the refused batch: not done, in memory and in the header,
    // and told.
    QTest::keyClick(w.OvcNumericField1, Qt::Key_PageDown);
    typeAndPress("0,4", Qt::Key_End);
    ASSERT_FALSE(w.Planner().BatchPlaced());
    EXPECT_EQ(w.Planner().PlanPos(), 2) << "End stays on the refused batch";
    EXPECT_EQ(toldLeft(second), 1);
    SetCalcFlag(kAreaPlanDone);
    w.CloseForm();
    EXPECT_FALSE(IsCalcFlag(kAreaPlanDone));
    EXPECT_FALSE(ReadPlanHeaderFile(plan.HeaderPath()).CalcFlags.contains(kAreaPlanDone));
    EXPECT_EQ(toldLeft(second), 2);
    EXPECT_EQ(Stored(plan.Conn(), QStringLiteral("Antal"), 2), QStringLiteral("0.4"));
    EXPECT_EQ(Stored(plan.Conn(), QStringLiteral("Antal"), 1), QStringLiteral("0.2"));

    // In English, the same.
    GlobSettings.EngelskText = true;
    w.YtPlan();
    QTest::keyClick(w.OvcNumericField1, Qt::Key_PageDown);
    EXPECT_FALSE(w.Planner().BatchPlaced()) << "0.4 was stored";
    QTest::keyClick(w.OvcNumericField1, Qt::Key_PageUp);
    GlobSettings.EngelskText = false;
    EXPECT_TRUE(messages.Last().text.startsWith(QStringLiteral("Batch K ")))
        << messages.Last().text.toStdString();
    EXPECT_TRUE(messages.Last().text.contains(
        QStringLiteral("was left without being booked: There is not space for the batch!")));
    w.CloseForm();
}

// A day plan whose second batch (401 days) the calculation refuses: Page
// Down stops on it, named, unbooked and with nothing to change; the walk
// never passes it nor books the batch after it as if it were not there,
// and a run closed on it is not done. Mended, it is booked in its turn.
TEST_F(PlanningWindowTest, AWalkStopsOnABatchTheCalculationRefuses)
{
    plan.AddTimeAxis(2011, 1, 500, 366);
    plan.Header().PlanLength = 365;
    plan.AddHouse({.ID = QStringLiteral("A"), .YtaN = 1000});
    plan.AddCrop({.IDK = QStringLiteral("K"), .KulturTyp = 2});
    plan.AddWorkRow({.IDK = QStringLiteral("K")});
    plan.AddEAPris(QStringLiteral("2011-001"), 0);
    const char *const days[3][2] = {
        {"2011-005", "2011-040"}, {"2011-010", "2012-045"}, {"2011-020", "2011-060"}};
    for (const auto &d : days)
        plan.AddBatch({.IDK = QStringLiteral("K"),
                       .TmSStart = QString::fromLatin1(d[0]),
                       .TmSSlut = QString::fromLatin1(d[1]),
                       .HVal = QStringLiteral("1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "),
                       .Till = QStringLiteral("0"),
                       .Antal = 0.2,
                       .RowTimes = {QString::fromLatin1(d[0])}});
    SetCalcFlag(kAreaPlanDone);
    plan.WriteHeader();
    MakeWindows();
    TAreaPlanning &w = *window;
    const int day30 = 30 - 1;
    const auto toldTooLong = [this] {
        return std::count_if(
            messages.Shown().begin(), messages.Shown().end(), [](const MessageRequest &m) {
                return m.text.startsWith(
                    QStringLiteral("Kulturomgångens längd överskrider den övre gränsen K"));
            });
    };

    w.YtPlan();
    ASSERT_EQ(w.Planner().PlanPos(), 1);
    QTest::keyClick(w.OvcNumericField1, Qt::Key_PageDown);
    EXPECT_EQ(toldTooLong(), 1);
    const QString second = Stored(plan.Conn(), QStringLiteral("ID"), 2);
    for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_End}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(w.Planner().PlanPos(), 2);
        EXPECT_EQ(w.StatusText(2), QStringLiteral("Omg. 2"));
        EXPECT_TRUE(w.StatusText(1).endsWith(second)) << w.StatusText(1).toStdString();
        EXPECT_EQ(w.StatusText(3),
                  QStringLiteral("Omgången K %1 kan inte beräknas och bokas inte. Rätta omgången "
                                 "och gå till den igen.")
                      .arg(second));
        EXPECT_TRUE(w.OvcNumericField1->isReadOnly());
        EXPECT_FALSE(w.Button2->isEnabled());
        EXPECT_DOUBLE_EQ(state->HouseUsedArea[1][day30], 200) << "the third is never booked";
        QTest::keyClick(w.OvcNumericField1, key);
    }
    EXPECT_EQ(w.Planner().PlanPos(), 2);
    EXPECT_EQ(toldTooLong(), 2) << "Page Down computes it again, End only stays";
    w.CloseForm();
    EXPECT_FALSE(IsCalcFlag(kAreaPlanDone));
    EXPECT_FALSE(ReadPlanHeaderFile(plan.HeaderPath()).CalcFlags.contains(kAreaPlanDone));

    plan.Conn().execute(QStringLiteral("UPDATE Omg SET TmSSlut = '2011-050' WHERE Recnum = 2"));
    w.YtPlan();
    QTest::keyClick(w.OvcNumericField1, Qt::Key_PageDown);
    ASSERT_TRUE(w.Planner().BatchPlaced());
    QTest::keyClick(w.OvcNumericField1, Qt::Key_PageDown);
    ASSERT_EQ(w.StatusText(2), QStringLiteral("Omg. 3  -  Sista omgången"));
    EXPECT_DOUBLE_EQ(state->HouseUsedArea[1][day30], 600);
    w.CloseForm();
    EXPECT_TRUE(ReadPlanHeaderFile(plan.HeaderPath()).CalcFlags.contains(kAreaPlanDone));
    EXPECT_EQ(toldTooLong(), 2);
}

// Two lanes that number their batches each on its own (as plans may hold
// them): planned with house group 0, each batch of the shared number is
// computed, booked and written as itself (lane 1's in A, lane 2's in B),
// and the run closed on the last one is done.
TEST_F(PlanningWindowTest, LanesSharingABatchNumberAreEachPlannedAsThemselves)
{
    plan.AddTimeAxis(2011, 1, 200);
    plan.AddHouse({.ID = QStringLiteral("A"), .YtaN = 500});
    plan.AddHouse({.ID = QStringLiteral("B"), .YtaN = 500});
    plan.AddEAPris(QStringLiteral("2011-001"), 0);
    const struct {
        const char *lane, *hval;
        double antal;
    } lanes[] = {{"1", "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ", 0.2},
                 {"2", "2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ", 0.3}};
    for (const auto &l : lanes) {
        const QString lane = QString::fromLatin1(l.lane);
        plan.AddCrop({.HGrupp = lane, .IDK = QStringLiteral("K"), .KulturTyp = 2});
        plan.AddWorkRow({.HGrupp = lane, .IDK = QStringLiteral("K")});
        plan.AddBatch({.HGrupp = lane,
                       .IDK = QStringLiteral("K"),
                       .Rnum = 1,
                       .TmSStart = QStringLiteral("2011-010"),
                       .TmSSlut = QStringLiteral("2011-020"),
                       .HVal = QString::fromLatin1(l.hval),
                       .Antal = l.antal,
                       .RowTimes = {QStringLiteral("2011-010")}});
    }
    MakeWindows();
    TAreaPlanning &w = *window;
    w.YtPlan();
    QTest::keyClick(w.OvcNumericField1, Qt::Key_End);
    ASSERT_EQ(w.Planner().PlanPos(), 2);
    ASSERT_TRUE(w.Planner().BatchPlaced());
    const int week15 = 15 - 1;
    EXPECT_DOUBLE_EQ(state->HouseUsedArea[1][week15], 200);
    EXPECT_DOUBLE_EQ(state->HouseUsedArea[2][week15], 300);
    w.CloseForm();
    EXPECT_TRUE(ReadPlanHeaderFile(plan.HeaderPath()).CalcFlags.contains(kAreaPlanDone));
    // Each row holds its own slots, written to it alone.
    for (const auto &l : lanes)
        EXPECT_EQ(plan.Conn()
                      .queryValue(QStringLiteral("SELECT Till FROM Omg WHERE HGrupp = ?"),
                                  {QString::fromLatin1(l.lane)})
                      .toString()
                      .trimmed(),
                  QStringLiteral("0"));
}

// Counted by hand over the new year on a plan of weeks (2026 has week 53),
// of months and of days. Houses A (500 m²) and B (300 m²), a crop needing
// 1000 m² a unit: b1 0.2 in A running at the plan start; b2 0.3 in A, moved
// into B on the first period of 2027; b3 0.25 in A then B from 2027; b4 0.05
// in B from the last period of 2026, which B (full with b2) cannot take
// until A is added to its houses.
struct PlanKind {
    const char *name;
    int perYear, first, start;
    // 0 b1 start, 1 the plan start, 2 b2 start, 3 the last period of 2026
    // (b4 start), 4 the first of 2027 (b2 move, b3 start), 5 b1 end, 6 b4
    // end, 7 b3 end, 8 b2 end
    const char *p[9];
};

const PlanKind kPlanKinds[] = {
    {"weeks", 53, 30, 21, {"2026-045", "2026-050", "2026-052", "2026-053", "2027-001",
                           "2027-002", "2027-003", "2027-004", "2027-005"}},
    {"months", 12, 1, 7, {"2026-005", "2026-007", "2026-009", "2026-012", "2027-001",
                          "2027-002", "2027-003", "2027-004", "2027-005"}},
    {"days", 366, 330, 21, {"2026-345", "2026-350", "2026-352", "2026-365", "2027-001",
                            "2027-002", "2027-003", "2027-004", "2027-005"}},
};

void PrintTo(const PlanKind &Kind, std::ostream *Out)
{
    *Out << Kind.name;
}

class PlanningOverTheNewYear : public PlanningWindowTest,
                               public ::testing::WithParamInterface<PlanKind> {};

TEST_P(PlanningOverTheNewYear, BookingsAreAsCountedByHand)
{
    const PlanKind &k = GetParam();
    plan.AddTimeAxis(2026, k.first, 150, k.perYear, k.start);
    const auto P = [&](int i) { return QString::fromLatin1(k.p[i]); };
    ASSERT_EQ(PeriodCodeToText(Gnd.PlanStart), P(1));
    plan.AddHouse({.ID = QStringLiteral("A"), .YtaN = 500});
    plan.AddHouse({.ID = QStringLiteral("B"), .YtaN = 300});
    plan.AddCrop({.IDK = QStringLiteral("K"), .KulturTyp = 2});
    plan.AddWorkRow({.IDK = QStringLiteral("K")});
    plan.AddEAPris(TimeAxis[1].TmSW, 0);
    const struct {
        int from, to;
        double antal;
        const char *hval, *till;
        int move;
    } batches[] = {{0, 5, 0.2, "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ", "0", -1},
                   {2, 8, 0.3, "1 0 0 0 2 0 0 0 0 0 0 0 0 0 0 0 ", "0 4", 4},
                   {4, 7, 0.25, "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ", "0 1", -1},
                   {3, 6, 0.05, "2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ", "0", -1}};
    for (const auto &b : batches)
        plan.AddBatch({.IDK = QStringLiteral("K"),
                       .TmSStart = P(b.from),
                       .TmSSlut = P(b.to),
                       .TmSDel1 = b.move < 0 ? QString() : P(b.move),
                       .HVal = QString::fromLatin1(b.hval),
                       .Till = QString::fromLatin1(b.till),
                       .Antal = b.antal,
                       .RowTimes = {P(b.from)}});
    MakeWindows();
    TAreaPlanning &w = *window;
    const auto used = [&](int house, int i) {
        return state->HouseUsedArea[house][PeriodTextToIndex(P(i)) - PlanStartIndex];
    };
    w.YtPlan();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(w.Planner().PlanPos(), 2);
    EXPECT_DOUBLE_EQ(used(1, 1), 200);
    EXPECT_DOUBLE_EQ(used(1, 3), 500);
    EXPECT_DOUBLE_EQ(used(1, 4), 200);
    EXPECT_DOUBLE_EQ(used(2, 3), 0);
    EXPECT_DOUBLE_EQ(used(2, 4), 300);
    EXPECT_DOUBLE_EQ(used(2, 8), 300);
    EXPECT_TRUE(w.Button2->text().contains(QStringLiteral("0,300"))) << qPrintable(w.Button2->text());
    Key(w.OvcNumericField1, Qt::Key_PageDown);
    EXPECT_DOUBLE_EQ(used(1, 4), 450);
    EXPECT_DOUBLE_EQ(used(1, 7), 250);
    Key(w.OvcNumericField1, Qt::Key_PageDown);
    ASSERT_EQ(w.Planner().PlanPos(), 4);
    EXPECT_FALSE(w.Planner().BatchPlaced());
    EXPECT_TRUE(w.Button2->text().contains(QStringLiteral("0,000"))) << qPrintable(w.Button2->text());
    Key(w.MaskEdit4, Qt::Key_Tab, QStringLiteral("A B"));
    ASSERT_TRUE(w.Planner().BatchPlaced());
    EXPECT_DOUBLE_EQ(used(2, 3), 50);
    EXPECT_DOUBLE_EQ(used(1, 4), 500);
    EXPECT_DOUBLE_EQ(used(1, 6), 300);
    EXPECT_TRUE(w.Button2->text().contains(QStringLiteral("0,050"))) << qPrintable(w.Button2->text());
    w.CloseForm();
    EXPECT_TRUE(ReadPlanHeaderFile(plan.HeaderPath()).CalcFlags.contains(kAreaPlanDone));
    EXPECT_EQ(Stored(plan.Conn(), QStringLiteral("Till"), 4), QStringLiteral("0 1"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlanningOverTheNewYear, ::testing::ValuesIn(kPlanKinds),
                         [](const ::testing::TestParamInfo<PlanKind> &Info) {
                             return std::string(Info.param.name);
                         });

// A run ended where the plan header cannot be written (a full disk) says
// so, and its chart windows go with it all the same.
TEST_F(AreaPlanningWindow, ARunEndedOnAFullDiskSaysSoAndTakesItsWindows)
{
    TAreaPlanning &w = *window;
    w.YtPlan();
    ASSERT_TRUE(all->isVisible());
    messages.Clear();
    {
        const SimulatedFullDisk disk(SimulatedFullDisk::Failing::Write, 0,
                                     QFileInfo(plan.HeaderPath()).fileName());
        w.CloseForm();
    }
    QStringList told;
    for (const MessageRequest &m : messages.Shown())
        told << m.text;
    EXPECT_TRUE(test::ToldDiskFull(told, plan.HeaderPath()));
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(all->isVisible());
    EXPECT_FALSE(choice->isVisible());
}

// House A of 500 m² and three batches of 0.2 units of a crop that needs
// 1000 m² a unit (200 m² each) around the new year 2026/27, on a plan of
// weeks (2026 has 53), months or days. Counted by hand: the first two
// batches share the periods from the second's start to the first's end
// (400 m² there); the third would bring 600 m² into the last of them and
// does not fit.
struct NewYearPlan {
    const char *name;
    int perYear;
    int first; // the axis runs from this period of 2026
    const char *batches[3][2];
    const char *shared;     // a period of the first two batches
    const char *secondOnly; // a period of the second batch alone, in 2027
};

void PrintTo(const NewYearPlan &Plan, std::ostream *Out)
{
    *Out << Plan.name;
}

const NewYearPlan kNewYearPlans[] = {
    {"weeks",
     53,
     40,
     {{"2026-045", "2026-053"}, {"2026-050", "2027-005"}, {"2026-052", "2027-010"}},
     "2026-050",
     "2027-002"},
    {"months",
     12,
     1,
     {{"2026-009", "2026-012"}, {"2026-011", "2027-002"}, {"2026-012", "2027-004"}},
     "2026-011",
     "2027-001"},
    {"days",
     366,
     340,
     {{"2026-355", "2026-365"}, {"2026-360", "2027-005"}, {"2026-363", "2027-010"}},
     "2026-361",
     "2027-002"},
};

class AreaPlanningChart : public PlanningWindowTest,
                          public ::testing::WithParamInterface<NewYearPlan> {
protected:
    void SetUp() override
    {
        const NewYearPlan &p = GetParam();
        plan.AddTimeAxis(2026, p.first, 120, p.perYear);
        plan.AddHouse({.ID = QStringLiteral("A"), .YtaN = 500});
        plan.AddCrop({.IDK = QStringLiteral("K"), .KulturTyp = 2});
        plan.AddWorkRow({.IDK = QStringLiteral("K")});
        plan.AddEAPris(TimeAxis[1].TmSW, 0);
        for (const auto &b : p.batches)
            plan.AddBatch({.IDK = QStringLiteral("K"),
                           .TmSStart = QString::fromLatin1(b[0]),
                           .TmSSlut = QString::fromLatin1(b[1]),
                           .HVal = QStringLiteral("1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "),
                           .Till = QStringLiteral("0"),
                           .Antal = 0.2,
                           .RowTimes = {QString::fromLatin1(b[0])}});
        MakeWindows();
    }

    // The relative period of a period text.
    static int Rel(const char *Period)
    {
        return PeriodTextToIndex(QString::fromLatin1(Period)) - PeriodCodeToIndex(Gnd.PlanStart);
    }
    // What "All areas" holds for house A in the period, in m²: the value of
    // its series and the height painted in its band, each pixel of the
    // period's column above the band's base line that is not background.
    std::pair<double, double> Shown(const char *Period) const
    {
        const TAllAreasPlot &d = *all->Diagram;
        const TTimeSerie &band = d.DataArray.at(0);
        const int q = Rel(Period);
        const int step = static_cast<int>(std::nearbyint(d.HScale));
        const int x = d.MarginLeft() + q * step + step / 2;
        const int top = band.YLevel - static_cast<int>(std::nearbyint(band.UpperLimit * d.VScale));
        int painted = 0;
        for (int y = band.YLevel - 1; y > top; --y)
            painted += d.Canvas().pixelColor(x, y) != d.ColorBack();
        return {band.Values.at(static_cast<std::size_t>(q)), painted / d.VScale};
    }
    // The chart shows Shared m² in the shared period and SecondOnly in the
    // second batch's own period, in its series and in its picture.
    void ExpectShown(double Shared, double SecondOnly, const char *Step) const
    {
        SCOPED_TRACE(Step);
        const double pixel = 1.5 / all->Diagram->VScale;
        const auto [shared, sharedPainted] = Shown(GetParam().shared);
        EXPECT_DOUBLE_EQ(shared, Shared);
        EXPECT_NEAR(sharedPainted, Shared, pixel);
        const auto [second, secondPainted] = Shown(GetParam().secondOnly);
        EXPECT_DOUBLE_EQ(second, SecondOnly);
        EXPECT_NEAR(secondPainted, SecondOnly, pixel);
    }
};

// The chart is drawn from the bookings after every step, back and forth,
// and after a lowered quantity: a band that holds less than before shows
// no trace of what it held.
TEST_P(AreaPlanningChart, ShowsTheBookingsAfterEveryStep)
{
    TAreaPlanning &w = *window;
    w.YtPlan();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(w.Planner().PlanPos(), 1);
    ExpectShown(200, 0, "the first batch");
    Key(w.OvcNumericField1, Qt::Key_PageDown);
    ExpectShown(400, 200, "Page Down: the second");
    Key(w.OvcNumericField1, Qt::Key_PageDown);
    ASSERT_FALSE(w.Planner().BatchPlaced()) << "the third does not fit";
    ExpectShown(400, 200, "Page Down: the third refused");
    Key(w.OvcNumericField1, Qt::Key_PageUp);
    ASSERT_EQ(w.Planner().PlanPos(), 2);
    ExpectShown(400, 200, "Page Up: the second");
    Key(w.OvcNumericField1, Qt::Key_PageUp);
    ASSERT_EQ(w.Planner().PlanPos(), 1);
    ExpectShown(200, 0, "Page Up: the first");
    Key(w.OvcNumericField1, Qt::Key_PageDown);
    ExpectShown(400, 200, "Page Down: the second again");

    w.OvcNumericField1->setFocus();
    w.OvcNumericField1->selectAll();
    QTest::keyClicks(w.OvcNumericField1, QStringLiteral("0,1"));
    QTest::keyClick(w.OvcNumericField1, Qt::Key_Tab);
    ASSERT_TRUE(w.Planner().BatchPlaced());
    ExpectShown(300, 100, "the second's quantity lowered");
    Key(w.OvcNumericField1, Qt::Key_Home);
    ASSERT_EQ(w.Planner().PlanPos(), 1);
    ExpectShown(200, 0, "Home");
    w.hide();
}

INSTANTIATE_TEST_SUITE_P(NewYear, AreaPlanningChart, ::testing::ValuesIn(kNewYearPlans),
                         [](const ::testing::TestParamInfo<NewYearPlan> &Info) {
                             return std::string(Info.param.name);
                         });

// The list entry that names the batch of row Recnum.
BatchListType Named(Connection &conn, int recnum)
{
    BatchListType e;
    e.Recnum = recnum;
    e.Rnum =
        conn.queryValue(QStringLiteral("SELECT Rnum FROM Omg WHERE Recnum = ?"), {recnum}).toInt();
    return e;
}

// A walk whose rows are stored together and that fails leaves every row as
// it was, in the table and in the batch query the rows are read from.
TEST_F(AreaPlanningWindow, AFailedWalkStoresNoneOfItsRows)
{
    PlanRowSource source(*state, plan.Mast().Loader(), plan.Conn());
    const BatchListType first = Named(plan.Conn(), 1), second = Named(plan.Conn(), 2);
    PlannedBatchRow row = *source.ReadRow(first);
    row.Antal = 7;
    EXPECT_THROW(source.StoreTogether([&] {
        source.WriteRow(first, row, true);
        source.WriteRow(second, row, true);
        throw std::runtime_error("stopped");
    }),
                 std::runtime_error);
    for (const BatchListType &e : {first, second}) {
        EXPECT_EQ(Stored(plan.Conn(), QStringLiteral("Antal"), e.Rnum), QStringLiteral("0.2"));
        EXPECT_DOUBLE_EQ(source.ReadRow(e)->Antal, 0.2);
    }
}

// A row is read from and written to the batch its entry names (its row),
// never another batch of the same number, in any house group: lanes may
// number their batches each on its own. The batch query, when open, shows
// the row as written.
TEST_F(AreaPlanningWindow, ARowIsWrittenToTheBatchItself)
{
    plan.AddCrop({.HGrupp = QStringLiteral("G"), .IDK = QStringLiteral("K"), .KulturTyp = 2});
    for (const int week : {10, 12})
        plan.AddBatch({.HGrupp = QStringLiteral("G"),
                       .IDK = QStringLiteral("K"),
                       .Rnum = 2,
                       .TmSStart = W(week),
                       .TmSSlut = W(week + 10),
                       .Antal = 0.2});
    const auto antal = [&] {
        return plan.Conn()
            .queryValue(QStringLiteral("SELECT group_concat(Antal, ' ') FROM (SELECT Antal FROM "
                                       "Omg WHERE Rnum = 2 ORDER BY Recnum)"))
            .toString();
    };
    PlanRowSource source(*state, plan.Mast().Loader(), plan.Conn());
    const struct Case {
        const char *current;
        int recnum;
        const char *after;
    } cases[] = {{"0", 5, "0.2 0.2 7.0"}, {"G", 4, "0.2 8.0 7.0"}, {"0", 2, "9.0 8.0 7.0"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.recnum);
        Gnd.AktHusGrupp = QString::fromLatin1(c.current);
        plan.WriteHeader();
        DataModule3->ReadAccessData();
        Dataset &query = plan.Mast().Loader().QueryOmg;
        query.Open();
        const BatchListType e = Named(plan.Conn(), c.recnum);
        PlannedBatchRow row = *source.ReadRow(e);
        EXPECT_DOUBLE_EQ(row.Antal, 0.2);
        row.Antal = 7 + (&c - cases);
        row.Hval = QStringLiteral("2");
        source.WriteRow(e, row, true);
        EXPECT_EQ(antal(), QString::fromLatin1(c.after));
        ASSERT_TRUE(query.Locate(QStringLiteral("Recnum"), c.recnum));
        EXPECT_DOUBLE_EQ(query.FieldByName(QStringLiteral("Antal")).AsFloat(), row.Antal);
        query.Close();
    }
    Gnd.AktHusGrupp = QStringLiteral("0");
    plan.WriteHeader();
}

TEST_F(AreaPlanningWindow, QuantityButtonsAndTheBatchChooser)
{
    TAreaPlanning &w = *window;
    w.YtPlan();
    w.Button2->click(); // "Max =": fill house A
    EXPECT_DOUBLE_EQ(w.OvcNumericField1->AsFloat(), 0.5);
    EXPECT_DOUBLE_EQ(
        plan.Conn().queryValue(QStringLiteral("SELECT Antal FROM Omg WHERE Rnum = 1")).toDouble(),
        0.5);
    w.Button1->click(); // "Antal = 0"
    EXPECT_DOUBLE_EQ(
        plan.Conn().queryValue(QStringLiteral("SELECT Antal FROM Omg WHERE Rnum = 1")).toDouble(),
        0);

    // The chooser walks forward to the batch picked, booking those passed.
    test::ModalScript script;
    script.Then([](Dialog &d) {
        auto &chooser = static_cast<TValjPlanOmg &>(d);
        chooser.TableOmg.Locate(QStringLiteral("Rnum"), 3);
        EXPECT_EQ(chooser.TableOmg.FieldByName(QStringLiteral("Recnum")).AsInteger(), 3);
        d.PressButton(ModalResult::Ok);
    });
    w.SpeedButton4->click();
    EXPECT_EQ(w.Planner().PlanPos(), 3);
    EXPECT_EQ(state->HouseBatchViews[1].size(), 2u) << "batch 1 books nothing at 0";

    // Hidden with the other windows ("Stäng alla") on the last batch,
    // booked: the run ends as by closing.
    w.hide();
    EXPECT_TRUE(IsCalcFlag(kAreaPlanDone));
    EXPECT_FALSE(all->isVisible());
}

// Batches made or deleted by another window while a run is on: the run's
// positions no longer hold, so the next step ends the run with a message
// instead of stepping to the batch now at the next position (the batch just
// passed, or one beyond the last), and the planning does not count as done.
// A gross-margin run meanwhile empties the houses' bookings the run made:
// it ends the same way.
TEST_F(AreaPlanningWindow, BatchesChangedUnderTheRunEndItAtTheNextStep)
{
    Connection &c = plan.Conn();
    const QString batchesChanged = QStringLiteral("Omgångarna har ändrats i ett annat fönster.");
    const QString areasEmptied = QStringLiteral("En annan beräkning har tömt husens ytor.");
    const auto EndedTold = [this](const QString &told) {
        return std::count_if(
            messages.Shown().begin(), messages.Shown().end(), [&told](const MessageRequest &m) {
                return m.text.startsWith(told)
                       && m.text.contains(QStringLiteral("Ytplaneringen har avslutats"));
            });
    };
    struct Change {
        const char *what;
        std::function<void()> change;
        QString told;
    };
    const Change changes[] = {
        {"a batch made before the others, as the sales import makes it",
         [&] {
             c.execute(QStringLiteral("UPDATE Omg SET Rnum = -Rnum"));
             c.execute(QStringLiteral("UPDATE Omg SET Rnum = 1 - Rnum"));
             plan.AddBatch({.IDK = QStringLiteral("K"),
                            .Rnum = 1,
                            .TmSStart = W(5),
                            .TmSSlut = W(8),
                            .HVal = QStringLiteral("1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "),
                            .Till = QStringLiteral("0"),
                            .Antal = 0.1,
                            .RowTimes = {W(5)}});
             plan.Mast().BatchesWritten();
         },
         batchesChanged},
        {"a batch deleted, as the crop form deletes it",
         [&] {
             c.execute(QStringLiteral("DELETE FROM Omg WHERE Rnum = 2"));
             c.execute(QStringLiteral("UPDATE Omg SET Rnum = 2 WHERE Rnum = 3"));
             plan.Mast().Loader().ReadAccessOmgData();
             plan.Mast().Loader().LoadOmgNames(true);
         },
         batchesChanged},
        {"a gross-margin run through the engine on the same calculation state",
         [&] {
             TGMCalc1 calc(*state, plan.Mast().Loader(), c);
             calc.InKalk(false);
         },
         areasEmptied},
    };
    for (const auto &[what, change, told] : changes) {
        SCOPED_TRACE(what);
        TAreaPlanning &w = *window;
        SetCalcFlag(kAreaPlanDone);
        w.YtPlan();
        ASSERT_EQ(w.Planner().PlanPos(), 1);
        const QString before = Stored(c, QStringLiteral("HVal"), 2);
        messages.Clear();
        change();
        ASSERT_TRUE(w.isVisible());
        Key(w.OvcNumericField1, Qt::Key_PageDown);
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(all->isVisible());
        EXPECT_EQ(w.Planner().PlanPos(), 1) << "no step on the old positions";
        EXPECT_EQ(EndedTold(told), 1);
        EXPECT_EQ(Stored(c, QStringLiteral("HVal"), 2), before) << "nothing written";
        EXPECT_FALSE(IsCalcFlag(kAreaPlanDone));
        EXPECT_FALSE(ReadPlanHeaderFile(plan.HeaderPath()).CalcFlags.contains(kAreaPlanDone));

        // Started again, the run walks the batches as they are now.
        w.YtPlan();
        EXPECT_EQ(w.Planner().BatchCount(), BatchCount);
        EXPECT_EQ(w.Planner().PlanPos(), 1);
        w.hide();
        EXPECT_EQ(EndedTold(told), 1) << "a run on current batches closes quietly";
    }
}

// A run's engine goes with the window: closing the plan afterwards lets
// its database go whole (a statement kept on the connection held the
// database and its cache open until the program ended).
TEST_F(AreaPlanningWindow, ClosedItKeepsNothingOfThePlansDatabase)
{
    window->YtPlan();
    Key(window->OvcNumericField1, Qt::Key_PageDown);
    ASSERT_EQ(window->Planner().PlanPos(), 2);
    window->hide();
    plan.Mast().CloseConn();
    EXPECT_LT(sqlite3_memory_used(), 64 * 1024) << "the database's cache is still held";
}

} // namespace
} // namespace brumeo
