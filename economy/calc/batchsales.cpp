/*
 * Lays the batch in memory over the time axis. BatchSpanOfCurrent finds the slots it takes from
 * its rows and its start and end. SalesOfCurrentBatch runs the gross-margin engine's sales step
 * over that span window by window and copies each window into vectors indexed from the span's
 * first slot, which the getters read through At.
 */
#include "economy/calc/batchsales.h"

#include "core/model/calchelpers.h"
#include "core/model/planmodel.h"
#include "core/time/periods.h"
#include "economy/calc/gmsteps.h"

#include <algorithm>

namespace brumeo {

BatchSpan BatchSpanOfCurrent()
{
    BatchSpan span;
    const int n = BatchRowCount();
    if (n < 1)
        return span;
    // The first row sets the start, and the batch's own start moves it earlier only when that
    // start is on the axis (not 0) and lies before it.
    span.first = PeriodTextToIndex(CurrentBatchRows[1].TmSTPkt);
    const int s = PeriodTextToIndex(CurrentBatch.TmSStart);
    if (s != 0 && s < span.first)
        span.first = s;
    int r = n;
    // Trailing rows off the axis (index 0) are skipped, stopping at row 1, so last can still be 0
    // before the batch's end, if on the axis and later, raises it.
    while (r > 1 && PeriodTextToIndex(CurrentBatchRows[r].TmSTPkt) == 0)
        --r;
    span.last = PeriodTextToIndex(CurrentBatchRows[r].TmSTPkt);
    const int e = PeriodTextToIndex(CurrentBatch.TmSSlut);
    if (e != 0 && e > span.last)
        span.last = e;
    return span;
}

namespace {

double At(const std::vector<double> &Series, int First, int m)
{
    // k is m's offset from the span's first slot; First 0 marks an empty result, so every slot
    // then reads 0.
    const int k = m - First;
    return First > 0 && k >= 0 && k < int(Series.size()) ? Series[std::size_t(k)] : 0;
}

} // namespace

double BatchSales::QuantityAt(int m) const
{
    return At(quantity, first, m);
}

double BatchSales::QuantityFirstAt(int m) const
{
    return At(quantityFirst, first, m);
}

double BatchSales::ValueAt(int m) const
{
    return At(value, first, m);
}

BatchSales SalesOfCurrentBatch()
{
    BatchSales s;
    const BatchSpan span = BatchSpanOfCurrent();
    if (span.first < 1 || span.last < span.first)
        return s;
    s.first = span.first;
    s.last = span.last;
    const OmgType &b = CurrentBatch;
    // Crop type 8 hands SalesValueOverAxis a factor of 100/Utfall, so an Utfall of 80 gives 1.25
    // and an Utfall of 0 or below gives 0; other types pass 1.
    const double factor = CurrentCrop.KulturTyp == 8 ? (b.Utfall > 0 ? 100 / b.Utfall : 0.0) : 1.0;
    // The series of one run hold 321 periods from its first: a longer batch
    // is filled window by window, each run scaling its window as the whole
    // batch (the scale is the batch's, whatever window is filled).
    const std::size_t periods = std::size_t(s.last - s.first + 1);
    s.quantity.assign(periods, 0.0);
    s.quantityFirst.assign(periods, 0.0);
    s.value.assign(periods, 0.0);
    constexpr int kWindow = AxisSeries::high() + 1;
    // With a window of 321, a span 10..700 runs as 10..330, 331..651 and 652..700; each window's
    // series start at index 0 for slot from.
    for (int from = s.first; from <= s.last; from += kWindow) {
        const int to = std::min(from + kWindow - 1, s.last);
        double priceFirst = 0, priceSecond = 0, shareFirst = 0;
        bool hasHarvest = false;
        bool pricesOK = true;
        AxisSeries value{}, valueFirst{}, quantity{}, quantityFirst{};
        SalesValueOverAxis(18, false, true, priceFirst, priceSecond, shareFirst, factor, pricesOK,
                           hasHarvest, value, valueFirst, quantity, quantityFirst, from, to);
        // pricesOK stays true only if every window found its prices.
        s.pricesOK = s.pricesOK && pricesOK;
        for (int m = from; m <= to; ++m) {
            s.quantity[std::size_t(m - s.first)] = quantity[m - from];
            s.quantityFirst[std::size_t(m - s.first)] = quantityFirst[m - from];
            s.value[std::size_t(m - s.first)] = value[m - from];
        }
    }
    return s;
}

} // namespace brumeo
