#include "devplan/charts/calc/lanechartdata.h"

#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/period.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/calendar/calendar.h"
#include "platform/text/rounding.h"

#include <algorithm>
#include <utility>

namespace brumeo {

namespace {

// A house's column of a lane table; 0 for no house, a house outside the
// plan or a column outside the table.
double LaneTableValue(const IndexedArray<RlViewWide, 1, MaxHouses> &Table, int House, int k)
{
    if (House < 1 || House > MaxHouses || k < RlViewWide::low() || k > RlViewWide::high())
        return 0;
    return Table[House][k];
}

double VectorValue(const RlViewWide &Table, int k)
{
    return k < RlViewWide::low() || k > RlViewWide::high() ? 0 : Table[k];
}

double BatchNeed(const CalcState &State, int Position)
{
    return Position < 0 || Position > GMSeries::high() ? 0
                                                       : State.GMResult.BatchAreaSeries[Position];
}

const HouseType *HouseOf(int House)
{
    return House >= 1 && House <= MaxHouses ? &Houses[House] : nullptr;
}

} // namespace

LaneChartFrame MakeLaneChartFrame(bool Overview, const LaneChartBatch &Batch)
{
    LaneChartFrame f;
    f.PS = PeriodCodeToIndex(Gnd.PlanStart);
    const int start = PeriodTextToIndex(Batch.TmSStart.trimmed());
    const int slut = PeriodTextToIndex(Batch.TmSSlut.trimmed());
    f.StartIndex = start;
    if (Overview) {
        f.First = f.PS;
        f.Last = f.PS + Gnd.ScreenPeriods;
    } else {
        f.First = start;
        f.Last = 2 * slut - start;
        f.TopIncrement = 15;
        f.BottomIncrement = 7;
    }
    return f;
}

bool DayChartValue(int X, double &Value)
{
    if (X < 1 || X > TimeAxisCount())
        return false;
    const int day = Period::OfPlanText(TimeAxis[static_cast<size_t>(X)].TmSW).FirstDay().Number();
    if (day == 0)
        return false;
    Value = day - JulDay(1899, 12, 30);
    return true;
}

ChartDays MakeChartDays(const LaneChartFrame &Frame)
{
    ChartDays d;
    for (int x = Frame.First; x < Frame.Last; ++x) {
        double date = 0;
        if (!DayChartValue(x, date))
            break; // past the time axis: nothing further to draw
        d.Index.push_back(x);
        d.X.push_back(date);
    }
    for (size_t n = 0; n < d.Index.size(); ++n) {
        double next = 0;
        if (!DayChartValue(d.Index[n] + 1, next))
            next = d.X[n] + (n > 0 ? d.X[n] - d.X[n - 1] : 1.0);
        d.BarX.push_back((d.X[n] + next) / 2);
    }
    return d;
}

double NearestHundreds(double x)
{
    return static_cast<double>(Round(x)) * 100;
}

LaneUseChart MakeLaneUseChart(LaneUseKind Kind, const CalcState &State, const LaneHouses &Houses,
                              const LaneChartBatch &Batch, bool Overview)
{
    static const char16_t *const captions[] = {
        u"Ytutnyttjande av rännor (rännor)  bana ",
        u"Ytutnyttjande av barnkammare (brickor)  bana ",
        u"Ungefärlig total ytbeläggning (barnkammare + bana, ca. m2)  bana ",
    };
    LaneUseChart c;
    c.Caption = QString::fromUtf16(captions[static_cast<int>(Kind)]) + Gnd.AktHusGrupp.str();
    const LaneChartFrame f = MakeLaneChartFrame(Overview, Batch);
    c.TopIncrement = f.TopIncrement;
    c.BottomIncrement = f.BottomIncrement;
    c.Title = Batch.IDK.trimmed() + QStringLiteral("  ") + Batch.TmSStart.trimmed()
              + QStringLiteral(" - ") + Batch.TmSSlut.trimmed();

    const bool nursery = Kind == LaneUseKind::Nursery;
    const int main = nursery ? Houses.BarnHus : Houses.RannHus;
    const int spill = nursery ? Houses.BarnSlask : Houses.RannSlask;
    const HouseType *house = HouseOf(main);
    const double cap = !house ? 0 : nursery ? house->BrickorIBK : house->RannAnt;

    // The batch's periods of each chart: in gutters from planting (the
    // whole batch when it is not planted out), in the nursery from its
    // start to the period before planting.
    const int slut = PeriodTextToIndex(Batch.TmSSlut.trimmed());
    const int plant = PeriodTextToIndex(Batch.TmSPlantering.trimmed());
    const int gutterFrom = std::max(f.StartIndex, plant);
    // The total chart counts the nursery's trays as gutters.
    const double trayGutters =
        Batch.PlantsPerGutter > 0 ? Batch.PlantsPerTray / Batch.PlantsPerGutter : 0.0;

    // Each day stands for its own period: day X reads column X - PS of the
    // lane tables, so the plan's first period is drawn first.
    ChartDays chartDays = MakeChartDays(f);
    const std::vector<int> &days = chartDays.Index;
    c.X = std::move(chartDays.X);
    c.BarX = std::move(chartDays.BarX);
    // What the houses hold, and on top of it the need the lane calculation
    // found no room for: an overfilled lane's use stands above its capacity.
    const auto occupancy = [&](int k) {
        return LaneTableValue(State.HouseOccupancy, main, k)
               + LaneTableValue(State.HouseOccupancy, spill, k)
               + LaneTableValue(State.HouseOverfill, main, k)
               + LaneTableValue(State.HouseOverfill, spill, k);
    };
    // The highest use (in the total chart: of the gutters alone) raises the
    // axis when it stands above the capacity's maximum.
    double maxUse = 0;
    for (const int x : days)
        maxUse = std::max(maxUse, occupancy(x - f.PS));

    // The nursery's capacity in gutters stands at the first period of each
    // batch that used it; a day without an entry has the last one known,
    // also from before the first day drawn.
    double lastNurseryCap = 0;
    if (Kind == LaneUseKind::Total && !days.empty())
        for (int k = days.front() - f.PS - 1; k >= RlViewWide::low() && lastNurseryCap == 0; --k)
            lastNurseryCap = VectorValue(State.OccupancyVector, k);
    double nurseryCap = lastNurseryCap;
    if (Kind == LaneUseKind::Total) {
        for (const int x : days)
            nurseryCap = std::max(nurseryCap, VectorValue(State.OccupancyVector, x - f.PS));
        c.AxisMax = NearestHundreds((cap + nurseryCap) / 100) + 100;
    } else if (nursery) {
        c.AxisMax = NearestHundreds(cap / 100) + (cap < 200 ? 50 : 100);
    } else {
        c.AxisMax = NearestHundreds(cap / 100) + (cap < 200 ? 100 : 200);
    }
    if (c.AxisMax < maxUse)
        c.AxisMax = NearestHundreds(maxUse / 100) + 100;

    for (const int x : days) {
        const int k = x - f.PS;
        // A batch whose start is not on the axis has no bars.
        const double need = f.StartIndex > 0 ? BatchNeed(State, x - f.StartIndex) : 0.0;
        const bool inNursery = x >= f.StartIndex && x < plant;
        switch (Kind) {
        case LaneUseKind::Gutters:
            c.Need.push_back(x >= gutterFrom && x <= slut ? need : 0);
            break;
        case LaneUseKind::Nursery:
            c.Need.push_back(inNursery ? need : 0);
            break;
        case LaneUseKind::Total:
            c.Need.push_back(inNursery ? need * trayGutters : 0);
            break;
        }
        if (Kind != LaneUseKind::Total) {
            c.Capacity.push_back(cap);
            c.Use.push_back(occupancy(k));
            continue;
        }
        if (const double v = VectorValue(State.OccupancyVector, k); v != 0)
            lastNurseryCap = v;
        const double gutters = occupancy(k);
        const double nurseryLoad = LaneTableValue(State.LaneOccupancy, Houses.BarnHus, k)
                                   + LaneTableValue(State.LaneOccupancy, Houses.BarnSlask, k);
        c.Capacity.push_back(cap + lastNurseryCap);
        c.GutterCapacity.push_back(cap);
        c.Use.push_back(gutters + nurseryLoad);
        c.GutterUse.push_back(gutters);
    }
    return c;
}

} // namespace brumeo
