// The two batch maintenance commands on a plan at the model's limit of
// 12000 batches (480 crops in four house groups, ten work rows each, three
// of them with a loss), each beside its floor: the same statements run
// through the plain sqlite3 API.
//
// - SortBatches: every batch renumbered by house group, identifier and
//   crop, from numbers in another order (set again, untimed, before each
//   run). Floor: the same query and one UPDATE per batch in one
//   transaction.
// - RecomputeSold: the sold quantity per 1000 of every batch, all of them
//   out of date (cleared again, untimed, before each run). Floor: the same
//   three queries and one UPDATE per batch in one transaction.
//
// Each runs in pairs with its floor, the order turned each pair, each run
// timed by the processor time it takes, the first included; the plan-load
// benchmark's table prints each side's least and median time and the least
// and median ratio of the pairs.
#include "core/db/schemamodule.h"
#include "core/rules/batchmaintenance.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "tests/support/bench/openableplan.h"
#include "tests/support/benchfloor.h"
#include "tests/support/tempdir.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace brumeo {
namespace {

constexpr int kBatches = 12000;
constexpr int kCrops = 480;
constexpr int kGroups = 4;

struct MaintenancePlan {
    test::TempDir dir;
    Connection conn;
};

MaintenancePlan &Plan()
{
    static std::unique_ptr<MaintenancePlan> plan;
    if (plan)
        return *plan;
    plan = std::make_unique<MaintenancePlan>();
    Connection &c = plan->conn;
    c.open(plan->dir.file(QStringLiteral("maintenance.mdb")), Connection::OpenMode::Create);
    TDataModule2(c).CreateAllTables();
    Transaction tx(c);
    for (int k = 1; k <= kCrops; ++k) {
        const QString group = QString::number(1 + k % kGroups);
        const QString crop = QStringLiteral("K%1").arg(k);
        c.execute(QStringLiteral("INSERT INTO Klt (HGrupp, IDK, Namn, Rnum) VALUES (?, ?, ?, ?)"),
                  {group, crop, crop, k});
        for (int r = 1; r <= 10; ++r)
            c.execute(QStringLiteral(
                          "INSERT INTO ArbRad (HGrupp, IDK, RadNr, Svinn) VALUES (?, ?, ?, ?)"),
                      {group, crop, r, r % 3 == 0 ? 5.0 : 0.0});
    }
    for (int b = 1; b <= kBatches; ++b) {
        const int k = 1 + b % kCrops;
        c.execute(QStringLiteral(
                      "INSERT INTO Omg (HGrupp, IDK, ID, Rnum, Utfall) VALUES (?, ?, ?, ?, 95)"),
                  {QString::number(1 + k % kGroups), QStringLiteral("K%1").arg(k),
                   QStringLiteral("%1·%2").arg(11001 + b % 500).arg(11030 + b % 500), b});
    }
    tx.commit();
    test::RequireUsableDatabase(plan->dir.file(QStringLiteral("maintenance.mdb")),
                                "of the batch maintenance");
    return *plan;
}

void Scramble(Connection &c)
{
    c.execute(QStringLiteral("UPDATE Omg SET Rnum = (Recnum * 7919) % 12007"));
}

void SortBatchesRaw(sqlite3 *db)
{
    std::vector<sqlite3_int64> recnums;
    sqlite3_stmt *q = nullptr;
    sqlite3_prepare_v2(
        db, "SELECT Recnum, Rnum, ID, HGrupp, IDK FROM Omg ORDER BY HGrupp, ID, IDK, Rnum", -1, &q,
        nullptr);
    while (sqlite3_step(q) == SQLITE_ROW) {
        recnums.push_back(sqlite3_column_int64(q, 0));
        benchmark::DoNotOptimize(sqlite3_column_text(q, 2));
        benchmark::DoNotOptimize(sqlite3_column_text(q, 3));
        benchmark::DoNotOptimize(sqlite3_column_text(q, 4));
    }
    sqlite3_finalize(q);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *u = nullptr;
    sqlite3_prepare_v2(db, "UPDATE Omg SET Rnum=? WHERE Recnum=?", -1, &u, nullptr);
    for (std::size_t i = 0; i < recnums.size(); ++i) {
        sqlite3_bind_int64(u, 1, static_cast<sqlite3_int64>(i + 1));
        sqlite3_bind_int64(u, 2, recnums[i]);
        sqlite3_step(u);
        sqlite3_reset(u);
    }
    sqlite3_finalize(u);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

void ClearSold(Connection &c)
{
    c.execute(QStringLiteral("UPDATE Omg SET NoSoldTotalt = NULL"));
}

void RecomputeSoldRaw(sqlite3 *db)
{
    std::map<std::string, double> share;
    sqlite3_stmt *q = nullptr;
    sqlite3_prepare_v2(db, "SELECT DISTINCT IDK FROM Klt", -1, &q, nullptr);
    while (sqlite3_step(q) == SQLITE_ROW)
        share[reinterpret_cast<const char *>(sqlite3_column_text(q, 0))] = 1000.0;
    sqlite3_finalize(q);
    sqlite3_prepare_v2(db, "SELECT IDK, Svinn FROM ArbRad WHERE Svinn <> 0 ORDER BY IDK, RadNr", -1,
                       &q, nullptr);
    while (sqlite3_step(q) == SQLITE_ROW) {
        double &s = share[reinterpret_cast<const char *>(sqlite3_column_text(q, 0))];
        s = s * (100.0 - sqlite3_column_double(q, 1)) / 100.0;
    }
    sqlite3_finalize(q);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *u = nullptr;
    sqlite3_prepare_v2(db, "UPDATE Omg SET NoSoldTotalt=? WHERE Recnum=?", -1, &u, nullptr);
    sqlite3_prepare_v2(db, "SELECT Recnum, IDK, Utfall, NoSoldTotalt FROM Omg ORDER BY IDK, Rnum",
                       -1, &q, nullptr);
    while (sqlite3_step(q) == SQLITE_ROW) {
        const double value = share[reinterpret_cast<const char *>(sqlite3_column_text(q, 1))]
                             * sqlite3_column_double(q, 2) / 100.0;
        sqlite3_bind_double(u, 1, value);
        sqlite3_bind_int64(u, 2, sqlite3_column_int64(q, 0));
        sqlite3_step(u);
        sqlite3_reset(u);
    }
    sqlite3_finalize(q);
    sqlite3_finalize(u);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// The plan set again before each run of either side.
void SortBatches(benchmark::State &state)
{
    Connection &c = Plan().conn;
    const auto scramble = [&] { Scramble(c); };
    test::RunInPairs(
        state, test::PairedFigures()["SortBatches"],
        [&] { benchmark::DoNotOptimize(SortBatchesChronologically(c)); },
        [&] { SortBatchesRaw(c.handle()); }, scramble, scramble);
}

void RecomputeSold(benchmark::State &state)
{
    Connection &c = Plan().conn;
    const auto clear = [&] { ClearSold(c); };
    test::RunInPairs(
        state, test::PairedFigures()["RecomputeSold"],
        [&] { benchmark::DoNotOptimize(RecomputeSoldPer1000(c)); },
        [&] { RecomputeSoldRaw(c.handle()); }, clear, clear);
}

BENCHMARK(SortBatches)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();
BENCHMARK(RecomputeSold)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();

} // namespace
} // namespace brumeo
