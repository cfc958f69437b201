// The gross-margin run over the plan at the model's limits (limitplan.h:
// every batch is poured into its houses). Times, each beside its floor (the
// same database work done with the plain sqlite3 API), and with the
// loader's figures on the same plan:
//
// - InKalkStoringEveryBatch: a run after every stored result was cleared,
//   so that it writes every batch.
// - InKalkOverTheUnchangedPlan: a run over the plan as the run before left
//   it, which writes nothing.
// - ProductPlanRecomputeAll: planned production and labour of every product
//   of the plan's 250 into table Utfall ("Beräkna alla"), its rows made by
//   a run before.
// - LoaderFullLoad: the plan loaded again on its connection. Floor: the
//   statements that load runs (recorded by a trace, with their bound
//   values) stepped raw, every column of every row read.
// - LoaderReadEveryBatch: every batch read with its crop, rows and prices,
//   as the run reads them, from a load on, in one read pass. Floor: one
//   ordered scan of each table a pass read (recorded by a trace; those of
//   the first pass after a load for the first pair), every column the pass
//   read of every row, in one read transaction; both sides' batch rows are
//   counted and checked.
//
// The floor of the runs, of the budget and of planned production: the
// statements a run ran (recorded by a trace of a run after the first, with
// their bound values) stepped raw on a copy of the plan made as that run
// left it, each prepared once, in one transaction that is committed
// (test::RunInReplayedPairs): the same reads, and the same values written
// where the run writes them. Each figure runs in pairs with its floor, the
// order turned each pair, each run timed by the processor time it takes,
// the first included. InKalkStoringEveryBatch and its floor run also
// alone, each for the peak memory of a process that runs only it. At the
// end a table prints each side's least and median time and the least and
// median ratio of the pairs, with the goal of the ratio where there is one.
#include "core/db/recordcolumns.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "economy/calc/gmcalc.h"
#include "economy/calc/productplan.h"
#include "platform/db/transaction.h"
#include "tests/economy/bench/limitplan.h"
#include "tests/support/benchfloor.h"
#include "tests/support/benchmain.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace brumeo {
namespace {

void BM_LoaderFullLoad(benchmark::State &state)
{
    sqlite3 *db = test::LimitPlan().Conn().handle();
    const std::vector<std::string> statements =
        test::TracedStatements(db, [] { DataModule3->ReadAccessData(); });
    test::RunInPairs(
        state, test::PairedFigures()[test::LimitFigure("LoaderFullLoad")],
        [] { DataModule3->ReadAccessData(); },
        [&] { benchmark::DoNotOptimize(test::StepStatements(db, statements)); });
    if (TimeAxisCount() != test::kLimitPeriods || Gnd.GN[kGNHouses].N != test::kLimitHouses)
        state.SkipWithError("the plan did not load completely");
    state.counters["statements"] = static_cast<double>(statements.size());
}
BENCHMARK(BM_LoaderFullLoad)->Unit(benchmark::kMillisecond)->Iterations(30)->UseManualTime();

// Every batch read with its crop, rows and prices, as the run reads them
// (in one read pass: the run reads inside its transaction), the first pass
// after a load included.
void BM_LoaderReadEveryBatch(benchmark::State &state)
{
    sqlite3 *db = test::LimitPlan().Conn().handle();
    std::int64_t rowsRead = 0;
    const auto pass = [&rowsRead] {
        ReadPass read(test::LimitPlan().Conn());
        rowsRead = 0;
        for (const int i : CurrentGroupBatches())
            if (DataModule3->ReadOmgR(BatchList[i].Rnum))
                rowsRead += Gnd.GN[kGNBatchRows].N;
    };
    test::RepeatedPassFloor floor(
        [db] {
            DataModule3->ReadAccessData();
            DataModule3->LoadOmgNames();
            return db;
        },
        pass);
    test::RunInPairs(state, test::PairedFigures()[test::LimitFigure("LoaderReadEveryBatch")], pass,
                     [&] { benchmark::DoNotOptimize(floor.Run()); });
    if (rowsRead != floor.Last().Rows("OmgRad"))
        state.SkipWithError("the program and the floor read other batch rows");
    state.counters["batch rows"] = static_cast<double>(rowsRead);
    state.counters["scans"] = static_cast<double>(floor.Later().Count());
}
BENCHMARK(BM_LoaderReadEveryBatch)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();

void ClearStoredResults(sqlite3 *Db)
{
    sqlite3_exec(Db, "UPDATE Omg SET TB = NULL", nullptr, nullptr, nullptr);
}

// A run after every stored result was cleared, so that it writes every
// batch.
void BM_InKalkStoringEveryBatch(benchmark::State &state)
{
    sqlite3 *db = test::LimitPlan().Conn().handle();
    test::RunInReplayedPairs(
        state, test::PairedFigures()[test::LimitFigure("InKalkStoringEveryBatch")], db,
        [] { TGMCalc1(test::LimitCalc()).InKalk(true); }, [] {}, [db] { ClearStoredResults(db); },
        ClearStoredResults);
    state.counters["batches"] = BatchCount;
    state.counters["SumAntal"] = Gnd.SumAntal;
}
BENCHMARK(BM_InKalkStoringEveryBatch)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6)
    ->UseManualTime();

// The resident memory the runs of State add over the plan as the program
// holds it once opened, as counters: the process's resident size before
// the first run (the plan built, loaded and its name lists built, as
// opening a plan builds them, the heap the building left free given back,
// so that neither side runs in memory resident already), its peak over the
// runs (started again from there), and what stays after the last run once
// the free heap is given back, as the program gives it back when it waits
// for the user.
class AddedMemory {
public:
    AddedMemory(benchmark::State &State, const char *Name) : state_(State), name_(Name)
    {
        DataModule3->LoadPriNames(true);
        DataModule3->LoadKltNames(true);
        DataModule3->LoadOmgNames(true);
        malloc_trim(0);
        base_ = test::ResidentMB();
        test::ResetPeakResident();
    }
    ~AddedMemory()
    {
        const double peak = test::PeakResidentMB();
        malloc_trim(0);
        const double kept = test::ResidentMB() - base_;
        state_.counters["plan MB"] = base_;
        state_.counters["peak MB"] = peak;
        state_.counters["added MB"] = peak - base_;
        state_.counters["kept MB"] = kept;
        std::printf("%s: the plan opened %.1f MB resident, the runs' peak %.1f MB:"
                    " they add %.1f MB and keep %.1f MB\n",
                    name_, base_, peak, peak - base_, kept);
    }
    AddedMemory(const AddedMemory &) = delete;
    AddedMemory &operator=(const AddedMemory &) = delete;

private:
    benchmark::State &state_;
    const char *name_;
    double base_ = 0;
};

// The run that stores every batch alone, for the memory it adds over the
// opened plan in a process that runs only it (the process of the pairs also
// holds the statements its floor replays).
void BM_InKalkStoringEveryBatchAlone(benchmark::State &state)
{
    sqlite3 *db = test::LimitPlan().Conn().handle();
    AddedMemory added(state, "gross-margin run storing every batch");
    for (auto _ : state) {
        ClearStoredResults(db);
        TGMCalc1(test::LimitCalc()).InKalk(true);
    }
}
BENCHMARK(BM_InKalkStoringEveryBatchAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor of a run that stores every batch, alone, for the peak memory
// of a process that runs nothing else (so no run of the program to replay):
// the batch list read with the run's statement and put in the plan's order
// in memory, as the run puts it, every batch's row and rows read by their
// keys with the columns the run reads, each product's price rows read once, and each
// batch's result columns written by its Recnum as the run writes them
// (only where the row differs), the values its row holds with TB, which
// each pass clears first as the pairs do, written as 0. One transaction a
// pass.
class StoringPassAlone {
public:
    explicit StoringPassAlone(sqlite3 *Db) : db_(Db)
    {
        std::string update = "UPDATE Omg SET ", same, results;
        for (std::size_t c = 0; c < std::size(kResults); ++c) {
            const std::string n = "?" + std::to_string(c + 1);
            update += std::string(c ? ", " : "") + kResults[c] + " = " + n;
            same += std::string(c ? " AND " : "") + kResults[c] + " IS " + n;
            results += std::string(c ? "," : "") + kResults[c];
        }
        update += " WHERE Recnum = ?" + std::to_string(std::size(kResults) + 1) + " AND NOT ("
                  + same + ")";
        const std::string sql[kStatements] = {
            "SELECT Recnum, Rnum, HGrupp, ID, IDK, IDP, Antal, Utfall, TmSUtv0, TmSUtv9, "
            "TmSStart, TmSSlut, TmSDel1, TmSDel2, TmSDel3, TmSDel4, TmSDel5, HVal FROM Omg",
            "SELECT " + ColumnList(BatchColumns) + "," + results + " FROM Omg WHERE Recnum = ?",
            "SELECT RadNr," + ColumnList(BatchRowColumns)
                + " FROM OmgRad WHERE OmgRnum = ? ORDER BY OmgRnum, HGrupp, IDK, RadNr",
            "SELECT TmSPeriod," + ColumnList(PriceColumns) + " FROM Pris WHERE ProduktKod = ?",
            update};
        for (int i = 0; i < kStatements; ++i)
            sqlite3_prepare_v2(db_, sql[i].c_str(), -1, &stmts_[i], nullptr);
        resultsAt_ = int(std::size(BatchColumns));
    }
    ~StoringPassAlone()
    {
        for (sqlite3_stmt *stmt : stmts_)
            sqlite3_finalize(stmt);
    }
    StoringPassAlone(const StoringPassAlone &) = delete;
    StoringPassAlone &operator=(const StoringPassAlone &) = delete;

    // Each batch's Rnum to Read as its row is read, when given.
    std::int64_t Run(const std::function<void(int Rnum)> &Read = {})
    {
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "UPDATE Omg SET TB = NULL", nullptr, nullptr, nullptr);
        std::vector<std::tuple<int, int, std::string>> batches; // Rnum, Recnum, product
        sqlite3_stmt *list = stmts_[kList];
        while (sqlite3_step(list) == SQLITE_ROW) {
            const unsigned char *product = sqlite3_column_text(list, 5);
            batches.emplace_back(sqlite3_column_int(list, 1), sqlite3_column_int(list, 0),
                                 product ? reinterpret_cast<const char *>(product) : "");
        }
        sqlite3_reset(list);
        std::sort(batches.begin(), batches.end());
        std::set<std::string> pricesRead;
        std::int64_t sum = 0;
        sqlite3_stmt *batch = stmts_[kBatch], *update = stmts_[kUpdate];
        constexpr int results = int(std::size(kResults));
        for (const auto &[rnum, recnum, product] : batches) {
            sqlite3_bind_int(batch, 1, recnum);
            if (sqlite3_step(batch) == SQLITE_ROW) {
                for (int c = 0; c < results; ++c)
                    sqlite3_bind_double(update, c + 1,
                                        c == 0 ? 0 : sqlite3_column_double(batch, resultsAt_ + c));
                sqlite3_bind_int(update, results + 1, recnum);
                sum += test::SumRow(batch);
                if (Read)
                    Read(rnum);
            }
            sqlite3_reset(batch);
            sqlite3_bind_int(stmts_[kRows], 1, recnum);
            sum += test::StepAll(stmts_[kRows]);
            if (pricesRead.insert(product).second) {
                sqlite3_bind_text(stmts_[kPrices], 1, product.c_str(), -1, SQLITE_STATIC);
                sum += test::StepAll(stmts_[kPrices]);
            }
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        return sum;
    }

private:
    template <class Record, std::size_t N>
    static std::string ColumnList(const ColumnMember<Record> (&Table)[N])
    {
        std::string names;
        for (const ColumnMember<Record> &c : Table)
            names += (names.empty() ? "" : ",") + std::string(c.column);
        return names;
    }
    static constexpr const char *kResults[] = {"TB",           "NettoTB",     "BruttoTB",
                                               "ArbetsSumma",  "RelAvk",      "Intakt",
                                               "IntaktExt",    "NoSoldInPer", "Pris1",
                                               "Pris2",        "Proc1",       "Arbete",
                                               "BransleKost",  "BelysKost",   "BelysnKWh",
                                               "BransleSumma", "CO2Kost",     "MaskinKost",
                                               "ArealSummaN",  "ArealSummaB", "ArealSummaPer",
                                               "IngLager",     "UtgLager",    "KrukKost",
                                               "JordKost",     "GodselKost",  "KemikalKost",
                                               "RetardKost",   "BioBekKost",  "UppbindKost",
                                               "AnnatMatKost", "EtikettKost", "EmbKost",
                                               "PasKost",      "FraktKost",   "ForsKost",
                                               "DivforsKost",  "DrKapKost",   "PlantKost",
                                               "RoyaltyKost",  "OmgSpecKost", "NoSoldTotalt",
                                               "ResR3",        "StartAnt",    "UtvTid",
                                               "BkTid"};
    enum { kList, kBatch, kRows, kPrices, kUpdate, kStatements };
    sqlite3 *db_;
    sqlite3_stmt *stmts_[kStatements] = {};
    int resultsAt_ = 0;
};

void BM_InKalkStoringEveryBatchFloor(benchmark::State &state)
{
    sqlite3 *db = test::LimitPlan().Conn().handle();
    AddedMemory added(state, "its floor");
    StoringPassAlone floor(db);
    for (auto _ : state)
        benchmark::DoNotOptimize(floor.Run());
}
BENCHMARK(BM_InKalkStoringEveryBatchFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

// What a run leaves besides the results it stores, for the area charts,
// the budget and the printouts after it: each house's bookings (a batch,
// the first column it books and its area in each column from there) and
// the house tables of used area and of day and night temperature sums.
// Taken from a run of the program on the limit plan.
struct RunOutputs {
    struct Booking {
        int house = 0, first = 0;
        std::vector<double> area;
    };
    std::unordered_map<int, std::vector<Booking>> byBatch; // by Rnum, in house order
    struct Cell {
        int house = 0, column = 0;
        double used = 0, day = 0, night = 0;
    };
    std::vector<Cell> cells; // those not 0
    std::size_t bookings = 0;
    double area = 0; // of every booking

    static RunOutputs Of(const CalcState &State)
    {
        RunOutputs out;
        for (int h = 1; h <= test::kLimitHouses; ++h) {
            for (const RlViewOmg &v : State.HouseBatchViews[h]) {
                out.byBatch[v.RNum].push_back(
                    {h, v.Antal.First(), std::vector<double>(v.Antal.begin(), v.Antal.end())});
                ++out.bookings;
                for (const double a : v.Antal)
                    out.area += a;
            }
            for (int c = RlView::low(); c <= RlView::high(); ++c)
                if (State.HouseUsedArea[h][c] != 0 || State.HouseDayTemp[h][c] != 0
                    || State.HouseNightTemp[h][c] != 0)
                    out.cells.push_back({h, c, State.HouseUsedArea[h][c], State.HouseDayTemp[h][c],
                                         State.HouseNightTemp[h][c]});
        }
        return out;
    }
};

// The run's outputs held the plainest way, as the floor's pass makes them:
// per house a list of bookings, each with its area in a block of its own,
// and three tables of houses by columns in memory that comes zeroed from
// the system (touched where a run writes), as the program's are.
class HeldOutputs {
public:
    explicit HeldOutputs(const RunOutputs &Outputs)
        : outputs_(Outputs),
          tables_(static_cast<double *>(std::calloc(kTables * kCells, sizeof(double))))
    {}
    ~HeldOutputs() { std::free(tables_); }
    HeldOutputs(const HeldOutputs &) = delete;
    HeldOutputs &operator=(const HeldOutputs &) = delete;

    // Emptied for a pass, as a run empties its own.
    void Clear()
    {
        for (auto &list : lists_)
            list.clear();
    }
    // Batch Rnum's bookings, as a run books them batch by batch.
    void Book(int Rnum)
    {
        const auto it = outputs_.byBatch.find(Rnum);
        if (it == outputs_.byBatch.end())
            return;
        for (const RunOutputs::Booking &b : it->second)
            lists_[static_cast<std::size_t>(b.house)].push_back(
                {Rnum, b.first, std::vector<double>(b.area)});
    }
    // The house tables written where the run writes them.
    void WriteTables()
    {
        for (const RunOutputs::Cell &c : outputs_.cells) {
            const std::size_t at = static_cast<std::size_t>(c.house - 1) * kColumns
                                   + static_cast<std::size_t>(c.column - RlView::low());
            tables_[at] = c.used;
            tables_[kCells + at] = c.day;
            tables_[2 * kCells + at] = c.night;
        }
    }
    // Bookings held and the sum of their area, to be checked against the
    // program's.
    std::size_t Bookings() const
    {
        std::size_t n = 0;
        for (const auto &list : lists_)
            n += list.size();
        return n;
    }
    double Area() const
    {
        double sum = 0;
        for (const auto &list : lists_)
            for (const Booking &b : list)
                for (const double a : b.area)
                    sum += a;
        return sum;
    }

private:
    struct Booking {
        int rnum = 0, first = 0;
        std::vector<double> area;
    };
    static constexpr std::size_t kTables = 3;
    static constexpr std::size_t kColumns = RlView::high() - RlView::low() + 1;
    static constexpr std::size_t kCells = kColumns * test::kLimitHouses;
    const RunOutputs &outputs_;
    double *tables_;
    std::vector<std::vector<Booking>> lists_ =
        std::vector<std::vector<Booking>>(test::kLimitHouses + 1);
};

// The floor of a run that stores every batch holding the run's outputs as
// well: each pass the floor's database work, with each batch's bookings
// held as it is read and the house tables written at the end. The outputs
// are taken from a run of the program made first in this process, whose
// state is then given back (the calculation state freed, the crops and
// prices it kept forgotten), so that the figure starts from the plan as
// opened, as the program's does.
void BM_InKalkStoringEveryBatchFloorWithOutputs(benchmark::State &state)
{
    sqlite3 *db = test::LimitPlan().Conn().handle();
    TGMCalc1(test::LimitCalc()).InKalk(true);
    const RunOutputs outputs = RunOutputs::Of(test::LimitCalc());
    test::FreeLimitCalc();
    DataModule3->ForgetKeptRows();
    // What the floor holds stays to the end, as the program's outputs do.
    HeldOutputs held(outputs);
    AddedMemory added(state, "its floor holding the run's outputs");
    StoringPassAlone floor(db);
    for (auto _ : state) {
        held.Clear();
        benchmark::DoNotOptimize(floor.Run([&held](int Rnum) { held.Book(Rnum); }));
        held.WriteTables();
    }
    if (held.Bookings() != outputs.bookings
        || std::fabs(held.Area() - outputs.area) > 1e-9 * outputs.area)
        state.SkipWithError("the floor holds other bookings than the program made");
    state.counters["bookings"] = static_cast<double>(outputs.bookings);
}
BENCHMARK(BM_InKalkStoringEveryBatchFloorWithOutputs)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_InKalkOverTheUnchangedPlan(benchmark::State &state)
{
    test::LimitPlan();
    TGMCalc1(test::LimitCalc()).InKalk(true);
    test::RunInReplayedPairs(
        state, test::PairedFigures()[test::LimitFigure("InKalkOverTheUnchangedPlan")],
        test::LimitPlan().Conn().handle(), [] { TGMCalc1(test::LimitCalc()).InKalk(true); }, [] {});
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
    test::RunInReplayedPairs(state,
                             test::PairedFigures()[test::LimitFigure("ProductPlanRecomputeAll")],
                             p.Conn().handle(), RecomputeAllProducts, [] {});
    state.counters["batches"] = BatchCount;
    state.counters["products"] = Gnd.GN[kGNProducts].N;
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
        {"InKalkStoringEveryBatch", 1.5},
        {"InKalkOverTheUnchangedPlan", 0},
        {"ProductPlanRecomputeAll", 1.5},
        {"BudBer", 0},
        {"SalesImport", 0},
        {"LoaderFullLoad", 1.3},
        {"LoaderReadEveryBatch", 1.5},
    };
    test::PrintPairedHeader();
    for (const auto &row : rows)
        for (const test::LimitOrder order : {test::LimitOrder::Grouped, test::LimitOrder::Time}) {
            const std::string figure = test::LimitFigure(row.figure, order);
            if (const auto t = test::PairedFigures().find(figure); t != test::PairedFigures().end())
                test::PrintPairedLine(figure, t->second, row.goal);
        }
}

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    const auto rounds = brumeo::test::LimitOrderRounds(argc, argv);
    return brumeo::test::RunProgramBenchmarks(
        argc, argv,
        [] {
            brumeo::PrintTable();
            brumeo::test::FreeLimitPlan();
        },
        nullptr, rounds);
}
