// Loading a plan at the model's limits: 12000 batches (ten rows each) over
// 110 houses in four house groups, 1501 weekly periods, 250 products with
// their prices, 480 crops with ten work rows each. Times the full load
// (ReadAccessData) with the name lists of batches, crops and products, the
// same tables read raw with "SELECT *" for comparison, and reading every
// batch of the plan one by one as the calculations do.
#include "core/model/housechoice.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "platform/db/transaction.h"
#include "tests/support/benchmain.h"
#include "tests/support/fixtureplan.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace brumeo {

std::unique_ptr<test::FixturePlan> gPlan;

namespace {

constexpr int kPeriods = 1501;
constexpr int kHouses = 110;
constexpr int kGroups = 4;
constexpr int kCrops = 480;
constexpr int kRowsPerCrop = 10;
constexpr int kBatches = 12000;
constexpr int kProducts = 250;

// The plan is built on first use and released at the end of main, before
// the program's globals go away.
test::FixturePlan &Plan()
{
    if (!gPlan)
        gPlan = [] {
        auto p = std::make_unique<test::FixturePlan>();
        // 1501 weeks from 2000-001; the plan starts at slot 400 (2007).
        p->AddTimeAxis(2000, 1, kPeriods, 53, 400);
        Transaction tx(p->Conn());
        for (int h = 1; h <= kHouses; ++h)
            p->AddHouse({.ID = QStringLiteral("H%1").arg(h), .YtaN = 100.0 + h});
        for (int g = 1; g <= kGroups; ++g) {
            p->AddHouseGroup(QString::number(g));
            for (int h = g; h <= kHouses; h += kGroups)
                p->AddGroupMember(QString::number(g), h, 1);
        }
        for (int k = 1; k <= kProducts; ++k) {
            const QString code = QStringLiteral("P%1").arg(k, 3, 10, QLatin1Char('0'));
            p->AddProduct(code, QStringLiteral("Produkt %1").arg(k), k % 3 == 0);
            for (int q = 0; q < 6; ++q)
                p->AddPrice(code, TimeAxis[380 + 10 * q].TmSW, 10 + q);
        }
        for (int r = 1; r <= 50; ++r)
            p->AddEAPris(TimeAxis[8 * r].TmSW, 300 + r);
        for (int c = 1; c <= kCrops; ++c) {
            const QString group = QString::number(1 + c % kGroups);
            const QString code = QStringLiteral("K%1").arg(c);
            p->AddCrop({.HGrupp = group, .IDK = code, .Namn = QStringLiteral("Kultur %1").arg(c)});
            for (int r = 1; r <= kRowsPerCrop; ++r)
                p->AddWorkRow({.HGrupp = group, .IDK = code, .RadNr = r, .Skord = r == kRowsPerCrop ? 100.0 : 0.0});
        }
        for (int b = 1; b <= kBatches; ++b) {
            const int c = 1 + b % kCrops;
            const int start = 350 + b % 400;
            test::BatchSpec spec;
            spec.HGrupp = QString::number(1 + c % kGroups);
            spec.IDK = QStringLiteral("K%1").arg(c);
            spec.IDP = QStringLiteral("P%1").arg(1 + b % kProducts, 3, 10, QLatin1Char('0'));
            spec.TmSStart = TimeAxis[start].TmSW;
            spec.TmSSlut = TimeAxis[start + 20].TmSW;
            spec.TmSDel1 = TimeAxis[start + 8].TmSW;
            ValWeekNY hval{};
            for (int s = 0; s < 8; ++s)
                hval[s] = static_cast<std::uint16_t>(1 + (b + s * 7) % kHouses);
            spec.HVal = HouseChoiceText(hval);
            for (int r = 0; r < kRowsPerCrop; ++r)
                spec.RowTimes.push_back(TimeAxis[start + 2 * r].TmSW);
            p->AddBatch(spec);
        }
        tx.commit();
        Gnd.MaxKulturLangd = 60;
        p->WriteHeader();
        return p;
    }();
    return *gPlan;
}

void BM_ReadAccessDataAndNameLists(benchmark::State &state)
{
    Plan();
    for (auto _ : state) {
        DataModule3->ReadAccessData();
        DataModule3->LoadOmgNames();
        DataModule3->LoadKltNames();
        DataModule3->LoadPriNames();
    }
    if (BatchCount != kBatches || CropCount != kCrops || Gnd.GN[kGNProducts].N != kProducts ||
        Gnd.GN[kGNHouses].N != kHouses || TimeAxisCount() != kPeriods)
        state.SkipWithError("the plan did not load completely");
    state.counters["batches"] = BatchCount;
}
BENCHMARK(BM_ReadAccessDataAndNameLists)->Unit(benchmark::kMillisecond)->MinTime(3);

// The same tables (and the batch rows twice, as the load reads them) read
// raw, every column of every row.
void BM_RawSelectAllOfTheSameTables(benchmark::State &state)
{
    Connection &conn = Plan().Conn();
    const char *tables[] = {"TidAxel", "EAPris",    "ProcPris",  "Hus",          "HusGHus",
                            "Omg",     "Klt",       "OmgRad",    "ArbRad",       "Belysn",
                            "Pris",    "Produkter", "MaterialPris", "MaterialRad", "OmgRad"};
    for (auto _ : state) {
        std::int64_t cells = 0;
        for (const char *table : tables) {
            Statement st = conn.prepare(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(table));
            const int columns = st.columnCount();
            while (st.step())
                for (int c = 0; c < columns; ++c) {
                    benchmark::DoNotOptimize(st.columnValue(c));
                    ++cells;
                }
        }
        state.counters["cells"] = static_cast<double>(cells);
    }
}
BENCHMARK(BM_RawSelectAllOfTheSameTables)->Unit(benchmark::kMillisecond)->MinTime(3);

// Every batch of the plan read with its crop, rows and prices, as the
// gross-margin run and the printouts do.
void BM_ReadEveryBatch(benchmark::State &state)
{
    Plan();
    DataModule3->ReadAccessData();
    DataModule3->LoadOmgNames();
    for (auto _ : state) {
        int found = 0;
        for (int i = 1; i <= BatchCount; ++i)
            found += DataModule3->ReadOmgR(BatchList[i].Rnum) ? 1 : 0;
        if (found != kBatches)
            state.SkipWithError("a batch was not found");
    }
}
BENCHMARK(BM_ReadEveryBatch)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    return brumeo::test::RunProgramBenchmarks(argc, argv, [] { brumeo::gPlan.reset(); });
}
