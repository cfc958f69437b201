/*
 * Shared steps for booking a batch's area, with no state of their own: CalcAntIHus fills AktAntal
 * and StartAnt, MovePointsOf and RowSpans turn time points into axis indices and spans, and
 * StageOfPeriod, the slot tables, BookingColumn and the yield and area factors read those while a
 * caller walks the batch period by period.
 */
#include "area/calc/areabooking.h"

#include "core/time/periods.h"

#include <cmath>

namespace brumeo {

namespace {

// x raised by a loss of Svinn %: the number that leaves x after the loss.
double BeforeLoss(double x, double Svinn)
{
    // With Svinn 20, x = 1000 gives 1000 * 100 / 80 = 1250; a loss of 100 or more gives 0 instead
    // of dividing by zero or by a negative number.
    return Svinn < 100 ? x * 100 / (100 - Svinn) : 0.0;
}

bool IsSet(const QString &Text)
{
    return !Text.trimmed().isEmpty();
}

} // namespace

void CalcAntIHus(std::uint8_t KulturTyp, std::span<WorkRowType> Rows, double &StartAnt)
{
    const int n = static_cast<int>(Rows.size());
    if (KulturTyp == 1) {
        double alive = 1000;
        for (WorkRowType &row : Rows) {
            // Each row's loss applies to what the row before left: Svinn 10 then 20 gives 900,
            // then 720.
            alive = (100 - row.Svinn) * alive / 100;
            row.AktAntal = alive;
        }
        StartAnt = 1.0;
    } else if (KulturTyp >= 2 && KulturTyp <= 7) {
        for (WorkRowType &row : Rows)
            row.AktAntal = 1000;
        StartAnt = 1.0;
    } else if (KulturTyp == 8 && n > 0) {
        Rows[n - 1].AktAntal = 1000;
        // Going backward, row i-1 holds what row i needs before row i's own loss, so the first
        // row's Svinn is never used here.
        for (int i = n - 1; i >= 1; --i)
            Rows[i - 1].AktAntal = BeforeLoss(Rows[i].AktAntal, Rows[i].Svinn);
        // The last row is still 1000 here: with two rows and a second-row Svinn of 20, StartAnt =
        // nearbyint(1250 / 1000) = 1 in the default rounding mode.
        StartAnt = std::nearbyint(Rows[0].AktAntal / Rows[n - 1].AktAntal);
        WorkRowType &last = Rows[n - 1];
        // Raised only after StartAnt is taken, so StartAnt does not see it: Svinn 20 turns the
        // last row's 1000 into 1250.
        if (last.Svinn > 0 && last.Skord > 0)
            last.AktAntal = BeforeLoss(last.AktAntal, last.Svinn);
    }
}

int CountSpacingStages(const QString &Del1, const QString &Del2, const QString &Del3)
{
    if (IsSet(Del3))
        return 4;
    if (IsSet(Del2))
        return 3;
    if (IsSet(Del1))
        return 2;
    return 1;
}

MovePointIndices MovePointsOf(const QString &Del1, const QString &Del2, const QString &Del3)
{
    MovePointIndices m;
    m.Stages = CountSpacingStages(Del1, Del2, Del3);
    m.Index = {PeriodTextToIndex(Del1), PeriodTextToIndex(Del2), PeriodTextToIndex(Del3)};
    return m;
}

int StageOfPeriod(int p, const MovePointIndices &Del)
{
    // Stages are tried from the highest down, so the latest move point reached wins: with Stages
    // 3, Index {10, 20, 0} and p = 15, 20 fails, 10 passes, and the result is stage 2.
    for (int stage = Del.Stages; stage >= 2; --stage)
        if (p >= Del.Index[static_cast<size_t>(stage - 2)])
            return stage;
    return 1;
}

SlotRange LaneStageSlots(int Stages, int Stage)
{
    static constexpr int kFirst[5][4] = {
        {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 4, 0, 0}, {0, 2, 4, 0}, {0, 2, 3, 5}};
    // Out of range gives a default SlotRange, which is 0..9.
    if (Stages < 1 || Stages > 4 || Stage < 1 || Stage > Stages)
        return {};
    return {kFirst[Stages][Stage - 1], 9};
}

SlotRange CropFormStageSlots(int Stages, int Stage)
{
    static constexpr SlotRange kSlots[5][4] = {
        {}, {{0, 9}}, {{0, 3}, {4, 9}}, {{0, 1}, {2, 3}, {4, 9}}, {{0, 1}, {2, 2}, {3, 4}, {5, 9}}};
    if (Stages < 1 || Stages > 4 || Stage < 1 || Stage > Stages)
        return {};
    return kSlots[Stages][Stage - 1];
}

void RowSpans(int Count, const int *RowIndex, bool EndAfterLastRow, int EndIndex, RowSpan *Spans)
{
    for (int r = 1; r <= Count; ++r) {
        RowSpan &s = Spans[r];
        s.First = RowIndex[r];
        s.ZeroLength = false;
        if (r < Count) {
            // Rows at 5, 8, 8: row 1 spans 5..7, row 2 is zero-length at 8..8, and row 3 runs from
            // 8 to EndIndex, or only 8.
            const int next = RowIndex[r + 1];
            s.ZeroLength = next == s.First;
            s.Last = s.ZeroLength ? next : next - 1;
        } else {
            s.Last = EndAfterLastRow ? EndIndex : s.First;
        }
    }
}

int BookingColumn(int p, int PlanStartIndex, bool Linear, int PlanLength)
{
    int q = p;
    // With PlanStartIndex 10, PlanLength 52 and p = 65, 55 > 51 in the circular model, so q = 13
    // and the column is 3; linear, it stays 55.
    if (!Linear && p - PlanStartIndex > PlanLength - 1)
        q = p - PlanLength;
    return q - PlanStartIndex;
}

double YieldSum(std::uint8_t KulturTyp, std::span<const WorkRowType> Rows, const RowSpan *Spans)
{
    double sum = 0;
    for (size_t i = 0; i < Rows.size(); ++i) {
        const double skord = Rows[i].Skord;
        // Spans is 1-based, so the row at 0-based position i takes Spans[i + 1].
        sum += KulturTyp == 1 ? skord * Spans[i + 1].Length() : skord;
    }
    return sum;
}

double GutterSpacingArea(const HouseType &Lane, double HalPerRanna, double AktAntal, double F)
{
    // RannAnt 10, HalPerRanna 20 and YtaN 50 give 4 plants per m2, so AktAntal 1000 with F 1 needs
    // 250 m2.
    const double plantsPerArea = Lane.YtaN > 0 ? Lane.RannAnt * HalPerRanna / Lane.YtaN : 0.0;
    return plantsPerArea > 0 ? AktAntal * F / plantsPerArea : 0.0;
}

double AreaPer1000(std::uint8_t KulturTyp, const WorkRowType &Row, double F, bool InPlace)
{
    switch (KulturTyp) {
    case 1:
    case 8:
        return Row.Yta > 0 ? Row.AktAntal * F / Row.Yta : 0.0;
    case 5:
    case 7:
        return Row.Yta > 0 ? 1000 / Row.Yta : 0.0;
    case 4:
        return InPlace ? 10000.0 : 0.0;
    case 2:
    case 3:
    case 6:
        return InPlace ? 1000.0 : 0.0;
    default:
        return 0.0;
    }
}

double YieldFactor(std::uint8_t KulturTyp, double Utfall)
{
    return KulturTyp == 8 && Utfall > 0 ? 100 / Utfall : 1.0;
}

} // namespace brumeo
