#pragma once

// Pieces of the benchmarks that print each figure beside its floor (the
// same database work done with the plain sqlite3 API).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <time.h>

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

// Steps stmt as a run of a program that read Rows of its rows did (once
// when none: a write, or a read that found nothing), reading every column
// of every row by its type, and resets it.
inline std::int64_t StepRows(sqlite3_stmt *stmt, std::int64_t Rows)
{
    std::int64_t sum = 0;
    std::int64_t read = 0;
    do {
        if (sqlite3_step(stmt) != SQLITE_ROW)
            break;
        sum += SumRow(stmt);
    } while (++read < Rows);
    sqlite3_reset(stmt);
    return sum;
}

// Statements as a program runs them, each run recorded as its SQL with
// its bound values (read back from the SQL with the values written in) and
// the rows the program read of it (a run given up before its end reads
// fewer than the statement gives).
class StatementTrace {
public:
    struct Executed {
        std::string sql, expanded;
        std::int64_t rows = 0;
    };
    // Work run with every statement start and row on Db recorded.
    static std::vector<Executed> Of(sqlite3 *Db, const std::function<void()> &Work)
    {
        struct Trace {
            std::vector<Executed> executed;
            // The run each statement is in, by its place in executed.
            std::map<sqlite3_stmt *, std::size_t> runs;
        } trace;
        sqlite3_trace_v2(
            Db, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW,
            [](unsigned event, void *context, void *p, void *) {
                auto &t = *static_cast<Trace *>(context);
                auto *stmt = static_cast<sqlite3_stmt *>(p);
                if (event == SQLITE_TRACE_ROW) {
                    if (const auto run = t.runs.find(stmt); run != t.runs.end())
                        ++t.executed[run->second].rows;
                } else if (char *expanded = sqlite3_expanded_sql(stmt)) {
                    t.runs[stmt] = t.executed.size();
                    t.executed.push_back({sqlite3_sql(stmt), expanded});
                    sqlite3_free(expanded);
                }
                return 0;
            },
            &trace);
        Work();
        sqlite3_trace_v2(Db, 0, nullptr, nullptr);
        return std::move(trace.executed);
    }
};

// The statements Work runs on db, in their order, each with its bound
// values written into it.
inline std::vector<std::string> TracedStatements(sqlite3 *db, const std::function<void()> &Work)
{
    std::vector<std::string> statements;
    for (StatementTrace::Executed &e : StatementTrace::Of(db, Work))
        statements.push_back(std::move(e.expanded));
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

// The statements a program ran, stepped the plain way: each distinct SQL
// prepared once, and each run of it bound with the same values and stepped
// through the rows the program read of it, every column of every row read
// (a run the program gave up early, one that found a batch among those
// after it, say, stops where the program's did); all in one transaction that
// is committed (the writes kept, as the program keeps them), or, for reads
// without Transaction, each on its own as the program ran them. The
// program's own transaction statements are left out.
class RawStatements {
public:
    RawStatements() = default;
    RawStatements(sqlite3 *Db, const std::vector<StatementTrace::Executed> &Executed,
                  bool Transaction = true)
        : db_(Db), transaction_(Transaction)
    {
        std::map<std::string, std::size_t> prepared;
        for (const StatementTrace::Executed &e : Executed) {
            const std::string head = e.sql.substr(0, 8);
            if (!head.rfind("BEGIN", 0) || !head.rfind("COMMIT", 0) || !head.rfind("END", 0)
                || !head.rfind("ROLLBACK", 0) || !head.rfind("SAVEPOIN", 0)
                || !head.rfind("RELEASE", 0))
                continue;
            Call run;
            run.rows = e.rows;
            const bool bound = Values(e.sql, e.expanded, run.values, texts_);
            const std::string &sql = bound ? e.sql : e.expanded;
            if (!bound)
                run.values.clear();
            const auto [at, added] = prepared.emplace(sql, sqls_.size());
            if (added)
                sqls_.push_back(sql);
            run.statement = at->second;
            runs_.push_back(std::move(run));
        }
    }
    ~RawStatements() { Finalize(); }
    RawStatements(const RawStatements &) = delete;
    RawStatements &operator=(RawStatements &&o) noexcept
    {
        Finalize();
        db_ = o.db_;
        transaction_ = o.transaction_;
        sqls_ = std::move(o.sqls_);
        runs_ = std::move(o.runs_);
        texts_ = std::move(o.texts_);
        stmts_ = std::move(o.stmts_);
        o.stmts_.clear();
        return *this;
    }

    std::int64_t Run()
    {
        if (!db_)
            return 0;
        Finalize();
        if (transaction_)
            sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        stmts_.assign(sqls_.size(), nullptr);
        for (std::size_t i = 0; i < sqls_.size(); ++i)
            sqlite3_prepare_v2(db_, sqls_[i].c_str(), -1, &stmts_[i], nullptr);
        std::int64_t sum = 0;
        for (const Call &run : runs_) {
            sqlite3_stmt *stmt = stmts_[run.statement];
            if (!stmt)
                continue;
            for (const Value &v : run.values) {
                const int n = v.number;
                switch (v.type) {
                case SQLITE_INTEGER:
                    sqlite3_bind_int64(stmt, n, v.integer);
                    break;
                case SQLITE_FLOAT:
                    sqlite3_bind_double(stmt, n, v.real);
                    break;
                case SQLITE_TEXT:
                    sqlite3_bind_text(stmt, n, texts_.data() + v.at, int(v.size), SQLITE_STATIC);
                    break;
                default:
                    sqlite3_bind_null(stmt, n);
                    break;
                }
            }
            sum += StepRows(stmt, run.rows);
        }
        Finalize();
        if (transaction_)
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        return sum;
    }
    std::size_t Count() const { return runs_.size(); }

private:
    // A value as the program bound it: a number as its type, a text as a
    // stretch of the texts of all runs.
    struct Value {
        int number = 0; // of the parameter
        int type = SQLITE_NULL;
        std::int64_t integer = 0;
        double real = 0;
        std::uint32_t at = 0, size = 0; // in texts_
    };
    struct Call {
        std::size_t statement = 0;
        std::vector<Value> values;
        std::int64_t rows = 0; // read by the program
    };

    // The values of the parameters ("?" or "?N") of Sql as Expanded writes
    // them in, each once by its number, their texts appended to Texts; false
    // when the two do not match up (a parameter of another form).
    static bool Values(const std::string &Sql, const std::string &Expanded, std::vector<Value> &Out,
                       std::string &Texts)
    {
        std::size_t e = 0;
        int lastNumber = 0;
        std::vector<bool> seen;
        char quote = 0;
        for (std::size_t s = 0; s < Sql.size(); ++s) {
            const char c = Sql[s];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == '?' || c == ':' || c == '@' || c == '$') {
                if (c != '?')
                    return false;
                Value v;
                v.number = ++lastNumber;
                if (s + 1 < Sql.size() && std::isdigit(static_cast<unsigned char>(Sql[s + 1]))) {
                    v.number = 0;
                    while (s + 1 < Sql.size()
                           && std::isdigit(static_cast<unsigned char>(Sql[s + 1])))
                        v.number = v.number * 10 + (Sql[++s] - '0');
                    lastNumber = std::max(lastNumber, v.number);
                }
                if (e < Expanded.size() && Expanded[e] == '\'') {
                    v.type = SQLITE_TEXT;
                    v.at = std::uint32_t(Texts.size());
                    for (++e; e < Expanded.size(); ++e) {
                        if (Expanded[e] == '\'') {
                            if (e + 1 < Expanded.size() && Expanded[e + 1] == '\'') {
                                Texts += '\'';
                                ++e;
                                continue;
                            }
                            break;
                        }
                        Texts += Expanded[e];
                    }
                    v.size = std::uint32_t(Texts.size() - v.at);
                    ++e;
                } else if (!Expanded.compare(e, 4, "NULL")) {
                    e += 4;
                } else {
                    const std::size_t from = e;
                    while (e < Expanded.size()
                           && (std::isdigit(static_cast<unsigned char>(Expanded[e]))
                               || std::strchr("+-.eE", Expanded[e])))
                        ++e;
                    if (e == from)
                        return false; // a blob or another form
                    const std::string number = Expanded.substr(from, e - from);
                    v.type = number.find_first_of(".eE") == std::string::npos ? SQLITE_INTEGER
                                                                              : SQLITE_FLOAT;
                    if (v.type == SQLITE_INTEGER)
                        v.integer = std::strtoll(number.c_str(), nullptr, 10);
                    else
                        v.real = std::strtod(number.c_str(), nullptr);
                }
                // A number used again is bound once.
                if (seen.size() <= std::size_t(v.number))
                    seen.resize(std::size_t(v.number) + 1);
                if (!seen[std::size_t(v.number)]) {
                    seen[std::size_t(v.number)] = true;
                    Out.push_back(std::move(v));
                }
                continue;
            }
            if (e >= Expanded.size() || Expanded[e] != c)
                return false;
            ++e;
        }
        return e == Expanded.size();
    }

    void Finalize()
    {
        for (sqlite3_stmt *stmt : stmts_)
            sqlite3_finalize(stmt);
        stmts_.clear();
    }

    sqlite3 *db_ = nullptr;
    bool transaction_ = true;
    std::vector<std::string> sqls_;
    std::vector<Call> runs_;
    std::string texts_; // of the values of every run
    std::vector<sqlite3_stmt *> stmts_;
};

// The statements of a pass over a plan's rows as scans of their tables:
// each distinct statement that read (its SQL as the program wrote it, the
// transaction statements and the database's versions left out) once, with
// its condition left out, so that a statement that read one batch by its
// key reads every batch, in the statement's order (the table's when it
// gives none). Each table is read once for each set of columns the pass
// read of it, every row of it in one ordered scan.
class TableScans {
public:
    TableScans() = default;
    explicit TableScans(const std::vector<StatementTrace::Executed> &Executed)
    {
        for (const StatementTrace::Executed &e : Executed) {
            if (e.sql.rfind("SELECT", 0) != 0)
                continue;
            std::string scan = e.sql;
            if (const std::size_t where = scan.find(" WHERE "); where != std::string::npos) {
                const std::size_t order = scan.find(" ORDER BY ", where);
                scan = scan.substr(0, where)
                       + (order == std::string::npos ? std::string(" ORDER BY rowid")
                                                     : scan.substr(order));
            }
            if (scan.find('?') != std::string::npos)
                scan = e.expanded; // a value bound outside a condition
            if (std::find(sqls_.begin(), sqls_.end(), scan) == sqls_.end())
                sqls_.push_back(scan);
        }
    }
    // Every scan stepped to its end in one read transaction, every column of
    // every row read; the sum of what was read.
    std::int64_t Run(sqlite3 *Db)
    {
        rows_.assign(sqls_.size(), 0);
        sqlite3_exec(Db, "BEGIN", nullptr, nullptr, nullptr);
        std::int64_t sum = 0;
        for (std::size_t i = 0; i < sqls_.size(); ++i) {
            sqlite3_stmt *stmt = nullptr;
            if (sqlite3_prepare_v2(Db, sqls_[i].c_str(), -1, &stmt, nullptr) == SQLITE_OK)
                while (sqlite3_step(stmt) == SQLITE_ROW) {
                    sum += SumRow(stmt);
                    ++rows_[i];
                }
            sqlite3_finalize(stmt);
        }
        sqlite3_exec(Db, "COMMIT", nullptr, nullptr, nullptr);
        return sum;
    }
    std::size_t Count() const { return sqls_.size(); }
    // The most rows a scan of the last run read of Table (0 when none
    // read it).
    std::int64_t Rows(const std::string &Table) const
    {
        std::int64_t most = 0;
        for (std::size_t i = 0; i < sqls_.size() && i < rows_.size(); ++i)
            if (sqls_[i].find(" FROM " + Table + " ") != std::string::npos
                || (sqls_[i].size() >= Table.size() + 6
                    && sqls_[i].compare(sqls_[i].size() - Table.size() - 6, std::string::npos,
                                        " FROM " + Table)
                           == 0))
                most = std::max(most, rows_[i]);
        return most;
    }

private:
    std::vector<std::string> sqls_;
    std::vector<std::int64_t> rows_;
};

// The floor of a pass a program makes again and again (reading every
// batch, say): one ordered scan of each table it read (TableScans), those
// of the first pass after a reset for the first run, those of the pass
// after it for the others, on the connection Reset leaves. Reset (a load,
// say) gives the connection the pass works on. Made after a reset and a
// pass, so that the traced passes follow a later reset as the timed ones
// do; leaves the program just reset.
class RepeatedPassFloor {
public:
    RepeatedPassFloor(const std::function<sqlite3 *()> &Reset, const std::function<void()> &Pass)
    {
        Reset();
        Pass();
        sqlite3 *db = Reset();
        first_ = TableScans(StatementTrace::Of(db, Pass));
        later_ = TableScans(StatementTrace::Of(db, Pass));
        db_ = Reset();
    }

    // The first pass's scans on the first run, the later pass's after.
    std::int64_t Run()
    {
        last_ = runs_++ == 0 ? &first_ : &later_;
        return last_->Run(db_);
    }
    const TableScans &First() const { return first_; }
    const TableScans &Later() const { return later_; }
    // The scans of the last run.
    const TableScans &Last() const { return last_ ? *last_ : first_; }

private:
    sqlite3 *db_ = nullptr;
    TableScans first_, later_;
    TableScans *last_ = nullptr;
    int runs_ = 0;
};

// The floor of a run of a program: the statements one run of it ran
// (traced once, untimed) stepped raw (RawStatements: each distinct SQL
// prepared once, every run of it bound with the same values, all in one
// transaction that is committed) on a copy of the program's database made
// as that run left it, through a connection of its own opened as the
// program opens its own. Each run so does the program's reads and writes,
// the same values written, and leaves the copy as the program's run leaves
// the plan, so that the two sides go through the same states; the
// program's connection sees none of it (a write or rollback on it would
// tell the program that its tables may have changed, and its next run
// would read and store again what it had kept).
class ReplayedRunFloor {
public:
    explicit ReplayedRunFloor(sqlite3 *Db)
        : db_(Db), path_(std::string(sqlite3_db_filename(Db, "main")) + "-floor")
    {}
    ~ReplayedRunFloor()
    {
        statements_ = RawStatements();
        if (copy_) {
            sqlite3_close_v2(copy_);
            std::remove(path_.c_str());
            std::remove((path_ + "-journal").c_str());
        }
    }
    ReplayedRunFloor(const ReplayedRunFloor &) = delete;
    ReplayedRunFloor &operator=(const ReplayedRunFloor &) = delete;

    bool Traced() const { return copy_ != nullptr; }
    // Run once with every statement it runs on the program's connection
    // traced, then the database copied as it left it. False when the copy
    // could not be made.
    bool Trace(const std::function<void()> &Run)
    {
        const std::int64_t before = sqlite3_total_changes64(db_);
        const std::vector<StatementTrace::Executed> executed = StatementTrace::Of(db_, Run);
        tracedWritten_ = sqlite3_total_changes64(db_) - before;
        if (sqlite3_open_v2(path_.c_str(), &copy_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr)
            != SQLITE_OK) {
            sqlite3_close_v2(copy_);
            copy_ = nullptr;
            return false;
        }
        sqlite3_backup *backup = sqlite3_backup_init(copy_, "main", db_, "main");
        const bool copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        sqlite3_backup_finish(backup);
        sqlite3_exec(copy_, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
        statements_ = RawStatements(copy_, executed);
        return copied;
    }
    // The traced statements stepped on the copy.
    std::int64_t Run()
    {
        const std::int64_t before = copy_ ? sqlite3_total_changes64(copy_) : 0;
        const std::int64_t sum = statements_.Run();
        written_ = copy_ ? sqlite3_total_changes64(copy_) - before : 0;
        return sum;
    }
    // The copy's connection (null before the trace).
    sqlite3 *Copy() const { return copy_; }
    // The statements, the rows the traced run of the program wrote and the
    // rows the last floor run wrote, as counters of State.
    void SetCounters(benchmark::State &State) const
    {
        State.counters["statements"] = static_cast<double>(statements_.Count());
        State.counters["rows written"] = static_cast<double>(tracedWritten_);
        State.counters["floor rows written"] = static_cast<double>(written_);
    }

private:
    sqlite3 *db_;
    std::string path_;
    sqlite3 *copy_ = nullptr;
    RawStatements statements_;
    std::int64_t tracedWritten_ = 0, written_ = 0;
};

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

// Texts as raw PDF text operators, 60 lines of 14 a page, kept in memory:
// the text part of a printout's floor. The bytes written.
inline std::size_t RawPdfTexts(int Texts)
{
    RawPdfText text({});
    for (int t = 0; t < Texts; ++t) {
        if (t % 840 == 0)
            text.EndPage();
        text.Cell(150 + t % 14 * 130, t % 60 * 45, t);
    }
    text.EndPage();
    return text.Written();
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

// The processor time of this process in ms (user and system): on a machine
// shared with other work it varies far less than the time on the clock.
inline double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The machine's load (its one-minute average): the figures of a machine
// shared with other work are printed beside it.
inline double MachineLoad()
{
    double load = 0;
    return getloadavg(&load, 1) == 1 ? load : 0.0;
}

// The runs of a figure and of its floor, taken in pairs, and the machine's
// load at each pair.
struct PairedTimes {
    std::vector<double> program, floor, load;
};

// One pair: Program and Floor run once each, the order turned from the
// pair before, each timed by the processor time it takes; Prepare, untimed,
// before Program, and PrepareFloor before Floor. Before each run, untimed,
// the system writes out what the runs before it left unwritten: a floor
// writes its files without syncing them, and the program, which syncs its
// own, would otherwise write the floor's out with them when it runs next
// (on this machine's file system a sync takes every file written since the
// last one with it). The program's time.
template <class ProgramFn, class FloorFn, class PrepareFn = void (*)(),
          class PrepareFloorFn = void (*)()>
double RunPair(
    PairedTimes &Times, ProgramFn &&Program, FloorFn &&Floor, PrepareFn &&Prepare = [] {},
    PrepareFloorFn &&PrepareFloor = [] {})
{
    const auto timed = [](auto &prepare, auto &run) {
        prepare();
        ::sync();
        const double start = ProcessCpuMs();
        run();
        return ProcessCpuMs() - start;
    };
    double programMs = 0, floorMs = 0;
    if (Times.program.size() % 2 == 1) {
        floorMs = timed(PrepareFloor, Floor);
        programMs = timed(Prepare, Program);
    } else {
        programMs = timed(Prepare, Program);
        floorMs = timed(PrepareFloor, Floor);
    }
    Times.program.push_back(programMs);
    Times.floor.push_back(floorMs);
    Times.load.push_back(MachineLoad());
    return programMs;
}

// One pair (RunPair) per iteration. The iteration's time is the program's
// (register the benchmark with UseManualTime).
template <class ProgramFn, class FloorFn, class PrepareFn = void (*)(),
          class PrepareFloorFn = void (*)()>
void RunInPairs(
    benchmark::State &state, PairedTimes &Times, ProgramFn &&Program, FloorFn &&Floor,
    PrepareFn &&Prepare = [] {}, PrepareFloorFn &&PrepareFloor = [] {})
{
    for (auto _ : state)
        state.SetIterationTime(RunPair(Times, Program, Floor, Prepare, PrepareFloor) / 1e3);
}

// Pairs (RunInPairs) of a run of the program and its floor: the
// statements a run of the program runs on Db replayed on a copy of the
// database (ReplayedRunFloor), then More, the rest of the floor (the texts
// of a printout written, say). The statements are traced, untimed, before
// the first floor run, from a run of the program after Prepare;
// PrepareCopy(copy), untimed, does to the copy before each floor run what
// Prepare does to the program's database.
template <class ProgramFn, class MoreFn, class PrepareFn = void (*)(),
          class PrepareCopyFn = void (*)(sqlite3 *)>
void RunInReplayedPairs(
    benchmark::State &state, PairedTimes &Times, sqlite3 *Db, ProgramFn &&Program, MoreFn &&More,
    PrepareFn &&Prepare = [] {}, PrepareCopyFn &&PrepareCopy = [](sqlite3 *) {})
{
    ReplayedRunFloor floor(Db);
    bool copied = true;
    RunInPairs(
        state, Times, Program,
        [&] {
            benchmark::DoNotOptimize(floor.Run());
            More();
        },
        Prepare,
        [&] {
            if (!floor.Traced()) {
                Prepare();
                copied = floor.Trace(Program);
            }
            if (floor.Copy())
                PrepareCopy(floor.Copy());
        });
    floor.SetCounters(state);
    if (!copied)
        state.SkipWithError("the floor's copy of the plan was not made");
}

// The paired times of a program's figures by name, for its table.
inline std::map<std::string, PairedTimes> &PairedFigures()
{
    static std::map<std::string, PairedTimes> figures;
    return figures;
}

// A table of paired figures: each side's least and median processor time
// and the least and median ratio of the pairs, beside the goal (none when
// Goal is 0) and the machine's load over the pairs (least-most).
inline void PrintPairedHeader()
{
    std::printf("\n%-44s %17s %17s %13s %5s %9s\n", "figure (cpu ms, pairs)", "min/median",
                "floor min/median", "pair ratio", "goal", "load");
}
inline void PrintPairedLine(const std::string &Figure, const PairedTimes &Times, double Goal)
{
    if (Times.program.empty() || Times.floor.empty())
        return;
    const MinMedian program = MinAndMedian(Times.program);
    const MinMedian floor = MinAndMedian(Times.floor);
    const MinMedian ratio = PairRatios(Times.program, Times.floor);
    const std::string goal = Goal > 0 ? std::to_string(Goal).substr(0, 3) : "-";
    const auto [least, most] =
        Times.load.empty() ? std::pair(0.0, 0.0)
                           : std::pair(*std::min_element(Times.load.begin(), Times.load.end()),
                                       *std::max_element(Times.load.begin(), Times.load.end()));
    std::printf("%-44s %8.1f/%-8.1f %8.1f/%-8.1f %6.2f/%-6.2f %5s %4.1f-%-4.1f\n",
                (Figure + " (" + std::to_string(Times.program.size()) + ")").c_str(), program.min,
                program.median, floor.min, floor.median, ratio.min, ratio.median, goal.c_str(),
                least, most);
}

// One figure's table, header and line, printed as soon as its pairs have
// run (for a program whose table at the end does not list it).
inline void PrintPairedFigure(const std::string &Figure, const PairedTimes &Times, double Goal)
{
    PrintPairedHeader();
    PrintPairedLine(Figure, Times, Goal);
}

// The table of every paired figure of the program, by name, with one goal
// (none when 0).
inline void PrintEveryPairedFigure(double Goal)
{
    PrintPairedHeader();
    for (const auto &[name, times] : PairedFigures())
        PrintPairedLine(name, times, Goal);
}
inline double WallMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// A size in kB that /proc/self/status tells on the line beginning with
// Name, in MB; 0 where the system does not tell.
inline double ProcessStatusMB(const char *Name)
{
    double mb = 0;
    if (std::FILE *status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const std::size_t n = std::strlen(Name);
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, Name, n) == 0)
                mb = std::atof(line + n) / 1024.0; // kB
        std::fclose(status);
    }
    return mb;
}

// The peak resident size of the process (VmHWM) since it started or since
// ResetPeakResident, in MB; 0 where the system does not tell.
inline double PeakResidentMB()
{
    return ProcessStatusMB("VmHWM:");
}

// The resident size of the process now (VmRSS), in MB.
inline double ResidentMB()
{
    return ProcessStatusMB("VmRSS:");
}

// The part of the resident size that is no file's (RssAnon): the heap and
// the other memory of the process's own, without the pages of its code and
// of the files it maps, in MB.
inline double ResidentHeapMB()
{
    return ProcessStatusMB("RssAnon:");
}

// Starts the peak resident size again from the size the process has now.
inline void ResetPeakResident()
{
    if (std::FILE *refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

// Runs of a program's work paired with runs of its floor, kept by name in
// the order the names first came, and printed as one table: processor
// time least and median of each side, the ratio pair by pair, the median
// clock time, the peak resident size of the process while the program ran
// (the size the first run started from, the plan it works on included,
// plus the most a run added) and the most a run of each side added.
class PairTable {
public:
    struct Run {
        double cpuMs = 0, wallMs = 0, peakMB = 0, startMB = 0;
    };
    struct Figure {
        std::vector<Run> program, floor;
        double goalMs = 0;
        int pages = 0;
    };

    // Work run once, measured.
    static Run Measure(const std::function<void()> &Work)
    {
        malloc_trim(0); // what was freed before goes back to the system
        ResetPeakResident();
        const double start = PeakResidentMB();
        const double cpu = ProcessCpuMs(), wall = WallMs();
        Work();
        return {ProcessCpuMs() - cpu, WallMs() - wall, PeakResidentMB(), start};
    }

    Figure &operator[](const std::string &Name)
    {
        for (auto &[name, figure] : figures_)
            if (name == Name)
                return figure;
        return figures_.emplace_back(Name, Figure{}).second;
    }

    // One line a figure; GoalMB, when above 0, is the peak resident size
    // every figure should stay under.
    void Print(double GoalMB = 0) const
    {
        std::printf("\nprocessor time in ms (least/median), ratio pair by pair, clock time"
                    " median, peak resident MB of the process and what the run added to it\n");
        std::printf("%-28s %17s %17s %11s %8s %7s %7s %7s %6s %7s\n", "figure", "program ms",
                    "floor ms", "ratio", "wall ms", "MB", "+MB", "floor+", "pages", "goal ms");
        for (const auto &[name, f] : figures_) {
            const auto side = [](const std::vector<Run> &runs, double Run::*field) {
                std::vector<double> values;
                for (const Run &r : runs)
                    values.push_back(r.*field);
                return values;
            };
            const std::vector<double> cpu = side(f.program, &Run::cpuMs);
            const std::vector<double> floor = side(f.floor, &Run::cpuMs);
            const MinMedian p = MinAndMedian(cpu), fl = MinAndMedian(floor);
            const MinMedian ratio = PairRatios(cpu, floor);
            // The process as the first run found it, and the most a run added to it
            // (later runs find the floor's data kept as well).
            double added = 0, floorAdded = 0;
            for (const Run &r : f.program)
                added = std::max(added, r.peakMB - r.startMB);
            for (const Run &r : f.floor)
                floorAdded = std::max(floorAdded, r.peakMB - r.startMB);
            const double mb = f.program.empty() ? 0 : f.program.front().startMB + added;
            char floorText[32] = "-", ratioText[32] = "-";
            if (!floor.empty()) {
                std::snprintf(floorText, sizeof floorText, "%.1f/%.1f", fl.min, fl.median);
                std::snprintf(ratioText, sizeof ratioText, "%.2f/%.2f", ratio.min, ratio.median);
            }
            std::printf("%-28s %8.1f/%-8.1f %17s %11s %8.1f %7.1f %7.1f %7.1f %6d %7.0f\n",
                        name.c_str(), p.min, p.median, floorText, ratioText,
                        MinAndMedian(side(f.program, &Run::wallMs)).median, mb, added, floorAdded,
                        f.pages, f.goalMs);
        }
        if (GoalMB > 0)
            std::printf("goal: peak resident size under %.0f MB\n", GoalMB);
    }

private:
    std::vector<std::pair<std::string, Figure>> figures_;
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
