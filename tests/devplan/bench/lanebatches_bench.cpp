// The lane batch view of lane "0" (every batch of the plan) on a plan at the
// model's limits: 12000 batches of 40 crops in 11 lanes, 110 houses, a day
// axis of 1501 periods, a development-time table of every crop. The view
// is opened and walked from the first batch to the last, reading every
// calculated field (trays, dates, development times) of every row.
//
// Floor: the same batch statement stepped raw with the plain sqlite3 API
// (the columns the view reads with every batch), and the crops' trays per
// bench and development-time rows the calculated fields read, each table
// once, every column of every row read. The two run
// in pairs, the order turned each pair, each run timed by the processor
// time it takes, first runs included (no warm-up). Target: the open and
// walk under 1 s.
//
// Also: a quantity stored in the lane view of that plan, each post with
// the batch rules and the other view's read of the stored batch.
#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "devplan/data/devdatamodule.h"
#include "devplan/rules/devplanrules.h"
#include "platform/db/transaction.h"
#include "tests/devplan/bench/benchtables.h"
#include "tests/support/bench/openableplan.h"
#include "tests/support/benchfloor.h"
#include "tests/support/benchmain.h"
#include "tests/support/fixtureplan.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace brumeo {

namespace {

constexpr int kBatches = 12000;
constexpr int kCrops = 40;
constexpr int kHouses = 110;
constexpr int kAxis = 1501;

std::unique_ptr<test::FixturePlan> gPlan;

QString Day(int Slot)
{
    return TimeAxis[Slot].TmSW;
}

test::FixturePlan &Plan()
{
    if (gPlan)
        return *gPlan;
    gPlan = std::make_unique<test::FixturePlan>();
    test::FixturePlan &p = *gPlan;
    p.AddTimeAxis(2011, 1, kAxis, 366);
    p.Header().PlanLength = 1400;
    p.Header().Linjeproduktion = true;
    p.Header().AktHusGrupp = QStringLiteral("0");
    p.WriteHeader();
    Transaction tx(p.Conn());
    for (int h = 1; h <= kHouses; ++h)
        p.AddHouse({.ID = QString::number(h), .RannAnt = 20});
    for (int c = 1; c <= kCrops; ++c) {
        const QString lane = QString::number(1 + c % 11);
        const QString code = QStringLiteral("K%1").arg(c);
        p.AddCrop({.HGrupp = lane, .IDK = code, .Sista = 4});
        p.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt=49 WHERE IDK=?"), {code});
        p.Insert(QStringLiteral("UtvTid"), {{"HGrupp", lane}, {"IDK", code}});
        for (int w = 1; w <= 52; ++w)
            p.Insert(QStringLiteral("UtvTidRad"),
                     {{"HGrupp", lane},
                      {"IDK", code},
                      {"TmSTPkt", QStringLiteral("2011-%1").arg(w, 2, 10, QLatin1Char('0'))},
                      {"UtvTid", 70},
                      {"UtvInnanRannor", 21}});
    }
    for (int b = 1; b <= kBatches; ++b) {
        const int c = 1 + b % kCrops;
        const int start = 1 + b % 1300;
        test::BatchSpec spec;
        spec.HGrupp = QString::number(1 + c % 11);
        spec.IDK = QStringLiteral("K%1").arg(c);
        spec.TmSStart = Day(start);
        spec.TmSSlut = Day(start + 70);
        spec.Antal = 2.4 + (b % 7) * 0.01;
        spec.RowTimes = {Day(start), Day(start + 7), Day(start + 21), Day(start + 70)};
        p.AddBatch(spec);
    }
    tx.commit();
    test::RequireOpenablePlan(p, "of the lane batch view");
    DataModule3->ReadAccessData();
    return p;
}

std::int64_t WalkCalculatedFields(Dataset &View)
{
    const char *names[] = {"Rad",       "Brickor",  "MaxBrickor", "MinBrickor",
                           "LPBrickor", "Startdat", "Startdag",   "Slutdat",
                           "Slutdag",   "MallTid",  "BkMall"};
    std::vector<Field *> fields;
    for (const char *n : names)
        fields.push_back(&View.FieldByName(QString::fromLatin1(n)));
    std::int64_t sum = 0;
    for (View.First(); !View.Eof(); View.Next())
        for (Field *f : fields)
            sum += f->AsString().size();
    return sum;
}

// The view opened and walked in pairs with its floor, the order turned each
// pair, each run timed by the processor time it takes.
void BM_LaneViewOpenedAndWalked(benchmark::State &state)
{
    test::FixturePlan &p = Plan();
    TMarvoData data(p.Mast());
    std::vector<sqlite3_stmt *> stmts;
    for (const char *sql :
         {"SELECT Recnum, Rnum, HGrupp, IDK, ID, IDP, TmSStart, TmSSlut, Antal, LPAntal,"
          " MarknMin, MarknMax, OrgAntal, UtvTid, BkTid FROM Omg ORDER BY Rnum",
          "SELECT HGrupp, IDK, AntPerBratt FROM Klt",
          "SELECT * FROM UtvTidRad ORDER BY HGrupp, IDK, TmSTPkt"}) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(p.Conn().handle(), sql, -1, &stmt, nullptr);
        stmts.push_back(stmt);
    }
    std::int64_t sum = 0;
    test::RunInPairs(
        state, test::PairedFigures()["LaneViewOpenedAndWalked"],
        [&] {
            data.CloseAll();
            data.ForgetUtvCache();
            data.OpenLane(QStringLiteral("0"));
            sum += WalkCalculatedFields(data.TBHusOmg);
        },
        [&] {
            for (sqlite3_stmt *stmt : stmts)
                sum += test::StepAll(stmt);
        });
    for (sqlite3_stmt *stmt : stmts)
        sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(sum);
    state.counters["batches"] = data.TBHusOmg.RecordCount();
}
BENCHMARK(BM_LaneViewOpenedAndWalked)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6)
    ->UseManualTime();

// The open alone (every dataset of the module on lane "0"), for telling the
// open from the walk.
void BM_LaneViewOpened(benchmark::State &state)
{
    test::FixturePlan &p = Plan();
    TMarvoData data(p.Mast());
    for (auto _ : state) {
        data.CloseAll();
        data.ForgetUtvCache();
        data.OpenLane(QStringLiteral("0"));
    }
}
BENCHMARK(BM_LaneViewOpened)->Unit(benchmark::kMillisecond)->Iterations(5);

// A quantity typed in the lane view and stored, batch after batch, with the
// module's batch rules: the crop's view reads the stored batch again.
void BM_QuantityStoredInLaneView(benchmark::State &state)
{
    test::FixturePlan &p = Plan();
    TMarvoData data(p.Mast());
    AttachDevPlanRules(data);
    data.OpenLane(QStringLiteral("0"));
    Dataset &lane = data.TBHusOmg;
    lane.First();
    int step = 0;
    for (auto _ : state) {
        lane.Edit();
        lane.FieldByName(QStringLiteral("Antal")).SetAsFloat(2.5 + (++step % 5) * 0.049);
        lane.Post();
        lane.MoveBy(97);
    }
}
BENCHMARK(BM_QuantityStoredInLaneView)->Unit(benchmark::kMillisecond)->Iterations(100);

// Each figure beside its floor (target of each: 1000 ms).
void PrintTable(const test::FloorReporter &reporter)
{
    test::PrintPairedHeader();
    test::PrintPairedLine("LaneViewOpenedAndWalked",
                          test::PairedFigures()["LaneViewOpenedAndWalked"], 0);
    benchtables::PrintLaneSort();
    std::printf("of the view opened and walked, the open (mean ms): %.1f\n",
                reporter.Time("LaneViewOpened"));
    std::printf("a quantity stored in the lane view, shown in the crop's (mean ms): %.2f\n",
                reporter.Time("QuantityStoredInLaneView"));
    std::printf("target of each: under 1000 ms\n");
}

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    brumeo::test::FloorReporter reporter;
    return brumeo::test::RunProgramBenchmarks(
        argc, argv,
        [&] {
            brumeo::PrintTable(reporter);
            brumeo::gPlan.reset();
            brumeo::benchtables::FreeLaneSortPlan();
        },
        &reporter);
}
