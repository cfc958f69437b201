// The chronological sort of one lane of 12000 batches in scrambled places
// on a plan at the model's limits (110 houses, a day axis of 1501 periods):
// the lane's batches renumbered from its first place through the batch sort
// table in one transaction; alone, with the planning window's batch views
// read again on the lane, and as the grower waits for it in the planning
// window (question answered, status line, views and lane batch list read
// again).
//
// Floor: the same statements run raw with the plain sqlite3 API in one
// transaction (the ordered selects stepped, one update a moved batch).
// Each runs in pairs with the floor, the order turned each pair, each run
// timed by the processor time it takes, first runs included (no warm-up).
// Target: under 1 s.
#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "devplan/data/devdatamodule.h"
#include "devplan/devkultform.h"
#include "devplan/rules/devplanrules.h"
#include "devplan/rules/lanesort.h"
#include "platform/db/transaction.h"
#include "platform/ui/messagebox.h"
#include "tests/devplan/bench/benchtables.h"
#include "tests/support/bench/openableplan.h"
#include "tests/support/benchfloor.h"
#include "tests/support/fixtureplan.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>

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
        p.AddGroupMember(QStringLiteral("1"), p.AddHouse({.ID = QString::number(h)}), 1);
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
    test::RequireOpenablePlan(p, "of the lane sort");
    DataModule3->ReadAccessData();
    return p;
}

// The places scrambled again before every run, so that every run sorts
// (a permutation of 1..12000: 7919 is prime to 12000). Not timed.
void ScrambleSortPlan(test::FixturePlan &p)
{
    p.Conn().execute(QStringLiteral("UPDATE Omg SET Rnum = ((Recnum * 7919) % 12000) + 1"));
}

// The same sort the plainest way: the lane's batches stepped in their new
// order, every batch from the lane's first place read, the changed places
// written one batch at a time in one transaction, and the batch order read
// once more for its gaps (none here).
class RawLaneSort {
public:
    explicit RawLaneSort(sqlite3 *Db) : db_(Db)
    {
        sqlite3_prepare_v2(db_,
                           "SELECT Recnum, Rnum, ID, HGrupp, IDK FROM Omg WHERE HGrupp = '1'"
                           " ORDER BY HGrupp, ID, IDK, Rnum",
                           -1, &lane_, nullptr);
        sqlite3_prepare_v2(db_,
                           "SELECT Recnum, Rnum FROM Omg WHERE Rnum >= 1 ORDER BY Rnum, Recnum", -1,
                           &all_, nullptr);
        sqlite3_prepare_v2(db_, "SELECT Recnum, Rnum FROM Omg ORDER BY Rnum, Recnum", -1, &dense_,
                           nullptr);
        sqlite3_prepare_v2(db_, "UPDATE Omg SET Rnum = ? WHERE Recnum = ?", -1, &update_, nullptr);
    }
    ~RawLaneSort()
    {
        for (sqlite3_stmt *s : {lane_, all_, update_, dense_})
            sqlite3_finalize(s);
    }
    RawLaneSort(const RawLaneSort &) = delete;
    RawLaneSort &operator=(const RawLaneSort &) = delete;

    std::int64_t Run()
    {
        struct Place {
            std::int64_t recnum, rnum;
        };
        std::vector<Place> sorted;
        std::int64_t sum = 0;
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        while (sqlite3_step(lane_) == SQLITE_ROW)
            sorted.push_back({sqlite3_column_int64(lane_, 0), sqlite3_column_int64(lane_, 1)});
        sqlite3_reset(lane_);
        while (sqlite3_step(all_) == SQLITE_ROW)
            sum += sqlite3_column_int64(all_, 0); // one lane: no other batch follows
        sqlite3_reset(all_);
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            if (sorted[i].rnum == static_cast<std::int64_t>(i + 1))
                continue;
            sqlite3_bind_int64(update_, 1, static_cast<std::int64_t>(i + 1));
            sqlite3_bind_int64(update_, 2, sorted[i].recnum);
            sqlite3_step(update_);
            sqlite3_reset(update_);
        }
        while (sqlite3_step(dense_) == SQLITE_ROW)
            sum += sqlite3_column_int64(dense_, 1);
        sqlite3_reset(dense_);
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        return sum;
    }

private:
    sqlite3 *db_;
    sqlite3_stmt *lane_ = nullptr, *all_ = nullptr, *update_ = nullptr, *dense_ = nullptr;
};

// Program in pairs with the raw sort, the order turned each pair, each run
// timed by the processor time it takes, the plan scrambled (untimed)
// before each run of either side.
template <class ProgramFn>
void SortInPairs(benchmark::State &state, const char *Figure, ProgramFn &&Program)
{
    test::FixturePlan &p = SortPlan();
    RawLaneSort floor(p.Conn().handle());
    const auto scramble = [&] { ScrambleSortPlan(p); };
    test::RunInPairs(
        state, test::PairedFigures()[Figure], Program,
        [&] { benchmark::DoNotOptimize(floor.Run()); }, scramble, scramble);
}

void BM_LaneSortChronological(benchmark::State &state)
{
    test::FixturePlan &p = SortPlan();
    SortInPairs(state, "LaneSortChronological", [&] {
        benchmark::DoNotOptimize(
            SortLaneBatches(p.Conn(), QStringLiteral("1"), LaneSortOrder::Chronological));
    });
}
BENCHMARK(BM_LaneSortChronological)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();

void BM_LaneSortWithViews(benchmark::State &state)
{
    test::FixturePlan &p = SortPlan();
    TMarvoData data(p.Mast());
    data.OpenLane(QStringLiteral("1"));
    SortInPairs(state, "LaneSortWithViews", [&] {
        SortLaneBatches(p.Conn(), QStringLiteral("1"), LaneSortOrder::Chronological);
        data.TbOmg.Requery();
        data.TBHusOmg.Requery();
        data.TBHusOmg.Locate(QStringLiteral("Rnum"), 1);
        p.Mast().Loader().LoadMarvoOmgNames(true);
    });
}
BENCHMARK(BM_LaneSortWithViews)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();

// What the grower waits for: "Sortera kronologiskt" in the planning window
// on the lane, from the question answered to the views shown again on
// their batch, with the status line following the batches.
void BM_LaneSortInWindow(benchmark::State &state)
{
    test::FixturePlan &p = SortPlan();
    TMarvoData data(p.Mast());
    AttachDevPlanRules(data);
    MarvoData = &data;
    const MessageHandler before =
        SetMessageHandler([](const MessageRequest &) { return ModalResult::Yes; });
    {
        TMarvoKultForm form;
        form.show();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&form, &activate);
        SortInPairs(state, "LaneSortInWindow", [&] { form.SortLane(false); });
        form.hide();
    }
    SetMessageHandler(before);
    MarvoData = nullptr;
}
BENCHMARK(BM_LaneSortInWindow)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();

} // namespace

namespace benchtables {

void PrintLaneSort()
{
    for (const char *figure : {"LaneSortChronological", "LaneSortWithViews", "LaneSortInWindow"})
        test::PrintPairedLine(figure, test::PairedFigures()[figure], 0);
}

void FreeLaneSortPlan()
{
    gSortPlan.reset();
}

} // namespace benchtables
} // namespace brumeo
