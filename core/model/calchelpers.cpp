/*
 * Computes the heating of empty house area, the sales value of the current batch across the time
 * axis, and empties the per-house calculation tables. CalcEmptyAreaFuel turns the temperature sums
 * in CalcState into per-area means in place before using them, so it belongs after those tables
 * are filled and runs once per fill. SalesValueOverAxis reads the current batch, crop, work rows
 * and price rows from global state and keeps a cursor into the price rows as it walks the harvest
 * periods. The clearing routines touch only houses 1..HouseCount.
 */
#include "core/model/calchelpers.h"

#include "core/messages.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/memory/zeropages.h"
#include "platform/text/rounding.h"

#include <algorithm>
#include <cmath>

namespace brumeo {

namespace {

// round(1000 x Φ(z / 10)) for z = 0..30.
constexpr int kNormalTable[31] = {500, 540, 579, 618, 655, 691, 726, 758, 788, 816, 841,
                                  864, 885, 903, 919, 933, 945, 955, 964, 971, 977, 982,
                                  986, 989, 992, 994, 995, 997, 997, 998, 999};

// A text without its surrounding blanks, as a view: the sales lookups
// compare thousands of period texts a run and copy none of them.
QStringView Trimmed(const QString &Text)
{
    return QStringView(Text).trimmed();
}

int HouseCount()
{
    // Capped at MaxHouses so that the house loops and ZeroHouses stay within the tables.
    return std::min<int>(Gnd.GN[kGNHouses].N, MaxHouses);
}

// The houses' tables zero (their bits all 0); the pages they fill go back
// to the system, touched again only by a calculation that writes them.
template <class Table> void ZeroHouses(Table &table)
{
    // Zeroes the block from element 1 over count elements at once; with no houses nothing is
    // touched.
    if (HouseCount() > 0)
        ZeroAndGiveBack(&table[1], sizeof(table[1]) * static_cast<std::size_t>(HouseCount()));
}

double Ratio(double a, double b)
{
    // A zero divisor gives 0 instead of an infinity or NaN.
    return b != 0 ? a / b : 0;
}

} // namespace

double SpreadCorrection(double X)
{
    const double d = std::fabs(X);
    // NaN fails every comparison, so it is tested on its own; d above 14 gives 0, which keeps z at
    // most 20 inside the 31-entry table. X = 7 gives z = 10, table value 841, and (1 - 0.841) x 7
    // / 2 = 0.5565.
    if (std::isnan(d) || d / 7 > 2)
        return 0;
    const auto z = static_cast<int>(Round(10 * d / 7));
    return (1 - kNormalTable[z] / 1000.0) * (14 - d) / 2;
}

void CalcEmptyAreaFuel(CalcState &Calc)
{
    const int first = PeriodCodeToIndex(Gnd.BudStart);
    const int last = PeriodCodeToIndex(Gnd.BudEnd);
    const int p0 = PeriodCodeToIndex(Gnd.PlanStart);
    // Nothing is reset when the budget start is not on the axis or the range is empty.
    if (first < 1 || last < first)
        return;
    for (int l = first; l <= last; ++l) {
        TimeAxis[l].TomBransle = 0;
        TimeAxis[l].TomCO2 = 0;
        TimeAxis[l].SlaskYta = 0;
    }
    const int type = Gnd.Produktionstyp;
    // Here only the reset is done, for these production types and when the plan start is not on
    // the axis; the per-house tables are indexed from the plan start p0.
    if (type == 4 || type == 6 || type > 7 || p0 < 1)
        return;

    EnsureSunTimes();
    // Plan indexes of the budget periods that the per-house tables hold.
    const int jFirst = std::max(first - p0, RlView::low());
    const int jLast = std::min(last - p0, RlView::high());
    const int houses = HouseCount();
    for (int j = jFirst; j <= jLast; ++j)
        for (int h = 1; h <= houses; ++h) {
            const double used = Calc.HouseUsedArea[h][j];
            // Divides in place: a night sum of 900 over 50 booked units becomes 18, and a house
            // with nothing booked gets its TomTemp; a second call on the same tables would divide
            // again.
            for (RlView *temp : {&Calc.HouseNightTemp[h], &Calc.HouseDayTemp[h]})
                (*temp)[j] = used > 0 ? (*temp)[j] / used : Houses[h].TomTemp;
        }

    const int emptyFrom = PeriodCodeToIndex(Gnd.TomYtaFrom);
    for (int j = jFirst; j <= jLast; ++j) {
        TimeAxisType &period = TimeAxis[p0 + j];
        const double dayLength = period.SolNed - period.SolUpp;
        const double days = period.PerLgd;
        for (int h = 1; h <= houses; ++h) {
            const HouseType &house = Houses[h];
            const double used = Calc.HouseUsedArea[h][j];
            // The negated test also catches a NaN gross area; such a house gets no heating, and
            // its booked area is added to SlaskYta.
            if (!(house.YtaB > 0)) {
                period.SlaskYta += static_cast<float>(used);
                continue;
            }
            // An overbooked house has negative empty area, and both parts then stay 0.
            const double empty = house.YtaN - used;
            const double ratio =
                house.YtaB != 0 && house.YtaN != 0 ? house.YtaB / house.YtaN : Gnd.BruttoNettoKvot;
            double night = 0, day = 0;
            if (empty > 0) {
                const double dn = Calc.HouseNightTemp[h][j] - period.TempNatt;
                // The night part takes the rest of the 24 hours after the day length, with the
                // inside-outside difference corrected by SpreadCorrection; the product is floored
                // at 0.
                const double n = (dn + SpreadCorrection(dn)) * days * (24 - dayLength) / 1000000;
                night = std::max(0.0, n * empty * house.KVarde * (100 - house.RorligSparProc) / 100
                                          * house.GyBy * ratio);
                const double dd = Calc.HouseDayTemp[h][j] - period.TempDag;
                const double d = dayLength * (dd + SpreadCorrection(dd)) * days / 1000000;
                // Sun gain, empty area x SolkWh / 3000, is subtracted from the day heating before
                // the floor at 0.
                day = std::max(0.0, ratio * (d * empty * house.KVarde * house.GyBy)
                                        - empty * period.SolkWh / 3000);
            }
            // Heating before TomYtaFrom is computed but not added; the temperature means above are
            // still formed for every budget period.
            if (p0 + j >= emptyFrom)
                period.TomBransle += static_cast<float>(night + day);
        }
    }
}

double SalesValueOverAxis(int Nr, bool Report, bool Fill, double &PriceFirst, double &PriceSecond,
                          double &ShareFirst, double Quantity, bool &PricesOK, bool &HasHarvest,
                          AxisSeries &S, AxisSeries &R, AxisSeries &Q, AxisSeries &P, int First,
                          int Last, std::vector<int> *MissingPeriods)
{
    // All outputs are reset first, so every return, early or late, leaves them defined.
    if (MissingPeriods)
        MissingPeriods->clear();
    PriceFirst = PriceSecond = ShareFirst = 0;
    PricesOK = true;
    HasHarvest = false;
    // For KulturTyp 5 with AntPerLada set, every value is multiplied by AntPerLada, and the mean
    // prices are divided back by it.
    const double k =
        CurrentCrop.KulturTyp == 5 && CurrentCrop.AntPerLada > 0 ? CurrentCrop.AntPerLada : 1;
    // The whole series is zeroed, not just slots First..Last.
    if (Fill)
        for (AxisSeries *series : {&S, &R, &Q, &P})
            std::fill(series->begin(), series->end(), 0.0);

    // Batch rows and work rows pair by index, so only rows that both have are walked for harvest.
    const int batchRows = std::min<int>(Gnd.GN[kGNBatchRows].N, MaxRowNumber);
    const int rows = std::min<int>(batchRows, Gnd.GN[kGNWorkRows].N);
    // Any batch row, harvesting or not, whose time point is not on the axis ends the call here
    // with 0 and PricesOK still true.
    for (int t = 1; t <= batchRows; ++t)
        if (PeriodTextToIndex(CurrentBatchRows[t].TmSTPkt) == 0)
            return 0;
    for (int t = 1; t <= rows; ++t)
        if (CurrentWorkRows[t].Skord > 0)
            HasHarvest = true;

    const int prices = std::min<int>(Gnd.GN[kGNPriceRows].N, MaxPriceRows);
    double value = 0, valueFirst = 0, valueSecond = 0, priceSum1 = 0, priceSum2 = 0;
    double shares = 0, quantityFirst = 0, quantitySecond = 0;
    bool missing = false;
    int cursor = 0;
    auto add = [&](AxisSeries &series, int m, double v) {
        if (m - First >= AxisSeries::low() && m - First <= AxisSeries::high())
            series[m - First] += v;
    };

    for (int t = 1; t <= rows; ++t) {
        const WorkRowType &work = CurrentWorkRows[t];
        if (!(work.Skord > 0))
            continue;
        const QString &point = CurrentBatchRows[t].TmSTPkt;
        const int a = PeriodTextToIndex(point);
        int b = a;
        // For KulturTyp 1 a harvest runs from its row's point up to the period before the next
        // row's point, or up to that point when both texts match; the last row runs to TmSSlut
        // when that text sorts after its point. With points at periods 10 and 14 the first row
        // covers 10..13; other types harvest in one period.
        if (CurrentCrop.KulturTyp == 1) {
            if (t < rows) {
                const QString &next = CurrentBatchRows[t + 1].TmSTPkt;
                b = PeriodTextToIndex(next) - (Trimmed(next) != Trimmed(point) ? 1 : 0);
            } else {
                b = Trimmed(point) < Trimmed(CurrentBatch.TmSSlut)
                        ? PeriodTextToIndex(CurrentBatch.TmSSlut)
                        : a;
            }
        }
        for (int m = a; m <= b; ++m) {
            const QStringView period = Trimmed(TimeAxis[m].TmSW);
            // The first price row from the cursor on that is not before
            // the period; the rows are in period order (as the loader reads
            // them), so it is found by halving.
            int i = cursor + 1;
            // A lower-bound search over rows i..prices; since it starts past the last row found, a
            // period finds its row only when no earlier-searched period is later than it.
            for (int end = prices + 1; i < end;) {
                const int mid = i + (end - i) / 2;
                if (Trimmed(PriceRows[mid].TmSPeriod) < period)
                    i = mid + 1;
                else
                    end = mid;
            }
            // The row must have the same trimmed text, and an empty period text never matches.
            if (i <= prices && !period.isEmpty() && Trimmed(PriceRows[i].TmSPeriod) == period) {
                const PriceRowType &price = PriceRows[i];
                // First-class value with Ettor as a percentage: Skord 2, Ettor 80, Pris1 10, k 1
                // and AktAntal 1000 give 2 x 80 x 10 x 1000 / 100 / 1000 = 16; h prices the other
                // 20 % at Pris2.
                const double g =
                    work.Skord * work.Ettor * price.Pris1 * k * work.AktAntal / 100 / 1000;
                const double h =
                    k * (100 - work.Ettor) * work.Skord * price.Pris2 * work.AktAntal / 100 / 1000;
                value += g + h;
                valueFirst += g;
                valueSecond += h;
                if (Fill) {
                    add(S, m, g + h);
                    add(R, m, g);
                }
                priceSum1 += work.Skord * price.Pris1;
                priceSum2 += work.Skord * price.Pris2;
            } else {
                // Only the first missing period is shown, and it is named by its row's time-point
                // text, which for a spanning harvest may not be that period's own.
                if (Report && !missing)
                    ShowInfo(Nr, MsgPrisSaknas + point + QStringLiteral("! "));
                missing = true;
                if (MissingPeriods)
                    MissingPeriods->push_back(m);
            }
            // The cursor moves on even when no row matched.
            cursor = std::max(0, i - 1);
            // Shares and quantities include periods without a price.
            shares += work.Skord;
            quantityFirst += work.Skord * work.Ettor * work.AktAntal / 100 / 1000;
            quantitySecond += (100 - work.Ettor) * work.Skord * work.AktAntal / 100 / 1000;
            if (Fill) {
                add(Q, m, work.Skord * work.AktAntal / 1000);
                add(P, m, work.Skord * work.Ettor * work.AktAntal / 100 / 1000);
            }
        }
    }

    if (MissingPeriods) {
        std::sort(MissingPeriods->begin(), MissingPeriods->end());
        MissingPeriods->erase(std::unique(MissingPeriods->begin(), MissingPeriods->end()),
                              MissingPeriods->end());
    }

    double result = 0;
    // With no harvest share the result and all three outputs stay 0.
    if (shares > 0) {
        result = value / shares;
        const int type = CurrentCrop.KulturTyp;
        const int factor = type >= 1 && type <= 8 ? TypeQuantityFactor[type] : 1;
        // f scales the per-share series to the batch; only slots 0..min(Last - First, 320) are
        // scaled.
        const double f = CurrentBatch.Utfall * Quantity * factor / shares;
        if (Fill)
            for (AxisSeries *series : {&S, &R, &Q, &P})
                for (int i = 0; i <= std::min(Last - First, AxisSeries::high()); ++i)
                    (*series)[i] *= f;
        // Without first-class quantity PriceFirst falls back to priceSum1 over the second-class
        // quantity, and PriceSecond the other way round.
        PriceFirst =
            quantityFirst > 0 ? valueFirst / quantityFirst / k : Ratio(priceSum1, quantitySecond);
        PriceSecond =
            quantitySecond > 0 ? valueSecond / quantitySecond / k : Ratio(priceSum2, quantityFirst);
        // Quantities of 60 and 40 give 60.
        ShareFirst = Ratio(quantityFirst * 100, quantityFirst + quantitySecond);
    }
    // A missing price overrides the result and both prices, but leaves ShareFirst and the filled
    // series as computed.
    if (missing) {
        result = PriceFirst = PriceSecond = 0;
        PricesOK = false;
    }
    return result;
}

void ClearHouseAreaArrays(CalcState &Calc)
{
    // Counted here as in CalcState::Clear.
    ++Calc.AreaTablesCleared;
    ZeroHouses(Calc.HouseUsedArea);
    ZeroHouses(Calc.BatchHouseArea);
    ZeroHouses(Calc.HouseChartArea);
}

void ClearHouseAreaArrays2(CalcState &Calc)
{
    ZeroHouses(Calc.HouseNightTemp);
    ZeroHouses(Calc.HouseDayTemp);
}

void ClearHouseOccupancy(CalcState &Calc)
{
    ZeroHouses(Calc.HouseOccupancy);
    ZeroHouses(Calc.LaneOccupancy);
    ZeroHouses(Calc.HouseOverfill);
    std::fill(Calc.OccupancyVector.begin(), Calc.OccupancyVector.end(), 0.0);
}

void ClearHouseBatchViews(CalcState &Calc)
{
    for (int h = 1; h <= HouseCount(); ++h) {
        // clear keeps each vector's storage, unlike CalcState::Clear, which frees it.
        Calc.HouseBatchViews[h].clear();
    }
}

} // namespace brumeo
