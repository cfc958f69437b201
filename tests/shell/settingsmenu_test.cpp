/*
 * Checks that the settings menu items and a main-window button open their windows on a new plan.
 * The settings window shows the header's firm name, and the house-group window opens with its two
 * tables active.
 */
#include "core/db/maindatamodule.h"
#include "core/model/plancaption.h"
#include "core/planfile/planheader.h"
#include "shell/calendarform.h"
#include "shell/housegroupform.h"
#include "shell/mainform.h"
#include "shell/settingsform.h"
#include "tests/shell/shellfixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

namespace brumeo::test {
namespace {

class SettingsMenuTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        StartProgram();
    }
};

TEST_F(SettingsMenuTest, MenuItemsAndTheLaneButtonOpenTheSettingsWindows)
{
    ASSERT_NE(ValjKalenderForm, nullptr);
    NewPlan(File(QStringLiteral("Bana.teu")));
    // Line production is set and written to the header before the house-group window opens, and
    // with it that window's title is expected to read Banor.
    Gnd.Linjeproduktion = true;
    WritePlanHeader();

    MainForm->MenuItem(QStringLiteral("Grunddata1"))->trigger();
    EXPECT_TRUE(SettingsForm->isVisible());
    EXPECT_EQ(SettingsForm->Edit10->text(), Gnd.Foretagsnamn.shown());
    SettingsForm->hide();

    MainForm->MenuItem(QStringLiteral("Husgrupper1"))->trigger();
    EXPECT_TRUE(HusGruppForm->isVisible());
    EXPECT_TRUE(MastData->TbHusGr.Active());
    EXPECT_TRUE(MastData->TbHusGHus.Active());
    EXPECT_EQ(HusGruppForm->windowTitle(), QStringLiteral("Banor"));
    HusGruppForm->hide();
    // Hiding the house-group window is expected to leave the main window's title as the plan
    // caption.
    EXPECT_EQ(MainForm->windowTitle(), PlanCaption());

    MainForm->Button11->click();
    EXPECT_TRUE(HusGruppForm->isVisible());
    HusGruppForm->hide();
}

} // namespace
} // namespace brumeo::test
