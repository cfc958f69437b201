/*
 * Tests the day-picker dialog TValjKalenderForm by setting its calendar's date and reading its
 * labels, spin edits and grid cells. The checks cover ISO week numbers in the month grid, named
 * holidays, how the month and year spin edits step and clamp, and sun times with the summer-time
 * label. They also cover closing by double-click, the Today button and the language of the texts.
 * The fixture resets the global settings to defaults with latitude and longitude 0 for each test
 * and restores the saved settings afterwards. A Swedish format guard lives for the whole fixture,
 * so expected texts such as "54," use the decimal comma.
 */
#include "shell/calendarform.h"

#include "core/planfile/globsettings.h"
#include "platform/calendar/sun.h"
#include "platform/ui/monthcalendar.h"
#include "platform/ui/spinedit.h"
#include "tests/support/fixedclock.h"
#include "tests/support/swedishformat.h"

#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace brumeo {
namespace {

class ValjDagTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept so TearDown can put back whatever a test changes, such as the Kiruna place or
        // EngelskText.
        savedSettings_ = GlobSettings;
        GlobSettings = DefaultGlobSettings();
        GlobSettings.Latitud = 0;
        GlobSettings.Longitud = 0; // no place: the picker's own
        // Built only after the settings are reset, because the form reads them when it is
        // constructed; the language test relies on this by rebuilding the form.
        form_ = std::make_unique<TValjKalenderForm>();
    }
    void TearDown() override
    {
        // The form goes before the settings are restored, so it never runs against the saved
        // settings.
        form_.reset();
        GlobSettings = savedSettings_;
    }

    // Only the calendar's date is set; the form's labels and spin edits are expected to follow it,
    // as every test reads them right after Pick.
    void Pick(QDate d) { form_->VPCalendar1->SetDate(d); }
    MonthCalendar &Cal() { return *form_->VPCalendar1; }

    test::SwedishFormatGuard swedish_;
    GlobSettingsType savedSettings_{};
    std::unique_ptr<TValjKalenderForm> form_;
};

TEST_F(ValjDagTest, WeekNumbersFollowIsoWeeksAcrossTheYearEnd)
{
    // Row 0 of the grid holds the column titles and column 0 the week numbers, so rows 1 to 6 are
    // the week rows.
    struct Case {
        QDate day;
        int row;
        QString week;
    } cases[] = {
        {QDate(2021, 1, 15), 1, "53"}, // 1 January 2021 is a Friday of week 53 of 2020
        {QDate(2021, 1, 15), 5, "4"},
        {QDate(2021, 1, 15), 6, ""},   // no day of January on the sixth row
        {QDate(2024, 12, 3), 6, "1"},  // 30 and 31 December 2024 are in week 1 of 2025
        {QDate(2015, 12, 1), 5, "53"}, // 28 December 2015 begins week 53
    };
    for (const Case &c : cases) {
        Pick(c.day);
        EXPECT_EQ(Cal().Cell(c.row, 0).text, c.week)
            << c.day.toString().toStdString() << " row " << c.row;
    }
    Pick(QDate(2021, 1, 15));
    EXPECT_EQ(Cal().Cell(0, 0).text, "Vecka");
    EXPECT_EQ(Cal().Cell(0, 7).text, "Sön");
    // 1 January 2021 stands in the Friday column of the first week row.
    EXPECT_EQ(Cal().Cell(1, 5).date, QDate(2021, 1, 1));
    // Cells of the grid before the month's first day carry an invalid date.
    EXPECT_FALSE(Cal().Cell(1, 4).date.isValid());
}

TEST_F(ValjDagTest, HolidaysOfEarlyAndLateEasterAreNamed)
{
    struct Case {
        QDate day;
        QString name;
    } cases[] = {
        // Easter Sunday 23 March 2008, the earliest in a century.
        {QDate(2008, 3, 21), "Långfredagen"},
        {QDate(2008, 3, 24), "Annandag påsk"},
        {QDate(2008, 5, 1), "Första maj, Kristi himmelsfärdsdag"},
        {QDate(2008, 5, 11), "Pingstdagen"},
        // Easter Sunday 24 April 2011, a late one.
        {QDate(2011, 4, 22), "Långfredagen"},
        {QDate(2011, 4, 24), "Påskdagen"},
        {QDate(2011, 6, 2), "Kristi himmelsfärdsdag"},
        {QDate(2011, 6, 6), "Sveriges nationaldag"},
        {QDate(2011, 6, 12), "Pingstdagen"},
        {QDate(2011, 3, 21), ""},
        {QDate(2011, 4, 25), "Annandag påsk"},
    };
    for (const Case &c : cases) {
        Pick(c.day);
        // Label3 names the day's holidays, joined with ", " when two fall on one day, and is empty
        // on an ordinary day such as 21 March 2011.
        EXPECT_EQ(form_->Label3->text(), c.name) << c.day.toString(Qt::ISODate).toStdString();
    }
}

// Trace: 2012-12-31 with month 13 gives 2013-01-31 and month 1 of 2013; month 0 then goes back to
// 2012-12-31; month 2 clamps day 31 to 29 because 2012 is a leap year.
TEST_F(ValjDagTest, MonthStepsPastTheYearEndsAndYearLimits)
{
    Pick(QDate(2012, 12, 31));
    form_->Month->SetValue(13);
    EXPECT_EQ(Cal().Date(), QDate(2013, 1, 31));
    EXPECT_EQ(form_->Month->Value(), 1);
    EXPECT_EQ(form_->Year->Value(), 2013);
    form_->Month->SetValue(0);
    EXPECT_EQ(Cal().Date(), QDate(2012, 12, 31));
    EXPECT_EQ(form_->Month->Value(), 12);
    form_->Month->SetValue(2);
    EXPECT_EQ(Cal().Date(), QDate(2012, 2, 29)); // the month's last day

    // 2100 is offered by the spin edit but not taken; leaving puts the
    // calendar's year back.
    form_->Year->SetValue(2100);
    EXPECT_EQ(Cal().Year(), 2012);
    form_->YearExit();
    // YearExit puts the calendar's year, 2012, back into the spin edit.
    EXPECT_EQ(form_->Year->Value(), 2012);
    form_->Year->SetValue(2099);
    // The day is still 29 from the February step; 2099 is not a leap year, so it clamps to 28.
    EXPECT_EQ(Cal().Date(), QDate(2099, 2, 28));
}

TEST_F(ValjDagTest, SunTimesAltitudeAndSummerTimeOfThePickersPlace)
{
    // With no place in the settings, the picker's own place is used for the sun times.
    Pick(QDate(2020, 6, 20));
    EXPECT_EQ(form_->Sommartid->text(), "Sommartid");
    EXPECT_TRUE(form_->SunRise->text().contains(':'));
    EXPECT_TRUE(form_->SunSet->text().contains(':'));
    // Stockholm at midsummer: the sun stands about 54 degrees high.
    EXPECT_TRUE(form_->Altitude->text().startsWith("54,")) << form_->Altitude->text().toStdString();
    EXPECT_TRUE(form_->Altitude->text().endsWith("°"));
    Pick(QDate(2020, 12, 21));
    EXPECT_EQ(form_->Sommartid->text(), "");
    // At the winter solstice sunrise falls in the 08 hour and sunset in the 14 hour.
    EXPECT_TRUE(form_->SunRise->text().startsWith("08:")) << form_->SunRise->text().toStdString();
    EXPECT_TRUE(form_->SunSet->text().startsWith("14:")) << form_->SunSet->text().toStdString();
}

TEST_F(ValjDagTest, PlaceOfTheGlobalSettingsGivesPolarNightAndMidnightSun)
{
    GlobSettings.Latitud = 67.85; // Kiruna
    GlobSettings.Longitud = 20.22;
    GlobSettings.TidZon = 1;
    // Only after this call does the form take the place from GlobSettings; at 67.85 degrees north
    // the sun never sets at midsummer and never rises at the winter solstice.
    form_->UsePlaceOfSettings();
    Pick(QDate(2020, 6, 21));
    EXPECT_EQ(form_->SunRise->text(), "Midnattssol");
    EXPECT_EQ(form_->SunSet->text(), "");
    Pick(QDate(2020, 12, 21));
    EXPECT_EQ(form_->SunRise->text(), "Solen ej synlig");
    EXPECT_EQ(form_->SunSet->text(), "");

    SunInfo bad;
    bad.Kind = SunDayKind::Invalid;
    // SunLabelTexts maps a SunInfo to the rise and set texts without any form, so the Invalid kind
    // can be checked directly.
    EXPECT_EQ(SunLabelTexts(bad).rise, "Ogiltigt datum");
    EXPECT_EQ(SunLabelTexts(bad).set, "");
}

TEST_F(ValjDagTest, DayOfYearInTheCells)
{
    EXPECT_EQ(CellDayOfYear(QDate(2013, 1, 1)), 1);
    // 2012 is a leap year, so its last day is day 366.
    EXPECT_EQ(CellDayOfYear(QDate(2012, 12, 31)), 366);
    EXPECT_EQ(CellDayOfYear(QDate(2013, 12, 31)), 365);
    // The cell routine draws without trouble on every cell of a month.
    Pick(QDate(2012, 12, 31));
    Cal().resize(420, 300);
    QImage image(Cal().size(), QImage::Format_ARGB32);
    // Rendering into an image runs the cell-drawing routine for every visible cell.
    Cal().render(&image);
    int row = 0, column = 0;
    ASSERT_TRUE(Cal().CellOf(QDate(2012, 12, 31), row, column));
    // Column 0 is the week column, so column 1 is Monday.
    EXPECT_EQ(column, 1); // a Monday
}

TEST_F(ValjDagTest, DoubleClickClosesWithOkAndTheDay)
{
    Pick(QDate(2013, 5, 10));
    // The driver runs in place of a user while ShowModal waits; the previous driver is returned
    // and put back at the end.
    const auto previous = Dialog::SetModalDriver([this](Dialog &) {
        form_->resize(500, 420);
        int row = 0, column = 0;
        ASSERT_TRUE(Cal().CellOf(QDate(2013, 5, 22), row, column));
        // Double-clicking the centre of the cell for the 22nd both picks that day and ends the
        // dialog with Ok.
        QTest::mouseDClick(&Cal(), Qt::LeftButton, {}, Cal().Cell(row, column).rect.center());
    });
    EXPECT_EQ(form_->ShowModal(), ModalResult::Ok);
    EXPECT_EQ(Cal().Date(), QDate(2013, 5, 22));

    Dialog::SetModalDriver([this](Dialog &) { form_->bCancel->click(); });
    EXPECT_EQ(form_->ShowModal(), ModalResult::Cancel);
    Dialog::SetModalDriver(previous);
    EXPECT_FALSE(form_->EgnaDagar->isEnabled());
}

TEST_F(ValjDagTest, TodayTakesTheClocksDate)
{
    // The guard fixes the clock's date, so Today gives a known day.
    test::FixedClockGuard clock(QDate(2026, 3, 29));
    Pick(QDate(2000, 1, 1));
    form_->TodayClick();
    EXPECT_EQ(Cal().Date(), QDate(2026, 3, 29));
    EXPECT_EQ(form_->Year->Value(), 2026);
    EXPECT_EQ(form_->Sommartid->text(), "Sommartid"); // summer time begins that Sunday
}

TEST_F(ValjDagTest, TextsFollowTheProgramLanguage)
{
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Kalender"));
    EXPECT_EQ(Cal().ColumnTitles().value(0), QStringLiteral("Vecka"));
    GlobSettings.EngelskText = true;
    // The form is rebuilt because its texts are chosen in the constructor.
    form_ = std::make_unique<TValjKalenderForm>();
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Calendar"));
    EXPECT_EQ(Cal().ColumnTitles().join(u','), QStringLiteral("Week,Mon,Tue,Wed,Thu,Fri,Sat,Sun"));
    EXPECT_EQ(form_->Today->text(), QStringLiteral("Today"));
}

} // namespace
} // namespace brumeo
