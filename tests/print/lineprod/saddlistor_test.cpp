// The weekly sowing lists: which crops and products they list, where a
// batch's trays, harvest week and days stand, the second row of a crop, and
// the page break after 21 rows.

#include "print/lineprod/saddlistor.h"
#include "tests/print/lineprod/lineprodplan.h"
#include "tests/print/printchecks.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::LineProdPlan;

// Week 2011-05 runs from Monday 31 January (day 031) to Sunday 6 February
// (day 037). Day columns of the sowing list start right of the 260 wide
// name cell at the left margin (150).
constexpr double kFirstDayLeft = 150 + 260;
double SowColumnLeft(int column) // 0-based
{
    return kFirstDayLeft + column * 200;
}

QStringList NameCells(const LineProdPlan &f, int page = -1)
{
    QStringList names;
    for (int p = 0; p < static_cast<int>(f.Doc().pages.size()); ++p)
        if (page < 0 || p == page)
            for (const PrintObject &o : f.Doc().pages[static_cast<std::size_t>(p)].objects)
                if (o.framed && o.text.endsWith(QStringLiteral("\n\r ")))
                    names << o.text.chopped(3);
    return names;
}

TEST(SowingList, ListsTheCropsOfTheChosenListOrEveryCropForAlla)
{
    LineProdPlan f;
    f.Lane(QStringLiteral("1"));
    f.Crop(QStringLiteral("1"), QStringLiteral("SAL"), 100, QStringLiteral("konv"));
    f.Crop(QStringLiteral("1"), QStringLiteral("BAS"), 50, QStringLiteral("eko"));
    f.Batch("1", "SAL", "P1", "2011-031", "2011-075", 2.0); // Monday, 20 trays
    f.Batch("1", "BAS", "P2", "2011-033", "2011-060", 1.5); // Wednesday, 30 trays
    f.Batch("1", "SAL", "P1", "2011-038", "2011-080", 9.0); // next week: not listed

    SaddListaMarvoKlt(*f.form, QStringLiteral("2011-05"), QStringLiteral("alla"), 0, false, 0,
                      true);
    EXPECT_EQ(NameCells(f), (QStringList{"BAS", "SAL"}));
    EXPECT_NE(f.One(QStringLiteral("Sålista alla    vecka     2011-05")), nullptr);
    const PrintObject *sal = f.One(QStringLiteral("20"));
    const PrintObject *bas = f.One(QStringLiteral("30"));
    ASSERT_TRUE(sal && bas);
    EXPECT_EQ(sal->rect.left, SowColumnLeft(0));
    EXPECT_EQ(bas->rect.left, SowColumnLeft(2));
    EXPECT_TRUE(sal->Style().font.bold);
    // Harvest week 11 at the top of the Monday cell, 44 days to harvest.
    const PrintObject *week = f.One(QStringLiteral("11"));
    const PrintObject *days = f.One(QStringLiteral("44"));
    ASSERT_TRUE(week && days);
    EXPECT_EQ(week->rect.left, SowColumnLeft(0));
    EXPECT_EQ(week->Style().alignment, AlignRight);
    EXPECT_EQ(days->rect.top, sal->rect.top + 30);
    // The headings carry the weekdays with their days of the year and dates.
    EXPECT_EQ(f.One(QStringLiteral("måndag\n\r"))->rect.left, SowColumnLeft(0));
    EXPECT_EQ(f.One(QStringLiteral("söndag\n\r"))->rect.left, SowColumnLeft(6));
    EXPECT_NE(f.One(QStringLiteral("37")), nullptr);
    EXPECT_TRUE(f.recorder->PreviewShown());
    EXPECT_TRUE(test::CutTexts(f.Doc()).isEmpty()) << test::CutTexts(f.Doc()).join('|').toStdString();
}

// A crop without a list (as a new crop stands) is on the default list
// "konv", as the crop window shows it, and on no other.
TEST(SowingList, ACropWithoutAListIsOnTheDefaultList)
{
    const struct {
        const char *list;
        QStringList crops;
    } cases[] = {
        {"konv", {"DIL", "SAL"}},
        {"eko", {"BAS"}},
        {"krydd", {}},
        {"alla", {"BAS", "DIL", "SAL"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        LineProdPlan g;
        g.Lane(QStringLiteral("1"));
        g.Crop(QStringLiteral("1"), QStringLiteral("SAL"), 100, QStringLiteral("konv"));
        g.Crop(QStringLiteral("1"), QStringLiteral("BAS"), 50, QStringLiteral("eko"));
        g.Crop(QStringLiteral("1"), QStringLiteral("DIL"), 100, QString());
        g.Batch("1", "SAL", "P1", "2011-031", "2011-075", 2.0);
        g.Batch("1", "BAS", "P2", "2011-033", "2011-060", 1.5);
        g.Batch("1", "DIL", "P3", "2011-034", "2011-060", 1.0);
        SaddListaMarvoKlt(*g.form, QStringLiteral("2011-05"), QString::fromLatin1(c.list), 0, false,
                          1, false);
        EXPECT_EQ(NameCells(g), c.crops);
        EXPECT_EQ(g.recorder->PrintRequests().size(), 1u);
    }
}

TEST(SowingList, ASecondBatchOfTheDayTakesANormalSecondRowAndAThirdReplacesIt)
{
    LineProdPlan f;
    f.Lane(QStringLiteral("1"));
    f.Crop(QStringLiteral("1"), QStringLiteral("SAL"), 100);
    f.Crop(QStringLiteral("1"), QStringLiteral("TOM"), 100);
    f.Batch("1", "SAL", "P1", "2011-031", "2011-075", 1.0); // 10 trays: first row
    f.Batch("1", "SAL", "P1", "2011-031", "2011-075", 2.0); // 20: second row ...
    f.Batch("1", "SAL", "P1", "2011-031", "2011-075", 3.0); // ... replaced by 30
    f.Batch("1", "TOM", "P1", "2011-032", "2011-075", 0.0); // no trays: slot stays empty
    f.Batch("1", "TOM", "P1", "2011-032", "2011-075", 4.0); // so 40 takes the first row

    SaddListaMarvoKlt(*f.form, QStringLiteral("2011-05"), QStringLiteral("alla"), 0, false, 0,
                      true);
    EXPECT_EQ(NameCells(f), (QStringList{"SAL", "SAL", "TOM"}));
    const PrintObject *first = f.One(QStringLiteral("10"));
    const PrintObject *second = f.One(QStringLiteral("30"));
    const PrintObject *tom = f.One(QStringLiteral("40"));
    ASSERT_TRUE(first && second && tom);
    EXPECT_TRUE(f.Find(QStringLiteral("20")).empty());
    EXPECT_TRUE(first->Style().font.bold);
    EXPECT_TRUE(second->Style().font.bold) << "the trays are bold in every row";
    EXPECT_GT(second->rect.top, first->rect.top);
    EXPECT_LT(second->rect.top, tom->rect.top);
    EXPECT_TRUE(tom->Style().font.bold);
    EXPECT_EQ(tom->rect.left, SowColumnLeft(1));
    // The crop's second row has its name in normal weight.
    int bold = 0;
    for (const PrintObject *o : f.Find(QStringLiteral("SAL\n\r ")))
        bold += o->Style().font.bold ? 1 : 0;
    EXPECT_EQ(bold, 1);
}

TEST(SowingList, TwentyTwoRowsPutTheLastOnASecondPageUnderRepeatedHeadings)
{
    LineProdPlan f;
    f.Lane(QStringLiteral("1"));
    for (int c = 1; c <= 22; ++c) {
        const QString code = QStringLiteral("K%1").arg(c, 2, 10, QLatin1Char('0'));
        f.Crop(QStringLiteral("1"), code, 100);
        f.Batch("1", code, "P1", "2011-031", "2011-075", 1.0);
    }
    SaddListaMarvoKlt(*f.form, QStringLiteral("2011-05"), QStringLiteral("alla"), 0, false, 0,
                      true);
    ASSERT_EQ(f.Doc().pages.size(), 2u);
    EXPECT_EQ(NameCells(f, 0).size(), 21);
    EXPECT_EQ(NameCells(f, 1), QStringList{"K22"});
    EXPECT_EQ(f.Find(QStringLiteral("\n\rKultur"), 1).size(), 1u);
    EXPECT_TRUE(test::CutTexts(f.Doc()).isEmpty());
}

TEST(SowingList, ACropWithoutPlantsPerTrayIsNamedOnceAndLeftBlank)
{
    LineProdPlan f;
    f.Lane(QStringLiteral("1"));
    f.Crop(QStringLiteral("1"), QStringLiteral("NOLL"), 0);
    f.Crop(QStringLiteral("1"), QStringLiteral("TOM"), QVariant());
    f.Batch("1", "NOLL", "P1", "2011-031", "2011-075", 1.0);
    f.Batch("1", "NOLL", "P1", "2011-032", "2011-075", 1.0);
    f.Batch("1", "TOM", "P1", "2011-031", "2011-020", 1.0); // harvested before sown

    SaddListaMarvoKlt(*f.form, QStringLiteral("2011-05"), QStringLiteral("alla"), 0, false, 0,
                      true);
    ASSERT_EQ(f.messages.Count(), 1);
    EXPECT_TRUE(f.messages.Last().text.endsWith(QStringLiteral("NOLL, TOM")))
        << f.messages.Last().text.toStdString();
    EXPECT_EQ(NameCells(f), (QStringList{"NOLL", "TOM"}));
    for (const QString &t : f.recorder->Texts())
        EXPECT_FALSE(t.startsWith(QLatin1Char('-'))) << "no negative day count";
}

// Eight days: the Sunday before the week (day 030), Monday to Saturday and
// the Sunday ending it (day 037); a product's batches of a day add up.
TEST(SowingOverviewPerProduct, SumsAProductsTraysPerDaySundayToSunday)
{
    LineProdPlan f;
    f.Lane(QStringLiteral("1"));
    f.Crop(QStringLiteral("1"), QStringLiteral("SAL"), 100);
    f.Crop(QStringLiteral("1"), QStringLiteral("BAS"), 50);
    f.Batch("1", "SAL", "P1", "2011-030", "2011-075", 1.1); // Sunday before: the first column
    f.Batch("1", "SAL", "P1", "2011-033", "2011-075", 2.0); // Wednesday, 20 ...
    f.Batch("1", "BAS", "P1", "2011-033", "2011-075", 1.2); // ... and 24 by its own tray size
    f.Batch("1", "SAL", "P1", "2011-037", "2011-075", 0.5); // Sunday ending the week: the last
    f.Batch("1", "SAL", "P2", "2011-029", "2011-075", 7.0); // Saturday before: not listed

    SaddListaMarvoProd(*f.form, QStringLiteral("2011-05"), QStringLiteral("2011-05"), 0, false, 0,
                       true);
    EXPECT_EQ(NameCells(f), QStringList{"P1"});
    EXPECT_NE(f.One(QStringLiteral("Sålista översikt vecka     2011-05")), nullptr);
    EXPECT_TRUE(f.Find(QStringLiteral("70")).empty());
    const PrintObject *sundayBefore = f.One(QStringLiteral("11"));
    const PrintObject *wednesday = f.One(QStringLiteral("44"));
    const PrintObject *sunday = f.One(QStringLiteral("5"));
    ASSERT_TRUE(sundayBefore && wednesday && sunday);
    EXPECT_EQ(sundayBefore->rect.left, SowColumnLeft(0));
    EXPECT_EQ(wednesday->rect.left, SowColumnLeft(3));
    EXPECT_EQ(sunday->rect.left, SowColumnLeft(7));
    const auto sundays = f.Find(QStringLiteral("söndag\n\r"));
    ASSERT_EQ(sundays.size(), 2u);
    EXPECT_EQ(sundays.front()->rect.left, SowColumnLeft(0));
    EXPECT_EQ(sundays.back()->rect.left, SowColumnLeft(7));
    EXPECT_TRUE(test::CutTexts(f.Doc()).isEmpty());
}

} // namespace
} // namespace brumeo
