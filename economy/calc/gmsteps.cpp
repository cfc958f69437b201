/*
 * Shared helpers of the gross-margin engine: row counters clamped to the row tables, the summed
 * period cost of a result block, day distances between period texts, per-period labour and heat
 * totals kept in double precision, and the lighting-table lookup. Only AxisTotals keeps state, its
 * running sums, which Clear sizes to the axis and Add extends batch by batch, so Clear must come
 * before the first Add.
 */
#include "economy/calc/gmsteps.h"

#include "core/planfile/planheader.h"
#include "core/time/period.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"

#include <algorithm>
#include <cmath>

namespace brumeo {

int WorkRowCount()
{
    // A negative or overlarge counter is clamped into 0..MaxRowNumber, so loops over 1..count stay
    // inside the tables.
    return std::clamp<int>(Gnd.GN[kGNWorkRows].N, 0, MaxRowNumber);
}

int BatchRowCount()
{
    return std::clamp<int>(Gnd.GN[kGNBatchRows].N, 0, MaxRowNumber);
}

double PeriodCost(const GMResultType &G, int k)
{
    return G.SerArbKost[k] + G.SerMaskinKost[k] + G.SerBelysKost[k] + G.SerCO2Kost[k]
           + G.SerCO2ProcKost[k] + G.SerBransleKost[k] + G.SerBioBekKost[k] + G.SerKemikalKost[k]
           + G.SerGodselKost[k] + G.SerRetardKost[k] + G.SerEtikettKost[k] + G.SerEmbKost[k]
           + G.SerPasKost[k] + G.SerFraktKost[k] + G.SerDivforsKost[k] + G.SerOmgforsKost[k]
           + G.SerForsKost[k];
}

int DaysBetween(const QString &From, const QString &To)
{
    const int a = ParsePeriodText(From), b = ParsePeriodText(To);
    // A text that does not parse gives 0, not a partial distance.
    if (a == 0 || b == 0)
        return 0;
    // Counted between the periods' first days, so a weekly plan's eight
    // weeks are 56 days, as in a day plan.
    return std::abs(Period::OfPlanCode(b).FirstDay().Number()
                    - Period::OfPlanCode(a).FirstDay().Number());
}

void AxisTotals::Clear()
{
    for (int p = 1; p <= TimeAxisCount(); ++p)
        TimeAxis[p].Arbete = TimeAxis[p].ArbKost = TimeAxis[p].Bransle = 0;
    // Index 0 is unused; slots 1..count each get three zeroed sums: hours, labour cost and heat.
    sums_.assign(static_cast<std::size_t>(TimeAxisCount()) + 1, {});
}

void AxisTotals::Add(const GMResultType &G, double Antal)
{
    // k runs over the batch's series until the series or the batch's last period ends, whichever
    // comes first; p is the axis slot of k.
    for (int k = 0; k <= G.LastIdx - G.FirstIdx && k <= GMSeries::high(); ++k) {
        const int p = G.FirstIdx + k;
        // Periods off the axis, or any period before Clear has sized the sums, are skipped.
        if (p < 1 || p >= static_cast<int>(sums_.size()))
            continue;
        std::array<double, 3> &sum = sums_[static_cast<std::size_t>(p)];
        TimeAxisType &t = TimeAxis[p];
        if (G.SerArbete[k] > 0) {
            sum[0] += Antal * G.SerArbete[k];
            sum[1] += Antal * G.SerArbKost[k];
            // The axis field is overwritten with the running double sum rather than incremented,
            // so single-precision rounding does not pile up.
            t.Arbete = static_cast<float>(sum[0]);
            t.ArbKost = static_cast<float>(sum[1]);
        }
        if (G.SerBransle[k] > 0) {
            sum[2] += Antal * G.SerBransle[k];
            t.Bransle = static_cast<float>(sum[2]);
        }
    }
}

int LightingRowOfWeek(const KltType &Crop, int w)
{
    const auto &rows = Crop.Belysning;
    for (int i = 1; i <= MaxLightingRows; ++i) {
        // An empty first row gives 0; a zero start week ends the table and returns the row before
        // it.
        if (rows[i].vecka == 0)
            return i - 1;
        if (i == MaxLightingRows || rows[i + 1].vecka == 0)
            return i;
        const int from = rows[i].vecka, to = rows[i + 1].vecka;
        if (from <= w && w < to)
            return i;
        // A row followed by an earlier start week wraps the year: with rows starting at weeks 10
        // and 40, weeks 50 and 5 both reach row 2, the last.
        if (from > to && (w >= from || w < to))
            return i;
    }
    return 0;
}

} // namespace brumeo
