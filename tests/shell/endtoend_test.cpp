// A grower's first session with the installed program: the staged program
// folder (template database, seed lists, climate files) copied into a
// temporary folder, the forms started as the program starts them, and a
// plan made, reopened, furnished with houses and backed up through the
// menus and windows.

#include "core/db/maindatamodule.h"
#include "core/model/housechoice.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/rules/houserules.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/connection.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/maskedit.h"
#include "print/core/utskrifter.h"
#include "shell/aboutform.h"
#include "shell/climatefileform.h"
#include "shell/housegroupform.h"
#include "shell/housesform.h"
#include "shell/mainform.h"
#include "shell/olddatadialog.h"
#include "shell/settingsform.h"
#include "shell/startup.h"
#include "shell/timeaxisdeletionform.h"
#include "shell/timeaxisform.h"
#include "tests/shell/endtoendfixture.h"
#include "tests/support/fixedclock.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/modalscript.h"

#include <functional>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

namespace brumeo::test {
namespace {

TEST_F(EndToEndTest, NewPlanFromTheInstallationIsOpenedFurnishedAndBackedUp)
{
    // File > New with the default settings and the default climate file.
    const QString plan = MenuNewPlan(QStringLiteral("Ros.teu"));
    // Boxes() is streamed into the failure text, so if the new-plan command showed any box, the
    // assertion prints it along with the count.
    ASSERT_EQ(messages_->Count(), 0) << Boxes();
    ASSERT_EQ(PlanFile, plan);
    ASSERT_TRUE(MastData->ADOConn.isOpen());
    // Each of these four tables must hold rows straight after File > New; an empty one fails on
    // its own line, with the table name printed.
    for (const char *table : {"Kontoplan", "Utskrifter", "ArbMom", "LikvBud"})
        EXPECT_GT(Rows(QString::fromLatin1(table)), 0) << table;
    // One time-axis row per period of the configured axis length, and the smallest period code
    // equals the configured start, compared as text.
    EXPECT_EQ(Rows(QStringLiteral("TidAxel")), GlobSettings.AxisLength);
    EXPECT_EQ(
        MastData->ADOConn.queryValue(QStringLiteral("SELECT MIN(TmSW) FROM TidAxel")).toString(),
        GlobSettings.AxisStart.str());
    // A maximum above 10 together with a minimum below 5 rules out a temperature column that is
    // all zeros or one repeated value.
    EXPECT_GT(MastData->ADOConn.queryValue(QStringLiteral("SELECT MAX(YtterTemp) FROM TidAxel"))
                  .toDouble(),
              10.0);
    EXPECT_LT(MastData->ADOConn.queryValue(QStringLiteral("SELECT MIN(YtterTemp) FROM TidAxel"))
                  .toDouble(),
              5.0);
    // The solar column is checked the same way: at least one row must hold a positive value.
    EXPECT_GT(
        MastData->ADOConn.queryValue(QStringLiteral("SELECT MAX(SolkWh) FROM TidAxel")).toDouble(),
        0.0);
    // The header is read back from the plan file on disk rather than taken from Gnd in memory, so
    // these checks cover what File > New actually wrote.
    const GndType header = ReadPlanHeaderFile(plan);
    EXPECT_EQ(header.Version.str(), QStringLiteral("3.20"));
    // Both sides are trimmed, so padding in either stored string does not affect the comparison.
    EXPECT_EQ(header.Temperaturfil.str().trimmed(), GlobSettings.Temperaturfil.str().trimmed());
    EXPECT_FALSE(header.KalkRubRad[1].str().trimmed().isEmpty())
        << "calculation headings of the installation";

    // Closed, and opened again from the recent list.
    Menu("CloseDBMenuChoice");
    EXPECT_FALSE(MastData->ADOConn.isOpen());
    // RecentList[0] is the newest entry. After the close it must exist and point at this plan, and
    // triggering it opens the plan again.
    ASSERT_NE(MainForm->RecentList[0], nullptr);
    MainForm->RecentList[0]->trigger();
    ASSERT_EQ(PlanFile, plan);
    // An empty LabelErr means the main window reported no error while opening.
    EXPECT_EQ(MainForm->LabelErr->text(), QString());
    // The reloaded axis count must equal the configured length, so the axis written at creation
    // survived the close.
    EXPECT_EQ(TimeAxisCount(), GlobSettings.AxisLength);
    EXPECT_EQ(messages_->Count(), 0) << Boxes();

    // The settings windows open with the plan and close without a word.
    Menu("Grunddata1");
    // close() returning true shows the window let itself be closed. The unchanged box count
    // afterwards shows it asked nothing.
    EXPECT_TRUE(SettingsForm->isVisible());
    EXPECT_TRUE(SettingsForm->close());
    Menu("Husgrupper1");
    EXPECT_TRUE(HusGruppForm->isVisible());
    EXPECT_TRUE(HusGruppForm->close());
    EXPECT_EQ(messages_->Count(), 0) << Boxes();

    // Two houses through the houses window (a house name holds 8 characters).
    Menu("Odlingsytor1");
    ASSERT_TRUE(Ytor->isVisible());
    // Both names are five characters, within the eight-character name limit, so neither is
    // refused.
    AddHouse(QStringLiteral("A"), QStringLiteral("Norra"));
    AddHouse(QStringLiteral("B"), QStringLiteral("Sodra"));
    EXPECT_TRUE(Ytor->close());
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
    // Two rows with two distinct Nr values: each house got its own number.
    EXPECT_EQ(Rows(QStringLiteral("Hus")), 2);
    EXPECT_EQ(
        MastData->ADOConn.queryValue(QStringLiteral("SELECT COUNT(DISTINCT Nr) FROM Hus")).toInt(),
        2);
    EXPECT_EQ(MastData->ADOConn.queryValue(QStringLiteral("SELECT Namn FROM Hus WHERE ID = 'B'"))
                  .toString(),
              QStringLiteral("Sodra"));

    // The time axis window shows the plan's axis.
    Menu("Tidsaxel1");
    ASSERT_TRUE(TidForm->isVisible());
    // TbTid is the dataset behind the time axis window. Before anything is added, its row count
    // equals the axis length.
    Dataset &tid = MastData->TbTid;
    EXPECT_EQ(tid.RecordCount(), GlobSettings.AxisLength);
    // A period added at the end takes its climate values from the plan's
    // climate file.
    tid.Last();
    tid.Append();
    tid.Post();
    const QString added = tid.FieldByName(QStringLiteral("TmSW")).AsString();
    EXPECT_TRUE(TidForm->close());
    // Gnd's time-axis counter grows with the posted row; for example, an axis of 52 periods would
    // now report 53.
    EXPECT_EQ(Gnd.GN[kGNTimeAxis].N, GlobSettings.AxisLength + 1);
    // The added period is now the largest TmSW in the table, so it was stored at the end.
    EXPECT_EQ(
        MastData->ADOConn.queryValue(QStringLiteral("SELECT MAX(TmSW) FROM TidAxel")).toString(),
        added);
    // A nonzero SolkWh for the added period shows its climate values were filled in, not left
    // empty.
    EXPECT_NE(MastData->ADOConn
                  .queryValue(QStringLiteral("SELECT SolkWh FROM TidAxel WHERE TmSW = ?"), {added})
                  .toDouble(),
              0.0);
    EXPECT_EQ(messages_->Count(), 0) << Boxes();

    // A ZIP backup, the plan open again afterwards.
    const QString zip = File(QStringLiteral("Ros_backup.zip"));
    // The queued name answers the next file dialog, so the backup is written to this zip without a
    // real dialog appearing.
    AnswerFileDialogs({zip});
    Menu("Backup");
    // A successful backup shows exactly one box. Later steps expect the count to stay at this one.
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(messages_->Last().text, QStringLiteral("Planen Ros har packats i filen ") + zip);
    EXPECT_TRUE(QFileInfo(zip).isFile());
    EXPECT_TRUE(MastData->ADOConn.isOpen());
    QProcess list;
    // unzip -Z1 lists only the member names, one per line. The archive must hold exactly the
    // header file and the database, in that order.
    list.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
    ASSERT_TRUE(list.waitForFinished());
    EXPECT_EQ(QString::fromUtf8(list.readAllStandardOutput())
                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{"Ros.teu", "Ros.mdb"}));

    Menu("CloseDBMenuChoice");
    EXPECT_FALSE(MastData->ADOConn.isOpen());
    // Closing the plan adds no box; the single box is still the backup message.
    EXPECT_EQ(messages_->Count(), 1) << Boxes();
}

TEST_F(EndToEndTest, PlanOfAnEarlierSessionOpensFromTheRecentListAfterARestart)
{
    const QString plan = MenuNewPlan(QStringLiteral("Ros.teu"));
    Menu("Odlingsytor1");
    AddHouse(QStringLiteral("A"), QStringLiteral("Norra"));
    EXPECT_TRUE(Ytor->close());
    ASSERT_EQ(messages_->Count(), 0) << Boxes();

    // The program ends and starts again: everything it knows comes from
    // the files of the program folder.
    const GlobSettingsType before = GlobSettings;
    // Restart reads settings again from the program folder's files. The recent path and climate
    // file name still matching shows they were written out, not only kept in memory.
    Restart();
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
    EXPECT_EQ(GlobSettings.RecentFiles[1].Path.str(), before.RecentFiles[1].Path.str());
    EXPECT_EQ(GlobSettings.Temperaturfil.str(), before.Temperaturfil.str());

    ASSERT_NE(MainForm->RecentList[0], nullptr);
    MainForm->RecentList[0]->trigger();
    ASSERT_EQ(PlanFile, plan);
    EXPECT_EQ(MainForm->LabelErr->text(), QString());
    EXPECT_EQ(TimeAxisCount(), GlobSettings.AxisLength);
    EXPECT_EQ(Rows(QStringLiteral("Hus")), 1);
    Menu("Tidsaxel1");
    ASSERT_TRUE(TidForm->isVisible());
    EXPECT_TRUE(TidForm->close());
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
}

TEST_F(EndToEndTest, WindowsOfThePlanCloseWithItAfterAskingAboutAPendingEdit)
{
    const QString plan = MenuNewPlan(QStringLiteral("Ros.teu"));
    Menu("Odlingsytor1");
    AddHouse(QStringLiteral("A"), QStringLiteral("Norra"));
    // Each pair links a menu item to the window it opens. The same list is reused for every phase
    // below.
    const std::pair<const char *, Form *> windows[] = {{"Grunddata1", SettingsForm},
                                                       {"Husgrupper1", HusGruppForm},
                                                       {"Odlingsytor1", Ytor},
                                                       {"Tidsaxel1", TidForm}};
    for (const auto &[item, window] : windows) {
        Menu(item);
        EXPECT_TRUE(window->isVisible()) << item;
    }
    Dataset &houses = MastData->TbHus;
    // Starts an edit of the current house without posting it, so closing the plan has a pending
    // change to ask about.
    houses.Edit();
    houses.FieldByName(QStringLiteral("Namn")).SetAsString(QStringLiteral("Södra"));

    // Cancel keeps the plan and every window open, the edit still pending.
    messages_->Answer(ModalResult::Cancel);
    // The Cancel answer is queued before the close. The only box is the "Bekräfta" question, and
    // the plan stays open.
    Menu("CloseDBMenuChoice");
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(messages_->Last().caption, QStringLiteral("Bekräfta"));
    EXPECT_EQ(PlanFile, plan);
    // The dataset is still in Edit state, so the cancelled close left the pending change alone.
    EXPECT_EQ(houses.State(), DatasetState::Edit);
    for (const auto &[item, window] : windows)
        EXPECT_TRUE(window->isVisible()) << item;

    // No drops the edit; the windows close with the plan.
    messages_->Answer(ModalResult::No);
    // No discards the edit and closes the plan: PlanFile becomes empty, every window hides, and
    // the second box is this question.
    Menu("CloseDBMenuChoice");
    EXPECT_TRUE(PlanFile.isEmpty());
    for (const auto &[item, window] : windows)
        EXPECT_FALSE(window->isVisible()) << item;
    EXPECT_EQ(messages_->Count(), 2) << Boxes();

    // The plan opens again with its windows, the house as it was posted.
    MainForm->RecentList[0]->trigger();
    ASSERT_EQ(PlanFile, plan);
    // The stored name is still "Norra", the value posted by AddHouse, not the dropped "Södra".
    EXPECT_EQ(MastData->ADOConn.queryValue(QStringLiteral("SELECT Namn FROM Hus")).toString(),
              QStringLiteral("Norra"));
    // Each window opens again against the reopened plan and closes without asking, so the box
    // count stays at two.
    for (const auto &[item, window] : windows) {
        Menu(item);
        EXPECT_TRUE(window->isVisible()) << item;
        EXPECT_TRUE(window->close()) << item;
    }
    EXPECT_EQ(messages_->Count(), 2) << Boxes();
}

TEST_F(EndToEndTest, EnglishTextsChosenInTheSettingsFileGiveAnEnglishPlan)
{
    GlobSettings.EngelskText = true;
    // The flag is written to the settings file before Restart, so the restarted program takes
    // English from disk.
    WriteGlobSettings();
    Restart();
    ASSERT_TRUE(GlobSettings.EngelskText);
    // The menu texts switch at start-up: the settings item reads "Settings".
    EXPECT_EQ(MainForm->MenuItem(QStringLiteral("Grunddata1"))->text(), QStringLiteral("Settings"));

    MenuNewPlan(QStringLiteral("Rose.teu"));
    ASSERT_EQ(messages_->Count(), 0) << Boxes();
    // The last file dialog was the one for the new plan, and its title is English too.
    EXPECT_EQ(FileDialogsShown().back().title, QStringLiteral("New plan"));
    // Exactly one work step is named 'Sowing', so the English template rows were used.
    EXPECT_EQ(MastData->ADOConn
                  .queryValue(QStringLiteral("SELECT COUNT(*) FROM ArbMom WHERE Moment = 'Sowing'"))
                  .toInt(),
              1);
    const GndType header = ReadPlanHeaderFile(PlanFile);
    QStringList headings;
    // Headings 1 to 33 are collected, and at least one must contain "Revenue". The joined list is
    // printed if none does.
    for (int i = 1; i <= 33; ++i)
        headings << header.KalkRubRad[i].str().trimmed();
    EXPECT_FALSE(headings.filter(QStringLiteral("Revenue")).isEmpty())
        << headings.join(u'|').toStdString();

    Menu("Odlingsytor1");
    QEvent activate(QEvent::WindowActivate);
    // The window title is read only after the window has received a WindowActivate event, which
    // the test delivers directly.
    QApplication::sendEvent(Ytor, &activate);
    EXPECT_EQ(Ytor->windowTitle(), QStringLiteral("Areas"));
    EXPECT_TRUE(Ytor->close());
    Menu("Grunddata1");
    EXPECT_TRUE(SettingsForm->close());
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
}

TEST_F(EndToEndTest, LineProductionGrowerMakesALaneOfTwoHousesAndWorksInIt)
{
    const QString plan = MenuNewPlan(QStringLiteral("Bana.teu"));
    Menu("Grunddata1");
    // CheckBox1 switches on line production. Closing the settings window writes it to the header
    // file, which is read back at once.
    SettingsForm->CheckBox1->setChecked(true);
    EXPECT_TRUE(SettingsForm->close());
    EXPECT_TRUE(ReadPlanHeaderFile(plan).Linjeproduktion);
    Menu("Odlingsytor1");
    AddHouse(QStringLiteral("A"), QStringLiteral("Norra"));
    AddHouse(QStringLiteral("B"), QStringLiteral("Sodra"));
    EXPECT_TRUE(Ytor->close());

    // Opened again, the plan shows its lanes.
    Menu("CloseDBMenuChoice");
    MainForm->RecentList[0]->trigger();
    ASSERT_EQ(PlanFile, plan);
    // isVisibleTo(MainForm) asks whether the button shows relative to the main window, so it holds
    // whether or not the main window itself is on screen.
    EXPECT_TRUE(MainForm->Button11->isVisibleTo(MainForm));
    // In a line-production plan, the house-group item is renamed "Banor".
    EXPECT_EQ(MainForm->MenuItem(QStringLiteral("Husgrupper1"))->text(), QStringLiteral("Banor"));

    // A lane of both houses, chosen as the lane to work with.
    MainForm->Button11->click();
    THusGruppForm &f = *HusGruppForm;
    ASSERT_TRUE(f.isVisible());
    f.Navigator->ConfirmDelete = false;
    ASSERT_TRUE(f.Navigator->BtnClick(NavigateBtn::Insert));
    QTest::keyClicks(f.DBEdit1, "1");
    QTest::keyClicks(f.DBEdit2, "Rosor");
    // UpdateRecord moves each edit's text into the record before focus moves to the grid. A false
    // result stops the test.
    ASSERT_TRUE(f.DBEdit1->UpdateRecord());
    ASSERT_TRUE(f.DBEdit2->UpdateRecord());
    // The grid's enter and exit handlers are called directly. The house rows posted between them
    // end up under group '1', as the HusGHus count below shows.
    f.DBGrid1Enter();
    for (const char *code : {"A", "B"}) {
        ASSERT_TRUE(f.Navigator->BtnClick(NavigateBtn::Insert));
        // findText returns -1 for a code missing from the lookup; the assert stops the loop there
        // instead of selecting row -1.
        const int index = f.HouseLookup->findText(QString::fromLatin1(code));
        ASSERT_GE(index, 0) << code;
        f.HouseLookup->setCurrentIndex(index);
        // setCurrentIndex by itself does not emit activated. Emitting it here runs the same
        // handler a user's pick would.
        emit f.HouseLookup->activated(index);
        ASSERT_TRUE(f.Navigator->BtnClick(NavigateBtn::Post));
    }
    f.DBGrid1Exit();
    // The combo's enter and exit handlers bracket the choice of the lane to work with. The exit
    // handler applies it, and it is stored as AktHusGrupp.
    f.ComboBox1Enter();
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(QStringLiteral("1")));
    f.ComboBox1Exit();
    EXPECT_TRUE(f.close());
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
    EXPECT_EQ(MastData->ADOConn
                  .queryValue(QStringLiteral("SELECT COUNT(*) FROM HusGHus WHERE HusGID = '1'"))
                  .toInt(),
              2);
    EXPECT_EQ(ReadPlanHeaderFile(plan).AktHusGrupp.str().trimmed(), QStringLiteral("1"));

    // Opened again in its lane: the lane's buttons and caption.
    Menu("CloseDBMenuChoice");
    MainForm->RecentList[0]->trigger();
    EXPECT_EQ(Gnd.AktHusGrupp.str().trimmed(), QStringLiteral("1"));
    // Button14 shows only once a lane has been chosen. After reopening, it and the "Bana 1"
    // caption show that the chosen lane was stored.
    EXPECT_TRUE(MainForm->Button14->isVisibleTo(MainForm));
    EXPECT_TRUE(MainForm->windowTitle().contains(QStringLiteral("Bana 1")))
        << MainForm->windowTitle().toStdString();
    Menu("Tidsaxel1");
    EXPECT_TRUE(TidForm->close());
    // Save As to a new .teu also writes a database next to it, with the same base name and the
    // .mdb extension.
    AnswerFileDialogs({File(QStringLiteral("Bana_kopia.teu"))});
    Menu("FileSaveAs");
    EXPECT_TRUE(QFileInfo(File(QStringLiteral("Bana_kopia.mdb"))).isFile());
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
}

TEST_F(EndToEndTest, SystemCommandsOnAFreshPlan)
{
    const QString plan = MenuNewPlan(QStringLiteral("Ros.teu"));
    Menu("CloseDBMenuChoice");
    ASSERT_NE(MainForm->RecentList[0], nullptr);
    MainForm->RecentList[0]->trigger();
    ASSERT_EQ(PlanFile, plan);
    // Returns the raw value of a one-value query, so each check converts it to the type it needs.
    const auto scalar = [](const char *sql) {
        return MastData->ADOConn.queryValue(QString::fromLatin1(sql));
    };

    // Nothing to erase among batches and prices: said so.
    Menu("Raderagamlaomgngar1");
    Menu("Raderapriserfrexxx1");
    // On an empty plan, both erase commands only inform. The two boxes are checked by position, in
    // menu order.
    ASSERT_EQ(messages_->Count(), 2) << Boxes();
    EXPECT_EQ(messages_->Shown()[0].text, QStringLiteral("Det finns inga omgångar i planen!"));
    EXPECT_EQ(messages_->Shown()[1].text, QStringLiteral("Det finns inga priser i planen!"));
    messages_->Clear();

    // The budget months before the third month of the budget erased.
    const int budgetRows = scalar("SELECT COUNT(*) FROM LikvBud").toInt();
    QString thirdMonth;
    {
        // The script answers the next modal dialog with the step given to Then. The braces limit
        // it to the command run inside them.
        ModalScript script;
        script.Then([&thirdMonth, &scalar](Dialog &d) {
            auto &form = static_cast<TOmgDelOldForm &>(d);
            // Finds the combo row of the earliest budget month and takes the item two rows below
            // it. In month order, that is the third month, which the MIN check after the command
            // confirms.
            const int first =
                form.ComboBox1->findText(scalar("SELECT MIN(TmSMonth) FROM LikvBud").toString());
            ASSERT_GE(first, 0);
            thirdMonth = form.ComboBox1->itemText(first + 2);
            form.ComboBox1->setEditText(thirdMonth);
            form.PressButton(ModalResult::Ok);
        });
        // Yes is queued for the confirmation that follows the dialog's OK.
        messages_->Answer(ModalResult::Yes);
        Menu("Raderabudgetperioderfrexx1");
    }
    // There are fewer rows, and the new earliest month equals the chosen one: months before it
    // were erased, and the chosen month itself stayed.
    EXPECT_LT(scalar("SELECT COUNT(*) FROM LikvBud").toInt(), budgetRows) << Boxes();
    EXPECT_EQ(scalar("SELECT MIN(TmSMonth) FROM LikvBud").toString(), thirdMonth);
    messages_->Clear();

    // The beginning of the time axis cut off in the time axis window, up to
    // its tenth period.
    const auto cutAt = [](const char *period) {
        // Returns a script step that types the last period to remove into the deletion dialog and
        // presses OK. It is reused for two dialogs.
        return [period](Dialog &d) {
            auto &form = static_cast<TTidDelForm &>(d);
            form.ComboBox1->setEditText(QString::fromLatin1(period));
            form.PressButton(ModalResult::Ok);
        };
    };
    Menu("Tidsaxel1");
    {
        ModalScript script;
        script.Then(cutAt("2010-010"));
        messages_->Answer(ModalResult::Yes);
        // ButtonDel opens the deletion dialog. The following question quotes the chosen period,
        // and Yes lets the cut happen.
        TidForm->ButtonDel->click();
    }
    EXPECT_TRUE(TidForm->close());
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(
        messages_->Last().text,
        QStringLiteral("Är du SÄKER på att du vill radera början av tidsaxeln t.o.m. 2010-010"));
    // Cutting through 2010-010 inclusive leaves 2010-011 first. With the axis starting at
    // 2010-001, that removes ten periods, so the count drops by exactly 10.
    EXPECT_EQ(scalar("SELECT MIN(TmSW) FROM TidAxel").toString(), QStringLiteral("2010-011"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TidAxel").toInt(), GlobSettings.AxisLength - 10);
    messages_->Clear();
    // The main menu's dialog only informs: OK asks nothing and deletes
    // nothing.
    {
        ModalScript script;
        script.Then(cutAt("2010-020"));
        // The same dialog reached from the main menu, with 2010-020 typed: no question is shown
        // and no row is removed, so the count stays at AxisLength - 10.
        Menu("Raderatidsaxel");
    }
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TidAxel").toInt(), GlobSettings.AxisLength - 10);

    // Another climate zone for the plan's time axis.
    const double coldest = scalar("SELECT MIN(YtterTemp) FROM TidAxel").toDouble();
    // The header ends up holding this name, so the change-zone window takes the zone from the
    // global setting when Button1 is pressed.
    GlobSettings.Temperaturfil = QStringLiteral("LULEA");
    Menu("ndratemperaturzon1");
    ASSERT_TRUE(ChTempForm->isVisible());
    ChTempForm->Button1->click();
    ChTempForm->hide();
    EXPECT_EQ(ReadPlanHeaderFile(plan).Temperaturfil.str().trimmed(), QStringLiteral("LULEA"));
    // A lower minimum than before shows the axis temperatures were replaced, not just the name in
    // the header.
    EXPECT_LT(scalar("SELECT MIN(YtterTemp) FROM TidAxel").toDouble(), coldest);
    EXPECT_EQ(messages_->Count(), 0) << Boxes();

    // Every window closed at once; the plan closed and opened again.
    Menu("Odlingsytor1");
    Menu("Tidsaxel1");
    Menu("HelpAboutItem");
    // The About window is open too. The single close-all command must hide the houses and time
    // axis windows.
    Menu("MenuCloseAllWindows");
    EXPECT_FALSE(Ytor->isVisible());
    EXPECT_FALSE(TidForm->isVisible());
    Menu("CloseDBMenuChoice");
    MainForm->RecentList[0]->trigger();
    // The count after reopening shows that the earlier ten-period cut was stored in the plan.
    EXPECT_EQ(TimeAxisCount(), GlobSettings.AxisLength - 10);
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
}

TEST_F(EndToEndTest, WindowsLeftOpenOverABackupAndAnotherPlanKeepWorking)
{
    MenuNewPlan(QStringLiteral("Ros.teu"));
    Menu("Odlingsytor1");
    AddHouse(QStringLiteral("A"), QStringLiteral("Norra"));
    Menu("Tidsaxel1");
    Menu("Grunddata1");
    Menu("Husgrupper1");

    AnswerFileDialogs({File(QStringLiteral("Ros_backup.zip"))});
    Menu("Backup");
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    messages_->Clear();
    // The windows stay, their data closed with the plan's connection: the
    // houses window takes no entry until it is shown again.
    EXPECT_TRUE(Ytor->isVisible());
    // The disabled Insert button shows the window's dataset is closed after the backup, although
    // the window itself stayed visible.
    EXPECT_FALSE(Ytor->DBNavigator1->Button(NavigateBtn::Insert)->isEnabled());
    EXPECT_TRUE(Ytor->close());
    // Showing the window again opens its data, so the second house is added to the same plan and
    // the count becomes two.
    Menu("Odlingsytor1");
    AddHouse(QStringLiteral("B"), QStringLiteral("Sodra"));
    EXPECT_EQ(Rows(QStringLiteral("Hus")), 2) << Boxes();

    // Another plan made while they are open.
    MenuNewPlan(QStringLiteral("Tulpan.teu"));
    // The new plan opens while the four windows are still shown, and each of them then closes
    // without refusing.
    ASSERT_EQ(PlanFile, File(QStringLiteral("Tulpan.teu"))) << Boxes();
    for (Form *window : std::initializer_list<Form *>{Ytor, TidForm, SettingsForm, HusGruppForm})
        EXPECT_TRUE(window->close());
    Menu("Odlingsytor1");
    AddHouse(QStringLiteral("T"), QStringLiteral("Tulpan"));
    EXPECT_TRUE(Ytor->close());
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
    // GROUP_CONCAT returns only "T": the new plan holds its own house and nothing of the Ros plan.
    EXPECT_EQ(
        MastData->ADOConn.queryValue(QStringLiteral("SELECT GROUP_CONCAT(ID) FROM Hus")).toString(),
        QStringLiteral("T"));

    // The first plan keeps both its houses.
    Menu("CloseDBMenuChoice");
    ASSERT_NE(MainForm->RecentList[1], nullptr);
    // Tulpan is now RecentList[0], so the earlier Ros plan has moved down to index 1.
    MainForm->RecentList[1]->trigger();
    ASSERT_EQ(PlanFile, File(QStringLiteral("Ros.teu")));
    EXPECT_EQ(Rows(QStringLiteral("Hus")), 2);
    // Gnd's house counter agrees with the Hus table after reopening.
    EXPECT_EQ(Gnd.GN[kGNHouses].N, 2);
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
}

TEST_F(EndToEndTest, PlanStartAndFirmNameChangedInTheSettingsWindowStayWithThePlan)
{
    const QString plan = MenuNewPlan(QStringLiteral("Ros.teu"));
    Menu("CloseDBMenuChoice");
    MainForm->RecentList[0]->trigger();
    ASSERT_EQ(PlanFile, plan);

    Menu("Grunddata1");
    SettingsForm->ComboBox1->setEditText(QStringLiteral("2012-010"));
    // ComboBox1Exit is called directly and returns whether the typed plan start was accepted. Any
    // box it raised is printed on failure.
    ASSERT_TRUE(SettingsForm->ComboBox1Exit()) << Boxes();
    // Edit10 holds the firm name, which is stored when the window closes.
    SettingsForm->Edit10->setText(QStringLiteral("Plantskolan i Lund AB"));
    EXPECT_TRUE(SettingsForm->close());
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
    EXPECT_TRUE(MainForm->windowTitle().contains(QStringLiteral("2012-010 - ")))
        << MainForm->windowTitle().toStdString();

    Menu("CloseDBMenuChoice");
    MainForm->RecentList[0]->trigger();
    EXPECT_EQ(PeriodCodeToText(Gnd.PlanStart), QStringLiteral("2012-010"));
    EXPECT_EQ(Gnd.Foretagsnamn.str().trimmed(), QStringLiteral("Plantskolan i Lund AB"));
    // The caption's end period follows from the start: 2012-010 gives 2013-009, one period short
    // of a year later.
    EXPECT_TRUE(MainForm->windowTitle().contains(QStringLiteral("2012-010 - 2013-009")))
        << MainForm->windowTitle().toStdString();
    Menu("Grunddata1");
    // The settings window shows the stored start again after reopening.
    EXPECT_EQ(SettingsForm->ComboBox1->currentText(), QStringLiteral("2012-010"));
    EXPECT_TRUE(SettingsForm->close());
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
}

TEST_F(EndToEndTest, PlanOfAnOlderVersionIsBroughtUpToDateWhenOpened)
{
    const QString plan = MenuNewPlan(QStringLiteral("Ros.teu"));
    Menu("Odlingsytor1");
    AddHouse(QStringLiteral("A"), QStringLiteral("Norra"));
    EXPECT_TRUE(Ytor->close());
    Menu("CloseDBMenuChoice");
    GndType older = ReadPlanHeaderFile(plan);
    older.Version = QStringLiteral("3.18");
    // The header is rewritten with version 3.18, so the next open treats the plan as older than
    // the program.
    WriteHeaderOfEarlierVersion(plan, older);

    // Yes answers the upgrade question. The plan then opens at version 3.20 with its axis and its
    // house unchanged.
    messages_->Answer(ModalResult::Yes);
    MainForm->RecentList[0]->trigger();
    ASSERT_EQ(PlanFile, plan);
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(
        messages_->Last().text,
        QStringLiteral("Ska aktuell plan kontrolleras så att nya tabeller och fält finns med?"));
    EXPECT_EQ(ReadPlanHeaderFile(plan).Version.str(), QStringLiteral("3.20"));
    EXPECT_EQ(TimeAxisCount(), GlobSettings.AxisLength);
    EXPECT_EQ(Rows(QStringLiteral("Hus")), 1);
    Menu("Tidsaxel1");
    EXPECT_TRUE(TidForm->close());
    // The time axis window adds no box; the upgrade question stays the only one.
    EXPECT_EQ(messages_->Count(), 1) << Boxes();
}

TEST_F(EndToEndTest, PlanWithSwedishNameInAFolderWithSpacesGoesThroughTheWholeRound)
{
    ASSERT_TRUE(QDir(Dir()).mkdir(QStringLiteral("Odling på Åkern")));
    // A folder with spaces and Swedish letters, plus a file name with both, is carried through the
    // restart, the recent list and the zip.
    const QString plan = MenuNewPlan(QStringLiteral("Odling på Åkern/Växthus år 2012.teu"));
    ASSERT_EQ(messages_->Count(), 0) << Boxes();
    ASSERT_EQ(PlanFile, plan);
    Menu("CloseDBMenuChoice");
    Restart();
    ASSERT_NE(MainForm->RecentList[0], nullptr);
    // The recent entry shows the "&1 " accelerator prefix and the file name only, without its
    // folder.
    EXPECT_EQ(MainForm->RecentList[0]->text(), QStringLiteral("&1 Växthus år 2012.teu"));
    MainForm->RecentList[0]->trigger();
    ASSERT_EQ(PlanFile, plan) << Boxes();
    EXPECT_EQ(TimeAxisCount(), GlobSettings.AxisLength);

    const QString zip = File(QStringLiteral("Odling på Åkern/Växthus kopia.zip"));
    AnswerFileDialogs({zip});
    Menu("Backup");
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    // The message names the plan by its base name, without the extension, followed by the full zip
    // path.
    EXPECT_EQ(messages_->Last().text,
              QStringLiteral("Planen Växthus år 2012 har packats i filen ") + zip);
    QProcess list;
    list.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
    ASSERT_TRUE(list.waitForFinished());
    // The member names are decoded as UTF-8 and must keep their Swedish letters and spaces.
    EXPECT_EQ(QString::fromUtf8(list.readAllStandardOutput())
                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("Växthus år 2012.teu"),
                           QStringLiteral("Växthus år 2012.mdb")}));
    EXPECT_TRUE(MastData->ADOConn.isOpen());
}

TEST_F(EndToEndTest, PlanDeepInTheFoldersOpensFromTheRecentList)
{
    const QString folder =
        QStringLiteral("Dokument/Produktionsplanering/Plantskolan i Lund/Säsongen 2012");
    ASSERT_TRUE(QDir(Dir()).mkpath(folder));
    const QString plan = MenuNewPlan(folder + QStringLiteral("/Sommarblommor.teu"));
    // The assertion ensures the path really is longer than 80 characters, so the reopen checks
    // that long recent entries are kept whole.
    ASSERT_GT(plan.size(), 80);
    Menu("CloseDBMenuChoice");
    ASSERT_NE(MainForm->RecentList[0], nullptr);
    MainForm->RecentList[0]->trigger();
    EXPECT_EQ(PlanFile, plan);
    EXPECT_EQ(MainForm->LabelErr->text(), QString());
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
}

TEST_F(EndToEndTest, HouseInsertedOrEditedIsUndoneWhenThePlanCloses)
{
    const QString plan = MenuNewPlan(QStringLiteral("Ros.teu"));
    Menu("Odlingsytor1");
    // Each new house is inserted before the current one, so the four codes end up in reverse
    // order.
    for (const char *id : {"A", "B", "C", "D"})
        AddHouse(QString::fromLatin1(id), QStringLiteral("Hus ") + QLatin1String(id));
    // A template choosing house 3: inserting a house between asks first.
    ValWeekNY choice{};
    // A choice whose first entry is house 3 is stored in a crop's HVal, so inserting a house
    // before house 3 makes the program ask first.
    choice[0] = 3;
    MastData->ADOConn.execute(
        QStringLiteral("INSERT INTO Klt(Rnum, HGrupp, IDK, Namn) VALUES (1, '0', 'ROS', 'Rosor')"));
    MastData->ADOConn.execute(
        QStringLiteral("INSERT INTO Odl(HGrupp, IDK, IDP, HVal) VALUES ('0', 'ROS', 'P1', ?)"),
        {HouseChoiceText(choice)});
    // Sums up the houses as Nr followed by ID, in Nr order, plus the HVal text, so any change to
    // numbering, codes or the choice shows.
    auto stored = [] {
        return MastData->ADOConn
                   .queryValue(QStringLiteral("SELECT group_concat(Nr || ID, '') FROM (SELECT Nr, "
                                              "ID FROM Hus ORDER BY Nr)"))
                   .toString()
               + QStringLiteral(" ")
               + MastData->ADOConn.queryValue(QStringLiteral("SELECT HVal FROM Odl"))
                     .toString()
                     .trimmed();
    };
    const QString unchanged = stored();
    // Worked example: A, B, C, D each inserted before the current row gives 1 D, 2 C, 3 B, 4 A,
    // hence "1D2C3B4A", and HVal begins with 3.
    ASSERT_TRUE(unchanged.startsWith(QStringLiteral("1D2C3B4A 3 ")))
        << unchanged.toStdString() << " (the navigator inserts before the current house)";
    Dataset &hus = MastData->TbHus;
    // Each path leaves a different pending change. The loop checks that the No answer at close
    // drops every one of them.
    const struct Path {
        const char *name;
        std::function<void()> start;
    } paths[] = {
        {"inserting before house 3",
         [&] {
             ASSERT_TRUE(hus.Locate(QStringLiteral("Nr"), 3));
             // Yes answers the question about inserting before a house that a crop's choice refers
             // to.
             messages_->Answer(ModalResult::Yes);
             Ytor->DBNavigator1->Button(NavigateBtn::Insert)->click();
             ASSERT_EQ(hus.State(), DatasetState::Insert) << Boxes();
         }},
        {"editing house 2",
         [&] {
             ASSERT_TRUE(hus.Locate(QStringLiteral("Nr"), 2));
             Ytor->EditID->setFocus();
             Ytor->EditID->selectAll();
             QTest::keyClicks(Ytor->EditID, QStringLiteral("X"));
             // Types X into house 2's code field and moves it into the record without posting.
             ASSERT_TRUE(Ytor->EditID->UpdateRecord());
         }},
        {"inserting, then the refresh button refused for want of a code",
         [&] {
             ASSERT_TRUE(hus.Locate(QStringLiteral("Nr"), 3));
             messages_->Answer(ModalResult::Yes);
             Ytor->DBNavigator1->Button(NavigateBtn::Insert)->click();
             // Refresh is refused because the new row has no HusID. The row stays in Insert state
             // for the close to deal with.
             Ytor->DBNavigator1->BtnClick(NavigateBtn::Refresh);
             EXPECT_EQ(messages_->Last().text, QStringLiteral("HusID måste anges"));
             ASSERT_EQ(hus.State(), DatasetState::Insert);
         }},
    };
    for (const Path &path : paths) {
        // SCOPED_TRACE names the path in any failure inside this iteration.
        SCOPED_TRACE(path.name);
        Menu("Odlingsytor1");
        path.start();
        // The close asks about the pending change; No drops it.
        messages_->Answer(ModalResult::No);
        Menu("CloseDBMenuChoice");
        ASSERT_TRUE(PlanFile.isEmpty()) << Boxes();
        EXPECT_FALSE(Ytor->isVisible());
        MainForm->RecentList[0]->trigger();
        ASSERT_EQ(PlanFile, plan);
        EXPECT_EQ(stored(), unchanged);
        // The inserted-between flag must be clear after the close drops an insertion, so the next
        // path starts fresh.
        EXPECT_FALSE(HouseRules.HouseInsertedBetween);
    }

    // The program ended while a house is inserted between others: it asks
    // about the pending row; Cancel keeps the program running with the row,
    // No ends it, and the houses and their choices are as before.
    Menu("Odlingsytor1");
    // The first path is run again to leave a pending insertion before exiting.
    paths[0].start();
    const int boxes = messages_->Count();
    messages_->Answer(ModalResult::Cancel);
    Menu("FileExit");
    // Cancel on exit adds one box and keeps both the program and the row in Insert state.
    EXPECT_EQ(messages_->Count(), boxes + 1) << Boxes();
    EXPECT_TRUE(MainForm->isVisible());
    EXPECT_TRUE(Ytor->isVisible());
    EXPECT_EQ(hus.State(), DatasetState::Insert);
    messages_->Answer(ModalResult::No);
    Menu("FileExit");
    EXPECT_FALSE(MainForm->isVisible());
    // The forms are destroyed after exit and rebuilt by Restart. The flag is already clear before
    // that.
    DestroyForms();
    EXPECT_FALSE(HouseRules.HouseInsertedBetween);
    Restart();
    MainForm->RecentList[0]->trigger();
    ASSERT_EQ(PlanFile, plan);
    EXPECT_EQ(stored(), unchanged);
    // Two boxes more than before: the two exit questions. Reopening the plan adds none.
    EXPECT_EQ(messages_->Count(), boxes + 2) << Boxes();
}

// The main road's end: a plan with a crop and a batch, its gross margins
// written as a CSV file through the save dialog and printed per batch to
// the preview.
TEST_F(EndToEndTest, GrossMarginReportsGoToACsvFileAndToThePreview)
{
    MenuNewPlan(QStringLiteral("Ros.teu"));
    ASSERT_EQ(messages_->Count(), 0) << Boxes();
    // The returned index is the batch's start in TimeAxis. It places the batch row at that period,
    // linked to the batch through its Recnum.
    const int start = AddCropWithBatch();
    Connection &db = MastData->ADOConn;
    const int batch = db.queryValue(QStringLiteral("SELECT Recnum FROM Omg")).toInt();
    db.execute(QStringLiteral("INSERT INTO OmgRad (HGrupp, IDK, OmgRnum, OmgNr, RadNr, TmSTPkt) "
                              "VALUES ('0', 'ROS', ?, 1, 1, ?)"),
               {batch, TimeAxis[start].TmSW});

    // No houses yet: the margins are worked out on the plan's mean house.
    ClearCalcFlag(3);
    // The flag change is written to the header file before the report command runs.
    WritePlanHeader();

    const QString csv = File(QStringLiteral("marginaler.csv"));
    AnswerFileDialogs({csv});
    Menu("Bidragskalkylperodlatantal1");
    // Two dialogs in total: the New plan dialog and the CSV save dialog, which is checked below.
    ASSERT_EQ(FileDialogsShown().size(), 2u);
    const FileDialogRequest &request = FileDialogsShown().back();
    EXPECT_EQ(request.title, QStringLiteral("Skriv csv-fil för överföring till Excel"));
    // The suggested file name begins with TBperAntal_ followed by the plan's base name.
    EXPECT_TRUE(
        QFileInfo(request.fileName).fileName().startsWith(QStringLiteral("TBperAntal_Ros_")))
        << request.fileName.toStdString();
    // The file is read as Latin-1 and split on CRLF. The third of its three lines is the crop ROS
    // with batch V10.
    const QStringList lines =
        QString::fromLatin1(FileBytes(csv)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << Boxes();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("ROS;V10; ;2000;"))) << lines[2].toStdString();
    // After writing, the status line is left holding a single space.
    EXPECT_EQ(MainForm->StatusLine->currentMessage(), QStringLiteral(" "));

    Menu("Bidrkalkomg1");
    // The per-batch report goes to the preview engine: four pages, with the batch code shown on
    // the first.
    ASSERT_TRUE(Utskrifter->VPEngine1.IsOpen()) << Boxes();
    const PrintDocument &doc = *Utskrifter->VPEngine1.Document();
    EXPECT_EQ(doc.pages.size(), 4u);
    bool batchShown = false;
    for (const PrintObject &o : doc.pages[0].objects)
        batchShown = batchShown || o.text == QStringLiteral("V10");
    EXPECT_TRUE(batchShown);
    Utskrifter->VPEngine1.CloseDoc();
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
}

} // namespace
} // namespace brumeo::test

namespace brumeo::test {
namespace {

// Makes Window the active window, where the keys go.
void Activate(QWidget &Window)
{
    Window.activateWindow();
    QApplication::setActiveWindow(&Window);
    // Waits up to 2000 ms for the window to become active, because later key clicks go to the
    // focus widget.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Window, 2000));
}

// Every window a new user meets fits a 1280 x 1024 screen: what it asks for
// and where it stands.
void ExpectFitsTheScreen(QWidget &window)
{
    // A 1280 x 1024 screen at the origin. The window's minimum size hint must fit in it, and its
    // frame must lie wholly inside.
    const QRect screen(0, 0, 1280, 1024);
    SCOPED_TRACE(window.objectName().toStdString() + " " + window.windowTitle().toStdString());
    EXPECT_LE(window.minimumSizeHint().width(), screen.width());
    EXPECT_LE(window.minimumSizeHint().height(), screen.height());
    EXPECT_TRUE(screen.contains(window.frameGeometry()))
        << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
        << window.frameGeometry().width() << "x" << window.frameGeometry().height();
}

// The first hour of a grower who has just installed the program, on
// 12 December 2026: a plan for the coming year, the firm's name, three houses
// typed into the grid, a lane chosen from the drop-down, and the plan opened
// again.
TEST_F(EndToEndTest, FirstHourOfANewUser)
{
    // The clock stays fixed for the whole test, so the dates of the new plan are predictable.
    FixedClockGuard clock(QDate(2026, 12, 12));
    // A first start on this day: no settings file yet.
    QFile::remove(File(QString::fromLatin1(kGlobIniFileName)));
    // The settings file is removed before Restart, so this start runs with no saved settings.
    Restart();
    const QString plan = MenuNewPlan(QStringLiteral("Plan2027.teu"));
    ASSERT_EQ(messages_->Count(), 0) << Boxes();
    // On 2026-12-12, the axis begins at 2025-001 and the plan start is 2026-001.
    EXPECT_EQ(
        MastData->ADOConn.queryValue(QStringLiteral("SELECT MIN(TmSW) FROM TidAxel")).toString(),
        QStringLiteral("2025-001"));
    EXPECT_EQ(PeriodCodeToText(Gnd.PlanStart), QStringLiteral("2026-001"));
    // The menu bar shows all its menus.
    MainForm->show();
    // The menu bar's preferred width fits within the main window, so all its menus can show.
    EXPECT_LE(MainForm->menuBar()->sizeHint().width(), MainForm->width());
    ExpectFitsTheScreen(*MainForm);
    // A plain plan has no house groups to choose, new or opened.
    EXPECT_FALSE(MainForm->MenuItem(QStringLiteral("Husgrupper1"))->isVisible());

    // The firm's name typed into the empty field, and line production.
    Menu("Grunddata1");
    ExpectFitsTheScreen(*SettingsForm);
    // On a first start, the firm name field is empty.
    EXPECT_EQ(SettingsForm->Edit10->text(), QString());
    Activate(*SettingsForm);
    SettingsForm->Edit10->setFocus();
    TypeText(QStringLiteral("Växthuset Åkerö"));
    SettingsForm->CheckBox1->setChecked(true);
    EXPECT_TRUE(SettingsForm->close());
    // shown() gives the stored name as text. The Swedish letters typed in must come back
    // unchanged.
    EXPECT_EQ(ReadPlanHeaderFile(plan).Foretagsnamn.shown(), QStringLiteral("Växthuset Åkerö"));

    // Three houses appended with the Down key, each code and name typed into
    // the grid; a name longer than the column is refused with a message, the
    // cell shows what it held, and a shorter one is typed.
    Menu("Odlingsytor1");
    ExpectFitsTheScreen(*Ytor);
    DbGrid &grid = *Ytor->DBGrid1;
    Activate(*Ytor);
    grid.setFocus();
    // The third name has twelve characters, over the eight-character limit. It is refused when the
    // row is committed.
    const QStringList houses[] = {{"A", "Norra"}, {"B", "Sodra"}, {"C", "Vaxthus12345"}};
    for (const QStringList &house : houses) {
        // Down from the last row appends a new one. The focus must still be in the grid, or the
        // typing would land elsewhere.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        ASSERT_TRUE(grid.hasFocus() || grid.isAncestorOf(QApplication::focusWidget()))
            << house[0].toStdString();
        grid.SetSelectedIndex(grid.ColumnOf(QStringLiteral("ID")));
        TypeText(house[0]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        TypeText(house[1]);
    }
    // Return commits the third row, and its long name is refused with exactly one box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(messages_->Last().text, QStringLiteral("Namn får vara högst 8 tecken lång."));
    messages_->Clear();
    // The cell still holds the refused name. "Vaxthus1", exactly eight characters, replaces it and
    // passes.
    TypeText(QStringLiteral("Vaxthus1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Closing with the pending row stored asks one question, which is the only box counted since
    // the clear.
    EXPECT_TRUE(CloseStoring(*Ytor));
    EXPECT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(MastData->ADOConn
                  .queryValue(QStringLiteral("SELECT group_concat(ID || ':' || Namn, ' ') FROM "
                                             "(SELECT ID, Namn FROM Hus ORDER BY Nr)"))
                  .toString(),
              QStringLiteral("A:Norra B:Sodra C:Vaxthus1"));

    // Opened again as a line-production plan: a lane made and chosen from
    // the drop-down list.
    Menu("CloseDBMenuChoice");
    // An empty LabelMDB shows that the database name was cleared with the close.
    EXPECT_EQ(MainForm->LabelMDB->text(), QString());
    MainForm->RecentList[0]->trigger();
    ASSERT_EQ(PlanFile, plan);
    Menu("Husgrupper1");
    THusGruppForm &f = *HusGruppForm;
    ASSERT_TRUE(f.isVisible());
    ExpectFitsTheScreen(f);
    EXPECT_EQ(f.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("Grupp"));
    ASSERT_TRUE(f.Navigator->BtnClick(NavigateBtn::Insert));
    QTest::keyClicks(f.DBEdit1, "7");
    ASSERT_TRUE(f.DBEdit1->UpdateRecord());
    f.DBGrid1Enter();
    ASSERT_TRUE(f.Navigator->BtnClick(NavigateBtn::Insert));
    f.HouseLookup->setCurrentIndex(f.HouseLookup->findText(QStringLiteral("A")));
    emit f.HouseLookup->activated(f.HouseLookup->currentIndex());
    ASSERT_TRUE(f.Navigator->BtnClick(NavigateBtn::Post));
    f.DBGrid1Exit();
    Activate(f);
    f.ComboBox1->setFocus();
    // The lane is picked as a user would, by opening the popup and pressing Return on its list
    // view.
    f.ComboBox1->showPopup();
    QAbstractItemView *list = f.ComboBox1->view();
    const int row = f.ComboBox1->findText(QStringLiteral("7"));
    ASSERT_GE(row, 0);
    list->setCurrentIndex(list->model()->index(row, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(f.ComboBox1->currentText(), QStringLiteral("7"));
    // Moving focus to DBEdit2 leaves the box, and its exit handler stores lane 7 as AktHusGrupp.
    f.DBEdit2->setFocus(); // leaving the box sets the group
    EXPECT_EQ(Gnd.AktHusGrupp.str().trimmed(), QStringLiteral("7"));
    EXPECT_TRUE(f.close());

    Menu("CloseDBMenuChoice");
    MainForm->RecentList[0]->trigger();
    EXPECT_TRUE(MainForm->windowTitle().contains(QStringLiteral("Bana 7")))
        << MainForm->windowTitle().toStdString();
    // After reopening, the house-group item is visible because the plan is now line production.
    EXPECT_TRUE(MainForm->MenuItem(QStringLiteral("Husgrupper1"))->isVisible());

    // The time axis and the About box.
    Menu("Tidsaxel1");
    ExpectFitsTheScreen(*TidForm);
    // The time axis window is at least 600 pixels wide.
    EXPECT_GE(TidForm->width(), 600);
    EXPECT_TRUE(TidForm->close());
    MainForm->HelpAbout();
    ExpectFitsTheScreen(*AboutForm);
    // The About box is centred on the main window, within 40 pixels measured as Manhattan
    // distance.
    EXPECT_LE((AboutForm->frameGeometry().center() - MainForm->frameGeometry().center())
                  .manhattanLength(),
              40);
    AboutForm->hide();
    EXPECT_EQ(messages_->Count(), 1) << Boxes(); // the houses window's question alone
}

} // namespace
} // namespace brumeo::test

namespace brumeo::test {
namespace {

// Line production switched on in a new plan: the lanes are there at once,
// a lane made in Banor is taken with the house still being chosen, and the
// main window keeps the lane in its buttons and caption through the loads
// that other commands run.
TEST_F(EndToEndTest, LanesAppearWhenLineProductionIsSavedAndStayThroughReloads)
{
    const QString plan = MenuNewPlan(QStringLiteral("Linje.teu"));
    Menu("Odlingsytor1");
    // The house is added before line production is switched on, so the lane has a house to take
    // later.
    AddHouse(QStringLiteral("L1"), QStringLiteral("Ranna"));
    EXPECT_TRUE(Ytor->close());
    QAction *lanes = MainForm->MenuItem(QStringLiteral("Husgrupper1"));
    EXPECT_FALSE(lanes->isVisible());
    EXPECT_FALSE(MainForm->Button11->isVisibleTo(MainForm));

    Menu("Grunddata1");
    SettingsForm->CheckBox1->setChecked(true);
    EXPECT_TRUE(SettingsForm->close());
    // Closing the settings window with line production on shows the lane items at once, without
    // reopening the plan.
    EXPECT_TRUE(lanes->isVisible());
    EXPECT_EQ(lanes->text(), QStringLiteral("Banor"));
    EXPECT_TRUE(MainForm->MenuItem(QStringLiteral("Marvoslistor1"))->isVisible());
    EXPECT_TRUE(MainForm->Button11->isVisibleTo(MainForm));
    EXPECT_EQ(MainForm->Button11->text(), QStringLiteral("Bana"));
    // Button14 stays hidden until a lane is chosen.
    EXPECT_FALSE(MainForm->Button14->isVisibleTo(MainForm)) << "no lane chosen yet";
    // The house fields that make a house of a lane its gutter house or its
    // nursery, which the lane messages speak of.
    Menu("Odlingsytor1");
    // The houses window now shows MarvoGroup, and the BK field's tooltip mentions "barnkammare".
    EXPECT_FALSE(Ytor->MarvoGroup->isHidden());
    EXPECT_TRUE(Ytor->EditBrickorIBK->toolTip().contains(QStringLiteral("barnkammare")));
    EXPECT_TRUE(Ytor->close());

    // Lane 01 with house L1 chosen but not posted, then OK.
    MainForm->Button11->click();
    THusGruppForm &f = *HusGruppForm;
    ASSERT_TRUE(f.isVisible());
    // Every button that would show needs a caption or an icon.
    for (QPushButton *b : f.findChildren<QPushButton *>())
        EXPECT_TRUE(!b->isVisibleTo(&f) || !b->text().isEmpty() || !b->icon().isNull())
            << "a shown button without a caption: " << b->objectName().toStdString();
    ASSERT_TRUE(f.Navigator->BtnClick(NavigateBtn::Insert));
    QTest::keyClicks(f.DBEdit1, "01");
    ASSERT_TRUE(f.DBEdit1->UpdateRecord());
    f.DBGrid1Enter();
    ASSERT_TRUE(f.Navigator->BtnClick(NavigateBtn::Insert));
    f.HouseLookup->setCurrentIndex(f.HouseLookup->findText(QStringLiteral("L1")));
    // House L1 is picked in the lookup but not posted. Button1's OK takes the unposted choice, as
    // the single HusGHus row shows.
    emit f.HouseLookup->activated(f.HouseLookup->currentIndex());
    f.DBGrid1Exit();
    f.ComboBox1Enter();
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(QStringLiteral("01")));
    f.ComboBox1Exit();
    f.Button1->click();
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
    EXPECT_FALSE(f.isVisible());
    // Rows takes the table name with a WHERE clause appended, counting only the lane 01 rows.
    EXPECT_EQ(Rows(QStringLiteral("HusGHus WHERE HusGID='01'")), 1);
    EXPECT_EQ(ReadPlanHeaderFile(plan).AktHusGrupp.str().trimmed(), QStringLiteral("01"));
    // The caption must end with the lane and the plan's periods, and the five lane buttons must
    // show. A step name is traced on failure.
    const auto expectLane = [&](const char *step) {
        SCOPED_TRACE(step);
        EXPECT_TRUE(
            MainForm->windowTitle().endsWith(QStringLiteral("     Bana 01  2011-001 - 2011-052")))
            << MainForm->windowTitle().toStdString();
        for (QPushButton *b : {MainForm->Button11, MainForm->Button14, MainForm->Button7,
                               MainForm->Button15, MainForm->Button16})
            EXPECT_TRUE(b->isVisibleTo(MainForm)) << b->text().toStdString();
    };
    expectLane("after Banor's OK");

    // A lane without houses is refused where it is chosen and by OK:
    // nothing changes, nothing is loaded, the window stays with the house
    // choice to fill in.
    MainForm->Button11->click();
    // Lane 02 is created with no houses to test the refusals below.
    ASSERT_TRUE(f.Navigator->BtnClick(NavigateBtn::Insert));
    QTest::keyClicks(f.DBEdit1, "02");
    ASSERT_TRUE(f.DBEdit1->UpdateRecord());
    const QString captionBefore = MainForm->windowTitle();
    f.ComboBox1Enter();
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(QStringLiteral("02")));
    // Choosing 02 through the box is refused. The box returns to 01, and the caption is unchanged.
    f.ComboBox1Exit();
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(messages_->Last().text, QStringLiteral("Odlingsytor saknas i husgrupp 02"));
    EXPECT_EQ(f.ComboBox1->currentText(), QStringLiteral("01"));
    EXPECT_EQ(MainForm->windowTitle(), captionBefore);
    messages_->Clear();
    // 02 is set without the enter and exit handlers, so OK refuses it. The window stays, and the
    // current group record is 02.
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(QStringLiteral("02")));
    f.Button1->click();
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(messages_->Last().text, QStringLiteral("Odlingsytor saknas i husgrupp 02"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(MastData->TbHusGr.FieldByName(QStringLiteral("ID")).AsString().trimmed(),
              QStringLiteral("02"));
    EXPECT_EQ(MainForm->windowTitle(), captionBefore);
    messages_->Clear();
    f.ComboBox1Enter();
    // Going back to 01 through the handlers, then OK, closes the window with the lane as before.
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(QStringLiteral("01")));
    f.ComboBox1Exit();
    f.Button1->click();
    EXPECT_FALSE(f.isVisible());
    expectLane("back on lane 01");

    // The full load of area planning and LP optimisation keeps the lane
    // with the plan's periods.
    MastData->Loader().ReadAccessData();
    // A full reload through the loader keeps the lane caption and buttons, with no box shown.
    expectLane("after a full load");
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
}

} // namespace
} // namespace brumeo::test
