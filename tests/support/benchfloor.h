#pragma once

// Pieces of the benchmarks that print each figure beside its floor (the
// same database work done with the plain sqlite3 API).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace brumeo::test {

// The sum of every column of the current row, each read by its type.
inline std::int64_t SumRow(sqlite3_stmt *stmt)
{
    std::int64_t sum = 0;
    const int columns = sqlite3_column_count(stmt);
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
    return sum;
}

// Steps stmt to its end reading every column of every row by its type, and
// resets it; the sum keeps the reads from being left out.
inline std::int64_t StepAll(sqlite3_stmt *stmt)
{
    std::int64_t sum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        sum += SumRow(stmt);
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
// by their keys, its crop (the crop's row, work rows and lighting rows) and
// its product's prices read by theirs, each crop and product once a pass
// (batches share them, and a plain reader keeps what it has read), and,
// with Write, its result columns written by its Recnum as a gross-margin
// run stores them (other values on each pass, so that every row changes).
// The caller holds the transaction.
class RawBatchPass {
public:
    RawBatchPass(sqlite3 *db, std::vector<int> Recnums) : recnums_(std::move(Recnums))
    {
        std::string update = "UPDATE Omg SET ";
        for (const char *column : kResultColumns)
            update += std::string(column) + " = ?, ";
        update.resize(update.size() - 2);
        update += " WHERE Recnum = ?";
        const char *sql[kStatements] = {
            "SELECT * FROM Omg WHERE Recnum = ?",
            "SELECT * FROM OmgRad WHERE OmgRnum = ? ORDER BY OmgRnum, HGrupp, IDK, RadNr",
            "SELECT * FROM Klt WHERE HGrupp = ? AND IDK = ?",
            "SELECT * FROM ArbRad WHERE HGrupp = ? AND IDK = ? ORDER BY HGrupp, IDK, RadNr",
            "SELECT * FROM Belysn WHERE HGrupp = ? AND IDK = ? ORDER BY HGrupp, IDK, Vecka",
            "SELECT * FROM Pris WHERE ProduktKod = ? ORDER BY ProduktKod, TmSPeriod",
            update.c_str()};
        for (int i = 0; i < kStatements; ++i)
            sqlite3_prepare_v2(db, sql[i], -1, &stmts_[i], nullptr);
        for (int c = 0; c < sqlite3_column_count(stmts_[kBatch]); ++c) {
            const std::string name = sqlite3_column_name(stmts_[kBatch], c);
            if (name == "HGrupp")
                group_ = c;
            else if (name == "IDK")
                crop_ = c;
            else if (name == "IDP")
                product_ = c;
        }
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
        std::set<std::pair<std::string, std::string>> cropsRead;
        std::set<std::string> productsRead;
        std::int64_t sum = 0;
        for (const int recnum : recnums_) {
            sqlite3_stmt *batch = stmts_[kBatch];
            sqlite3_bind_int(batch, 1, recnum);
            std::string group, crop, product;
            if (sqlite3_step(batch) == SQLITE_ROW) {
                sum += SumRow(batch);
                group = Text(batch, group_);
                crop = Text(batch, crop_);
                product = Text(batch, product_);
            }
            sqlite3_reset(batch);
            sqlite3_bind_int(stmts_[kRows], 1, recnum);
            sum += StepAll(stmts_[kRows]);
            if (cropsRead.insert({group, crop}).second)
                for (const int s : {kCrop, kWorkRows, kLighting}) {
                    sqlite3_bind_text(stmts_[s], 1, group.c_str(), -1, SQLITE_STATIC);
                    sqlite3_bind_text(stmts_[s], 2, crop.c_str(), -1, SQLITE_STATIC);
                    sum += StepAll(stmts_[s]);
                }
            if (!product.empty() && productsRead.insert(product).second) {
                sqlite3_bind_text(stmts_[kPrices], 1, product.c_str(), -1, SQLITE_STATIC);
                sum += StepAll(stmts_[kPrices]);
            }
            if (!Write)
                continue;
            sqlite3_stmt *update = stmts_[kUpdate];
            value_ += 1;
            for (int c = 1; c <= columns; ++c)
                sqlite3_bind_double(update, c, value_);
            sqlite3_bind_int(update, columns + 1, recnum);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        return sum;
    }

private:
    enum { kBatch, kRows, kCrop, kWorkRows, kLighting, kPrices, kUpdate, kStatements };
    static std::string Text(sqlite3_stmt *stmt, int column)
    {
        const unsigned char *text = column < 0 ? nullptr : sqlite3_column_text(stmt, column);
        return text ? reinterpret_cast<const char *>(text) : std::string();
    }
    std::vector<int> recnums_;
    sqlite3_stmt *stmts_[kStatements] = {};
    int group_ = -1, crop_ = -1, product_ = -1;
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

// The budget's own database work, raw: the chart of accounts and the
// budget rows (LikvBud) read, every budget row written by one prepared
// update, and every period of the time axis from FirstPeriod to LastPeriod
// (the budget's) written by its key, other values on each pass, as the
// budget loads and stores them. The caller holds the transaction.
class RawBudgetRows {
public:
    RawBudgetRows(sqlite3 *db, std::int64_t FirstPeriod, std::int64_t LastPeriod)
    {
        const char *sql[kStatements] = {
            "SELECT Konto, Namn, RadNr, MomsRegel, KreditTid, Inbetalning, Sarkost, MedILbud, "
            "VisaILbud, MedIRbud, VisaIRbud, IB, UB FROM Kontoplan ORDER BY Konto",
            "SELECT Konto, TmSMonth, Fakt, Bet, BetManad FROM LikvBud",
            "UPDATE LikvBud SET Fakt = ?, Bet = ? WHERE TmSMonth = ? AND Konto = ?",
            "UPDATE TidAxel SET Arbete = ?, ArbKost = ?, Bransle = ?, TomBransle = ?, TomCO2 = ?, "
            "SlaskYta = ? WHERE W = ?"};
        for (int i = 0; i < kStatements; ++i)
            sqlite3_prepare_v2(db, sql[i], -1, &stmts_[i], nullptr);
        sqlite3_stmt *select = nullptr;
        sqlite3_prepare_v2(db, "SELECT TmSMonth, Konto FROM LikvBud", -1, &select, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW)
            rows_.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(select, 0)),
                               reinterpret_cast<const char *>(sqlite3_column_text(select, 1)));
        sqlite3_finalize(select);
        sqlite3_prepare_v2(db, "SELECT W FROM TidAxel WHERE W >= ? AND W <= ? ORDER BY W", -1,
                           &select, nullptr);
        sqlite3_bind_int64(select, 1, FirstPeriod);
        sqlite3_bind_int64(select, 2, LastPeriod);
        while (sqlite3_step(select) == SQLITE_ROW)
            periods_.push_back(sqlite3_column_int64(select, 0));
        sqlite3_finalize(select);
    }
    ~RawBudgetRows()
    {
        for (sqlite3_stmt *stmt : stmts_)
            sqlite3_finalize(stmt);
    }
    RawBudgetRows(const RawBudgetRows &) = delete;
    RawBudgetRows &operator=(const RawBudgetRows &) = delete;

    std::int64_t Run()
    {
        std::int64_t sum = StepAll(stmts_[kAccounts]) + StepAll(stmts_[kRows]);
        sqlite3_stmt *update = stmts_[kUpdateRow];
        for (const auto &[month, konto] : rows_) {
            sqlite3_bind_double(update, 1, value_);
            sqlite3_bind_double(update, 2, value_ += 1);
            sqlite3_bind_text(update, 3, month.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(update, 4, konto.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        update = stmts_[kUpdatePeriod];
        for (const std::int64_t w : periods_) {
            for (int c = 1; c <= 6; ++c)
                sqlite3_bind_double(update, c, value_ + c);
            sqlite3_bind_int64(update, 7, w);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        return sum;
    }
    std::size_t Count() const { return rows_.size(); }
    std::size_t Periods() const { return periods_.size(); }

private:
    enum { kAccounts, kRows, kUpdateRow, kUpdatePeriod, kStatements };
    sqlite3_stmt *stmts_[kStatements] = {};
    std::vector<std::pair<std::string, std::string>> rows_;
    std::vector<std::int64_t> periods_;
    double value_ = 1;
};

// The statements Work runs on db, in their order, each with its bound
// values written into it.
inline std::vector<std::string> TracedStatements(sqlite3 *db, const std::function<void()> &Work)
{
    std::vector<std::string> statements;
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT,
        [](unsigned, void *context, void *p, void *) {
            if (char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(p))) {
                static_cast<std::vector<std::string> *>(context)->push_back(sql);
                sqlite3_free(sql);
            }
            return 0;
        },
        &statements);
    Work();
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    return statements;
}

// Each statement prepared and stepped to its end, every column of every row
// read.
inline std::int64_t StepStatements(sqlite3 *db, const std::vector<std::string> &Statements)
{
    std::int64_t sum = 0;
    for (const std::string &sql : Statements) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK)
            sum += StepAll(stmt);
        sqlite3_finalize(stmt);
    }
    return sum;
}

// The whole of a file read with fread, empty when it cannot be read.
inline std::string ReadFileRaw(const std::string &Path)
{
    std::string text;
    if (std::FILE *in = std::fopen(Path.c_str(), "rb")) {
        char buffer[1 << 16];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
            text.append(buffer, n);
        std::fclose(in);
    }
    return text;
}

// Bytes written whole to a file beside Path and put in place of Path, the
// plain form of a file written safely.
inline bool ReplaceFileRaw(const std::string &Path, const char *Data, std::size_t Size)
{
    const std::string staged = Path + ".new";
    std::FILE *out = std::fopen(staged.c_str(), "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(Data, 1, Size, out) == Size;
    return std::fclose(out) == 0 && written && std::rename(staged.c_str(), Path.c_str()) == 0;
}

// PDF text written the plain way: each cell a positioned text operator
// ("x y Td (value) Tj", whole points, the number appended as digits) in a
// page buffer, each page's operators written to the file at Path as they
// stand, nothing more (nothing written when Path is empty). Positions are
// in tenths of a millimetre from the top of an A4 page.
class RawPdfText {
public:
    explicit RawPdfText(const std::string &Path)
        : file_(Path.empty() ? nullptr : std::fopen(Path.c_str(), "wb"))
    {}
    ~RawPdfText()
    {
        EndPage();
        if (file_)
            std::fclose(file_);
    }
    RawPdfText(const RawPdfText &) = delete;
    RawPdfText &operator=(const RawPdfText &) = delete;

    void Cell(int X, int Y, long Value)
    {
        Number(X * 72L / 254);
        page_ += ' ';
        Number((2970 - Y) * 72L / 254);
        page_ += " Td (";
        Number(Value);
        page_ += ") Tj\n";
    }
    void EndPage()
    {
        if (page_.empty())
            return;
        written_ += page_.size();
        if (file_)
            std::fwrite(page_.data(), 1, page_.size(), file_);
        page_.clear();
    }
    // Bytes so far.
    std::size_t Written() const { return written_; }

private:
    void Number(long Value)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, Value).ptr;
        page_.append(digits, std::size_t(end - digits));
    }
    std::FILE *file_;
    std::string page_;
    std::size_t written_ = 0;
};

// The processor time of this process in ms: on a machine shared with other
// work it varies far less than the time on the clock, which counts the
// waits for a processor too.
inline double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The least and the median of a list of figures (0 and 0 for none).
struct MinMedian {
    double min = 0, median = 0;
};
inline MinMedian MinAndMedian(std::vector<double> Values)
{
    if (Values.empty())
        return {};
    std::sort(Values.begin(), Values.end());
    const std::size_t n = Values.size();
    return {Values.front(), n % 2 ? Values[n / 2] : (Values[n / 2 - 1] + Values[n / 2]) / 2};
}

// The ratio A[i] / B[i] of each pair of runs taken in turn (the machine's
// speed drifts less within a pair than over a whole list), least and
// median; runs without a partner or with a floor of 0 are left out.
inline MinMedian PairRatios(const std::vector<double> &A, const std::vector<double> &B)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < std::min(A.size(), B.size()); ++i)
        if (B[i] > 0 && A[i] >= 0)
            ratios.push_back(A[i] / B[i]);
    return MinAndMedian(std::move(ratios));
}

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
