#include "platform/text/datetext.h"
#include "platform/text/numformat.h"
#include "tests/support/fixedclock.h"
#include "tests/support/swedishformat.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

class DateText : public ::testing::Test {
protected:
    test::SwedishFormatGuard swedish_;
    test::FixedClockGuard clock_{QDate(2012, 3, 1)};
};

TEST_F(DateText, WritesTheShortDateAndTime)
{
    EXPECT_EQ(DateToStr(QDate(2012, 3, 1)), QStringLiteral("2012-03-01"));
    EXPECT_EQ(DateTimeToStr(QDateTime(QDate(2012, 3, 1), QTime(14, 5, 9))),
              QStringLiteral("2012-03-01 14:05:09"));
    EXPECT_EQ(DateTimeToStr(QDateTime(QDate(2012, 3, 1), QTime(0, 0))),
              QStringLiteral("2012-03-01"));

    FormatSettings us = FormatSettings::Swedish();
    us.ShortDateFormat = QStringLiteral("M/d/yyyy");
    EXPECT_EQ(DateToStr(QDate(2012, 3, 1), us), QStringLiteral("3/1/2012"));
}

TEST_F(DateText, ReadsDatesInTheOrderOfTheSettings)
{
    struct {
        const char *text;
        QDate date;
    } good[] = {
        {"2012-03-01", QDate(2012, 3, 1)}, {" 2012-3-1 ", QDate(2012, 3, 1)},
        {"12-03-01", QDate(2012, 3, 1)},   {"2024-02-29", QDate(2024, 2, 29)},
        {"12-24", QDate(2012, 12, 24)}, // year left out: this year
    };
    for (const auto &c : good) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToDate(QString::fromLatin1(c.text)), c.date);
    }
    FormatSettings us = FormatSettings::Swedish();
    us.ShortDateFormat = QStringLiteral("M/d/yyyy");
    EXPECT_EQ(StrToDate(QStringLiteral("3/1/2012"), us), QDate(2012, 3, 1));
    us.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    EXPECT_EQ(StrToDate(QStringLiteral("01.03.2012"), us), QDate(2012, 3, 1));
}

TEST_F(DateText, RefusesWhatIsNotADate)
{
    for (const char *text : {"", "2012", "2023-02-29", "2012-13-01", "2012-00-10", "2012--01",
                             "2012-03-01-05", "abc", "99999-01-01"}) {
        SCOPED_TRACE(text);
        QDate date(2000, 1, 1);
        EXPECT_FALSE(TryStrToDate(QString::fromLatin1(text), date));
        EXPECT_EQ(date, QDate(2000, 1, 1));
        EXPECT_THROW(StrToDate(QString::fromLatin1(text)), EConvertError);
    }
}

} // namespace
} // namespace brumeo
