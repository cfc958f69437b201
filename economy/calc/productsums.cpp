/*
 * Sums a product's planned harvest and labour per time-axis slot, one batch at a time, each batch
 * read into CurrentBatch, CurrentCrop and their row tables beforehand. AddCurrentBatch first
 * spreads the batch's sales quantities into first and second quality, finished cultivation and
 * sales, then spreads its work rows into tending, harvest and once-only work by kind. At hands out
 * a slot's sums and widens the First..Last range that a writer later scans, so untouched slots
 * stay outside it.
 */
#include "economy/calc/productsums.h"

#include "core/model/croptypes.h"
#include "core/model/planmodel.h"
#include "core/time/periods.h"
#include "economy/calc/gmsteps.h"

#include <algorithm>

namespace brumeo {

bool PeriodSums::AnyPlanned() const
{
    // Only positive values count; the sales columns PlanSlutOdl and PlanSalj are not looked at.
    for (const double v :
         {PlanKval1, PlanKval2, SkordeArb, PassArb, StartArb, KrukArb, GlesArb, ToppArb, AnnatArb})
        if (v > 0)
            return true;
    return false;
}

// Slot 0 is unused and a negative count leaves only that slot; first_ starts past the last slot,
// so the first slot touched sets it.
ProductSums::ProductSums(int AxisCount, int PlanStartSlot)
    : sums_(static_cast<std::size_t>(std::max(AxisCount, 0)) + 1), p0_(PlanStartSlot),
      first_(static_cast<int>(sums_.size()))
{}

PeriodSums *ProductSums::At(int Slot)
{
    // Slots off the axis give null and leave the range unchanged.
    if (Slot < 1 || Slot >= static_cast<int>(sums_.size()))
        return nullptr;
    first_ = std::min(first_, Slot);
    last_ = std::max(last_, Slot);
    return &sums_[static_cast<std::size_t>(Slot)];
}

void ProductSums::AddCurrentBatch(bool LineProduction)
{
    const OmgType &b = CurrentBatch;
    // Type 8 counts its plants per started plant of the outcome.
    const double f = CurrentCrop.KulturTyp == 8 ? (b.Utfall > 0 ? 100 / b.Utfall : 0) : 1.0;
    AddProduction();
    AddLabour(f, LineProduction);
}

void ProductSums::AddProduction()
{
    const OmgType &b = CurrentBatch;
    const int type = CurrentCrop.KulturTyp;
    // Every period of the batch, however many it spans (a day plan's batch
    // may reach past the 321 periods one sales series holds).
    const BatchSales sales = SalesOfCurrentBatch();
    for (int m = sales.first; m >= 1 && m <= sales.last; ++m) {
        const double t = sales.QuantityAt(m);
        // The single test skips negative, zero and NaN quantities.
        if (!(t > 0))
            continue;
        PeriodSums *s = At(m);
        if (!s)
            continue;
        const double first = sales.QuantityFirstAt(m);
        s->PlanKval1 += first * b.Antal;
        // Whatever of the period's quantity is not first quality counts as second quality.
        s->PlanKval2 += (t - first) * b.Antal;
        s->PlanSlutOdl +=
            (type == 1 || type == 8) && b.Utfall > 0 ? t * b.Antal * 100 / b.Utfall : t * b.Antal;
        s->PlanSalj += t * b.Antal;
    }
}

void ProductSums::AddLabour(double F, bool LineProduction)
{
    const OmgType &b = CurrentBatch;
    const int type = CurrentCrop.KulturTyp;
    const int unit = type >= 1 && type <= 8 ? TypeUnitFactor[static_cast<std::size_t>(type)] : 0;
    const int n = BatchRowCount();
    // Only rows present in both the work table and the batch's row table are walked.
    const int rows = std::min(WorkRowCount(), n);
    for (int r = 1; r <= rows; ++r) {
        const WorkRowType &w = CurrentWorkRows[r];
        const QString point = CurrentBatchRows[r].TmSTPkt.trimmed();
        const int s = PeriodTextToIndex(point);

        // The row's span ends before the next row's point; a row sharing
        // its point with the next one spans that point and tends nothing.
        int e = 0;
        bool shared = false;
        if (r < n) {
            const QString next = CurrentBatchRows[r + 1].TmSTPkt.trimmed();
            shared = next == point;
            // Points at slots 10 and 14 give the span 10..13; equal points give the single slot
            // 10, which books no tending but may still take harvest.
            e = PeriodTextToIndex(next) - (shared ? 0 : 1);
        } else {
            const QString end = CurrentBatch.TmSSlut.trimmed();
            // The last row runs to whichever of its own point and the batch end sorts later as
            // text.
            e = PeriodTextToIndex(std::max(point, end));
        }

        if (e > 0 && e >= s) {
            double t = 0;
            if (!shared) {
                if (type == 1 || type == 8)
                    t = b.Antal * w.Passning * w.AktAntal * F / 1000;
                else if (type >= 2 && type <= 7)
                    t = b.Antal * w.Passning;
                // Field and nursery crops plan routine work instead of tending.
                if (type == 2 || type == 3)
                    t = (w.RutArb1 + w.RutArb2 + w.RutArb3) * b.Antal;
                else if (type == 5)
                    t = b.Antal * w.RutArb1;
            }
            double h = 0;
            // Harvest is booked only when all four factors are positive.
            if (w.Skord > 0 && w.SkPrest > 0 && b.RelAvk > 0 && unit > 0) {
                const double divisor = unit * w.SkPrest * b.RelAvk;
                h = type == 5 ? b.Antal * 100000 * w.Skord / divisor
                              : b.Antal * b.Utfall * 1000 * w.Skord / divisor;
            }
            for (int q = s; q <= e; ++q) {
                // Type 1 is harvested over the whole span, the others once.
                const double harvest = type == 1 || q == s ? h : 0;
                if (!(t > 0) && !(harvest > 0))
                    continue;
                if (PeriodSums *sum = At(q)) {
                    sum->PassArb += t;
                    sum->SkordeArb += harvest;
                }
            }
        }

        const double once = w.Timmar * b.Antal;
        // Once-only work is booked at the row's own point, and only from the plan start slot on.
        if (s >= p0_ && once > 0) {
            PeriodSums *sum = At(s);
            if (!sum)
                continue;
            switch (w.MomTyp) {
            case 1:
                sum->StartArb += once;
                break;
            // Kinds 2 and 3 swap their columns between line production and the general edition.
            case 2:
                (LineProduction ? sum->KrukArb : sum->GlesArb) += once;
                break;
            case 3:
                (LineProduction ? sum->GlesArb : sum->KrukArb) += once;
                break;
            case 4:
                sum->ToppArb += once;
                break;
            default:
                sum->AnnatArb += once;
                break;
            }
        }
    }
}

} // namespace brumeo
