/*
 * Windows of the three week charts. WeekChartDiag gives each window a chart filling it and a Show
 * method, which copies a WeekChart's Series1..3 into the chart series passed, in that order. Show
 * also keeps the reference Sunday from which the week axis labels are computed. The prognosis
 * window draws from the Lane results it is handed. The development-time and minimal-use windows
 * read the TDevData given by SetData and draw nothing until it is set. The entry points at the end
 * decide whether a window is shown, drawn or both.
 */
#include "devplan/charts/weekcharts.h"

#include "devplan/data/devdatamodule.h"
#include "platform/text/language.h"

#include <QVBoxLayout>

#include <cmath>

namespace brumeo {

FormInstance<TProgProdDiag> ProgProdDiag;
FormInstance<TUtvDiagram> UtvDiagram;
FormInstance<TLPDiag> LPDiag;

namespace {

QString CurrentText(const Dataset &Ds, const char *Name)
{
    // Reads a field of the dataset's current record, trimmed. An inactive or empty dataset, a
    // missing field or a null value gives an empty text.
    if (!Ds.Active() || Ds.IsEmpty())
        return {};
    const Field *f = Ds.FindField(QString::fromLatin1(Name));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// The whole number a value label stands for; false for any other value.
bool WholeLabel(double Value, int &N)
{
    // Values within 1e-9 of a whole number are accepted: 3.0000000001 gives 3, while 2.5 is
    // refused and its label keeps the chart's text.
    const double r = std::round(Value);
    if (std::abs(Value - r) > 1e-9)
        return false;
    N = static_cast<int>(r);
    return true;
}

// The week labels of the bottom axis (the ISO week of the reference
// Sunday + 7 n) and of the top axis (with the ISO year).
void WeekLabel(int RefSunday, ChartAxis &Axis, double Value, QString &LabelText)
{
    int n = 0;
    // n counts weeks from the reference Sunday. Empty labels and the left and right axes are left
    // alone.
    if (LabelText.isEmpty() || !WholeLabel(Value, n))
        return;
    if (Axis.AxisSide() == ChartAxis::Side::Bottom)
        LabelText = WeekAxisLabel(RefSunday, n, false);
    else if (Axis.AxisSide() == ChartAxis::Side::Top)
        LabelText = WeekAxisLabel(RefSunday, n, true);
}

} // namespace

WeekChartDiag::WeekChartDiag(QWidget *parent) : Form(parent)
{
    resize(640, 420);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Chart1 = new Chart(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->LegendVisible = false;
    layout->addWidget(Chart1);
}

void WeekChartDiag::Show(const WeekChart &C, std::initializer_list<ChartSeries *> Series)
{
    // The reference Sunday is stored before the series are filled and the chart updated, since the
    // label callbacks read it while labelling.
    refSunday_ = C.RefSunday;
    Chart1->Title = C.Title;
    Chart1->LeftAxis().SetMinMax(C.LeftMin, C.LeftMax);
    // The n-th series passed, counting from 0, takes the chart's Series n+1, so at most three may
    // be passed; a shorter list leaves the later values unused.
    const std::vector<double> *values[] = {&C.Series1, &C.Series2, &C.Series3};
    size_t n = 0;
    for (ChartSeries *s : Series) {
        s->Clear();
        for (size_t i = 0; i < C.X.size() && i < values[n]->size(); ++i)
            s->AddXY(C.X[i], (*values[n])[i]);
        ++n;
    }
    Chart1->update();
}

// ---- Prognosis ---------------------------------------------------------------------

TProgProdDiag::TProgProdDiag(QWidget *parent) : WeekChartDiag(parent)
{
    setObjectName(QStringLiteral("ProgProdDiag"));
    setWindowTitle(QStringLiteral("Prognos och produktion (tusen krukor)"));
    Chart1->TopAxis().Visible = false;
    // The prognosis bars are 95% wide and the production and end-week bars 50%, all on both
    // horizontal axes.
    const auto bars = [this](QColor color, int width) {
        BarSeries *s = Chart1->AddBarSeries();
        s->Color = color;
        s->BarWidthPercent = width;
        s->HorizAxis = HorizontalAxisUse::Both;
        return s;
    };
    Series1 = bars(Qt::yellow, 95);
    Series2 = bars(Qt::green, 50);
    Series3 = bars(Qt::red, 50);
    Chart1->OnGetAxisLabel = [this](ChartAxis &axis, ChartSeries *, int, double value,
                                    QString &text) { Chart1GetAxisLabel(axis, value, text); };
}

void TProgProdDiag::DrawDiagram(const LaneResults &Lane, const LaneChartBatch &Batch,
                                bool Overview)
{
    overview_ = Overview;
    Show(MakePrognosisChart(Lane, Batch, Overview), {Series1, Series2, Series3});
}

void TProgProdDiag::Chart1GetAxisLabel(ChartAxis &Axis, double Value, QString &LabelText) const
{
    // Left labels show thousands; an empty label stays empty, and values from 0 to 999 become
    // empty too.
    if (Axis.AxisSide() == ChartAxis::Side::Left) {
        if (!LabelText.isEmpty())
            LabelText = ThousandsLabel(Value);
        return;
    }
    WeekLabel(refSunday_, Axis, Value, LabelText);
}

// ---- Development times -------------------------------------------------------------

TUtvDiagram::TUtvDiagram(QWidget *parent) : WeekChartDiag(parent)
{
    setObjectName(QStringLiteral("UtvDiagram"));
    setWindowTitle(TextInLanguage("Utvecklingstider", "Development times"));
    const auto stairs = [this](QColor color, int width) {
        LineSeries *s = Chart1->AddLineSeries();
        s->Color = color;
        s->LineWidth = width;
        s->Stairs = true;
        return s;
    };
    Series1 = stairs(Qt::red, 1);
    // Only the development-time series is tied to both vertical axes; DrawDiagram gives the right
    // axis the same range as the left.
    Series1->VertAxis = VerticalAxisUse::Both;
    Series2 = stairs(Qt::green, 1);
    Series3 = stairs(Qt::blue, 2);
    Chart1->OnGetAxisLabel = [this](ChartAxis &axis, ChartSeries *, int, double value,
                                    QString &text) { Chart1GetAxisLabel(axis, value, text); };
}

void TUtvDiagram::DrawDiagram()
{
    if (!data_ || !data_->TbUtvTid.Active())
        return;
    // Lane and crop come from the current development-time record, while the title's crop code
    // comes from the current record of TbKlt.
    const QString hgrupp = CurrentText(data_->TbUtvTid, "HGrupp");
    const QString idk = CurrentText(data_->TbUtvTid, "IDK");
    const WeekChart c = MakeDevTimeChart(FetchDevTimeRows(data_->Conn(), hgrupp, idk),
                                         CurrentText(data_->TbKlt, "IDK"));
    Chart1->RightAxis().SetMinMax(c.LeftMin, c.LeftMax);
    Show(c, {Series1, Series2, Series3});
}

void TUtvDiagram::Chart1GetAxisLabel(ChartAxis &Axis, double Value, QString &LabelText) const
{
    WeekLabel(refSunday_, Axis, Value, LabelText);
}

// ---- Minimal use -------------------------------------------------------------------

TLPDiag::TLPDiag(QWidget *parent) : WeekChartDiag(parent)
{
    setObjectName(QStringLiteral("LPDiag"));
    setWindowTitle(TextInLanguage("Banans minsta beläggning", "Minimal use of the lane"));
    // No label callback is set here, so the axes keep the chart's own labels for weeks 1..53.
    Series1 = Chart1->AddLineSeries();
    Series1->Color = Qt::red;
    Series2 = Chart1->AddLineSeries();
    Series2->Color = Qt::green;
}

void TLPDiag::DrawDiagram()
{
    if (!data_)
        return;
    const Dataset &header = data_->TbUtvTid;
    // The tray count of the current development-time record is 0 when that dataset is inactive or
    // empty, or when it lacks the field.
    const Field *trays = header.Active() && !header.IsEmpty()
                             ? header.FindField(QStringLiteral("BrickorIHus"))
                             : nullptr;
    // Only two series are passed, so the WeekChart's Series3, which MakeMinimalUseChart leaves
    // empty, is not drawn.
    Show(MakeMinimalUseChart(data_->Lane().UtvMat, trays ? trays->AsFloat() : 0,
                             CurrentText(data_->TbKlt, "IDK")),
         {Series1, Series2});
}

// ---- Entry points ------------------------------------------------------------------

void ShowPrognosisChart(TDevData &Data, const LaneChartBatch &Batch, bool Overview)
{
    if (!ProgProdDiag)
        return;
    // These calls run before drawing because MakePrognosisChart reads the weekly sales tables of
    // Data.Lane(); they run again on every show and redraw.
    Data.KalkVeckoSalj();
    Data.FetchSalesProg();
    ProgProdDiag->show();
    ProgProdDiag->raise();
    ProgProdDiag->DrawDiagram(Data.Lane(), Batch, Overview);
}

void RedrawPrognosisChartIfVisible(TDevData &Data, const LaneChartBatch &Batch)
{
    if (ProgProdDiag && ProgProdDiag->isVisible())
        ShowPrognosisChart(Data, Batch, ProgProdDiag->LastOverview());
}

void ShowDevTimeChart(TDevData &Data)
{
    if (!UtvDiagram)
        return;
    // The data is set every time; DrawDiagram runs here only when the window was already visible
    // before this call.
    UtvDiagram->SetData(&Data);
    if (UtvDiagram->isVisible())
        UtvDiagram->DrawDiagram();
    UtvDiagram->show();
    UtvDiagram->raise();
}

void DrawMinimalUseChart(TDevData &Data)
{
    if (!LPDiag)
        return;
    LPDiag->SetData(&Data);
    // This draws whether or not the window is visible, and never shows it.
    LPDiag->DrawDiagram();
}

void ShowMinimalUseChart(TDevData &Data)
{
    if (!LPDiag)
        return;
    LPDiag->SetData(&Data);
    if (LPDiag->isVisible())
        LPDiag->DrawDiagram();
    LPDiag->show();
    LPDiag->raise();
}

} // namespace brumeo
