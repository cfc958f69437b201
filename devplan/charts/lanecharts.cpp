/*
 * Windows of the four lane charts. Each window builds a date chart and its series once in its
 * constructor. Its DrawDiagram then asks the calculation layer (MakeLaneUseChart,
 * MakeHarvestChart) for a finished chart and copies the chart's vectors into the series. The three
 * lane use windows share LaneUseDiag and differ only in kind, colours and title. Each DrawDiagram
 * remembers its range so that RedrawVisibleLaneCharts can repeat it, and the entry points show and
 * raise a window before drawing into it.
 */
#include "devplan/charts/lanecharts.h"

#include "area/calc/areacrops.h"
#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/planloader.h"
#include "platform/chart/chartaxis.h"

#include <QVBoxLayout>

#include <cmath>

namespace brumeo {

// The entry points reach these windows through their pointer conversion and do nothing when it
// yields null.
FormInstance<TRannDiag> RannDiag;
FormInstance<TBKDiag> BKDiag;
FormInstance<TTotDiag> TotDiag;
FormInstance<TBrickDiag> BrickDiag;

namespace {

// A chart filling its window, with a fixed left axis from 0 and dates along
// the bottom labelled by their day of the year.
Chart *MakeDayChart(Form &Window)
{
    // The layout and the chart take the window as parent, so the window owns them.
    auto *layout = new QVBoxLayout(&Window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *chart = new Chart(&Window);
    chart->setObjectName(QStringLiteral("Chart1"));
    layout->addWidget(chart);
    chart->LegendVisible = false;
    // This range holds only until DrawDiagram sets the chart's AxisMax.
    chart->LeftAxis().SetMinMax(0, 100);
    for (ChartAxis *axis : {&chart->BottomAxis(), &chart->TopAxis()})
        axis->DateTime = true;
    // Only the bottom axis gets day-of-year labels; DayOfYearAxisLabel leaves the top axis's
    // labels as they are.
    chart->OnGetAxisLabel = [](ChartAxis &axis, ChartSeries *, int, double value, QString &text) {
        DayOfYearAxisLabel(axis, value, text);
    };
    return chart;
}

LineSeries *DayLine(Chart &C, QColor Color, int Width, bool Stairs, bool BothAxes)
{
    LineSeries *s = C.AddLineSeries();
    s->Color = Color;
    s->LineWidth = Width;
    s->Stairs = Stairs;
    if (BothAxes)
        s->HorizAxis = HorizontalAxisUse::Both;
    return s;
}

BarSeries *DayBars(Chart &C, QColor Color, bool Border, bool BothAxes)
{
    BarSeries *s = C.AddBarSeries();
    s->Color = Color;
    // Full width without side margins lets each bar, placed at its period's middle, fill its
    // period, so neighbouring bars touch.
    s->BarWidthPercent = 100;
    s->BorderVisible = Border;
    s->SideMargins = false;
    if (BothAxes)
        s->HorizAxis = HorizontalAxisUse::Both;
    return s;
}

void Fill(ChartSeries *Series, const std::vector<double> &X, const std::vector<double> &Y)
{
    // Series4 and Series5 stay null outside the total chart, so filling them is skipped there.
    if (!Series)
        return;
    Series->Clear();
    // X and Y are paired by position up to the shorter vector.
    for (size_t i = 0; i < X.size() && i < Y.size(); ++i)
        Series->AddXY(X[i], Y[i]);
}

void SetDayIncrements(Chart &C, int Top, int Bottom)
{
    C.TopAxis().Increment = Top;
    C.BottomAxis().Increment = Bottom;
}

void Present(Form &Window)
{
    Window.show();
    Window.raise();
}

} // namespace

void DayOfYearAxisLabel(ChartAxis &Axis, double Value, QString &LabelText)
{
    // Labels the chart left empty stay empty, so only labels the chart chose to draw are renamed.
    if (Axis.AxisSide() != ChartAxis::Side::Bottom || LabelText.isEmpty())
        return;
    // The floor drops the time of day: a value for 1 February gives 32. A value that is no valid
    // date keeps the chart's text.
    const QDate date = ChartValueToDate(std::floor(Value));
    if (date.isValid())
        LabelText = QString::number(date.dayOfYear());
}

// ---- Lane use ------------------------------------------------------------------

LaneUseDiag::LaneUseDiag(TMastData &Mast, LaneUseKind Kind, QWidget *parent)
    : Form(parent), mast_(Mast), kind_(Kind)
{
    resize(760, 480);
    Chart1 = MakeDayChart(*this);
    // The gutter and nursery charts mark each capacity point. Every kind draws its use as a
    // three-pixel stair line on both horizontal axes.
    switch (Kind) {
    case LaneUseKind::Gutters:
        Series1 = DayLine(*Chart1, Qt::darkGreen, 1, false, false);
        Series1->PointsVisible = true;
        Series1->PointSize = {1, 1};
        Series2 = DayLine(*Chart1, Qt::darkBlue, 3, true, true);
        break;
    case LaneUseKind::Nursery:
        Series1 = DayLine(*Chart1, Qt::red, 1, false, false);
        Series1->PointsVisible = true;
        Series1->PointSize = {1, 1};
        Series2 = DayLine(*Chart1, Qt::blue, 3, true, true);
        break;
    case LaneUseKind::Total:
        Series1 = DayLine(*Chart1, Qt::darkGreen, 1, false, false);
        Series2 = DayLine(*Chart1, Qt::blue, 3, true, true);
        break;
    }
    Series3 = DayBars(*Chart1, Qt::red, true, false);
    // Only the total chart gets the gutter capacity and gutter use lines.
    if (Kind == LaneUseKind::Total) {
        Series4 = DayLine(*Chart1, Qt::red, 1, false, false);
        Series5 = DayLine(*Chart1, Qt::darkMagenta, 3, true, true);
    }
}

void LaneUseDiag::DrawDiagram(const LaneHouses &Houses, const LaneChartBatch &Batch, bool Overview)
{
    // The range is stored so that RedrawVisibleLaneCharts can repeat it.
    overview_ = Overview;
    // The batch is copied so the crop's plant counts can be filled in without changing the
    // caller's batch.
    LaneChartBatch batch = Batch;
    if (kind_ == LaneUseKind::Total) {
        // The batch's trays count as gutters by its crop's plants.
        AreaCrops crops;
        crops.Load(mast_.ADOConn);
        // A batch without a lane is looked up in the current house group. A crop that is not found
        // leaves the plant counts as the caller passed them.
        const QString lane = Batch.HGrupp.isEmpty() ? CurrentHouseGroup() : Batch.HGrupp;
        if (const AreaCrop *crop = crops.Find(lane, Batch.IDK)) {
            batch.PlantsPerTray = crop->AntPerBratt;
            batch.PlantsPerGutter = crop->HalPerRanna;
        }
    }
    const LaneUseChart c = MakeLaneUseChart(kind_, mast_.Calc(), Houses, batch, Overview);
    // The caption set here replaces the title the constructor gave the window.
    setWindowTitle(c.Caption);
    Chart1->Title = c.Title;
    Chart1->LeftAxis().SetMinMax(0, c.AxisMax);
    SetDayIncrements(*Chart1, c.TopIncrement, c.BottomIncrement);
    Fill(Series1, c.X, c.Capacity);
    Fill(Series2, c.X, c.Use);
    // The need bars stand at the period middles (BarX), while the lines stand at the period starts
    // (X).
    Fill(Series3, c.BarX, c.Need);
    Fill(Series4, c.X, c.GutterCapacity);
    Fill(Series5, c.X, c.GutterUse);
    Chart1->update();
}

TRannDiag::TRannDiag(TMastData &Mast, QWidget *parent)
    : LaneUseDiag(Mast, LaneUseKind::Gutters, parent)
{
    setObjectName(QStringLiteral("RannDiag"));
    setWindowTitle(QStringLiteral("Ytutnyttjande av rännor (brickor)"));
}

TBKDiag::TBKDiag(TMastData &Mast, QWidget *parent) : LaneUseDiag(Mast, LaneUseKind::Nursery, parent)
{
    setObjectName(QStringLiteral("BKDiag"));
    setWindowTitle(QStringLiteral("Ytutnyttjande av barnkammare (brickor)"));
}

TTotDiag::TTotDiag(TMastData &Mast, QWidget *parent) : LaneUseDiag(Mast, LaneUseKind::Total, parent)
{
    setObjectName(QStringLiteral("TotDiag"));
    setWindowTitle(QStringLiteral("Ytutnyttjande av barnkammare+bana (brickor)"));
}

// ---- Harvest -----------------------------------------------------------------------

TBrickDiag::TBrickDiag(TMastData &Mast, QWidget *parent) : Form(parent), mast_(Mast)
{
    setObjectName(QStringLiteral("BrickDiag"));
    setWindowTitle(QStringLiteral("Skörd, brickor per dag"));
    resize(760, 480);
    Chart1 = MakeDayChart(*this);
    Chart1->BottomAxis().DateTimeFormat = QStringLiteral("yyyy-MM-dd");
    Series1 = DayBars(*Chart1, Qt::yellow, false, true);
    Series2 = DayBars(*Chart1, Qt::blue, true, false);
    Series3 = DayBars(*Chart1, QColor(128, 64, 64), true, false);
    // Series4 is created but kept inactive; DrawDiagram only clears it.
    Series4 = Chart1->AddLineSeries();
    Series4->Active = false;
    // This colour is only a default; DrawDiagram colours each point by the number of crops summed.
    Series5 = DayBars(*Chart1, TotalColor(1), false, true);
    Series6 = DayBars(*Chart1, Qt::white, true, false);
    Series6->BorderColor = Qt::red;
}

// Green is the dark green (0, 128, 0) of the harvest bars, lime the light
// one.
QColor TBrickDiag::TotalColor(int Crops)
{
    // Two crops give lime, three give olive, and any other count, 0 and 1 included, gives the dark
    // green.
    switch (Crops) {
    case 2:
        return QColor(0, 255, 0);
    case 3:
        return QColor(128, 128, 0);
    default:
        return QColor(0, 128, 0);
    }
}

QString TBrickDiag::TooManyCropsText(const QStringList &Left)
{
    return QStringLiteral("För många hus med denna kultur: ") + Left.join(QStringLiteral(", "))
           + QStringLiteral(" visas inte.");
}

void TBrickDiag::DrawDiagram(const LaneChartBatch &Batch, bool Overview)
{
    overview_ = Overview;
    // The crop list is loaded again at each drawing, so changes to the crops show on the next
    // redraw.
    AreaCrops crops;
    crops.Load(mast_.ADOConn);
    const HarvestChart c = MakeHarvestChart(mast_.Loader(), crops, Batch, Overview);
    Chart1->Title = c.Title;
    Chart1->LeftAxis().SetMinMax(0, c.AxisMax);
    SetDayIncrements(*Chart1, c.TopIncrement, c.BottomIncrement);
    Fill(Series1, c.X, c.Holidays);
    Fill(Series2, c.X, c.Feasts);
    Fill(Series3, c.X, c.MonthEnds);
    Series4->Clear();
    Series5->Clear();
    const QColor color = TotalColor(c.CropsInTotal);
    // Every day's bar gets the same colour, chosen by how many crops the totals sum.
    for (size_t i = 0; i < c.X.size(); ++i)
        Series5->AddXY(c.X[i], c.Total[i], {}, color);
    Fill(Series6, c.X, c.EndDay);
    Chart1->update();
    // The message about left-out crops comes only after the series are filled.
    if (!c.CropsLeftOut.isEmpty())
        ShowInfo(0, TooManyCropsText(c.CropsLeftOut));
}

// ---- Entry points ------------------------------------------------------------------

void ShowLaneUseChart(LaneUseKind Kind, const LaneHouses &Houses, const LaneChartBatch &Batch,
                      bool Overview)
{
    // Any kind other than Gutters and Nursery opens the total chart.
    LaneUseDiag *window = Kind == LaneUseKind::Gutters   ? static_cast<LaneUseDiag *>(RannDiag)
                          : Kind == LaneUseKind::Nursery ? static_cast<LaneUseDiag *>(BKDiag)
                                                         : static_cast<LaneUseDiag *>(TotDiag);
    if (!window)
        return;
    Present(*window);
    window->DrawDiagram(Houses, Batch, Overview);
}

void ShowHarvestChart(const LaneChartBatch &Batch, bool Overview)
{
    if (!BrickDiag)
        return;
    Present(*BrickDiag);
    BrickDiag->DrawDiagram(Batch, Overview);
}

void RedrawVisibleLaneCharts(const LaneHouses &Houses, const LaneChartBatch &Batch)
{
    // Hidden windows are skipped. Each visible window redraws with the range of its own last
    // drawing, so overview and detail windows keep their view.
    for (LaneUseDiag *window :
         {static_cast<LaneUseDiag *>(RannDiag), static_cast<LaneUseDiag *>(BKDiag),
          static_cast<LaneUseDiag *>(TotDiag)})
        if (window && window->isVisible())
            window->DrawDiagram(Houses, Batch, window->LastOverview());
    if (BrickDiag && BrickDiag->isVisible())
        BrickDiag->DrawDiagram(Batch, BrickDiag->LastOverview());
}

} // namespace brumeo
