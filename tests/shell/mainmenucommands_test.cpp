// Main-menu commands: the checks before a command runs, the batch
// maintenance commands of the System menu and the lane buttons.
#include "core/db/maindatamodule.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "devplan/data/devdatamodule.h"
#include "devplan/prognosis/veckoprodform.h"
#include "platform/ui/waitcursor.h"
#include "print/choicedialogs.h"
#include "shell/mainform.h"
#include "shell/menuchecks.h"
#include "tests/shell/shellfixture.h"
#include "tests/support/dbrows.h"
#include "tests/support/modalscript.h"

#include <QAction>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>

#include <functional>

#include <gtest/gtest.h>

namespace brumeo::test {
namespace {

// Every test starts the program in SetUp. AddBatch inserts a ROS batch into Omg for the given
// lane, id and Rnum, and Order lists the batches as "lane:id" in Rnum order, which the sorting
// test compares.
class MainMenuCommandsTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        StartProgram();
    }
    void Trigger(const char *name) { MainForm->MenuItem(QString::fromLatin1(name))->trigger(); }
    void AddBatch(const char *lane, const char *id, int rnum)
    {
        MastData->ADOConn.execute(
            QStringLiteral("INSERT INTO Omg (HGrupp, IDK, ID, Rnum) VALUES (?, 'ROS', ?, ?)"),
            {lane, id, rnum});
    }
    QStringList Order()
    {
        return ColumnTexts(MastData->ADOConn,
                           QStringLiteral("SELECT HGrupp || ':' || ID FROM Omg ORDER BY Rnum"));
    }
};

TEST_F(MainMenuCommandsTest, AreaChecksStopOnlyPlansOfSeveralBatchesWithoutAreaPlanning)
{
    // With one batch, or with area planning done, nothing is asked; with five batches and no area
    // planning the question comes up and only Yes lets the command go on.
    struct Case {
        int batches;
        bool areaPlanned;
        ModalResult answer; // to the question, when asked
        bool asked;
        bool questionGoesOn;
    } const cases[] = {
        {1, false, ModalResult::None, false, true},   {5, true, ModalResult::None, false, true},
        {5, false, ModalResult::Yes, true, true},     {5, false, ModalResult::No, true, false},
        {5, false, ModalResult::Cancel, true, false},
    };
    for (const Case &c : cases) {
        // The trace label packs the case into one number, for example 51 for five batches with
        // area planning done.
        SCOPED_TRACE(c.batches * 10 + c.areaPlanned);
        Gnd.GN[kGNBatches].N = static_cast<std::uint16_t>(c.batches);
        c.areaPlanned ? SetCalcFlag(kAreaPlanDone) : ClearCalcFlag(kAreaPlanDone);
        messages_->Clear();
        if (c.asked)
            messages_->Answer(c.answer);
        EXPECT_EQ(AreaQuestion(), c.questionGoesOn);
        ASSERT_EQ(messages_->Count(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(messages_->Last().text,
                      QStringLiteral("Ytan är ej kontrollerad. Ska utskrift ändå göras?"));
        }

        messages_->Clear();
        // AreaRequirement refuses, with its own message, in the same cases where AreaQuestion
        // asks, and lets the command through in all the others.
        EXPECT_EQ(AreaRequirement(), !c.asked);
        ASSERT_EQ(messages_->Count(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(messages_->Last().text, QStringLiteral("Definiera hus och antal först!"));
        }
    }
}

// The work list written to a file and the special work list ask about
// unchecked areas as the printed weekly work list does, before their
// dialog, whose title names the list.
TEST_F(MainMenuCommandsTest, WorkListsAskAboutUncheckedAreasBeforeTheirDialog)
{
    NewPlan(File(QStringLiteral("Arbete.teu")));
    Gnd.GN[kGNBatches].N = 5;
    ClearCalcFlag(kAreaPlanDone);
    const struct {
        const char *item;
        const char *title;
    } cases[] = {
        {"CsvVeckoarbetslista", "Veckoarbetslista till csv-fil"},
        {"Specialarbetslistor1", "Specialarbetslista"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        for (const ModalResult answer : {ModalResult::No, ModalResult::Yes}) {
            // Flag 11 is set before each run and must be cleared afterwards, whether the answer is
            // No or Yes followed by Cancel in the dialog.
            Gnd.UtskriftFlags.include(11);
            messages_->Clear();
            messages_->Answer(answer);
            ModalScript script;
            // Only Yes is expected to lead to a dialog; its title is read from whichever of the
            // two dialog classes appears, and the dialog is then cancelled.
            if (answer == ModalResult::Yes) {
                script.Then([&](Dialog &dialog) {
                    const QLabel *label = nullptr;
                    if (auto *periods = dynamic_cast<TUtskrValForm *>(&dialog))
                        label = periods->Label3;
                    else if (auto *special = dynamic_cast<TSpecArbValForm *>(&dialog))
                        label = special->Label3;
                    ASSERT_NE(label, nullptr);
                    EXPECT_EQ(label->text(), QString::fromUtf8(c.title));
                    dialog.PressButton(ModalResult::Cancel);
                });
            }
            Trigger(c.item);
            ASSERT_EQ(messages_->Count(), 1);
            EXPECT_EQ(messages_->Last().text,
                      QStringLiteral("Ytan är ej kontrollerad. Ska utskrift ändå göras?"));
            EXPECT_EQ(script.Shown().size(), answer == ModalResult::Yes ? 1 : 0);
            EXPECT_TRUE(Gnd.UtskriftFlags.empty());
        }
    }
}

// The printouts of the menus that ask for their periods title the period
// dialog in the program's language, and a guarded one refuses in it, as
// the other checks before a command do.
TEST_F(MainMenuCommandsTest, PrintoutDialogsAndTheirGuardSpeakTheProgramsLanguage)
{
    NewPlan(File(QStringLiteral("Utskrift.teu")));
    struct Swedish {
        // Its destructor restores Swedish when the test ends, also when an ASSERT returns early.
        ~Swedish() { GlobSettings.EngelskText = false; }
    } swedishAfter;
    const struct {
        const char *item;
        const char *swedish;
        const char *english;
    } cases[] = {
        {"N8Veckoarbetslista1", "Veckoarbetslista", "Labor each week"},
        {"N9Planteringslista1", "Planteringslista", "Planting list"},
        {"N10Odlingsuppfljning1", "Plantering per kultur", "Planting per crop"},
        {"Frsljningpervecka1", "Säljprognos per kultur", "Sales forecast per crop"},
        {"Frsljningperfyraveckorsperiod1", "Säljprognos per fyraveckorsperiod",
         "Sales forecast per four-week period"},
        {"N141", "Försäljning per kultur", "Sales per crop"},
        {"N1Inventeringslista1", "Inventeringslista", "Inventory list"},
        {"Specialarbetslistor1", "Specialarbetslista", "Special work list"},
    };
    for (const bool english : {false, true}) {
        GlobSettings.EngelskText = english;
        // With no batches, every item has to reach its dialog without being stopped, or the title
        // stays empty and the case fails.
        Gnd.GN[kGNBatches].N = 0;
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.item) + (english ? " English" : " Swedish"));
            QString title;
            ModalScript script;
            script.Then([&](Dialog &dialog) {
                if (auto *periods = dynamic_cast<TUtskrValForm *>(&dialog))
                    title = periods->Label3->text();
                else if (auto *special = dynamic_cast<TSpecArbValForm *>(&dialog))
                    title = special->Label3->text();
                dialog.PressButton(ModalResult::Cancel);
            });
            Trigger(c.item);
            EXPECT_EQ(title, QString::fromUtf8(english ? c.english : c.swedish));
        }
        // Five batches with area planning cleared make the inventory list refuse, in the current
        // language.
        Gnd.GN[kGNBatches].N = 5;
        ClearCalcFlag(kAreaPlanDone);
        messages_->Clear();
        Trigger("N1Inventeringslista1");
        ASSERT_EQ(messages_->Count(), 1);
        EXPECT_EQ(messages_->Last().text,
                  english ? QStringLiteral("Define the houses and quantities first!")
                          : QStringLiteral("Definiera hus och antal först!"));
    }
    // The checks before the lane and batch commands, in English.
    Gnd.GN[kGNBatches].N = 0;
    // EngelskText is still true here, so these checks answer in English.
    EXPECT_FALSE(BatchCheck());
    EXPECT_EQ(messages_->Last().text, QStringLiteral("No batches are set up in this plan!"));
    Gnd.AktHusGrupp = QStringLiteral("0");
    EXPECT_FALSE(LaneCheck());
    EXPECT_EQ(messages_->Last().text, QStringLiteral("The lane must not be 0!"));
}

TEST_F(MainMenuCommandsTest, PlanBatchAndLaneChecksSayWhatIsMissing)
{
    EXPECT_FALSE(PlanCheck());
    EXPECT_EQ(messages_->Last().text, QStringLiteral("Ingen plan är vald!"));
    // The lane buttons stay on screen after a plan is closed.
    for (QPushButton *b :
         {MainForm->Button14, MainForm->Button7, MainForm->Button15, MainForm->Button16}) {
        messages_->Clear();
        // Each lane button is expected to refuse with exactly one message.
        b->click();
        ASSERT_EQ(messages_->Count(), 1) << b->objectName().toStdString();
        EXPECT_EQ(messages_->Last().text, QStringLiteral("Ingen plan är vald!"));
    }

    messages_->Clear();
    NewPlan(File(QStringLiteral("Bana.teu")));
    EXPECT_TRUE(PlanCheck());
    EXPECT_FALSE(BatchCheck());
    EXPECT_EQ(messages_->Last().text, QStringLiteral("Inga omgångar är upplagda i denna plan!"));
    Gnd.AktHusGrupp = QStringLiteral("0");
    MainForm->Button14->click();
    EXPECT_EQ(messages_->Last().text, QStringLiteral("Bana får ej vara satt till 0 !"));
    Gnd.AktHusGrupp = QStringLiteral("2");
    EXPECT_TRUE(LaneCheck());
    // Two messages: the batch refusal and the lane-0 refusal from Button14; LaneCheck with lane 2
    // passes without adding one.
    EXPECT_EQ(messages_->Count(), 2);
}

TEST_F(MainMenuCommandsTest, SortingAsksTwiceAndNumbersTheLanesOneAfterTheOther)
{
    NewPlan(File(QStringLiteral("Bana.teu")));
    MastData->ADOConn.execute(QStringLiteral("INSERT INTO Klt (HGrupp, IDK, Namn, Rnum) VALUES "
                                             "('1', 'ROS', 'Ros', 1), ('2', 'ROS', 'Ros', 2)"));
    AddBatch("2", "11020", 1);
    AddBatch("1", "11030", 2);
    AddBatch("2", "11005", 7);
    AddBatch("1", "11001", 9);
    AddBatch("1", "11015", 12);
    const QStringList before = Order();

    // Answers are queued in order: Yes to the first question, No to the second, so nothing is
    // sorted.
    messages_->Answer(ModalResult::Yes).Answer(ModalResult::No);
    Trigger("SorteraOmgngarkronologiskt1");
    EXPECT_EQ(messages_->Count(), 2);
    EXPECT_EQ(messages_->Last().text,
              QStringLiteral(
                  "Obs! Detta är en mycket onormal åtgärd. På vissa. Ska den likväl genomföras?"));
    EXPECT_EQ(Order(), before);

    messages_->Answer(ModalResult::Yes).Answer(ModalResult::Yes);
    Trigger("SorteraOmgngarkronologiskt1");
    // Yes twice sorts the batches by lane and then by id, and numbers them 1 to 5 in that order
    // whatever their old Rnum.
    EXPECT_EQ(Order(), (QStringList{"1:11001", "1:11015", "1:11030", "2:11005", "2:11020"}));
    EXPECT_EQ(ColumnTexts(MastData->ADOConn, QStringLiteral("SELECT Rnum FROM Omg ORDER BY Rnum")),
              (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(StatusText(), QString());
}

TEST_F(MainMenuCommandsTest, RecomputingTheSoldQuantityReportsWhenDoneEvenWithNothingToDo)
{
    NewPlan(File(QStringLiteral("Tom.teu")));
    // An empty plan still gets the report, with 0 batches changed.
    Trigger("Omrkningavomgngsdata1");
    ASSERT_EQ(messages_->Count(), 1);
    EXPECT_EQ(messages_->Last().text,
              QStringLiteral("Omgångarna har nu räknats om\n0 omgångar fick nytt värde."));
    EXPECT_EQ(StatusText(), QString());
}

TEST_F(MainMenuCommandsTest, WeeklyPrognosisOpensFromTheMenuAndThePrognosisButton)
{
    NewPlan(File(QStringLiteral("Vecka.teu")));
    for (const auto &open : std::initializer_list<std::function<void()>>{
             [this] { Trigger("Veckoprognosochproduktion1"); },
             [] { MainForm->Button16->click(); }}) {
        // The form is hidden first, so isVisible proves that this route opened it.
        VeckoProdForm->hide();
        messages_->Clear();
        open();
        EXPECT_TRUE(VeckoProdForm->isVisible());
        EXPECT_EQ(messages_->Count(), 0);
        EXPECT_TRUE(MarvoData->TbProd.Active());
    }
}

// "Planering" and "Utskrifter" need a lane; "Produkter" and "Prognos" do
// not and stay shown with lane "0", when the plan is shown and when the lane
// button is left.
TEST_F(MainMenuCommandsTest, OnlyTheButtonsThatNeedALaneGoWithLaneZero)
{
    NewPlan(File(QStringLiteral("Bana.teu")));
    Gnd.Linjeproduktion = true;
    for (const char *lane : {"3", "0"}) {
        SCOPED_TRACE(lane);
        // Lane "3" is a chosen lane; "0" means none.
        const bool chosen = QString::fromLatin1(lane) != QLatin1String("0");
        Gnd.AktHusGrupp = QString::fromLatin1(lane);
        const auto expectShown = [chosen] {
            for (QPushButton *b : {MainForm->Button14, MainForm->Button15})
                EXPECT_EQ(!b->isHidden(), chosen) << b->objectName().toStdString();
            for (QPushButton *b : {MainForm->Button7, MainForm->Button16, MainForm->Button11})
                EXPECT_FALSE(b->isHidden()) << b->objectName().toStdString();
        };
        // The buttons are hidden first, so ShowPlanTypeItems has to show again each button that
        // should be on screen.
        for (QPushButton *b : {MainForm->Button14, MainForm->Button15, MainForm->Button16,
                               MainForm->Button7})
            b->hide();
        MainForm->ShowPlanTypeItems();
        expectShown();
        // Leaving the lane button must leave the same buttons shown as ShowPlanTypeItems did.
        QFocusEvent leave(QEvent::FocusOut);
        QCoreApplication::sendEvent(MainForm->Button11, &leave);
        expectShown();
    }
}

} // namespace
} // namespace brumeo::test
