// A time point held as its period code reads, compares and is found on the
// time axis exactly as the text it was given.
#include "core/time/codedperiod.h"

#include "axis_fixture.h"
#include "core/time/periods.h"

#include <gtest/gtest.h>

#include <vector>

namespace brumeo {
namespace {

// Inputs cover a null and an empty string, well-formed periods, padded ones, a wrong separator, a
// zero number, a short number and a non-digit first character, so both coded and uncoded periods
// go through every check.
const std::vector<QString> &Texts()
{
    // Static, so the vector is built once and the reference returned stays valid for every test
    // that loops over it.
    static const std::vector<QString> texts{
        QString(),
        QStringLiteral(""),
        QStringLiteral("2020-001"),
        QStringLiteral("2020-053"),
        QStringLiteral("2021-001"),
        QStringLiteral(" 2020-053"),
        QStringLiteral("2020-053 "),
        QStringLiteral("2020/053"),
        QStringLiteral("2020-000"),
        QStringLiteral("0"),
        QStringLiteral("2020-5"),
        QStringLiteral("9999-999"),
        QStringLiteral("Å020-001"),
    };
    return texts;
}

TEST(CodedPeriods, ReadAsTheTextTheyWereGiven)
{
    for (const QString &text : Texts()) {
        SCOPED_TRACE(text.toStdString());
        const CodedPeriod period(text);
        EXPECT_EQ(period.Text(), text);
        EXPECT_EQ(period.Text().isNull(), text.isNull());
        EXPECT_EQ(period.isEmpty(), text.isEmpty());
        EXPECT_EQ(period.trimmed(), text.trimmed());
        // A non-zero code is expected only for the four texts with a four-digit year, a dash and a
        // non-zero three-digit number; every other text must stay uncoded yet still read back
        // unchanged.
        EXPECT_EQ(period.Code() != 0, text == u"2020-001" || text == u"2020-053"
                                          || text == u"2021-001" || text == u"9999-999");
        // Eight units are enough for a coded text such as 2020-053; whether View writes into the
        // buffer or not, the view must equal the given text.
        char16_t buffer[8];
        EXPECT_EQ(period.View(buffer), QStringView(text));
    }
}

// Every pair is compared, including each text with itself, and mixed comparisons with a plain
// QString are checked in both operand orders.
TEST(CodedPeriods, CompareAsTheirTexts)
{
    for (const QString &a : Texts())
        for (const QString &b : Texts()) {
            SCOPED_TRACE((a + u'|' + b).toStdString());
            const CodedPeriod pa(a), pb(b);
            EXPECT_EQ(pa == pb, a == b);
            EXPECT_EQ(pa < pb, a < b);
            EXPECT_EQ(pa > pb, a > b);
            EXPECT_EQ(pa == b, a == b);
            EXPECT_EQ(pa < b, a < b);
            EXPECT_EQ(b < pa, b < a);
        }
}

TEST(CodedPeriods, FoundOnTheTimeAxisAsTheirTexts)
{
    test::LoadAxis(53, 2019, 50, 200);
    for (const QString &text : Texts())
        EXPECT_EQ(PeriodTextToIndex(CodedPeriod(text)), PeriodTextToIndex(QStringView(text)))
            << text.toStdString();
    // A fixed index ensures the coded lookup finds a real place on the loaded axis and does not
    // merely match a text lookup that fails the same way.
    EXPECT_EQ(PeriodTextToIndex(CodedPeriod(QStringLiteral("2020-053"))), 56);
}

} // namespace
} // namespace brumeo
