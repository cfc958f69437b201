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
// - LoaderFullLoad: the plan's tables read again on its connection
//   (ReadAccessData), in pairs with its floor, the order turned each pair,
//   each timed by its processor time. Floor: the statements that load runs
//   (recorded by a trace, with their bound values) stepped raw, every
//   column of every row read.
// - LoaderReadEveryBatch: every batch read with its crop, rows and prices,
//   as the run reads them. Floor: the reads of the unchanged plan's floor.
// - ProductPlanRecomputeAll: planned production and labour of every product
//   into table Utfall ("Beräkna alla"), its rows made by a run before, on
//   the plan with the model's limit of 250 products. Floor:
//   the planned columns reset, every batch's row and rows, crop and prices
//   read, each product's stored periods read, and every period the run
//   writes updated by its key, in one transaction.
//
// Every batch's floor reads its crop and its product's prices once a pass
// (test::RawBatchPass). Every other figure is the mean of its runs, the
// first included. At the end a table prints each figure beside its floor,
// with the goal of the ratio where there is one, and the loader's pairs
// with the least and median ratio of a pair.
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

// The times of the loader's reads and of their floor's, pair by pair.
std::vector<double> gLoaderMs, gLoaderFloorMs;

void BM_LoaderFullLoad(benchmark::State &state)
{
    sqlite3 *db = test::LimitPlan().Conn().handle();
    const std::vector<std::string> statements =
        test::TracedStatements(db, [] { DataModule3->ReadAccessData(); });
    bool programFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool isProgram = (turn == 0) == programFirst;
            const double start = test::ProcessCpuMs();
            if (isProgram)
                DataModule3->ReadAccessData();
            else
                benchmark::DoNotOptimize(test::StepStatements(db, statements));
            (isProgram ? gLoaderMs : gLoaderFloorMs).push_back(test::ProcessCpuMs() - start);
        }
        programFirst = !programFirst;
    }
    if (TimeAxisCount() != test::kLimitPeriods || Gnd.GN[kGNHouses].N != test::kLimitHouses)
        state.SkipWithError("the plan did not load completely");
    state.counters["statements"] = static_cast<double>(statements.size());
}
BENCHMARK(BM_LoaderFullLoad)->Unit(benchmark::kMillisecond)->Iterations(30);

// Every batch read with its crop, rows and prices, as the run reads them.
void BM_LoaderReadEveryBatch(benchmark::State &state)
{
    test::LimitPlan();
    DataModule3->LoadOmgNames();
    for (auto _ : state)
        for (const int i : CurrentGroupBatches())
            DataModule3->ReadOmgR(BatchList[i].Rnum);
}
BENCHMARK(BM_LoaderReadEveryBatch)->Unit(benchmark::kMillisecond)->Iterations(5);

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
BENCHMARK(BM_InKalkStoringEveryBatch)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_InKalkOverTheUnchangedPlan(benchmark::State &state)
{
    test::LimitPlan();
    TGMCalc1(test::LimitCalc()).InKalk(true);
    for (auto _ : state)
        TGMCalc1(test::LimitCalc()).InKalk(true);
}
BENCHMARK(BM_InKalkOverTheUnchangedPlan)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- Floors: the same database work with the plain sqlite3 API ----

// Every batch's row and rows, crop and prices read; with Write, its result
// columns written as well. More runs inside the transaction after the
// batches.
void Floor(benchmark::State &state, bool Write, const std::function<std::int64_t()> &More = {},
           int Products = test::kLimitPlanProducts)
{
    test::FixturePlan &p = test::LimitPlan(Products);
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
BENCHMARK(BM_InKalkStoringEveryBatchFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_InKalkOverTheUnchangedPlanFloor(benchmark::State &state)
{
    Floor(state, false);
}
BENCHMARK(BM_InKalkOverTheUnchangedPlanFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoaderReadEveryBatchFloor(benchmark::State &state)
{
    Floor(state, false);
}
BENCHMARK(BM_LoaderReadEveryBatchFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- Planned production of every product ----

void RecomputeAllProducts()
{
    TProductPlan(test::LimitCalc()).RecomputeAll(ProductPlanTable::Utfall);
}

void BM_ProductPlanRecomputeAll(benchmark::State &state)
{
    test::LimitPlan(test::kLimitProducts);
    RecomputeAllProducts(); // the product rows are made once
    for (auto _ : state)
        RecomputeAllProducts();
    state.counters["batches"] = BatchCount;
    state.counters["products"] = Gnd.GN[kGNProducts].N;
}
BENCHMARK(BM_ProductPlanRecomputeAll)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ProductPlanRecomputeAllFloor(benchmark::State &state)
{
    test::FixturePlan &p = test::LimitPlan(test::kLimitProducts);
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
    std::vector<std::string> products;
    for (int i = 1; i <= Gnd.GN[kGNProducts].N; ++i)
        products.push_back(ProductList[i].ProduktKod.trimmed().toStdString());
    sqlite3_stmt *reset = nullptr, *update = nullptr, *stored = nullptr;
    sqlite3_prepare_v2(db, "SELECT TmSPeriod FROM Utfall WHERE ProduktKod = ?", -1, &stored,
                       nullptr);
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
        std::int64_t sum = 0;
        for (const std::string &product : products) {
            sqlite3_bind_text(stored, 1, product.c_str(), -1, SQLITE_STATIC);
            sum += test::StepAll(stored);
        }
        for (const Written &w : written) {
            for (int c = 0; c < 11; ++c)
                sqlite3_bind_double(update, c + 1, w.values[c]);
            sqlite3_bind_text(update, 12, w.product.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(update, 13, w.period.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        return sum;
    }, test::kLimitProducts);
    sqlite3_finalize(reset);
    sqlite3_finalize(update);
    sqlite3_finalize(stored);
    state.counters["rows written"] = static_cast<double>(written.size());
}
BENCHMARK(BM_ProductPlanRecomputeAllFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

void PrintTable(const test::FloorReporter &reporter)
{
    const struct {
        const char *figure, *floor, *goal;
    } rows[] = {
        {"InKalkStoringEveryBatch", "InKalkStoringEveryBatchFloor", "-"},
        {"InKalkOverTheUnchangedPlan", "InKalkOverTheUnchangedPlanFloor", "-"},
        {"ProductPlanRecomputeAll", "ProductPlanRecomputeAllFloor", "1.5"},
        {"BudBer", "BudBerFloor", "-"},
        {"SalesImport", "SalesImportFloor", "-"},
        {"LoaderReadEveryBatch", "LoaderReadEveryBatchFloor", "-"},
    };
    std::printf("\n%-28s %10s %10s %7s %6s\n", "figure", "time ms", "floor ms", "ratio", "goal");
    for (const auto &row : rows) {
        const double t = reporter.Time(row.figure), floor = reporter.Time(row.floor);
        if (t >= 0 && floor > 0)
            std::printf("%-28s %10.1f %10.1f %7.2f %6s\n", row.figure, t, floor, t / floor,
                        row.goal);
    }
    const test::MinMedian ratio = test::PairRatios(gLoaderMs, gLoaderFloorMs);
    if (ratio.min > 0) {
        const test::MinMedian program = test::MinAndMedian(gLoaderMs);
        const test::MinMedian plain = test::MinAndMedian(gLoaderFloorMs);
        std::printf("\n%-28s %16s %16s %12s %6s\n", "in pairs", "min/median ms", "floor ms",
                    "pair ratio", "goal");
        std::printf("%-28s %7.1f/%-8.1f %7.1f/%-8.1f %5.2f/%-6.2f %6.1f\n", "LoaderFullLoad",
                    program.min, program.median, plain.min, plain.median, ratio.min, ratio.median,
                    1.3);
    }
}

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    return brumeo::test::RunFloorBenchmarks(argc, argv, brumeo::PrintTable,
                                            [] { brumeo::test::FreeLimitPlan(); });
}
