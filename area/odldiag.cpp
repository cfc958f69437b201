/*
 * Draws the dynamic area-use chart from what the crop-form calculation left in CalcState, without
 * computing any areas itself. ShowAreaUseChart runs UsedYtaSnabb for the batch, then shows the
 * window and calls DrawDiagram. DrawDiagram adds four stacked bar series per house, read from
 * HouseChartArea, BatchHouseArea and HouseUsedArea, and one line series per house at the running
 * total of net areas. It also stores the plan start's time-axis index for the bottom-label hook.
 * The three chart hooks replace bottom labels with period numbers, keep the left axis free of
 * labels, and paint the house names at the band tops after each drawing.
 */
#include "area/odldiag.h"

#include "area/calc/ytcalc.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace brumeo {

FormInstance<TOdlDiag> OdlDiag;

const QColor TOdlDiag::BorderColor = Qt::yellow;

// Segment & 3 maps any segment number into 0..3, so segment 4 would be grey again.
QColor TOdlDiag::SegmentColor(int Segment)
{
    static const QColor colors[4] = {QColor(128, 128, 128), Qt::red, Qt::blue, Qt::black};
    return colors[Segment & 3];
}

namespace {

int HouseCount()
{
    return std::clamp<int>(Gnd.GN[kGNHouses].N, 0, MaxHouses);
}

// The time class of the batch with Rnum OmgNr (its row Recnum when given)
// in BatchList; 0 when it is not listed.
int ClassOfBatch(int OmgNr, int Recnum)
{
    // With a Recnum, the row picks between batches of different lanes that share OmgNr.
    const BatchListType *e = Recnum != 0 ? ListedBatch(OmgNr, Recnum) : ListedBatch(OmgNr);
    // Status is the batch's time class; 0 also stands for a batch not in BatchList.
    return e ? e->Status : 0;
}

} // namespace

TOdlDiag::TOdlDiag(CalcState &State, QWidget *parent) : Form(parent), state_(State)
{
    setObjectName(QStringLiteral("OdlDiag"));
    setWindowTitle(QStringLiteral("Ytutnyttjande av hela odlingen - Dynamiskt"));
    resize(760, 560);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Chart1 = new Chart(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->BottomAxis().Title = QStringLiteral("Yta");
    layout->addWidget(Chart1);
    Chart1->OnGetAxisLabel = [this](ChartAxis &axis, ChartSeries *, int, double value,
                                    QString &text) { Chart1GetAxisLabel(axis, value, text); };
    Chart1->OnGetNextAxisLabel = [this](ChartAxis &axis, int, double &value, bool &stop) {
        Chart1GetNextAxisLabel(axis, value, stop);
    };
    Chart1->OnAfterDraw = [this](Chart &chart, QPainter &painter) {
        Chart1AfterDraw(chart, painter);
    };
}

void TOdlDiag::DrawDiagram(const QString &TmSStart, const QString &TmSSlut, int OmgNr, int Recnum)
{
    setWindowTitle(QStringLiteral("Dynamiskt Ytutnyttjande  ") + Gnd.AktHusGrupp.str());
    // planStart_ is kept for Chart1GetAxisLabel, which turns screen periods into time-axis places.
    planStart_ = PeriodCodeToIndex(Gnd.PlanStart);
    const int periods = Gnd.ScreenPeriods;
    const int n = HouseCount();
    double total = 0;
    // The left axis ends at the total net area. Each house's four segments add up to its YtaN, so
    // the bands fill the axis exactly.
    for (int h = 1; h <= n; ++h)
        total += Houses[h].YtaN;
    // A batch of class 3 runs at the plan start, so its area is already inside HouseChartArea. It
    // is taken out of grey, not out of blue. Example: atStart 300, chosen 100, used 500. Running:
    // grey 200, red 100, blue 200. Not running: grey 300, red 100, blue 100. Both come to 500.
    const bool running = ClassOfBatch(OmgNr, Recnum) == 3;

    Chart1->ResetToDefaults();
    Chart1->Title = QStringLiteral("Omgång  ") + TmSStart + QStringLiteral(" - ") + TmSSlut;
    ChartAxis &left = Chart1->LeftAxis();
    // The range is fixed, so automatic scaling cannot change the height of the house bands.
    left.Automatic = left.AutomaticMinimum = left.AutomaticMaximum = false;
    left.Minimum = 0;
    left.Maximum = total;
    left.LabelsVisible = false;
    Chart1->MarginLeft = 28;
    ChartAxis &bottom = Chart1->BottomAxis();
    bottom.TickLength = 1;
    bottom.MinorTickCount = 1;
    bottom.MinorTickLength = 3;
    bottom.GridCentered = true;

    BarSeries *last = nullptr;
    for (int h = 1; h <= n; ++h) {
        const RlView &used = state_.HouseUsedArea[h];
        const RlView &chosen = state_.BatchHouseArea[h];
        const RlView &atStart = state_.HouseChartArea[h];
        const double area = Houses[h].YtaN;
        // Series are added house by house, segments 0..3 within each house, so every stacked bar
        // builds house 1's band first and the others on top in house order.
        for (int s = 0; s < 4; ++s) {
            BarSeries *bars = Chart1->AddBarSeries();
            bars->ShowInLegend = false;
            bars->Stacking = BarStacking::Stacked;
            bars->BarWidthPercent = 100;
            bars->Color = SegmentColor(s);
            for (int p = 1; p <= periods; ++p) {
                const int k = p - 1;
                // Screen periods past the end of RlView get no bar value.
                if (k > RlView::high())
                    break;
                double v = 0;
                switch (s) {
                case 0:
                    v = running ? atStart[k] - chosen[k] : atStart[k];
                    break;
                case 1:
                    v = chosen[k];
                    break;
                case 2:
                    v = running ? used[k] - atStart[k] : used[k] - chosen[k] - atStart[k];
                    break;
                default:
                    // The black free segment tops the band up to the house's net area.
                    v = area - used[k];
                }
                bars->AddXY(p, v);
            }
            last = bars;
        }
    }
    if (last)
        last->SideMargins = false;
    // One yellow line per house at the cumulative top, the same height in every period.
    double top = 0;
    for (int h = 1; h <= n; ++h) {
        top += Houses[h].YtaN;
        LineSeries *line = Chart1->AddLineSeries();
        line->ShowInLegend = false;
        line->Color = BorderColor;
        for (int p = 1; p <= periods; ++p)
            line->AddXY(p, top);
    }
    Chart1->update();
}

void TOdlDiag::Chart1GetAxisLabel(ChartAxis &Axis, double Value, QString &LabelText) const
{
    if (Axis.AxisSide() != ChartAxis::Side::Bottom || LabelText.contains(QLatin1Char(',')))
        return;
    const double n = std::round(Value);
    // Only whole x values are periods; ticks between them keep the chart's text.
    if (std::abs(Value - n) > 1e-9)
        return;
    // Bar p stands at time-axis place planStart_ + p - 1; with the plan start at 40, bar 3 is
    // place 42. Places outside 1..TimeAxisCount keep the chart's label.
    const int slot = planStart_ + static_cast<int>(n) - 1;
    if (slot < 1 || slot > TimeAxisCount())
        return;
    // The label is the low 16 bits of the place's W, its period number without the year.
    LabelText = QString::number(TimeAxis[static_cast<size_t>(slot)].W & 0xFFFF);
}

void TOdlDiag::Chart1GetNextAxisLabel(ChartAxis &Axis, double &LabelValue, bool &Stop) const
{
    if (Axis.AxisSide() != ChartAxis::Side::Left)
        return;
    // Setting the value to 0 and stopping ends the left axis's label run at once.
    LabelValue = 0;
    Stop = true;
}

void TOdlDiag::Chart1AfterDraw(Chart &Sender, QPainter &Painter) const
{
    Painter.save();
    Painter.setPen(BorderColor);
    const QFontMetrics fm(Painter.font());
    double top = 0;
    // Running totals match the yellow lines, so each name sits just under the top of its band, 10
    // px from the left.
    for (int h = 1; h <= HouseCount(); ++h) {
        top += Houses[h].YtaN;
        const double y = Sender.LeftAxis().CalcPosValue(top);
        Painter.drawText(QPointF(10, y + fm.ascent()), Houses[h].Namn);
    }
    Painter.restore();
}

void ShowAreaUseChart(CalcState &State, TOdlDiag &Window, int OmgNr, int Recnum,
                      const QString &TmSStart, const QString &TmSSlut)
{
    // The calculation must run before DrawDiagram, which only reads the state it leaves.
    UsedYtaSnabb(State, OmgNr, Recnum);
    Window.show();
    Window.raise();
    Window.DrawDiagram(TmSStart, TmSSlut, OmgNr, Recnum);
}

} // namespace brumeo
