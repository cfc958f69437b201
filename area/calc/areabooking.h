#pragma once

// The steps every area booking of a batch shares: the lane calculation, the
// crop-form calculation and the gross-margin engine walk a batch's rows
// period by period with these, and differ only in what a house holds
// (gutters, trays or square metres) and where the booking goes.
//
// Period indices are slots of the time axis (1..TimeAxisCount(), 0 = not on
// the axis); a booking column is relative to the plan start.

#include "core/model/planmodel.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>

namespace brumeo {

// ---- Plants alive per work row ------------------------------------------------

// How many of 1000 started plants are alive at each work row (AktAntal),
// by crop type:
//   1     the losses (Svinn, %) of each row taken forward from 1000;
//   2..7  1000 at every row;
//   8     backward from 1000 at the last row (the harvest), and the last row
//         raised by its own loss when it both loses and harvests;
//   else  nothing changes.
// StartAnt becomes 1 for types 1..7 and AktAntal(1) / AktAntal(N) rounded
// half to even for type 8; it is left alone otherwise. Going backward
// (type 8) through a row that loses 100 % or more gives 0 instead of a
// division by zero.
void CalcAntIHus(std::uint8_t KulturTyp, std::span<WorkRowType> Rows, double &StartAnt);

// ---- Stages and house slots ---------------------------------------------------

// 4 when TmSDel3 is set, else 3 when TmSDel2 is, else 2 when TmSDel1 is,
// else 1 (blank texts are not set).
int CountSpacingStages(const QString &Del1, const QString &Del2, const QString &Del3);

// Time-axis indices of the move points TmSDel1..TmSDel3 of a batch, taken
// once per batch.
struct MovePointIndices {
    std::array<int, 3> Index{};
    int Stages = 1;
};
MovePointIndices MovePointsOf(const QString &Del1, const QString &Del2, const QString &Del3);

// The stage (1..Stages) period p lies in: a move point counts as reached
// when p is at or after its index, and a move point off the axis (index 0)
// is always reached.
int StageOfPeriod(int p, const MovePointIndices &Del);

// First and last house-choice slot a stage pours into.
struct SlotRange {
    int First = 0;
    int Last = 9;
};
// The lane calculation: the first slot by stage, always up to slot 9.
//   1 stage: 0; 2: 0, 4; 3: 0, 2, 4; 4: 0, 2, 3, 5.
SlotRange LaneStageSlots(int Stages, int Stage);
// The crop-form calculation: each stage keeps to its own slots.
//   1 stage: 0..9; 2: 0..3, 4..9; 3: 0..1, 2..3, 4..9;
//   4: 0..1, 2..2, 3..4, 5..9.
SlotRange CropFormStageSlots(int Stages, int Stage);

// ---- Periods of the rows --------------------------------------------------------

// The periods one work row books: First..Last (nothing when Last is 0 or
// below First). A row whose successor has the same time point is
// zero-length: it spans that one period but books no area.
struct RowSpan {
    int First = 0;
    int Last = 0;
    bool ZeroLength = false;

    bool Books() const { return Last > 0 && Last >= First; }
    int Length() const { return Books() ? Last - First + 1 : 0; }
};

// Spans of rows 1..Count from their time-axis indices RowIndex[1..Count]
// (all on the axis): a row runs to the period before the next row's time
// point; the last row runs to EndIndex (the index of TmSSlut) when TmSSlut
// lies after its time point (EndAfterLastRow), else it has one period.
// Spans[r] is filled for r = 1..Count.
void RowSpans(int Count, const int *RowIndex, bool EndAfterLastRow, int EndIndex, RowSpan *Spans);

// Booking column of period p: in the circular planning model (Linear
// false) a period PlanLength or more periods after the plan start is booked
// PlanLength periods earlier, once; the column is that period less
// PlanStartIndex.
int BookingColumn(int p, int PlanStartIndex, bool Linear, int PlanLength);

// ---- Yield and area ---------------------------------------------------------------

// The batch's yield sum (OmgRelAvk): the harvest (Skord) of every row,
// counted once per period of the row's span for crop type 1 and once per
// row for the other types.
double YieldSum(std::uint8_t KulturTyp, std::span<const WorkRowType> Rows, const RowSpan *Spans);

// The harvest progress of a batch while its rows are walked: the running
// sum, the sum before the current row and after it.
struct YieldProgress {
    double Sum = 0;
    double Before = 0;
    double After = 0;

    // A row's harvest is taken at each of its periods for crop type 1, at
    // its first period for the other types.
    void Step(double Skord, bool ZeroLength)
    {
        if (!ZeroLength)
            Before = After;
        Sum += Skord;
        if (!ZeroLength)
            After = Sum;
    }
};

// Area per 1000 started plants of one row at one period, by crop type,
// before the area reduction:
//   1, 8  AktAntal x F / Yta (0 when Yta <= 0);
//   5, 7  1000 / Yta (0 when Yta <= 0);
//   4     10000 while the batch is in place (InPlace), else 0;
//   2, 3, 6  1000 while in place, else 0;
//   else  0.
// Line production's spacing rows of types 1 and 8 are the callers' own.
double AreaPer1000(std::uint8_t KulturTyp, const WorkRowType &Row, double F, bool InPlace);

// Area (m2) per 1000 started plants of a line-production spacing row in the
// crop's gutter house Lane: the row's plants (AktAntal x F) at the house's
// planting density, its gutters times the crop's plants per gutter over its
// net area. 0 when that density is none (no gutters, no net area or no
// plants per gutter): the row then takes no area, as a row without plants
// per m2 takes none in AreaPer1000.
double GutterSpacingArea(const HouseType &Lane, double HalPerRanna, double AktAntal, double F);

// The area shrinks with the share of the yield harvested before the row
// when the crop says so (ArealMinskn) and the batch has a yield.
inline double ReducedArea(double Area, bool ArealMinskn, double OmgRelAvk, double Before)
{
    if (!ArealMinskn || OmgRelAvk <= 0)
        return Area;
    return (OmgRelAvk - Before) * Area / OmgRelAvk;
}

// The factor of crop type 8: 100 / Utfall (1 when the batch has no yield
// percentage), 1 for every other type.
double YieldFactor(std::uint8_t KulturTyp, double Utfall);

// Whether period p books area for the crop type: types 1, 7 and 8 at every
// period of their rows, the others only between the batch's start and end
// index (inclusive).
inline bool BooksOutsideStartEnd(std::uint8_t KulturTyp)
{
    return KulturTyp == 1 || KulturTyp == 7 || KulturTyp == 8;
}

} // namespace brumeo
