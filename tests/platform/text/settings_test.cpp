#include "platform/text/clock.h"
#include "platform/text/formatsettings.h"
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
    const FormatSettings fs = FormatSettings::FromSystemLocale();
    EXPECT_FALSE(fs.DecimalSeparator.isNull());
    EXPECT_NE(fs.DecimalSeparator, fs.ThousandSeparator);
    // The separators must survive the Windows-1252 files the numbers go to.
    EXPECT_NE(fs.ThousandSeparator.unicode(), 0x202F);
    EXPECT_FALSE(fs.ShortDateFormat.isEmpty());
    EXPECT_GE(fs.CurrencyFormat, 0);
    EXPECT_LE(fs.CurrencyFormat, 3);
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
