// The house printouts from the Planning menu ask the house dialog with
// their own title, show its second check box only for the products, and
// Cancel starts nothing.
#include "print/choicedialogs.h"
#include "shell/mainform.h"
#include "tests/shell/shellfixture.h"
#include "tests/support/modalscript.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>

namespace brumeo::test {
namespace {

// The base SetUp runs before StartProgram, so each test here opens with the program already
// started.
class HouseMenuTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        StartProgram();
    }
};

TEST_F(HouseMenuTest, EachItemAsksTheHouseDialogWithItsTitle)
{
    NewPlan(File(QStringLiteral("Hus.teu")));
    // Each row pairs a menu item's name with the title the house dialog must show and whether its
    // second check box is visible; only the two product items, plain and Marvo, expect the box.
    const struct {
        const char *item;
        const char *title;
        bool currentBatches;
    } cases[] = {
        {"Utskriftomgngarihus1", "Omgångar i hus", false},
        {"MarvoUtskriftomgngarihus1", "Omgångar i hus", false},
        {"Utskriftprodukterihus1", "Produkter i hus", true},
        {"MarvoUtskriftprodukterihus1", "Produkter i hus", true},
        {"Utskriftledigytaochslask1", "Ledit yta och slask", false},
    };
    for (const auto &c : cases) {
        ModalScript script;
        // The script is set up before the trigger because the dialog is modal: it checks the title
        // and the check box, then cancels.
        script.Then([&](Dialog &dialog) {
            auto &d = dynamic_cast<THSkrValForm &>(dialog);
            EXPECT_EQ(d.Label3->text(), QString::fromUtf8(c.title)) << c.item;
            // isVisibleTo asks about visibility relative to the dialog itself, so the check
            // doesn't depend on the dialog being on screen.
            EXPECT_EQ(d.CheckBox2->isVisibleTo(&d), c.currentBatches) << c.item;
            d.PressButton(ModalResult::Cancel);
        });
        MainForm->MenuItem(QString::fromLatin1(c.item))->trigger();
        // Exactly one dialog, the house dialog, must open per item; the streamed item name shows
        // which row failed.
        EXPECT_EQ(script.Shown(), QStringList{QStringLiteral("HSkrValForm")}) << c.item;
    }
    // Counted once after all five cancels, so no row may leave a message.
    EXPECT_EQ(messages_->Count(), 0) << "Cancel starts nothing and says nothing";
}

} // namespace
} // namespace brumeo::test
