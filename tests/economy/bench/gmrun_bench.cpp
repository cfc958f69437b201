// The gross-margin run over the plan at the model's limits (limitplan.h:
// every batch is poured into its houses). Times, each beside its floor (the
// same database work done with the plain sqlite3 API), and with the
// loader's figures on the same plan:
//
// - InKalkStoringEveryBatch: a run after every stored result was cleared,
//   so that it writes every batch. Floor: every batch's row and rows read
//   by their keys and its 46 result columns written by its Recnum, in one
//   transaction.
// - InKalkOverTheUnchangedPlan: a run over the plan as the run before left
//   it, which writes nothing. Floor: every batch's row and rows read.
// - LoaderFullLoad and LoaderReadEveryBatch: the plan's full load and every
//   batch read with its crop, rows and prices, as the run reads them.
// - ProductPlanRecomputeAll: planned production and labour of every product
//   into table Utfall ("Beräkna alla"), its rows made by a run before. Floor:
//   the planned columns reset, every batch's row and rows read, and every
//   period the run writes updated by its key, in one transaction.
//
// At the end a table prints each run beside its floor and the loader's
// figures beside them.
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "economy/calc/gmcalc.h"
#include "economy/calc/productplan.h"
#include "tests/economy/bench/limitplan.h"
#include "tests/support/benchfloor.h"
#include "tests/support/benchmain.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace brumeo {
namespace {

void BM_LoaderFullLoad(benchmark::State &state)
{
    test::LimitPlan();
    for (auto _ : state)
        DataModule3->ReadAccessData();
    if (TimeAxisCount() != test::kLimitPeriods || Gnd.GN[kGNHouses].N != test::kLimitHouses)
        state.SkipWithError("the plan did not load completely");
}
BENCHMARK(BM_LoaderFullLoad)->Unit(benchmark::kMillisecond)->MinTime(2);

// Every batch read with its crop, rows and prices, as the run reads them.
void BM_LoaderReadEveryBatch(benchmark::State &state)
{
    test::LimitPlan();
    DataModule3->LoadOmgNames();
    for (auto _ : state)
        for (const int i : CurrentGroupBatches())
            DataModule3->ReadOmgR(BatchList[i].Rnum);
}
BENCHMARK(BM_LoaderReadEveryBatch)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_InKalkStoringEveryBatch(benchmark::State &state)
{
    test::FixturePlan &p = test::LimitPlan();
    for (auto _ : state) {
        state.PauseTiming();
        p.Conn().execute(QStringLiteral("UPDATE Omg SET TB = NULL"));
        state.ResumeTiming();
        TGMCalc1(test::LimitCalc()).InKalk(true);
    }
    state.counters["batches"] = BatchCount;
    state.counters["SumAntal"] = Gnd.SumAntal;
}
BENCHMARK(BM_InKalkStoringEveryBatch)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_InKalkOverTheUnchangedPlan(benchmark::State &state)
{
    test::LimitPlan();
    TGMCalc1(test::LimitCalc()).InKalk(true);
    for (auto _ : state)
        TGMCalc1(test::LimitCalc()).InKalk(true);
}
BENCHMARK(BM_InKalkOverTheUnchangedPlan)->Unit(benchmark::kMillisecond)->MinTime(2);

// ---- Floors: the same database work with the plain sqlite3 API ----

// Every batch's row and rows read; with Write, its result columns written
// as well. More runs inside the transaction after the batches.
void Floor(benchmark::State &state, bool Write, const std::function<std::int64_t()> &More = {})
{
    test::FixturePlan &p = test::LimitPlan();
    DataModule3->LoadOmgNames();
    std::vector<int> recnums;
    for (const int i : CurrentGroupBatches())
        recnums.push_back(BatchList[i].Recnum);
    sqlite3 *db = p.Conn().handle();
    test::RawBatchPass pass(db, std::move(recnums));
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        std::int64_t sum = pass.Run(Write);
        if (More)
            sum += More();
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(sum);
    }
}

void BM_InKalkStoringEveryBatchFloor(benchmark::State &state)
{
    Floor(state, true);
}
BENCHMARK(BM_InKalkStoringEveryBatchFloor)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_InKalkOverTheUnchangedPlanFloor(benchmark::State &state)
{
    Floor(state, false);
}
BENCHMARK(BM_InKalkOverTheUnchangedPlanFloor)->Unit(benchmark::kMillisecond)->MinTime(2);

// ---- Planned production of every product ----

void RecomputeAllProducts()
{
    TProductPlan(test::LimitCalc()).RecomputeAll(ProductPlanTable::Utfall);
}

void BM_ProductPlanRecomputeAll(benchmark::State &state)
{
    test::LimitPlan();
    RecomputeAllProducts(); // the product rows are made once
    for (auto _ : state)
        RecomputeAllProducts();
    state.counters["batches"] = BatchCount;
}
BENCHMARK(BM_ProductPlanRecomputeAll)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_ProductPlanRecomputeAllFloor(benchmark::State &state)
{
    test::FixturePlan &p = test::LimitPlan();
    RecomputeAllProducts();
    const char *planned = "PlanSlutOdl, PlanSalj, PlanKval1, PlanKval2, SkordeArb, PassArb, "
                          "StartArb, KrukArb, GlesArb, ToppArb, AnnatArb";
    struct Written {
        std::string product, period;
        double values[11];
    };
    std::vector<Written> written;
    sqlite3 *db = p.Conn().handle();
    sqlite3_stmt *read = nullptr;
    sqlite3_prepare_v2(db,
                       (std::string("SELECT ProduktKod, TmSPeriod, ") + planned
                        + " FROM Utfall WHERE PlanKval1 > 0 OR PlanKval2 > 0 OR SkordeArb > 0 "
                          "OR PassArb > 0 OR StartArb > 0 OR KrukArb > 0 OR GlesArb > 0 "
                          "OR ToppArb > 0 OR AnnatArb > 0")
                           .c_str(),
                       -1, &read, nullptr);
    while (sqlite3_step(read) == SQLITE_ROW) {
        Written w{reinterpret_cast<const char *>(sqlite3_column_text(read, 0)),
                  reinterpret_cast<const char *>(sqlite3_column_text(read, 1)),
                  {}};
        for (int c = 0; c < 11; ++c)
            w.values[c] = sqlite3_column_double(read, c + 2);
        written.push_back(w);
    }
    sqlite3_finalize(read);
    const std::string planStart = PeriodCodeToText(Gnd.PlanStart).trimmed().toStdString();
    sqlite3_stmt *reset = nullptr, *update = nullptr;
    sqlite3_prepare_v2(db,
                       "UPDATE Utfall SET PlanPlant=0, PlanSlutOdl=0, PlanSalj=0, PlanKval1=0, "
                       "PlanKval2=0, SkordeArb=0, PassArb=0, StartArb=0, KrukArb=0, GlesArb=0, "
                       "ToppArb=0, AnnatArb=0 WHERE TmSPeriod >= ?",
                       -1, &reset, nullptr);
    sqlite3_prepare_v2(db,
                       "UPDATE Utfall SET PlanSlutOdl=?, PlanSalj=?, PlanKval1=?, PlanKval2=?, "
                       "SkordeArb=?, PassArb=?, StartArb=?, KrukArb=?, GlesArb=?, ToppArb=?, "
                       "AnnatArb=? WHERE ProduktKod=? AND TmSPeriod=?",
                       -1, &update, nullptr);
    Floor(state, false, [&]() -> std::int64_t {
        sqlite3_bind_text(reset, 1, planStart.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(reset);
        sqlite3_reset(reset);
        for (const Written &w : written) {
            for (int c = 0; c < 11; ++c)
                sqlite3_bind_double(update, c + 1, w.values[c]);
            sqlite3_bind_text(update, 12, w.product.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(update, 13, w.period.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        return static_cast<std::int64_t>(written.size());
    });
    sqlite3_finalize(reset);
    sqlite3_finalize(update);
    state.counters["rows written"] = static_cast<double>(written.size());
}
BENCHMARK(BM_ProductPlanRecomputeAllFloor)->Unit(benchmark::kMillisecond)->MinTime(2);

void PrintTable(const test::FloorReporter &reporter)
{
    auto time = [&](const std::string &name) {
        const auto t = reporter.ms.find("BM_" + name);
        return t == reporter.ms.end() ? -1.0 : t->second;
    };
    std::printf("\n%-28s %10s %10s %7s\n", "figure", "time ms", "floor ms", "ratio");
    for (const char *figure : {"InKalkStoringEveryBatch", "InKalkOverTheUnchangedPlan",
                               "ProductPlanRecomputeAll", "BudBer"}) {
        const double t = time(figure), floor = time(std::string(figure) + "Floor");
        if (t >= 0 && floor > 0)
            std::printf("%-28s %10.1f %10.1f %7.2f\n", figure, t, floor, t / floor);
    }
    for (const char *figure : {"LoaderFullLoad", "LoaderReadEveryBatch"})
        if (const double t = time(figure); t >= 0)
            std::printf("%-28s %10.1f\n", figure, t);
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
            brumeo::test::FreeLimitPlan();
        },
        &reporter);
}
