// "Datorns snabbhet": the time of a gross-margin run shown on the main
// window's button "Tidtagning".
#include "core/planfile/planheader.h"
#include "shell/mainform.h"
#include "tests/shell/shellfixture.h"

#include <QAction>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace brumeo::test {
namespace {

// Each test starts the whole program before it runs.
class ComputerSpeedTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        StartProgram();
    }
};

TEST_F(ComputerSpeedTest, MenuItemShowsTheButtonWithTheSecondsOfAGrossMarginRun)
{
    NewPlan(File(QStringLiteral("Ros.teu")));
    ClearCalcFlag(kCalcRun);
    // The calc flag and the button text are cleared first, so both can only have been set by the
    // menu item.
    MainForm->Button2->setText(QString());

    MainForm->MenuItem(QStringLiteral("Datornssnabbhet1"))->trigger();
    EXPECT_FALSE(MainForm->Button2->isHidden());
    // Seconds with two decimals, written with a comma or a point.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+[,.]\\d\\d$"))
                    .match(MainForm->Button2->text())
                    .hasMatch())
        << MainForm->Button2->text().toStdString();
    EXPECT_TRUE(IsCalcFlag(kCalcRun));

    ClearCalcFlag(kCalcRun);
    // The shown button runs the gross-margin timing again when clicked.
    MainForm->Button2->click();
    EXPECT_TRUE(IsCalcFlag(kCalcRun));
}

} // namespace
} // namespace brumeo::test
