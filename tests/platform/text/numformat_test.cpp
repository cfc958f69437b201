#include "platform/text/language.h"
#include "platform/text/numformat.h"
#include "tests/support/swedishformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <vector>

namespace brumeo {
namespace {

class NumFormat : public ::testing::Test {
protected:
    test::SwedishFormatGuard swedish_;
};

struct FloatCase {
    double value;
    FloatFormat format;
    int precision;
    int digits;
    const char *text;
};

TEST_F(NumFormat, FloatToStrFTable)
{
    using F = FloatFormat;
    const FloatCase cases[] = {
        // fixed and grouped forms
        {1234567.891, F::Fixed, 15, 2, "1234567,89"},
        {1234567.891, F::Number, 15, 2, "1 234 567,89"},
        {-1234.5, F::Number, 15, 0, "-1 235"},
        {999.5, F::Number, 15, 0, "1 000"},
        {123.0, F::Number, 15, 0, "123"},
        {0.0, F::Fixed, 15, 2, "0,00"},
        // exact halves round away from zero; binary near-halves by their value
        {0.125, F::Fixed, 15, 2, "0,13"},
        {-0.125, F::Fixed, 15, 2, "-0,13"},
        {2.5, F::Fixed, 15, 0, "3"},
        {0.5, F::Fixed, 15, 0, "1"},
        {1.005, F::Fixed, 7, 2, "1,00"},    // stored as 1.00499999...
        {99.995, F::Fixed, 7, 2, "100,00"}, // stored as 99.99500000...
        {9.995, F::Fixed, 15, 2, "9,99"},   // stored as 9.99499999...
        {9.9951, F::Fixed, 15, 2, "10,00"},
        // a value rounding to zero has no minus sign
        {-0.004, F::Fixed, 15, 2, "0,00"},
        {-0.4, F::Number, 15, 0, "0"},
        // precision: significant digits first, then zero decimals
        {1234.5678, F::Fixed, 5, 2, "1234,60"},
        {12.3456, F::Fixed, 5, 1, "12,3"},
        {2.0 / 3.0, F::Fixed, 6, 3, "0,667"},
        {123456.7, F::Fixed, 5, 2, "1,2346E5"},
        {123456.7, F::Number, 7, 0, "123 457"},
        {12345678.0, F::Number, 7, 0, "1,234568E7"},
        // general
        {0.1 + 0.2, F::General, 15, 0, "0,3"},
        {1.0 / 3.0, F::General, 15, 0, "0,333333333333333"},
        {123456789012345.0, F::General, 15, 0, "123456789012345"},
        {1e15, F::General, 15, 0, "1E15"},
        {0.0001, F::General, 15, 0, "0,0001"},
        {0.00001, F::General, 15, 0, "1E-5"},
        {-1.5e-7, F::General, 15, 0, "-1,5E-7"},
        {1234567.0, F::General, 6, 0, "1,23457E6"},
        {123456.5, F::General, 6, 0, "123457"},
        {0.0, F::General, 15, 0, "0"},
        {1e100, F::General, 15, 2, "1E100"},
        // exponent
        {55.7, F::Exponent, 15, 4, "5,57000000000000E+0001"},
        {-0.001, F::Exponent, 3, 2, "-1,00E-03"},
        {0.0, F::Exponent, 3, 2, "0,00E+00"},
        {9.996, F::Exponent, 3, 0, "1,00E+1"},
        // currency, Swedish placement
        {1234.5, F::Currency, 15, 2, "1 234,50 kr"},
        {-1234.5, F::Currency, 15, 0, "-1 235 kr"},
        // not numbers
        {std::nan(""), F::Fixed, 15, 2, "NAN"},
        {-std::numeric_limits<double>::infinity(), F::Number, 15, 2, "-INF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), QString::fromUtf8(c.text));
    }
}

// Ordinary values are formatted straight from the binary value, others
// through their decimal digits; at a precision of 12 every value here
// takes the decimal route, at 18 most take the quick one, and both must
// agree, near rounding ties too.
TEST_F(NumFormat, QuickAndDecimalRoutesOfFixedFormsAgree)
{
    std::vector<double> values = {0.125,        2.675,  1.005,      99.995,
                                  0.0049999,    1234.5, 999999.995, 7e10 + 0.5,
                                  1234567.0451, 0.3,    1.0 / 3.0,  2.0 / 3.0};
    unsigned state = 12345;
    for (int i = 0; i < 4000; ++i) {
        state = state * 1103515245u + 12345u;
        const double whole = double(state % 10000000u);
        state = state * 1103515245u + 12345u;
        // Cents and half-cents as prices and sums come out, and arbitrary fractions.
        const double fraction =
            i % 2 == 0 ? double(state % 2000u) / 2000.0 : double(state) / 4294967296.0;
        values.push_back((i % 3 == 0 ? -1 : 1) * (whole / (1 + i % 4 * 333) + fraction));
    }
    for (const double v : values)
        for (int decimals = 0; decimals <= 4; ++decimals)
            for (const FloatFormat format : {FloatFormat::Fixed, FloatFormat::Number}) {
                if (std::fabs(v) * std::pow(10.0, decimals) >= 1e11)
                    continue; // more digits than a precision of 12 keeps
                ASSERT_EQ(FloatToStrF(v, format, 18, decimals),
                          FloatToStrF(v, format, 12, decimals))
                    << std::setprecision(17) << v << " with " << decimals << " decimals";
            }
}

TEST_F(NumFormat, FloatToStrIsGeneralWithFifteenDigits)
{
    EXPECT_EQ(FloatToStr(99.99), QStringLiteral("99,99"));
    EXPECT_EQ(FloatToStr(-2.0 / 3.0), QStringLiteral("-0,666666666666667"));
    EXPECT_EQ(FloatToStr(1e20), QStringLiteral("1E20"));
    EXPECT_EQ(FloatToStr(1.5, FormatSettings::Invariant()), QStringLiteral("1.5"));
}

TEST_F(NumFormat, SeparatorsComeFromTheSettingsInUse)
{
    FormatSettings fs = FormatSettings::Swedish();
    fs.DecimalSeparator = QLatin1Char('.');
    fs.ThousandSeparator = QLatin1Char(',');
    EXPECT_EQ(FloatToStrF(-1234567.5, FloatFormat::Number, 15, 1, fs),
              QStringLiteral("-1,234,567.5"));
    SetFormatSettings(fs);
    EXPECT_EQ(Format("%.2n", {1234.5}), QStringLiteral("1,234.50"));
}

struct FormatCase {
    const char *format;
    std::initializer_list<FormatArg> args;
    const char *text;
};

TEST_F(NumFormat, FormatTable)
{
    const FormatCase cases[] = {
        {"%d", {42}, "42"},
        {"%5d|", {-42}, "  -42|"},
        {"%-4d|", {7}, "7   |"},
        {"%.3d", {-7}, "-007"},
        {"%d", {std::int64_t(9000000000)}, "9000000000"},
        {"%x", {255}, "FF"},
        {"%s", {"ab"}, "ab"},
        {"%.1s", {"ab"}, "a"},
        {"%3s|", {"ab"}, " ab|"},
        {"[%s]", {QString()}, "[]"},
        {"%.2f", {1234.5}, "1234,50"},
        {"%f", {1.0}, "1,00"},
        {"%.0f", {2.5}, "3"},
        {"%.0f", {-2.5}, "-3"},
        {"%.1f", {0.05}, "0,1"},
        {"%.3n", {1234.5678}, "1 234,568"},
        {"%.0n", {1234567.5}, "1 234 568"},
        {"%.0n", {-999.5}, "-1 000"},
        {"%.0n", {-0.4}, "0"},
        {"%.2n", {0.005}, "0,01"},
        {"%.2n", {1234}, "1 234,00"},
        {"%.1n", {1e17}, "100 000 000 000 000 000,0"},
        {"%.1n", {1e21}, "1E21"},
        {"%m", {1234.5}, "1 234,50 kr"},
        {"%g", {0.5}, "0,5"},
        {"%e", {1234.5}, "1,23450000000000E+003"},
        {"100%%", {}, "100%"},
        {"%1:s-%0:s", {"a", "b"}, "b-a"},
        {"%*d|", {4, 7}, "   7|"},
        {"Talet måsta vara mellan %s och %s",
         {"0", "99,99"},
         "Talet måsta vara mellan 0 och 99,99"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Format(QString::fromUtf8(c.format), c.args), QString::fromUtf8(c.text));
    }
}

TEST_F(NumFormat, FormatRefusesWhatDoesNotFit)
{
    EXPECT_THROW(Format("%d", {1.5}), EConvertError);
    EXPECT_THROW(Format("%s", {5}), EConvertError);
    EXPECT_THROW(Format("%.2n", {"12"}), EConvertError);
    EXPECT_THROW(Format("%d %d", {1}), EConvertError);
    EXPECT_THROW(Format("%z", {1}), EConvertError);
    EXPECT_THROW(Format("50%", {}), EConvertError);
    try {
        Format("%d", {1.5});
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Format '%d' invalid or incompatible with argument"));
    }
}

struct PatternCase {
    const char *pattern;
    double value;
    const char *text;
};

TEST_F(NumFormat, FormatFloatTable)
{
    const PatternCase cases[] = {
        {"#,##0.00", 1234.5, "1 234,50"},
        {"#,##0.00", -1234.5, "-1 234,50"},
        {"#,##0.00", 0.0, "0,00"},
        {"#,##0.00", 0.005, "0,01"},
        {"#,##0.00", 1234567.125, "1 234 567,13"},
        {"#,##0.00", -0.001, "0,00"},
        {"#0.0", 0.05, "0,1"},
        {"#0.0", 12.25, "12,3"},
        {"#0.0", -0.04, "0,0"},
        {"#0.00", 7.0, "7,00"},
        {"#0.000", 3.14159, "3,142"},
        {"#.00", 0.5, ",50"},
        {"#.00", 12.0, "12,00"},
        {"0.#", 1.0, "1"},
        {"0.#", 1.25, "1,3"},
        {"0.#", 1.04, "1"},
        {"#", 0.0, ""},
        {"#", 7.5, "8"},
        {"#", 6.5, "7"},
        {"#", 0.4, ""},
        {"###,###", 1234567.0, "1 234 567"},
        {"###,###", 999.0, "999"},
        {"###,###", 0.4, ""},
        {"0000", 12.0, "0012"},
        {"0.00;(0.00);'noll'", -1.5, "(1,50)"},
        {"0.00;(0.00);'noll'", 0.0, "noll"},
        {"0.00;(0.00);'noll'", 2.0, "2,00"},
        {"0.00;;'noll'", -2.0, "-2,00"},
        {"'Summa: '#,##0", 1234.0, "Summa: 1 234"},
        {"#,##0\" kr\"", 12.0, "12 kr"},
        {"0.00E+00", 1234.5, "1,23E+03"},
        {"0.00E+00", 0.00012, "1,20E-04"},
        {"0.0E-0", 1234.5, "1,2E3"},
        {"", 1.5, "1,5"},
        {"#,##0", 1e20, "1E20"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pattern);
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.text));
    }
}

TEST_F(NumFormat, IntegerParsing)
{
    struct {
        const char *text;
        int value;
    } good[] = {
        {"42", 42},
        {" 42", 42},
        {"-7", -7},
        {"+7", 7},
        {"007", 7},
        {"$1F", 31},
        {"0x10", 16},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto &c : good) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToInt(QString::fromUtf8(c.text)), c.value);
    }
    const char *bad[] = {"",
                         " ",
                         "42 ",
                         "4 2",
                         "1.5",
                         "1,5",
                         "abc",
                         "2147483648",
                         "-2147483649",
                         "-",
                         "$",
                         "1e3",
                         "\xd9\xa1\xd9\xa2"};
    for (const char *text : bad) {
        SCOPED_TRACE(text);
        int value = 5;
        EXPECT_FALSE(TryStrToInt(QString::fromUtf8(text), value));
        EXPECT_EQ(value, 5);
        EXPECT_THROW(StrToInt(QString::fromUtf8(text)), EConvertError);
        EXPECT_EQ(StrToIntDef(QString::fromUtf8(text), -1), -1);
    }
    EXPECT_EQ(StrToInt64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
}

TEST_F(NumFormat, RealParsingWithSwedishSettings)
{
    struct {
        const char *text;
        double value;
    } good[] = {
        {"12,5", 12.5}, {" 12,5 ", 12.5}, {"-0,5", -0.5},   {"+3", 3.0},
        {"1,", 1.0},    {",5", 0.5},      {"1E3", 1000.0},  {"1,5e-2", 0.015},
        {"0", 0.0},     {"1e-400", 0.0},  {"99,99", 99.99},
    };
    for (const auto &c : good) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToFloat(QString::fromUtf8(c.text)), c.value);
    }
    const char *bad[] = {"12.5",  "1 234,5", "",      ",",      "-",   "1e", "1e+",
                         "1,2,3", "abc",     "1e400", "12,5kr", "NaN", "INF"};
    for (const char *text : bad) {
        SCOPED_TRACE(text);
        double value = 5;
        EXPECT_FALSE(TryStrToFloat(QString::fromUtf8(text), value));
        EXPECT_EQ(value, 5);
        EXPECT_THROW(StrToFloat(QString::fromUtf8(text)), EConvertError);
        EXPECT_EQ(StrToFloatDef(QString::fromUtf8(text), -1.0), -1.0);
    }
}

// A text that is no number is refused in the program's language.
TEST_F(NumFormat, RefusedNumbersSpeakTheProgramsLanguage)
{
    static bool english = false;
    SetEnglishTextsFlag([] { return english; });
    const auto message = [](auto convert) {
        try {
            convert();
        } catch (const EConvertError &e) {
            return e.message();
        }
        return QString();
    };
    struct {
        bool english;
        const char *integer;
        const char *real;
    } cases[] = {
        {false, "'abc' är inget giltigt heltal", "'55.7' är inget giltigt decimaltal"},
        {true, "'abc' is not a valid integer value", "'55.7' is not a valid floating point value"},
    };
    for (const auto &c : cases) {
        english = c.english;
        EXPECT_EQ(message([] { StrToInt("abc"); }), QString::fromUtf8(c.integer));
        EXPECT_EQ(message([] { StrToFloat("55.7"); }), QString::fromUtf8(c.real));
    }
    SetEnglishTextsFlag(nullptr);
}

TEST_F(NumFormat, RealParsingFollowsTheGivenSettings)
{
    const FormatSettings point = FormatSettings::Invariant();
    EXPECT_EQ(StrToFloat("12.5", point), 12.5);
    EXPECT_THROW(StrToFloat("12,5", point), EConvertError);
}

TEST_F(NumFormat, ScientificRealTextOfTheSettingsFile)
{
    struct {
        double value;
        const char *text;
    } cases[] = {
        {55.7, " 5.57000000000000E+0001"},         {13.2, " 1.32000000000000E+0001"},
        {0.0, " 0.00000000000000E+0000"},          {-0.0, " 0.00000000000000E+0000"},
        {1.0, " 1.00000000000000E+0000"},          {-0.001, "-1.00000000000000E-0003"},
        {1e300, " 1.00000000000000E+0300"},        {2.0 / 3.0, " 6.66666666666667E-0001"},
        {std::nan(""), " 0.00000000000000E+0000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = ScientificRealText(c.value);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        EXPECT_EQ(text.size(), 23);
    }
    for (double v : {55.7, 13.2, -123.456, 1e-5, 0.0}) {
        double back = -1;
        ASSERT_TRUE(TryReadRealText(ScientificRealText(v), back));
        EXPECT_EQ(back, v);
    }
}

TEST_F(NumFormat, ReadingNumbersOfTextFiles)
{
    double real = 0;
    EXPECT_TRUE(TryReadRealText(u" 55.7 ", real));
    EXPECT_EQ(real, 55.7);
    EXPECT_TRUE(TryReadRealText(u"-1e5", real));
    EXPECT_EQ(real, -100000.0);
    for (const char16_t *bad : {u"55,7", u"", u"abc", u"5.5.5"})
        EXPECT_FALSE(TryReadRealText(bad, real));

    std::int64_t whole = 0;
    EXPECT_TRUE(TryReadIntegerText(u" 500 ", whole));
    EXPECT_EQ(whole, 500);
    EXPECT_FALSE(TryReadIntegerText(u"12x", whole));
    EXPECT_FALSE(TryReadIntegerText(u"", whole));
}

TEST(NumFormatPlain, IntToStr)
{
    EXPECT_EQ(IntToStr(0), QStringLiteral("0"));
    EXPECT_EQ(IntToStr(-1234567), QStringLiteral("-1234567"));
    EXPECT_EQ(IntToStr(std::numeric_limits<std::int64_t>::min()),
              QStringLiteral("-9223372036854775808"));
}

} // namespace
} // namespace brumeo
