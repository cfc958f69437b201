#pragma once

// What the development-time planning computes for the lane or house group
// it shows: the products of the lane's batches, their sales per week and
// their sales prognosis per week, the development-time matrix of the
// current crop, and each planning data module's development-time rows of
// one crop held for the batch grids. Kept in the plan's calculation state
// (CalcState::Lane), so it is emptied when a plan opens or closes.

#include <QString>
#include <QHashFunctions>

#include <unordered_map>
#include <vector>

namespace brumeo {

// One product's quantity per sales week. Week 0 takes what ends before the
// first Sunday on or after the plan's first day; week k >= 1 the seven days
// from that Sunday + 7 (k - 1). Weeks grows to the last week written.
struct WeeklySalesRow {
    QString Code; // product code, at most 8 characters
    std::vector<double> Weeks;

    // The value of week k; 0 for a week nothing was written to.
    double Week(int k) const
    {
        return k >= 0 && k < static_cast<int>(Weeks.size()) ? Weeks[static_cast<size_t>(k)] : 0.0;
    }
    void Add(int k, double value);
};

// One harvest week of the development-time matrix (slot names as in the
// LP set-up diagram and the development-time grid).
struct UtvMatRow {
    QString TmSTPkt; // harvest week text "YYYY-WW"
    double SkordeDag = 0;
    double HarvestWeek = 0;
    double UtvTid = 0;
    double StartVecka = 0;
    double TidIGro = 0;
    double UtstVecka = 0;
    double UtvInnanRannor = 0;
    double TidIBK = 0;
    double PlantVecka = 0;
    double TidIRannor = 0;
    double SeasonDensity = 0;
    double SeasonFactor = 0;
    double SeasonLowBound = 0;
    double GutterTrays = 0;
    double TraysNeeded = 0;
};

// The development-time rows of the crops whose batches were shown, each
// from the plan start's week in week order, as the batch calculated fields
// search them: read at most once per crop until the cache is cleared.
struct DevTimeCacheRow {
    QString Week; // "YYYY-WW"
    int UtvTid = 0;
    int UtvInnanRannor = 0;
};
struct DevTimeCache {
    // Rows by crop key (HGrupp, a tab, IDK).
    std::unordered_map<QString, std::vector<DevTimeCacheRow>> Crops;
    // The crop searched last and the row found last in it (0-based).
    QString Current;
    int Cursor = 0;

    static QString Key(const QString &HGrupp, const QString &IDK)
    {
        return HGrupp.trimmed() + QLatin1Char('\t') + IDK.trimmed();
    }
    bool Holds(const QString &Key) const { return Crops.count(Key) != 0; }
    void Clear() { *this = DevTimeCache{}; }
};

struct LaneResults {
    // Distinct product codes of the lane's batches, in code order.
    std::vector<QString> LaneProducts;
    // Row i belongs to LaneProducts[i].
    std::vector<WeeklySalesRow> WeeklySales;
    std::vector<WeeklySalesRow> WeeklySalesProg;
    // Rows of the last matrix run, one per harvest week.
    std::vector<UtvMatRow> UtvMat;
    // The development-time rows held by the line-production and by the LP
    // planning data module.
    DevTimeCache MarvoCache;
    DevTimeCache LpCache;

    // The row of product Code in a weekly table; nullptr when none.
    static const WeeklySalesRow *RowOf(const std::vector<WeeklySalesRow> &Table,
                                       const QString &Code);
    void Clear() { *this = LaneResults{}; }
};

} // namespace brumeo
