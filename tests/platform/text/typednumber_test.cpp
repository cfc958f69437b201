// The one reading of a typed number: either decimal sign where the
// settings do not group digits with it, the point alone where the comma
// groups digits, nothing dropped or guessed; and the one message, naming
// the decimal sign, in the program's language.

#include "platform/text/formatsettings.h"
#include "platform/text/language.h"
#include "platform/text/typednumber.h"

#include <gtest/gtest.h>

#include <optional>

namespace brumeo {
namespace {

bool englishTexts = false;

FormatSettings EnglishSettings()
{
    FormatSettings fs = FormatSettings::Swedish();
    fs.DecimalSeparator = QLatin1Char('.');
    fs.ThousandSeparator = QLatin1Char(',');
    return fs;
}

TEST(TypedNumber, EitherSignWhereItGroupsNoDigitsNothingDroppedOrGuessed)
{
    struct Case {
        const char *typed;
        std::optional<double> swedish, english; // none: no number
    };
    const Case cases[] = {
        {"0,5", 0.5, {}},
        {"0.5", 0.5, 0.5},
        {" -2,25 ", -2.25, {}},
        {"+7.5", 7.5, 7.5},
        {",5", 0.5, {}},
        {"5.", 5.0, 5.0},
        {"300", 300.0, 300.0},
        // A comma groups the digits of an English number: never a half,
        // never 2500.
        {"2,500", 2.5, {}},
        // Two decimal signs, grouping, an exponent, letters, nothing.
        {"1,2.5", {}, {}},
        {"1.2.5", {}, {}},
        {"1 000", {}, {}},
        {"1e3", {}, {}},
        {"12a", {}, {}},
        {"1'; DELETE FROM Pris; --", {}, {}},
        {"-", {}, {}},
        {"", {}, {}},
    };
    for (const Case &c : cases)
        for (const bool english : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.typed << (english ? " English" : " Swedish"));
            const FormatSettings fs = english ? EnglishSettings() : FormatSettings::Swedish();
            const std::optional<double> want = english ? c.english : c.swedish;
            double value = -99;
            EXPECT_EQ(ReadTypedNumber(QString::fromUtf8(c.typed), value, fs), want.has_value());
            EXPECT_DOUBLE_EQ(value, want.value_or(-99));
        }
}

TEST(TypedNumber, WholeNumbersAreDigitsAlone)
{
    struct Case {
        const char *typed;
        std::optional<int> value;
    };
    const Case cases[] = {{"12", 12},          {" -3 ", -3}, {"+4", 4},    {"2,5", {}},
                          {"2.0", {}},         {"$10", {}},  {"0x10", {}}, {"1 000", {}},
                          {"99999999999", {}}, {"", {}},     {"-", {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        int value = -99;
        EXPECT_EQ(ReadTypedWhole(QString::fromUtf8(c.typed), value), c.value.has_value());
        EXPECT_EQ(value, c.value.value_or(-99));
    }
}

TEST(TypedNumber, TheRefusalNamesTheDecimalSignInTheProgramsLanguage)
{
    SetEnglishTextsFlag([] { return englishTexts; });
    struct Case {
        bool englishTexts, decimalPoint;
        const char *typed;
        TypedNumberKind kind;
        const char *problem;
    };
    const Case cases[] = {
        {true, true, "5,8", TypedNumberKind::Decimal,
         "U-value must be a number; the decimal sign is a point"},
        {false, false, "tre", TypedNumberKind::Decimal,
         "U-value måste vara ett tal; decimaltecknet är komma"},
        {true, false, "5,8.1", TypedNumberKind::Decimal,
         "U-value must be a number; the decimal sign is a comma"},
        {false, true, "5,8", TypedNumberKind::Decimal,
         "U-value måste vara ett tal; decimaltecknet är punkt"},
        {true, true, "5.8", TypedNumberKind::Decimal, ""},
        {false, false, "2,5", TypedNumberKind::Whole, "U-value måste vara ett heltal"},
        {true, true, "2.5", TypedNumberKind::Whole, "U-value must be a whole number"},
        {true, true, "25", TypedNumberKind::Whole, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        englishTexts = c.englishTexts;
        const FormatSettings fs = c.decimalPoint ? EnglishSettings() : FormatSettings::Swedish();
        EXPECT_EQ(
            TypedNumberProblem(QString::fromUtf8(c.typed), QStringLiteral("U-value"), c.kind, fs),
            QString::fromUtf8(c.problem));
    }
    englishTexts = true;
    EXPECT_EQ(DecimalSignSentence(EnglishSettings()), "The decimal sign is a point.");
    SetEnglishTextsFlag(nullptr);
}

} // namespace
} // namespace brumeo
