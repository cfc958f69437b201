// A product code typed in the price window is the code every command
// finds, and a command of the window that changes no line says so.

#include "core/db/maindatamodule.h"
#include "core/rules/productrules.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/maskedit.h"
#include "shell/pricecopyform.h"
#include "shell/pricedeleteform.h"
#include "shell/priceform.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/modalscript.h"
#include "tests/support/scriptedmessages.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace brumeo {
namespace {

// A week plan of 120 weeks from 2011-001, 52 plan weeks from 2011-005,
// product ROS without price lines, the price window shown.
class PriceCodesTest : public ::testing::Test {
protected:
    PriceCodesTest()
    {
        plan.AddTimeAxis(2011, 1, 120, 53, 5);
        plan.AddProduct(QStringLiteral("ROS"));
        PrisCopyForm = &copy;
        PrisDelForm = &del;
        ProductRules = ProductRuleState{};
        form.show();
        form.CreateThisButton->setVisible(true);
    }
    ~PriceCodesTest() override
    {
        PrisCopyForm = nullptr;
        PrisDelForm = nullptr;
    }
    int Lines(const char *product)
    {
        return plan.Conn()
            .queryValue(QStringLiteral("SELECT COUNT(*) FROM Pris WHERE ProduktKod = ?"),
                        {QString::fromLatin1(product)})
            .toInt();
    }
    std::string LastBox() const
    {
        return messages.Count() ? messages.Last().text.toStdString() : std::string();
    }

    test::FixturePlan plan;
    TPrisCopyForm copy;
    TPrisDelForm del;
    test::ScriptedMessages messages;
    test::ModalScript dialogs;
    TPrisForm form;
};

// A code typed with a blank in front is stored without it: the window's
// commands find the product and make its lines. A code of blanks only is
// refused.
TEST_F(PriceCodesTest, ACodeTypedWithBlanksIsStoredWithoutThem)
{
    Dataset &prod = plan.Mast().TbProd;
    for (const char *typed : {"   ", " TUL "}) {
        SCOPED_TRACE(typed);
        messages.Clear();
        prod.Append();
        form.CodeEdit->setFocus();
        QTest::keyClicks(form.CodeEdit, QString::fromLatin1(typed));
        form.DBNavigator1->Button(NavigateBtn::Post)->click();
        if (QString::fromLatin1(typed).trimmed().isEmpty()) {
            EXPECT_EQ(LastBox(), "Produktkod måste anges.");
            EXPECT_EQ(prod.State(), DatasetState::Insert);
            prod.Cancel();
        }
    }
    EXPECT_EQ(prod.FieldByName(QStringLiteral("ProduktKod")).AsString(), QStringLiteral("TUL"));
    messages.Clear();
    QTest::mouseClick(form.CreateThisButton, Qt::LeftButton);
    EXPECT_EQ(LastBox(), "");
    EXPECT_GT(Lines("TUL"), 0);
}

// Each command that finds no line to change says so, naming the product
// and the periods.
TEST_F(PriceCodesTest, ACommandThatChangesNoLineSaysSo)
{
    ASSERT_TRUE(plan.Mast().TbProd.Locate(QStringLiteral("ProduktKod"), QStringLiteral("ROS")));
    struct Case {
        const char *command;
        std::function<void()> run;
        const char *box;
    };
    const Case cases[] = {
        {"copy of an empty range",
         [&] {
             dialogs.Then([](Dialog &d) {
                 auto &f = static_cast<TPrisCopyForm &>(d);
                 f.FromBox->setEditText(QStringLiteral("2011-010"));
                 f.ToBox->setEditText(QStringLiteral("2011-012"));
                 f.TargetBox->setEditText(QStringLiteral("2011-030"));
                 f.PressButton(ModalResult::Ok);
             });
             QTest::mouseClick(form.CopyButton, Qt::LeftButton);
         },
         "Produkten ROS har inga prisrader från 2011-010 till 2011-012: inget har kopierats."},
        {"deletion without lines", [&] { QTest::mouseClick(form.DelButton, Qt::LeftButton); },
         "Produkten ROS har inga prisrader att ta bort."},
        {"lines made", [&] { QTest::mouseClick(form.CreateThisButton, Qt::LeftButton); }, ""},
        {"lines made again", [&] { QTest::mouseClick(form.CreateThisButton, Qt::LeftButton); },
         "Produkten ROS har redan prisrader för alla perioder."},
        {"deletion of a range without lines",
         [&] {
             dialogs.Then([](Dialog &d) {
                 auto &f = static_cast<TPrisDelForm &>(d);
                 f.MaskEdit1->SetValue(QStringLiteral("2011-001"));
                 f.MaskEdit2->SetValue(QStringLiteral("2011-004"));
                 f.PressButton(ModalResult::Ok);
             });
             QTest::mouseClick(form.DelButton, Qt::LeftButton);
         },
         "Produkten ROS har inga prisrader från 2011-001 till 2011-004: inget har tagits bort."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        messages.Clear();
        c.run();
        EXPECT_EQ(dialogs.PendingSteps(), 0);
        EXPECT_EQ(LastBox(), c.box);
    }
}

} // namespace
} // namespace brumeo
