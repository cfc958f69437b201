// An edit typed in a window and not yet posted, whatever the window's
// dataset: closing every window, closing the plan and ending the program
// ask about it once; Cancel keeps everything open with the edit, No drops
// it, Yes stores it.
#include "core/messages.h"
#include "economy/budform.h"
#include "economy/kplform.h"
#include "economy/prodformquorvel.h"
#include "shell/rateform.h"
#include "tests/shell/endtoendfixture.h"

#include <functional>

namespace brumeo::test {
namespace {

class UnsavedEditsTest : public EndToEndTest {
protected:
    // Triggers the menu item that ends the edit, answering its question;
    // the question must be the one about unsaved changes, asked once.
    void End(const char *menu, ModalResult answer)
    {
        const int before = messages_->Count();
        messages_->Answer(answer);
        Menu(menu);
        ASSERT_EQ(messages_->Count(), before + 1) << menu << "\n" << Boxes();
        EXPECT_EQ(messages_->Last().type, MsgDlgType::Confirmation) << menu;
        EXPECT_TRUE(messages_->Last().text.startsWith(
            QStringLiteral("Det finns ändringar som inte är sparade.")))
            << menu;
    }
};

TEST_F(UnsavedEditsTest, EveryEndingAsksAboutTheEditOfAWindow)
{
    const struct Case {
        const char *menu;
        std::function<Form *()> window;
        std::function<Dataset &()> dataset;
        const char *table;
        const char *field;
        bool text;
    } cases[] = {
        {"Kontoplan1", [] { return KplForm; }, []() -> Dataset & { return BudForm->TbKpl; },
         "Kontoplan", "Namn", true},
        {"Budget1", [] { return BudForm; }, []() -> Dataset & { return BudForm->TbBudRad; },
         "LikvBud", "Fakt", false},
        {"Arbetsoenergipriser1", [] { return EAform; }, []() -> Dataset & { return EAform->Rates; },
         "EAPris", "El", false},
        {"Prisform3", [] { return ProdFormQuorvel; },
         []() -> Dataset & { return ProdFormQuorvel->TbProd; }, "Produkter", "ProduktNamn", true},
        {"Odlingsytor1", [] { return Ytor; }, []() -> Dataset & { return MastData->TbHus; }, "Hus",
         "Namn", true},
    };
    const QString plan = MenuNewPlan(QStringLiteral("Ros.teu"));
    MastData->ADOConn.execute(
        QStringLiteral("INSERT INTO EAPris (TmSPeriod, El) VALUES ('2011-001', 1)"));
    MastData->ADOConn.execute(
        QStringLiteral("INSERT INTO Produkter (ProduktKod, ProduktNamn) VALUES ('P1', 'Ros')"));
    Menu("Odlingsytor1");
    AddHouse(QStringLiteral("A"), QStringLiteral("Hus A"));
    Menu("MenuCloseAllWindows");
    ASSERT_EQ(messages_->Count(), 0) << Boxes();

    for (const Case &c : cases) {
        SCOPED_TRACE(c.menu);
        // Each step types a value of its own; Stored(step) counts its rows.
        const auto typed = [&](int step) {
            return c.text ? QVariant(QStringLiteral("Ändrat %1").arg(step))
                          : QVariant(1000.5 + step);
        };
        const auto stored = [&](int step) {
            return MastData->ADOConn
                .queryValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.field)),
                            {typed(step)})
                .toInt();
        };
        int step = 0;
        const auto type = [&] {
            Menu(c.menu);
            ASSERT_TRUE(c.window()->isVisible());
            Dataset &ds = c.dataset();
            ds.Edit();
            ds.FieldByName(QString::fromLatin1(c.field)).SetValue(typed(++step));
        };
        type();

        // Cancel keeps the windows, the plan and the program as they were.
        for (const char *ending : {"MenuCloseAllWindows", "CloseDBMenuChoice", "FileExit"}) {
            End(ending, ModalResult::Cancel);
            EXPECT_TRUE(MainForm->isVisible()) << ending;
            EXPECT_EQ(PlanFile, plan) << ending;
            EXPECT_TRUE(c.window()->isVisible()) << ending;
            EXPECT_EQ(c.dataset().State(), DatasetState::Edit) << ending;
        }
        EXPECT_EQ(stored(step), 0);

        // Yes stores the edit before every window closes.
        End("MenuCloseAllWindows", ModalResult::Yes);
        EXPECT_FALSE(c.window()->isVisible());
        EXPECT_EQ(stored(step), 1);

        // No drops it when the plan closes.
        type();
        End("CloseDBMenuChoice", ModalResult::No);
        ASSERT_TRUE(PlanFile.isEmpty());
        MainForm->RecentList[0]->trigger();
        ASSERT_EQ(PlanFile, plan);
        EXPECT_EQ(stored(step), 0);

        // Yes stores it when the program ends.
        type();
        End("FileExit", ModalResult::Yes);
        EXPECT_FALSE(MainForm->isVisible());
        Restart();
        MainForm->RecentList[0]->trigger();
        ASSERT_EQ(PlanFile, plan);
        EXPECT_EQ(stored(step), 1);
    }
}

// "Abort" in an error box (a lane crop without its gutter house during a
// calculation) ends the program as File > Exit does once the calculation
// is over: the edit is asked about and stored, the windows close.
TEST_F(UnsavedEditsTest, AbortInAnErrorBoxEndsTheProgramAsExitDoes)
{
    MenuNewPlan(QStringLiteral("Ros.teu"));
    Menu("Kontoplan1");
    Dataset &accounts = BudForm->TbKpl;
    accounts.Edit();
    accounts.FieldByName(QStringLiteral("Namn")).SetAsString(QStringLiteral("Efter avbrott"));
    messages_->Answer(ModalResult::Abort).Answer(ModalResult::Yes);
    ShowErrorAbort(QStringLiteral("Banbeteckning saknas i LP-data"));
    EXPECT_TRUE(MainForm->isVisible()) << "the calculation that asked runs to its end first";
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(MainForm->isVisible()) << Boxes();
    EXPECT_TRUE(messages_->Last().text.startsWith(
        QStringLiteral("Det finns ändringar som inte är sparade.")));
    Restart();
    MainForm->RecentList[0]->trigger();
    EXPECT_EQ(MastData->ADOConn
                  .queryValue(QStringLiteral("SELECT COUNT(*) FROM Kontoplan WHERE Namn = ?"),
                              {QStringLiteral("Efter avbrott")})
                  .toInt(),
              1);
}

} // namespace
} // namespace brumeo::test
