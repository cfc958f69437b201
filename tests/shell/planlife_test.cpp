#include "core/db/batchtimeguard.h"
#include "core/db/maindatamodule.h"
#include "core/model/calcstate.h"
#include "core/model/housechoice.h"
#include "core/model/planloader.h"
#include "core/planfile/fileerror.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/climatefiles.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "devplan/data/devdatamodule.h"
#include "economy/budform.h"
#include "economy/calc/gmcalc.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/silentabort.h"
#include "platform/files/sidefile.h"
#include "platform/files/simulatedfulldisk.h"
#include "platform/files/writefailure.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/waitcursor.h"
#include "shell/aboutform.h"
#include "shell/calcheadingsform.h"
#include "shell/mainform.h"
#include "shell/materialgroupform.h"
#include "shell/planfiles.h"
#include "shell/planlock.h"
#include "shell/settingsform.h"
#include "shell/startup.h"
#include "shell/systform.h"
#include "shell/timeaxisdeletionform.h"
#include "shell/timeaxisform.h"
#include "shell/workstepform.h"
#include "tests/shell/killedrun.h"
#include "tests/shell/shellfixture.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/modalscript.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <map>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brumeo::test {
namespace {

class PlanLifeTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        StartProgram();
    }
    // Closes the open plan and opens Plan by File > Open, with the messages
    // shown before forgotten.
    void Reopen(const QString &Plan)
    {
        MainForm->CloseDBMenuChoiceClick();
        messages_->Clear();
        AnswerFileDialogs({Plan});
        MainForm->FileOpen();
    }
    // Opens Plan by File > Open in Swedish and in English: each time one
    // box, Refusal(english), and no plan open.
    void ExpectOpenRefused(const QString &Plan, const std::function<QString(bool)> &Refusal)
    {
        for (const bool english : {false, true}) {
            SCOPED_TRACE(english);
            GlobSettings.EngelskText = english;
            messages_->Clear();
            AnswerFileDialogs({Plan});
            MainForm->FileOpen();
            ASSERT_EQ(messages_->Count(), 1);
            EXPECT_EQ(messages_->Last().text, Refusal(english));
            EXPECT_TRUE(PlanFile.isEmpty());
            EXPECT_FALSE(PlanMenusUsable());
        }
        GlobSettings.EngelskText = false;
    }
    bool PlanMenusUsable() const
    {
        return MainForm->TopMenu(TMainForm::kForetagMenu)->menuAction()->isEnabled()
               && MainForm->MenuItem(QStringLiteral("CloseDBMenuChoice"))->isEnabled();
    }
    // Items that a shortcut could still reach inside the menus that are
    // disabled.
    static QStringList EnabledItemsOfDisabledMenus()
    {
        QStringList enabled;
        std::function<void(QMenu *)> collect = [&](QMenu *menu) {
            for (QAction *item : menu->actions()) {
                if (item->isEnabled() && !item->isSeparator())
                    enabled << item->objectName();
                if (item->menu())
                    collect(item->menu());
            }
        };
        for (int i = 0; i < TMainForm::kMenuCount; ++i)
            if (!MainForm->TopMenu(i)->menuAction()->isEnabled())
                collect(MainForm->TopMenu(i));
        return enabled;
    }
    int Rows(const QString &table) const
    {
        return MastData->ADOConn.queryValue(QStringLiteral("SELECT COUNT(*) FROM ") + table)
            .toInt();
    }
};

TEST_F(PlanLifeTest, NewPlanWithLongNameIsMadeFromTheTemplateAndLeftOpen)
{
    const QString chosen = File(QStringLiteral("Vaxthus_Norra_Sidan_2012_Ros.teu")); // 28 + ".teu"
    NewPlan(chosen);

    const QString base = File(QStringLiteral("Vaxthus_Norra_Sidan_"));
    EXPECT_EQ(PlanFile, base + QStringLiteral(".teu"));
    EXPECT_EQ(DbFile, base + QStringLiteral(".mdb"));
    EXPECT_TRUE(QFileInfo(PlanFile).isFile());
    EXPECT_TRUE(QFileInfo(DbFile).isFile());
    EXPECT_FALSE(QFileInfo::exists(chosen));
    EXPECT_EQ(QFileInfo(PlanFile).size(), kGndSize);

    EXPECT_TRUE(MastData->ADOConn.isOpen());
    EXPECT_TRUE(PlanMenusUsable());
    EXPECT_EQ(GlobSettings.RecentFiles[1].Path.str(), PlanFile);
    EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("Brumeo"));
    EXPECT_EQ(StatusText(), QString());
    EXPECT_GT(Rows(QStringLiteral("Kontoplan")), 0);
    EXPECT_GT(Rows(QStringLiteral("Utskrifter")), 0);
    EXPECT_GT(Rows(QStringLiteral("ArbMom")), 0);
    // The time axis of the global settings with the default climate file's
    // values, and budget rows over the budget period.
    EXPECT_EQ(Rows(QStringLiteral("TidAxel")), GlobSettings.AxisLength);
    EXPECT_EQ(
        MastData->ADOConn.queryValue(QStringLiteral("SELECT MIN(TmSW) FROM TidAxel")).toString(),
        GlobSettings.AxisStart.str());
    EXPECT_GT(MastData->ADOConn.queryValue(QStringLiteral("SELECT MAX(YtterTemp) FROM TidAxel"))
                  .toDouble(),
              10.0);
    EXPECT_GT(Rows(QStringLiteral("LikvBud")), 0);
    EXPECT_EQ(ReadPlanHeaderFile(PlanFile).Version.str(), QStringLiteral("3.20"));
}

TEST_F(PlanLifeTest, NewPlanBuildsItsTimeAxisFromTheGlobalSettings)
{
    GlobSettings.AxisStart = QStringLiteral("2010-050");
    GlobSettings.AxisLength = 500;
    Gnd.Latitud = Gnd.Longitud = 0; // as at the program's start
    NewPlan(File(QStringLiteral("Ros.teu")));

    EXPECT_EQ(Rows(QStringLiteral("TidAxel")), 500);
    QStringList first;
    Statement s =
        MastData->ADOConn.prepare(QStringLiteral("SELECT TmSW FROM TidAxel ORDER BY W LIMIT 4"));
    while (s.step())
        first << s.columnValue(0).toString();
    EXPECT_EQ(first, (QStringList{"2010-050", "2010-051", "2010-052", "2011-001"}));
    EXPECT_GT(Rows(QStringLiteral("LikvBud")), 0) << "budget rows over the budget period";
    // The plan lies where its climate file says: its sun times are that
    // place's, not the equator's.
    const GndType header = ReadPlanHeaderFile(PlanFile);
    EXPECT_NEAR(header.Latitud, 55.7, 1e-9);
    EXPECT_NEAR(header.Longitud, 13.2, 1e-9);
}

// Every date of a 53-week year after 2020 must find its ISO week on a new
// weekly axis: the days from 28 December 2026 to 3 January 2027 are week 53.
TEST_F(PlanLifeTest, NewWeeklyAxisHoldsWeek53OfLaterYears)
{
    GlobSettings.AxisStart = QStringLiteral("2025-001");
    GlobSettings.AxisLength = 680; // into 2038
    GlobSettings.NewPlanStart = QStringLiteral("2026-001");
    GlobSettings.PeriodsPerYear = 53;
    NewPlan(File(QStringLiteral("Ros.teu")));

    ASSERT_EQ(TimeAxisCount(), 680);
    const int week53 = PeriodTextToIndex(u"2026-053");
    ASSERT_GT(week53, 0);
    for (QDate day(2026, 12, 28); day <= QDate(2027, 1, 3); day = day.addDays(1))
        EXPECT_EQ(PeriodTextToIndex(DatePeriodText(day, 53)), week53)
            << day.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(NextAxisPeriodText(u"2026-052"), QStringLiteral("2026-053"));
    EXPECT_EQ(NextAxisPeriodText(u"2026-053"), QStringLiteral("2027-001"));
    for (const char16_t *text : {u"2032-053", u"2037-053"})
        EXPECT_GT(PeriodTextToIndex(text), 0);
    EXPECT_EQ(PeriodTextToIndex(u"2027-053"), 0);
}

// 2026 has an ISO week 53 (28 December to 3 January), which a climate file
// of 52 weeks lacks: a new plan over the new year still gets it as a week of
// 7 days with a climate (the mean of the file's weeks 52 and 1; LUND53
// holds its own), December of a month plan the mean of the file's weeks of
// December, and the days 29-31 December of a day plan the climate of that
// week. The shipped files by hand: LUND's week 52 has 1.7 °C, week 1 1.4,
// weeks 49-52 3.1, 2.4, 1.9 and 1.7; LUND53's week 53 1.5.
TEST_F(PlanLifeTest, NewPlansOverTheNewYearOf2026HaveAWholeWeek53)
{
    struct Case {
        const char *file;
        int perYear;
        const char *period;
        double temp, max, min, sun;
        int days;
    };
    const Case cases[] = {
        {"LUND", 53, "2026-053", 1.55, 3.65, -0.75, 2.7, 7},
        {"LUND", 53, "2026-052", 1.7, 3.8, -0.6, 2.6, 7},
        {"LUND", 12, "2026-012", (3.1 + 2.4 + 1.9 + 1.7) / 4, 0, 0, 0, 31},
        {"LUND", 366, "2026-363", 1.55, 3.65, -0.75, 2.7, 1},
        {"LUND", 366, "2026-365", 1.55, 3.65, -0.75, 2.7, 1},
        {"LUND53", 53, "2026-053", 1.5, 3.7, -0.8, 2.7, 7},
        {"LUND53", 12, "2026-012", (3.1 + 2.4 + 1.9 + 1.7 + 1.5) / 5, 0, 0, 0, 31},
        {"LUND53", 366, "2026-363", 1.5, 3.7, -0.8, 2.7, 1},
    };
    GlobSettings.AxisStart = QStringLiteral("2026-001");
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, %2 a year, %3")
                         .arg(QLatin1String(c.file))
                         .arg(c.perYear)
                         .arg(QLatin1String(c.period))
                         .toStdString());
        GlobSettings.Temperaturfil = QString::fromLatin1(c.file);
        GlobSettings.PeriodsPerYear = c.perYear;
        GlobSettings.AxisLength = c.perYear == 366 ? 500 : 120;
        GlobSettings.NewPlanStart = QString::fromLatin1(c.perYear == 366  ? "2026-300"
                                                        : c.perYear == 12 ? "2026-001"
                                                                          : "2026-040");
        NewPlan(File(QStringLiteral("Plan%1.teu").arg(++n)));
        Statement row = MastData->ADOConn.prepare(QStringLiteral(
            "SELECT YtterTemp, MedelMax, MedelMin, SolkWh, PerLgd FROM TidAxel WHERE TmSW=?"));
        row.bind({QString::fromLatin1(c.period)});
        ASSERT_TRUE(row.step());
        EXPECT_NEAR(row.columnDouble(0), c.temp, 1e-5);
        if (c.perYear != 12) {
            EXPECT_NEAR(row.columnDouble(1), c.max, 1e-5);
            EXPECT_NEAR(row.columnDouble(2), c.min, 1e-5);
            EXPECT_NEAR(row.columnDouble(3), c.sun, 1e-5);
        }
        EXPECT_EQ(row.columnInt(4), c.days);
        const int slot = PeriodTextToIndex(QString::fromLatin1(c.period));
        ASSERT_GT(slot, 0);
        EXPECT_EQ(TimeAxis[slot].PerLgd, c.days) << "as the calculations read it";
        MainForm->CloseDBMenuChoiceClick();
    }
}

// A batch standing over the new year of 2026 costs area time and heat in
// week 53 as in the weeks around it: 1000 m2 a thousand plants of a pot
// crop, 7 days a week.
TEST_F(PlanLifeTest, ABatchOverTheNewYearCostsAreaAndHeatInWeek53)
{
    GlobSettings.AxisStart = QStringLiteral("2026-001");
    GlobSettings.AxisLength = 120;
    GlobSettings.PeriodsPerYear = 53;
    GlobSettings.NewPlanStart = QStringLiteral("2026-040");
    NewPlan(File(QStringLiteral("Ros.teu")));
    Connection &db = MastData->ADOConn;
    db.execute(QStringLiteral("INSERT INTO Klt (HGrupp, IDK, Namn, KulturTyp, Rnum)"
                              " VALUES ('0', 'ROS', 'Rosor', 2, 1)"));
    db.execute(QStringLiteral("INSERT INTO ArbRad (HGrupp, IDK, RadNr, Yta, DagTemp, NatTemp)"
                              " VALUES ('0', 'ROS', 1, 10, 20, 18)"));
    db.execute(QStringLiteral("INSERT INTO Omg (HGrupp, IDK, ID, Rnum, Antal, Utfall, TmSStart,"
                              " TmSSlut, TmSUtv0, TmSUtv9) VALUES ('0', 'ROS', 'V51', 1, 2, 100,"
                              " '2026-051', '2027-002', '2026-051', '2027-002')"));
    const int batch = db.queryValue(QStringLiteral("SELECT Recnum FROM Omg")).toInt();
    db.execute(QStringLiteral("INSERT INTO OmgRad (HGrupp, IDK, OmgRnum, OmgNr, RadNr, TmSTPkt)"
                              " VALUES ('0', 'ROS', ?, 1, 1, '2026-051')"),
               {batch});
    // No houses: the margins are worked out on the plan's mean house, which
    // loses heat.
    ClearCalcFlag(kAreaPlanDone);
    Gnd.MedelVarmefaktor = 6;
    Gnd.MantelBotten = 1.5;
    WritePlanHeader();
    DataModule3->ReadAccessData();
    bool tidOK = false, prisOK = false, skordOK = false;
    TGMCalc1(MastData->Calc()).CalcOne(1, false, tidOK, prisOK, skordOK);
    ASSERT_TRUE(tidOK);
    const GMResultType &g = MastData->Calc().GMResult;
    const int first = PeriodTextToIndex(u"2026-051");
    QStringList weeks;
    for (int k = 0; k <= 4; ++k) {
        const QString week = TimeAxis[first + k].TmSW;
        weeks << week;
        SCOPED_TRACE(week.toStdString());
        EXPECT_DOUBLE_EQ(g.SerYtTid[k], 7 * 1000.0);
        EXPECT_GT(g.SerBransle[k], 0);
    }
    EXPECT_EQ(weeks, QStringList({"2026-051", "2026-052", "2026-053", "2027-001", "2027-002"}));
    // Between its neighbours' heat, by their temperatures.
    EXPECT_GT(g.SerBransle[2], std::min(g.SerBransle[1], g.SerBransle[3]) * 0.9);
    EXPECT_LT(g.SerBransle[2], std::max(g.SerBransle[1], g.SerBransle[3]) * 1.1);
    EXPECT_DOUBLE_EQ(CurrentBatch.ArealSummaN, 5 * 7 * 1000.0);
}

// A week plan made before week 53 had days of its own stores 2026-053 with
// 0 days (and, from a climate file of 52 weeks, no climate). Opened, it is
// mended once: 7 days, and a climate of 0 the mean of its neighbours on the
// axis (3 and 1 degrees here, not the file's 1.55), else of the file; a
// climate of its own is kept. Month and day plans, where 0 days or 0
// degrees may be what the grower means, are left as they are.
TEST_F(PlanLifeTest, AnOlderWeekPlansEmptyWeek53IsMendedOnceOnOpen)
{
    struct Case {
        const char *name;
        int perYear;
        const char *axisStart;
        const char *planStart;
        const char *row;     // the stored row made old-style
        const char *setting; // SET clause of the old-style row
        const char *cut;     // rows of the axis gone, or none
        bool mended;
        double temp;
        int days;
    };
    const char *zeroWeek = "PerLgd = 0, YtterTemp = 0, MedelMax = 0, MedelMin = 0, SolkWh = 0";
    const Case cases[] = {
        {"neighbours on the axis", 53, "2026-001", "2026-040", "2026-053", zeroWeek, "", true, 2.0,
         7},
        {"no week 1 after it", 53, "2025-001", "2025-040", "2026-053", zeroWeek, "2026-053", true,
         1.55, 7},
        {"a climate of its own", 53, "2026-001", "2026-040", "2026-053", "PerLgd = 0", "", true,
         1.55, 7},
        {"a day plan's day 53", 366, "2026-001", "2026-040", "2026-053", zeroWeek, "", false, 0, 0},
        {"a month plan", 12, "2026-001", "2026-001", "2026-012", zeroWeek, "", false, 0, 0},
    };
    GlobSettings.Temperaturfil = QStringLiteral("LUND");
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GlobSettings.PeriodsPerYear = c.perYear;
        GlobSettings.AxisStart = QString::fromLatin1(c.axisStart);
        GlobSettings.AxisLength = c.perYear == 366 ? 500 : c.perYear == 12 ? 40 : 120;
        GlobSettings.NewPlanStart = QString::fromLatin1(c.planStart);
        messages_->Clear();
        const QString plan = NewPlan(File(QStringLiteral("Old%1.teu").arg(++n)));
        const QString row = QString::fromLatin1(c.row);
        {
            Connection &db = MastData->ADOConn;
            db.execute(QStringLiteral("UPDATE TidAxel SET %1 WHERE TmSW = ?")
                           .arg(QLatin1String(c.setting)),
                       {row});
            db.execute(QStringLiteral("UPDATE TidAxel SET YtterTemp = 3 WHERE TmSW = '2026-052'"));
            db.execute(QStringLiteral("UPDATE TidAxel SET YtterTemp = 1 WHERE TmSW = '2027-001'"));
            if (*c.cut)
                db.execute(QStringLiteral("DELETE FROM TidAxel WHERE TmSW > ?"),
                           {QString::fromLatin1(c.cut)});
        }
        const auto stored = [&] {
            Statement s = MastData->ADOConn.prepare(
                QStringLiteral("SELECT PerLgd, YtterTemp FROM TidAxel WHERE TmSW = ?"));
            s.bind({row});
            EXPECT_TRUE(s.step());
            return std::pair<int, double>(int(s.columnInt(0)), s.columnDouble(1));
        };
        const auto reopen = [&] {
            Reopen(plan);
            EXPECT_EQ(PlanFile, plan);
        };
        // The week each message about a mended week names (a plan whose
        // axis ends early is also told to lengthen it).
        const auto mendsTold = [&] {
            QStringList weeks;
            for (const MessageRequest &box : messages_->Shown())
                if (box.text.contains(QStringLiteral(" med 0 dagar")))
                    weeks << box.text.section(QStringLiteral("vecka "), 1).left(8);
            return weeks;
        };
        const auto before = stored();
        reopen();
        const int slot = PeriodTextToIndex(row);
        ASSERT_GT(slot, 0);
        if (c.mended) {
            EXPECT_EQ(mendsTold(), QStringList{row});
            EXPECT_EQ(stored().first, c.days);
            EXPECT_NEAR(stored().second, c.temp, 1e-5);
            EXPECT_EQ(TimeAxis[slot].PerLgd, c.days) << "as the calculations read it";
            EXPECT_TRUE(ReadPlanHeaderFile(plan).CalcFlags.contains(kBudgetMatrixDue));
        } else {
            EXPECT_EQ(mendsTold(), QStringList());
            EXPECT_EQ(stored(), before);
        }
        // Opened again, nothing is left to mend or to tell.
        reopen();
        EXPECT_EQ(mendsTold(), QStringList());
        MainForm->CloseDBMenuChoiceClick();
    }
}

// A new plan of the installed settings (weeks; the axis from 2025-001, the
// plan from 2026-001, the budget from 2025-027, half a longest crop before
// it) whose time axis is cut up to 2025-052 in the time-axis window: the
// budget start moves with the axis to its first period, 2026-001, and the
// grower is told; Budget > Budget > "Beräkna" then finds every budget
// period on the axis, and the plan opened again agrees. A plan an earlier
// version cut the same way is mended as it is opened.
TEST_F(PlanLifeTest, TheBudgetStartFollowsACutOfTheTimeAxis)
{
    GlobSettings.AxisStart = QStringLiteral("2025-001");
    GlobSettings.NewPlanStart = QStringLiteral("2026-001");
    const QString moved = QStringLiteral(
        "Budgeten började 2025-027, före tidsaxelns början, och börjar nu 2026-001. Beräkna "
        "budgeten på nytt (Budget > Budget > Beräkna).");
    for (const bool inWindow : {true, false}) {
        SCOPED_TRACE(inWindow ? "cut in the window" : "cut by an earlier version");
        messages_->Clear();
        const QString plan =
            NewPlan(File(inWindow ? QStringLiteral("Cut.teu") : QStringLiteral("OldCut.teu")));
        ASSERT_EQ(PeriodCodeToText(Gnd.BudStart), QStringLiteral("2025-027"));
        if (inWindow) {
            MainForm->MenuItem(QStringLiteral("Tidsaxel1"))->trigger();
            ASSERT_TRUE(TidForm->isVisible());
            ModalScript script;
            script.Then([](Dialog &d) {
                static_cast<TTidDelForm &>(d).ComboBox1->setEditText(QStringLiteral("2025-052"));
                d.PressButton(ModalResult::Ok);
            });
            messages_->Answer(ModalResult::Yes);
            TidForm->ButtonDelClick();
            ASSERT_EQ(messages_->Count(), 2) << "the question and the budget start moved";
            EXPECT_EQ(messages_->Last().text, moved);
        } else {
            MastData->ADOConn.execute(
                QStringLiteral("DELETE FROM TidAxel WHERE TmSW <= '2025-052'"));
            Reopen(plan);
            int told = 0;
            for (const MessageRequest &box : messages_->Shown())
                told += box.text == moved;
            EXPECT_EQ(told, 1);
        }
        const GndType stored = ReadPlanHeaderFile(plan);
        EXPECT_EQ(PeriodCodeToText(stored.BudStart), QStringLiteral("2026-001"));
        EXPECT_TRUE(stored.CalcFlags.contains(kBudgetMatrixDue));

        messages_->Clear();
        MainForm->MenuItem(QStringLiteral("Budget1"))->trigger();
        ASSERT_TRUE(BudForm->isVisible());
        BudForm->Button1->click();
        EXPECT_EQ(messages_->Count(), 0)
            << (messages_->Count() ? messages_->Last().text.toStdString() : "");
        BudForm->close();
        if (inWindow)
            TidForm->close();
        EXPECT_EQ(messages_->Count(), 0);

        Reopen(plan);
        EXPECT_EQ(messages_->Count(), 0);
        EXPECT_EQ(PeriodCodeToText(Gnd.BudStart), QStringLiteral("2026-001"));
        MainForm->MenuItem(QStringLiteral("Budget1"))->trigger();
        BudForm->Button1->click();
        EXPECT_EQ(messages_->Count(), 0);
        BudForm->close();
        MainForm->CloseDBMenuChoiceClick();
    }
}

// A month or day plan made before week 53 had a climate of its own, from
// the climate file of 52 weeks: December the mean of five weeks, one of
// them the file's empty end row (4/5 of its temperatures and sun), the
// last days of 2026 (in climate week 53) 0 degrees and no sun. Opened, it
// gets the climate new plans get, told once and written once, with the
// budget marked out of date; a climate of its own (a real 0 degrees on
// another day, a December typed) is left.
TEST_F(PlanLifeTest, AnOlderMonthOrDayPlansYearEndIsMendedOnceOnOpen)
{
    struct Case {
        const char *name;
        int perYear;
        const char *planStart;
        const char *setting; // makes the rows old-style
        const char *rows;    // the rows it touches
        bool mended;
    };
    const char *zero = "YtterTemp = 0, MedelMax = 0, MedelMin = 0, SolkWh = 0";
    const char *fifths =
        "YtterTemp = YtterTemp * 0.8, MedelMax = MedelMax * 0.8, MedelMin = MedelMin * 0.8,"
        " SolkWh = SolkWh * 0.8";
    const Case cases[] = {
        {"a month plan's December", 12, "2026-001", fifths, "W % 65536 = 12", true},
        {"a December typed", 12, "2026-001", "YtterTemp = 0.5", "W % 65536 = 12", false},
        {"a day plan's last days", 366, "2026-300", zero,
         "TmSW >= '2026-363' AND TmSW <= '2026-365'", true},
        {"a real 0 degrees before them", 366, "2026-300", zero, "TmSW = '2026-362'", false},
    };
    GlobSettings.Temperaturfil = QStringLiteral("LUND");
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GlobSettings.PeriodsPerYear = c.perYear;
        GlobSettings.AxisStart = QString::fromLatin1(c.planStart);
        GlobSettings.AxisLength = c.perYear == 366 ? 200 : 30;
        GlobSettings.NewPlanStart = QString::fromLatin1(c.planStart);
        const QString plan = NewPlan(File(QStringLiteral("Year%1.teu").arg(++n)));
        const QString where = QString::fromLatin1(c.rows);
        const auto climate = [&] {
            QStringList values;
            Statement s = MastData->ADOConn.prepare(
                QStringLiteral("SELECT TmSW, YtterTemp, MedelMax, MedelMin, SolkWh FROM TidAxel"
                               " WHERE %1 ORDER BY W")
                    .arg(where));
            while (s.step())
                values << QStringLiteral("%1 %2 %3 %4 %5")
                              .arg(s.columnText(0))
                              .arg(s.columnDouble(1), 0, 'f', 3)
                              .arg(s.columnDouble(2), 0, 'f', 3)
                              .arg(s.columnDouble(3), 0, 'f', 3)
                              .arg(s.columnDouble(4), 0, 'f', 3);
            return values;
        };
        const QStringList asNew = climate();
        ASSERT_FALSE(asNew.isEmpty());
        MastData->ADOConn.execute(
            QStringLiteral("UPDATE TidAxel SET %1 WHERE %2").arg(QLatin1String(c.setting), where));
        const QStringList asOld = climate();
        ASSERT_NE(asOld, asNew);
        const auto reopen = [&] {
            Reopen(plan);
            EXPECT_EQ(PlanFile, plan);
        };
        const auto told = [&] {
            QStringList periods;
            for (const MessageRequest &box : messages_->Shown())
                if (box.text.contains(QStringLiteral("när klimatfilen saknade vecka 53")))
                    periods << box.text.section(QStringLiteral("hade i "), 1)
                                   .section(QStringLiteral(" det klimat"), 0, 0);
            return periods;
        };
        reopen();
        if (c.mended) {
            // Every period of the rows, named once.
            QStringList periods;
            for (const QString &row : asNew)
                periods << row.left(8);
            EXPECT_EQ(told(), QStringList{periods.join(QStringLiteral(", "))});
            EXPECT_EQ(climate(), asNew);
            EXPECT_TRUE(ReadPlanHeaderFile(plan).CalcFlags.contains(kBudgetMatrixDue));
            const int slot = PeriodTextToIndex(asNew.front().left(8));
            ASSERT_GT(slot, 0);
            EXPECT_NEAR(TimeAxis[slot].YtterTemp, asNew.front().section(u' ', 1, 1).toDouble(),
                        1e-3)
                << "as the calculations read it";
        } else {
            EXPECT_EQ(told(), QStringList());
            EXPECT_EQ(climate(), asOld);
        }
        // Opened again, nothing is left to mend or to tell.
        reopen();
        EXPECT_EQ(told(), QStringList());
        MainForm->CloseDBMenuChoiceClick();
    }
}

// Period texts that earlier versions stored as typed in price, rate and
// batch rows ("2026- 45", "2026-+40"), which they read as 2026-045 and
// 2026-040, are mended to those periods once, as the plan is opened, and
// told once. A text that would become the key of another price is refused
// naming it, with nothing written to either file.
TEST_F(PlanLifeTest, PeriodTextsOfEarlierVersionsAreMendedOnceOnOpen)
{
    GlobSettings.PeriodsPerYear = 53;
    GlobSettings.AxisStart = QStringLiteral("2026-001");
    GlobSettings.AxisLength = 120;
    GlobSettings.NewPlanStart = QStringLiteral("2026-040");
    const QString plan = NewPlan(File(QStringLiteral("Old.teu")));
    const QString database = File(QStringLiteral("Old.mdb"));
    MastData->ADOConn.executeScript(QStringLiteral(
        "INSERT INTO Produkter (ProduktKod) VALUES ('P');"
        "INSERT INTO Pris (ProduktKod, TmSPeriod) VALUES ('P', '2026- 45');"
        "INSERT INTO EAPris (TmSPeriod) VALUES ('2026-+40');"));
    const auto stored = [&](const char *sql) {
        return MastData->ADOConn.queryValue(QString::fromLatin1(sql)).toString();
    };
    Reopen(plan);
    ASSERT_EQ(PlanFile, plan);
    ASSERT_EQ(messages_->Count(), 1);
    EXPECT_EQ(messages_->Last().text,
              QStringLiteral("Planen hade periodtexter i en form som tidigare versioner av "
                             "programmet sparade och läste som perioder. De har nu periodernas "
                             "form, så att de läses som förut:\n"
                             "'2026-+40' i kolumnen TmSPeriod i tabellen EAPris är nu 2026-040\n"
                             "'2026- 45' i kolumnen TmSPeriod i tabellen Pris är nu 2026-045"));
    EXPECT_EQ(stored("SELECT TmSPeriod FROM Pris"), QStringLiteral("2026-045"));
    EXPECT_EQ(stored("SELECT TmSPeriod FROM EAPris WHERE TmSPeriod LIKE '2026-04%'"),
              QStringLiteral("2026-040"));
    Reopen(plan);
    EXPECT_EQ(PlanFile, plan);
    EXPECT_EQ(messages_->Count(), 0);

    // A second price of the period under an old text.
    MastData->ADOConn.execute(
        QStringLiteral("INSERT INTO Pris (ProduktKod, TmSPeriod) VALUES ('P', '2026-+45')"));
    MainForm->CloseDBMenuChoiceClick();
    const QByteArray header = FileBytes(plan);
    const QByteArray rows = FileBytes(database);
    messages_->Clear();
    AnswerFileDialogs({plan});
    MainForm->FileOpen();
    EXPECT_TRUE(PlanFile.isEmpty());
    ASSERT_EQ(messages_->Count(), 1);
    EXPECT_EQ(messages_->Last().text,
              QStringLiteral("%1: planens periodtexter av en äldre form kan inte rättas, och "
                             "planen öppnas inte: Periodtexten '2026-+45' i kolumnen TmSPeriod i "
                             "tabellen Pris är perioden 2026-045, men en annan rad med samma "
                             "nyckel har redan den perioden")
                  .arg(database));
    EXPECT_EQ(FileBytes(plan), header);
    EXPECT_EQ(FileBytes(database), rows);
}

// A plan another program wrote with two crops, house groups, products or
// house codes that the program takes for one key (Å, Ä and Ö have their
// case as A-Z do), or with a batch or a work row of a crop it lacks, is refused when
// opened, naming the table, the columns and the values, in both languages,
// with nothing written to either file.
TEST_F(PlanLifeTest, KeysTakenForOneAndRowsWithoutTheirCropAreRefusedWithNothingWritten)
{
    const struct {
        const char *name;
        const char *sql;
        const char *swedish;
        const char *english;
    } cases[] = {
        {"crops ÅROS and åros",
         "INSERT INTO Klt (Rnum, HGrupp, IDK, Namn) VALUES (1, '0', 'ÅROS', 'Ros');"
         "INSERT INTO Klt (Rnum, HGrupp, IDK, Namn) VALUES (2, '0', 'åros', 'Ros');",
         "värdena ('0', 'ÅROS') och ('0', 'åros') i kolumnerna HGrupp, IDK i tabellen Klt står på "
         "2 rader, och kolumnerna är tabellens nyckel (stora och små bokstäver och blanktecken "
         "runt om skiljer inte nycklar åt)",
         "the values ('0', 'ÅROS') and ('0', 'åros') in columns HGrupp, IDK of table Klt stand "
         "in 2 rows, and the columns are the table's key (capitals and small letters and blanks "
         "around do not tell keys apart)"},
        {"houses Ä1 and ä1",
         "INSERT INTO Hus (Nr, ID) SELECT IFNULL(MAX(Nr), 0) + 1, 'Ä1' FROM Hus;"
         "INSERT INTO Hus (Nr, ID) SELECT MAX(Nr) + 1, 'ä1' FROM Hus;",
         "värdena 'Ä1' och 'ä1' i kolumnen ID i tabellen Hus står på 2 rader, och kolumnen är "
         "husens kod (stora och små bokstäver och blanktecken runt om skiljer inte nycklar åt)",
         "the values 'Ä1' and 'ä1' in column ID of table Hus stand in 2 rows, and the column is "
         "the houses' code (capitals and small letters and blanks around do not tell keys "
         "apart)"},
        {"a batch of a crop not there",
         "PRAGMA foreign_keys = OFF;"
         "INSERT INTO Omg (Rnum, HGrupp, IDK, ID) VALUES (1, '0', 'TOMAT', 'TOMAT26041');",
         "värdena '0', 'TOMAT' i kolumnerna HGrupp, IDK i tabellen Omg (raden med Recnum 1) hör "
         "till en rad i tabellen Klt som inte finns",
         "the values '0', 'TOMAT' in columns HGrupp, IDK of table Omg (the row of Recnum 1) "
         "belong to a row of table Klt that is not there"},
        {"a work row of a crop not there",
         "PRAGMA foreign_keys = OFF;"
         "INSERT INTO ArbRad (HGrupp, IDK, RadNr) VALUES ('0', 'GURKA', 1);",
         "värdena '0', 'GURKA' i kolumnerna HGrupp, IDK i tabellen ArbRad (raden med Recnum 1) "
         "hör till en rad i tabellen Klt som inte finns",
         "the values '0', 'GURKA' in columns HGrupp, IDK of table ArbRad (the row of Recnum 1) "
         "belong to a row of table Klt that is not there"},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messages_->Clear();
        const QString plan = NewPlan(File(QStringLiteral("Foreign%1.teu").arg(++n)));
        const QString database = File(QStringLiteral("Foreign%1.mdb").arg(n));
        MainForm->CloseDBMenuChoiceClick();
        {
            Connection conn;
            conn.open(database);
            conn.executeScript(QString::fromUtf8(c.sql));
        }
        const QByteArray header = FileBytes(plan);
        const QByteArray rows = FileBytes(database);
        ExpectOpenRefused(plan, [&](bool english) {
            return (english ? QStringLiteral("The plan database %1 is not opened: %2.")
                            : QStringLiteral("Plandatabasen %1 öppnas inte: %2."))
                .arg(database, QString::fromUtf8(english ? c.english : c.swedish));
        });
        EXPECT_EQ(FileBytes(plan), header);
        EXPECT_EQ(FileBytes(database), rows);
    }
}

// A new plan of any kind gets an axis that reaches far enough beyond the
// plan for its first open to warn of nothing, however short the axis of
// the settings; the caption names the plan's last period, also when the
// axis has since been cut short of it.
TEST_F(PlanLifeTest, NewPlansOfEveryKindOpenWithoutAxisWarningAndWithTheirLastPeriod)
{
    const struct {
        int perYear;
        const char *axisStart;
        int axisLength;
        const char *planStart;
        int rows;         // the plan start's slot, 52 periods, the long margin
        const char *last; // 51 periods after the start
    } cases[] = {
        {12, "2025-001", 36, "2026-001", 13 + 52 + 23, "2030-004"},
        {366, "2025-001", 400, "2026-001", 366 + 52 + 100, "2026-052"},
        // Over the end of 2026, a year of 53 weeks.
        {53, "2025-001", 100, "2026-030", 82 + 52 + 100, "2027-028"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.perYear);
        GlobSettings.PeriodsPerYear = c.perYear;
        GlobSettings.AxisStart = QString::fromLatin1(c.axisStart);
        GlobSettings.AxisLength = static_cast<std::uint16_t>(c.axisLength);
        GlobSettings.NewPlanStart = QString::fromLatin1(c.planStart);
        const QString plan = NewPlan(File(QStringLiteral("Plan%1.teu").arg(c.perYear)));
        EXPECT_EQ(Rows(QStringLiteral("TidAxel")), c.rows);
        const QString caption = QStringLiteral("Brumeo - ") + plan + QStringLiteral("    ")
                                + QString::fromLatin1(c.planStart) + QStringLiteral(" - ")
                                + QString::fromLatin1(c.last);

        MainForm->CloseDBMenuChoiceClick();
        MainForm->RecentList[0]->trigger();
        EXPECT_EQ(messages_->Count(), 0)
            << (messages_->Count() ? messages_->Last().text.toStdString() : "");
        EXPECT_EQ(MainForm->windowTitle(), caption);

        // The axis cut off a few periods into the plan.
        MastData->ADOConn.execute(
            QStringLiteral("DELETE FROM TidAxel WHERE TmSW > ?"),
            {PeriodCodeToText(
                AxisPeriodAfter(ParsePeriodText(QString::fromLatin1(c.planStart)), 3, c.perYear))});
        MainForm->CloseDBMenuChoiceClick();
        MainForm->RecentList[0]->trigger();
        ASSERT_EQ(messages_->Count(), 1);
        EXPECT_EQ(messages_->Last().text, QStringLiteral("Tidsaxeln MÅSTE förlängas!"));
        EXPECT_EQ(MainForm->windowTitle(), caption);
        messages_->Clear();
        MainForm->CloseDBMenuChoiceClick();
    }
}

// A new plan is as long as the settings say, in its own periods, and its
// screen holds it: the plan settings then take a length up to the screen
// (365 days for a day plan, not the 80 of a week plan's screen). A length
// no plan can have gives a year of the plan's periods.
TEST_F(PlanLifeTest, NewPlansOfEachKindTakeTheLengthOfTheSettings)
{
    struct Case {
        int perYear;
        int setting;
        int screen, length, xScale;
        const char *typed; // "No of periods in plan" typed afterwards
    };
    const Case cases[] = {
        {53, 52, 80, 52, 4, "80"},      {53, 120, 120, 120, 3, "120"}, {12, 24, 24, 24, 4, "18"},
        {12, 1000, 18, 12, 4, "18"}, // a settings file holding more than a plan can have
        {366, 365, 405, 365, 1, "365"}, {366, 52, 405, 52, 4, "365"},
    };
    GlobSettings.NewPlanStart = QStringLiteral("2011-001");
    GlobSettings.AxisStart = QStringLiteral("2011-001");
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 a year, %2").arg(c.perYear).arg(c.setting).toStdString());
        GlobSettings.PeriodsPerYear = c.perYear;
        GlobSettings.AxisLength = c.perYear == 366 ? 800 : 300;
        GlobSettings.NewPlanLength = c.setting;
        NewPlan(File(QStringLiteral("Plan%1.teu").arg(++n)));
        const GndType header = ReadPlanHeaderFile(PlanFile);
        EXPECT_EQ(header.PeriodsPerYear, c.perYear);
        EXPECT_EQ(header.ScreenPeriods, c.screen);
        EXPECT_EQ(header.PlanLength, c.length);
        EXPECT_EQ(header.XSkala, c.xScale);

        MainForm->MenuItem(QStringLiteral("Grunddata1"))->trigger();
        ASSERT_TRUE(SettingsForm->isVisible());
        EXPECT_EQ(SettingsForm->MaskEdit1->Value().trimmed(), QString::number(c.length));
        SettingsForm->MaskEdit1->SetValue(QString::fromLatin1(c.typed));
        EXPECT_TRUE(SettingsForm->MaskEdit1Exit());
        SettingsForm->close();
        EXPECT_EQ(ReadPlanHeaderFile(PlanFile).PlanLength, QString::fromLatin1(c.typed).toInt());
    }
}

// A new plan's header says whether its planning period is whole months,
// which the budget printouts go by: a month plan is; a week plan is when it
// begins with October's first week (2026-040, its Thursday in October) and
// ends with September's last (2027-039), not when it begins a week later or
// ends a week earlier. The plan last open does not decide.
TEST_F(PlanLifeTest, ANewPlanKnowsWhetherItIsWholeMonths)
{
    const struct {
        int perYear;
        const char *start;
        int length;
        bool whole;
    } cases[] = {{53, "2026-040", 53, true},
                 {12, "2026-010", 12, true},
                 {53, "2026-041", 53, false},
                 {53, "2026-040", 52, false},
                 {53, "2026-040", 53, true}};
    GlobSettings.AxisStart = QStringLiteral("2026-001");
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 from %2").arg(c.perYear).arg(c.start).toStdString());
        GlobSettings.PeriodsPerYear = c.perYear;
        GlobSettings.AxisLength = c.perYear == 12 ? 40 : 200;
        GlobSettings.NewPlanStart = QString::fromLatin1(c.start);
        GlobSettings.NewPlanLength = c.length;
        NewPlan(File(QStringLiteral("Hela%1.teu").arg(++n)));
        EXPECT_EQ(Gnd.WholeMonths, c.whole);
        EXPECT_EQ(ReadPlanHeaderFile(PlanFile).WholeMonths, c.whole);
    }
}

TEST_F(PlanLifeTest, UpdateOldPlansUpgradesTheOpenPlan)
{
    NewPlan(File(QStringLiteral("Ros.teu")));
    MastData->ADOConn.execute(QStringLiteral("ALTER TABLE Klt DROP COLUMN Lista"));
    Gnd.Version = QStringLiteral("3.10");
    MainForm->EnableAllMenus();
    messages_->Answer(ModalResult::Yes);
    MainForm->MenuItem(QStringLiteral("Uppdateragamlaplaner1"))->trigger();
    ASSERT_EQ(messages_->Count(), 1); // the question, nothing else
    EXPECT_TRUE(messages_->Last().text.startsWith(QStringLiteral("Ska aktuell plan kontrolleras")));
    EXPECT_NO_THROW(MastData->ADOConn.execute(QStringLiteral("SELECT Lista FROM Klt")));
    EXPECT_EQ(ReadPlanHeaderFile(PlanFile).Version.str(), QStringLiteral("3.20"));
    EXPECT_EQ(MainForm->windowTitle().left(9), QStringLiteral("Brumeo - "))
        << "the plan was loaded again";
}

TEST_F(PlanLifeTest, PlanThatCannotBeCompletedIsNotLeftBehind)
{
    // The climate file of the settings is not there: no time axis.
    GlobSettings.Temperaturfil = QStringLiteral("SAKNAS");
    AnswerFileDialogs({File(QStringLiteral("Ros.teu"))});
    EXPECT_THROW(MainForm->FileNew(), SilentAbort);
    EXPECT_TRUE(messages_->Last().text.contains(QStringLiteral("SAKNAS")));
    EXPECT_TRUE(PlanFile.isEmpty());
    EXPECT_FALSE(MastData->ADOConn.isOpen());
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("Ros.teu"))));
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("Ros.mdb"))));
    EXPECT_FALSE(PlanMenusUsable());
}

TEST_F(PlanLifeTest, MissingSeedFileRefusesTheNewPlan)
{
    for (const char *seed : {"PLANRUBS.csv", "UTSKrub.csv"}) {
        SCOPED_TRACE(seed);
        const QString name = QString::fromLatin1(seed);
        ASSERT_TRUE(QFile::rename(File(name), File(name + QStringLiteral(".away"))));
        AnswerFileDialogs({File(QStringLiteral("Ros.teu"))});
        try {
            MainForm->FileNew();
            ADD_FAILURE() << "the plan was made";
        } catch (const FileError &e) {
            EXPECT_TRUE(e.message().contains(name)) << e.message().toStdString();
        }
        EXPECT_TRUE(PlanFile.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("Ros.teu"))));
        EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("Ros.mdb"))));
        EXPECT_FALSE(PlanMenusUsable());
        EXPECT_EQ(StatusText(), QString());
        ASSERT_TRUE(QFile::rename(File(name + QStringLiteral(".away")), File(name)));
    }
}

TEST_F(PlanLifeTest, RefusedClimateFileStopsTheNewPlan)
{
    GlobSettings.Temperaturfil = QStringLiteral("NOSUCH");
    AnswerFileDialogs({File(QStringLiteral("Ros.teu"))});
    EXPECT_THROW(MainForm->FileNew(), SilentAbort);
    ASSERT_EQ(messages_->Count(), 1);
    EXPECT_TRUE(messages_->Last().text.startsWith(QStringLiteral("Problem med temperaturfil ")));
    EXPECT_TRUE(PlanFile.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("Ros.teu"))));
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("Ros.mdb"))));
}

TEST_F(PlanLifeTest, ClimateFileShorterThanTheAxisStopsTheNewPlan)
{
    // The installation's file cut to its first ten lines: seven weeks.
    QFile full(File(QStringLiteral("setup/LUND53.CSV")));
    ASSERT_TRUE(full.open(QIODevice::ReadOnly));
    QFile cut(File(QStringLiteral("setup/KORT.CSV")));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    for (int i = 0; i < 10; ++i)
        cut.write(full.readLine());
    cut.close();
    GlobSettings.Temperaturfil = QStringLiteral("KORT");
    AnswerFileDialogs({File(QStringLiteral("Ros.teu"))});
    try {
        MainForm->FileNew();
        ADD_FAILURE() << "a plan was made";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("KORT.CSV"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("vecka 8 saknas")))
            << e.message().toStdString();
    }
    EXPECT_TRUE(PlanFile.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("Ros.teu"))));
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("Ros.mdb"))));
}

TEST_F(PlanLifeTest, NewPlanOpensAgainFromTheRecentList)
{
    NewPlan(File(QStringLiteral("Ros.teu")));
    MainForm->CloseDBMenuChoiceClick();
    EXPECT_FALSE(PlanMenusUsable());
    EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("Brumeo"));
    ASSERT_NE(MainForm->RecentList[0], nullptr);
    EXPECT_EQ(MainForm->RecentList[0]->text(), QStringLiteral("&1 Ros.teu"));

    MainForm->RecentList[0]->trigger();
    EXPECT_EQ(PlanFile, File(QStringLiteral("Ros.teu")));
    EXPECT_TRUE(PlanMenusUsable());
    EXPECT_EQ(MainForm->LabelErr->text(), QString());
    EXPECT_EQ(MainForm->windowTitle(),
              QStringLiteral("Brumeo - ") + PlanFile + QStringLiteral("    2011-001 - 2011-052"));
    EXPECT_EQ(TimeAxisCount(), GlobSettings.AxisLength) << "the plan is loaded";

    // The same plan again: closed, opened and listed once.
    MainForm->RecentList[0]->trigger();
    EXPECT_TRUE(PlanMenusUsable());
    EXPECT_TRUE(GlobSettings.RecentFiles[2].Name.empty());
}

TEST_F(PlanLifeTest, PlanWindowsOutsideTheWindowListCloseWithThePlan)
{
    const QString ros = File(QStringLiteral("Ros.teu"));
    NewPlan(ros);
    struct Case {
        const char *item;
        QWidget *window;
        bool planBound;
    };
    const Case cases[] = {
        {"Arbetsmoment1", ArbMomForm, true}, {"Materialgrupper1", MatGruppForm, true},
        {"Kalkylrubriker2", RubForm, true},  {"SystInst", SysForm, false},
        {"HelpAboutItem", AboutForm, false},
    };
    // Closing the plan, and opening a plan over the open one.
    const std::function<void()> endings[] = {[] { MainForm->CloseDBMenuChoiceClick(); },
                                             [] { MainForm->RecentList[0]->trigger(); }};
    for (const auto &ending : endings) {
        if (PlanFile.isEmpty())
            MainForm->RecentList[0]->trigger();
        ASSERT_EQ(PlanFile, ros);
        for (const Case &c : cases) {
            MainForm->MenuItem(QString::fromLatin1(c.item))->trigger();
            ASSERT_TRUE(c.window->isVisible()) << c.item;
        }
        ending();
        for (const Case &c : cases)
            EXPECT_EQ(c.window->isVisible(), !c.planBound) << c.item;
        for (const Case &c : cases)
            c.window->close();
    }
}

TEST_F(PlanLifeTest, DevelopmentTimeModulesCloseWithThePlan)
{
    const QString ros = File(QStringLiteral("Ros.teu"));
    NewPlan(ros);
    for (int round = 0; round < 2; ++round) {
        MarvoData->OpenLane(QStringLiteral("0"));
        LpData->OpenLane(QStringLiteral("0"));
        ASSERT_TRUE(MarvoData->TBHusOmg.Active());
        MainForm->CloseDBMenuChoiceClick();
        for (TDevData *data : {static_cast<TDevData *>(MarvoData), static_cast<TDevData *>(LpData)})
            for (Dataset *ds : data->Datasets())
                EXPECT_FALSE(ds->Active()) << round;
        MainForm->RecentList[0]->trigger();
        ASSERT_EQ(PlanFile, ros);
    }
}

TEST_F(PlanLifeTest, LineProductionShowsTheLaneButtonAndMenus)
{
    const QString lanePlan = NewPlan(File(QStringLiteral("Bana.teu")));
    Gnd.Linjeproduktion = true;
    Gnd.AktHusGrupp = QStringLiteral("0");
    WritePlanHeader();
    MainForm->CloseDBMenuChoiceClick();
    MainForm->RecentList[0]->trigger();
    EXPECT_TRUE(MainForm->Button11->isVisibleTo(MainForm));
    EXPECT_EQ(MainForm->Button11->text(), QStringLiteral("Bana"));
    EXPECT_FALSE(MainForm->Button14->isVisibleTo(MainForm)) << "lane 0: no planning buttons";
    EXPECT_EQ(MainForm->MenuItem(QStringLiteral("Husgrupper1"))->text(), QStringLiteral("Banor"));
    EXPECT_TRUE(MainForm->MenuItem(QStringLiteral("Husgrupper1"))->isVisible());
    EXPECT_TRUE(MainForm->MenuItem(QStringLiteral("Marvoslistor1"))->isVisible());
    EXPECT_TRUE(MainForm->windowTitle().contains(QStringLiteral("     Bana 0  ")))
        << MainForm->windowTitle().toStdString();

    // Closed, and then a new plan made after it: no lane item stays.
    const auto noLaneItems = [](const char *when) {
        SCOPED_TRACE(when);
        for (QPushButton *b : {MainForm->Button11, MainForm->Button14, MainForm->Button7,
                               MainForm->Button15, MainForm->Button16})
            EXPECT_FALSE(b->isVisibleTo(MainForm)) << b->objectName().toStdString();
        EXPECT_FALSE(MainForm->MenuItem(QStringLiteral("Husgrupper1"))->isVisible());
        EXPECT_FALSE(MainForm->MenuItem(QStringLiteral("Marvoslistor1"))->isVisible());
    };
    Gnd.AktHusGrupp = QStringLiteral("1");
    MainForm->ShowPlanTypeItems();
    ASSERT_TRUE(MainForm->Button14->isVisibleTo(MainForm));
    MainForm->CloseDBMenuChoiceClick();
    noLaneItems("no plan open");
    NewPlan(File(QStringLiteral("Ros.teu")));
    EXPECT_FALSE(Gnd.Linjeproduktion);
    noLaneItems("a new plan");

    // The lane plan made a general one: reopened, it shows none either.
    const auto recent = std::ranges::find_if(
        MainForm->RecentList, [&](auto *item) { return item && item->Path == lanePlan; });
    ASSERT_NE(recent, MainForm->RecentList.end());
    (*recent)->trigger();
    ASSERT_TRUE(Gnd.Linjeproduktion);
    Gnd.Linjeproduktion = false;
    WritePlanHeader();
    MainForm->RecentList[0]->trigger();
    noLaneItems("a general plan");
}

TEST_F(PlanLifeTest, PrintoutTableEndingWithNumber18IsMadeAfresh)
{
    // The installed list goes past 18; a plan whose table ends with 18 (an
    // older list) and has a setting of its own.
    NewPlan(File(QStringLiteral("Ros.teu")));
    const int seeded = Rows(QStringLiteral("Utskrifter"));
    MastData->ADOConn.execute(QStringLiteral("DELETE FROM Utskrifter WHERE Nr > 18"));
    MastData->ADOConn.execute(QStringLiteral("UPDATE Utskrifter SET Antal = 5"));
    MainForm->CloseDBMenuChoiceClick();
    MainForm->RecentList[0]->trigger();
    EXPECT_EQ(Rows(QStringLiteral("Utskrifter")), seeded);
    EXPECT_EQ(
        MastData->ADOConn.queryValue(QStringLiteral("SELECT MAX(Antal) FROM Utskrifter")).toInt(),
        1);

    // A table ending with another number keeps its settings.
    MastData->ADOConn.execute(QStringLiteral("UPDATE Utskrifter SET Antal = 5"));
    MainForm->RecentList[0]->trigger();
    EXPECT_EQ(
        MastData->ADOConn.queryValue(QStringLiteral("SELECT MIN(Antal) FROM Utskrifter")).toInt(),
        5);
}

TEST_F(PlanLifeTest, PrintoutTableIsKeptWhenTheInstalledListEndsWith18)
{
    {
        // An installation whose own list ends with 18.
        QFile seed(File(QStringLiteral("UTSKrub.csv")));
        ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
        QByteArray kept;
        for (const QByteArray &line : seed.readAll().split('\n'))
            if (!line.trimmed().isEmpty() && line.split(';').first().toInt() <= 18)
                kept += line + '\n';
        seed.close();
        ASSERT_TRUE(seed.open(QIODevice::WriteOnly | QIODevice::Truncate));
        seed.write(kept);
    }
    NewPlan(File(QStringLiteral("Ros.teu")));
    ASSERT_EQ(
        MastData->ADOConn.queryValue(QStringLiteral("SELECT MAX(Nr) FROM Utskrifter")).toInt(), 18);
    MastData->ADOConn.execute(QStringLiteral("UPDATE Utskrifter SET Antal = 5"));
    MainForm->CloseDBMenuChoiceClick();
    MainForm->RecentList[0]->trigger();
    EXPECT_EQ(
        MastData->ADOConn.queryValue(QStringLiteral("SELECT MIN(Antal) FROM Utskrifter")).toInt(),
        5);
}

TEST_F(PlanLifeTest, MissingFilesShowTheErrorTextsAndLeaveMenusDisabled)
{
    NewPlan(File(QStringLiteral("Full.teu")));
    MainForm->CloseDBMenuChoiceClick();
    QFile::copy(File(QStringLiteral("Full.teu")), File(QStringLiteral("OnlyHeader.teu")));
    QFile::copy(File(QStringLiteral("Full.mdb")), File(QStringLiteral("OnlyDb.mdb")));

    struct Case {
        const char *file;
        QString error;
    };
    const Case cases[] = {
        {"OnlyHeader.teu", QStringLiteral("Fel #2: Kan inte hitta databasen.")},
        {"OnlyDb.teu", QStringLiteral("Fel #1: Kan inte hitta binärfilen.")},
        {"Nothing.teu",
         QStringLiteral("Fel #1: Kan inte hitta binärfilen.Fel #2: Kan inte hitta databasen.")},
    };
    for (const Case &c : cases) {
        AnswerFileDialogs({File(QString::fromLatin1(c.file))});
        MainForm->FileOpen();
        EXPECT_EQ(MainForm->LabelErr->text(), c.error) << c.file;
        EXPECT_FALSE(PlanMenusUsable()) << c.file;
        EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("Brumeo")) << c.file;
        EXPECT_NE(GlobSettings.RecentFiles[1].Path.str(), File(QString::fromLatin1(c.file)));
    }
}

TEST_F(PlanLifeTest, CorruptHeaderAndNonPlanDatabaseAreRefusedUnchanged)
{
    NewPlan(File(QStringLiteral("Good.teu")));
    MainForm->CloseDBMenuChoiceClick();

    // A header cut short, beside a good database.
    QFile::copy(File(QStringLiteral("Good.mdb")), File(QStringLiteral("Short.mdb")));
    {
        QFile f(File(QStringLiteral("Short.teu")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(FileBytes(File(QStringLiteral("Good.teu"))).left(100));
    }
    // A good header beside a text file and beside an empty SQLite database.
    QFile::copy(File(QStringLiteral("Good.teu")), File(QStringLiteral("Text.teu")));
    {
        QFile f(File(QStringLiteral("Text.mdb")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8000, 'x'));
    }
    QFile::copy(File(QStringLiteral("Good.teu")), File(QStringLiteral("Empty.teu")));
    {
        Connection conn;
        conn.open(File(QStringLiteral("Empty.mdb")), Connection::OpenMode::Create);
        conn.execute(QStringLiteral("CREATE TABLE Other (x INTEGER)"));
    }
    // No header at all (every byte 0xFF), and a good header with a byte
    // after it, beside good databases.
    for (const char *name : {"Ff", "Long"})
        QFile::copy(File(QStringLiteral("Good.mdb")),
                    File(QString::fromLatin1(name) + QStringLiteral(".mdb")));
    {
        QFile ff(File(QStringLiteral("Ff.teu")));
        ASSERT_TRUE(ff.open(QIODevice::WriteOnly));
        ff.write(QByteArray(kGndSize, '\xFF'));
        QFile longer(File(QStringLiteral("Long.teu")));
        ASSERT_TRUE(longer.open(QIODevice::WriteOnly));
        longer.write(FileBytes(File(QStringLiteral("Good.teu"))) + QByteArray(1, '\0'));
    }
    // Good headers beside databases without a table or a column that no
    // upgrade adds.
    // Beside them, databases holding what no plan has: a trigger that would
    // act on its own, a view.
    const std::pair<const char *, const char *> damaged[] = {
        {"NoArbMom", "DROP TABLE ArbMom"},
        {"NoName", "ALTER TABLE Hus DROP COLUMN Namn"},
        {"Trigger", "CREATE TRIGGER Wipe AFTER UPDATE ON LikvBud BEGIN DELETE FROM Pris; END"},
        {"View", "CREATE VIEW Extra AS SELECT * FROM Hus"},
        {"HusView", "DROP TABLE HusGHus; DROP TABLE Hus; CREATE VIEW Hus AS SELECT 1 AS Nr"}};
    for (const auto &[name, sql] : damaged) {
        const QString base = File(QString::fromLatin1(name));
        QFile::copy(File(QStringLiteral("Good.teu")), base + QStringLiteral(".teu"));
        QFile::copy(File(QStringLiteral("Good.mdb")), base + QStringLiteral(".mdb"));
        Connection conn;
        conn.open(base + QStringLiteral(".mdb"));
        conn.executeScript(QString::fromLatin1(sql));
    }
    const std::map<QString, QString> alsoNamed = {
        {QStringLiteral("NoArbMom"), QStringLiteral("ArbMom")},
        {QStringLiteral("NoName"), QStringLiteral("Hus.Namn")},
        {QStringLiteral("Ff"), QStringLiteral("Version")},
        {QStringLiteral("Trigger"), QStringLiteral("triggern Wipe")},
        {QStringLiteral("View"), QStringLiteral("vyn Extra")},
        {QStringLiteral("HusView"), QStringLiteral("där tabellen Hus ska stå finns en vy")}};

    for (const char *name :
         {"Short", "Text", "Empty", "Ff", "NoArbMom", "NoName", "Trigger", "View", "HusView"}) {
        const QString header = File(QString::fromLatin1(name) + QStringLiteral(".teu"));
        const QString db = File(QString::fromLatin1(name) + QStringLiteral(".mdb"));
        const QByteArray headerBefore = FileBytes(header);
        const QByteArray dbBefore = FileBytes(db);
        messages_->Clear();
        AnswerFileDialogs({header});
        MainForm->FileOpen();
        EXPECT_FALSE(PlanMenusUsable()) << name;
        EXPECT_FALSE(MastData->ADOConn.isOpen()) << name;
        EXPECT_TRUE(PlanFile.isEmpty()) << name;
        ASSERT_EQ(messages_->Count(), 1) << name;
        const QString named = QString::fromLatin1(name);
        EXPECT_TRUE(messages_->Last().text.contains(named)) << messages_->Last().text.toStdString();
        if (alsoNamed.count(named)) {
            EXPECT_TRUE(messages_->Last().text.contains(alsoNamed.at(named)))
                << messages_->Last().text.toStdString();
        }
        EXPECT_EQ(EnabledItemsOfDisabledMenus(), QStringList()) << name;
        EXPECT_TRUE(MainForm->LabelErr->text().contains(named)) << name;
        EXPECT_EQ(FileBytes(header), headerBefore) << name;
        EXPECT_EQ(FileBytes(db), dbBefore) << name;
        EXPECT_NE(GlobSettings.RecentFiles[1].Path.str(), header) << name;
    }

    // The program stays usable: the good plan still opens.
    AnswerFileDialogs({File(QStringLiteral("Good.teu"))});
    MainForm->FileOpen();
    EXPECT_TRUE(PlanMenusUsable());

    // A header file longer than its record is the plan of its first record:
    // it opens, and a write of the header keeps what follows the record.
    AnswerFileDialogs({File(QStringLiteral("Long.teu"))});
    MainForm->FileOpen();
    EXPECT_TRUE(PlanMenusUsable());
    Gnd.Foretagsnamn = QStringLiteral("Lång firma");
    WritePlanHeader();
    EXPECT_EQ(FileBytes(File(QStringLiteral("Long.teu"))),
              EncodePlanHeader(Gnd) + QByteArray(1, '\0'));
}

// A value the program cannot use (not a finite number, of another kind
// than its column's, an integer beyond its column) refuses the plan with a
// message naming table, column and value, in both languages, and the plan
// stays as it was.
TEST_F(PlanLifeTest, StoredValuesTheProgramCannotUseRefuseThePlanUnchanged)
{
    NewPlan(File(QStringLiteral("Good.teu")));
    MastData->ADOConn.executeScript(QStringLiteral(
        "INSERT INTO Hus (Nr, ID, Namn, YtaN, YtaB) VALUES (1, 'A', 'Norra', 100, 110);"
        "INSERT INTO Klt (HGrupp, IDK, Namn) VALUES ('0', 'ROS', 'Rosor');"
        "INSERT INTO Omg (Rnum, HGrupp, IDK, ID, OmgNr, TmSStart, Antal, Utfall)"
        " VALUES (1, '0', 'ROS', '1101-1110', 1, '2011-001', 1000, 90);"));
    MainForm->CloseDBMenuChoiceClick();
    const struct Case {
        const char *name;
        const char *sql;
        const char *message;
    } cases[] = {
        {"Inf", "UPDATE Hus SET YtaN = 9e999",
         "värdet inf i kolumnen YtaN i tabellen Hus är inte ett ändligt tal."},
        {"MinusInf", "UPDATE Hus SET YtaB = -9e999",
         "värdet -inf i kolumnen YtaB i tabellen Hus är inte ett ändligt tal."},
        {"NaNText", "UPDATE Omg SET Utfall = 'NaN'",
         "värdet 'NaN' i kolumnen Utfall i tabellen Omg är inte ett ändligt tal."},
        {"Text", "UPDATE Omg SET Antal = 'abc'",
         "värdet 'abc' i kolumnen Antal i tabellen Omg är inte ett tal."},
        {"BlobNumber", "UPDATE Omg SET Utfall = x'00ff'",
         "värdet x'00FF' i kolumnen Utfall i tabellen Omg är inte ett tal."},
        {"BlobText", "UPDATE Klt SET Namn = x'41'",
         "värdet x'41' i kolumnen Namn i tabellen Klt är inte en text."},
        {"Wide", "UPDATE Omg SET OmgNr = 99999999999999",
         "värdet 99999999999999 i kolumnen OmgNr i tabellen Omg ryms inte i kolumnen "
         "(-2147483648..2147483647)."},
        {"Small", "UPDATE Hus SET Nr = 40000",
         "värdet 40000 i kolumnen Nr i tabellen Hus ryms inte i kolumnen (-32768..32767)."},
        {"Fraction", "UPDATE Omg SET OmgNr = 2.5",
         "värdet 2.5 i kolumnen OmgNr i tabellen Omg är inte ett heltal."},
        {"Truth", "UPDATE Klt SET Vald = 'kanske'",
         "värdet 'kanske' i kolumnen Vald i tabellen Klt är inte sant eller falskt."},
        // A text column declared without a type keeps an integer as such.
        {"IntegerText",
         "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql,"
         " 'TmSStart VARCHAR(8) COLLATE NOCASE', 'TmSStart') WHERE name = 'Omg'",
         "värdet 201101 i kolumnen TmSStart i tabellen Omg är inte en text."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString base = File(QString::fromLatin1(c.name));
        QFile::copy(File(QStringLiteral("Good.teu")), base + QStringLiteral(".teu"));
        QFile::copy(File(QStringLiteral("Good.mdb")), base + QStringLiteral(".mdb"));
        {
            Connection conn;
            conn.open(base + QStringLiteral(".mdb"));
            conn.executeScript(QString::fromLatin1(c.sql));
        }
        if (QLatin1String(c.name) == QLatin1String("IntegerText")) {
            Connection conn;
            conn.open(base + QStringLiteral(".mdb"));
            conn.execute(QStringLiteral("UPDATE Omg SET TmSStart = 201101"));
        }
        const QByteArray headerBefore = FileBytes(base + QStringLiteral(".teu"));
        const QByteArray dbBefore = FileBytes(base + QStringLiteral(".mdb"));
        for (const bool english : {false, true}) {
            GlobSettings.EngelskText = english;
            messages_->Clear();
            AnswerFileDialogs({base + QStringLiteral(".teu")});
            MainForm->FileOpen();
            EXPECT_FALSE(MastData->ADOConn.isOpen());
            EXPECT_FALSE(PlanMenusUsable());
            ASSERT_EQ(messages_->Count(), 1);
            const QString text = messages_->Last().text;
            if (english)
                EXPECT_TRUE(text.startsWith(QStringLiteral("The plan database ") + base
                                            + QStringLiteral(".mdb is not opened: the value ")))
                    << text.toStdString();
            else
                EXPECT_EQ(text, QStringLiteral("Plandatabasen ") + base
                                    + QStringLiteral(".mdb öppnas inte: ")
                                    + QString::fromUtf8(c.message));
            EXPECT_EQ(FileBytes(base + QStringLiteral(".teu")), headerBefore);
            EXPECT_EQ(FileBytes(base + QStringLiteral(".mdb")), dbBefore);
        }
        GlobSettings.EngelskText = false;
    }

    // The values the program writes itself open as before: a number as a
    // text with a decimal comma, a truth value as a word, Null anywhere.
    const QString base = File(QStringLiteral("Usable"));
    QFile::copy(File(QStringLiteral("Good.teu")), base + QStringLiteral(".teu"));
    QFile::copy(File(QStringLiteral("Good.mdb")), base + QStringLiteral(".mdb"));
    {
        Connection conn;
        conn.open(base + QStringLiteral(".mdb"));
        conn.executeScript(QStringLiteral("UPDATE Omg SET Antal = '1,5', OmgNr = NULL;"
                                          "UPDATE Klt SET Vald = 'True', MGKod = NULL;"));
    }
    messages_->Clear();
    AnswerFileDialogs({base + QStringLiteral(".teu")});
    MainForm->FileOpen();
    EXPECT_EQ(messages_->Count(), 0)
        << (messages_->Count() ? messages_->Last().text.toStdString() : "");
    EXPECT_TRUE(PlanMenusUsable());
}

// The state of a plan database's search index of the batches by their
// planning number.
bool HasBatchNumberIndex(const QString &db)
{
    Connection conn;
    conn.open(db);
    return conn
        .queryValue(QStringLiteral("SELECT EXISTS (SELECT 1 FROM sqlite_master WHERE type = "
                                   "'index' AND name = 'IndexRnum_Omg')"))
        .toBool();
}

void DropBatchNumberIndex(const QString &db)
{
    Connection conn;
    conn.open(db);
    conn.execute(QStringLiteral("DROP INDEX IndexRnum_Omg"));
}

// A plan made before the batches had their index by planning number gets
// it when it opens, without a word.
TEST_F(PlanLifeTest, APlanWithoutTheBatchNumberIndexGetsItWhenOpened)
{
    const QString plan = NewPlan(File(QStringLiteral("Ros.teu")));
    MainForm->CloseDBMenuChoiceClick();
    const QString db = File(QStringLiteral("Ros.mdb"));
    ASSERT_TRUE(HasBatchNumberIndex(db)) << "a new plan has it";
    DropBatchNumberIndex(db);
    messages_->Clear();
    AnswerFileDialogs({plan});
    MainForm->FileOpen();
    EXPECT_EQ(PlanFile, plan);
    EXPECT_EQ(messages_->Count(), 0);
    MainForm->CloseDBMenuChoiceClick();
    EXPECT_TRUE(HasBatchNumberIndex(db));
}

TEST_F(PlanLifeTest, DeclinedUpgradeLeavesBothFilesAsTheyWere)
{
    const QString plan = NewPlan(File(QStringLiteral("Gammal.teu")));
    MainForm->CloseDBMenuChoiceClick();
    GndType older = ReadPlanHeaderFile(plan);
    older.Version = QStringLiteral("3.18");
    WriteHeaderOfEarlierVersion(plan, older);
    const QString db = File(QStringLiteral("Gammal.mdb"));
    // Made before the index by planning number: it waits for the upgrade.
    DropBatchNumberIndex(db);
    const QByteArray headerBefore = FileBytes(plan);
    const QByteArray dbBefore = FileBytes(db);

    messages_->Answer(ModalResult::Cancel);
    AnswerFileDialogs({plan});
    EXPECT_THROW(MainForm->FileOpen(), SilentAbort);
    ASSERT_EQ(messages_->Count(), 1);
    EXPECT_EQ(messages_->Last().buttons,
              (std::vector<ModalResult>{ModalResult::Yes, ModalResult::No, ModalResult::Cancel}));
    EXPECT_TRUE(PlanFile.isEmpty());
    EXPECT_FALSE(MastData->ADOConn.isOpen());
    EXPECT_FALSE(PlanMenusUsable());
    EXPECT_EQ(FileBytes(plan), headerBefore);
    EXPECT_EQ(FileBytes(db), dbBefore);
}

TEST_F(PlanLifeTest, CurrentPlanLackingWhatTheUpgradeAddsIsOfferedTheUpgrade)
{
    const QString plan = NewPlan(File(QStringLiteral("Ros.teu")));
    MainForm->CloseDBMenuChoiceClick();
    const QString db = File(QStringLiteral("Ros.mdb"));
    {
        Connection conn;
        conn.open(db);
        conn.execute(QStringLiteral("ALTER TABLE Klt DROP COLUMN Lista"));
    }
    const QByteArray headerBefore = FileBytes(plan);
    const QByteArray dbBefore = FileBytes(db);

    // No: refused, naming what is missing; nothing is written.
    messages_->Answer(ModalResult::No);
    AnswerFileDialogs({plan});
    MainForm->FileOpen();
    ASSERT_EQ(messages_->Count(), 2) << "the offer, then the refusal";
    EXPECT_TRUE(messages_->Shown()[0].text.contains(QStringLiteral("Klt.Lista")));
    EXPECT_TRUE(messages_->Last().text.contains(QStringLiteral("Klt.Lista")));
    EXPECT_TRUE(PlanFile.isEmpty());
    EXPECT_EQ(FileBytes(plan), headerBefore);
    EXPECT_EQ(FileBytes(db), dbBefore);

    // Yes: the plan is brought up to date and opens.
    messages_->Clear();
    messages_->Answer(ModalResult::Yes);
    AnswerFileDialogs({plan});
    MainForm->FileOpen();
    EXPECT_EQ(PlanFile, plan);
    EXPECT_TRUE(PlanMenusUsable());
    EXPECT_EQ(messages_->Count(), 1);
    Connection check;
    check.open(db);
    const std::vector<QString> columns = check.tableColumns(QStringLiteral("Klt"));
    EXPECT_NE(std::find(columns.begin(), columns.end(), QStringLiteral("Lista")), columns.end());
}

// The names in a folder, sorted.
QStringList FolderNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A small file system of its own (2 MB in memory) at a folder, while the
// test may mount one; unmounted at the end.
class SmallDisk {
public:
    explicit SmallDisk(const QString &folder) : folder_(QFile::encodeName(folder))
    {
        QDir().mkpath(folder);
        mounted_ = ::mount("tmpfs", folder_.constData(), "tmpfs", 0, "size=2m") == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
        else
            QFile::setPermissions(QFile::decodeName(folder_), QFileDevice::ReadOwner
                                                                  | QFileDevice::WriteOwner
                                                                  | QFileDevice::ExeOwner);
    }
    bool Mounted() const { return mounted_; }
    // Takes the right to write from the folder and the files it holds: the
    // disk remounted read-only, or, where none is mounted, the files and the
    // folder without write permission (which holds for a user other than
    // root). False where the right cannot be taken.
    bool MakeReadOnly(const QStringList &files) const
    {
        if (mounted_)
            return ::mount(nullptr, folder_.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr)
                   == 0;
        for (const QString &file : files)
            QFile::setPermissions(file, QFileDevice::ReadOwner);
        QFile::setPermissions(QFile::decodeName(folder_),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        return ::access(folder_.constData(), W_OK) != 0;
    }
    // Fills what is left of the disk with one file, but for about Leave
    // bytes.
    void Fill(const QString &file, qint64 Leave = 0) const
    {
        QFile filler(file);
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {}
        if (Leave > 0)
            filler.resize(std::max<qint64>(0, filler.size() - Leave));
    }

private:
    QByteArray folder_;
    bool mounted_ = false;
};

// A copy onto a plan of the same name on a disk too full for it (save a
// copy, and File > New) leaves that plan whole, says why with the path, in
// both languages, and leaves nothing else behind; once there is room the
// same copy replaces the plan.
TEST_F(PlanLifeTest, CopyOntoAPlanOnAFullDiskLeavesThatPlanWhole)
{
    const QString small = File(QStringLiteral("small"));
    const SmallDisk disk(small);
    if (!disk.Mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    NewPlan(File(QStringLiteral("Ros.teu")));
    MastData->ADOConn.execute(
        QStringLiteral("INSERT INTO Hus (Nr, ID, Namn) VALUES (1, 'A', 'Norra')"));
    MainForm->CloseDBMenuChoiceClick();
    const QString old = small + QStringLiteral("/Gammal");
    for (const char *ext : {".teu", ".mdb"})
        ASSERT_TRUE(QFile::copy(File(QStringLiteral("Ros")) + QLatin1String(ext),
                                old + QLatin1String(ext)));
    const QByteArray header = FileBytes(old + QStringLiteral(".teu"));
    const QByteArray database = FileBytes(old + QStringLiteral(".mdb"));
    disk.Fill(small + QStringLiteral("/filler"));
    const QStringList names = FolderNames(small);

    AnswerFileDialogs({File(QStringLiteral("Ros.teu"))});
    MainForm->FileOpen();
    const struct Attempt {
        const char *name;
        bool english;
        std::function<void()> copy;
        const char *reason;
    } attempts[] = {
        {"save a copy", false, [] { MainForm->FileSaveAs(); }, "Disken är full: "},
        {"new plan", true, [] { MainForm->FileNew(); }, "The disk is full: "},
    };
    for (const Attempt &a : attempts) {
        SCOPED_TRACE(a.name);
        GlobSettings.EngelskText = a.english;
        messages_->Clear();
        AnswerFileDialogs({old + QStringLiteral(".teu")});
        a.copy();
        ASSERT_EQ(messages_->Count(), 1);
        EXPECT_TRUE(messages_->Last().text.startsWith(QString::fromUtf8(a.reason)))
            << messages_->Last().text.toStdString();
        EXPECT_TRUE(messages_->Last().text.contains(old + QStringLiteral(".mdb")));
        EXPECT_EQ(FileBytes(old + QStringLiteral(".teu")), header);
        EXPECT_EQ(FileBytes(old + QStringLiteral(".mdb")), database);
        EXPECT_EQ(FolderNames(small), names);
    }
    GlobSettings.EngelskText = false;

    // Room for the copy of the template but not for the rows of the new
    // plan: its database fails while it is built under its side name, and
    // the message names the plan's own file.
    ASSERT_TRUE(QFile::remove(small + QStringLiteral("/filler")));
    disk.Fill(small + QStringLiteral("/filler"),
              QFileInfo(File(QStringLiteral("planmall.mdb"))).size() + kGndSize + 8 * 4096);
    const QStringList withRoom = FolderNames(small);
    AnswerFileDialogs({old + QStringLiteral(".teu")});
    try {
        MainForm->FileNew();
        ADD_FAILURE() << "the plan was made";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), DiskFullText(old + QStringLiteral(".mdb")))
            << e.logText().toStdString();
    }
    EXPECT_EQ(FileBytes(old + QStringLiteral(".teu")), header);
    EXPECT_EQ(FileBytes(old + QStringLiteral(".mdb")), database);
    EXPECT_EQ(FolderNames(small), withRoom);

    // The old plan opens as it was.
    AnswerFileDialogs({old + QStringLiteral(".teu")});
    MainForm->FileOpen();
    EXPECT_TRUE(PlanMenusUsable());
    EXPECT_EQ(MastData->ADOConn.queryValue(QStringLiteral("SELECT Namn FROM Hus")).toString(),
              QStringLiteral("Norra"));

    // With room, the copy of another plan replaces it whole.
    ASSERT_TRUE(QFile::remove(small + QStringLiteral("/filler")));
    AnswerFileDialogs({File(QStringLiteral("Tom.teu"))});
    MainForm->FileNew();
    AnswerFileDialogs({old + QStringLiteral(".teu")});
    MainForm->FileSaveAs();
    EXPECT_EQ(FileBytes(old + QStringLiteral(".mdb")), FileBytes(DbFile));
    EXPECT_EQ(ReadPlanHeaderFile(old + QStringLiteral(".teu")).Version.str(),
              QStringLiteral("3.20"));
    EXPECT_EQ(FolderNames(small), (QStringList{"Gammal.mdb", "Gammal.teu"}));
}

// A plan on a read-only medium or in a folder it cannot write opens with
// the word that nothing can be stored in it, and a refused write of its
// header or database says why in the program's language.
TEST_F(PlanLifeTest, APlanThatCannotBeWrittenSaysSoWhenOpened)
{
    const QString folder = File(QStringLiteral("skrivskyddad"));
    const SmallDisk readOnly(folder);
    const QString plan = folder + QStringLiteral("/Ros.teu");
    NewPlan(plan);
    MainForm->CloseDBMenuChoiceClick();
    // Made before the index by planning number, which it cannot be given.
    DropBatchNumberIndex(folder + QStringLiteral("/Ros.mdb"));
    if (!readOnly.MakeReadOnly({plan, folder + QStringLiteral("/Ros.mdb")}))
        GTEST_SKIP() << "the folder cannot be made read-only here";
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english);
        GlobSettings.EngelskText = english;
        messages_->Clear();
        AnswerFileDialogs({plan});
        MainForm->FileOpen();
        EXPECT_TRUE(PlanMenusUsable());
        ASSERT_EQ(messages_->Count(), 1);
        const QString reason = messages_->Last().text.section(QStringLiteral(": "), 1);
        EXPECT_TRUE(messages_->Last().text.startsWith(
            english ? QStringLiteral("The plan %1 cannot be written: ").arg(plan)
                    : QStringLiteral("Planen %1 kan inte skrivas: ").arg(plan)))
            << messages_->Last().text.toStdString();
        const QStringList reasons =
            english ? QStringList{"the medium is read-only", "permission denied"}
                    : QStringList{"mediet är skrivskyddat", "behörighet saknas"};
        EXPECT_TRUE(reason.startsWith(reasons[0]) || reason.startsWith(reasons[1]))
            << reason.toStdString();
        try {
            WritePlanHeader();
            ADD_FAILURE() << "the header was written";
        } catch (const FileError &e) {
            EXPECT_TRUE(e.message().contains(reasons[0]) || e.message().contains(reasons[1]))
                << e.message().toStdString();
        }
        MainForm->CloseDBMenuChoiceClick();
    }
    GlobSettings.EngelskText = false;
}

// A plan as an earlier version stored it: three houses of 300 m2 and a
// batch of 200 m2 of tomatoes (crop type 2) over the plan's periods 0 to 10
// in three phases, house 1, 2 and 3 by phase, whose moves are out of order:
// move 1 in period 6, move 2 in period 4 (moves 1 and 2 typed in Kulturstart
// that way). Made by File > New, then left closed.
void StoreOldPlanWithMovesOutOfOrder(const QString &Plan, std::function<QString(int)> &At)
{
    const int start = PeriodCodeToIndex(Gnd.PlanStart);
    At = [start](int k) { return TimeAxis[start + k].TmSW.trimmed(); };
    Connection &db = MastData->ADOConn;
    const BatchesAsTheyStand earlier;
    for (int h = 1; h <= 3; ++h)
        db.execute(QStringLiteral("INSERT INTO Hus (Nr, ID, Namn, YtaN, YtaB) VALUES "
                                  "(?, ?, ?, 300, 300)"),
                   {h, QStringLiteral("H%1").arg(h), QStringLiteral("Hus %1").arg(h)});
    db.execute(QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn, KulturTyp, Sista) "
                              "VALUES (1, '0', 'TOM', 'Tomat', 2, 1)"));
    db.execute(QStringLiteral("INSERT INTO ArbRad (HGrupp, IDK, RadNr, AktAntal) "
                              "VALUES ('0', 'TOM', 1, 1000)"));
    db.execute(QStringLiteral("INSERT INTO Omg (Rnum, OmgNr, HGrupp, IDK, ID, TmSStart, TmSSlut, "
                              "TmSUtv0, TmSUtv9, TmSDel1, TmSDel2, Antal, Utfall, HVal, Till) "
                              "VALUES (1, 1, '0', 'TOM', ?, ?, ?, ?, ?, ?, ?, 0.2, 100, "
                              "'1 0 2 0 3 0 0 0 0 0 0 0 0 0 0 0', '0 2 4')"),
               {MakeOmgID(At(0), At(10)), At(0), At(10), At(0), At(10), At(6), At(4)});
    db.execute(QStringLiteral("INSERT INTO OmgRad (OmgRnum, HGrupp, IDK, OmgNr, RadNr, TmSTPkt) "
                              "VALUES (?, '0', 'TOM', 1, 1, ?)"),
               {db.queryValue(QStringLiteral("SELECT MAX(Recnum) FROM Omg")), At(0)});
    MainForm->CloseDBMenuChoiceClick();
    Q_UNUSED(Plan);
}

QString StoredMoves()
{
    return MastData->ADOConn
        .queryValue(QStringLiteral("SELECT IFNULL(TmSDel1, '') || ' ' || IFNULL(TmSDel2, '') "
                                   "FROM Omg"))
        .toString();
}

// The first box among the messages shown that contains Words, empty when
// there is none.
QString BoxContaining(const ScriptedMessages &Messages, const QString &Words)
{
    for (const MessageRequest &box : Messages.Shown())
        if (box.text.contains(Words))
            return box.text;
    return {};
}

// The mend's box among the messages shown, empty when there is none.
QString MendTold(const ScriptedMessages &Messages)
{
    return BoxContaining(Messages, QStringLiteral(": flyttar "));
}

// Moves that an earlier version stored out of order are mended once, as the
// plan is opened, and the grower told the batch with its moves before and
// after; the area planning then books each period of the batch in one
// house, the one of its phase, never two.
TEST_F(PlanLifeTest, MovesOutOfOrderOfAnOlderPlanAreMendedOnceOnOpenAndBookedOnce)
{
    const QString plan = NewPlan(File(QStringLiteral("Flytt.teu")));
    std::function<QString(int)> at;
    StoreOldPlanWithMovesOutOfOrder(plan, at);
    Reopen(plan);
    const QString told = MendTold(*messages_);
    EXPECT_TRUE(told.contains(QStringLiteral("TOM %1 (%2 - %3): flyttar %4, %5 blev %5, %4")
                                  .arg(MakeOmgID(at(0), at(10)), at(0), at(10), at(6), at(4))))
        << told.toStdString();
    EXPECT_EQ(StoredMoves(), at(4) + u' ' + at(6));

    SetCalcFlag(kAreaPlanDone);
    TGMCalc1(MastData->Calc()).InKalk(false);
    const int start = PeriodCodeToIndex(Gnd.PlanStart);
    for (int k = 0; k <= 10; ++k) {
        SCOPED_TRACE(k);
        const int column = start + k - PlanStartIndex;
        const int phaseHouse = k < 4 ? 1 : k < 6 ? 2 : 3;
        for (int h = 1; h <= 3; ++h)
            EXPECT_DOUBLE_EQ(MastData->Calc().HouseUsedArea[h][column], h == phaseHouse ? 200 : 0)
                << "house " << h;
    }

    // Opened again, nothing is left to mend or to tell.
    Reopen(plan);
    EXPECT_EQ(MendTold(*messages_), QString());
}

// A plan that cannot be written is told the same batches, and they stand
// as they are.
TEST_F(PlanLifeTest, MovesOutOfOrderOfAPlanThatCannotBeWrittenAreToldAndLeft)
{
    const QString folder = File(QStringLiteral("skrivskyddad"));
    const SmallDisk readOnly(folder);
    const QString plan = folder + QStringLiteral("/Flytt.teu");
    NewPlan(plan);
    std::function<QString(int)> at;
    StoreOldPlanWithMovesOutOfOrder(plan, at);
    if (!readOnly.MakeReadOnly({plan, folder + QStringLiteral("/Flytt.mdb")}))
        GTEST_SKIP() << "the folder cannot be made read-only here";
    Reopen(plan);
    const QString told = MendTold(*messages_);
    EXPECT_TRUE(told.contains(QStringLiteral("Planen kan inte skrivas, och de står kvar som de är")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("flyttar %1, %2 (rättade: %2, %1)").arg(at(6), at(4))))
        << told.toStdString();
    EXPECT_EQ(StoredMoves(), at(6) + u' ' + at(4));
    MainForm->CloseDBMenuChoiceClick();
}

// An old plan whose moves are to be mended, on a disk with little room
// left: however little (the database taking the moves but not the header
// the change is written with, or neither), the plan opens, told whether
// they were mended or stand as they are, and what is stored is what it
// was told; no word of the database's own reaches the grower.
TEST_F(PlanLifeTest, MovesOutOfOrderOfAPlanOnAFullDiskAreToldAndThePlanOpens)
{
    const QString small = File(QStringLiteral("small"));
    const SmallDisk disk(small);
    if (!disk.Mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    const QString kept = File(QStringLiteral("Flytt.teu"));
    NewPlan(kept);
    std::function<QString(int)> at;
    StoreOldPlanWithMovesOutOfOrder(kept, at);
    const QString plan = small + QStringLiteral("/Flytt.teu");
    const QString filler = small + QStringLiteral("/filler");
    const auto boxes = [this] {
        std::string all;
        for (const MessageRequest &box : messages_->Shown())
            all += box.text.toStdString() + "\n";
        return all;
    };
    for (const qint64 room : {0, 4096, 8192, 12288, 16384, 65536}) {
        SCOPED_TRACE(room);
        MainForm->CloseDBMenuChoiceClick();
        for (const char *ext : {".teu", ".mdb"}) {
            const QString to = small + QStringLiteral("/Flytt") + QLatin1String(ext);
            QFile::remove(to);
            ASSERT_TRUE(QFile::copy(File(QStringLiteral("Flytt")) + QLatin1String(ext), to));
        }
        QFile::remove(filler);
        disk.Fill(filler, room);
        Reopen(plan);
        EXPECT_TRUE(PlanMenusUsable()) << boxes();
        const QString told = MendTold(*messages_);
        const bool left = told.contains(QStringLiteral("Planen kan inte skrivas"));
        EXPECT_TRUE(left || told.contains(QStringLiteral("De har rättats"))) << boxes();
        EXPECT_EQ(StoredMoves(), left ? at(6) + u' ' + at(4) : at(4) + u' ' + at(6));
        for (const MessageRequest &box : messages_->Shown())
            EXPECT_FALSE(box.text.contains(QStringLiteral("savepoint"))) << box.text.toStdString();
    }
    MainForm->CloseDBMenuChoiceClick();
}

// Crop TOM of house group 0 and its batches, one per Rnum 1, 2, ...: number
// Numbers[i], from period At(0) to At(10), without the last time point
// when Last is false; stored as an earlier version stored them.
void StoreOldBatches(std::function<QString(int)> &At, const std::vector<int> &Numbers,
                     bool Last = true)
{
    const int start = PeriodCodeToIndex(Gnd.PlanStart);
    At = [start](int k) { return TimeAxis[start + k].TmSW.trimmed(); };
    Connection &db = MastData->ADOConn;
    const BatchesAsTheyStand earlier;
    db.execute(QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn, KulturTyp, Sista) "
                              "VALUES (1, '0', 'TOM', 'Tomat', 2, 1)"));
    int rnum = 0;
    for (const int number : Numbers)
        db.execute(QStringLiteral("INSERT INTO Omg (Rnum, OmgNr, HGrupp, IDK, ID, TmSStart, "
                                  "TmSSlut, TmSUtv0, TmSUtv9, Antal, Utfall) VALUES (?, ?, '0', "
                                  "'TOM', ?, ?, ?, ?, ?, 0.2, 100)"),
                   {++rnum, number, MakeOmgID(At(0), At(10)), At(0), At(10), At(0),
                    Last ? QVariant(At(10)) : QVariant()});
}

// An old plan as earlier versions stored it, opened on a disk without room
// for its header, so that nothing of the plan can be written: it opens, and
// the grower is told what stands as it is, with nothing of it written,
// neither in the database nor in the header. Opened with room, it is
// mended and told once (the time points quietly); opened again, nothing is
// left to mend or to tell. One mend of each kind: batches sharing their
// number, moves out of order, a batch without its last time point, and a
// month plan marked as broken months.
TEST_F(PlanLifeTest, AnOldPlanOpensOnAFullDiskAndIsMendedOnceThereIsRoom)
{
    std::function<QString(int)> at;
    // What the plan's database holds, read beside the program.
    const auto stored = [](const char *Sql) {
        return [Sql](const QString &Plan) {
            Connection db;
            db.open(PlanDbPath(Plan));
            return db.queryValue(QString::fromLatin1(Sql)).toString();
        };
    };
    const struct {
        const char *name;
        int perYear;
        std::function<void()> storeOld; // in the plan just made, left closed
        std::function<QString(const QString &)> stored; // what the mend changes, as stored
        const char *left;   // told when the plan cannot be written
        const char *mended; // told once mended; empty: nothing
    } cases[] = {
        {"numbers", 53, [&at] { StoreOldBatches(at, {1, 1}); },
         stored("SELECT group_concat(OmgNr, ' ') FROM (SELECT OmgNr FROM Omg ORDER BY Rnum)"),
         "samma nummer som en annan omgång av kulturen. Planen kan inte skrivas, och de står "
         "kvar som de är:\nTOM",
         "De har fått egna nummer:\nTOM"},
        {"moves", 53, [&at] { StoreOldPlanWithMovesOutOfOrder(QString(), at); },
         stored("SELECT IFNULL(TmSDel1, '') || ' ' || IFNULL(TmSDel2, '') FROM Omg"),
         "Planen kan inte skrivas, och de står kvar som de är:\nTOM", "De har rättats:\nTOM"},
        {"time points", 53, [&at] { StoreOldBatches(at, {1}, false); },
         stored("SELECT IFNULL(TmSUtv9, '-') FROM Omg"),
         "utan första eller sista tidpunkt, som överföringarna mellan planversionerna och "
         "materialplanen går förbi. Planen kan inte skrivas, och de står kvar som de är:\nTOM",
         ""},
        {"whole months", 12,
         [] {
             Gnd.WholeMonths = false;
             WritePlanHeader();
         },
         [](const QString &Plan) {
             return QString::number(ReadPlanHeaderFile(Plan).WholeMonths);
         },
         "Planen består av hela månader men var märkt som om den inte gjorde det, så att "
         "nyckeltalen och budgetutskrifterna inte skrev ut budgeten. Planen kan inte skrivas, "
         "och märket står kvar som det är.",
         "Märket har rättats."},
    };
    const auto told = [this](const char *Text) {
        QStringList boxes;
        for (const MessageRequest &box : messages_->Shown())
            if (box.text.contains(QString::fromUtf8(Text)))
                boxes << box.text;
        return boxes.size();
    };
    const auto boxes = [this] {
        std::string all;
        for (const MessageRequest &box : messages_->Shown())
            all += box.text.toStdString() + "\n";
        return all;
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GlobSettings.PeriodsPerYear = c.perYear;
        GlobSettings.AxisLength = c.perYear == 12 ? 40 : 200;
        GlobSettings.NewPlanLength = 12;
        const QString name = QStringLiteral("Gammal%1.teu").arg(++n);
        const QString plan = NewPlan(File(name));
        c.storeOld();
        MainForm->CloseDBMenuChoiceClick();
        const QString old = c.stored(plan);
        const QByteArray header = FileBytes(plan);

        {
            const SimulatedFullDisk full(SimulatedFullDisk::Failing::Write, 0, name);
            Reopen(plan);
        }
        EXPECT_TRUE(PlanMenusUsable()) << boxes();
        EXPECT_EQ(told(c.left), 1) << boxes();
        EXPECT_EQ(c.stored(plan), old);
        EXPECT_EQ(FileBytes(plan), header);

        Reopen(plan);
        EXPECT_EQ(told(c.left), 0) << boxes();
        if (*c.mended) {
            EXPECT_EQ(told(c.mended), 1) << boxes();
        }
        EXPECT_NE(c.stored(plan), old);
        for (const MessageRequest &box : messages_->Shown())
            EXPECT_FALSE(box.text.contains(QStringLiteral("kan inte skrivas"))) << boxes();

        Reopen(plan);
        EXPECT_EQ(messages_->Count(), 0) << boxes();
        MainForm->CloseDBMenuChoiceClick();
    }
}

// The paid-in marks of the plan's output and input VAT accounts.
QString VatDirections()
{
    const QString mark = QStringLiteral("SELECT Inbetalning FROM Kontoplan WHERE Konto = ?");
    Connection &db = MastData->ADOConn;
    return QStringLiteral("%1 %2").arg(db.queryValue(mark, {QStringLiteral("2611")}).toInt())
        .arg(db.queryValue(mark, {QStringLiteral("2641")}).toInt());
}

// Stores the marks (1: paid in) of the open plan's output and input VAT
// accounts, with its budget computed, and closes it.
void StoreVatDirections(int Output, int Input)
{
    const QString mark = QStringLiteral("UPDATE Kontoplan SET Inbetalning = ? WHERE Konto = ?");
    MastData->ADOConn.execute(mark, {Output, QStringLiteral("2611")});
    MastData->ADOConn.execute(mark, {Input, QStringLiteral("2641")});
    for (const std::uint8_t bit : {kBudgetMatrixDue, kBudgetVatDue, kBudgetLiquidityDue})
        ClearCalcFlag(bit);
    WritePlanHeader();
    MainForm->CloseDBMenuChoiceClick();
}

QString VatTold(const ScriptedMessages &Messages)
{
    return BoxContaining(Messages, QStringLiteral("utgående moms (konto 2611)"));
}

// A new plan's chart takes output VAT in with the sales and input VAT out
// with the purchases. A plan made with the chart of an earlier
// installation, which had the two marks the other way round, has them
// turned once as it is opened, its budget marked to be computed again and
// the grower told; a chart in which the grower turned only one of them is
// left as it is, and so is, told, a plan that cannot be written.
TEST_F(PlanLifeTest, TheVatAccountsOfAnEarlierChartAreMendedOnceOnOpen)
{
    const QString folder = File(QStringLiteral("moms"));
    const SmallDisk readOnly(folder);
    const QString plan = folder + QStringLiteral("/Moms.teu");
    NewPlan(plan);
    EXPECT_EQ(VatDirections(), QStringLiteral("1 0"));
    const struct {
        const char *name;
        int output, input;
        bool mended;
    } cases[] = {
        {"the earlier chart", 0, 1, true},
        {"the output account turned by the grower", 0, 0, false},
        {"the input account turned by the grower", 1, 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StoreVatDirections(c.output, c.input);
        Reopen(plan);
        const QString told = VatTold(*messages_);
        EXPECT_EQ(!told.isEmpty(), c.mended) << told.toStdString();
        EXPECT_TRUE(told.isEmpty() || told.contains(QStringLiteral("Kontona är rättade")))
            << told.toStdString();
        EXPECT_EQ(VatDirections(), c.mended ? QStringLiteral("1 0")
                                            : QStringLiteral("%1 %2").arg(c.output).arg(c.input));
        EXPECT_EQ(ReadPlanHeaderFile(plan).CalcFlags.contains(kBudgetMatrixDue), c.mended);
        // Opened again, nothing is left to mend or to tell.
        Reopen(plan);
        EXPECT_EQ(VatTold(*messages_), QString());
    }

    StoreVatDirections(0, 1);
    if (!readOnly.MakeReadOnly({plan, folder + QStringLiteral("/Moms.mdb")}))
        GTEST_SKIP() << "the folder cannot be made read-only here";
    Reopen(plan);
    EXPECT_TRUE(VatTold(*messages_).contains(QStringLiteral("Planen kan inte skrivas")))
        << VatTold(*messages_).toStdString();
    EXPECT_EQ(VatDirections(), QStringLiteral("0 1"));
    MainForm->CloseDBMenuChoiceClick();
}

// A new plan over a plan of the same name that cannot be made puts that
// plan back as it was.
TEST_F(PlanLifeTest, NewPlanThatFailsPutsBackThePlanItWasToReplace)
{
    NewPlan(File(QStringLiteral("Ros.teu")));
    MastData->ADOConn.execute(
        QStringLiteral("INSERT INTO Hus (Nr, ID, Namn) VALUES (1, 'A', 'Norra')"));
    MainForm->CloseDBMenuChoiceClick();
    const QByteArray header = FileBytes(File(QStringLiteral("Ros.teu")));
    const QByteArray database = FileBytes(File(QStringLiteral("Ros.mdb")));
    const QStringList names = FolderNames(Dir());

    GlobSettings.Temperaturfil = QStringLiteral("SAKNAS");
    AnswerFileDialogs({File(QStringLiteral("Ros.teu"))});
    EXPECT_THROW(MainForm->FileNew(), SilentAbort);
    EXPECT_TRUE(PlanFile.isEmpty());
    EXPECT_EQ(FileBytes(File(QStringLiteral("Ros.teu"))), header);
    EXPECT_EQ(FileBytes(File(QStringLiteral("Ros.mdb"))), database);
    EXPECT_EQ(FolderNames(Dir()), names);
}

// Another program holding a plan's database locked, as this program does,
// until it is killed.
class OtherProgram {
public:
    explicit OtherProgram(const QString &database)
    {
        const QByteArray name = QFile::encodeName(database);
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only system calls in the child of a program with threads.
            const int fd = ::open(name.constData(), O_RDONLY);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(ready[1], "1", 1) != 1)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char c = 0;
        locked_ = pid_ > 0 && ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    ~OtherProgram() { Kill(); }
    bool Locked() const { return locked_; }
    void Kill()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    bool locked_ = false;
};

// A plan open in another program is not opened a second time, nor copied
// over; the lock of a program that was killed does not hold it.
TEST_F(PlanLifeTest, APlanOpenInAnotherProgramIsNotOpenedTwice)
{
    const QString plan = NewPlan(File(QStringLiteral("Ros.teu")));
    // While open here, it is locked for every other holder.
    const QString database = File(QStringLiteral("Ros.mdb"));
    EXPECT_TRUE(PlanLock::HeldElsewhere(database));
    MainForm->CloseDBMenuChoiceClick();
    EXPECT_FALSE(PlanLock::HeldElsewhere(database));
    NewPlan(File(QStringLiteral("Annan.teu")));
    MainForm->CloseDBMenuChoiceClick();
    const QByteArray header = FileBytes(plan);
    const QByteArray databaseBytes = FileBytes(database);

    OtherProgram other(database);
    ASSERT_TRUE(other.Locked());

    for (const bool english : {false, true}) {
        GlobSettings.EngelskText = english;
        const QString refusal = (english ? QStringLiteral("The plan is open in another window.")
                                         : QStringLiteral("Planen är öppen i ett annat fönster."))
                                + QLatin1Char('\n') + plan;
        messages_->Clear();
        AnswerFileDialogs({plan});
        MainForm->FileOpen();
        ASSERT_EQ(messages_->Count(), 1);
        EXPECT_EQ(messages_->Last().text, refusal);
        EXPECT_TRUE(PlanFile.isEmpty());
        EXPECT_FALSE(MastData->ADOConn.isOpen());
        EXPECT_FALSE(PlanMenusUsable());

        // Nor is it copied over from another plan.
        AnswerFileDialogs({File(QStringLiteral("Annan.teu"))});
        MainForm->FileOpen();
        messages_->Clear();
        AnswerFileDialogs({plan});
        MainForm->FileSaveAs();
        ASSERT_EQ(messages_->Count(), 1);
        EXPECT_EQ(messages_->Last().text, refusal);
        MainForm->CloseDBMenuChoiceClick();
    }
    GlobSettings.EngelskText = false;
    EXPECT_EQ(FileBytes(plan), header);
    EXPECT_EQ(FileBytes(database), databaseBytes);

    // The other program is killed: its lock goes with it.
    other.Kill();
    messages_->Clear();
    AnswerFileDialogs({plan});
    MainForm->FileOpen();
    EXPECT_EQ(PlanFile, plan);
    EXPECT_TRUE(PlanMenusUsable());
    EXPECT_EQ(messages_->Count(), 0);
}

// A plan whose database another program holds locked (a transaction of
// its own) is told as locked, naming the plan, in both languages: not as a
// file that is no plan, nor by the database's own catalogue. Nothing is
// opened or written.
TEST_F(PlanLifeTest, APlanLockedByAnotherProgramIsToldSo)
{
    const QString plan = NewPlan(File(QStringLiteral("Ros.teu")));
    MainForm->CloseDBMenuChoiceClick();
    const QString database = File(QStringLiteral("Ros.mdb"));
    const QByteArray header = FileBytes(plan);
    Connection other;
    other.open(database);
    other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
    ExpectOpenRefused(plan, [&](bool english) {
        return (english ? QStringLiteral("The plan %1 is locked by another program.")
                        : QStringLiteral("Planen %1 är låst av ett annat program."))
            .arg(database);
    });
    other.executeScript(QStringLiteral("ROLLBACK"));
    other.close();
    EXPECT_EQ(FileBytes(plan), header);
}

// File > New naming the plan open now, by its own name or another (a hard
// link), refuses as a copy onto it does, in both languages: the plan stays
// open with its rows, its files as they were. (The save dialog's question
// whether to replace the file names no plan and no batch.)
TEST_F(PlanLifeTest, ANewPlanOverThePlanOpenNowIsRefused)
{
    const QString plan = NewPlan(File(QStringLiteral("Ros.teu")));
    const QString database = File(QStringLiteral("Ros.mdb"));
    MastData->ADOConn.execute(
        QStringLiteral("INSERT INTO Hus (Nr, ID, Namn) VALUES (1, 'A', 'Norra')"));
    const QString linked = File(QStringLiteral("Ros2.teu"));
    ASSERT_TRUE(QFile::copy(plan, linked));
    ASSERT_EQ(::link(QFile::encodeName(database).constData(),
                     QFile::encodeName(File(QStringLiteral("Ros2.mdb"))).constData()),
              0);
    const QByteArray header = FileBytes(plan);
    const QByteArray rows = FileBytes(database);
    for (const bool english : {false, true}) {
        for (const QString &chosen : {plan, linked}) {
            SCOPED_TRACE(chosen.toStdString());
            GlobSettings.EngelskText = english;
            messages_->Clear();
            AnswerFileDialogs({chosen});
            MainForm->FileNew();
            ASSERT_EQ(messages_->Count(), 1);
            EXPECT_EQ(messages_->Last().text,
                      (english ? QStringLiteral("The plan is open and is not replaced by a new "
                                                "plan. Close it first.\n")
                               : QStringLiteral("Planen är öppen och ersätts inte av en ny plan. "
                                                "Stäng den först.\n"))
                          + chosen);
            EXPECT_EQ(PlanFile, plan);
            EXPECT_TRUE(PlanMenusUsable());
        }
    }
    GlobSettings.EngelskText = false;
    EXPECT_EQ(MastData->ADOConn.queryValue(QStringLiteral("SELECT Namn FROM Hus")).toString(),
              QStringLiteral("Norra"));
    EXPECT_EQ(FileBytes(plan), header);
    EXPECT_EQ(FileBytes(database), rows);
}

// A plan whose house table another program rebuilt without its keys, with
// a house number twice, is refused when opened, naming the table, the
// column and the number, in both languages, before anything is written to
// either file.
TEST_F(PlanLifeTest, APlanWhoseKeyRepeatsIsRefusedWithNothingWritten)
{
    const QString plan = NewPlan(File(QStringLiteral("Ros.teu")));
    const QString database = File(QStringLiteral("Ros.mdb"));
    for (int nr = 1; nr <= 4; ++nr)
        MastData->ADOConn.execute(QStringLiteral("INSERT INTO Hus (Nr, ID) VALUES (?, ?)"),
                                  {nr, QString(QChar(u'A' + nr - 1))});
    MainForm->CloseDBMenuChoiceClick();
    {
        Connection conn;
        conn.open(database);
        conn.executeScript(QStringLiteral(
            "PRAGMA foreign_keys = OFF; CREATE TABLE tmp AS SELECT * FROM Hus; DROP TABLE Hus;"
            "CREATE TABLE Hus AS SELECT * FROM tmp; DROP TABLE tmp;"
            "INSERT INTO Hus SELECT * FROM Hus WHERE Nr = 3;"));
    }
    const QByteArray header = FileBytes(plan);
    const QByteArray rows = FileBytes(database);
    const QStringList names = FolderNames(Dir());
    for (const bool english : {false, true}) {
        GlobSettings.EngelskText = english;
        messages_->Clear();
        AnswerFileDialogs({plan});
        MainForm->FileOpen();
        ASSERT_EQ(messages_->Count(), 1);
        EXPECT_EQ(messages_->Last().text,
                  (english ? QStringLiteral("The plan database %1 is not opened: the value 3 in "
                                            "column Nr of table Hus stands in 2 rows, and the "
                                            "column is the table's key.")
                           : QStringLiteral("Plandatabasen %1 öppnas inte: värdet 3 i kolumnen Nr "
                                            "i tabellen Hus står på 2 rader, och kolumnen är "
                                            "tabellens nyckel."))
                      .arg(database));
        EXPECT_TRUE(PlanFile.isEmpty());
        EXPECT_FALSE(PlanMenusUsable());
    }
    GlobSettings.EngelskText = false;
    EXPECT_EQ(FileBytes(plan), header);
    EXPECT_EQ(FileBytes(database), rows);
    EXPECT_EQ(FolderNames(Dir()), names);
}

// A plan reached through links is one plan: its header is written in its
// own place through a symbolic link, and a second program opens it by no
// name while one has it open.
TEST_F(PlanLifeTest, APlanReachedThroughLinksIsOnePlan)
{
    for (const char *folder : {"real", "link", "hard"})
        ASSERT_TRUE(QDir(Dir()).mkdir(QString::fromLatin1(folder)));
    const QString real = NewPlan(File(QStringLiteral("real/Ros.teu")));
    const QString realDb = File(QStringLiteral("real/Ros.mdb"));
    MainForm->CloseDBMenuChoiceClick();
    const QString linked = File(QStringLiteral("link/Ros.teu"));
    ASSERT_TRUE(QFile::link(QStringLiteral("../real/Ros.teu"), linked));
    ASSERT_TRUE(QFile::link(realDb, File(QStringLiteral("link/Ros.mdb"))));
    const QString hard = File(QStringLiteral("hard/Ros.teu"));
    ASSERT_EQ(::link(QFile::encodeName(realDb).constData(),
                     QFile::encodeName(File(QStringLiteral("hard/Ros.mdb"))).constData()),
              0);
    ASSERT_TRUE(QFile::copy(real, hard));

    // Opened through the symbolic link, the plan's header is written into
    // the file the link names; the link stays.
    AnswerFileDialogs({linked});
    MainForm->FileOpen();
    ASSERT_EQ(PlanFile, linked);
    Gnd.Foretagsnamn = QStringLiteral("Länkad");
    WritePlanHeader();
    EXPECT_TRUE(QFileInfo(linked).isSymLink());
    EXPECT_EQ(ReadPlanHeaderFile(real).Foretagsnamn.str(), QStringLiteral("Länkad"));
    EXPECT_EQ(FolderNames(File(QStringLiteral("link"))), (QStringList{"Ros.mdb", "Ros.teu"}));
    EXPECT_EQ(FolderNames(File(QStringLiteral("real"))), (QStringList{"Ros.mdb", "Ros.teu"}));
    // Open here, the plan is held under each of its names.
    for (const QString &database :
         {realDb, File(QStringLiteral("link/Ros.mdb")), File(QStringLiteral("hard/Ros.mdb"))})
        EXPECT_TRUE(PlanLock::HeldElsewhere(database)) << database.toStdString();
    MainForm->CloseDBMenuChoiceClick();
    // Opened by its own name, it is the plan as written through the link.
    AnswerFileDialogs({real});
    MainForm->FileOpen();
    EXPECT_EQ(PlanFile, real);
    EXPECT_EQ(Gnd.Foretagsnamn.str(), QStringLiteral("Länkad"));
    MainForm->CloseDBMenuChoiceClick();

    // Open in another program, it is refused by every name.
    OtherProgram other(realDb);
    ASSERT_TRUE(other.Locked());
    for (const QString &path : {real, linked, hard}) {
        messages_->Clear();
        AnswerFileDialogs({path});
        MainForm->FileOpen();
        ASSERT_EQ(messages_->Count(), 1) << path.toStdString();
        EXPECT_EQ(messages_->Last().text,
                  QStringLiteral("Planen är öppen i ett annat fönster.\n") + path);
        EXPECT_TRUE(PlanFile.isEmpty());
    }
}

// A header that cannot be a plan's (every byte 0, as a crash can leave) is
// refused naming the file, and nothing is written to either file; when its
// database notes the header it was last written with, the refusal says
// that this one does not belong to it.
TEST_F(PlanLifeTest, ADamagedHeaderIsRefusedWithNothingWritten)
{
    const QString plan = NewPlan(File(QStringLiteral("Ros.teu")));
    const QString db = File(QStringLiteral("Ros.mdb"));
    MainForm->CloseDBMenuChoiceClick();
    const QByteArray good = FileBytes(plan);
    const struct {
        bool noted; // the database notes its header
        bool english;
        const char *also; // what the refusal says besides the field
    } cases[] = {
        {true, false, "Planfilen %1 hör inte till plandatabasen %2"},
        {true, true, "The plan file %1 does not belong to the plan database %2"},
        {false, false, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.noted ? "noted" : "not noted");
        GlobSettings.EngelskText = c.english;
        if (!c.noted)
            WriteHeaderOfEarlierVersion(plan, ReadPlanHeaderFile(plan));
        ASSERT_TRUE(PutFileBytes(plan, QByteArray(kGndSize, '\0')));
        const QByteArray dbBefore = FileBytes(db);
        messages_->Clear();
        AnswerFileDialogs({plan});
        MainForm->FileOpen();
        ASSERT_EQ(messages_->Count(), 1); // no question about an upgrade
        const QString text = messages_->Last().text;
        EXPECT_TRUE(text.contains(plan
                                  + (c.english ? QStringLiteral(" is not a plan header")
                                               : QStringLiteral(" är inget planhuvud"))))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Version"))) << text.toStdString();
        if (c.also)
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.also).arg(plan, db)))
                << text.toStdString();
        else
            EXPECT_EQ(text.count(plan), 1) << text.toStdString();
        EXPECT_TRUE(PlanFile.isEmpty());
        EXPECT_FALSE(PlanMenusUsable());
        EXPECT_EQ(FileBytes(plan), QByteArray(kGndSize, '\0'));
        EXPECT_EQ(FileBytes(db), dbBefore);
        ASSERT_TRUE(PutFileBytes(plan, good));
    }
    GlobSettings.EngelskText = false;
}

TEST_F(PlanLifeTest, FailedTemplateCopyShowsTheReasonAndLeavesNoPlan)
{
    ASSERT_TRUE(QFile::remove(File(QStringLiteral("planmall.mdb"))));
    AnswerFileDialogs({File(QStringLiteral("Ros.teu"))});
    MainForm->FileNew();
    EXPECT_TRUE(PlanFile.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("Ros.teu"))));
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("Ros.mdb"))));
    EXPECT_FALSE(PlanMenusUsable());
    ASSERT_EQ(messages_->Count(), 1);
    EXPECT_TRUE(messages_->Last().text.contains(QStringLiteral("planmall.mdb")));
}

// A template holding a text no plan can be opened with (a name with a line
// break) makes no plan: File > New says which value before it closes
// anything, so the plan open stays open and the plan of the chosen name
// stays as it was.
TEST_F(PlanLifeTest, TemplateHoldingAnUnusableTextMakesNoPlan)
{
    NewPlan(File(QStringLiteral("Ros.teu")));
    ASSERT_TRUE(MainForm->ClosePlan());
    NewPlan(File(QStringLiteral("Gran.teu")));
    const QString open = PlanFile;
    const QByteArray header = FileBytes(File(QStringLiteral("Ros.teu")));
    const QByteArray database = FileBytes(File(QStringLiteral("Ros.mdb")));
    {
        Connection conn;
        conn.open(File(QStringLiteral("planmall.mdb")));
        conn.execute(QStringLiteral("INSERT INTO MaterialGrupp (GruppKod, Namn) "
                                    "VALUES ('A', 'Krukor' || char(10) || 'stora')"));
    }
    messages_->Clear();
    AnswerFileDialogs({File(QStringLiteral("Ros.teu"))});
    MainForm->FileNew();
    ASSERT_EQ(messages_->Count(), 1);
    EXPECT_EQ(messages_->Last().text,
              QStringLiteral("Plandatabasen %1 öppnas inte: värdet 'Krukor?stora' i kolumnen Namn "
                             "i tabellen MaterialGrupp har ett styrtecken (radbrytning).")
                  .arg(File(QStringLiteral("planmall.mdb"))));
    EXPECT_EQ(PlanFile, open);
    EXPECT_TRUE(MastData->ADOConn.isOpen());
    EXPECT_TRUE(PlanMenusUsable());
    EXPECT_EQ(FileBytes(File(QStringLiteral("Ros.teu"))), header);
    EXPECT_EQ(FileBytes(File(QStringLiteral("Ros.mdb"))), database);
}

TEST_F(PlanLifeTest, TemplateIsTakenFromTheProgramFolder)
{
    const QString elsewhere = File(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkdir(elsewhere));
    ASSERT_TRUE(QDir::setCurrent(elsewhere));
    NewPlan(elsewhere + QStringLiteral("/Ros.teu"));
    EXPECT_TRUE(MastData->ADOConn.isOpen());
    EXPECT_TRUE(QFileInfo::exists(elsewhere + QStringLiteral("/Ros.mdb")));
}

// The template every new plan is copied from never becomes a plan, by
// whatever name it is reached: File > New and "Spara en kopia" naming it
// are refused naming the file, and the plan open stays open; a header
// beside it is not opened as a plan. The template stays as installed, so
// the next new plan is made as before.
TEST_F(PlanLifeTest, TheTemplateNeverBecomesAPlan)
{
    const QString plan = NewPlan(File(QStringLiteral("Ros.teu")));
    const QString installed = File(QStringLiteral("planmall.mdb"));
    const QByteArray untouched = FileBytes(installed);
    ASSERT_TRUE(QDir(Dir()).mkdir(QStringLiteral("links")));
    ASSERT_TRUE(QFile::link(installed, File(QStringLiteral("links/mall.mdb"))));
    ASSERT_EQ(::link(QFile::encodeName(installed).constData(),
                     QFile::encodeName(File(QStringLiteral("links/hard.mdb"))).constData()),
              0);
    ASSERT_TRUE(QFile::link(Dir(), File(QStringLiteral("links/program"))));
    const struct {
        const char *chosen; // in the save dialog
        const char *named;  // in the refusal
    } names[] = {
        {"planmall", "planmall.mdb"},
        {"links/mall.teu", "links/mall.mdb"},
        {"links/hard", "links/hard.mdb"},
        {"links/program/planmall.teu", "links/program/planmall.mdb"},
    };
    const struct {
        const char *name;
        void (TMainForm::*command)();
    } commands[] = {{"new plan", &TMainForm::FileNew}, {"save a copy", &TMainForm::FileSaveAs}};
    for (const auto &command : commands) {
        for (const auto &n : names) {
            SCOPED_TRACE(std::string(command.name) + ": " + n.chosen);
            messages_->Clear();
            AnswerFileDialogs({File(QString::fromLatin1(n.chosen))});
            (MainForm->*command.command)();
            ASSERT_EQ(messages_->Count(), 1);
            EXPECT_EQ(messages_->Last().text,
                      QStringLiteral("%1 är programmets mall för nya planer och kan inte användas "
                                     "som plan.")
                          .arg(File(QString::fromLatin1(n.named))));
            EXPECT_EQ(PlanFile, plan);
            EXPECT_TRUE(MastData->ADOConn.isOpen());
            EXPECT_EQ(FileBytes(installed), untouched);
        }
    }

    // A header beside the template does not open it as a plan.
    ASSERT_TRUE(QFile::copy(plan, File(QStringLiteral("planmall.teu"))));
    GlobSettings.EngelskText = true;
    Reopen(File(QStringLiteral("planmall.teu")));
    GlobSettings.EngelskText = false;
    ASSERT_EQ(messages_->Count(), 1);
    EXPECT_EQ(messages_->Last().text,
              QStringLiteral("%1 is the program's template for new plans and cannot be used as a "
                             "plan.")
                  .arg(installed));
    EXPECT_TRUE(PlanFile.isEmpty());
    EXPECT_EQ(FileBytes(installed), untouched);

    messages_->Clear();
    EXPECT_EQ(NewPlan(File(QStringLiteral("Gran.teu"))), File(QStringLiteral("Gran.teu")));
}

TEST_F(PlanLifeTest, SaveACopyLeavesTheOpenPlanAndTheRecentListAlone)
{
    NewPlan(File(QStringLiteral("Ros.teu")));
    AnswerFileDialogs({File(QStringLiteral("Kopia.teu"))});
    MainForm->FileSaveAs();
    EXPECT_EQ(PlanFile, File(QStringLiteral("Ros.teu")));
    EXPECT_TRUE(MastData->ADOConn.isOpen());
    EXPECT_EQ(FileBytes(File(QStringLiteral("Kopia.mdb"))), FileBytes(DbFile));
    EXPECT_TRUE(QFileInfo(File(QStringLiteral("Kopia.teu"))).isFile());
    EXPECT_TRUE(GlobSettings.RecentFiles[2].Name.empty());

    // A copy onto the open plan itself would destroy it: refused.
    const QByteArray before = FileBytes(DbFile);
    messages_->Clear();
    AnswerFileDialogs({File(QStringLiteral("Ros.teu"))});
    MainForm->FileSaveAs();
    EXPECT_EQ(messages_->Count(), 1);
    EXPECT_EQ(FileBytes(DbFile), before);
}

// A copy killed on the way leaves its part-written database beside the
// plan it was to replace, under a side name; the next open of that plan,
// or the next copy onto it, removes it. Files that only look like it, or
// lie in another folder, stay.
TEST_F(PlanLifeTest, WhatAKilledCopyLeftIsRemovedByTheNextOpenOrCopy)
{
    NewPlan(File(QStringLiteral("Ros.teu")));
    AnswerFileDialogs({File(QStringLiteral("Kopia.teu"))});
    MainForm->FileSaveAs();
    MainForm->CloseDBMenuChoiceClick();
    const QByteArray copied = FileBytes(File(QStringLiteral("Kopia.mdb")));
    // The copy's source is a database of a gigabyte with nothing in it (a
    // file with a hole): the copy is killed once it has written a
    // megabyte.
    const TempDir source;
    ASSERT_TRUE(
        QFile::copy(File(QStringLiteral("Ros.teu")), source.file(QStringLiteral("Ros.teu"))));
    {
        QFile hole(source.file(QStringLiteral("Ros.mdb")));
        ASSERT_TRUE(hole.open(QIODevice::WriteOnly));
        ASSERT_TRUE(hole.resize(qint64(1) << 30));
    }
    const auto killedCopy = [&]() -> QString {
        KilledRunChild child({QStringLiteral("copy"), source.file(QStringLiteral("Ros.teu")),
                              File(QStringLiteral("Kopia"))},
                             source.file(QStringLiteral("child.log")));
        EXPECT_EQ(child.Next(), 'S');
        QElapsedTimer waited;
        waited.start();
        QString left;
        while (left.isEmpty() && waited.elapsed() < 20000) {
            for (const QString &name : QDir(Dir()).entryList(QDir::Files))
                if (IsSideNameOf(name, QStringLiteral("Kopia.mdb"))
                    && QFileInfo(File(name)).size() >= (1 << 20))
                    left = name;
        }
        child.Kill();
        return left;
    };
    const QString left = killedCopy();
    ASSERT_FALSE(left.isEmpty());
    EXPECT_EQ(FileBytes(File(QStringLiteral("Kopia.mdb"))), copied);
    const TempDir other;
    const QStringList lookalikes = {QStringLiteral("Kopia.mdb.a1B2c3"),
                                    QStringLiteral("Kopia.mdb.brumeo-kopia"),
                                    QStringLiteral("Kopia.teux.brumeo-1-1.h~")};
    for (const QString &name : lookalikes)
        ASSERT_TRUE(QFile::copy(File(left), File(name)));
    ASSERT_TRUE(QFile::copy(File(left), other.file(left)));
    const auto beside = [&] { return FolderNames(Dir()).join(u' ').toStdString(); };
    const std::string names = beside();

    AnswerFileDialogs({File(QStringLiteral("Kopia.teu"))});
    MainForm->FileOpen();
    EXPECT_TRUE(PlanMenusUsable());
    const std::string expected = QString::fromStdString(names).remove(left + u' ').toStdString();
    EXPECT_EQ(beside(), expected);
    EXPECT_TRUE(QFileInfo::exists(other.file(left)));

    // Killed again; the next copy onto the plan takes its place.
    MainForm->CloseDBMenuChoiceClick();
    const QString again = killedCopy();
    ASSERT_FALSE(again.isEmpty());
    AnswerFileDialogs({File(QStringLiteral("Ros.teu"))});
    MainForm->FileOpen();
    AnswerFileDialogs({File(QStringLiteral("Kopia.teu"))});
    MainForm->FileSaveAs();
    EXPECT_EQ(beside(), expected);
    // The copy is the plan's database, noting the header written with it
    // (in the database's own header, its first 100 bytes).
    EXPECT_EQ(FileBytes(File(QStringLiteral("Kopia.mdb"))).mid(100), FileBytes(DbFile).mid(100));
    EXPECT_EQ(HeaderOfAnotherDatabase(File(QStringLiteral("Kopia.teu")),
                                      File(QStringLiteral("Kopia.mdb"))),
              QString());
}

// A copy is taken of the database file: an edit not yet posted is asked
// about first, as on closing the plan, and Cancel makes no copy.
TEST_F(PlanLifeTest, CopiesOfThePlanAskFirstAboutAnEditNotYetPosted)
{
    NewPlan(File(QStringLiteral("Ros.teu")));
    MastData->ADOConn.execute(
        QStringLiteral("INSERT INTO Hus (Nr, ID, Namn) VALUES (1, 'A', 'Norra')"));
    Dataset &houses = MastData->TbHus;
    houses.Close();
    houses.Open();
    auto nameIn = [](const QString &db) {
        Connection copy;
        copy.open(db);
        return copy.queryValue(QStringLiteral("SELECT Namn FROM Hus")).toString();
    };
    const struct Case {
        ModalResult answer;
        const char *copy;
        const char *copied; // the house's name in the copy; null: no copy
    } cases[] = {
        {ModalResult::Cancel, "Avbruten", nullptr},
        {ModalResult::No, "Utan", "Norra"},
        {ModalResult::Yes, "Med", "Södra"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.copy);
        if (houses.State() != DatasetState::Edit) {
            houses.Edit();
            houses.FieldByName(QStringLiteral("Namn")).SetAsString(QStringLiteral("Södra"));
        }
        messages_->Clear();
        messages_->Answer(c.answer);
        const QString copy = File(QString::fromLatin1(c.copy));
        AnswerFileDialogs({copy + QStringLiteral(".teu")});
        MainForm->FileSaveAs();
        ASSERT_EQ(messages_->Count(), 1);
        EXPECT_EQ(messages_->Last().type, MsgDlgType::Confirmation);
        if (!c.copied) {
            EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral(".mdb")));
            EXPECT_EQ(houses.State(), DatasetState::Edit);
        } else {
            EXPECT_EQ(nameIn(copy + QStringLiteral(".mdb")), QString::fromUtf8(c.copied));
            EXPECT_EQ(houses.State(), DatasetState::Browse);
        }
    }

    // The backup asks the same before it closes the connection.
    houses.Edit();
    houses.FieldByName(QStringLiteral("Namn")).SetAsString(QStringLiteral("Västra"));
    messages_->Clear();
    messages_->Answer(ModalResult::Cancel);
    MainForm->Backup(Dir() + QStringLiteral("/"), QStringLiteral("Ros_kopia"));
    ASSERT_EQ(messages_->Count(), 1);
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("Ros_kopia.zip"))));
    EXPECT_EQ(houses.State(), DatasetState::Edit);
    EXPECT_TRUE(MastData->ADOConn.isOpen());
    messages_->Answer(ModalResult::Yes);
    MainForm->Backup(Dir() + QStringLiteral("/"), QStringLiteral("Ros_kopia"));
    EXPECT_TRUE(QFileInfo::exists(File(QStringLiteral("Ros_kopia.zip"))));
    EXPECT_EQ(MastData->ADOConn.queryValue(QStringLiteral("SELECT Namn FROM Hus")).toString(),
              QStringLiteral("Västra"));
}

TEST_F(PlanLifeTest, BackupWritesAZipWithBothFilesAndReopensThePlan)
{
    NewPlan(File(QStringLiteral("Ros.teu")));
    const QString backupDir = File(QStringLiteral("backup"));
    ASSERT_TRUE(QDir().mkdir(backupDir));
    GlobSettings.BackupDir = backupDir;

    AnswerFileDialogs({backupDir + QStringLiteral("/Ros_kopia.zip")});
    MainForm->BackupClick();
    ASSERT_EQ(FileDialogsShown().back().startDir, backupDir);
    EXPECT_EQ(FileDialogsShown().back().fileName, QStringLiteral("Ros"));

    const QString zip = backupDir + QStringLiteral("/Ros_kopia.zip");
    ASSERT_TRUE(QFileInfo(zip).isFile());
    ASSERT_EQ(messages_->Count(), 1);
    EXPECT_EQ(messages_->Last().text, QStringLiteral("Planen Ros har packats i filen ") + zip);

    QProcess test;
    test.start(QStringLiteral("unzip"), {QStringLiteral("-t"), zip});
    ASSERT_TRUE(test.waitForFinished());
    EXPECT_EQ(test.exitCode(), 0) << test.readAllStandardOutput().toStdString();
    QProcess list;
    list.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
    ASSERT_TRUE(list.waitForFinished());
    EXPECT_EQ(QString::fromUtf8(list.readAllStandardOutput())
                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{"Ros.teu", "Ros.mdb"}));

    EXPECT_TRUE(MastData->ADOConn.isOpen());
    EXPECT_TRUE(PlanMenusUsable());
}

TEST_F(PlanLifeTest, FailedBackupSaysWhyAndStillReopensThePlan)
{
    NewPlan(File(QStringLiteral("Ros.teu")));
    AnswerFileDialogs({File(QStringLiteral("no-such-folder/Ros.zip"))});
    MainForm->BackupClick();
    ASSERT_EQ(messages_->Count(), 1);
    EXPECT_TRUE(messages_->Last().text.startsWith(QStringLiteral("Backup misslyckades: ")));
    EXPECT_TRUE(MastData->ADOConn.isOpen());
    EXPECT_TRUE(PlanMenusUsable());
}

TEST(PlanFilesTest, BaseNames)
{
    struct Case {
        QString chosen;
        int max;
        QString base;
    };
    const Case cases[] = {
        {"/a/Ros.teu", 20, "/a/Ros"},
        {"/a/Ros.TEU", 20, "/a/Ros"},
        {"/a/Ros.v2", 20, "/a/Ros.v2"},
        {"/a/123456789012345678901234.teu", 20, "/a/12345678901234567890"},
        {"/a.b/Ros", 0, "/a.b/Ros"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PlanBaseName(c.chosen, c.max), c.base) << c.chosen.toStdString();
}

} // namespace
} // namespace brumeo::test
