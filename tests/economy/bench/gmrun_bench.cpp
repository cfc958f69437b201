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
// - LoaderFullLoad: the plan loaded again on its connection. Floor: the
//   statements that load runs (recorded by a trace, with their bound
//   values) stepped raw, every column of every row read.
// - LoaderReadEveryBatch: every batch read with its crop, rows and prices,
//   as the run reads them, from a load on. Floor: the statements a pass
//   ran (recorded by a trace, with their bound values; those of the first
//   pass after a load for the first pair), each prepared once and bound and
//   stepped raw, every column of every row read.
// - ProductPlanRecomputeAll: planned production and labour of every product
//   of the plan's 250 into table Utfall ("Beräkna alla"), its rows made by
//   a run before. Floor: the planned columns reset, every batch's row and
//   rows, crop and prices read, each product's stored periods read, and
//   every period the run writes updated by its key, in one transaction.
//
// The runs' floors read each batch's crop and its product's prices once a
// pass (test::RawBatchPass). Each figure runs in pairs with its floor, the order
// turned each pair, each run timed by the processor time it takes, the
// first included (the floor of InKalkStoringEveryBatch also alone, for the
// peak memory of a process that runs only it). At the end a table prints
// each side's least and median time and the least and median ratio of the
// pairs, with the goal of the ratio where there is one.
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

// Every batch's row and rows, crop and prices read; with Write, its result
// columns written as well; More runs inside the transaction after the
// batches. Made for the plan once its batch list is read.
class BatchFloor {
public:
    BatchFloor() : db_(test::LimitPlan().Conn().handle()), pass_(db_, Recnums()) {}
    std::int64_t Run(bool Write, const std::function<std::int64_t()> &More = {})
    {
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        std::int64_t sum = pass_.Run(Write);
        if (More)
            sum += More();
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        return sum;
    }

private:
    static std::vector<int> Recnums()
    {
        DataModule3->LoadOmgNames();
        std::vector<int> recnums;
        for (const int i : CurrentGroupBatches())
            recnums.push_back(BatchList[i].Recnum);
        return recnums;
    }
    sqlite3 *db_;
    test::RawBatchPass pass_;
};

void BM_LoaderFullLoad(benchmark::State &state)
{
    sqlite3 *db = test::LimitPlan().Conn().handle();
    const std::vector<std::string> statements =
        test::TracedStatements(db, [] { DataModule3->ReadAccessData(); });
    test::RunInPairs(
        state, test::PairedFigures()["LoaderFullLoad"], [] { DataModule3->ReadAccessData(); },
        [&] { benchmark::DoNotOptimize(test::StepStatements(db, statements)); });
    if (TimeAxisCount() != test::kLimitPeriods || Gnd.GN[kGNHouses].N != test::kLimitHouses)
        state.SkipWithError("the plan did not load completely");
    state.counters["statements"] = static_cast<double>(statements.size());
}
BENCHMARK(BM_LoaderFullLoad)->Unit(benchmark::kMillisecond)->Iterations(30)->UseManualTime();

// Every batch read with its crop, rows and prices, as the run reads them,
// the first pass after a load included.
void BM_LoaderReadEveryBatch(benchmark::State &state)
{
    sqlite3 *db = test::LimitPlan().Conn().handle();
    const auto pass = [] {
        for (const int i : CurrentGroupBatches())
            DataModule3->ReadOmgR(BatchList[i].Rnum);
    };
    test::RepeatedPassFloor floor(
        [db] {
            DataModule3->ReadAccessData();
            DataModule3->LoadOmgNames();
            return db;
        },
        pass);
    test::RunInPairs(state, test::PairedFigures()["LoaderReadEveryBatch"], pass,
                     [&] { benchmark::DoNotOptimize(floor.Run()); });
    state.counters["statements"] = static_cast<double>(floor.Later().Count());
}
BENCHMARK(BM_LoaderReadEveryBatch)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();

// A run after every stored result was cleared, so that it writes every
// batch; its floor writes every batch's results.
void BM_InKalkStoringEveryBatch(benchmark::State &state)
{
    test::FixturePlan &p = test::LimitPlan();
    BatchFloor floor;
    test::RunInPairs(
        state, test::PairedFigures()["InKalkStoringEveryBatch"],
        [] { TGMCalc1(test::LimitCalc()).InKalk(true); },
        [&] { benchmark::DoNotOptimize(floor.Run(true)); },
        [&] { p.Conn().execute(QStringLiteral("UPDATE Omg SET TB = NULL")); });
    state.counters["batches"] = BatchCount;
    state.counters["SumAntal"] = Gnd.SumAntal;
}
BENCHMARK(BM_InKalkStoringEveryBatch)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6)
    ->UseManualTime();

// The floor alone, for the peak memory of a process that runs only it.
void BM_InKalkStoringEveryBatchFloor(benchmark::State &state)
{
    test::LimitPlan();
    BatchFloor floor;
    for (auto _ : state)
        benchmark::DoNotOptimize(floor.Run(true));
}
BENCHMARK(BM_InKalkStoringEveryBatchFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_InKalkOverTheUnchangedPlan(benchmark::State &state)
{
    test::LimitPlan();
    TGMCalc1(test::LimitCalc()).InKalk(true);
    BatchFloor floor;
    test::RunInPairs(
        state, test::PairedFigures()["InKalkOverTheUnchangedPlan"],
        [] { TGMCalc1(test::LimitCalc()).InKalk(true); },
        [&] { benchmark::DoNotOptimize(floor.Run(false)); });
}
BENCHMARK(BM_InKalkOverTheUnchangedPlan)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6)
    ->UseManualTime();

// ---- Planned production of every product ----

void RecomputeAllProducts()
{
    TProductPlan(test::LimitCalc()).RecomputeAll(ProductPlanTable::Utfall);
}

// Planned production of every product; the product rows are made by a run
// before.
void BM_ProductPlanRecomputeAll(benchmark::State &state)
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
    // The floor: the planned columns reset, every batch's row and rows,
    // crop and prices read, each product's stored periods read, and every
    // period the run writes updated by its key, in one transaction.
    const auto plannedRows = [&]() -> std::int64_t {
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
    };
    BatchFloor floor;
    test::RunInPairs(state, test::PairedFigures()["ProductPlanRecomputeAll"], RecomputeAllProducts,
                     [&] { benchmark::DoNotOptimize(floor.Run(false, plannedRows)); });
    sqlite3_finalize(reset);
    sqlite3_finalize(update);
    sqlite3_finalize(stored);
    state.counters["batches"] = BatchCount;
    state.counters["products"] = Gnd.GN[kGNProducts].N;
    state.counters["rows written"] = static_cast<double>(written.size());
}
BENCHMARK(BM_ProductPlanRecomputeAll)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6)
    ->UseManualTime();

// Each figure beside its floor, with the goal of the ratio where there is
// one.
void PrintTable()
{
    const struct {
        const char *figure;
        double goal;
    } rows[] = {
        {"InKalkStoringEveryBatch", 0},   {"InKalkOverTheUnchangedPlan", 0},
        {"ProductPlanRecomputeAll", 1.5}, {"BudBer", 0},
        {"SalesImport", 0},               {"LoaderFullLoad", 1.3},
        {"LoaderReadEveryBatch", 0},
    };
    test::PrintPairedHeader();
    for (const auto &row : rows)
        if (const auto t = test::PairedFigures().find(row.figure); t != test::PairedFigures().end())
            test::PrintPairedLine(row.figure, t->second, row.goal);
}

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    return brumeo::test::RunProgramBenchmarks(argc, argv, [] {
        brumeo::PrintTable();
        brumeo::test::FreeLimitPlan();
    });
}
