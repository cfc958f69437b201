// Reading the batch file of an old DOS plan at the model's limit of 12000
// batches (ten rows each, 200 crops, 110 houses), beside its floor: the
// same rows written through the plain sqlite3 API.
//
// - The import: "OmgF.TXT" read into the plan with its batch rows, and the
//   first and last row time of every batch set, inside a transaction that
//   is rolled back afterwards.
// - Its floor: the file read raw and each of its lines converted with
//   strtod, then the same INSERT statements prepared once, bound with the
//   values the import wrote (taken from one import made before) and
//   stepped, and the same row-time UPDATE, in a transaction rolled back
//   afterwards.
//
// The two run in pairs, the order turned each pair, each timed by the
// processor time it takes; the plan-load benchmark's table prints the
// least and median time of each side and the ratio of each pair (goal: the
// import within 2 x its floor).
#include "core/db/schemamodule.h"
#include "core/dosimport/dosfolder.h"
#include "core/dosimport/dosrow.h"
#include "core/dosimport/dosrowfiles.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "tests/core/bench/pairedtimes.h"
#include "tests/support/benchfloor.h"
#include "tests/support/dosplanfiles.h"
#include "tests/support/tempdir.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace brumeo {
namespace {

constexpr int kBatches = 12000;
constexpr int kCrops = 200;
constexpr int kHouses = 110;

struct DosPlan {
    test::TempDir dir;
    Connection conn;
    DosFolder Folder() const { return DosFolder(dir.file(QStringLiteral("GND.TXT"))); }
};

QString Crop(int k)
{
    return QStringLiteral("K%1").arg(k);
}

DosPlan &Plan()
{
    static std::unique_ptr<DosPlan> plan;
    if (plan)
        return *plan;
    plan = std::make_unique<DosPlan>();
    using test::DosLayout;
    using test::DosRecord;
    test::DosFile husf, kltf, omgf;
    for (int h = 1; h <= kHouses; ++h)
        husf.Add(DosRecord(DosLayout::House(), {{"ID", QString::number(h)},
                                                {"Namn", QStringLiteral("Hus %1").arg(h)}}));
    for (int k = 1; k <= kCrops; ++k)
        kltf.Add(test::DosCrop{DosRecord(DosLayout::Crop(), {{"IDK", Crop(k)}, {"Namn", Crop(k)}})}
                     .Lines());
    for (int b = 1; b <= kBatches; ++b) {
        const int start = 10 + b % 30;
        test::DosBatch batch{
            DosRecord(DosLayout::Batch(), {{"IDK", Crop(1 + b % kCrops)},
                                           {"ID", QString::number(b)},
                                           {"OmgNr", b},
                                           {"TmSStart", test::DosPeriod(2011, start)},
                                           {"TmSSlut", test::DosPeriod(2011, start + 20)},
                                           {"TmSDel1", test::DosPeriod(2011, start + 8)},
                                           {"Slot0", 1 + b % kHouses},
                                           {"Slot4", 1 + (b + 7) % kHouses},
                                           {"Till0", true},
                                           {"Antal", 1000 + b}})};
        for (int r = 1; r <= 10; ++r)
            batch.Rows.push_back(DosRecord(
                DosLayout::BatchRow(),
                {{"RadNr", r}, {"RefRad", r}, {"TmSTPkt", test::DosPeriod(2011, start + 2 * r)}}));
        omgf.Add(batch.Lines());
    }
    husf.Save(plan->dir.file(QStringLiteral("HUSF.TXT")));
    kltf.Save(plan->dir.file(QStringLiteral("KltF.TXT")));
    omgf.Save(plan->dir.file(QStringLiteral("OmgF.TXT")));
    plan->conn.open(plan->dir.file(QStringLiteral("dos.mdb")), Connection::OpenMode::Create);
    TDataModule2(plan->conn).CreateAllTables();
    Transaction tx(plan->conn);
    // A time axis holding every period the batches name (2011-001 ..
    // 2011-060), so that each batch is placed.
    for (int p = 1; p <= 60; ++p)
        plan->conn.execute(QStringLiteral("INSERT INTO TidAxel (W, TmSW, M, TmSM) VALUES (?, ?, 0, '')"),
                           {test::DosPeriod(2011, p), DosPeriodText(test::DosPeriod(2011, p))});
    WriteHusF(plan->conn, plan->Folder());
    WriteKlt(plan->conn, plan->Folder());
    tx.commit();
    return *plan;
}

void ImportBatches(DosPlan &plan)
{
    QStringList skipped;
    WriteOmg(plan.conn, plan.Folder(), skipped);
    SetOmgUtv09(plan.conn);
}

// The statements and rows one import writes.
struct Written {
    std::vector<std::string> sql; // INSERT INTO Omg, INSERT INTO OmgRad, UPDATE Omg
    std::vector<std::vector<sqlite3_value *>> omg, omgRad;
    ~Written()
    {
        for (auto *rows : {&omg, &omgRad})
            for (auto &row : *rows)
                for (sqlite3_value *v : row)
                    sqlite3_value_free(v);
    }
};

std::vector<std::vector<sqlite3_value *>> Rows(sqlite3 *db, const std::string &insert)
{
    // "INSERT INTO T (a,b,...) VALUES (...)": read those columns back.
    const size_t open = insert.find('(');
    const std::string columns = insert.substr(open + 1, insert.find(')') - open - 1);
    const std::string table = insert.substr(12, open - 13);
    sqlite3_stmt *q = nullptr;
    sqlite3_prepare_v2(db, ("SELECT " + columns + " FROM " + table + " ORDER BY Recnum").c_str(),
                       -1, &q, nullptr);
    std::vector<std::vector<sqlite3_value *>> rows;
    while (sqlite3_step(q) == SQLITE_ROW) {
        std::vector<sqlite3_value *> row;
        for (int c = 0; c < sqlite3_column_count(q); ++c)
            row.push_back(sqlite3_value_dup(sqlite3_column_value(q, c)));
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(q);
    return rows;
}

void Record(DosPlan &plan, Written &w)
{
    sqlite3 *db = plan.conn.handle();
    std::set<std::string> seen;
    struct Trace {
        std::set<std::string> *seen;
        std::vector<std::string> *sql;
    } trace{&seen, &w.sql};
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT,
        [](unsigned, void *context, void *p, void *) {
            auto *t = static_cast<Trace *>(context);
            const std::string sql = sqlite3_sql(static_cast<sqlite3_stmt *>(p));
            if ((sql.rfind("INSERT INTO Omg", 0) == 0 || sql.rfind("UPDATE Omg", 0) == 0)
                && t->seen->insert(sql).second)
                t->sql->push_back(sql);
            return 0;
        },
        &trace);
    Transaction tx(plan.conn);
    ImportBatches(plan);
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    w.omg = Rows(db, w.sql.at(0));
    w.omgRad = Rows(db, w.sql.at(1));
}

void Insert(sqlite3 *db, const std::string &sql,
            const std::vector<std::vector<sqlite3_value *>> &rows)
{
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    for (const auto &row : rows) {
        for (size_t c = 0; c < row.size(); ++c)
            sqlite3_bind_value(s, static_cast<int>(c + 1), row[c]);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
}

// The file read whole and each of its lines (one value a line) converted
// as a number; the sum of the values.
double ReadLinesRaw(const std::string &path)
{
    const std::string text = test::ReadFileRaw(path);
    double sum = 0;
    for (const char *line = text.c_str(), *end = line + text.size(); line < end;) {
        const char *next =
            static_cast<const char *>(std::memchr(line, '\n', std::size_t(end - line)));
        sum += std::strtod(line, nullptr);
        line = next ? next + 1 : end;
    }
    return sum;
}

// The rows of OmgRad after a run, which both sides check.
bool AllRowsWritten(DosPlan &plan)
{
    return plan.conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM OmgRad")).toInt()
           == kBatches * 10;
}

// The import and its floor in pairs, the order turned each pair.
void DosBatchImport(benchmark::State &state)
{
    DosPlan &plan = Plan();
    Written w;
    Record(plan, w);
    if (w.sql.size() != 3) {
        state.SkipWithError("the import did not run the three statements");
        return;
    }
    sqlite3 *db = plan.conn.handle();
    const std::string file = plan.dir.file(QStringLiteral("OmgF.TXT")).toStdString();
    const auto program = [&] {
        Transaction tx(plan.conn);
        ImportBatches(plan);
        return AllRowsWritten(plan);
    };
    const auto floor = [&] {
        benchmark::DoNotOptimize(ReadLinesRaw(file));
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        Insert(db, w.sql[0], w.omg);
        Insert(db, w.sql[1], w.omgRad);
        sqlite3_exec(db, w.sql[2].c_str(), nullptr, nullptr, nullptr);
        const bool written = AllRowsWritten(plan);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return written;
    };
    std::vector<double> &programMs = test::PairedMs()["DosBatchImport"];
    std::vector<double> &floorMs = test::PairedMs()["DosBatchImportFloor"];
    bool programFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool isProgram = (turn == 0) == programFirst;
            const double start = test::ProcessCpuMs();
            const bool written = isProgram ? program() : floor();
            (isProgram ? programMs : floorMs).push_back(test::ProcessCpuMs() - start);
            if (!written)
                state.SkipWithError("the batch rows were not all written");
        }
        programFirst = !programFirst;
    }
}

BENCHMARK(DosBatchImport)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace
} // namespace brumeo
