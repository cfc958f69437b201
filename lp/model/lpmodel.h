#pragma once

// What the LP model export takes from the plan: the LP batches with the
// series the gross-margin engine left for them, the area totals, the labour
// available per period, the products with their sales limits and the
// mother-material codes. The collection (lpcollect.h) reads it from the open
// plan; the script writers (lpscript.h, qpscript.h) write it without
// reading the plan again, so that a test can hand them a model of its own.

#include "core/time/codedperiod.h"

#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace brumeo {

// Which planning window writes the model. Both write the same model but
// for two differences: the line-production window also fixes the batches
// that start after the lane's LP window, and it names its batch variables
// in the quadratic script without a leading blank.
enum class LpExportForm { LpPlanning, LineProduction };

// Why the gutters of a line-production batch's spacing rows cannot be
// counted.
enum class LpGutterGap {
    None,
    NoHouse,          // the crop's gutter house is no house of the plan
    NoGutters,        // the gutter house has 0 gutters
    NoPlantsPerGutter // the crop has 0 plants per gutter
};

// A series of a batch over the time axis: Values[k] is the value of
// time-axis index First + k.
struct LpAxisSeries {
    int First = 0;
    std::vector<double> Values;
    double At(int Index) const
    {
        const int k = Index - First;
        return k >= 0 && k < static_cast<int>(Values.size()) ? Values[static_cast<std::size_t>(k)]
                                                             : 0.0;
    }
};

// The bit of LpBatch::AreaTypes that marks a spacing row in effect.
inline constexpr std::uint8_t kSpacingRowBit = 1u;

// One batch whose size the model chooses, in thousands of plants.
struct LpBatch {
    int Rnum = 0;
    int Recnum = 0; // the batch's row
    // The variable is named by the batch's row, not its number: the batches
    // of a number that several batches of the model share (two lanes that
    // number their batches each on its own) are told apart so.
    bool ByRow = false;
    QString HGrupp;   // trimmed house group: with IDK the crop's key
    QString IDK;      // trimmed crop code
    QString IDP;      // trimmed product code
    QString ID;       // trimmed batch identifier
    QString ModerMat; // trimmed mother-material code, empty when none
    int AntalSticklingar = 0;
    double TB = 0;    // gross margin as the engine left it
    double Antal = 0; // current size
    double MarknMin = 0, MarknMax = 0;
    bool Fixed = false;  // kept at Antal by the lock rules
    double BoundMin = 0; // the lower bound: MarknMin, raised by the seasonal rule
    // Values of the batch's entry in the quadratic script.
    double EntryB = 0, EntryC = 0;

    // The series the gross-margin engine left: area and labour hours per
    // 1000 plants, and the quantity for sale.
    LpAxisSeries Area, Labour, Sales;
    // Time-axis indices over which the area and labour rows take the
    // series: from the first batch row to the end of the batch.
    int RowsFirst = 0, RowsLast = 0;
    // Per index RowsFirst..RowsLast: bit t set when area type t (1..5)
    // occurs in the area types of the work row in effect there; bit 0
    // (kSpacingRowBit) set when that row is a spacing row (MomTyp 3).
    std::vector<std::uint8_t> AreaTypes;
    int StartIndex = 0; // time-axis index of TmSStart (0: not on the axis)

    // What the batch earns, as the gross-margin engine left it: its revenue
    // (Intakt), its share to sell (Utfall) and whether a work row harvests
    // at all.
    double Revenue = 0;
    double Utfall = 0;
    bool HasHarvest = true;

    // Line production: the gutters of the batch's spacing rows, where they
    // stand in a model period, cannot be counted (the crop's gutter house
    // and its gutters, the crop's plants per gutter). The batch's area
    // then has no term in those periods' rows.
    LpGutterGap GutterGap = LpGutterGap::None;
    QString GutterHouse; // the crop's gutter house (HusID), trimmed
};

// The batch's variable in the scripts: "OMG" and its Rnum, or, named by
// its row, "OMGR" and its Recnum (as the solution import reads them back).
inline std::string LpVariableName(const LpBatch &B)
{
    return B.ByRow ? "OMGR" + std::to_string(B.Recnum) : "OMG" + std::to_string(B.Rnum);
}

// A product's price row: its period and sales limits.
struct LpPriceRow {
    CodedPeriod TmSPeriod;
    double MinSale = 0, MaxSale = 0;
};

struct LpProduct {
    QString Code; // trimmed
    std::vector<LpPriceRow> Prices;
};

// A mother-material code with the storage time of its product's cuttings.
struct LpMotherCode {
    QString Code;
    int StickLagerTid = 0;
};

// The LP options of the plan header.
struct LpOptions {
    std::array<double, 6> Straffpris{};
    std::array<bool, 10> LPVal{};
    bool Kvadratisk = false;
    bool Forsaljning = false;
    bool Arbete = false;
    bool Linear = true; // the planning model: linear, else circular
    int PlanLength = 0;
};

struct LpModel {
    LpOptions Options;
    LpExportForm ExportForm = LpExportForm::LpPlanning;
    int N = 0;    // model periods
    int Base = 0; // time-axis index of model period 1
    // The plan's periods a year (53 weeks, 12 months, 366 days): the
    // messages name its periods by their kind.
    int PeriodsPerYear = 53;
    // Period text of time-axis index Base + i, i = 0 .. (as far as the axis
    // reaches, at most 2N + 1).
    std::vector<QString> PeriodTexts;
    // Labour available in model period p (index p - 1).
    std::vector<double> LabourAvailable;
    std::array<double, 7> T{}; // area totals: 0 all, 1..5 by type, 6 spill areas
    QString S;                 // area types of the spill areas, "0" among them
    std::vector<LpBatch> Batches;
    std::vector<LpProduct> Products;
    std::vector<LpMotherCode> MotherCodes;

    // The model period (1..N) time-axis index C falls in, the circular
    // model folding a period past the plan length back once; 0 when the
    // model has none for it.
    int ModelPeriodOf(int C) const
    {
        int q = C - Base + 1;
        if (!Options.Linear && q > Options.PlanLength)
            q -= Options.PlanLength;
        return q >= 1 && q <= N ? q : 0;
    }

    // The period text of time-axis index Base + Offset, empty off the axis.
    QString PeriodText(int Offset) const
    {
        return Offset >= 0 && Offset < static_cast<int>(PeriodTexts.size())
                   ? PeriodTexts[static_cast<std::size_t>(Offset)]
                   : QString();
    }
};

} // namespace brumeo
