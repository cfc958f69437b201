/*
 * Checks the numeric field under Swedish format settings. The field keeps every character typed or
 * pasted, and Problem names the field and says why the text does not fit its picture. AsFloat
 * gives the number only for a text that fits, and 0 for one that does not or for an empty text.
 * The count of '#' before and after '.' in the picture limits the digits on each side.
 */
#include "platform/text/formatsettings.h"
#include "platform/ui/numericfield.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

namespace brumeo {
namespace {

// The field keeps every character typed or pasted; a text the picture does
// not take is told by Problem, never cut to one it takes ("2,5" weeks
// became 25, "-123,456" became "-123,45").
TEST(NumericField, KeepsWhatIsTypedAndTellsWhatThePictureDoesNotTake)
{
    // SetFormatSettings returns the settings it replaced; they are put back at the end, so later
    // tests keep their own.
    const FormatSettings saved = SetFormatSettings(FormatSettings::Swedish());
    const struct {
        const char *picture;
        const char *typed;
        double value;
        const char *problem;
    } cases[] = {
        {"####", "2,5", 0, "Skift måste vara ett heltal"},
        {"####", "12345", 0, "Skift får ha högst 4 siffror"},
        {"####", "-7x", 0, "Skift måste vara ett heltal"},
        {"####", "-7", -7, ""},
        {"######.###", "12,34567", 0, "Skift får ha högst 3 decimaler"},
        {"######.###", "1234567", 0, "Skift får ha högst 6 siffror före decimaltecknet"},
        {"######.###", "0.5", 0.5, ""},
        {"######.###", "12,345", 12.345, ""},
        {"######.###", "", 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture << " typed " << c.typed);
        NumericField field;
        field.SetPicture(c.picture);
        QTest::keyClicks(&field, c.typed);
        EXPECT_EQ(field.text(), c.typed);
        // Here both ',' and '.' are taken as the decimal sign: "0.5" and "12,345" both fit
        // "######.###".
        EXPECT_EQ(field.Problem(QStringLiteral("Skift")), QString::fromUtf8(c.problem));
        EXPECT_DOUBLE_EQ(field.AsFloat(), c.value);
    }
    NumericField field;
    field.SetPicture("###.##");
    QApplication::clipboard()->setText(QStringLiteral("-123,456"));
    QTest::keySequence(&field, QKeySequence::Paste);
    EXPECT_EQ(field.text(), "-123,456");
    EXPECT_EQ(field.Problem(QStringLiteral("Skift")), "Skift får ha högst 2 decimaler");
    SetFormatSettings(saved);
}

TEST(NumericField, ValueIsShownWithTheCurrentDecimalSeparator)
{
    const FormatSettings saved = SetFormatSettings(FormatSettings::Swedish());
    NumericField field;
    field.SetPicture("######.###");
    field.SetAsFloat(2.5);
    // 2.5 is shown with the picture's three decimals and the Swedish decimal comma.
    EXPECT_EQ(field.text(), "2,500");
    EXPECT_DOUBLE_EQ(field.AsFloat(), 2.5);
    SetFormatSettings(saved);
}

} // namespace
} // namespace brumeo
