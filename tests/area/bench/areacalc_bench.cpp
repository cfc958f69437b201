// The area calculations at the model's limits: 12000 batches of ten rows
// over 110 houses on an axis of 1501 weekly periods, two stages and eight
// house slots each, crops of types 1 and 2 (480 crops).
//
// Figures and their floors:
//   BM_CropFormRun, BM_LaneRun  one whole run of each calculation; floor of
//                               both: the same batch-periods (every work
//                               row's area into all eight house slots)
//                               added into a flat table with no rule;
//   BM_LoadCrops                the crops with their work rows read for a
//                               run; floor: the statements the load runs,
//                               stepped with the plain sqlite3 API.
// Each runs in pairs with its floor, the order turned each pair, each run
// timed by the processor time it takes, the first included; at the end a
// table gives each side's least and median time and the ratio pair by
// pair.
#include "area/calc/ytcalc.h"
#include "core/model/housechoice.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/transaction.h"
#include "tests/core/axis_fixture.h"
#include "tests/support/bench/openableplan.h"
#include "tests/support/benchfloor.h"
#include "tests/support/benchmain.h"
#include "tests/support/fixtureplan.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace brumeo {

std::unique_ptr<test::FixturePlan> gPlan;

namespace {

constexpr int kPeriods = 1501;
constexpr int kPlanStart = 400;
constexpr int kHouses = 110;
constexpr int kCrops = 480;
constexpr int kRows = 10;
constexpr int kBatches = 12000;
constexpr int kBatchLength = 20;

QString CropCode(int c)
{
    return QStringLiteral("K%1").arg(c);
}

// The plan in memory: axis, houses, batch list; crops in Crops().
AreaCrops &Crops()
{
    static AreaCrops crops = [] {
        ResetPlanModel();
        test::LoadAxis(53, 2000, 1, kPeriods);
        Gnd.PlanStart = TimeAxis[kPlanStart].W;
        Gnd.PlanLength = 52;
        Gnd.ScreenPeriods = 104;
        Gnd.Linjar = true;
        Gnd.AktHusGrupp = QStringLiteral("0");
        Gnd.GN[kGNHouses].N = kHouses;
        for (int h = 1; h <= kHouses; ++h) {
            Houses[h].ID = QString::number(h);
            Houses[h].YtaN = 100.0 + h;
            Houses[h].RannAnt = 40 + h % 7;
        }
        AreaCrops c;
        for (int k = 1; k <= kCrops; ++k) {
            AreaCrop crop;
            crop.KulturTyp = static_cast<std::uint8_t>(1 + k % 2);
            crop.ArealMinskn = k % 3 == 0;
            crop.HalPerRanna = 20;
            for (int r = 1; r <= kRows; ++r) {
                WorkRowType w;
                w.RadNr = static_cast<std::uint16_t>(r);
                w.Yta = 10 + r;
                w.Svinn = 1;
                w.Skord = r == kRows ? 100 : 0;
                crop.Rows.push_back(w);
            }
            c.Add(QStringLiteral("0"), CropCode(k), std::move(crop));
        }
        for (int b = 1; b <= kBatches; ++b) {
            const int start = 350 + b % 400;
            BatchListType &e = BatchList[b];
            e.Rnum = b;
            e.HGrupp = QStringLiteral("0");
            e.IDK = CropCode(1 + b % kCrops);
            e.ID = QStringLiteral("B%1").arg(b);
            e.Antal = 0.05;
            e.Utfall = 100;
            e.TmSStart = e.TmSUtv0 = TimeAxis[start].TmSW;
            e.TmSSlut = e.TmSUtv9 = TimeAxis[start + kBatchLength].TmSW;
            e.TmSDel1 = TimeAxis[start + 8].TmSW;
            for (int s = 0; s < 8; ++s) {
                e.HVal[static_cast<size_t>(s)] =
                    static_cast<std::uint16_t>(1 + (b + s * 7) % kHouses);
                e.Till.include(s);
            }
            SetBatchRecStatus(e);
            LaneBatchList[b] = e;
            BatchRowListType &rows = BatchRowList[b];
            rows.Rnum = b;
            for (int r = 1; r <= kRows; ++r) {
                BatchRowType &row = rows.Rows.Slot(r);
                row.RadNr = static_cast<std::uint16_t>(r);
                row.TmSTPkt = TimeAxis[start + 2 * (r - 1)].TmSW;
            }
        }
        BatchCount = LaneBatchCount = kBatches;
        return c;
    }();
    return crops;
}

// Every batch-period of the runs added into one flat table of houses by
// periods: for each batch, each of its work rows from the period the row
// starts in to the next row's (the last to the batch's end), the row's
// area for the batch poured into each of its eight house slots; no rule at
// all. The rows' periods are found once, before the runs.
class BarePour {
public:
    explicit BarePour(AreaCrops &crops) : pours_(static_cast<size_t>(kBatches) + 1)
    {
        for (int b = 1; b <= kBatches; ++b) {
            const BatchListType &e = BatchList[b];
            const AreaCrop *crop = crops.Find(e.HGrupp, e.IDK);
            const int end = PeriodTextToIndex(e.TmSSlut);
            for (int r = 1; r <= kRows; ++r) {
                const int first = PeriodTextToIndex(BatchRowList[b].Rows.Slot(r).TmSTPkt);
                const int last =
                    r < kRows ? PeriodTextToIndex(BatchRowList[b].Rows.Slot(r + 1).TmSTPkt) - 1
                              : end;
                const double yta = crop ? crop->Rows[static_cast<size_t>(r - 1)].Yta : 0.0;
                pours_[static_cast<size_t>(b)].push_back({first, last, yta * e.Antal * 1000 / 8});
            }
        }
    }
    void Run()
    {
        std::fill(table_.begin(), table_.end(), 0.0);
        for (int b = 1; b <= kBatches; ++b) {
            const BatchListType &e = BatchList[b];
            for (const Pour &pour : pours_[static_cast<size_t>(b)])
                for (int p = pour.first; p <= pour.last; ++p)
                    for (int s = 0; s < 8; ++s)
                        table_[static_cast<size_t>(e.HVal[static_cast<size_t>(s)] - 1)
                                   * (kPeriods + 1)
                               + static_cast<size_t>(p)] += pour.area;
        }
        benchmark::DoNotOptimize(table_.data());
    }

private:
    struct Pour {
        int first, last;
        double area;
    };
    std::vector<std::vector<Pour>> pours_;
    std::vector<double> table_ = std::vector<double>(static_cast<size_t>(kHouses) * (kPeriods + 1));
};

// A whole run of a calculation in pairs with the bare pour, the order
// turned each pair, each run timed by the processor time it takes.
template <class Calculation> void RunInPairsWithPour(benchmark::State &state, const char *Figure)
{
    AreaCrops &crops = Crops();
    auto calc = std::make_unique<CalcState>();
    BarePour pour(crops);
    test::RunInPairs(
        state, test::PairedFigures()[Figure], [&] { Calculation(*calc, crops).YtInKalk(true, 1); },
        [&] { pour.Run(); });
}

void BM_CropFormRun(benchmark::State &state)
{
    RunInPairsWithPour<TYtCalc13Snabb>(state, "CropFormRun");
    state.counters["slack_m2"] = Houses[Gnd.GN[kGNHouses].N].YtaN;
}
BENCHMARK(BM_CropFormRun)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();

void BM_LaneRun(benchmark::State &state)
{
    RunInPairsWithPour<TYtCalcSnabb>(state, "LaneRun");
}
BENCHMARK(BM_LaneRun)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();

test::FixturePlan &CropPlan()
{
    if (!gPlan) {
        gPlan = std::make_unique<test::FixturePlan>();
        Transaction tx(gPlan->Conn());
        for (int k = 1; k <= kCrops; ++k) {
            gPlan->AddCrop({.IDK = CropCode(k), .KulturTyp = 1 + k % 2});
            for (int r = 1; r <= kRows; ++r)
                gPlan->AddWorkRow(
                    {.IDK = CropCode(k), .RadNr = r, .Skord = r == kRows ? 100.0 : 0.0});
        }
        tx.commit();
        test::RequireOpenablePlan(*gPlan, "of the crops read");
    }
    return *gPlan;
}

// The crops loaded in pairs with the floor: the statements a load runs,
// traced with their bound values and stepped with the plain sqlite3 API,
// each prepared once, every column read.
void BM_LoadCrops(benchmark::State &state)
{
    Connection &conn = CropPlan().Conn();
    AreaCrops crops;
    test::RawStatements floor(
        conn.handle(), test::StatementTrace::Of(conn.handle(), [&] { crops.Load(conn); }), false);
    test::RunInPairs(
        state, test::PairedFigures()["LoadCrops"], [&] { crops.Load(conn); },
        [&] { benchmark::DoNotOptimize(floor.Run()); });
    if (crops.Count() != kCrops)
        state.SkipWithError("not every crop was loaded");
    state.counters["statements"] = static_cast<double>(floor.Count());
}
BENCHMARK(BM_LoadCrops)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    return brumeo::test::RunProgramBenchmarks(argc, argv, [] {
        brumeo::test::PrintEveryPairedFigure(0);
        brumeo::gPlan.reset();
    });
}
