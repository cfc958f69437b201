// The chronological sort of one lane of 12000 batches on a plan at the
// model's limits (110 houses, a day axis of 1501 periods): the lane's
// batches renumbered from its first place through the batch sort table in
// one transaction, alone and with the planning window's batch views read
// again on the lane.
//
// Floor: the same statements run raw with the plain sqlite3 API in one
// transaction (the shift, the ordered select stepped, one update a batch).
// First runs are included (no warm-up). Target: under 1 s.
#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "devplan/data/devdatamodule.h"
#include "devplan/rules/lanesort.h"
#include "platform/db/transaction.h"
#include "tests/devplan/bench/benchtables.h"
#include "tests/support/fixtureplan.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace brumeo {

namespace {

constexpr int kSortBatches = 12000;
constexpr int kSortHouses = 110;
constexpr int kSortAxis = 1501;

std::unique_ptr<test::FixturePlan> gSortPlan;

test::FixturePlan &SortPlan()
{
    if (gSortPlan)
        return *gSortPlan;
    gSortPlan = std::make_unique<test::FixturePlan>();
    test::FixturePlan &p = *gSortPlan;
    p.AddTimeAxis(2011, 1, kSortAxis, 366);
    p.Header().PlanLength = 1400;
    p.Header().Linjeproduktion = true;
    p.Header().AktHusGrupp = QStringLiteral("1");
    p.WriteHeader();
    Transaction tx(p.Conn());
    p.AddHouseGroup(QStringLiteral("1"));
    for (int h = 1; h <= kSortHouses; ++h)
        p.AddGroupMember(QStringLiteral("1"), p.AddHouse({.ID = QStringLiteral("H%1").arg(h)}), 1);
    for (int c = 1; c <= 4; ++c)
        p.AddCrop({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("K%1").arg(c), .Sista = 2});
    // Places that do not follow the starts.
    for (int b = 1; b <= kSortBatches; ++b) {
        const int start = 1 + (b * 7919) % 1400;
        test::BatchSpec spec;
        spec.HGrupp = QStringLiteral("1");
        spec.IDK = QStringLiteral("K%1").arg(1 + b % 4);
        spec.TmSStart = TimeAxis[start].TmSW;
        spec.TmSSlut = TimeAxis[start + 70].TmSW;
        spec.RowTimes = {TimeAxis[start].TmSW, TimeAxis[start + 70].TmSW};
        p.AddBatch(spec);
    }
    tx.commit();
    DataModule3->ReadAccessData();
    return p;
}

void BM_LaneSortChronological(benchmark::State &state)
{
    test::FixturePlan &p = SortPlan();
    int first = 0;
    for (auto _ : state)
        first = SortLaneBatches(p.Conn(), QStringLiteral("1"), LaneSortOrder::Chronological);
    benchmark::DoNotOptimize(first);
}
BENCHMARK(BM_LaneSortChronological)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LaneSortWithViews(benchmark::State &state)
{
    test::FixturePlan &p = SortPlan();
    TMarvoData data(p.Mast());
    data.OpenLane(QStringLiteral("1"));
    for (auto _ : state) {
        SortLaneBatches(p.Conn(), QStringLiteral("1"), LaneSortOrder::Chronological);
        data.TbOmg.Requery();
        data.TBHusOmg.Requery();
        data.TBHusOmg.Locate(QStringLiteral("Rnum"), 1);
        p.Mast().Loader().LoadMarvoOmgNames(true);
    }
}
BENCHMARK(BM_LaneSortWithViews)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LaneSortChronologicalFloor(benchmark::State &state)
{
    sqlite3 *db = SortPlan().Conn().handle();
    sqlite3_stmt *select = nullptr, *update = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT Recnum, Rnum, ID, HGrupp, IDK FROM Omg WHERE HGrupp = '1'"
                       " ORDER BY HGrupp, ID, IDK, Rnum",
                       -1, &select, nullptr);
    sqlite3_prepare_v2(db, "UPDATE Omg SET Rnum = ? WHERE Recnum = ?", -1, &update, nullptr);
    std::vector<std::int64_t> recnums;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "UPDATE Omg SET Rnum = Rnum + 10000 WHERE Rnum >= 1", nullptr, nullptr,
                     nullptr);
        recnums.clear();
        while (sqlite3_step(select) == SQLITE_ROW)
            recnums.push_back(sqlite3_column_int64(select, 0));
        sqlite3_reset(select);
        for (std::size_t i = 0; i < recnums.size(); ++i) {
            sqlite3_bind_int64(update, 1, static_cast<std::int64_t>(i + 1));
            sqlite3_bind_int64(update, 2, recnums[i]);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(select);
    sqlite3_finalize(update);
}
BENCHMARK(BM_LaneSortChronologicalFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

namespace benchtables {

void PrintLaneSort(const test::FloorReporter &Reporter)
{
    const auto time = [&](const std::string &name) {
        const auto t = Reporter.ms.find("BM_" + name);
        return t == Reporter.ms.end() ? -1.0 : t->second;
    };
    const double floor = time("LaneSortChronologicalFloor");
    std::printf("%-26s %10.1f %10.1f %10d\n", "LaneSortChronological",
                time("LaneSortChronological"), floor, 1000);
    std::printf("%-26s %10.1f %10.1f %10d\n", "LaneSortWithViews", time("LaneSortWithViews"),
                floor, 1000);
}

void FreeLaneSortPlan()
{
    gSortPlan.reset();
}

} // namespace benchtables
} // namespace brumeo
