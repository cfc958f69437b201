/*
 * Checks the masked edit field: how a mask string becomes Qt's mask notation, which typed keys a
 * mask takes or refuses, and that a value set by the program comes back unchanged. It also checks
 * two refusals, both recorded through test::ScriptedMessages: leaving a changed, incomplete field,
 * and typing a decimal sign into a whole-number field. Each case builds a fresh field and sets its
 * mask before any value.
 */
#include "platform/ui/maskedit.h"
#include "platform/text/language.h"
#include "tests/support/scriptedmessages.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace brumeo {
namespace {

TEST(EditMask, TranslatesToQtNotation)
{
    // The cases trace the translation: the leading '!' is dropped, '0' becomes '9' and '9' becomes
    // '0', 'L' becomes 'A', 'a' becomes 'n', 'c' and 'C' become 'x' and 'X', '<>' becomes '!', and
    // an escaped character stays; a second field of 0 turns saveLiterals off, and with no fields
    // the blank is '_' and literals are saved.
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
    // Value gives blank positions back as spaces, not as the mask's blank; a refused key is
    // dropped and the next digit goes to the same position, keys past the mask's end are lost, and
    // a mask of only '#' or '9' counts as complete with blanks left, as in "2011-04 ".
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
        // A value set by the program, even one of only blanks, does not mark the field as
        // modified.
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

    // After the delete and "20" the field holds "20  -   ", which this mask counts as incomplete,
    // so the Tab is refused: the focus stays and one Error box is shown.
    period->selectAll();
    QTest::keyClick(period, Qt::Key_Delete);
    QTest::keyClicks(period, "20");
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_TRUE(period->hasFocus());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().type, MsgDlgType::Error);

    // Escape brings back the value from before the edit, and then the same Tab leaves the field
    // with no new box.
    QTest::keyClick(period, Qt::Key_Escape);
    EXPECT_EQ(period->Value(), "2011-001");
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(boxes.Count(), 1);
}


// A field of whole numbers refuses a decimal sign naming it and the field,
// in the program's language, and keeps what was typed before it (the mask
// dropped it without a word, so that "40,5" was read 405). A field whose mask has
// other characters (a period) passes the key to its mask as before.
TEST(MaskEdit, AWholeNumberRefusesADecimalSignNamingIt)
{
    // Static, so the lambda given to SetEnglishTextsFlag can read it without capturing anything;
    // each case sets it before typing.
    static bool english = false;
    SetEnglishTextsFlag([] { return english; });
    const struct {
        const char *mask;
        bool english;
        const char *typed;
        const char *value;
        const char *refusal; // empty: none
    } cases[] = {
        {"!999999;0; ", false, "40,", "40    ",
         "Antal dagar i planen tar bara heltal; decimaltecknet \",\" kan inte skrivas här."},
        {"!999999;0; ", false, "40.", "40    ",
         "Antal dagar i planen tar bara heltal; decimaltecknet \".\" kan inte skrivas här."},
        {"!999999;0; ", true, "40.", "40    ",
         "Antal dagar i planen takes whole numbers only; the decimal sign \".\" cannot be typed "
         "here."},
        {"!999999;0; ", false, "405", "405   ", ""},
        {"!0000-000;1;_", false, "2011,001", "2011-001", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mask << " typed " << c.typed);
        english = c.english;
        test::ScriptedMessages boxes;
        QWidget window;
        // The refusal names the field by its buddy label, with the line break read as a space;
        // that name stays Swedish even when the sentence is English.
        auto *label = new QLabel(QStringLiteral("Antal dagar\ni planen"), &window);
        auto *edit = new MaskEdit(&window);
        label->setBuddy(edit);
        edit->SetEditMask(c.mask);
        edit->SetValue("");
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, c.typed);
        EXPECT_EQ(edit->Value(), c.value);
        if (*c.refusal) {
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_EQ(boxes.Last().text, QString::fromUtf8(c.refusal));
        } else {
            EXPECT_EQ(boxes.Count(), 0);
        }
    }
    english = false;
    SetEnglishTextsFlag(nullptr);
}

} // namespace
} // namespace brumeo
