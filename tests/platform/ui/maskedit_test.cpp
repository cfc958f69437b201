#include "platform/ui/maskedit.h"
#include "tests/support/scriptedmessages.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace brumeo {
namespace {

TEST(EditMask, TranslatesToQtNotation)
{
    const struct {
        const char *mask;
        const char *qt;
        bool saveLiterals;
    } cases[] = {
        {"!####-###;1;_", "####-###;_", true},
        {"!0000-000;1;_", "9999-999;_", true},
        {"!999999;0; ", "000000; ", false},
        {">LL\\9a;0;*", ">AA\\9n;*", false},
        {"<>cC", "!xX;_", true},
    };
    for (const auto &c : cases) {
        const EditMask mask = EditMask::Parse(c.mask);
        EXPECT_EQ(mask.qtMask, c.qt) << c.mask;
        EXPECT_EQ(mask.saveLiterals, c.saveLiterals) << c.mask;
    }
}

TEST(MaskEdit, TypedKeysAreTakenOrRefusedByTheMask)
{
    const struct {
        const char *mask;
        const char *typed;
        const char *value;
        bool complete;
    } cases[] = {
        {"!0000-000;1;_", "2011001", "2011-001", true},
        {"!0000-000;1;_", "20x11", "2011-   ", false},
        {"!0000-000;1;_", "", "    -   ", false},
        {"!####-###;1;_", "2011-04", "2011-04 ", true},
        {"!999999;0; ", "12ab3", "123   ", true},
        {"!999999;0; ", "12345678", "123456", true},
    };
    for (const auto &c : cases) {
        MaskEdit edit;
        edit.SetEditMask(c.mask);
        edit.SetValue("");
        edit.setCursorPosition(0);
        QTest::keyClicks(&edit, c.typed);
        EXPECT_EQ(edit.Value(), c.value) << c.mask << " typed " << c.typed;
        EXPECT_EQ(edit.IsComplete(), c.complete) << c.mask << " typed " << c.typed;
    }
}

TEST(MaskEdit, ValueRoundTripsThroughTheField)
{
    const struct {
        const char *mask;
        const char *value;
    } cases[] = {
        {"!0000-000;1;_", "2011-001"},
        {"!0000-000;1;_", "    -   "},
        {"!999999;0; ", "123456"},
        {"!####-###;1;_", "2011-04 "},
    };
    for (const auto &c : cases) {
        MaskEdit edit;
        edit.SetEditMask(c.mask);
        edit.SetValue(c.value);
        EXPECT_EQ(edit.Value(), c.value) << c.mask;
        EXPECT_FALSE(edit.isModified());
    }
}

TEST(MaskEdit, LeavingAnIncompleteChangedFieldIsRefusedAndEscapeRestores)
{
    test::ScriptedMessages boxes;
    QWidget window;
    auto *period = new MaskEdit(&window);
    auto *other = new MaskEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(period);
    layout->addWidget(other);
    period->SetEditMask("!0000-000;1;_");
    period->SetValue("2011-001");
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    period->setFocus();

    period->selectAll();
    QTest::keyClick(period, Qt::Key_Delete);
    QTest::keyClicks(period, "20");
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_TRUE(period->hasFocus());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().type, MsgDlgType::Error);

    QTest::keyClick(period, Qt::Key_Escape);
    EXPECT_EQ(period->Value(), "2011-001");
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(boxes.Count(), 1);
}

} // namespace
} // namespace brumeo
