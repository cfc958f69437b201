// The line-production window's LP commands: the popup menus of the lane's
// LP window boxes and the buttons that move plan versions.
#include "tests/devplan/laneplan_fixture.h"

#include "core/db/maindatamodule.h"
#include "core/planfile/installfile.h"
#include "crops/omgseqform.h"
#include "devplan/devkultform.h"
#include "devplan/rules/devplanrules.h"
#include "devplan/rules/planninggrid.h"
#include "lp/lpcommands.h"
#include "lp/lpexportcommand.h"
#include "platform/ui/popupmenu.h"
#include "tests/support/tempdir.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>

namespace brumeo::test {
namespace {

class LaneLpWindow : public LanePlanTest {
protected:
    void TearDown() override
    {
        form.reset();
        seq.reset();
        MarvoData = nullptr;
        OmgSeqForm = nullptr;
        data.reset();
    }
    void ShowForm()
    {
        DataModule3->ReadAccessData();
        messages.Clear();
        data = std::make_unique<TMarvoData>(plan.Mast());
        AttachDevPlanRules(*data);
        MarvoData = data.get();
        seq = std::make_unique<TOmgSeqForm>();
        OmgSeqForm = seq.get();
        form = std::make_unique<TMarvoKultForm>();
        form->show();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(form.get(), &activate);
    }
    // Triggers the item Text of the popup menu of box Box.
    void Popup(const char *Box, const QString &Text)
    {
        auto *menu = form->findChild<PopupMenu *>(QString::fromLatin1(Box) + "Popup");
        ASSERT_NE(menu, nullptr) << Box;
        for (QAction *a : menu->actions())
            if (a->text() == Text) {
                a->trigger();
                return;
            }
        ADD_FAILURE() << "no item " << Text.toStdString();
    }
    QString LanePoint(const char *Field)
    {
        return plan.Conn()
            .queryValue(QStringLiteral("SELECT %1 FROM HusGrupp WHERE ID='1'").arg(Field))
            .toString();
    }
    QString MarkedStart() { return data->TBHusOmg.FieldByName("TmSStart").AsString(); }

    std::unique_ptr<TMarvoData> data;
    std::unique_ptr<TOmgSeqForm> seq;
    std::unique_ptr<TMarvoKultForm> form;
};

TEST_F(LaneLpWindow, SettingItemsStoreTheirPointAndGoToFindsTheBatchStartingThere)
{
    AddBatch(20, 60, 1.08);
    AddBatch(100, 150, 1.08);
    ShowForm();
    data->TBHusOmg.First();
    Popup("DBComboBox2", "Lp-låsning till markerad omgång");
    EXPECT_EQ(LanePoint("LpLockTPkt"), Day(20));
    Popup("DBComboBox2", "Lp-låsning till planstart");
    EXPECT_EQ(LanePoint("LpLockTPkt"), Day(1));
    Popup("DBComboBox4", "Lp-låsning från Planslut");
    EXPECT_EQ(LanePoint("LpLockFrom"), Day(1, 2012)); // the first period after 365 days

    data->TBHusOmg.Last();
    Popup("DBComboBox3", "Plan klar tom aktuell rad");
    EXPECT_EQ(LanePoint("PlanTill"), Day(100));
    data->TBHusOmg.First();
    Popup("DBComboBox3", "Gå till sista planerade");
    EXPECT_EQ(MarkedStart(), Day(100));
    // No batch starts at the plan start: the grid keeps its row.
    Popup("DBComboBox2", "Gå till optomeringsstart");
    EXPECT_EQ(MarkedStart(), Day(100));
}

TEST_F(LaneLpWindow, PlanEndPastTheAxisIsItsLastPeriod)
{
    plan.Header().PlanLength = 500;
    plan.WriteHeader();
    ShowForm();
    Popup("DBComboBox4", "Lp-låsning från Planslut");
    EXPECT_EQ(LanePoint("LpLockFrom"), Day(35, 2012));
}

TEST_F(LaneLpWindow, SettingItemWithoutABatchEmptiesThePoint)
{
    ShowForm();
    Popup("DBComboBox3", "Plan klar tom aktuell rad");
    EXPECT_EQ(LanePoint("PlanTill"), QString());
}

TEST_F(LaneLpWindow, LpToPlanButtonMovesTheLpQuantityAndTheGridFollows)
{
    AddBatch(20, 60, 1.0);
    const int b = AddBatch(30, 60, 1.0);
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET LPAntal = 2.45"));
    ShowForm();
    data->TBHusOmg.Locate(QStringLiteral("Rnum"), b);
    auto *button = form->findChild<QPushButton *>(QStringLiteral("Button16"));
    ASSERT_NE(button, nullptr);
    messages.Answer(ModalResult::No);
    button->click();
    EXPECT_EQ(data->TBHusOmg.FieldByName("Antal").AsFloat(), 1.0);
    messages.Answer(ModalResult::Yes);
    button->click();
    EXPECT_EQ(data->TBHusOmg.FieldByName("Antal").AsFloat(), 2.45);
    EXPECT_EQ(data->TBHusOmg.FieldByName("Rnum").AsInteger(), b) << "the grid stays on its batch";
    EXPECT_EQ(messages.Last().text, QStringLiteral("LP-Plan har nu lagts in som Aktuell plan"));
}

// A solution read by the main menu's "Läs LP-lösning" or by the window's
// own button shows in the open window at once, in the LP columns the
// closing message names (hidden until "Visa LP" before).
TEST_F(LaneLpWindow, ASolutionReadShowsInTheOpenWindowWithItsLpColumns)
{
    TempDir programFolder;
    const QString startDir = StartDir;
    StartDir = programFolder.path();
    const int b = AddBatch(20, 60, 1.0);
    const struct {
        const char *name;
        std::function<void()> read;
        double lp;
        const char *shown;
    } commands[] = {
        {"menu", [] { ReadLpSolution(false); }, 2.5, "2,500"},
        {"button", [this] { form->findChild<QPushButton *>(QStringLiteral("Button31"))->click(); },
         3.0, "3,000"}};
    for (const auto &command : commands) {
        SCOPED_TRACE(command.name);
        ShowForm();
        ASSERT_TRUE(form->DBGrid7->isColumnHidden(kPlanLPAntal));
        const double lp = command.lp;
        WriteLpReport(programFolder.file(QStringLiteral("WINLINDO.OUT")),
                      {{QStringLiteral("OMG%1").arg(b), lp}});
        command.read();
        EXPECT_FALSE(form->DBGrid7->isColumnHidden(kPlanLPAntal));
        EXPECT_EQ(form->Button4->text(), QStringLiteral("Dölj LP"));
        data->TBHusOmg.Locate(QStringLiteral("Rnum"), b);
        EXPECT_EQ(data->TBHusOmg.FieldByName("LPAntal").AsFloat(), lp);
        const int row = form->DBGrid7->currentIndex().row();
        EXPECT_EQ(form->DBGrid7->model()->index(row, kPlanLPAntal).data().toString(),
                  QString::fromLatin1(command.shown));
        form.reset(); // before its data module goes with the next ShowForm
    }
    StartDir = startDir;
}

// The export recomputes the LP batches' margins: the open window shows
// them at once, whether the main menu's "Optimering" or the window's own
// "Kör LP" ran it (without a solver in the program folder the grower is
// told so afterwards).
TEST_F(LaneLpWindow, AnExportShowsTheRecomputedMarginsInTheOpenWindow)
{
    TempDir programFolder;
    const QString startDir = StartDir;
    StartDir = programFolder.path();
    for (int r = 1; r <= 4; ++r)
        plan.AddWorkRow({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("ROS"), .RadNr = r});
    const int b = AddBatch(20, 60, 1.0);
    SellEveryBatch();
    const struct {
        const char *name;
        std::function<void()> run;
    } commands[] = {
        {"menu", [] { RunLpExport(LpExportForm::LpPlanning); }},
        {"button", [this] { form->findChild<QPushButton *>(QStringLiteral("Button15"))->click(); }},
    };
    const auto stored = [this, b](const char *Field) {
        const QString sql = QString::fromLatin1(Field) == QLatin1String("TB")
                                ? QStringLiteral("SELECT TB FROM Omg WHERE Recnum = ?")
                                : QStringLiteral("SELECT Intakt FROM Omg WHERE Recnum = ?");
        return plan.Conn().queryValue(sql, {b}).toDouble();
    };
    for (const auto &command : commands) {
        SCOPED_TRACE(command.name);
        // Margins the export does not leave as they are.
        plan.Conn().execute(QStringLiteral("UPDATE Omg SET TB = 777, Intakt = 777"));
        ShowForm();
        data->TBHusOmg.Locate(QStringLiteral("Rnum"), b);
        ASSERT_EQ(data->TBHusOmg.FieldByName("TB").AsFloat(), 777);
        command.run();
        ASSERT_NE(stored("TB"), 777) << "the export recomputes the margin";
        EXPECT_EQ(data->TBHusOmg.FieldByName("Rnum").AsInteger(), b);
        EXPECT_EQ(data->TBHusOmg.FieldByName("TB").AsFloat(), stored("TB"));
        EXPECT_EQ(data->TBHusOmg.FieldByName("Intakt").AsFloat(), stored("Intakt"));
        form.reset(); // before its data module goes with the next ShowForm
    }
    StartDir = startDir;
}

} // namespace
} // namespace brumeo::test
