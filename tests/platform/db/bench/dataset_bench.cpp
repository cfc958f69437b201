// Dataset against the plain sqlite3 API on a table shaped like the batch
// table (about 150 columns; 1000, 4000 and 12000 rows): opening and walking
// it, and posting up to 1000 edits in one transaction. The dataset and its
// raw twin run in pairs, the order turned each pair, each run timed by the
// processor time it takes, the first included; at the end a table prints
// each side's least and median time and the least and median ratio of the
// pairs at each size. The aim is a dataset figure within three times its
// raw twin, growing with the rows as the raw one does.

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/transaction.h"
#include "tests/support/benchfloor.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace brumeo;

// Row counts each benchmark runs at; Sizes hands them to the library as arguments, and main builds
// one table per count before any timing.
constexpr int kSizes[] = {1000, 4000, 12000};
// Together with the five fixed columns (Recnum, Rnum, HGrupp, IDK, ID), the 40 text, 60 integer
// and 46 real columns make 151 columns; the INSERT binds 150 of them, since Recnum is filled by
// AUTOINCREMENT.
constexpr int kTextColumns = 40;
constexpr int kIntColumns = 60;
constexpr int kRealColumns = 46;
// Upper bound on edits per round; PostEdits takes the smaller of this and the row count, which is
// 1000 at each size in kSizes.
constexpr int kEdits = 1000;

// The ten fields every walk reads.
const char *const kReadFields[] = {"Recnum", "Rnum", "HGrupp", "IDK", "ID",
                                   "T5",     "I7",   "R3",     "I40", "T30"};

// Members are destroyed in reverse order, so conn goes before dir and the connection is closed
// before the temporary directory is removed.
struct BenchDb {
    QTemporaryDir dir;
    QString path;
    Connection conn;

    // CREATE, the INSERT column list and the placeholders are grown in the same column order, so
    // bind index col lines up with its column.
    explicit BenchDb(int rows)
    {
        path = dir.filePath(QStringLiteral("bench.mdb"));
        conn.open(path, Connection::OpenMode::Create);
        QString create = QStringLiteral(
            "CREATE TABLE Omg(Recnum INTEGER PRIMARY KEY AUTOINCREMENT, Rnum INTEGER NOT NULL,"
            " HGrupp VARCHAR(4) COLLATE NOCASE, IDK VARCHAR(16) COLLATE NOCASE NOT NULL,"
            " ID VARCHAR(11) COLLATE NOCASE NOT NULL");
        QString insert = QStringLiteral("INSERT INTO Omg(Rnum,HGrupp,IDK,ID");
        QString marks = QStringLiteral("?,?,?,?");
        for (int i = 1; i <= kTextColumns; ++i) {
            create += QStringLiteral(", T%1 VARCHAR(8) COLLATE NOCASE").arg(i);
            insert += QStringLiteral(",T%1").arg(i);
            marks += QStringLiteral(",?");
        }
        for (int i = 1; i <= kIntColumns; ++i) {
            create += QStringLiteral(", I%1 INTEGER").arg(i);
            insert += QStringLiteral(",I%1").arg(i);
            marks += QStringLiteral(",?");
        }
        for (int i = 1; i <= kRealColumns; ++i) {
            create += QStringLiteral(", R%1 FLOAT").arg(i);
            insert += QStringLiteral(",R%1").arg(i);
            marks += QStringLiteral(",?");
        }
        conn.execute(create + QLatin1Char(')'));
        Transaction tx(conn);
        Statement stmt =
            conn.prepare(insert + QStringLiteral(") VALUES (") + marks + QLatin1Char(')'));
        for (int r = 1; r <= rows; ++r) {
            int col = 1;
            stmt.bindInt(col++, r);
            // For row r=1: HGrupp "G1", IDK "KULTUR1", ID "2011-011" (1%50+10 = 11), T1 "2011-102"
            // ((1+1)%900+100), I7 7, R3 3.25.
            stmt.bindText(col++, QStringLiteral("G%1").arg(r % 7));
            stmt.bindText(col++, QStringLiteral("KULTUR%1").arg(r % 300));
            stmt.bindText(col++, QStringLiteral("2011-0%1").arg(r % 50 + 10));
            for (int i = 1; i <= kTextColumns; ++i)
                stmt.bindText(col++, QStringLiteral("2011-%1").arg((r + i) % 900 + 100));
            for (int i = 1; i <= kIntColumns; ++i)
                stmt.bindInt(col++, r * i % 1000);
            for (int i = 1; i <= kRealColumns; ++i)
                stmt.bindDouble(col++, r * 0.25 + i);
            // Every parameter is rebound each row, so reset alone is enough before the next row;
            // no clearing of bindings is needed.
            stmt.run();
            stmt.reset();
        }
        // All rows go in under one transaction, so the build pays a single commit.
        tx.commit();
    }
};

// The table of Rows rows, built on first use.
BenchDb &db(int rows)
{
    // Tables live for the whole process, one per row count; operator[] inserts an empty pointer on
    // first sight, which is then filled.
    static std::map<int, std::unique_ptr<BenchDb>> instances;
    std::unique_ptr<BenchDb> &instance = instances[rows];
    if (!instance)
        instance = std::make_unique<BenchDb>(rows);
    return *instance;
}

// Each call opens and closes the dataset, so the timed figure includes the open. The field
// pointers are resolved once before the loop, and the indexes follow kReadFields: 0, 1, 6, 7 and 8
// are read as numbers; 2, 3, 4, 5 and 9 as strings.
void DatasetOpenWalk(Dataset &ds)
{
    ds.Open();
    std::vector<Field *> fields;
    for (const char *name : kReadFields)
        fields.push_back(&ds.FieldByName(QLatin1String(name)));
    double sum = 0;
    qsizetype chars = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        sum += fields[0]->AsInteger() + fields[1]->AsInteger() + fields[6]->AsInteger()
               + fields[7]->AsFloat() + fields[8]->AsInteger();
        chars += fields[2]->AsString().size() + fields[3]->AsString().size()
                 + fields[4]->AsString().size() + fields[5]->AsString().size()
                 + fields[9]->AsString().size();
    }
    // Keeps the totals live so the optimizer cannot drop the reads.
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(chars);
    ds.Close();
}

// Pays the same once-per-run name lookup as FieldByName, matching each of the 10 names against
// every result column.
void RawOpenWalk(sqlite3 *h)
{
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(h, "SELECT * FROM Omg", -1, &stmt, nullptr);
    int idx[10];
    for (int k = 0; k < 10; ++k) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            if (std::string(sqlite3_column_name(stmt, c)) == kReadFields[k])
                idx[k] = c;
        }
    }
    double sum = 0;
    qsizetype chars = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        sum += sqlite3_column_int(stmt, idx[0]) + sqlite3_column_int(stmt, idx[1])
               + sqlite3_column_int(stmt, idx[6]) + sqlite3_column_double(stmt, idx[7])
               + sqlite3_column_int(stmt, idx[8]);
        for (int k : {2, 3, 4, 5, 9}) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, idx[k]));
            // Counts the length of a decoded QString, the same measure the dataset side takes from
            // AsString.
            chars += QString::fromUtf8(text, sqlite3_column_bytes(stmt, idx[k])).size();
        }
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(chars);
}

// Expects ds to be open already. It starts at the first row and edits and posts consecutive rows,
// all inside one transaction on the same connection. For round 1, edit i=0 writes I7 = 10000 and
// T5 = "2012-101".
void DatasetPostEdits(BenchDb &bench, Dataset &ds, int edits, int round)
{
    Field &a = ds.FieldByName(QStringLiteral("I7"));
    Field &b = ds.FieldByName(QStringLiteral("T5"));
    Transaction tx(bench.conn);
    ds.First();
    for (int i = 0; i < edits; ++i) {
        ds.Edit();
        a.SetAsInteger(round * 10000 + i);
        b.SetAsString(QStringLiteral("2012-%1").arg(round % 900 + 100));
        ds.Post();
        ds.Next();
    }
    tx.commit();
}

// Updates Recnum 1 to edits, one UPDATE per row inside a single BEGIN/COMMIT.
void RawPostEdits(sqlite3 *h, int edits, int round)
{
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(h, "UPDATE Omg SET I7=?, T5=? WHERE Recnum=?", -1, &stmt, nullptr);
    for (int i = 0; i < edits; ++i) {
        const QByteArray text = QStringLiteral("2012-%1").arg(round % 900 + 100).toUtf8();
        sqlite3_bind_int(stmt, 1, round * 10000 + i);
        // SQLITE_TRANSIENT makes sqlite copy the text, because the QByteArray is destroyed at the
        // end of each loop pass.
        sqlite3_bind_text(stmt, 2, text.constData(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_int(stmt, 3, i + 1);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

// The runs of a pair of figures by its name and size.
test::PairedTimes &Times(const char *Pair, const benchmark::State &state)
{
    // Builds keys such as "OpenWalk/4000", the same form main uses when it prints.
    return test::PairedFigures()[std::string(Pair) + "/" + std::to_string(state.range(0))];
}

void OpenWalk(benchmark::State &state)
{
    BenchDb &bench = db(static_cast<int>(state.range(0)));
    Dataset ds(&bench.conn);
    ds.SetSQL(QStringLiteral("SELECT * FROM Omg"));
    test::RunInPairs(
        state, Times("OpenWalk", state), [&] { DatasetOpenWalk(ds); },
        [&] { RawOpenWalk(bench.conn.handle()); });
}

void PostEdits(benchmark::State &state)
{
    // At 1000, 4000 and 12000 rows this is 1000 edits each time.
    const int edits = std::min(kEdits, static_cast<int>(state.range(0)));
    BenchDb &bench = db(static_cast<int>(state.range(0)));
    Dataset ds(&bench.conn);
    ds.SetSQL(QStringLiteral("SELECT * FROM Omg"));
    // Opened once, outside the timed runs; every round reuses the same open dataset.
    ds.Open();
    // Shared by both lambdas and incremented before every run, so each run writes values that
    // differ from the run before it.
    int round = 0;
    test::RunInPairs(
        state, Times("PostEdits", state), [&] { DatasetPostEdits(bench, ds, edits, ++round); },
        [&] { RawPostEdits(bench.conn.handle(), edits, ++round); });
}

void Sizes(benchmark::internal::Benchmark *b)
{
    for (int n : kSizes)
        b->Arg(n);
}

// With UseManualTime the library reports the time handed to it for each iteration rather than
// timing the loop itself; ten iterations per size.
constexpr int kPairs = 10;
BENCHMARK(OpenWalk)
    ->Apply(Sizes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kPairs)
    ->UseManualTime();
BENCHMARK(PostEdits)
    ->Apply(Sizes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kPairs)
    ->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    // Created first, so the Qt application object exists for the whole run, including table
    // building.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (int n : kSizes)
        db(n); // build the tables before timing
    benchmark::RunSpecifiedBenchmarks();
    // The dataset beside its raw twin (goal: within 3 x).
    test::PrintPairedHeader();
    for (const char *pair : {"OpenWalk", "PostEdits"})
        for (int n : kSizes) {
            const std::string name = std::string(pair) + "/" + std::to_string(n);
            // 3.0 is the goal ratio passed in for each line.
            test::PrintPairedLine(name, test::PairedFigures()[name], 3.0);
        }
    benchmark::Shutdown();
    return 0;
}
