#include "platform/text/clock.h"
#include "platform/text/formatsettings.h"
#include "platform/text/numformat.h"
#include "tests/support/fixedclock.h"
#include "tests/support/swedishformat.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

TEST(FormatSettings, SwedishGuardPinsAndRestores)
{
    const FormatSettings before = CurrentFormatSettings();
    {
        test::SwedishFormatGuard swedish;
        EXPECT_EQ(CurrentFormatSettings().DecimalSeparator, QLatin1Char(','));
        EXPECT_EQ(CurrentFormatSettings().ThousandSeparator, QLatin1Char(' '));
        EXPECT_EQ(CurrentFormatSettings().ShortDateFormat, QStringLiteral("yyyy-MM-dd"));
    }
    EXPECT_TRUE(CurrentFormatSettings() == before);
}

TEST(FormatSettings, SystemLocaleGivesUsableSeparators)
{
    for (const bool english : {false, true}) {
        const FormatSettings fs = FormatSettings::FromSystemLocale(english);
        EXPECT_FALSE(fs.DecimalSeparator.isNull());
        EXPECT_NE(fs.DecimalSeparator, fs.ThousandSeparator);
        // The separators must survive the Windows-1252 files the numbers go to.
        EXPECT_NE(fs.ThousandSeparator.unicode(), 0x202F);
        EXPECT_FALSE(fs.ShortDateFormat.isEmpty());
        EXPECT_GE(fs.CurrencyFormat, 0);
        EXPECT_LE(fs.CurrencyFormat, 3);
    }
}

// A computer without a locale (C) shows numbers and amounts as the program's
// language writes them, never in dollars.
TEST(FormatSettings, WithoutASystemLocaleNumbersFollowTheProgramLanguage)
{
    if (QLocale::system().language() != QLocale::C)
        GTEST_SKIP() << "the system sets a locale";
    const struct {
        bool english;
        QString grouped;
        QString amount;
    } cases[] = {
        {false, QStringLiteral("1 234,50"), QStringLiteral("-1 235 kr")},
        {true, QStringLiteral("1,234.50"), QStringLiteral("-1,235 kr")},
    };
    for (const auto &c : cases) {
        const FormatSettings fs = FormatSettings::FromSystemLocale(c.english);
        EXPECT_EQ(FormatFloat(QStringLiteral("#,##0.00"), 1234.5, fs), c.grouped) << c.english;
        EXPECT_EQ(FloatToStrF(-1234.5, FloatFormat::Currency, 15, 0, fs.WithCurrency("kr")),
                  c.amount)
            << c.english;
        EXPECT_NE(fs.CurrencyString, QStringLiteral("$"));
    }
}

TEST(FormatSettings, APlanCurrencyOtherThanTheLocalesStandsAfterTheAmount)
{
    const FormatSettings british =
        FormatSettings::FromLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(FloatToStrF(19000, FloatFormat::Currency, 15, 0, british),
              QString::fromUtf8("£19,000"));
    EXPECT_EQ(FloatToStrF(19000, FloatFormat::Currency, 15, 0, british.WithCurrency("EUR")),
              QStringLiteral("19,000 EUR"));
    EXPECT_EQ(FloatToStrF(-5, FloatFormat::Currency, 15, 0, british.WithCurrency("EUR")),
              QStringLiteral("-5 EUR"));
    EXPECT_EQ(british.WithCurrency(QString()), british);
}

TEST(Clock, FixedClockGuardReplacesAndRestores)
{
    const QDate day(2012, 3, 1);
    {
        test::FixedClockGuard clock(QDateTime(day, QTime(8, 30)));
        EXPECT_EQ(Today(), day);
        EXPECT_EQ(Now().time(), QTime(8, 30));
        clock.set(QDateTime(QDate(2024, 12, 31), QTime(23, 59)));
        EXPECT_EQ(Today(), QDate(2024, 12, 31));
    }
    EXPECT_LE(qAbs(Now().secsTo(QDateTime::currentDateTime())), 5);
}

} // namespace
} // namespace brumeo
