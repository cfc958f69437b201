#include "core/db/maindatamodule.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "shell/mainform.h"
#include "shell/workstepform.h"
#include "tests/shell/shellfixture.h"
#include "tests/support/dbrows.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace brumeo::test {
namespace {

class WorkStepWindowTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        StartProgram();
    }
};

// "+" takes no focus, so a task typed after it went to the control that had
// the focus: after the type button was used, the first keys pressed the
// button and the new row stayed empty.
TEST_F(WorkStepWindowTest, ATaskTypedAfterInsertGoesIntoTheNewRowWhereverTheFocusWas)
{
    NewPlan(File(QStringLiteral("Moment.teu")));
    MainForm->MenuItem(QStringLiteral("Arbetsmoment1"))->trigger();
    ASSERT_TRUE(ArbMomForm->isVisible());
    ArbMomForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ArbMomForm));
    ArbMomForm->TypeButton->setFocus();
    QTest::mouseClick(ArbMomForm->DBNavigator1->Button(NavigateBtn::Insert), Qt::LeftButton);
    // Typed as a grower types: each key goes to whatever has the focus now.
    const auto type = [](const QString &text) {
        for (const QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    };
    type(QStringLiteral("Test"));
    type(QStringLiteral("3"));
    ASSERT_TRUE(ArbMomForm->DBNavigator1->BtnClick(NavigateBtn::Post));
    EXPECT_EQ(ColumnTexts(MastData->ADOConn,
                          QStringLiteral("SELECT Moment || ':' || MomTyp FROM ArbMom"
                                         " WHERE Moment = 'Test'")),
              QStringList{"Test:3"});
    ArbMomForm->close();
}

} // namespace
} // namespace brumeo::test
