// The line-production printouts and their week dialogs over the 2026/27
// new year, in a plan of days, of weeks and of months: every printed
// weekday, day of the year, date and week counted by hand. 2026 has an ISO
// week 53, Monday 28 December 2026 to Sunday 3 January 2027.

#include "core/model/templateschedule.h"
#include "core/planfile/planheader.h"
#include "devplan/data/devtimeformulas.h"
#include "platform/calendar/calendar.h"
#include "print/core/periodchoice.h"
#include "print/lineprod/banoversikt.h"
#include "print/lineprod/odlingsoversikt.h"
#include "print/lineprod/saddlistor.h"
#include "print/lineprod/statuslistor.h"
#include "tests/print/lineprod/lineprodplan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace brumeo {
namespace {

using test::LineProdPlan;

constexpr int kPlanKinds2026[] = {366, 53, 12};

// The trimmed texts of a page that are not blank, in the order written.
QStringList PageTexts(const LineProdPlan &f, int page = 0)
{
    QStringList texts;
    for (const PrintObject &o : f.Doc().pages[static_cast<std::size_t>(page)].objects)
        if (o.kind == PrintObjectKind::Text && !o.text.trimmed().isEmpty())
            texts << o.text.trimmed();
    return texts;
}

// Whether Run stands in Texts, its texts one after the other.
bool HasRun(const QStringList &Texts, const QStringList &Run)
{
    return std::search(Texts.begin(), Texts.end(), Run.begin(), Run.end()) != Texts.end();
}

// The framed boxes holding a number alone: the week in a day cell.
QStringList CellWeeks(const LineProdPlan &f)
{
    QStringList weeks;
    for (const PrintObject &o : f.Doc().pages.front().objects) {
        bool number = false;
        o.text.trimmed().toInt(&number);
        if (o.kind == PrintObjectKind::Text && o.framed && number)
            weeks << o.text.trimmed();
    }
    return weeks;
}

// The sowing list of week 2026-53 heads Monday 28 December to Sunday 3
// January; a batch sown in it shows its harvest week and days.
TEST(NewYearWeeks, SowingListOfWeek53)
{
    const struct {
        int perYear;
        const char *sow, *harvest, *harvestWeek, *days;
    } kinds[] = {
        // Friday 1 January to Sunday 10 January: harvest week 2.
        {366, "2027-001", "2027-010", "2", "10"},
        // Monday 28 December to Monday 11 January.
        {53, "2026-053", "2027-002", "2", "15"},
        // Friday 1 January to Monday 1 February.
        {12, "2027-001", "2027-002", "5", "32"},
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.perYear);
        LineProdPlan f(k.perYear, 2026);
        f.Lane(QStringLiteral("1"));
        f.Batch(QStringLiteral("1"), QStringLiteral("SAL-1"), QStringLiteral("SAL"),
                QString::fromLatin1(k.sow), QString::fromLatin1(k.harvest), 4.5);
        SaddListaMarvoKlt(*f.form, QStringLiteral("2026-53"), QStringLiteral("alla"), 0, false, 0,
                          true);
        f.ExpectNoMessage();
        const QStringList texts = PageTexts(f);
        EXPECT_TRUE(
            HasRun(texts, {"måndag", "362",    "28 dec",  "tisdag", "363",    "29 dec", "onsdag",
                           "364",    "30 dec", "torsdag", "365",    "31 dec", "fredag", "1",
                           "1 jan",  "lördag", "2",       "2 jan",  "söndag", "3",      "3 jan"}))
            << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(CellWeeks(f), QStringList{QString::fromLatin1(k.harvestWeek)});
        ASSERT_EQ(f.LinesOf(QStringLiteral("45")).size(), 1u);
        EXPECT_TRUE(f.LinesOf(QStringLiteral("45")).front().contains(QString::fromLatin1(k.days)));
    }
}

// The sowing overview per product shows the seven days of its week, Monday
// 14 to Sunday 20 December 2026 for week 51, a Sunday sowing in the last.
TEST(NewYearWeeks, SowingOverviewPerProductShowsTheSevenDaysOfItsWeek)
{
    for (const int perYear : kPlanKinds2026) {
        SCOPED_TRACE(perYear);
        LineProdPlan f(perYear, 2026);
        f.Lane(QStringLiteral("1"));
        if (perYear == 366)
            f.Batch(QStringLiteral("1"), QStringLiteral("SAL-1"), QStringLiteral("SAL"),
                    QStringLiteral("2026-354"), QStringLiteral("2027-020"), 4.5);
        SaddListaMarvoProd(*f.form, QStringLiteral("2026-51"), QStringLiteral("2026-51"), 0, false,
                           0, true);
        f.ExpectNoMessage();
        const QStringList texts = PageTexts(f);
        EXPECT_TRUE(
            HasRun(texts, {"måndag", "348",    "14 dec",  "tisdag", "349",    "15 dec", "onsdag",
                           "350",    "16 dec", "torsdag", "351",    "17 dec", "fredag", "352",
                           "18 dec", "lördag", "353",     "19 dec", "söndag", "354",    "20 dec"}))
            << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(texts.count(QStringLiteral("söndag")), 1) << "seven days, not eight";
        if (perYear == 366) {
            // The trays under the Sunday heading.
            const PrintObject *trays = f.One(QStringLiteral("45"));
            ASSERT_NE(trays, nullptr);
            const double x = (trays->rect.left + trays->rect.right) / 2;
            const auto sunday = f.Find(QStringLiteral("söndag\n\r"));
            ASSERT_EQ(sunday.size(), 1u);
            EXPECT_LT(sunday.front()->rect.left, x);
            EXPECT_GT(sunday.front()->rect.right, x);
        }
    }
}

// The sowing overview per lane runs Monday to Sunday, the harvest overview
// Sunday to Saturday (harvest weeks): their lines over the new year and the
// first day of each.
TEST(NewYearWeeks, LaneOverviewsLabelTheirWeeksAndDays)
{
    for (const int perYear : kPlanKinds2026) {
        SCOPED_TRACE(perYear);
        for (const bool byHarvest : {false, true}) {
            SCOPED_TRACE(byHarvest ? "harvest" : "sowing");
            LineProdPlan f(perYear, 2026);
            f.Lane(QStringLiteral("1"));
            (byHarvest ? SkordeOversikt : SaddOversikt)(*f.form, QStringLiteral("2026-52"),
                                                        QStringLiteral("2027-01"),
                                                        QStringLiteral("1"), 0, false, 0, true);
            f.ExpectNoMessage();
            const QStringList texts = PageTexts(f);
            const QStringList expected =
                byHarvest
                    ? QStringList{"52", "354", "20 dec", "53", "361", "27 dec", "1", "3", "3 jan"}
                    : QStringList{"52", "355", "21 dec", "53", "362", "28 dec", "1", "4", "4 jan"};
            for (int w = 0; w < 3; ++w)
                EXPECT_TRUE(HasRun(texts, expected.mid(3 * w, 3)))
                    << expected[3 * w].toStdString() << ": "
                    << texts.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(HasRun(texts, byHarvest ? QStringList{"söndag", "måndag"}
                                                : QStringList{"måndag", "tisdag"}));
        }
    }
}

// A batch of a day plan harvested on Sunday 3 January 2027 (sown Wednesday
// 30 December, day 364) is named in harvest week 2027-01 in every printout
// and by the rule the windows and the development-time rows go by.
TEST(NewYearWeeks, ASundayHarvestIsNamedInOneWeekEverywhere)
{
    const auto plan = [] {
        auto f = std::make_unique<LineProdPlan>(366, 2026);
        f->Lane(QStringLiteral("1"));
        f->Batch(QStringLiteral("1"), QStringLiteral("SAL-1"), QStringLiteral("SAL"),
                 QStringLiteral("2026-364"), QStringLiteral("2027-003"), 4.5);
        return f;
    };
    const int sunday = (2027 << 16) + 3;
    EXPECT_EQ(HarvestWeekText(sunday, 366), QStringLiteral("2027-01"));
    EXPECT_EQ(DayWeekdayText(JulDay(2027, 1, 3)), QStringLiteral("sön-1"));
    {
        // The sowing list of week 53: the harvest week in the cell.
        const auto f = plan();
        SaddListaMarvoKlt(*f->form, QStringLiteral("2026-53"), QStringLiteral("alla"), 0, false, 0,
                          true);
        EXPECT_EQ(CellWeeks(*f), QStringList{"1"});
    }
    {
        // The sowing overview per lane: sown in week 53, harvest week 1.
        const auto f = plan();
        SaddOversikt(*f->form, QStringLiteral("2026-53"), QStringLiteral("2026-53"),
                     QStringLiteral("1"), 0, false, 0, true);
        EXPECT_EQ(CellWeeks(*f), QStringList{"1"});
    }
    {
        // The harvest overview per lane: on the line of week 1, its first
        // day, with the sowing's week 53 and day 364.
        const auto f = plan();
        SkordeOversikt(*f->form, QStringLiteral("2026-53"), QStringLiteral("2027-01"),
                       QStringLiteral("1"), 0, false, 0, true);
        EXPECT_EQ(CellWeeks(*f), QStringList{"53"});
        const PrintObject *crop = f->One(QStringLiteral("SAL-1"));
        const PrintObject *date = f->One(QStringLiteral(" 3 jan"));
        ASSERT_TRUE(crop && date);
        // In the cell of Sunday 3 January: its column and its row.
        EXPECT_GE(crop->rect.left, date->rect.left - 10);
        EXPECT_LT(crop->rect.left, date->rect.left + 200);
        EXPECT_LT(std::abs(date->rect.top - crop->rect.top), 100);
        // The sowing's day of the year in the cell (day 364 also heads
        // Wednesday 30 December's cell on the line before).
        const auto sown = f->Find(QStringLiteral("364"));
        EXPECT_TRUE(std::any_of(sown.begin(), sown.end(), [&](const PrintObject *o) {
            return std::abs(o->rect.top - crop->rect.top) < 60
                   && std::abs(o->rect.left - date->rect.left) < 10;
        }));
    }
    {
        // The lane utilisation: on the line of week 01.
        const auto f = plan();
        OdlingsOversikt(*f->form, QStringLiteral("2026-52"), QStringLiteral("2027-02"), 0, false, 0,
                        true);
        const std::vector<QStringList> lines = f->LinesOf(QStringLiteral("SAL"));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines.front().contains(QStringLiteral("01")))
            << lines.front().join(QLatin1Char('|')).toStdString();
    }
}

TEST(NewYearWeeks, PlanStatusNamesTheDayAndItsDate)
{
    for (const int perYear : kPlanKinds2026) {
        SCOPED_TRACE(perYear);
        LineProdPlan f(perYear, 2026);
        f.Lane(QStringLiteral("1"));
        PlanStatus(*f.form, QStringLiteral("2027-003"), 0, false, 0, true);
        f.ExpectNoMessage();
        bool named = false;
        for (const QString &text : PageTexts(f))
            named = named
                    || (text.contains(QStringLiteral("2027-003"))
                        && text.contains(QStringLiteral(" 3 jan")));
        EXPECT_TRUE(named) << PageTexts(f).join(QLatin1Char('|')).toStdString();
    }
}

// The week dialogs' lists, start and end weeks: the weeks of the plan's
// own periods (a week's own week, a month's days), over week 53.
TEST(NewYearWeeks, WeekDialogsListTheWeeksOfThePlansPeriods)
{
    for (const int perYear : kPlanKinds2026) {
        SCOPED_TRACE(perYear);
        LineProdPlan f(perYear, 2026);
        const QStringList weeks = AxisWeekTexts();
        ASSERT_FALSE(weeks.isEmpty());
        EXPECT_EQ(weeks.first(), QStringLiteral("2026-01"));
        const qsizetype at53 = weeks.indexOf(QStringLiteral("2026-53"));
        ASSERT_GE(at53, 0);
        EXPECT_EQ(weeks[at53 + 1], QStringLiteral("2027-01"));
        EXPECT_EQ(StartWeek(), QStringLiteral("2026-01"));
        // The plan's last period: day 2026-365, week 2026-052, month
        // 2026-012 (its last day, Thursday 31 December, in week 53).
        EXPECT_EQ(EndWeek(), perYear == 53 ? QStringLiteral("2026-52") : QStringLiteral("2026-53"));
        EXPECT_EQ(WeekOfPlanPeriod(QStringLiteral("2026-010")),
                  perYear == 366  ? QStringLiteral("2026-02") // Saturday 10 January
                  : perYear == 53 ? QStringLiteral("2026-10")
                                  : QStringLiteral("2026-40")); // Thursday 1 October
    }
}

} // namespace
} // namespace brumeo
