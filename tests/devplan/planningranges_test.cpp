// The buttons and dialogs of the planning form's development-time tools
// and range updates, pressed as a grower does.
#include "tests/devplan/laneplan_fixture.h"

#include "core/planfile/installfile.h"
#include "devplan/devkultform.h"
#include "devplan/omgrangeforms.h"
#include "devplan/rules/devplanrules.h"
#include "devplan/utvcopyform.h"
#include "devplan/utvtiddelform.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/popupmenu.h"
#include "tests/crops/dialogtest.h"
#include "tests/support/modalscript.h"
#include "tests/support/tempdir.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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

TEST_F(PlanningToolsTest, TheRowMenuSynchronisesTheBatchesOfTheRowsWeek)
{
    const int batch = AddBatch(100, 150, 1); // ends Monday 2011-150, week 22
    AddDevRow(QStringLiteral("2011-22"), 63, 7, 21);
    ShowForm();
    ASSERT_TRUE(data->TbUtvTidRad.Locate(QStringLiteral("TmSTPkt"), QStringLiteral("2011-22")));
    auto *menu = form->findChild<PopupMenu *>(QStringLiteral("PopupUtvecklingstid"));
    ASSERT_NE(menu, nullptr);
    QAction *sync = nullptr;
    for (QAction *a : menu->actions())
        if (a->text() == QStringLiteral("Synkronisera med omgångar"))
            sync = a;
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

} // namespace
} // namespace brumeo::test
