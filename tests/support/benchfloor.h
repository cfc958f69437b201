#pragma once

// Pieces of the benchmarks that print each figure beside its floor (the
// same database work done with the plain sqlite3 API).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace brumeo::test {

// Steps stmt to its end reading every column of every row by its type, and
// resets it; the sum keeps the reads from being left out.
inline std::int64_t StepAll(sqlite3_stmt *stmt)
{
    std::int64_t sum = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                sum += sqlite3_column_int64(stmt, c);
                break;
            case SQLITE_FLOAT:
                sum += static_cast<std::int64_t>(sqlite3_column_double(stmt, c));
                break;
            case SQLITE_TEXT:
                sum += reinterpret_cast<const char *>(sqlite3_column_text(stmt, c))[0];
                sum += sqlite3_column_bytes(stmt, c);
                break;
            case SQLITE_BLOB:
                sum += sqlite3_column_bytes(stmt, c);
                break;
            default:
                break;
            }
        }
    }
    sqlite3_reset(stmt);
    return sum;
}

// The result columns of a batch that a gross-margin run writes.
inline constexpr const char *kResultColumns[] = {
    "TB",           "NettoTB",     "BruttoTB",      "ArbetsSumma",  "RelAvk",      "Intakt",
    "IntaktExt",    "NoSoldInPer", "Pris1",         "Pris2",        "Proc1",       "Arbete",
    "BransleKost",  "BelysKost",   "BelysnKWh",     "BransleSumma", "CO2Kost",     "MaskinKost",
    "ArealSummaN",  "ArealSummaB", "ArealSummaPer", "IngLager",     "UtgLager",    "KrukKost",
    "JordKost",     "GodselKost",  "KemikalKost",   "RetardKost",   "BioBekKost",  "UppbindKost",
    "AnnatMatKost", "EtikettKost", "EmbKost",       "PasKost",      "FraktKost",   "ForsKost",
    "DivforsKost",  "DrKapKost",   "PlantKost",     "RoyaltyKost",  "OmgSpecKost", "NoSoldTotalt",
    "ResR3",        "StartAnt",    "UtvTid",        "BkTid"};

// The plain form of a pass over batches: each batch's row and its rows read
// by their keys and, with Write, its result columns written by its Recnum
// as a gross-margin run stores them (other values on each pass, so that
// every row changes). The caller holds the transaction.
class RawBatchPass {
public:
    RawBatchPass(sqlite3 *db, std::vector<int> Recnums) : recnums_(std::move(Recnums))
    {
        std::string update = "UPDATE Omg SET ";
        for (const char *column : kResultColumns)
            update += std::string(column) + " = ?, ";
        update.resize(update.size() - 2);
        update += " WHERE Recnum = ?";
        const char *sql[] = {
            "SELECT * FROM Omg WHERE Recnum = ?",
            "SELECT * FROM OmgRad WHERE OmgRnum = ? ORDER BY OmgRnum, HGrupp, IDK, RadNr",
            update.c_str()};
        for (int i = 0; i < 3; ++i)
            sqlite3_prepare_v2(db, sql[i], -1, &stmts_[i], nullptr);
    }
    ~RawBatchPass()
    {
        for (sqlite3_stmt *stmt : stmts_)
            sqlite3_finalize(stmt);
    }
    RawBatchPass(const RawBatchPass &) = delete;
    RawBatchPass &operator=(const RawBatchPass &) = delete;

    std::int64_t Run(bool Write)
    {
        constexpr int columns = int(std::size(kResultColumns));
        std::int64_t sum = 0;
        for (const int recnum : recnums_) {
            for (int i = 0; i < 2; ++i) {
                sqlite3_bind_int(stmts_[i], 1, recnum);
                sum += StepAll(stmts_[i]);
            }
            if (!Write)
                continue;
            value_ += 1;
            for (int c = 1; c <= columns; ++c)
                sqlite3_bind_double(stmts_[2], c, value_);
            sqlite3_bind_int(stmts_[2], columns + 1, recnum);
            sqlite3_step(stmts_[2]);
            sqlite3_reset(stmts_[2]);
        }
        return sum;
    }

private:
    std::vector<int> recnums_;
    sqlite3_stmt *stmts_[3] = {};
    double value_ = 0;
};

// The Recnum of every batch of the plan, read raw.
inline std::vector<int> RawOmgRecnums(sqlite3 *db)
{
    std::vector<int> recnums;
    sqlite3_stmt *select = nullptr;
    sqlite3_prepare_v2(db, "SELECT Recnum FROM Omg", -1, &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW)
        recnums.push_back(sqlite3_column_int(select, 0));
    sqlite3_finalize(select);
    return recnums;
}

// Every budget row (LikvBud) written by one prepared update, other values
// on each pass, as the budget stores its amounts. The caller holds the
// transaction.
class RawBudgetRows {
public:
    explicit RawBudgetRows(sqlite3 *db)
    {
        sqlite3_prepare_v2(db,
                           "UPDATE LikvBud SET Fakt = ?, Bet = ? WHERE TmSMonth = ? AND Konto = ?",
                           -1, &update_, nullptr);
        sqlite3_stmt *select = nullptr;
        sqlite3_prepare_v2(db, "SELECT TmSMonth, Konto FROM LikvBud", -1, &select, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW)
            rows_.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(select, 0)),
                               reinterpret_cast<const char *>(sqlite3_column_text(select, 1)));
        sqlite3_finalize(select);
    }
    ~RawBudgetRows() { sqlite3_finalize(update_); }
    RawBudgetRows(const RawBudgetRows &) = delete;
    RawBudgetRows &operator=(const RawBudgetRows &) = delete;

    void Run()
    {
        for (const auto &[month, konto] : rows_) {
            sqlite3_bind_double(update_, 1, value_);
            sqlite3_bind_double(update_, 2, value_ += 1);
            sqlite3_bind_text(update_, 3, month.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(update_, 4, konto.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(update_);
            sqlite3_reset(update_);
        }
    }
    std::size_t Count() const { return rows_.size(); }

private:
    sqlite3_stmt *update_ = nullptr;
    std::vector<std::pair<std::string, std::string>> rows_;
    double value_ = 1;
};

// The console's report, keeping each benchmark's time per iteration (in
// the unit it was set to) by its name for a table at the end.
class FloorReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                ms[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> ms;
    // The time of benchmark "BM_" + Name, -1 when it did not run.
    double Time(const std::string &Name) const
    {
        const auto t = ms.find("BM_" + Name);
        return t == ms.end() ? -1.0 : t->second;
    }
};

} // namespace brumeo::test
