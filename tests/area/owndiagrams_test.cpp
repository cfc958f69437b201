// The own area charts seen through what they drew: scales, ticks and labels,
// band rectangles and colours, legend lines, and the band under a click.
#include "area/owndiagrams.h"

#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace brumeo {
namespace {

int code(int year, int period)
{
    return (year << 16) | period;
}

struct House {
    QString id;
    double netArea = 0;
    int groupScale = 1;
    // One area per relative period for each booking, in booking order.
    std::vector<std::pair<QString, std::vector<double>>> bookings;
};

class FakeAreaData : public AreaChartData {
public:
    std::vector<int> periods;
    std::vector<House> houses;

    int ScreenPeriods() const override { return static_cast<int>(periods.size()); }
    int PeriodCode(int i) const override { return periods.at(static_cast<size_t>(i)); }
    double HouseNetArea(int h) const override { return house(h).netArea; }
    QString HouseId(int h) const override { return house(h).id; }
    int HouseGroupScale(int h) const override { return house(h).groupScale; }
    int BookingCount(int h) const override { return static_cast<int>(house(h).bookings.size()); }
    QString BookingCode(int h, int e) const override
    {
        return house(h).bookings.at(static_cast<size_t>(e)).first;
    }
    double BookingArea(int h, int e, int q) const override
    {
        const auto &areas = house(h).bookings.at(static_cast<size_t>(e)).second;
        return q < static_cast<int>(areas.size()) ? areas[static_cast<size_t>(q)] : 0.0;
    }

    // Weeks from a start week of a 53-week year onwards.
    void weeks(int year, int firstWeek, int count)
    {
        periods.clear();
        for (int i = 0, w = firstWeek; i < count; ++i, ++w) {
            if (w > 53) {
                w = 1;
                ++year;
            }
            periods.push_back(code(year, w));
        }
    }

private:
    const House &house(int h) const { return houses.at(static_cast<size_t>(h - 1)); }
};

QStringList texts(const std::vector<TDiagram::DrawnText> &drawn)
{
    QStringList list;
    for (const auto &d : drawn)
        list << d.Text;
    return list;
}

TEST(TDiagramTest, ScalesFollowSizeMarginsCategoriesAndPeak)
{
    TDiagram d;
    d.resize(600, 440);
    d.SetMarginRight(170);
    d.SetCategoryCount(80);
    EXPECT_DOUBLE_EQ(d.HScale, 5.0);
    d.SetCategoryCount(0); // ignored
    EXPECT_EQ(d.CategoryCount(), 80);
    d.SetPeakValue(800);
    EXPECT_DOUBLE_EQ(d.VScale, 400.0 / 800.0);
    d.SetPeakValue(0);
    EXPECT_DOUBLE_EQ(d.VScale, 0.0);
    // Margins that leave no room are refused.
    d.SetMarginLeft(600 - 170);
    EXPECT_EQ(d.MarginLeft(), 30);
    d.SetMarginTop(440 - 30);
    EXPECT_EQ(d.MarginTop(), 10);
    EXPECT_EQ(d.NetWidth(), 400);
    EXPECT_EQ(d.NetHeight(), 400);
}

TEST(TDiagramTest, LegendTakesTheRightMarginAndGivesItBack)
{
    TDiagram d;
    d.resize(600, 400);
    d.SetLegendWidth(170);
    d.SetMarginRight(20);
    d.SetHasLegend(true);
    EXPECT_EQ(d.MarginRight(), 170);
    d.SetHasLegend(false);
    EXPECT_EQ(d.MarginRight(), 20);
}

TEST(TDiagramTest, PeriodAxisMarksYearsAndDropsCrowdedLabels)
{
    TDiagram d;
    d.resize(600, 400);
    d.SetMarginRight(170);
    d.SetEtikettX(true);
    FakeAreaData data;
    data.weeks(2011, 40, 80); // 2011-040 .. 2013-013
    for (int i = 0; i < 80; ++i)
        d.Categories.push_back(data.PeriodCode(i));
    d.SetCategoryCount(80);
    d.Clear();
    d.DrawIt();
    EXPECT_EQ(texts(d.XLabels()), (QStringList{"2011", "2012", "2013"}));
    // 2012 starts at category 14 (weeks 40..53 of 2011 come first).
    const int x = 30 + 14 * 5;
    EXPECT_NEAR(d.XLabels()[1].Rect.center().x(), x, 1); // centred on its tick
    const QImage &c = d.Canvas();
    const int y = 400 - 30;
    EXPECT_EQ(c.pixelColor(x + 1, y + 4), QColor(Qt::white));      // long year tick, 2 wide
    EXPECT_EQ(c.pixelColor(30 + 1 * 5, y + 1), QColor(Qt::white)); // week 41: short tick
    EXPECT_NE(c.pixelColor(30 + 1 * 5, y + 3), QColor(Qt::white));
    EXPECT_EQ(c.pixelColor(30 + 5 * 5, y + 2), QColor(Qt::white)); // week 45: 3 long
    EXPECT_NE(c.pixelColor(30 + 5 * 5, y + 3), QColor(Qt::white));
    EXPECT_EQ(c.pixelColor(30 + 10 * 5, y + 4), QColor(Qt::white)); // week 50: 5 long
    EXPECT_NE(c.pixelColor(30 + 10 * 5, y + 5), QColor(Qt::white));

    // A year change right after the first category has no room for its label.
    d.Categories = {code(2011, 53), code(2012, 1), code(2012, 2)};
    d.SetCategoryCount(80);
    d.DrawIt();
    EXPECT_EQ(texts(d.XLabels()), QStringList{"2011"});

    // A screen reaching past the end of the time axis: the places after it
    // (code 0) are no periods, so no "0000" year and no tick stands there.
    d.Categories.assign(80, 0);
    for (int i = 0; i < 20; ++i)
        d.Categories[static_cast<size_t>(i)] = code(2011, 34 + i);
    d.SetCategoryCount(80);
    d.Clear();
    d.DrawIt();
    EXPECT_EQ(texts(d.XLabels()), QStringList{"2011"});
    EXPECT_NE(d.Canvas().pixelColor(30 + 26 * 5, y + 1), QColor(Qt::white)); // 10th place on
}

TEST(TDiagramTest, ValueLabelsStepFromTheCutFirstFigure)
{
    TDiagram d;
    d.resize(600, 440); // net height 400: ten steps
    d.SetEtikettY(true);
    d.SetPeakValue(734);
    d.Clear();
    d.DrawIt();
    const QStringList labels = texts(d.YLabels());
    ASSERT_EQ(labels.size(), 9); // 10 x 73 would reach past the net height
    EXPECT_EQ(labels[0], "73");
    EXPECT_EQ(labels[1], "146");
    EXPECT_EQ(d.VStep, 40);
    // Red line at the peak, which is the top margin.
    EXPECT_EQ(d.Canvas().pixelColor(100, 10), QColor(Qt::red));
}

// The step keeps the first two figures of peak / steps exactly: a 130 m²
// house over ten steps is labelled 13, 26, ..., a peak of 80 steps of 8,
// not a tenth lower where the division comes out just below the figure.
TEST(TDiagramTest, ValueStepsKeepTheFirstTwoFiguresOfEveryPeak)
{
    const struct {
        double peak;
        int steps;
        double step;
    } cases[] = {{130, 10, 13}, {80, 10, 8},       {734, 10, 73}, {7, 10, 0.7},
                 {1, 10, 0.1},  {20000, 10, 2000}, {999, 10, 99}, {100, 7, 14}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(ValueLabelStep(c.peak, c.steps), c.step) << c.peak << "/" << c.steps;

    // Every whole peak up to 20000 over ten steps: the first two figures of
    // the peak (one figure, then a tenth of the peak).
    for (long long peak = 1; peak <= 20000; ++peak) {
        long long lead = peak, scale = 1;
        while (lead >= 100) {
            lead /= 10;
            scale *= 10;
        }
        ASSERT_EQ(std::llround(ValueLabelStep(static_cast<double>(peak), 10) * 10), lead * scale)
            << peak;
    }
}

class AreaPlotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data.weeks(2011, 1, 80);
        plot.resize(600, 400); // net width 400 with the legend: 5 pixels a week
        plot.SetData(&data);
    }
    FakeAreaData data;
    TAreaPlot plot;
};

TEST_F(AreaPlotTest, BandsStackPerBookingAndTheLastIsBlue)
{
    House house{"1", 720, 1, {}};
    house.bookings.push_back({"TOM 11-01", std::vector<double>(80, 180)});
    house.bookings.push_back({"GUR 11-02", std::vector<double>(40, 360)});
    house.bookings.push_back({"SAL 11-03", std::vector<double>(10, 90)});
    data.houses = {house};
    plot.DrawIt(1);

    EXPECT_DOUBLE_EQ(plot.HScale, 5.0);
    EXPECT_DOUBLE_EQ(plot.VScale, 360.0 / 720.0);
    ASSERT_EQ(plot.BandRects().size(), 3u);
    // Booking 0 fills 180 m2 = 90 pixels above the axis; booking 1 stands on it.
    const QRect first = plot.BandRects()[0][0];
    EXPECT_EQ(first, QRect(30, 370 - 90, 5, 90));
    const QRect second = plot.BandRects()[1][0];
    EXPECT_EQ(second.bottom() + 1, first.top());
    EXPECT_EQ(second.height(), 180);
    EXPECT_EQ(plot.BandColors()[0], ColorFromBgr(AreaPlotColors[0]));
    EXPECT_EQ(plot.BandColors()[2], QColor(Qt::blue));
    EXPECT_EQ(plot.Canvas().pixelColor(plot.BandRects()[2][0].center()), QColor(Qt::blue));
    // Contour ends at the top of the bands: 630 m2 in weeks 1..10.
    EXPECT_DOUBLE_EQ(plot.Contour[0], 370 - 315.0);
    EXPECT_DOUBLE_EQ(plot.Contour[50], 370 - 90.0);

    ASSERT_EQ(plot.LegendEntries().size(), 3u);
    EXPECT_EQ(plot.LegendEntries()[1].Text, "GUR 11-02");
    EXPECT_EQ(plot.LegendEntries()[1].Square.topLeft(), QPoint(600 - 170 + 10, 10 + 1 + 14));
}

TEST_F(AreaPlotTest, ColoursRepeatAfterTwentyFiveAndLegendSkipsEmptyBookings)
{
    House house{"2", 2700, 1, {}};
    for (int j = 0; j < 27; ++j)
        house.bookings.push_back(
            {QString("K %1").arg(j), std::vector<double>(80, j == 3 ? 0 : 100)});
    data.houses = {house};
    plot.DrawIt(1);
    EXPECT_EQ(plot.SeriesCount(), 27);
    EXPECT_EQ(plot.BandColors()[25], ColorFromBgr(AreaPlotColors[0]));
    EXPECT_EQ(plot.BandColors()[26], QColor(Qt::blue));
    EXPECT_TRUE(plot.BandRects()[3].empty());
    ASSERT_EQ(plot.LegendEntries().size(), 26u);
    EXPECT_EQ(plot.LegendEntries()[3].Booking, 4); // booking 3 has no entry
    EXPECT_EQ(plot.LegendEntries()[3].Number, 4);
}

TEST_F(AreaPlotTest, EmptyHousesShowAxesOnly)
{
    data.houses = {House{"1", 500, 1, {}}, House{"2", 0, 1, {}}};
    plot.SetEtikettY(true);
    plot.DrawIt(1);
    EXPECT_FALSE(plot.YLabels().empty());
    EXPECT_EQ(plot.Canvas().pixelColor(100, 10), QColor(Qt::red)); // peak line at the top
    EXPECT_TRUE(plot.LegendEntries().empty());
    EXPECT_EQ(plot.Canvas().pixelColor(600 - 4, 200), QColor(Qt::white)); // legend border

    plot.DrawIt(2); // net area 0: no value labels, no peak line
    EXPECT_TRUE(plot.YLabels().empty());
    EXPECT_NE(plot.Canvas().pixelColor(100, 10), QColor(Qt::red));
}

TEST_F(AreaPlotTest, ClickSwitchesTheLegend)
{
    House house{"1", 100, 1, {}};
    house.bookings.push_back({"TOM 11-01", std::vector<double>(80, 50)});
    data.houses = {house};
    plot.DrawIt(0); // 0 is taken as house 1
    EXPECT_EQ(plot.ActiveHouse(), 1);
    ASSERT_EQ(plot.LegendEntries().size(), 1u);
    QTest::mouseClick(&plot, Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_FALSE(plot.HasLegend());
    EXPECT_EQ(plot.MarginRight(), 10);
    EXPECT_TRUE(plot.LegendEntries().empty());
    EXPECT_EQ(plot.BandRects()[0][0].width(), 7); // 560 pixels over 80 weeks
    QTest::mouseClick(&plot, Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_TRUE(plot.HasLegend());
    EXPECT_EQ(plot.LegendEntries().size(), 1u);
}

class AllAreasPlotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data.weeks(2011, 1, 40);
        data.houses = {House{"1", 100, 1, {}}, House{"2", 200, 0, {}}, House{"3", 100, 2, {}}};
        plot.resize(400, 440); // 400 pixels for the total of 400 m2 (house 3 counted twice)
        plot.SetMarginRight(10);
        plot.SetData(&data);
        const std::vector<double> all(40, 80), last(40, 60), running(40, 20);
        plot.AddSerie("NoName", all, last, running, 100, 1, true, false);
        plot.AddSerie("NoName", std::vector<double>(40, 0), std::vector<double>(40, 0),
                      std::vector<double>(40, 0), 200, 0, false, false);
        plot.AddSerie("NoName", std::vector<double>(40, 100), std::vector<double>(40, 100),
                      std::vector<double>(40, 0), 50, 2, false, true);
    }
    FakeAreaData data;
    TAllAreasPlot plot;
};

TEST_F(AllAreasPlotTest, HousesStackUpwardsAndOutsideHousesKeepTheirRoom)
{
    plot.DrawIt(-1);
    EXPECT_DOUBLE_EQ(plot.PeakValue(), 100 + 0 + 100);
    EXPECT_EQ(plot.DataArray[0].YLevel, 410);
    EXPECT_EQ(plot.DataArray[1].YLevel, 410 - 200);
    EXPECT_EQ(plot.DataArray[2].YLevel, 410 - 200); // group scale 0: no height
    EXPECT_EQ(plot.DataArray[2].SeriesColor, ColorFromBgr(0x888888));
    const QImage &c = plot.Canvas();
    // House 1 bottom-up: running batches dark grey, others light grey, the
    // last booked batch blue.
    const int x = plot.MarginLeft() + 2;
    EXPECT_EQ(c.pixelColor(x, 410 - 10), ColorFromBgr(0x444444));
    EXPECT_EQ(c.pixelColor(x, 410 - 70), ColorFromBgr(0x888888));
    EXPECT_EQ(c.pixelColor(x, 410 - 130), QColor(Qt::blue));
    EXPECT_EQ(c.pixelColor(x, 410 - 170), QColor(Qt::black));
}

TEST_F(AllAreasPlotTest, HighlightRedrawsTwoBandsOnly)
{
    plot.DrawIt(0);
    EXPECT_EQ(plot.HLIndex, 0);
    const int x = plot.MarginLeft() + 2;
    EXPECT_EQ(plot.Canvas().pixelColor(x, 410 - 10), ColorFromBgr(0x000099));
    EXPECT_EQ(plot.Canvas().pixelColor(x, 410 - 70), QColor(Qt::red));
    plot.HighLight(2);
    EXPECT_EQ(plot.HLIndex, 2);
    EXPECT_EQ(plot.Canvas().pixelColor(x, 410 - 10), ColorFromBgr(0x444444));
    EXPECT_EQ(plot.Canvas().pixelColor(x, 210 - 150), QColor(Qt::red));
    plot.DrawIt(-1);
    EXPECT_EQ(plot.HLIndex, 2); // kept, though nothing is highlighted
}

TEST_F(AllAreasPlotTest, ClickReportsTheBandUnderIt)
{
    plot.DrawIt(-1);
    std::vector<int> chosen;
    plot.OnMouseDown = [&](Qt::MouseButton, int, int y) { chosen.push_back(plot.SerieAt(y)); };
    const struct {
        int y;
        int expected;
    } cases[] = {{400, 0}, {211, 0}, {209, 2}, {11, 2}, {5, -1}, {420, -1}};
    for (const auto &c : cases)
        QTest::mouseClick(&plot, Qt::LeftButton, {}, QPoint(100, c.y));
    ASSERT_EQ(chosen.size(), std::size(cases));
    for (size_t i = 0; i < chosen.size(); ++i)
        EXPECT_EQ(chosen[i], cases[i].expected) << "y " << cases[i].y;
}

// The house labels left of the axis are never cut at the window's edge,
// however long a house's name.
TEST_F(AllAreasPlotTest, TheLabelMarginHoldsTheWidestHouseLabel)
{
    const QString name = QString::fromUtf8("Växthus Norra");
    data.houses[0].id = name;
    plot.DrawIt(-1);
    const QFontMetrics fm(plot.font());
    EXPECT_GE(plot.MarginLeft() - 5 - fm.horizontalAdvance(name), 0);
    EXPECT_EQ(plot.Canvas().pixelColor(plot.MarginLeft() + 2, 410 - 10), ColorFromBgr(0x444444));
}

TEST_F(AllAreasPlotTest, NoHousesLeavesAnEmptyChart)
{
    plot.ClearSeries();
    plot.DrawIt(-1);
    EXPECT_DOUBLE_EQ(plot.PeakValue(), 0.0);
    EXPECT_EQ(plot.SerieAt(100), -1);
}

} // namespace
} // namespace brumeo
