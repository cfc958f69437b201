// The area windows seen through what they show: the whole-growing chart's
// bands and period labels through the chart layer's value-to-pixel mapping,
// the all-houses series built from the bookings, and a house chosen by a
// click on its band.
#include "area/allhouses.h"
#include "area/diagramchoice.h"
#include "area/odldiag.h"
#include "area/planareachartdata.h"
#include "area/plotbatches.h"
#include "area/testytdiagram.h"

#include "core/model/calcstate.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "tests/core/axis_fixture.h"

#include <QListWidget>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace brumeo {
namespace {

// Two houses of 100 and 50 m2 and an axis of weeks from 2015-040; 2015 has
// 53 weeks and the plan starts in week 50 (slot 11).
class AreaWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPlanModel();
        test::LoadAxis(53, 2015, 40, 60);
        Gnd.PlanStart = TimeAxis[11].W;
        Gnd.PlanLength = 52;
        Gnd.ScreenPeriods = 6;
        Gnd.AktHusGrupp = QStringLiteral("0");
        Gnd.GN[kGNHouses].N = 2;
        AddHouse(1, 100, 1);
        AddHouse(2, 50, 1);
    }
    void TearDown() override { ResetPlanModel(); }

    static void AddHouse(int h, double YtaN, int Scale)
    {
        Houses[h].ID = QString::number(h);
        Houses[h].Namn = QStringLiteral("Hus%1").arg(h);
        Houses[h].YtaN = YtaN;
        Houses[h].GruppSkala = static_cast<std::uint16_t>(Scale);
    }

    test::GndGuard guard_;
    std::unique_ptr<CalcState> state_ = std::make_unique<CalcState>();
};

TEST_F(AreaWindows, WholeGrowingChartStacksFourSegmentsPerHouseUpToTheTotal)
{
    CalcState &s = *state_;
    // Period 0: house 1 has 60 m2 booked, 20 by batches running at the plan
    // start; the chosen batch has 30 of it. House 2 is overbooked (70 > 50).
    s.HouseUsedArea[1][0] = 60;
    s.HouseChartArea[1][0] = 20;
    s.BatchHouseArea[1][0] = 30;
    s.HouseUsedArea[2][0] = 70;
    BatchCount = 2;
    BatchList[1].Rnum = 1;
    BatchList[1].Status = 3;
    BatchList[2].Rnum = 2;
    BatchList[2].Status = 4;
    struct Case {
        int Rnum;
        double Segments[4]; // house 1: grey, red, blue, black
    };
    // Running at the plan start: its area is taken out of the grey part.
    const Case cases[] = {{1, {-10, 30, 40, 40}}, {2, {20, 30, 10, 40}}};
    TOdlDiag window(s);
    for (const Case &c : cases) {
        window.DrawDiagram(QStringLiteral("2015-050"), QStringLiteral("2016-002"), c.Rnum);
        Chart &chart = *window.Chart1;
        ASSERT_EQ(chart.SeriesCount(), 4 * 2 + 2);
        chart.Layout(QRect(0, 0, 600, 400));
        const ChartAxis &left = chart.LeftAxis();
        EXPECT_DOUBLE_EQ(left.RangeMaximum(), 150);
        for (int seg = 0; seg < 4; ++seg) {
            auto &bars = static_cast<BarSeries &>(*chart.Series(seg));
            EXPECT_EQ(bars.Color, TOdlDiag::SegmentColor(seg));
            EXPECT_DOUBLE_EQ(bars.Point(0).Y, c.Segments[seg]) << c.Rnum << " segment " << seg;
            // The bar stands where the values say on the value axis.
            const QRectF r = bars.BarRect(0);
            const double base = bars.BarBase(0), top = bars.BarTop(0);
            EXPECT_NEAR(r.bottom(), left.CalcPosValue(std::min(base, top)), 1.0);
            EXPECT_NEAR(r.top(), left.CalcPosValue(std::max(base, top)), 1.0);
        }
        // House 1's four segments end at its net area, house 2 (free -20)
        // at the total; the yellow lines mark both tops.
        EXPECT_DOUBLE_EQ(static_cast<BarSeries &>(*chart.Series(3)).BarTop(0), 100);
        EXPECT_DOUBLE_EQ(static_cast<BarSeries &>(*chart.Series(7)).BarTop(0), 150);
        EXPECT_DOUBLE_EQ(static_cast<BarSeries &>(*chart.Series(7)).Point(0).Y, -20);
        EXPECT_DOUBLE_EQ(chart.Series(8)->Point(5).Y, 100);
        EXPECT_DOUBLE_EQ(chart.Series(9)->Point(5).Y, 150);
        // An empty period shows each house as one free segment.
        EXPECT_DOUBLE_EQ(static_cast<BarSeries &>(*chart.Series(3)).Point(1).Y, 100);
    }
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Dynamiskt Ytutnyttjande  0"));
}

// The test chart draws five fixed bars on fixed axes; the series is never
// cleared, so a second drawing adds the same five again.
TEST_F(AreaWindows, TestChartAddsItsFiveFixedBarsOnEachDrawing)
{
    TTestYtdiagram window;
    window.DrawDiagram();
    window.DrawDiagram();
    Chart &chart = *window.Chart1;
    ASSERT_EQ(chart.SeriesCount(), 1);
    const std::vector<std::pair<double, double>> five = {
        {1, 200}, {2, 300}, {5, 200}, {10, 300}, {20, 150}};
    const ChartSeries &bars = *chart.Series(0);
    ASSERT_EQ(bars.Count(), 10);
    for (int i = 0; i < bars.Count(); ++i) {
        EXPECT_DOUBLE_EQ(bars.Point(i).X, five[i % 5].first) << i;
        EXPECT_DOUBLE_EQ(bars.Point(i).Y, five[i % 5].second) << i;
    }
    chart.Layout(QRect(0, 0, 600, 400));
    EXPECT_DOUBLE_EQ(chart.BottomAxis().RangeMinimum(), 1);
    EXPECT_DOUBLE_EQ(chart.BottomAxis().RangeMaximum(), 30);
    EXPECT_DOUBLE_EQ(chart.LeftAxis().RangeMinimum(), 0);
    EXPECT_DOUBLE_EQ(chart.LeftAxis().RangeMaximum(), 800);
    EXPECT_FALSE(chart.LegendVisible);
}

TEST_F(AreaWindows, WholeGrowingChartLabelsPeriodsByTheirNumberAcrossTheYear)
{
    TOdlDiag window(*state_);
    window.DrawDiagram(QStringLiteral("2015-050"), QStringLiteral("2016-002"), 0);
    Chart &chart = *window.Chart1;
    chart.Layout(QRect(0, 0, 600, 400));
    const QStringList expected = {"50", "51", "52", "53", "1", "2"};
    QStringList shown;
    double previousX = -1;
    for (const AxisLabel &label : chart.BottomAxis().Labels()) {
        if (!label.Shown)
            continue;
        const int p = static_cast<int>(label.Value);
        ASSERT_EQ(label.Value, p);
        ASSERT_GE(p, 1);
        ASSERT_LE(p, 6);
        EXPECT_EQ(label.Text, expected[p - 1]);
        // Each label stands under its own bar.
        const double x = chart.BottomAxis().CalcPosValue(label.Value);
        EXPECT_NEAR(label.Rect.center().x(), x, 1.0);
        EXPECT_GT(x, previousX);
        previousX = x;
        shown << label.Text;
    }
    EXPECT_GE(shown.size(), 3);
}

// A booking of batch Rnum, of its row Recnum (the number's own by default).
RlViewOmg Booking(int Rnum, const QString &Start, double Area, int Recnum = 0)
{
    RlViewOmg b;
    b.RNum = Rnum;
    b.Recnum = Recnum != 0 ? Recnum : Rnum;
    b.TmSStart = Start;
    for (int q = 0; q < 6; ++q)
        b.Antal[q] = Area;
    return b;
}

class AreaChoiceWindows : public AreaWindows {
protected:
    void SetUp() override
    {
        AreaWindows::SetUp();
        choice_ = std::make_unique<TDiagramChoice>();
        all_ = std::make_unique<TAllHouses>(*state_);
        plot_ = std::make_unique<TfrmPlotBatches>(*state_);
        DiagramChoice = choice_.get();
        AllHouses = all_.get();
        frmPlotBatches = plot_.get();
    }
    void TearDown() override
    {
        DiagramChoice = nullptr;
        AllHouses = nullptr;
        frmPlotBatches = nullptr;
        AreaWindows::TearDown();
    }

    std::unique_ptr<TDiagramChoice> choice_;
    std::unique_ptr<TAllHouses> all_;
    std::unique_ptr<TfrmPlotBatches> plot_;
};

TEST_F(AreaChoiceWindows, AllHousesSeriesSplitTheBookingsAndFollowTheGroupScale)
{
    Houses[1].GruppSkala = 3;
    // House 1: a batch from before the plan start, then the current batch.
    state_->HouseBatchViews[1] = {Booking(4, QStringLiteral("2015-045"), 10),
                                  Booking(7, QStringLiteral("2015-051"), 15)};
    state_->HouseUsedArea[1][0] = 25;
    CurrentBatch.RNum = 7;
    CurrentBatch.Recnum = 7;
    choice_->FillListBox();
    EXPECT_EQ(choice_->ListBox1->item(0)->text(), QStringLiteral("Hus 1: 100 kvm."));
    all_->ReadData();
    const TTimeSerie &h1 = all_->Diagram->DataArray.at(0);
    EXPECT_EQ(h1.UpperLimit, 300);
    EXPECT_DOUBLE_EQ(h1.Values[0], 75);
    EXPECT_DOUBLE_EQ(h1.LastValues[0], 3 * (25 - 15));
    EXPECT_DOUBLE_EQ(h1.LastLastValues[0], 3 * (25 - 15));
    // The current batch is not the last booking of house 2, another lane's
    // batch of the same number is: no blue part.
    state_->HouseBatchViews[2] = {Booking(7, QStringLiteral("2015-051"), 5),
                                  Booking(7, QStringLiteral("2015-052"), 5, 70)};
    state_->HouseUsedArea[2][0] = 10;
    all_->ReadData();
    EXPECT_DOUBLE_EQ(all_->Diagram->DataArray.at(1).LastValues[0], 10);
    // Nor when the last booking is another lane's batch of the same number
    // (lanes may number their batches each on its own): the batch is its
    // row.
    CurrentBatch.Recnum = 70;
    state_->HouseBatchViews[2] = {Booking(7, QStringLiteral("2015-051"), 10, 71)};
    all_->ReadData();
    EXPECT_DOUBLE_EQ(all_->Diagram->DataArray.at(1).LastValues[0], 10);
    state_->HouseBatchViews[2] = {Booking(7, QStringLiteral("2015-051"), 10, 70)};
    all_->ReadData();
    EXPECT_DOUBLE_EQ(all_->Diagram->DataArray.at(1).LastValues[0], 0);
}

TEST_F(AreaChoiceWindows, ClickOnABandChoosesItsHouseAndDrawsItsBatches)
{
    state_->HouseBatchViews[1] = {Booking(1, QStringLiteral("2015-051"), 40)};
    state_->HouseBatchViews[2] = {Booking(2, QStringLiteral("2015-051"), 20),
                                  Booking(3, QStringLiteral("2015-051"), 20)};
    choice_->show();
    all_->show();
    plot_->show();
    all_->ReadData();
    all_->Diagram->DrawIt(-1);
    const auto &series = all_->Diagram->DataArray;
    ASSERT_EQ(series.size(), 2u);
    // House 2's band stands on house 1's.
    EXPECT_LT(series[1].YLevel, series[0].YLevel);

    all_->DiagramMouseDown(series[1].YLevel - 5); // within house 2's band
    EXPECT_EQ(choice_->ChosenIndex(), 1);
    EXPECT_EQ(plot_->Chart->ActiveHouse(), 2);
    EXPECT_EQ(plot_->Chart->SeriesCount(), 2);
    EXPECT_EQ(all_->Diagram->HLIndex, 1);

    // Above every band: the choice stays and is shown again.
    all_->DiagramMouseDown(all_->Diagram->MarginTop() - 1);
    EXPECT_EQ(choice_->ChosenIndex(), 1);
    EXPECT_EQ(plot_->Chart->ActiveHouse(), 2);
}

TEST_F(AreaChoiceWindows, NoHousesLeaveTheListEmptyAndNothingChosen)
{
    Gnd.GN[kGNHouses].N = 0;
    choice_->FillListBox();
    EXPECT_EQ(choice_->ListBox1->count(), 0);
    EXPECT_EQ(choice_->ChosenIndex(), -1);
    choice_->ListBox1Click();
    all_->ReadData();
    all_->Diagram->DrawIt(-1);
    EXPECT_TRUE(all_->Diagram->DataArray.empty());
}

// A booking is named by its batch as the batch list holds it now: the first
// entry of an Rnum that repeats, a renamed batch by its new name, a batch
// no longer listed by none.
TEST(PlanAreaChartDataTest, BookingsAreNamedByTheirBatchInTheList)
{
    const int savedCount = BatchCount;
    const auto list =
        [](std::initializer_list<std::tuple<int, int, const char *, const char *>> Entries) {
            BatchCount = 0;
            for (const auto &[rnum, recnum, crop, id] : Entries) {
                BatchListType &e = BatchList[++BatchCount];
                e = {};
                e.Rnum = rnum;
                e.Recnum = recnum;
                e.IDK = QString::fromLatin1(crop);
                e.ID = QString::fromLatin1(id);
            }
        };
    CalcState state;
    // Two lanes' batches of number 7: the booking is its own row's.
    state.HouseBatchViews[1] = {Booking(7, QStringLiteral("2015-051"), 5, 71),
                                Booking(4, QStringLiteral("2015-045"), 10, 40)};
    const PlanAreaChartData data(state);
    list({{4, 40, "ROS", "A1"}, {7, 70, "TUL", "B1"}, {7, 71, "GUR", "C1"}});
    EXPECT_EQ(data.BookingCode(1, 0), QStringLiteral("GURC1"));
    EXPECT_EQ(data.BookingCode(1, 1), QStringLiteral("ROSA1"));
    list({{7, 71, "TUL", "B2"}});
    EXPECT_EQ(data.BookingCode(1, 0), QStringLiteral("TULB2"));
    EXPECT_EQ(data.BookingCode(1, 1), QString());
    EXPECT_EQ(data.BookingCode(1, 2), QString());
    BatchCount = savedCount;
}

} // namespace
} // namespace brumeo
