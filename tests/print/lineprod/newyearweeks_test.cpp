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
#include "print/lineprod/prodprognos.h"
#include "print/lineprod/produktoversikt.h"
#include "print/lineprod/saddlistor.h"
#include "print/lineprod/statuslistor.h"
#include "tests/print/lineprod/lineprodplan.h"
#include "tests/support/fixedclock.h"
#include "tests/support/modalscript.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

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
        {366, "2027-001", "2027-010", "2", "9"},
        // Monday 28 December to Monday 11 January.
        {53, "2026-053", "2027-002", "2", "14"},
        // Friday 1 January to Monday 1 February.
        {12, "2027-001", "2027-002", "5", "31"},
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

// The sowing overview per product of week 2026-53 shows its eight days,
// Sunday 27 December 2026 to Sunday 3 January 2027. In the plan of days a
// sowing on the Sunday before stands in the first column, one on Wednesday
// 30 December in the fourth and one on the ending Sunday in the last; in
// the plan of weeks the week's batch stands on its Monday, the weeks around
// it are not listed.
TEST(NewYearWeeks, SowingOverviewPerProductShowsTheEightDaysAroundItsWeek)
{
    const struct {
        int perYear;
        std::vector<std::pair<const char *, int>> sowings; // start, column (-1: not listed)
    } kinds[] = {
        {366,
         {{"2026-360", -1}, {"2026-361", 0}, {"2026-364", 3}, {"2027-003", 7}, {"2027-004", -1}}},
        {53, {{"2026-052", -1}, {"2026-053", 1}, {"2027-001", -1}}},
        {12, {}},
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.perYear);
        LineProdPlan f(k.perYear, 2026);
        f.Lane(QStringLiteral("1"));
        // 1.0, 2.0, ... thousand plants, 100 a tray: 10, 20, ... trays.
        double antal = 1.0;
        for (const auto &[start, column] : k.sowings) {
            f.Batch(QStringLiteral("1"), QStringLiteral("SAL"), QStringLiteral("P1"),
                    QString::fromLatin1(start), QStringLiteral("2027-020"), antal);
            antal += 1.0;
        }
        SaddListaMarvoProd(*f.form, QStringLiteral("2026-53"), QStringLiteral("2026-53"), 0, false,
                           0, true);
        f.ExpectNoMessage();
        const QStringList texts = PageTexts(f);
        EXPECT_TRUE(HasRun(texts, {"söndag",  "361", "27 dec", "måndag", "362", "28 dec",
                                   "tisdag",  "363", "29 dec", "onsdag", "364", "30 dec",
                                   "torsdag", "365", "31 dec", "fredag", "1",   "1 jan",
                                   "lördag",  "2",   "2 jan",  "söndag", "3",   "3 jan"}))
            << texts.join(QLatin1Char('|')).toStdString();
        const auto headings = f.Find(QStringLiteral("söndag\n\r"));
        ASSERT_EQ(headings.size(), 2u);
        const double firstLeft = headings.front()->rect.left;
        int n = 1;
        for (const auto &[start, column] : k.sowings) {
            SCOPED_TRACE(start);
            const QString trays = QString::number(10 * n++);
            if (column < 0) {
                EXPECT_TRUE(f.Find(trays).empty());
                continue;
            }
            const PrintObject *cell = f.One(trays);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->rect.left, firstLeft + 200 * column);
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

// Three harvests of product SAL ("Sallat", 10 a box) in lane 1 around the
// new year, in each kind of plan: 3 500, 4 500 and 5 500 plants, their
// points and the harvest weeks (Sunday to Saturday) they fall in.
struct NewYearHarvests {
    int perYear;
    const char *points[3];
    const char *weeks[3];
};

constexpr NewYearHarvests kHarvests[] = {
    // Saturday 26 December (week 52), Sunday 27 December (counted to week
    // 53), Sunday 3 January (counted to week 1).
    {366, {"2026-360", "2026-361", "2027-003"}, {"2026-52", "2026-53", "2027-01"}},
    // Each on its Monday.
    {53, {"2026-052", "2026-053", "2027-001"}, {"2026-52", "2026-53", "2027-01"}},
    // On the 1st: Tuesday 1 December (week 49), Friday 1 January (week 53
    // of 2026), Monday 1 February (week 5).
    {12, {"2026-012", "2027-001", "2027-002"}, {"2026-49", "2026-53", "2027-05"}},
};

const char *const kHarvestPots[] = {"3 500", "4 500", "5 500"};

template <class Plan> std::unique_ptr<Plan> HarvestPlan(const NewYearHarvests &k)
{
    auto f = std::make_unique<Plan>(k.perYear, 2026);
    f->Lane(QStringLiteral("1"));
    f->Product(QStringLiteral("SAL"), 10, QStringLiteral("Sallat"));
    for (int i = 0; i < 3; ++i)
        f->Batch(QStringLiteral("1"), QStringLiteral("SAL-1"), QStringLiteral("SAL"),
                 QString::fromLatin1(k.points[i]), QString::fromLatin1(k.points[i]), 3.5 + i);
    return f;
}

// The production forecast of a week ("2") lists the harvest of that
// harvest week alone, and says so when there is none (week 51).
TEST(NewYearWeeks, TheForecastOfAWeekListsTheHarvestOfItsHarvestWeek)
{
    for (const NewYearHarvests &k : kHarvests) {
        SCOPED_TRACE(k.perYear);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(k.weeks[i]);
            const auto f = HarvestPlan<LineProdPlan>(k);
            const QString week = QString::fromLatin1(k.weeks[i]);
            ProdPrognosVecka(*f->form, week, week, 0, false, 0, true);
            f->ExpectNoMessage();
            ASSERT_NE(f->recorder->FindText(QStringLiteral("Produktionsprognos vecka ") + week),
                      nullptr);
            const std::vector<QStringList> lines = f->LinesOf(QStringLiteral("Sallat"));
            ASSERT_EQ(lines.size(), 1u);
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(lines.front().contains(QString::fromLatin1(kHarvestPots[j])), i == j)
                    << lines.front().join(QLatin1Char('|')).toStdString();
        }
        const auto f = HarvestPlan<LineProdPlan>(k);
        ProdPrognosVecka(*f->form, QStringLiteral("2026-51"), QStringLiteral("2026-51"), 0, false,
                         0, true);
        EXPECT_EQ(f->recorder->OpenCount(), 0);
        ASSERT_EQ(f->messages.Count(), 1);
        EXPECT_EQ(f->messages.Last().text, QStringLiteral("Ingenting skördas vecka 2026-51."));
    }
}

// What each button of the printout menu prints over the new year, in each
// kind of plan, with today Wednesday 30 December 2026 (week 53): the
// dialogs preselect today's week, name the plan's first week (2026-01) and
// last week, and the printouts name the plan's points of the weeks chosen
// (2026-53 and 2027-01: harvest weeks Sunday 27 December to Saturday 9
// January, sowing weeks Monday 28 December to Sunday 10 January) and place
// each harvest in its week.
struct MenuKind {
    const NewYearHarvests &harvests;
    const char *endWeek;
    // Titles' ranges: harvest weeks and sowing weeks 2026-53..2027-01; the
    // product harvest overview from 2026-53, 42 weeks on (to 2027-42,
    // Saturday 23 October) and 26 (to 2027-26, Saturday 3 July).
    const char *harvestRange, *sowingRange, *portraitRange, *landscapeRange;
    // The product's forecast of harvest weeks 2026-52..2027-01.
    const char *forecastRange;
};

const MenuKind kMenuKinds[] = {
    // The plan's last day Thursday 31 December is in week 53.
    {kHarvests[0], "2026-53", "2026-361 - 2027-009", "2026-362 - 2027-010", "2026-361 - 2027-296",
     "2026-361 - 2027-184", "2026-354 - 2027-009"},
    // The plan's last week is 2026-052; the weeks that start in the range.
    {kHarvests[1], "2026-52", "2026-053 - 2027-001", "2026-053 - 2027-001", "2026-053 - 2027-042",
     "2026-053 - 2027-026", "2026-052 - 2027-001"},
    // The months whose 1st lies in the range.
    {kHarvests[2], "2026-53", "2027-001 - 2027-001", "2027-001 - 2027-001", "2027-001 - 2027-010",
     "2027-001 - 2027-007", "2027-001 - 2027-001"},
};

// The From box, the To box (when there is one) and the step buttons of a
// week dialog as the menu shows it.
void ExpectWeekChoices(QComboBox *From, QPushButton *FromButton, QComboBox *To,
                       QPushButton *ToButton, const char *ToWeek, const char *ToButtonWeek)
{
    EXPECT_EQ(From->currentText(), QStringLiteral("2026-53")) << "today's week";
    if (FromButton) {
        EXPECT_EQ(FromButton->text(), QStringLiteral("2026-01")) << "the plan's first week";
    }
    if (To) {
        EXPECT_EQ(To->currentText(), QString::fromLatin1(ToWeek));
    }
    if (ToButton) {
        EXPECT_EQ(ToButton->text(), QString::fromLatin1(ToButtonWeek));
    }
}

TEST(NewYearWeeks, ThePrintoutMenuChoosesAndPrintsTheWeeksOfEachKindOfPlan)
{
    const test::FixedClockGuard clock(QDate(2026, 12, 30));
    const auto range = [](QComboBox *From, QComboBox *To) {
        From->setCurrentText(QStringLiteral("2026-53"));
        To->setCurrentText(QStringLiteral("2027-01"));
    };
    // The one-week dialog: today's week, kept.
    const auto oneWeek = [](Dialog &d) {
        auto &w = dynamic_cast<TUtskrVeckoValEnForm &>(d);
        ExpectWeekChoices(w.ComboBox1, nullptr, nullptr, nullptr, nullptr, nullptr);
    };
    for (const MenuKind &k : kMenuKinds) {
        SCOPED_TRACE(k.harvests.perYear);
        // The lane overviews' dialog: weeks 2026-53 to 2027-01 of lane 1.
        const auto laneWeeks = [&](Dialog &d) {
            auto &l = dynamic_cast<TVeckoBanValForm &>(d);
            ExpectWeekChoices(l.ComboBox1, l.Button3, l.ComboBox2, l.Button4, k.endWeek,
                              k.endWeek);
            range(l.ComboBox1, l.ComboBox2);
            l.ComboBox3->setCurrentText(QStringLiteral("1"));
        };
        const struct {
            QPushButton *TMarvoUtskForm::*button;
            std::function<void(Dialog &)> choose;
            QString title;
        } cases[] = {
            {&TMarvoUtskForm::Button2,
             oneWeek,
             QStringLiteral("Produktionsprognos vecka 2026-53")},
            {&TMarvoUtskForm::Button3, laneWeeks,
             QStringLiteral("Skördeöversikt bana 1    ") + QString::fromLatin1(k.harvestRange)},
            {&TMarvoUtskForm::Button4, laneWeeks,
             QStringLiteral("Såddöversikt bana 1    ") + QString::fromLatin1(k.sowingRange)},
            {&TMarvoUtskForm::Button5,
             [&](Dialog &d) {
                 oneWeek(d);
                 dynamic_cast<TUtskrVeckoValEnForm &>(d).ListBox->setCurrentRow(3);
             },
             QStringLiteral("Sålista alla    vecka     2026-53")},
            {&TMarvoUtskForm::Button6,
             oneWeek,
             QStringLiteral("Sålista översikt vecka     2026-53")},
            {&TMarvoUtskForm::Button9,
             [&](Dialog &d) {
                 auto &u = dynamic_cast<TBanUseValForm &>(d);
                 // The To button: 41 weeks after today's week.
                 ExpectWeekChoices(u.ComboBox1, u.Button3, u.ComboBox2, u.Button4, k.endWeek,
                                   "2027-41");
                 range(u.ComboBox1, u.ComboBox2);
             },
             QStringLiteral("Banutnyttjande    ") + QString::fromLatin1(k.harvestRange)},
        };
        for (const auto &c : cases) {
            const auto f = HarvestPlan<test::LineProdMenu>(k.harvests);
            SCOPED_TRACE((f->menu.*c.button)->text().toStdString());
            test::ModalScript script;
            script.Then([&](Dialog &d) {
                c.choose(d);
                d.PressButton(ModalResult::Ok);
            });
            (f->menu.*c.button)->click();
            EXPECT_EQ(script.PendingSteps(), 0);
            f->ExpectNoMessage();
            EXPECT_NE(f->recorder->FindText(c.title), nullptr) << c.title.toStdString();
        }
        {
            // The plan status of Sunday 3 January 2027: its day of the year.
            const auto f = HarvestPlan<test::LineProdMenu>(k.harvests);
            f->menu.ChooseDay = [](QDate &day, const QString &) {
                day = QDate(2027, 1, 3);
                return true;
            };
            f->menu.Button7->click();
            EXPECT_NE(f->recorder->FindText(QStringLiteral("Planeringsstatus  2027-003     3 jan")),
                      nullptr);
        }
        for (QPushButton *TMarvoUtskForm::*button :
             {&TMarvoUtskForm::Button1, &TMarvoUtskForm::Button10}) {
            // The crop and the product overview: the first and the last
            // batch by harvest, over the new year (B1 to B3).
            const auto f = HarvestPlan<test::LineProdMenu>(k.harvests);
            (f->menu.*button)->click();
            const std::vector<QStringList> lines = f->LinesOf(QStringLiteral("B1"));
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_TRUE(HasRun(lines.front(), {"B1", "B3"}))
                << lines.front().join(QLatin1Char('|')).toStdString();
        }
        {
            // "Produktionsprognos produkt" of "Marvos listor": its weeks'
            // dialog, then weeks 2026-52 to 2027-01 (Sunday 20 December to
            // Saturday 9 January), each harvest in them on its week's line.
            const auto f = HarvestPlan<test::LineProdMenu>(k.harvests);
            test::ModalScript script;
            script.Then([&](Dialog &d) {
                auto &w = dynamic_cast<TUtskrVeckoValForm &>(d);
                ExpectWeekChoices(w.ComboBox1, w.Button3, w.ComboBox2, w.Button4, k.endWeek,
                                  k.endWeek);
                w.ComboBox1->setCurrentText(QStringLiteral("2026-52"));
                w.ComboBox2->setCurrentText(QStringLiteral("2027-01"));
                d.PressButton(ModalResult::Ok);
            });
            StartProductionForecastList(QStringLiteral("SAL"));
            f->ExpectNoMessage();
            const QString title = QStringLiteral("Produktionsprognos SAL    ")
                                  + QString::fromLatin1(k.forecastRange);
            EXPECT_NE(f->recorder->FindText(title), nullptr) << title.toStdString();
            for (int i = 0; i < 3; ++i) {
                const QString week = QString::fromLatin1(k.harvests.weeks[i]);
                const std::vector<QStringList> lines =
                    f->LinesOf(QString::fromLatin1(kHarvestPots[i]));
                if (week < QStringLiteral("2026-52") || week > QStringLiteral("2027-01")) {
                    EXPECT_TRUE(lines.empty()) << kHarvestPots[i];
                    continue;
                }
                ASSERT_FALSE(lines.empty()) << kHarvestPots[i];
                EXPECT_TRUE(lines.front().contains(week.right(2)))
                    << lines.front().join(QLatin1Char('|')).toStdString();
            }
        }
        for (const bool landscape : {false, true}) {
            // The product dialog: from today's week, 42 weeks on in
            // portrait and 26 in landscape; each harvest on the line of its
            // week.
            SCOPED_TRACE(landscape ? "landscape" : "portrait");
            const auto f = HarvestPlan<test::LineProdMenu>(k.harvests);
            ProductOverviewRequest asked;
            f->product.StartPrintout = [&](const ProductOverviewRequest &r) { asked = r; };
            f->menu.Button8->click();
            ExpectWeekChoices(f->product.ComboBox1, f->product.Button3, nullptr, nullptr, nullptr,
                              nullptr);
            (landscape ? f->product.Liggande : f->product.Staende)->setChecked(true);
            f->product.OkButton->click();
            EXPECT_EQ(asked.VeckoBeg, QStringLiteral("2026-53"));
            EXPECT_EQ(asked.VeckoEnd, landscape ? QStringLiteral("2027-26") : QStringLiteral("2027-42"));
            ProduktOversikt(*f->form, asked.VeckoBeg, asked.VeckoEnd, asked.ProdKod, 0, false, 0,
                            true, asked.Landscape);
            f->ExpectNoMessage();
            const QString title = QStringLiteral("Skördeöversikt Sallat    ")
                                  + QString::fromLatin1(landscape ? k.landscapeRange
                                                                  : k.portraitRange);
            EXPECT_NE(f->recorder->FindText(title), nullptr) << title.toStdString();
            // The week 2026-52 (or 49) lies before the range.
            EXPECT_TRUE(f->LinesOf(QString::fromLatin1(kHarvestPots[0])).empty());
            for (int i = 1; i < 3; ++i) {
                const std::vector<QStringList> lines =
                    f->LinesOf(QString::fromLatin1(kHarvestPots[i]));
                ASSERT_FALSE(lines.empty()) << kHarvestPots[i];
                EXPECT_TRUE(lines.front().contains(QString::fromLatin1(k.harvests.weeks[i]).right(2)))
                    << lines.front().join(QLatin1Char('|')).toStdString();
            }
        }
    }
}

} // namespace
} // namespace brumeo
