#include "platform/text/formatsettings.h"
#include "platform/ui/numericfield.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

namespace brumeo {
namespace {

TEST(NumericField, PictureLimitsWhatCanBeTyped)
{
    const struct {
        const char *picture;
        const char *typed;
        const char *text;
        double value;
    } cases[] = {
        {"####", "12345", "1234", 1234},
        {"####", "1,5", "15", 15},
        {"####", "-7x", "-7", -7},
        {"######.###", "1234567", "123456", 123456},
        {"######.###", "12,34567", "12,345", 12.345},
        {"######.###", "0.5", "0.5", 0.5},
        {"######.###", "", "", 0},
    };
    for (const auto &c : cases) {
        NumericField field;
        field.SetPicture(c.picture);
        QTest::keyClicks(&field, c.typed);
        EXPECT_EQ(field.text(), c.text) << c.picture << " typed " << c.typed;
        EXPECT_DOUBLE_EQ(field.AsFloat(), c.value) << c.picture << " typed " << c.typed;
    }
}

// The picture bounds the text: a paste it does not take is refused whole,
// never cut to a number it takes ("-123,456" to "-123,45").
TEST(NumericField, APasteThePictureDoesNotTakeLeavesTheFieldAsItWas)
{
    NumericField field;
    field.SetPicture("###.##");
    field.setText("7");
    const auto paste = [&field](const char *text) {
        QApplication::clipboard()->setText(QString::fromLatin1(text));
        field.selectAll();
        QTest::keySequence(&field, QKeySequence::Paste);
    };
    for (const char *refused : {"-123,456", "12345", "1,2345"}) {
        paste(refused);
        EXPECT_EQ(field.text(), "7") << refused;
    }
    paste("-123,45");
    EXPECT_EQ(field.text(), "-123,45");
}

TEST(NumericField, ValueIsShownWithTheCurrentDecimalSeparator)
{
    const FormatSettings saved = SetFormatSettings(FormatSettings::Swedish());
    NumericField field;
    field.SetPicture("######.###");
    field.SetAsFloat(2.5);
    EXPECT_EQ(field.text(), "2,500");
    EXPECT_DOUBLE_EQ(field.AsFloat(), 2.5);
    SetFormatSettings(saved);
}

} // namespace
} // namespace brumeo
