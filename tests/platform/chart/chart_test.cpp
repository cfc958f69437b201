// The chart widget seen through its own geometry: ranges, value-to-pixel
// mapping, bar rectangles, line paths and label texts after the callbacks.
#include "platform/chart/chart.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace brumeo {
namespace {

// This size serves both as the layout rectangle and as the rendered image size, so pixel positions
// from a layout match the rendered pixels.
const QSize kSize(640, 400);

// Saves what a test drew into the build folder for a person to look at.
void saveImage(Chart &chart, const char *name)
{
    // The PNG goes to the working directory under the given name; the result of save is not
    // checked.
    chart.RenderToImage(kSize).save(QString::fromLatin1(name) + QStringLiteral(".png"));
}

// Only labels marked Shown are collected, which leaves out labels hidden for overlap or because
// LabelsVisible is off.
QStringList shownTexts(const ChartAxis &axis)
{
    QStringList texts;
    for (const AxisLabel &l : axis.Labels())
        if (l.Shown)
            texts << l.Text;
    return texts;
}

// The Swedish locale makes value labels group thousands with a non-breaking space, which
// FixedRangeWithIncrementGivesThoseLabels relies on.
class ChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        chart.Locale = QLocale(QLocale::Swedish, QLocale::Sweden);
        chart.resize(kSize);
    }
    // Layout computes ranges, rectangles, paths and labels without painting.
    void layout() { chart.Layout(QRect(QPoint(0, 0), kSize)); }
    Chart chart;
};

TEST_F(ChartTest, StackedBarsAddUpAndTouch)
{
    // Each column adds up to 100 (10 + 5 + 85, 20 + 0 + 80, 30 + 15 + 55, 40 + 10 + 50), so the
    // automatic range is 0 to 100 and the top band reaches the plot's top.
    const double values[3][4] = {{10, 20, 30, 40}, {5, 0, 15, 10}, {85, 80, 55, 50}};
    BarSeries *series[3];
    for (int s = 0; s < 3; ++s) {
        series[s] = chart.AddBarSeries();
        series[s]->Stacking = BarStacking::Stacked;
        series[s]->BarWidthPercent = 100;
        for (int p = 0; p < 4; ++p)
            series[s]->AddXY(p + 1, values[s][p]);
    }
    layout();
    EXPECT_DOUBLE_EQ(chart.LeftAxis().RangeMinimum(), 0.0);
    EXPECT_DOUBLE_EQ(chart.LeftAxis().RangeMaximum(), 100.0);
    for (int p = 0; p < 4; ++p) {
        EXPECT_DOUBLE_EQ(series[2]->BarTop(p), 100.0) << "point " << p;
        // A stacked bar starts at the sum of the series below it; here that is the first series'
        // value.
        EXPECT_DOUBLE_EQ(series[1]->BarBase(p), values[0][p]);
        // Each band starts where the one below it ends, in one column.
        EXPECT_NEAR(series[0]->BarRect(p).top(), series[1]->BarRect(p).bottom(), 1e-9);
        EXPECT_NEAR(series[1]->BarRect(p).top(), series[2]->BarRect(p).bottom(), 1e-9);
        // All bands of one point share the same left edge, one column.
        EXPECT_DOUBLE_EQ(series[0]->BarRect(p).left(), series[2]->BarRect(p).left());
        // The stack spans the whole plot, from its bottom at 0 to its top at 100.
        EXPECT_NEAR(series[2]->BarRect(p).top(), chart.PlotRect().top(), 1e-9);
        EXPECT_NEAR(series[0]->BarRect(p).bottom(), chart.PlotRect().bottom(), 1e-9);
    }
    // Full-width bars of neighbouring categories meet without a gap.
    EXPECT_NEAR(series[0]->BarRect(0).right(), series[0]->BarRect(1).left(), 1e-9);
    saveImage(chart, "chart_stacked_bars");
}

TEST_F(ChartTest, NegativeStackedValueHangsDownFromTheStack)
{
    BarSeries *used = chart.AddBarSeries();
    BarSeries *free = chart.AddBarSeries();
    // The second series is negative, so its band hangs down from the first series' top.
    used->Stacking = free->Stacking = BarStacking::Stacked;
    used->AddXY(1, 120); // more booked than the house holds
    free->AddXY(1, -20);
    chart.LeftAxis().SetMinMax(0, 100);
    layout();
    // The band runs from 120 down to 100; 20 of the axis' 100 gives 0.2 of the plot height, even
    // though 120 lies above the fixed maximum.
    EXPECT_DOUBLE_EQ(free->BarBase(0), 120.0);
    EXPECT_DOUBLE_EQ(free->BarTop(0), 100.0);
    EXPECT_NEAR(free->BarRect(0).height(), chart.PlotRect().height() * 0.2, 1e-9);
}

TEST_F(ChartTest, SideBySideBarsShareTheSlot)
{
    BarSeries *a = chart.AddBarSeries();
    BarSeries *b = chart.AddBarSeries();
    a->BarWidthPercent = b->BarWidthPercent = 100;
    for (int x = 1; x <= 3; ++x) {
        a->AddXY(x, 10);
        b->AddXY(x, 20);
    }
    layout();
    // The slot is the pixel distance between neighbouring categories.
    const double slot = chart.BottomAxis().CalcPosValue(2) - chart.BottomAxis().CalcPosValue(1);
    // Two series side by side split the slot in half, a on the left and b on the right, with a
    // starting half a slot left of x = 2.
    EXPECT_NEAR(a->BarRect(1).width(), slot / 2, 1e-9);
    EXPECT_NEAR(a->BarRect(1).right(), b->BarRect(1).left(), 1e-9);
    EXPECT_NEAR(a->BarRect(1).left(), chart.BottomAxis().CalcPosValue(2) - slot / 2, 1e-9);
    // Side margins leave half a slot on both ends of the automatic range.
    EXPECT_DOUBLE_EQ(chart.BottomAxis().RangeMinimum(), 0.5);
    EXPECT_DOUBLE_EQ(chart.BottomAxis().RangeMaximum(), 3.5);
    saveImage(chart, "chart_side_by_side_bars");
}

TEST_F(ChartTest, BarWidthPercentCentresTheBar)
{
    BarSeries *bar = chart.AddBarSeries();
    // With side margins off, the range is exactly 1 to 5 from the data.
    bar->BarWidthPercent = 50;
    bar->SideMargins = false;
    for (int x = 1; x <= 5; ++x)
        bar->AddXY(x, x);
    layout();
    const ChartAxis &h = chart.BottomAxis();
    EXPECT_DOUBLE_EQ(h.RangeMinimum(), 1.0);
    EXPECT_DOUBLE_EQ(h.RangeMaximum(), 5.0);
    const double slot = h.CalcPosValue(2) - h.CalcPosValue(1);
    // At 50 percent the bar is half a slot wide and centred on its x, here x = 3 for index 2.
    EXPECT_NEAR(bar->BarRect(2).width(), slot / 2, 1e-9);
    EXPECT_NEAR(bar->BarRect(2).center().x(), h.CalcPosValue(3), 1e-9);
}

TEST_F(ChartTest, StairLineStepsAtTheNextPointsX)
{
    LineSeries *line = chart.AddLineSeries();
    line->Stairs = true;
    line->LineWidth = 3;
    line->AddXY(1, 10);
    line->AddXY(4, 30);
    line->AddXY(6, 20);
    layout();
    const ChartAxis &h = chart.BottomAxis();
    const ChartAxis &v = chart.LeftAxis();
    const QPolygonF &path = line->Path();
    // Three points give five vertices: every step after the first runs level to the next point's x
    // and then straight up or down to its y.
    ASSERT_EQ(path.size(), 5);
    const QPointF expected[] = {{h.CalcPosValue(1), v.CalcPosValue(10)},
                                {h.CalcPosValue(4), v.CalcPosValue(10)},
                                {h.CalcPosValue(4), v.CalcPosValue(30)},
                                {h.CalcPosValue(6), v.CalcPosValue(30)},
                                {h.CalcPosValue(6), v.CalcPosValue(20)}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(path[i].x(), expected[i].x(), 1e-9) << i;
        EXPECT_NEAR(path[i].y(), expected[i].y(), 1e-9) << i;
    }
    line->Stairs = false;
    layout();
    // Without stairs the path joins the three points directly.
    EXPECT_EQ(line->Path().size(), 3);
    // Stairs is turned back on so the saved picture shows the stair form.
    line->Stairs = true;
    saveImage(chart, "chart_stair_line");
}

// The expected ends of the left axis for one combination of the automatic switches and the fixed
// ends.
struct RangeCase {
    const char *name;
    bool automatic, autoMin, autoMax;
    double min, max;
    double expectMin, expectMax;
};

TEST_F(ChartTest, ManualAxisEndsAreHonoured)
{
    // The data run from 0 to 300. Automatic off uses both fixed ends; with automatic on, each end
    // that is not automatic takes its fixed value and the other follows the data.
    const RangeCase cases[] = {
        {"all automatic", true, true, true, -50, 800, 0, 300},
        {"automatic off", false, true, true, -50, 800, -50, 800},
        {"only the maximum fixed", true, true, false, -50, 800, 0, 800},
        {"only the minimum fixed", true, false, true, 100, 800, 100, 300},
    };
    LineSeries *line = chart.AddLineSeries();
    line->AddXY(1, 0);
    line->AddXY(2, 300);
    for (const RangeCase &c : cases) {
        ChartAxis &axis = chart.LeftAxis();
        axis.Automatic = c.automatic;
        axis.AutomaticMinimum = c.autoMin;
        axis.AutomaticMaximum = c.autoMax;
        axis.Minimum = c.min;
        axis.Maximum = c.max;
        layout();
        EXPECT_DOUBLE_EQ(axis.RangeMinimum(), c.expectMin) << c.name;
        EXPECT_DOUBLE_EQ(axis.RangeMaximum(), c.expectMax) << c.name;
        // The range's maximum maps to the plot's top and its minimum to the bottom.
        EXPECT_NEAR(axis.CalcPosValue(c.expectMax), chart.PlotRect().top(), 1e-9) << c.name;
        EXPECT_NEAR(axis.CalcPosValue(c.expectMin), chart.PlotRect().bottom(), 1e-9) << c.name;
        // CalcPosPoint is the inverse of CalcPosValue for every range tried.
        EXPECT_NEAR(axis.CalcPosPoint(axis.CalcPosValue(123.0)), 123.0, 1e-9) << c.name;
    }
}

TEST_F(ChartTest, FixedRangeWithIncrementGivesThoseLabels)
{
    chart.AddBarSeries()->AddXY(1, 12000);
    // A fixed 0 to 50000 range with step 10000 gives six labels.
    chart.LeftAxis().SetMinMax(0, 50000);
    chart.LeftAxis().Increment = 10000;
    layout();
    // The Swedish grouping separator is the non-breaking space U+00A0, so the expected texts swap
    // it in for the plain space.
    const QChar nbsp(0x00A0);
    const QStringList expected = {QStringLiteral("0"),
                                  QString(QStringLiteral("10 000")).replace(' ', nbsp),
                                  QString(QStringLiteral("20 000")).replace(' ', nbsp),
                                  QString(QStringLiteral("30 000")).replace(' ', nbsp),
                                  QString(QStringLiteral("40 000")).replace(' ', nbsp),
                                  QString(QStringLiteral("50 000")).replace(' ', nbsp)};
    EXPECT_EQ(shownTexts(chart.LeftAxis()), expected);
    // The bar reaches 12/50 of the way up.
    BarSeries *bar = static_cast<BarSeries *>(chart.Series(0));
    // 12000 / 50000 = 0.24 of the plot height.
    EXPECT_NEAR(bar->BarRect(0).height(), chart.PlotRect().height() * 12.0 / 50.0, 1e-9);
}

TEST_F(ChartTest, LabelCallbackRewritesTextsAndSeesTheValue)
{
    BarSeries *bar = chart.AddBarSeries();
    for (int x = 1; x <= 10; ++x)
        bar->AddXY(x, x);
    // Step 1 over the points 1 to 10 gives ten value labels, one callback each.
    chart.BottomAxis().Increment = 1;
    std::vector<double> seen;
    chart.OnGetAxisLabel = [&](ChartAxis &axis, ChartSeries *series, int index, double value,
                               QString &text) {
        if (&axis != &chart.BottomAxis())
            return;
        // For value labels the callback gets no series and index -1.
        EXPECT_EQ(series, nullptr);
        EXPECT_EQ(index, -1);
        seen.push_back(value);
        // Thousands-grouped left labels keep their text; the bottom axis
        // shows week numbers starting at week 50 of a 53-week year.
        text = QString::number((49 + static_cast<int>(value) - 1) % 53 + 1);
    };
    layout();
    EXPECT_EQ(seen.size(), 10u);
    const QStringList texts = shownTexts(chart.BottomAxis());
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.first(), QStringLiteral("50"));
    EXPECT_TRUE(texts.contains(QStringLiteral("53")));
    EXPECT_TRUE(texts.contains(QStringLiteral("1")));
    // The left axis passes through the callback unchanged.
    EXPECT_EQ(chart.LeftAxis().Labels().front().Text, QStringLiteral("0"));
    saveImage(chart, "chart_label_callback");
}

TEST_F(ChartTest, TextLabelsComeFromThePointsAndPassTheCallback)
{
    BarSeries *bar = chart.AddBarSeries();
    // The label text comes from the points. Point 1 has no text and gets no label, while point 0's
    // single blank still counts.
    bar->AddXY(0, 5, QStringLiteral(" "));
    bar->AddXY(1, 6);
    bar->AddXY(2, 7, QStringLiteral("2012"));
    bar->AddXY(3, 8, QStringLiteral("10"));
    chart.BottomAxis().Style = ChartAxis::LabelStyle::Text;
    std::vector<int> indexes;
    chart.OnGetAxisLabel = [&](ChartAxis &, ChartSeries *series, int index, double, QString &text) {
        if (series != bar)
            return;
        indexes.push_back(index);
        if (text == QStringLiteral("10"))
            text = QStringLiteral("v10");
    };
    layout();
    // The callback gets the point's index, so the three labels report points 0, 2 and 3.
    EXPECT_EQ(indexes, (std::vector<int>{0, 2, 3}));
    const auto &labels = chart.BottomAxis().Labels();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_DOUBLE_EQ(labels[1].Value, 2.0);
    EXPECT_EQ(labels[2].Text, QStringLiteral("v10"));
    // A text label is centred on its point's bar.
    EXPECT_NEAR(labels[1].Rect.center().x(), bar->BarRect(2).center().x(), 1e-9);
}

// Bars of periods none of which is labelled (weeks 52, 53, 1 ... 7 of a
// chart that names every tenth week) leave the axis bare: the bars' places
// 0, 1, 2 ... are not periods.
TEST_F(ChartTest, TextAxisWithoutPointLabelsShowsNoValues)
{
    BarSeries *bar = chart.AddBarSeries();
    for (int k = 0; k < 9; ++k)
        bar->AddXY(k, k + 1);
    chart.BottomAxis().Style = ChartAxis::LabelStyle::Text;
    layout();
    // No point has a text, so the text axis falls back to no labels at all rather than to values.
    EXPECT_TRUE(chart.BottomAxis().Labels().empty());
}

TEST_F(ChartTest, NextLabelCallbackCanAskForASingleLabel)
{
    LineSeries *line = chart.AddLineSeries();
    line->AddXY(1, 100);
    line->AddXY(20, 900);
    std::vector<int> asked;
    // The next-label callback is asked for label after label. Setting stop on the first one leaves
    // one label, at the value given.
    chart.OnGetNextAxisLabel = [&](ChartAxis &axis, int index, double &value, bool &stop) {
        if (&axis != &chart.LeftAxis())
            return; // other axes keep their own labels
        asked.push_back(index);
        value = 0;
        stop = true;
    };
    chart.LeftAxis().SetMinMax(0, 1000);
    layout();
    EXPECT_EQ(asked, std::vector<int>{0});
    ASSERT_EQ(chart.LeftAxis().Labels().size(), 1u);
    EXPECT_DOUBLE_EQ(chart.LeftAxis().Labels()[0].Value, 0.0);
    // The bottom axis returns early from the callback and keeps its own labels.
    EXPECT_GT(chart.BottomAxis().Labels().size(), 2u);

    // A callback that lists its own values until it stops.
    chart.OnGetNextAxisLabel = [&](ChartAxis &axis, int index, double &value, bool &stop) {
        if (&axis != &chart.LeftAxis())
            return;
        // Indexes 0 to 2 give 250, 500 and 750, and index 3 stops, so three labels.
        if (index < 3)
            value = 250.0 * (index + 1);
        else
            stop = true;
    };
    layout();
    ASSERT_EQ(chart.LeftAxis().Labels().size(), 3u);
    EXPECT_DOUBLE_EQ(chart.LeftAxis().Labels()[2].Value, 750.0);
}

TEST_F(ChartTest, DateAxisStepsInDaysAndFormatsDates)
{
    const QDate first(2012, 4, 1);
    LineSeries *line = chart.AddLineSeries();
    for (int d = 0; d < 60; ++d)
        line->AddXY(DateToChartValue(first.addDays(d)), d % 7);
    ChartAxis &bottom = chart.BottomAxis();
    bottom.DateTime = true;
    bottom.DateTimeFormat = QStringLiteral("yyyy-MM-dd");
    // With a date axis, the step of 7 is in days.
    bottom.Increment = 7;
    std::vector<int> days;
    chart.OnGetAxisLabel = [&](ChartAxis &axis, ChartSeries *, int, double value, QString &) {
        if (axis.IsHorizontal())
            days.push_back(ChartValueToDate(value).dayOfYear());
    };
    layout();
    ASSERT_FALSE(bottom.Labels().empty());
    EXPECT_EQ(bottom.Labels().front().Text, QStringLiteral("2012-04-01"));
    EXPECT_EQ(bottom.Labels()[1].Text, QStringLiteral("2012-04-08"));
    // 1 April 2012 is day 92 in a leap year (31 + 29 + 31 + 1). Labels fall on days 0, 7 ... 56 of
    // the 60, which makes nine.
    EXPECT_EQ(bottom.Labels().size(), 9u); // 1 April + 8 weeks, within 60 days
    EXPECT_EQ(days.front(), 92);           // 1 April of a leap year
    EXPECT_EQ(ChartValueToDate(DateToChartValue(first)), first);
    saveImage(chart, "chart_date_axis");
}

TEST_F(ChartTest, OverlappingLabelsAreNotShown)
{
    LineSeries *line = chart.AddLineSeries();
    line->AddXY(0, 0);
    line->AddXY(1000, 1);
    chart.BottomAxis().Increment = 1; // a label every 0.6 pixels
    layout();
    const auto &labels = chart.BottomAxis().Labels();
    // Every step value from 0 to 1000 gets a label, 1001 in all, before overlap is checked.
    EXPECT_EQ(labels.size(), 1001u);
    double lastRight = -1e9;
    int shown = 0;
    for (const AxisLabel &l : labels) {
        if (!l.Shown)
            continue;
        // Each shown label starts to the right of the previous shown one.
        EXPECT_GT(l.Rect.left(), lastRight);
        lastRight = l.Rect.right();
        ++shown;
    }
    // Overlap hides most labels but not all.
    EXPECT_GT(shown, 3);
    EXPECT_LT(shown, 100);
}

TEST_F(ChartTest, AfterDrawCanWriteAtAValuesPixel)
{
    BarSeries *bar = chart.AddBarSeries();
    bar->Color = Qt::red;
    bar->BarWidthPercent = 100;
    bar->BorderVisible = false;
    bar->AddXY(1, 400);
    bar->AddXY(2, 800);
    chart.LeftAxis().SetMinMax(0, 800);
    chart.LegendVisible = false;
    double writtenAt = -1;
    // OnAfterDraw runs during rendering with the chart's painter, after layout, so axis positions
    // are valid in it.
    chart.OnAfterDraw = [&](Chart &c, QPainter &painter) {
        writtenAt = c.LeftAxis().CalcPosValue(400);
        painter.setPen(Qt::blue);
        painter.drawText(QPointF(10, writtenAt), QStringLiteral("Hus 1"));
    };
    const QImage image = chart.RenderToImage(kSize);
    // 400 on a 0 to 800 axis maps to the middle of the plot.
    EXPECT_NEAR(writtenAt, (chart.PlotRect().top() + chart.PlotRect().bottom()) / 2, 1e-9);
    // The painted bar is where its rectangle says.
    const QPoint inside = bar->BarRect(0).center().toPoint();
    EXPECT_EQ(image.pixelColor(inside), QColor(Qt::red));
    // Five pixels above the bar's top must not be red, so the bar stops where its rectangle says.
    const QPoint above(inside.x(), static_cast<int>(bar->BarRect(0).top()) - 5);
    EXPECT_NE(image.pixelColor(above), QColor(Qt::red));
    saveImage(chart, "chart_after_draw");
}

TEST_F(ChartTest, PointColourOverridesTheSeriesColour)
{
    BarSeries *bar = chart.AddBarSeries();
    bar->Color = Qt::green;
    bar->BorderVisible = false;
    bar->BarWidthPercent = 100;
    bar->AddXY(1, 5);
    bar->AddXY(2, 5, {}, Qt::red);
    chart.LeftAxis().SetMinMax(0, 5);
    const QImage image = chart.RenderToImage(kSize);
    // A point without its own colour falls back to the series colour.
    EXPECT_EQ(bar->PointColor(0), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(bar->BarRect(0).center().toPoint()), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(bar->BarRect(1).center().toPoint()), QColor(Qt::red));
}

TEST_F(ChartTest, SeriesOnBothHorizontalAxesShowTheTopAxis)
{
    LineSeries *line = chart.AddLineSeries();
    line->AddXY(1, 1);
    line->AddXY(9, 2);
    layout();
    // By default only the bottom and left axes are drawn.
    EXPECT_FALSE(chart.TopAxis().IsDrawn());
    EXPECT_FALSE(chart.RightAxis().IsDrawn());

    line->HorizAxis = HorizontalAxisUse::Both;
    line->VertAxis = VerticalAxisUse::Both;
    chart.TopAxis().Increment = 2;
    layout();
    EXPECT_TRUE(chart.TopAxis().IsDrawn());
    EXPECT_TRUE(chart.RightAxis().IsDrawn());
    // The line sets the top axis' range 1 to 9, with no side margins.
    EXPECT_DOUBLE_EQ(chart.TopAxis().RangeMinimum(), 1.0);
    EXPECT_DOUBLE_EQ(chart.TopAxis().RangeMaximum(), 9.0);
    // Step 2 over 1 to 9 gives labels at 2, 4, 6 and 8.
    ASSERT_EQ(chart.TopAxis().Labels().size(), 4u); // at multiples of the increment
    EXPECT_DOUBLE_EQ(chart.TopAxis().Labels().front().Value, 2.0);
    // The top axis lies above the bottom one, at a smaller y.
    EXPECT_LT(chart.TopAxis().AxisPosition(), chart.BottomAxis().AxisPosition());

    // Bars on both axes leave the same side margins on the top axis.
    BarSeries *bar = chart.AddBarSeries();
    bar->HorizAxis = HorizontalAxisUse::Both;
    bar->AddXY(1, 1);
    bar->AddXY(1.5, 1);
    layout();
    // Bars at 1 and 1.5 make a slot of 0.5, and half of it on the left gives a minimum of 0.75 on
    // both axes.
    EXPECT_DOUBLE_EQ(chart.TopAxis().RangeMinimum(), 0.75);
    EXPECT_DOUBLE_EQ(chart.BottomAxis().RangeMinimum(), 0.75);

    // Hiding the top axis stops it being drawn even though a series still uses it.
    chart.TopAxis().Visible = false;
    layout();
    EXPECT_FALSE(chart.TopAxis().IsDrawn());
}

TEST_F(ChartTest, HiddenLabelsAreNeitherShownNorAskedFor)
{
    LineSeries *line = chart.AddLineSeries();
    line->AddXY(1, 10);
    line->AddXY(2, 20);
    int asked = 0;
    chart.OnGetAxisLabel = [&](ChartAxis &axis, ChartSeries *, int, double, QString &) {
        if (&axis == &chart.LeftAxis())
            ++asked;
    };
    layout();
    const double leftWithLabels = chart.PlotRect().left();
    EXPECT_GT(asked, 0);
    asked = 0;
    chart.LeftAxis().LabelsVisible = false;
    layout();
    // Hidden labels are not asked for at all.
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(shownTexts(chart.LeftAxis()).isEmpty());
    EXPECT_FALSE(chart.LeftAxis().Labels().empty()); // still there for ticks and grid
    // The space the labels took is given back to the plot, so it moves left.
    EXPECT_LT(chart.PlotRect().left(), leftWithLabels);
}

TEST_F(ChartTest, TinyPointsArePaintedAtTheirPlace)
{
    LineSeries *line = chart.AddLineSeries();
    line->Color = Qt::red;
    line->PointsVisible = true;
    line->PointSize = QSize(1, 1);
    line->AddXY(1, 1);
    line->AddXY(2, 4, {}, Qt::blue);
    line->AddXY(3, 1);
    // Grids are off so no grid line covers the one-pixel point.
    chart.LeftAxis().GridVisible = chart.BottomAxis().GridVisible = false;
    const QImage image = chart.RenderToImage(kSize);
    const QPointF p = line->PointPos(1);
    // The middle point's own blue colour is painted at PointPos.
    EXPECT_EQ(image.pixelColor(static_cast<int>(p.x()), static_cast<int>(p.y())), QColor(Qt::blue));
}

TEST_F(ChartTest, RemovingASeriesKeepsTheOthers)
{
    BarSeries *a = chart.AddBarSeries();
    LineSeries *b = chart.AddLineSeries();
    BarSeries *c = chart.AddBarSeries();
    a->AddXY(1, 500);
    c->AddXY(1, 5);
    b->AddXY(1, 50);
    // Each new series takes the next palette colour.
    EXPECT_NE(a->Color, c->Color); // palette colours in turn
    // Removing a keeps the order of the rest, and its 500 no longer counts toward the range.
    chart.RemoveSeries(a);
    ASSERT_EQ(chart.SeriesCount(), 2);
    EXPECT_EQ(chart.Series(0), b);
    EXPECT_EQ(chart.Series(1), c);
    layout();
    // The range now comes from the line's 50, since c's 5 is lower.
    EXPECT_DOUBLE_EQ(chart.LeftAxis().RangeMaximum(), 50.0);
    chart.RemoveAllSeries();
    EXPECT_EQ(chart.SeriesCount(), 0);
}

TEST_F(ChartTest, InactiveSeriesIsNeitherScaledNorDrawn)
{
    LineSeries *shown = chart.AddLineSeries();
    shown->AddXY(1, 10);
    shown->AddXY(2, 20);
    LineSeries *inactive = chart.AddLineSeries();
    // An inactive series has no effect on the range and gets no path.
    inactive->Active = false;
    inactive->AddXY(1, 1000);
    layout();
    EXPECT_DOUBLE_EQ(chart.LeftAxis().RangeMaximum(), 20.0);
    EXPECT_TRUE(inactive->Path().isEmpty());
}

TEST_F(ChartTest, ResetRemovesSeriesAndSettingsButKeepsCallbacks)
{
    chart.AddBarSeries()->AddXY(1, 1);
    chart.Title = QStringLiteral("Omgång  2011-001 - 2011-020");
    chart.LeftAxis().SetMinMax(0, 10);
    chart.LeftAxis().LabelsVisible = false;
    chart.LegendVisible = false;
    chart.MarginLeft = 28;
    bool called = false;
    chart.OnAfterDraw = [&](Chart &, QPainter &) { called = true; };
    // ResetToDefaults drops series, title, axis settings, legend and margins but keeps
    // OnAfterDraw, which rendering still calls.
    chart.ResetToDefaults();
    EXPECT_EQ(chart.SeriesCount(), 0);
    EXPECT_TRUE(chart.Title.isEmpty());
    EXPECT_TRUE(chart.LeftAxis().Automatic);
    EXPECT_TRUE(chart.LeftAxis().LabelsVisible);
    EXPECT_TRUE(chart.LegendVisible);
    // The default left margin is 10.
    EXPECT_EQ(chart.MarginLeft, 10);
    chart.RenderToImage(kSize);
    EXPECT_TRUE(called);
}

TEST_F(ChartTest, MarginsAndTitleMoveThePlot)
{
    // With labels and ticks off, the plot's left edge is exactly the margin, 28.
    chart.LeftAxis().LabelsVisible = false;
    chart.LeftAxis().TicksVisible = false;
    chart.MarginLeft = 28;
    layout();
    EXPECT_DOUBLE_EQ(chart.PlotRect().left(), 28.0);
    const double topWithout = chart.PlotRect().top();
    chart.Title = QStringLiteral("Aktuella utvecklingstider");
    layout();
    EXPECT_GT(chart.PlotRect().top(), topWithout);
    // A title pushes the plot down below the title rectangle.
    EXPECT_TRUE(chart.PlotRect().top() >= chart.TitleRect().bottom());
}

TEST_F(ChartTest, LegendListsOnlySeriesThatAskForIt)
{
    BarSeries *inLegend = chart.AddBarSeries();
    inLegend->Title = QStringLiteral("Arbete");
    inLegend->AddXY(1, 1);
    layout();
    EXPECT_FALSE(chart.LegendRect().isEmpty());
    // The legend sits to the right of the plot.
    EXPECT_LE(chart.PlotRect().right(), chart.LegendRect().left());
    inLegend->ShowInLegend = false;
    layout();
    // With no series asking for it, the legend takes no space.
    EXPECT_TRUE(chart.LegendRect().isEmpty());
    inLegend->ShowInLegend = true;
    chart.LegendVisible = false;
    layout();
    EXPECT_TRUE(chart.LegendRect().isEmpty());
}

TEST_F(ChartTest, EmptyOrDegenerateRangesStillMap)
{
    // A range from 0 to 0 must still map to finite pixels, with 0 at the plot's bottom.
    chart.LeftAxis().SetMinMax(0, 0); // no houses: the value axis runs from 0 to 0
    layout();
    EXPECT_TRUE(std::isfinite(chart.LeftAxis().CalcPosValue(5)));
    EXPECT_NEAR(chart.LeftAxis().CalcPosValue(0), chart.PlotRect().bottom(), 1e-9);
    chart.LeftAxis().SetMinMax(100, 100);
    chart.AddLineSeries()->AddXY(1, 100);
    // A one-point series on a flat 100 to 100 range still renders an image.
    EXPECT_FALSE(chart.RenderToImage(kSize).isNull());
}

} // namespace
} // namespace brumeo
