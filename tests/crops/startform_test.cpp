#include "core/db/maindatamodule.h"
#include "core/db/schemamodule.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "crops/rules/moveweeks.h"
#include "crops/startform.h"
#include "pictures/fotoform.h"
#include "platform/db/silentabort.h"
#include "platform/memory/whenwaiting.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/pagecontrol.h"
#include "tests/pictures/picturefiles.h"
#include "tests/support/dbrows.h"
#include "tests/support/fixedclock.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/rowtimes.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/tempdir.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace brumeo::test {
namespace {

// A week plan from 2011-001 with houses A1, B2 and C3; crop ROS (100
// plants a tray) with three batches starting in 2011-010 (1.5, 1.53 and
// 1.57 thousand plants; the last one moves in 2011-012 and 2011-014) and
// one starting in 2011-011. The form is shown on period 2011-010.
class StartFormTest : public ::testing::Test {
protected:
    StartFormTest()
    {
        plan.Header().AktHusGrupp = QStringLiteral("0");
        plan.Header().MaxFlytt = 2;
        plan.AddTimeAxis(2011, 1, 60);
        for (const char *id : {"A1", "B2", "C3"})
            plan.AddHouse({.ID = QString::fromLatin1(id)});
        plan.AddCrop({.IDK = QStringLiteral("ROS"), .Sista = 3});
        plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt=100"));
        for (int r = 1; r <= 3; ++r)
            plan.AddWorkRow({.IDK = QStringLiteral("ROS"), .RadNr = r});
        const std::vector<QString> rows{"2011-010", "2011-012", "2011-014"};
        for (double antal : {1.5, 1.53})
            plan.AddBatch({.IDK = QStringLiteral("ROS"),
                           .TmSStart = QStringLiteral("2011-010"),
                           .TmSSlut = QStringLiteral("2011-020"),
                           .Antal = antal,
                           .RowTimes = rows});
        moving = plan.AddBatch({.IDK = QStringLiteral("ROS"),
                                .TmSStart = QStringLiteral("2011-010"),
                                .TmSSlut = QStringLiteral("2011-020"),
                                .TmSDel1 = QStringLiteral("2011-012"),
                                .TmSDel2 = QStringLiteral("2011-014"),
                                .Antal = 1.57,
                                .RowTimes = rows});
        plan.AddBatch({.IDK = QStringLiteral("ROS"),
                       .TmSStart = QStringLiteral("2011-011"),
                       .TmSSlut = QStringLiteral("2011-020"),
                       .RowTimes = rows});
        DataModule3->ReadAccessData();
        DataModule3->LoadOmgNames(true);
        form.show();
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        EXPECT_TRUE(form.TbStartTid.Locate(QStringLiteral("TmSW"), QStringLiteral("2011-010")));
    }

    Dataset &Omg() { return form.TbStartOmg; }
    // The window activated as when the grower comes to it.
    void Activate()
    {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&form, &activate);
    }
    QString Period()
    {
        return form.TbStartTid.FieldByName(QStringLiteral("TmSW")).AsString().trimmed();
    }
    QString Stored(int recnum, const char *column)
    {
        return plan.Conn()
            .queryValue(
                QStringLiteral("SELECT %1 FROM Omg WHERE Recnum=?").arg(QLatin1String(column)),
                {recnum})
            .toString()
            .trimmed();
    }
    // Types Text into Edit and leaves it for the batch grid.
    void Type(MaskEdit *Edit, const QString &Text)
    {
        Edit->setFocus();
        Edit->setText(Text);
        emit Edit->textEdited(Text);
        form.DBGrid3->setFocus();
    }

    FixturePlan plan;
    ScriptedMessages messages;
    int moving = 0;
    TStartForm form;
};

// The form opens on today's period when it lies within the plan, else on the
// plan's first period: never on a period without meaning for the plan.
TEST_F(StartFormTest, OpensOnTodayWithinThePlanElseOnThePlanStart)
{
    Gnd.PlanStart = TimeAxis[10].W;
    Gnd.PlanLength = 20;
    const struct {
        QDate today;
        const char *period;
        int batches;
    } cases[] = {
        {QDate(2011, 3, 16), "2011-011", 1},  // week 11, within the plan
        {QDate(2011, 1, 5), "2011-010", 3},   // week 1, before the plan
        {QDate(2026, 12, 13), "2011-010", 3}, // not on the axis
    };
    for (const auto &c : cases) {
        FixedClockGuard clock(c.today);
        Activate();
        EXPECT_EQ(Period(), QString::fromLatin1(c.period)) << c.today.toString().toStdString();
        EXPECT_EQ(Omg().RecordCount(), c.batches) << c.today.toString().toStdString();
    }
}

// A grower who chose a period and comes back from another window finds it
// still chosen; the window goes to today's period again when that moves
// (a new week) or when it is opened anew.
TEST_F(StartFormTest, ComingBackKeepsTheChosenPeriodUntilTodaysPeriodMoves)
{
    Gnd.PlanStart = TimeAxis[10].W;
    Gnd.PlanLength = 20;
    FixedClockGuard clock(QDate(2011, 3, 16)); // week 11
    Activate();
    EXPECT_EQ(Period(), QStringLiteral("2011-011"));
    ASSERT_TRUE(form.TbStartTid.Locate(QStringLiteral("TmSW"), QStringLiteral("2011-010")));
    Activate();
    EXPECT_EQ(Period(), QStringLiteral("2011-010")) << "back from another window";
    EXPECT_EQ(Omg().RecordCount(), 3);

    clock.set(QDateTime(QDate(2011, 3, 23), QTime(12, 0))); // week 12
    Activate();
    EXPECT_EQ(Period(), QStringLiteral("2011-012")) << "today's period moved";

    ASSERT_TRUE(form.TbStartTid.Locate(QStringLiteral("TmSW"), QStringLiteral("2011-010")));
    form.hide();
    form.show();
    Activate();
    EXPECT_EQ(Period(), QStringLiteral("2011-012")) << "opened anew";
}

// A refused post shows its box, which takes the window and gives it back:
// the grower has not left the window, which stays on the batch and the page
// being corrected instead of moving to today's period and refusing the
// same post again with every answer.
TEST_F(StartFormTest, ARefusedPostLeavesTheWindowOnTheBatchBeingCorrected)
{
    Gnd.PlanStart = TimeAxis[10].W;
    Gnd.PlanLength = 20;
    FixedClockGuard clock(QDate(2011, 3, 16)); // today's period 2011-011
    Activate();
    ASSERT_TRUE(form.TbStartTid.Locate(QStringLiteral("TmSW"), QStringLiteral("2011-010")));
    ASSERT_TRUE(Omg().Locate(QStringLiteral("Recnum"), moving));
    form.Pages->SetActivePage(form.TabOmgang);
    messages.Clear();
    Omg().Edit();
    Omg().FieldByName(QStringLiteral("TmSSlut")).SetAsString(QStringLiteral("2011-005"));
    EXPECT_THROW(Omg().Post(), SilentAbort);
    ASSERT_EQ(messages.Count(), 1);
    {
        QDialog box(&form);
        box.setModal(true);
        box.show();
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(&form, &deactivate);
    }
    Activate();
    EXPECT_EQ(messages.Count(), 1) << messages.Last().text.toStdString();
    EXPECT_EQ(Period(), QStringLiteral("2011-010"));
    EXPECT_EQ(Omg().State(), DatasetState::Edit);
    EXPECT_EQ(form.Pages->currentWidget(), form.TabOmgang);
    Omg().Cancel();
}

TEST_F(StartFormTest, ThePeriodListsItsBatchesWithTheirTrays)
{
    ASSERT_EQ(Omg().RecordCount(), 3);
    QStringList trays;
    for (Omg().First(); !Omg().Eof(); Omg().Next())
        trays << Omg().FieldByName(QStringLiteral("Brickor")).AsString();
    EXPECT_EQ(trays, (QStringList{"15", ">15", "<16"}));

    // Large batches show every tray, in the field and in the grid.
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET Antal=1000 WHERE Antal=1.5"));
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET Antal=119.048 WHERE Antal=1.53"));
    Omg().Requery();
    trays.clear();
    QStringList shown;
    const int column = form.DBGrid3->ColumnOf(QStringLiteral("Brickor"));
    for (Omg().First(); !Omg().Eof(); Omg().Next()) {
        trays << Omg().FieldByName(QStringLiteral("Brickor")).AsString();
        shown << form.DBGrid3->model()->index(Omg().CurrentRow(), column).data().toString();
    }
    EXPECT_EQ(trays, (QStringList{"10000", ">1190", "<16"}));
    EXPECT_EQ(shown, trays);

    // A crop without a tray size (a pot plant's) shows no count at all.
    for (const char *size : {"NULL", "0"}) {
        plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt=") + QLatin1String(size));
        form.TbStartKlt.Requery();
        Omg().Requery();
        for (Omg().First(); !Omg().Eof(); Omg().Next())
            EXPECT_EQ(Omg().FieldByName(QStringLiteral("Brickor")).AsString(), QString()) << size;
    }
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt=100"));
    form.TbStartKlt.Requery();

    // Browsing posts nothing; a period without batches empties the lines.
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET ID='X'"));
    ASSERT_TRUE(form.TbStartTid.Locate(QStringLiteral("TmSW"), QStringLiteral("2011-005")));
    EXPECT_TRUE(Omg().IsEmpty());
    EXPECT_TRUE(form.PhaseStart[1]->text().isEmpty());
    EXPECT_TRUE(form.HouseRow[0]->text().isEmpty());
    EXPECT_EQ(Stored(moving, "ID"), QStringLiteral("X"));
}

TEST_F(StartFormTest, HousesTypedForAPhaseFillItsSlots)
{
    ASSERT_TRUE(Omg().Locate(QStringLiteral("Recnum"), moving));
    EXPECT_EQ(form.PhaseStart[1]->text(), QStringLiteral("11012"));
    EXPECT_EQ(form.PhaseEnd[1]->text(), QStringLiteral("11014"));
    Type(form.HouseRow[0], QStringLiteral("A1,B2"));
    Omg().Post();
    // Three phases: phase 1 owns slots 0 and 1.
    EXPECT_EQ(Stored(moving, "HVal"), QStringLiteral("1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0"));
    EXPECT_EQ(Stored(moving, "HusVal0"), QStringLiteral("A1  B2"));

    Type(form.HouseRow[1], QStringLiteral("C3 zz"));
    Omg().Post();
    EXPECT_EQ(Stored(moving, "HVal"), QStringLiteral("1 2 3 0 0 0 0 0 0 0 0 0 0 0 0 0"))
        << "an unknown house is 0";
}

// Houses typed for a phase the batch does not have (no move starts it) are
// refused where typed and at the post: they would replace the houses of its
// one phase.
TEST_F(StartFormTest, HousesForAPhaseWithoutItsMoveAreRefused)
{
    ASSERT_TRUE(Omg().Locate(QStringLiteral("Antal"), 1.5));
    const int batch = Omg().FieldByName(QStringLiteral("Recnum")).AsInteger();
    EXPECT_TRUE(form.PhaseStart[1]->text().isEmpty());
    Type(form.HouseRow[0], QStringLiteral("A1"));
    Omg().Post();
    ASSERT_EQ(Stored(batch, "HusVal0"), QStringLiteral("A1"));
    messages.Clear();
    Type(form.HouseRow[1], QStringLiteral("B2"));
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Ytor 2: Omgången har ingen Flytt 1 och därmed ingen fas för dessa "
                             "hus. Flytt 1 ändras på sidan Omgång."));
    EXPECT_EQ(form.HouseRow[1]->text(), QStringLiteral("B2")) << "kept to be put right";
    EXPECT_THROW(Omg().Post(), SilentAbort);
    form.HouseRow[1]->setText(QString());
    Omg().Post();
    EXPECT_EQ(Stored(batch, "HusVal0"), QStringLiteral("A1"));
    EXPECT_EQ(Stored(batch, "HVal").section(u' ', 0, 0), QStringLiteral("1"));
}

// A move week left blank is closed up over all the batch's moves: with a
// third move, moves 2 and 3 move up and no gap is left.
TEST_F(StartFormTest, AMoveWeekLeftBlankIsClosedUp)
{
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET TmSDel3='2011-016' WHERE Recnum=?"),
                        {moving});
    Omg().Refresh();
    ASSERT_TRUE(Omg().Locate(QStringLiteral("Recnum"), moving));
    messages.Clear();
    Type(form.PhaseStart[1], QString());
    EXPECT_EQ(form.PhaseStart[1]->text(), QStringLiteral("11014"));
    EXPECT_EQ(form.PhaseStart[2]->text(), QStringLiteral("11016"));
    Omg().Post();
    EXPECT_EQ(Stored(moving, "TmSDel1") + u' ' + Stored(moving, "TmSDel2") + u'|'
                  + Stored(moving, "TmSDel3"),
              QStringLiteral("2011-014 2011-016|"));
    EXPECT_EQ(messages.Count(), 0);
}

// A move week typed so that the moves are out of order, or that is no week
// of the axis, is refused where it is typed: the field keeps the focus with
// the text selected, and the batch keeps its moves. Moving on to another
// batch stores nothing of it.
TEST_F(StartFormTest, AMoveWeekOutOfOrderOrOffTheAxisIsRefusedWhereItIsTyped)
{
    const struct {
        int field;
        const char *typed;
        const char *told;
    } cases[] = {
        {1, "11016",
         "Omgång ROS 11010·11020: Flytt 2 2011-014 ligger inte efter Flytt 1 2011-016."},
        {2, "11021", "Omgång ROS 11010·11020: Flytt 2 2011-021 ligger efter Slut 2011-020."},
        {1, "11008", "Omgång ROS 11010·11020: Flytt 1 2011-008 ligger före Start 2011-010."},
        {2, "11400", "Flytt 2: \"11400\" är ingen vecka i planen. Skriv ÅÅÅÅ-PPP eller ÅÅPPP."},
        {2, "99001", "Flytt 2: \"99001\" (1999-001) ligger utanför planens tidsaxel."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(Omg().Locate(QStringLiteral("Recnum"), moving));
        messages.Clear();
        MaskEdit *edit = form.PhaseStart[static_cast<std::size_t>(c.field)];
        Type(edit, QString::fromLatin1(c.typed));
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_TRUE(messages.Last().text.startsWith(QString::fromUtf8(c.told)))
            << messages.Last().text.toStdString();
        QApplication::processEvents();
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(edit->selectedText(), QString::fromLatin1(c.typed));
        EXPECT_EQ(Omg().State(), DatasetState::Edit);
        // Going on to another batch stores nothing of it.
        messages.Clear();
        Omg().First();
        EXPECT_EQ(messages.Count(), 0);
        EXPECT_EQ(Stored(moving, "TmSDel1") + u' ' + Stored(moving, "TmSDel2"),
                  QStringLiteral("2011-012 2011-014"));
    }
}

// The rule of a batch's phases where Kulturstart takes a move week, on a
// plan of weeks over ISO week 53, one of months and one of days over the
// new year: a batch of three phases in houses A1, B2 and C3. A move week
// typed on the other move's period, or move 1 on the batch's first period,
// would leave a phase without a period and its house without a phase: it
// is refused where it is typed, naming the batch, the field and the other
// point, and moving on to another batch stores nothing of it.
TEST(StartFormPhases, AMoveLeavingAPhaseWithoutAPeriodIsRefusedOnEveryKindOfPlan)
{
    const struct {
        const char *kind;
        int perYear, first;
    } plans[] = {{"weeks", 53, 45}, {"months", 12, 9}, {"days", 366, 355}};
    const QString choice = QStringLiteral("1 0 2 0 3 0 0 0 0 0 0 0 0 0 0 0");
    for (const auto &p : plans) {
        SCOPED_TRACE(p.kind);
        FixturePlan plan;
        ScriptedMessages messages;
        plan.Header().AktHusGrupp = QStringLiteral("0");
        plan.Header().MaxFlytt = 2;
        plan.AddTimeAxis(2026, p.first, 30, p.perYear);
        const auto at = [](int slot) { return TimeAxis[slot].TmSW.trimmed(); };
        for (const char *id : {"A1", "B2", "C3"})
            plan.AddHouse({.ID = QString::fromLatin1(id)});
        plan.AddCrop({.IDK = QStringLiteral("ROS"), .Sista = 3});
        for (int r = 1; r <= 3; ++r)
            plan.AddWorkRow({.IDK = QStringLiteral("ROS"), .RadNr = r});
        // Weeks: 2026-049, moves 2026-053 and 2027-002, end 2027-006.
        const int batch = plan.AddBatch({.IDK = QStringLiteral("ROS"),
                                         .TmSStart = at(5),
                                         .TmSSlut = at(15),
                                         .TmSDel1 = at(9),
                                         .TmSDel2 = at(11),
                                         .HVal = choice,
                                         .RowTimes = {at(5), at(9), at(11)}});
        plan.AddBatch({.IDK = QStringLiteral("ROS"),
                       .TmSStart = at(5),
                       .TmSSlut = at(15),
                       .RowTimes = {at(5), at(9), at(11)}});
        DataModule3->ReadAccessData();
        DataModule3->LoadOmgNames(true);
        TStartForm form;
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_TRUE(form.TbStartTid.Locate(QStringLiteral("TmSW"), at(5)));
        Dataset &omg = form.TbStartOmg;
        const QString name = QStringLiteral("Omgång ROS %1·%2: ")
                                 .arg(PeriodTextToShort(at(5)), PeriodTextToShort(at(15)));
        const QString vanish = QStringLiteral(": fasen mellan dem skulle försvinna. Töm fältet "
                                              "för att ta bort flytten.");
        const struct {
            int field;
            QString typed, told;
        } cases[] = {
            {1, at(11), QStringLiteral("Flytt 1 %1 är samma period som Flytt 2").arg(at(11))},
            {2, at(9), QStringLiteral("Flytt 2 %1 är samma period som Flytt 1").arg(at(9))},
            {1, at(5), QStringLiteral("Flytt 1 %1 är samma period som Start").arg(at(5))},
        };
        const auto stored = [&](const char *column) {
            return plan.Conn()
                .queryValue(QStringLiteral("SELECT TRIM(%1) FROM Omg WHERE Recnum=?")
                                .arg(QLatin1String(column)),
                            {batch})
                .toString();
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            ASSERT_TRUE(omg.Locate(QStringLiteral("Recnum"), batch));
            messages.Clear();
            MaskEdit *edit = form.PhaseStart[static_cast<std::size_t>(c.field)];
            edit->setFocus();
            edit->setText(PeriodTextToShort(c.typed));
            emit edit->textEdited(edit->text());
            form.DBGrid3->setFocus();
            ASSERT_EQ(messages.Count(), 1);
            EXPECT_EQ(messages.Last().text, name + c.told + vanish);
            QApplication::processEvents();
            EXPECT_TRUE(edit->hasFocus());
            messages.Clear();
            omg.First();
            omg.Last();
            EXPECT_EQ(messages.Count(), 0) << messages.Last().text.toStdString();
            EXPECT_EQ(stored("TmSDel1") + u' ' + stored("TmSDel2"), at(9) + u' ' + at(11));
            EXPECT_EQ(stored("HVal"), choice);
        }
        form.close();
    }
}

// Start and end are adjusted on the batch page beside the batch's crop;
// the batch's post rules check them and name the batch anew.
TEST_F(StartFormTest, AStartIsAdjustedThroughTheBatchPostRules)
{
    ASSERT_TRUE(Omg().Locate(QStringLiteral("Recnum"), moving));
    EXPECT_EQ(form.CropCode->text().trimmed(), QStringLiteral("ROS"));
    const QString id = Stored(moving, "ID");
    const auto typeInto = [this](DbEdit *edit, const QString &text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        form.DBGrid3->setFocus();
    };

    typeInto(form.EndEdit, QStringLiteral("2011-005"));
    EXPECT_THROW(Omg().Post(), SilentAbort);
    EXPECT_EQ(messages.Last().text, QStringLiteral("Startveckan måste ligga före slutveckan!"));
    Omg().Cancel();
    EXPECT_EQ(Stored(moving, "TmSSlut"), QStringLiteral("2011-020"));

    // An end before the batch's last move breaks the rule of its time
    // points: the post is refused naming the batch.
    ASSERT_TRUE(Omg().Locate(QStringLiteral("Recnum"), moving));
    typeInto(form.EndEdit, QStringLiteral("2011-013"));
    EXPECT_THROW(Omg().Post(), SilentAbort);
    EXPECT_EQ(messages.Last().text, QStringLiteral("Omgång ROS 11010·11013: Flytt 2 2011-014 "
                                                   "ligger efter Slut 2011-013."));
    Omg().Cancel();
    EXPECT_EQ(Stored(moving, "TmSSlut"), QStringLiteral("2011-020"));

    ASSERT_TRUE(Omg().Locate(QStringLiteral("Recnum"), moving));
    typeInto(form.StartEdit, QStringLiteral("2011-011"));
    Omg().Post();
    EXPECT_EQ(Stored(moving, "TmSStart"), QStringLiteral("2011-011"));
    EXPECT_NE(Stored(moving, "ID"), id);
}

TEST_F(StartFormTest, TheCostPagesNameEachMaterialSetBesideItsCode)
{
    plan.Conn().execute(QStringLiteral("INSERT INTO MaterialSats (Kod, Namn) VALUES "
                                       "('J1', 'Torvjord'), ('E1', 'Etiketter')"));
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET JordSats='J1', EtikettSats='E1'"));
    form.hide();
    form.show();
    const auto shown = [this](QWidget *page, const char *field) {
        for (const DbEdit *e : page->findChildren<DbEdit *>())
            if (e->GetField() && e->GetField()->FieldName() == QLatin1String(field))
                return e->text().trimmed();
        return QStringLiteral("(no field)");
    };
    EXPECT_EQ(shown(form.TabProdCost, "JordSats"), QStringLiteral("J1"));
    EXPECT_EQ(shown(form.TabProdCost, "JordSatsNamn"), QStringLiteral("Torvjord"));
    EXPECT_EQ(shown(form.TabSalesCost, "EtikettSatsNamn"), QStringLiteral("Etiketter"));
    EXPECT_EQ(shown(form.TabProdCost, "KrukSatsNamn"), QString()) << "no set chosen";
}

// The page "Omgång" and the cost pages name the units of the shown batch's
// crop type, in the program's language: a field crop's quantity counts
// hectares, a pot plant's thousands of plants.
TEST_F(StartFormTest, TheBatchPagesShowTheUnitsOfTheBatchsCropType)
{
    plan.AddCrop({.IDK = QStringLiteral("FAL"), .KulturTyp = 4, .Sista = 1});
    plan.AddWorkRow({.IDK = QStringLiteral("FAL"), .RadNr = 1});
    const int field = plan.AddBatch({.IDK = QStringLiteral("FAL"),
                                     .TmSStart = QStringLiteral("2011-010"),
                                     .TmSSlut = QStringLiteral("2011-020"),
                                     .Antal = 0.5,
                                     .RowTimes = {QStringLiteral("2011-010")}});
    form.hide();
    form.show();
    const auto costUnits = [this] {
        QStringList units;
        for (const QLabel *l : form.TabProdCost->findChildren<QLabel *>())
            if (l->text().contains(QLatin1Char('/')))
                units << l->text().section(QLatin1Char('/'), 1);
        units.removeDuplicates();
        return units;
    };
    const struct {
        bool english;
        const char *pot, *fieldCrop;
    } languages[] = {{false, "1000 plantor", "ha"}, {true, "1000 plants", "ha"}};
    for (const auto &c : languages) {
        GlobSettings.EngelskText = c.english;
        Activate();
        ASSERT_TRUE(form.TbStartTid.Locate(QStringLiteral("TmSW"), QStringLiteral("2011-010")));
        ASSERT_TRUE(Omg().Locate(QStringLiteral("Recnum"), moving));
        EXPECT_EQ(form.QuantityUnit->text(), QString::fromUtf8(c.pot));
        EXPECT_EQ(costUnits(), QStringList{QStringLiteral("1000 plantor")});
        ASSERT_TRUE(Omg().Locate(QStringLiteral("Recnum"), field));
        EXPECT_EQ(form.QuantityUnit->text(), QString::fromUtf8(c.fieldCrop));
        EXPECT_EQ(costUnits(), QStringList{QStringLiteral("ha")});
    }
    GlobSettings.EngelskText = false;
}

TEST(MoveWeeks, TemplateMoveRowsCloseUpAndPhasesMayNotEndBeforeTheyStartOrMerge)
{
    const struct {
        const char *typed1, *typed2;
        std::array<int, 2> out;
        const char *refused;
        int startRow = 0, endRow = 0;
    } cases[] = {
        {"", "3", {3, 0}, ""},
        {"0", " 3 ", {3, 0}, ""},
        {"2", "3", {2, 3}, ""},
        {"", "", {0, 0}, ""},
        {"1", "0", {}, "Fas 1 skulle sluta före sin början (rad 1 till 0)"},
        {"0", "1", {}, "Fas 1 skulle sluta före sin början (rad 1 till 0)"},
        {"3", "2", {}, "Fas 2 skulle sluta före sin början (rad 3 till 1)"},
        {"8", "3", {}, "Fas 2 skulle sluta före sin början (rad 8 till 2)"},
        // Two moves on one row would merge a phase away with its houses.
        {"3", "3",
         {},
         "2:a flyttn (rad 3) är samma rad som 1:a flyttn: fasen mellan dem skulle försvinna. Töm "
         "fältet för att ta bort flytten."},
        {"x", "3", {}, "En flyttrad måste vara ett radnummer."},
        {"-2", "", {}, "En flyttrad måste vara ett radnummer."},
        {"2", "9", {}, "Radnr får ej vara större än antal arbetsrader!"},
        // Within the template's start and end rows, those rows included.
        {"2", "5", {2, 5}, "", 2, 5},
        {"2", "6", {}, "Flyttrad 6 ligger efter mallens slutrad 5.", 2, 5},
        {"0", "6", {}, "Flyttrad 6 ligger efter mallens slutrad 5.", 1, 5},
        {"2", "4", {}, "Flyttrad 2 ligger före mallens startrad 3.", 3, 5},
    };
    const std::array<QString, 2> fields{QStringLiteral("1:a flyttn"),
                                        QStringLiteral("2:a flyttn")};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed1) + "/" + c.typed2);
        const TemplateMovesTyped t =
            ReadTemplateMoves(QString::fromLatin1(c.typed1), QString::fromLatin1(c.typed2), 8,
                              c.startRow, c.endRow, fields, false);
        EXPECT_EQ(t.Moves, c.out);
        const QString expected = QString::fromUtf8(c.refused);
        EXPECT_EQ(t.Refused.left(expected.size()), expected);
        EXPECT_EQ(t.Refused.isEmpty(), expected.isEmpty());
    }
}

TEST_F(StartFormTest, TheRowGridShowsTheRowsPictureInAVisibleViewerWhichClosesWithTheForm)
{
    TempDir pictures;
    Gnd.BildMapp = pictures.path();
    WritePicture(pictures.file(QStringLiteral("rad.png")), "png", {20, 10});
    plan.Conn().execute(QStringLiteral("UPDATE OmgRad SET Bild='rad.png'"));
    TFotoForm viewer;
    FotoForm = &viewer;
    const std::unique_ptr<TFotoForm *, void (*)(TFotoForm **)> reset(
        &FotoForm, [](TFotoForm **viewer) { *viewer = nullptr; });
    form.DBGrid4->setFocus();
    EXPECT_TRUE(viewer.Picture().isNull()) << "a hidden viewer loads nothing";

    form.DBGrid3->setFocus();
    viewer.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    messages.Clear(); // the activation's own message about today's period
    form.DBGrid4->setFocus();
    EXPECT_EQ(viewer.Picture().size(), QSize(20, 10));
    EXPECT_EQ(messages.Count(), 0);

    EXPECT_TRUE(form.close());
    EXPECT_FALSE(viewer.isVisible());
}

// A row's time point typed in the row grid is held as in the crop window:
// off the axis or before the previous row's it is refused and nothing is
// stored; a time taken moves the batch's development window with its first
// row when the grid is left.
TEST_F(StartFormTest, ARowTimePointIsHeldToTheAxisAndTheOrderOfTheRows)
{
    ASSERT_TRUE(Omg().Locate(QStringLiteral("Recnum"), moving));
    PostRowTimes(
        form.TbStartOmgR, messages,
        {{2, QStringLiteral("2011-099"), "Denna tidpunkt är ej definierad!"},
         {3, QStringLiteral("2011-011"), "Veckonummer måste vara större än på föreg. rad! "},
         {1, QStringLiteral("2011-009")}});
    EXPECT_EQ(StoredRowTimes(plan.Conn(), moving), QStringLiteral("2011-009 2011-012 2011-014"));

    form.Pages->SetActivePage(form.TabOmgangar);
    form.DBGrid4->setFocus();
    QApplication::processEvents();
    form.DBGrid3->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Stored(moving, "TmSUtv0"), QStringLiteral("2011-009"));
    EXPECT_EQ(Stored(moving, "TmSUtv9"), QStringLiteral("2011-020"));
}

// Every batch and row of the house group is read for the window: closed,
// it keeps none of them past the next wait for the user, and shown again
// it reads them anew.
TEST_F(StartFormTest, AClosedWindowGivesItsRowsBackAtTheWait)
{
    const std::vector<Dataset *> sets{&form.TbStartTid, &form.TbStartKlt,  &form.TbStartArbRad,
                                      &form.TbStartOmg, &form.TbStartOmgR, &form.TbStartMatSats};
    EXPECT_TRUE(form.close());
    for (Dataset *ds : sets)
        EXPECT_TRUE(ds->Active()) << ds->Name.toStdString() << " closed before the wait";
    DoWaitingWork();
    for (Dataset *ds : sets)
        EXPECT_FALSE(ds->Active()) << ds->Name.toStdString();

    form.show();
    ASSERT_TRUE(form.TbStartTid.Locate(QStringLiteral("TmSW"), QStringLiteral("2011-010")));
    EXPECT_EQ(Omg().RecordCount(), 3);
    EXPECT_EQ(form.TbStartOmgR.RecordCount(), 3);
}

} // namespace
} // namespace brumeo::test
