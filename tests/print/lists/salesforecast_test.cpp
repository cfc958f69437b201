// The weekly and four-weekly sales forecasts and the sowing and planting
// list: which crops and batches count, where their quantities fall, the
// headings of short spans, the cell number rule and the house group.

#include "core/planfile/planheader.h"
#include "print/lists/salesforecast.h"
#include "tests/print/lists/listfixture.h"
#include "tests/print/printchecks.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::ListFixture;
using test::PlannedBatch;
using test::SellingCrop;

// Every test starts with crop ROS, named Rosor, which has the default crop type 1 and house group
// 0 and no batches.
class SalesForecast : public ::testing::Test {
protected:
    SalesForecast()
    {
        l.AddCrop({.IDK = QStringLiteral("ROS"), .Namn = QStringLiteral("Rosor")});
    }

    // Prints the weekly sales forecast for VBeg to VEnd and returns page 0 flattened; a test that
    // prints again on the same form closes the document first.
    QStringList Week(const char *VBeg, const char *VEnd)
    {
        MasterGronLista(*l.f.form, QString::fromLatin1(VBeg), QString::fromLatin1(VEnd), 0, true);
        return l.FlatRows();
    }

    ListFixture l;
};

TEST_F(SalesForecast, ShortSpansAreHeadedAntalAndLongerOnesTheDeliveryHeading)
{
    // Antal 2 means 2 000 plants, sold in 2011-012, which is the second week of every span below.
    l.AddBatch({.IDK = "ROS", .Start = "2011-010", .Sale = "2011-012", .Antal = 2});
    const struct {
        const char *VEnd;
        const char *heading;
    } cases[] = {
        {"2011-012", "Antal"}, // two weeks
        {"2011-013", "Antal"}, // three weeks
        {"2011-014", "Beräknad leveranskapacitet per vecka"},
    };
    // Spans from 011 to 012 and to 013 keep the short heading Antal; from 014 the four-week span
    // takes the delivery heading.
    for (const auto &c : cases) {
        const QStringList rows = Week("2011-011", c.VEnd);
        ASSERT_GE(rows.size(), 3) << c.VEnd;
        EXPECT_EQ(rows[0], QStringLiteral("Växtslag - Namnsort | Kruka | ") + c.heading) << c.VEnd;
        EXPECT_EQ(rows[2], QStringLiteral("Rosor | 2 000")) << "one sale in the second column";
        EXPECT_EQ(l.Cut(), QStringList());
        // Ends the recorded document so that the next case prints a fresh one on the same form.
        l.f.form->VPEngine1.CloseDoc();
    }
}

// Every cell counts whole plants, grouped as the language groups digits:
// 1 425 beside 475, never the thousands with three decimals ("1,425") that
// read as another figure beside a count of plants.
TEST_F(SalesForecast, CellsAreWholePlantsInTheNumberFormatOfTheLanguage)
{
    // Antal counts thousands: 1.425, 0.475, 1.14 and 1234.568 become 1 425, 475, 1 140 and 1 234
    // 568 whole plants, one sale in each week from 012 to 015.
    l.AddBatch({.IDK = "ROS", .Start = "2011-010", .Sale = "2011-012", .Antal = 1.425});
    l.AddBatch({.IDK = "ROS", .Start = "2011-010", .Sale = "2011-013", .Antal = 0.475});
    l.AddBatch({.IDK = "ROS", .Start = "2011-010", .Sale = "2011-014", .Antal = 1.14});
    l.AddBatch({.IDK = "ROS", .Start = "2011-010", .Sale = "2011-015", .Antal = 1234.568});
    // Only the two separators differ from the Swedish settings.
    FormatSettings english = FormatSettings::Swedish();
    english.DecimalSeparator = QLatin1Char('.');
    english.ThousandSeparator = QLatin1Char(',');
    const struct {
        const char *language;
        FormatSettings settings;
        QString week, fourWeeks;
    } cases[] = {
        {"Swedish", FormatSettings::Swedish(), "Rosor | 1 425 | 475 | 1 140 | 1 234 568",
         "Rosor | 1 237 608 | 1 237 608"},
        {"English", english, "Rosor | 1,425 | 475 | 1,140 | 1,234,568",
         "Rosor | 1,237,608 | 1,237,608"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        // Keeps the replaced settings so that they can be restored at the end of the case and
        // later tests still format in Swedish.
        const FormatSettings previous = SetFormatSettings(c.settings);
        // value(2) gives an empty string when the crop row is missing, so a missing row fails the
        // comparison instead of going out of range.
        EXPECT_EQ(Week("2011-012", "2011-015").value(2), c.week);
        EXPECT_EQ(l.Cut(), QStringList());
        l.f.form->VPEngine1.CloseDoc();
        // The four weeks form one group: 1 425 + 475 + 1 140 + 1 234 568 = 1 237 608, and Summa
        // repeats it.
        MasterGronLista4(*l.f.form, "2011-012", "2011-015", 0, true);
        EXPECT_EQ(l.FlatRows().value(2), c.fourWeeks);
        EXPECT_EQ(l.Cut(), QStringList());
        l.f.form->VPEngine1.CloseDoc();
        SetFormatSettings(previous);
    }
}

// The delivery headings name the plan's own periods: a column of a plan
// of months holds a month's deliveries, a four-period column of a plan of
// days four days'.
TEST(SalesForecastHeadings, NameThePeriodsOfThePlan)
{
    // Each case builds its own fixture from the axis and adds no crops, so only the heading row is
    // checked.
    const struct {
        const char *kind;
        test::PrintAxis axis;
        const char *VBeg, *VEnd, *week, *fourWeeks;
    } cases[] = {
        {"weeks across the new year", {2026, 1, 120, 53, 50, 20}, "2026-050", "2027-010",
         "per vecka", "per 4 veckors period"},
        {"months", {2026, 1, 60, 12, 11, 20}, "2026-011", "2027-010", "per månad",
         "per 4 månaders period"},
        {"days", {2026, 350, 60, 366, 6, 20}, "2026-355", "2027-009", "per dag",
         "per 4 dagars period"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        test::PrintFixture f(c.axis);
        f.AddSettingsRows();
        MasterGronLista(*f.form, c.VBeg, c.VEnd, 0, true);
        // Raw cell rows keep the "\n\r" that starts each heading cell, and only the period words
        // change from case to case.
        EXPECT_EQ(test::CellRows(f.recorder->Document()->pages.at(0)).value(0),
                  QStringLiteral("\n\rVäxtslag - Namnsort | \n\rKruka | Beräknad leveranskapacitet ")
                      + QString::fromUtf8(c.week));
        f.form->VPEngine1.CloseDoc();
        MasterGronLista4(*f.form, c.VBeg, c.VEnd, 0, true);
        // The four-week heading reads Produktion with the period words, followed by a Summa cell.
        EXPECT_EQ(test::CellRows(f.recorder->Document()->pages.at(0)).value(0),
                  QStringLiteral("\n\rVäxtslag - Namnsort | \n\rKruka | Produktion ")
                      + QString::fromUtf8(c.fourWeeks) + QStringLiteral(" | \n\rSumma"));
        f.form->VPEngine1.CloseDoc();
    }
}

TEST_F(SalesForecast, CropType8SellsTheSameWhateverItsOutcome)
{
    l.AddCrop({.IDK = "S8", .Namn = "Sticklingar", .KulturTyp = 8});
    // Two batches of 0.5 with outcomes of 50 and 80 each still sell 500 in weeks 012 and 013.
    l.AddBatch({.IDK = "S8", .Start = "2011-010", .Sale = "2011-012", .Antal = 0.5, .Utfall = 50});
    l.AddBatch({.IDK = "S8", .Start = "2011-010", .Sale = "2011-013", .Antal = 0.5, .Utfall = 80});
    const QStringList rows = Week("2011-012", "2011-013");
    // The three rows are the heading, the period labels and the one crop row.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2], QStringLiteral("Sticklingar | 500 | 500"));
}

TEST_F(SalesForecast, BatchesOutsideThePlanNeverCount)
{
    // Time classes 1 and 2 (ended before the plan start) and 5 (starting
    // after the plan length); the class-3 batch runs at the plan start.
    l.AddBatch({.IDK = "ROS", .Start = "2011-002", .Sale = "2011-012", .Antal = 1,
                .ID = "klass3", .Before = "2011-001"});
    // Added directly so that TmSUtv9 can be set; the batch ends in 2011-004, before the plan start
    // at 2011-010, even though its second row time is 2011-012, so its 7 000 must not show.
    l.f.plan.AddBatch({.IDK = "ROS", .TmSStart = "2011-002", .TmSSlut = "2011-004",
                       .TmSUtv0 = "2011-002", .TmSUtv9 = "2011-004", .Antal = 7,
                       .RowTimes = {"2011-002", "2011-012"}});
    // Starts in 2011-031, after the plan's last period 2011-029, so its 9 000 is left out although
    // its sale row is 2011-012.
    l.AddBatch({.IDK = "ROS", .Start = "2011-031", .Sale = "2011-012", .Antal = 9});
    const QStringList rows = Week("2011-012", "2011-012");
    EXPECT_EQ(rows.mid(2), QStringList{"Rosor | 1 000"});
}

TEST_F(SalesForecast, AChosenHouseGroupListsItsOwnCropsAndBatches)
{
    // Group 2's crop and batches come after group 1's in the plan's order,
    // so reading positions as running numbers would take group 1's.
    l.AddCrop({.IDK = "G1", .Namn = "Ettan", .HGrupp = "1"});
    l.AddCrop({.IDK = "G2", .Namn = "Tvåan", .HGrupp = "2"});
    l.AddBatch({.IDK = "G1", .Start = "2011-010", .Sale = "2011-012", .Antal = 3, .HGrupp = "1"});
    l.AddBatch({.IDK = "G2", .Start = "2011-010", .Sale = "2011-012", .Antal = 4, .HGrupp = "2"});
    l.AddBatch({.IDK = "G2", .Start = "2011-011", .Sale = "2011-012", .Antal = 1, .HGrupp = "2"});
    l.ChooseGroup("2");
    // Group 2's 4 + 1 thousand give 5 000, and crop Ettan with its 3 000 is left out.
    EXPECT_EQ(Week("2011-012", "2011-012").mid(2), QStringList{"Tvåan | 5 000"});
}

TEST_F(SalesForecast, ProductRowsSumTheProductsBatchesOfEveryCrop)
{
    l.AddCrop({.IDK = "LIL", .Namn = "Liljor"});
    l.AddBatch({.IDK = "ROS", .Start = "2011-010", .Sale = "2011-012", .Antal = 1});
    l.AddBatch({.IDK = "LIL", .Start = "2011-010", .Sale = "2011-012", .Antal = 0.25});
    // With Kultur = 0 on the forecast's settings row, the list sums per product: ROS 1 000 + LIL
    // 250 = 1 250 under P1, named Krukväxter.
    l.SetRow(SettingsRowOf(Printout::SalesForecastWeek), QStringLiteral("Kultur = 0"));
    const QStringList rows = Week("2011-012", "2011-012");
    EXPECT_TRUE(l.Texts().contains(QStringLiteral("Säljprognos per Produkt")));
    EXPECT_EQ(rows.mid(2), QStringList{"Krukväxter | 1 250"});
}

TEST_F(SalesForecast, LaterPortraitPageGroupsAreNarrowAndTheLastEndsAtTheSpanEnd)
{
    l.AddBatch({.IDK = "ROS", .Start = "2011-010", .Sale = "2011-025", .Antal = 1});
    // Weeks 010 to 017 fill the first page's eight wide columns, 018 to 028 the second page's
    // eleven, and 029 stands alone on the third.
    Week("2011-010", "2011-029"); // 20 weeks: 8 wide columns, then 11 and 1 narrow
    const QStringList texts = l.Texts();
    // The title repeats once on each of the three pages.
    EXPECT_EQ(texts.count(QStringLiteral("Säljprognos per Kultur")), 3);
    const QStringList second = l.FlatRows(1);
    ASSERT_GE(second.size(), 3);
    EXPECT_TRUE(second[0].startsWith(QStringLiteral("Kultur | Beräknad")));
    EXPECT_TRUE(second[1].startsWith(QStringLiteral("2011-018 |")));
    EXPECT_TRUE(second[1].endsWith(QStringLiteral("| 2011-028")));
    // The narrow pages name the crop by its code ROS rather than Rosor.
    EXPECT_EQ(second[2], QStringLiteral("ROS | 1 000"));
    EXPECT_EQ(l.FlatRows(2)[1], QStringLiteral("2011-029"));
    EXPECT_EQ(l.Cut(), QStringList());
}

TEST_F(SalesForecast, AFourWeekGroupEndingInsideTheSpanLeavesOutTheWeeksAfterIt)
{
    l.AddBatch({.IDK = "ROS", .Start = "2011-010", .Sale = "2011-013", .Antal = 1});
    l.AddBatch({.IDK = "ROS", .Start = "2011-010", .Sale = "2011-014", .Antal = 2});
    l.AddBatch({.IDK = "ROS", .Start = "2011-010", .Sale = "2011-016", .Antal = 4});
    // The span 010 to 015 gives the groups 010-013 and 014-015; the second stops at the span end,
    // so the 4 000 sold in 016 is left out.
    MasterGronLista4(*l.f.form, "2011-010", "2011-015", 0, true);
    const QStringList rows = l.FlatRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], QStringLiteral("Växtslag - Namnsort | Kruka | Produktion | Summa"));
    // Labels join the two-digit year to the group's first and last period numbers.
    EXPECT_EQ(rows[1], QStringLiteral("11010-013 | 11014-015"));
    // 1 000 falls in the first group and 2 000 in the second, so Summa is 3 000.
    EXPECT_EQ(rows[2], QStringLiteral("Rosor | 1 000 | 2 000 | 3 000"));
    EXPECT_TRUE(l.Texts().contains(QStringLiteral("Säljprognos per Kultur - Fyraveckorsschema")));
    EXPECT_EQ(l.Cut(), QStringList());
}

TEST_F(SalesForecast, SumIsPrintedOnTheLastFourWeekPageOnly)
{
    l.AddBatch({.IDK = "ROS", .Start = "2011-010", .Sale = "2011-012", .Antal = 1});
    // Nine four-week groups: seven fill the first portrait page and two the second.
    MasterGronLista4(*l.f.form, "2011-010", "2011-045", 0, true); // 36 weeks: 7 + 2 groups
    ASSERT_EQ(l.Doc().pages.size(), 2u);
    // Summa is missing on the first page because more groups follow.
    EXPECT_FALSE(l.FlatRows(0)[0].contains(QStringLiteral("Summa")));
    EXPECT_EQ(l.FlatRows(1)[0],
              QStringLiteral("Växtslag - Namnsort | Kruka | Produktion | Summa"));
    EXPECT_EQ(l.FlatRows(1)[2], QStringLiteral("Rosor | 1 000"))
        << "the crop is listed on every page, blank where it sells nothing";
}

TEST_F(SalesForecast, LandscapeFourWeekPagesHoldThirteenGroups)
{
    l.AddBatch({.IDK = "ROS", .Start = "2011-010", .Sale = "2011-012", .Antal = 1});
    // Landscape on the four-week settings row fits 13 groups a page.
    l.f.SetLandscape(SettingsRowOf(Printout::SalesForecast4Weeks), true);
    // 43 weeks of 2011 from 010 plus 17 of 2012 make 60 weeks, which is 15 groups: 13 on the first
    // page and 2 on the second.
    MasterGronLista4(*l.f.form, "2011-010", "2012-017", 0, true); // 60 weeks: 13 + 2 groups
    ASSERT_EQ(l.Doc().pages.size(), 2u);
    EXPECT_EQ(l.Doc().pages[0].orientation, PrintOrientation::Landscape);
    // Thirteen group labels are joined by twelve separators.
    EXPECT_EQ(l.FlatRows(0)[1].count(QLatin1Char('|')), 12);
    EXPECT_EQ(l.FlatRows(1)[1], QStringLiteral("12010-013 | 12014-017"));
    EXPECT_EQ(l.Cut(), QStringList());
}

TEST_F(SalesForecast, PlantingListSumsTheStartsOfAWeekInThousands)
{
    // Both 011 starts sum to 1.5 + 0.25 = 1,750 thousand, shown with three decimals; the 012 start
    // has Antal 0 and shows nothing.
    l.AddBatch({.IDK = "ROS", .Start = "2011-011", .Sale = "2011-020", .Antal = 1.5});
    l.AddBatch({.IDK = "ROS", .Start = "2011-011", .Sale = "2011-022", .Antal = 0.25});
    l.AddBatch({.IDK = "ROS", .Start = "2011-012", .Sale = "2011-022", .Antal = 0});
    PlanteringsLista(*l.f.form, "2011-010", "2011-012", 0, true);
    const QStringList rows = l.FlatRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], QStringLiteral("Kultur | Kruka | Antal"));
    EXPECT_EQ(rows[1], QStringLiteral("2011-010 | 2011-011 | 2011-012"));
    EXPECT_EQ(rows[2], QStringLiteral("Rosor | 1,750"));
    EXPECT_TRUE(l.Texts().contains(QStringLiteral("Sådd och Planteringslista per Kultur")));
}

TEST_F(SalesForecast, PlantingListOfADayPlanLabelsEachDayWithWeekdayWeekAndDate)
{
    test::FixturePlan &plan = l.f.plan;
    // Replaces the week axis with a day axis, so each period label gains its weekday, week and
    // date.
    plan.Conn().execute(QStringLiteral("DELETE FROM TidAxel"));
    plan.AddTimeAxis(2011, 1, 400, 366, 10); // plan start 2011-010, a Monday
    l.AddBatch({.IDK = "ROS", .Start = "2011-012", .Sale = "2011-020", .Antal = 2});
    PlanteringsLista(*l.f.form, "2011-010", "2011-012", 0, true);
    const QStringList rows = l.FlatRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1], QStringLiteral("2011-010 mån v. 2 10 jan | 2011-011 tis v. 2 11 jan | "
                                      "2011-012 ons v. 2 12 jan"));
    // Antal 2 is shown in thousands as 2,000.
    EXPECT_EQ(rows[2], QStringLiteral("Rosor | 2,000"));
    EXPECT_EQ(l.Cut(), QStringList());
}

// A week plan over the 2026/27 new year: starts in week 53 of 2026 stand
// in its own column, between week 52 and week 1 of 2027.
TEST_F(SalesForecast, PlantingListGivesWeekFiftyThreeItsOwnColumn)
{
    test::FixturePlan &plan = l.f.plan;
    plan.Conn().execute(QStringLiteral("DELETE FROM TidAxel"));
    plan.AddTimeAxis(2026, 1, 200, 53, 50); // plan start 2026-050
    l.AddCrop({.IDK = "LIL", .Namn = "Liljor"});
    l.AddBatch({.IDK = "ROS", .Start = "2026-053", .Sale = "2027-010", .Antal = 1.5});
    l.AddBatch({.IDK = "ROS", .Start = "2026-053", .Sale = "2027-012", .Antal = 0.5});
    l.AddBatch({.IDK = "LIL", .Start = "2027-001", .Sale = "2027-012", .Antal = 0.25});
    PlanteringsLista(*l.f.form, "2026-052", "2027-002", 0, true);
    // Rosor's two starts in week 53 sum to 2,000; Liljor's 0.25 starts in 2027-001.
    EXPECT_EQ(l.FlatRows(), (QStringList{"Kultur | Kruka | Antal att så eller plantera",
                                         "2026-052 | 2026-053 | 2027-001 | 2027-002",
                                         "Rosor | 2,000", "Liljor | 0,250"}));
    // Each sum under its own week's label.
    const auto left = [this](const QString &text) {
        // Returns the left edge of the first object on page 0 whose trimmed text matches, or -1
        // when none does.
        for (const PrintObject &o : l.Doc().pages.front().objects)
            if (o.text.trimmed() == text)
                return o.rect.left;
        return -1.0;
    };
    EXPECT_DOUBLE_EQ(left(QStringLiteral("2,000")), left(QStringLiteral("2026-053")));
    EXPECT_DOUBLE_EQ(left(QStringLiteral("0,250")), left(QStringLiteral("2027-001")));
    // Without this check, two missing texts would both give -1 and pass the equality checks above.
    EXPECT_GT(left(QStringLiteral("2026-053")), 0);
}

TEST_F(SalesForecast, PdfShowsTheListAsWritten)
{
    l.AddBatch({.IDK = "ROS", .Start = "2011-010", .Sale = "2011-012", .Antal = 2});
    Week("2011-010", "2011-014");
    // The recorded document is rendered to prognos.pdf, and its extracted text is searched for the
    // title, the heading, a period and a quantity.
    const QString text = test::PdfText(l.Doc(), l.f.programFolder.file("prognos.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Säljprognos per Kultur"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Beräknad leveranskapacitet per vecka")));
    EXPECT_TRUE(text.contains(QStringLiteral("2011-012")));
    // The batch's Antal 2 written as whole plants.
    EXPECT_TRUE(text.contains(QStringLiteral("2 000")));
}

} // namespace
} // namespace brumeo
