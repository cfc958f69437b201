// The buttons and dialogs of the planning form's development-time tools
// and range updates, pressed as a grower does.
#include "tests/devplan/laneplan_fixture.h"

#include "core/planfile/installfile.h"
#include "core/rules/batchwrites.h"
#include "core/time/periodmessages.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "devplan/devkultform.h"
#include "devplan/omgrangeforms.h"
#include "devplan/rules/devplanrules.h"
#include "devplan/rules/planninggrid.h"
#include "devplan/utvcopyform.h"
#include "devplan/utvtiddelform.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/numericfield.h"
#include "platform/ui/openedits.h"
#include "platform/ui/popupmenu.h"
#include "tests/crops/dialogtest.h"
#include "tests/support/modalscript.h"
#include "tests/support/tempdir.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace brumeo::test {
namespace {

class PlanningToolsTest : public LanePlanTest {
protected:
    void SetUp() override
    {
        LanePlanTest::SetUp();
        AddDevHeader();
        for (const char *week : {"2011-05", "2011-06", "2011-07"})
            AddDevRow(QString::fromLatin1(week), 70, 7, 28);
        previousStartDir = StartDir;
        StartDir = folder.path();
    }
    void TearDown() override
    {
        form.reset();
        MarvoData = nullptr;
        data.reset();
        UtvCopyForm = nullptr;
        UtvTidDelForm = nullptr;
        OmgKultValForm = nullptr;
        SetFileDialogHandler({});
        StartDir = previousStartDir;
    }

    void ShowForm()
    {
        DataModule3->ReadAccessData();
        messages.Clear();
        data = std::make_unique<TMarvoData>(plan.Mast());
        AttachDevPlanRules(*data);
        MarvoData = data.get();
        UtvCopyForm = &copyForm;
        UtvTidDelForm = &delForm;
        OmgKultValForm = &cropForm;
        form = std::make_unique<TMarvoKultForm>();
        form->show();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(form.get(), &activate);
    }

    void Press(const char *Name)
    {
        auto *button = form->findChild<QPushButton *>(QString::fromLatin1(Name));
        ASSERT_NE(button, nullptr) << Name;
        button->click();
    }

    // The item Text of popup menu Menu (the planning grid's by default).
    QAction *PopupItem(const char *Text, PopupMenu *Menu = nullptr)
    {
        for (QAction *a : (Menu ? Menu : form->PopupMenu1)->actions())
            if (a->text() == QString::fromUtf8(Text))
                return a;
        return nullptr;
    }
    // The development-time grid's popup menu.
    PopupMenu *DevRowMenu()
    {
        return form->findChild<PopupMenu *>(QStringLiteral("PopupUtvecklingstid"));
    }
    // Triggers the item Text of the planning grid's popup menu, or of the
    // development-time grid's (DevRows).
    std::function<void()> PopupCommand(const char *Text, bool DevRows = false)
    {
        return [this, Text, DevRows] {
            QAction *item = PopupItem(Text, DevRows ? DevRowMenu() : nullptr);
            ASSERT_NE(item, nullptr) << Text;
            item->trigger();
        };
    }

    QStringList Weeks()
    {
        return ColumnTexts(plan.Conn(), QStringLiteral("SELECT TmSTPkt FROM UtvTidRad"
                                                       " ORDER BY TmSTPkt"));
    }

    TempDir folder;
    QString previousStartDir;
    TUtvCopyForm copyForm;
    TUtvTidDelForm delForm;
    TOmgKultValForm cropForm;
    std::unique_ptr<TMarvoData> data;
    std::unique_ptr<TMarvoKultForm> form;
};

// "Ändra Plantering" moves the planting by whole periods of the plan: the
// dialog names the periods the plan counts, so that a week plan's grower
// does not type days; a number that is no whole number is refused in the
// same unit.
TEST(PlantingDialogTest, NamesTheNumberInThePlansPeriods)
{
    struct Case {
        int perYear;
        QStringList labels; // the range's unit, the number's unit, its two examples
        QString refusal;
    };
    const Case cases[] = {
        {366,
         {"skördedag", "dagar", "1 = en dag senare", "-1 = en dag tidigare"},
         "Antal dagar måste vara ett heltal."},
        {53,
         {"skördevecka", "veckor", "1 = en vecka senare", "-1 = en vecka tidigare"},
         "Antal veckor måste vara ett heltal."},
        {12,
         {"skördemånad", "månader", "1 = en månad senare", "-1 = en månad tidigare"},
         "Antal månader måste vara ett heltal."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.perYear);
        Gnd.PeriodsPerYear = static_cast<decltype(Gnd.PeriodsPerYear)>(c.perYear);
        ScriptedMessages messages;
        TOmgPlantForm dialog;
        ModalScript script;
        ThenLook<TOmgPlantForm>(script, [&](TOmgPlantForm &d) {
            QStringList shown;
            for (const QLabel *label : d.findChildren<QLabel *>())
                shown << label->text();
            for (const QString &text : c.labels)
                EXPECT_TRUE(shown.contains(text)) << text.toStdString();
            d.MaskEdit3->setText(QStringLiteral("1,5"));
            d.PressButton(ModalResult::Ok);
            EXPECT_EQ(messages.Last().text, c.refusal);
            d.MaskEdit3->setText(QStringLiteral("2"));
            d.PressButton(ModalResult::Ok);
        });
        const PlantAnswer answer =
            dialog.Ask(QStringLiteral("2011-010"), QStringLiteral("2011-011"));
        EXPECT_TRUE(answer.ok);
        EXPECT_EQ(answer.Days, 2);
    }
}

// OK on a range or a market limit no update can take is refused in the
// dialog, naming why, with the field in focus and everything typed kept;
// once mended, OK closes with what was typed.
TEST(RangeDialogTest, ARangeOrLimitNoBatchTakesIsRefusedWhereTyped)
{
    const QString reversed =
        RangeOrderProblem(QStringLiteral("2011-020"), QStringLiteral("2011-010"), false,
                          QStringLiteral("inget ändras."));
    ScriptedMessages messages;
    {
        TOmgBoundForm dialog;
        ModalScript script;
        ThenLook<TOmgBoundForm>(script, [&](TOmgBoundForm &d) {
            d.MaskEdit2->SetValue(QStringLiteral("2011-010"));
            d.OvcNumericField1->SetAsFloat(3000000);
            d.PressButton(ModalResult::Ok);
            EXPECT_EQ(messages.Last().text, reversed);
            EXPECT_EQ(d.focusWidget(), d.MaskEdit2);
            d.MaskEdit2->SetValue(QStringLiteral("2011-030"));
            d.PressButton(ModalResult::Ok);
            EXPECT_EQ(messages.Last().text,
                      StoredQuantityProblem(kBatchQuantityColumns[1], 3000000));
            EXPECT_EQ(d.focusWidget(), d.OvcNumericField1);
            EXPECT_EQ(d.OvcNumericField2->AsFloat(), 5);
            d.OvcNumericField1->SetAsFloat(2);
            d.PressButton(ModalResult::Ok);
        });
        const BoundAnswer answer = dialog.Ask(QStringLiteral("2011-020"),
                                              QStringLiteral("2011-025"), 1, 5);
        EXPECT_TRUE(answer.ok);
        EXPECT_EQ(answer.To + QStringLiteral("/") + QString::number(answer.MarknMin),
                  QStringLiteral("2011-030/2"));
    }
    {
        TOmgPrisForm dialog;
        ModalScript script;
        ThenLook<TOmgPrisForm>(script, [&](TOmgPrisForm &d) {
            d.PressButton(ModalResult::Ok);
            EXPECT_EQ(messages.Last().text, UndefinedPeriodMessage());
            EXPECT_EQ(d.focusWidget(), d.MaskEdit1);
            EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("P2"));
            d.PressButton(ModalResult::Cancel);
        });
        EXPECT_FALSE(dialog.Ask({}, {}, {QStringLiteral("P1")}, QStringLiteral("P2")).ok);
    }
    {
        TOmgKultValForm dialog;
        ModalScript script;
        ThenLook<TOmgKultValForm>(script, [&](TOmgKultValForm &d) {
            d.TomOmg->setEditText(QStringLiteral("2011-010"));
            d.PressButton(ModalResult::Ok);
            EXPECT_EQ(messages.Last().text, reversed);
            d.PressButton(ModalResult::Cancel);
        });
        EXPECT_FALSE(dialog.Ask(QStringLiteral("Skifta"), {QStringLiteral("2011-020")},
                                QStringLiteral("2011-020"), {})
                         .ok);
    }
    EXPECT_EQ(messages.Count(), 4);
}

// Return on the price group or the start a box proposes, entered by Tab and
// so shown selected, presses OK with it, where the box's completion put the
// list's first item in its place and took the Return.
TEST(RangeDialogTest, ReturnOnAProposalEnteredByTabPressesOkWithIt)
{
    ScriptedMessages messages;
    const auto returnAfterTab = [](QWidget *from, QComboBox *into) {
        return [from, into](Dialog &d) {
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d, 2000));
            from->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_TRUE(into->hasFocus());
            ASSERT_TRUE(into->lineEdit()->hasSelectedText());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            if (d.GetModalResult() != ModalResult::Ok)
                d.PressButton(ModalResult::Cancel);
        };
    };
    {
        TOmgPrisForm dialog;
        ModalScript script;
        script.Then(returnAfterTab(dialog.MaskEdit2, dialog.ComboBox1));
        const PriceAnswer answer =
            dialog.Ask(QStringLiteral("2011-010"), QStringLiteral("2011-020"),
                       {QStringLiteral("P1"), QStringLiteral("P2")}, QStringLiteral("P2"));
        EXPECT_TRUE(answer.ok) << "Return pressed OK";
        EXPECT_EQ(answer.IDP, QStringLiteral("P2"));
    }
    {
        TOmgKultValForm dialog;
        ModalScript script;
        script.Then(returnAfterTab(dialog.FromOmg, dialog.TomOmg));
        const CropCodeAnswer answer =
            dialog.Ask(QStringLiteral("Skifta"),
                       {QStringLiteral("2011-010"), QStringLiteral("2011-020")},
                       QStringLiteral("2011-020"), {});
        EXPECT_TRUE(answer.ok) << "Return pressed OK";
        EXPECT_EQ(answer.To, QStringLiteral("2011-020"));
    }
    EXPECT_EQ(messages.Count(), 0);
}

TEST_F(PlanningToolsTest, CopyProposesTheCropsWeeksAndTheGridStandsOnTheDestination)
{
    ShowForm();
    ModalScript script;
    ThenLook<TUtvCopyForm>(script, [](TUtvCopyForm &d) {
        EXPECT_EQ(d.ComboBox1->currentText(), "2011-05");
        EXPECT_EQ(d.ComboBox2->currentText(), "2011-07");
        EXPECT_EQ(d.ComboBox3->currentText(), "2011-08");
        d.ComboBox3->setEditText(QStringLiteral("2011-20"));
        d.PressButton(ModalResult::Ok);
    });
    Press("SpeedButton14");
    EXPECT_EQ(Weeks(), QStringList({"2011-05", "2011-06", "2011-07", "2011-20", "2011-21",
                                    "2011-22"}));
    EXPECT_EQ(data->TbUtvTidRad.FieldByName(QStringLiteral("TmSTPkt")).AsString(), "2011-20");
}

TEST_F(PlanningToolsTest, DeleteAsksWithTheWeekAndANoKeepsTheDialogOpen)
{
    ShowForm();
    ModalScript script;
    ThenLook<TUtvTidDelForm>(script, [this](TUtvTidDelForm &d) {
        d.DBComboBox2->setCurrentIndex(0);
        messages.Answer(ModalResult::No).Answer(ModalResult::Yes);
        d.PressButton(ModalResult::Ok); // refused: still open
        EXPECT_EQ(d.GetModalResult(), ModalResult::None);
        d.PressButton(ModalResult::Ok);
    });
    Press("SpeedButton3");
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Är du SÄKER på att du vill radera rader t.o.m. 2011-05"));
    EXPECT_EQ(Weeks(), QStringList({"2011-06", "2011-07"}));
}

TEST_F(PlanningToolsTest, TheFileRoundTripsAndABadOrHugeFileChangesNothing)
{
    ShowForm();
    Press("Button5");
    const QString path = folder.file(QStringLiteral("ROS.utv"));
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Utvecklingstider har skrivits till filen ") + path);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The derived weeks and days as the window's activation computed them
    // (the starts lie in 2010, a year of 52 weeks).
    EXPECT_EQ(written.readAll(), QByteArray("2011-05;31;;70;47;7;48;28;21;52;42\r\n"
                                            "2011-06;38;;70;48;7;49;28;21;1;42\r\n"
                                            "2011-07;45;;70;49;7;50;28;21;2;42\r\n"));
    const QStringList before = Weeks();
    const QString bad = folder.file(QStringLiteral("bad.utv"));
    const QString huge = folder.file(QStringLiteral("huge.utv"));
    QFile badFile(bad), hugeFile(huge);
    ASSERT_TRUE(badFile.open(QIODevice::WriteOnly) && hugeFile.open(QIODevice::WriteOnly));
    badFile.write("2011-09;;;70;;7;;28;;;\r\n2011-10;;;7O;;7;;28;;;\r\n");
    hugeFile.write(QByteArray(300 * 1024, '\n'));
    badFile.close();
    hugeFile.close();
    for (const QString &file : {bad, huge}) {
        SetFileDialogHandler([file](const FileDialogRequest &) { return file; });
        Press("Button6");
        EXPECT_EQ(Weeks(), before);
    }
    EXPECT_TRUE(messages.Shown()[messages.Count() - 2].text.endsWith(
        QStringLiteral("Rad 2: \"7O\" är inget heltal.")));
    // The file written is read back in place of the rows.
    SetFileDialogHandler([path](const FileDialogRequest &) { return path; });
    plan.Conn().execute(QStringLiteral("UPDATE UtvTidRad SET UtvTid=1"));
    messages.Answer(ModalResult::Yes);
    Press("Button6");
    EXPECT_EQ(messages.Last().text, QStringLiteral("Nuvarande utvecklingstider kommer att ersättas"));
    EXPECT_EQ(ColumnTexts(plan.Conn(), QStringLiteral("SELECT DISTINCT UtvTid FROM UtvTidRad")),
              QStringList({"70"}));
}

// Edits not stored in another window, answered Avbryt when a tool of the
// table, a command of the window's menus or a chart asks about them: the
// command runs nothing (no dialog, no file asked for, no chart, no row or
// batch changed), where before it went on to its dialog or its work.
TEST_F(PlanningToolsTest, ATableToolAnsweredCancelAboutEditsNotStoredRunsNothing)
{
    AddBatch(100, 150, 1);
    AddBatch(30, 37, 2);
    ShowForm();
    messages.Clear(); // what the window said on coming up
    int asked = 0;
    const auto previous = SetOpenEditsSettler([&asked] {
        ++asked;
        return false;
    });
    bool fileAsked = false;
    SetFileDialogHandler([&fileAsked](const FileDialogRequest &) {
        fileAsked = true;
        return QString();
    });
    const QStringList weeks = Weeks();
    const auto batchTexts = [this] {
        return ColumnTexts(plan.Conn(),
                           QStringLiteral("SELECT Rnum||' '||TmSStart||TmSSlut||' '||"
                                          "IFNULL(UtvTid, '-')||' '||IFNULL(BkTid, '-') "
                                          "FROM Omg ORDER BY Recnum"))
            .join(u' ');
    };
    const QString batches = batchTexts();
    const struct {
        const char *name;
        std::function<void()> run;
    } cases[] = {
        {"Radera början av tabell", [this] { Press("SpeedButton3"); }},
        {"Läs från fil", [this] { Press("Button6"); }},
        {"Läs från fil, a crop file", [this] { Press("Button9"); }},
        {"Justera aktuell omgång enl. utv.tid", PopupCommand("Justera aktuell omgång enl. utv.tid")},
        {"Justera alla omgångar enl. utv.tid", PopupCommand("Justera alla omgångar enl. utv.tid")},
        {"Omräkning av kulturtid", PopupCommand("Omräkning av kulturtid (Onödig?)")},
        {"Sortera kronologiskt", PopupCommand("Sortera kronologiskt")},
        {"Sortera kulturvis", PopupCommand("Sortera kulturvis")},
        {"Synkronisera med omgångar", PopupCommand("Synkronisera med omgångar", true)},
        {"the lane's charts", [this] { Press("SpeedButton8"); }},
        {"the nursery's charts", [this] { Press("SpeedButton11"); }},
        {"lane and sales charts", [this] { Press("SpeedButton4"); }},
        {"development-time chart", [this] { Press("SpeedButton19"); }},
        {"minimal use chart", [this] { Press("SpeedButton2"); }},
        {"nursery chart of the batch", [this] { Press("Button7"); }},
    };
    const int windows = QApplication::topLevelWidgets().size();
    const auto shown = [] {
        int n = 0;
        for (const QWidget *w : QApplication::topLevelWidgets())
            n += w->isVisible() ? 1 : 0;
        return n;
    };
    const int shownBefore = shown();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = asked;
        c.run();
        EXPECT_EQ(asked, before + 1);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(shown(), shownBefore);
    }
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
    EXPECT_FALSE(fileAsked);
    EXPECT_EQ(messages.Count(), 0) << (messages.Count() ? messages.Last().text.toStdString() : "");
    EXPECT_EQ(Weeks(), weeks);
    EXPECT_EQ(batchTexts(), batches);
    SetOpenEditsSettler(previous);
}

// A value typed in the planning window and left open in its cell, then a
// command that writes or reads the plan past it: the one question comes
// first. Avbryt runs nothing and stores nothing, the value waiting in its
// cell; Yes stores the value as typed and the command works with it.
TEST_F(PlanningToolsTest, ACommandAsksAboutTheValueTypedBeforeItRuns)
{
    const int batch = AddBatch(100, 150, 1); // harvest week 2011-22
    AddDevRow(QStringLiteral("2011-22"), 70, 7, 28);
    ShowForm();
    const auto previous = SetOpenEditsSettler([this] {
        return OpenEdits(data->Datasets(), {form.get()})
            .Settle(QStringLiteral("Det finns ändringar som inte är sparade. Ska de sparas först?"));
    });
    bool fileAsked = false;
    SetFileDialogHandler([&fileAsked](const FileDialogRequest &) {
        fileAsked = true;
        return QString();
    });
    const auto stored = [this, batch] {
        return plan.Conn()
            .queryValue(QStringLiteral("SELECT Antal||' '||TmSStart||' '||IFNULL(UtvTid, '-')||' '||"
                                       "(SELECT UtvTid FROM UtvTidRad WHERE TmSTPkt='2011-22') "
                                       "FROM Omg WHERE Recnum=?"),
                        {batch})
            .toString()
            .toStdString();
    };
    // The quantity typed in the planning grid, or the development time in
    // the week's row; the cell stays open.
    const auto typeIn = [this, batch](bool DevTimes, const QString &Text) -> DbGrid & {
        DbGrid &grid = DevTimes ? *form->DBGrid1 : *form->DBGrid7;
        form->PageControl1->SetActivePage(DevTimes ? form->DevPage : form->PlanningPage);
        grid.setFocus();
        if (DevTimes)
            data->TbUtvTidRad.Locate(QStringLiteral("TmSTPkt"), QStringLiteral("2011-22"));
        else
            data->TBHusOmg.Locate(QStringLiteral("Recnum"), batch);
        grid.SetSelectedIndex(DevTimes ? 1 : kPlanAntal);
        // The first key opens the cell; the next ones go into it.
        for (const QChar ch : Text) {
            QWidget *cell = grid.indexWidget(grid.currentIndex());
            QTest::keyClicks(cell ? cell : &grid, QString(ch));
        }
        return grid;
    };
    const struct {
        const char *name;
        bool devTimes;
        const char *typed;
        std::function<void()> run;
    } cases[] = {
        {"Justera alla omgångar enl. utv.tid", false, "2",
         PopupCommand("Justera alla omgångar enl. utv.tid")},
        {"Omräkning av kulturtid", false, "2", PopupCommand("Omräkning av kulturtid (Onödig?)")},
        {"Sortera kulturvis", false, "2", PopupCommand("Sortera kulturvis")},
        {"Synkronisera med omgångar", true, "60", PopupCommand("Synkronisera med omgångar", true)},
        {"Läs från fil, a crop file", false, "7", [this] { Press("Button9"); }},
        // The filters read the batches or the weeks again.
        {"Alla, the planning page's filter", false, "2", [this] { Press("PlanFilterAlla"); }},
        {"Visa avvikande", false, "2", [this] { Press("Button17"); }},
        {"Alla, the development-time rows' filter", true, "60", [this] { Press("Button24"); }},
    };
    const std::string before = stored();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DbGrid &grid = typeIn(c.devTimes, QString::fromLatin1(c.typed));
        ASSERT_TRUE(grid.HasOpenCell());
        messages.Clear();
        messages.Answer(ModalResult::Cancel);
        c.run();
        ASSERT_EQ(messages.Count(), 1) << messages.Last().text.toStdString();
        EXPECT_TRUE(messages.Last().text.startsWith(QStringLiteral("Det finns ändringar")));
        EXPECT_FALSE(fileAsked);
        EXPECT_EQ(stored(), before);
        auto *cell = qobject_cast<QLineEdit *>(grid.indexWidget(grid.currentIndex()));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(), QString::fromLatin1(c.typed));
        grid.DropOpenCell();
        for (Dataset *ds : data->Datasets())
            if (ds->Active() && ds->Editing())
                ds->Cancel();
    }

    // Yes stores what was typed (the planning grid takes trays: 2 trays of
    // 49 plants), and the command's own Ja runs it on that.
    typeIn(false, QStringLiteral("2"));
    messages.Clear();
    messages.Answer(ModalResult::Yes).Answer(ModalResult::Yes);
    PopupCommand("Justera alla omgångar enl. utv.tid")();
    EXPECT_EQ(stored(), "0.098 2011-080 70 70") << messages.Last().text.toStdString();
    typeIn(true, QStringLiteral("60"));
    messages.Clear();
    messages.Answer(ModalResult::Yes).Answer(ModalResult::Yes);
    PopupCommand("Synkronisera med omgångar", true)();
    EXPECT_EQ(stored(), "0.098 2011-090 60 60") << messages.Last().text.toStdString();
    SetOpenEditsSettler(previous);
}

TEST_F(PlanningToolsTest, TheRowMenuSynchronisesTheBatchesOfTheRowsWeek)
{
    const int batch = AddBatch(100, 150, 1); // ends Monday 2011-150, week 22
    AddDevRow(QStringLiteral("2011-22"), 63, 7, 21);
    ShowForm();
    ASSERT_TRUE(data->TbUtvTidRad.Locate(QStringLiteral("TmSTPkt"), QStringLiteral("2011-22")));
    QAction *sync = PopupItem("Synkronisera med omgångar", DevRowMenu());
    ASSERT_NE(sync, nullptr);
    messages.Clear();
    messages.Answer(ModalResult::Yes);
    sync->trigger();
    EXPECT_EQ(messages.Shown().front().text,
              QStringLiteral("Ska utvecklingstider för vecka 2011-22 skrivas in på omgångarna?"));
    EXPECT_EQ(plan.Conn()
                  .queryValue(QStringLiteral("SELECT TmSStart||'/'||UtvTid||'/'||BkTid FROM Omg"
                                             " WHERE Recnum=?"),
                              {batch})
                  .toString(),
              QStringLiteral("2011-087/63/21"));
}

// The realignment and the week's synchronisation count a development-time
// row's days in the plan's own periods, as a new batch is laid out from the
// row (a week plan rounds 70 days to 10 weeks, a month plan to 2 months),
// and take a batch's row from the harvest week of its end period, also over
// a year end.
TEST_F(PlanningToolsTest, RealignAndSyncCountTheRowsDaysInThePlansPeriods)
{
    struct Case {
        const char *plan;
        int perYear, year, first, count;
        const char *week;       // the row's harvest week
        const char *slut;       // a batch harvested in that week
        const char *next;       // a batch harvested in the next period's week
        const char *realigned;  // ID|start|first move|second move|UtvTid|BkTid
        const char *synced;     // the start a row of 35 days gives
    };
    const Case cases[] = {
        // 2011-149 is a Sunday: harvest week 22, as 2011-156 is of week 23.
        {"day plan", 366, 2011, 1, 400, "2011-22", "2011-149", "2011-156",
         "11079·11149|2011-079|2011-086|2011-107|70|28", "2011-114"},
        {"week plan over the year end", 53, 2019, 40, 40, "2020-05", "2020-005", "2020-006",
         "19047·20005|2019-047|2019-048|2019-051|70|28", "2019-052"},
        // 1 June (a Wednesday) lies in week 22; 7 days round to no month.
        {"month plan", 12, 2011, 1, 24, "2011-22", "2011-006", "2011-007",
         "11004·11006|2011-004|2011-004|2011-005|61|30", "2011-005"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.plan);
        for (const char *table : {"TidAxel", "OmgRad", "Omg", "UtvTidRad"})
            plan.Conn().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        plan.AddTimeAxis(c.year, c.first, c.count, c.perYear);
        plan.Header().PlanLength = static_cast<std::uint16_t>(c.count - 2);
        plan.WriteHeader();
        AddDevRow(QString::fromLatin1(c.week), 70, 7, 28);
        const auto batch = [this](const QString &Slut) {
            const QString start = TimeAxis[static_cast<std::size_t>(PeriodTextToIndex(Slut) - 2)].TmSW;
            return plan.AddBatch({.HGrupp = QStringLiteral("1"),
                                  .IDK = QStringLiteral("ROS"),
                                  .TmSStart = start,
                                  .TmSSlut = Slut,
                                  .RowTimes = {start, start, start, Slut}});
        };
        const int harvested = batch(QString::fromLatin1(c.slut));
        const int next = batch(QString::fromLatin1(c.next));
        const auto stored = [this](int Batch) {
            return plan.Conn()
                .queryValue(QStringLiteral("SELECT ID||'|'||TmSStart||'|'||TmSDel1||'|'||TmSDel2"
                                           "||'|'||UtvTid||'|'||BkTid FROM Omg WHERE Recnum=?"),
                            {Batch})
                .toString();
        };
        const auto rows = [this](int Batch) {
            return ColumnTexts(plan.Conn(),
                               QStringLiteral("SELECT TmSTPkt FROM OmgRad WHERE OmgRnum=?"
                                              " ORDER BY RadNr"),
                               {Batch})
                .join(u' ');
        };
        const QString nextBefore = stored(next) + rows(next);
        ShowForm();
        messages.Clear(); // the lane has no nursery

        ASSERT_TRUE(data->TBHusOmg.Locate(QStringLiteral("Recnum"), harvested));
        QAction *realign = PopupItem("Justera aktuell omgång enl. utv.tid");
        ASSERT_NE(realign, nullptr);
        realign->trigger();
        EXPECT_EQ(messages.Count(), 0) << messages.Last().text.toStdString();
        const QStringList realigned = QString::fromUtf8(c.realigned).split(u'|');
        EXPECT_EQ(stored(harvested), QString::fromUtf8(c.realigned));
        EXPECT_EQ(rows(harvested), QStringList({realigned[1], realigned[2], realigned[3],
                                                QString::fromLatin1(c.slut)})
                                       .join(u' '));

        plan.Conn().execute(QStringLiteral("UPDATE UtvTidRad SET UtvTid=35"));
        data->TbUtvTidRad.Requery();
        ASSERT_TRUE(data->TbUtvTidRad.Locate(QStringLiteral("TmSTPkt"), QString::fromLatin1(c.week)));
        QAction *sync = PopupItem("Synkronisera med omgångar", DevRowMenu());
        ASSERT_NE(sync, nullptr);
        messages.Answer(ModalResult::Yes);
        sync->trigger();
        EXPECT_EQ(messages.Count(), 1) << messages.Last().text.toStdString();
        EXPECT_EQ(stored(harvested).section(u'|', 1, 1), QString::fromLatin1(c.synced));
        EXPECT_EQ(stored(next) + rows(next), nextBefore) << "harvested in another week";
        form.reset();
        MarvoData = nullptr;
        data.reset();
    }
}


// On a plan whose batches are not made from the development times the
// adjustment of the current batch says why it changes nothing.
TEST_F(PlanningToolsTest, RealignOnAPlanNotMadeFromDevelopmentTimesSaysWhyNothingChanged)
{
    plan.Header().MallTyp = 2;
    plan.WriteHeader();
    const int batch = plan.AddBatch({.HGrupp = QStringLiteral("1"),
                                     .IDK = QStringLiteral("ROS"),
                                     .TmSStart = QStringLiteral("2011-010"),
                                     .TmSSlut = QStringLiteral("2011-040"),
                                     .RowTimes = {QStringLiteral("2011-010"), QStringLiteral("2011-010"),
                                                  QStringLiteral("2011-010"), QStringLiteral("2011-040")}});
    const auto stored = [this, batch] {
        return plan.Conn()
            .queryValue(QStringLiteral("SELECT TmSStart||'|'||TmSDel1||'|'||TmSDel2||'|'||UtvTid"
                                       " FROM Omg WHERE Recnum=?"),
                        {batch})
            .toString();
    };
    const QString before = stored();
    ShowForm();
    messages.Clear();
    ASSERT_TRUE(data->TBHusOmg.Locate(QStringLiteral("Recnum"), batch));
    QAction *realign = PopupItem("Justera aktuell omgång enl. utv.tid");
    ASSERT_NE(realign, nullptr);
    realign->trigger();
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_TRUE(messages.Last().text.contains(QStringLiteral("Marvo, utvecklingstid")))
        << messages.Last().text.toStdString();
    EXPECT_EQ(stored(), before);
}

} // namespace
} // namespace brumeo::test
