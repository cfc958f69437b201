// The planning lists of a plan at the model's limits: 12000 batches of 480
// crops, 110 houses, 1501 periods, a plan of 104 weeks. Each list is
// printed as the menu starts it (reload, collection, document, a PDF file
// as the printer gets it), in pairs with its floor (printbench.h): the
// statements it runs stepped raw with the sqlite3 API on a copy of the
// plan, then the same texts, lines and frames of its pages written into a
// PDF file the plain way; the crop chart, whose line-drawing characters
// are painted, painted with QPainter into a PDF writer, a font and a text
// at a time. First runs are
// included; the table at the end gives each side's processor time and the
// ratio pair by pair.
#include "core/time/timeaxis.h"
#include "platform/db/transaction.h"
#include "print/core/utskrifter.h"
#include "print/lists/cropchart.h"
#include "print/lists/plantingfollowup.h"
#include "print/lists/salesforecast.h"
#include "tests/support/bench/openableplan.h"
#include "tests/support/benchmain.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/printbench.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace brumeo {

namespace {

constexpr int kPeriods = 1501;
constexpr int kHouses = 110;
constexpr int kCrops = 480;
constexpr int kBatches = 12000;
constexpr int kPlanStartSlot = 200;
constexpr int kPlanLength = 104;

std::unique_ptr<test::FixturePlan> gListPlan;

test::FixturePlan &LimitPlan()
{
    if (gListPlan)
        return *gListPlan;
    gListPlan = std::make_unique<test::FixturePlan>();
    test::FixturePlan &p = *gListPlan;
    p.AddTimeAxis(2000, 1, kPeriods, 53, kPlanStartSlot);
    p.Header().PlanLength = kPlanLength;
    p.Header().ScreenPeriods = 405;
    p.WriteHeader();
    Transaction tx(p.Conn());
    for (int h = 1; h <= kHouses; ++h)
        p.AddHouse({.ID = QString::number(h)});
    p.AddProduct(QStringLiteral("P1"), QStringLiteral("Krukväxter"));
    // Priced over the periods the batches sell in.
    for (int m = kPlanStartSlot - 20; m <= kPlanStartSlot + kPlanLength + 40; ++m)
        p.AddPrice(QStringLiteral("P1"), TimeAxis[m].TmSW, 10, 5);
    for (int c = 1; c <= kCrops; ++c) {
        const QString code = QStringLiteral("K%1").arg(c);
        p.AddCrop({.IDK = code, .Namn = QStringLiteral("Kultur %1").arg(c), .Sista = 2});
        p.AddWorkRow({.IDK = code, .RadNr = 1, .Mom = QStringLiteral("Start")});
        p.AddWorkRow(
            {.IDK = code, .RadNr = 2, .Mom = QStringLiteral("Sälj"), .Skord = 100, .Ettor = 100});
    }
    for (int b = 1; b <= kBatches; ++b) {
        const int start = kPlanStartSlot - 5 + b % kPlanLength;
        test::BatchSpec spec;
        spec.IDK = QStringLiteral("K%1").arg(1 + b % kCrops);
        spec.IDP = QStringLiteral("P1");
        spec.TmSStart = TimeAxis[start].TmSW;
        spec.TmSSlut = TimeAxis[start + 12].TmSW;
        spec.Antal = 0.5 + b % 7;
        spec.RowTimes = {TimeAxis[start].TmSW, TimeAxis[start + 10].TmSW};
        p.AddBatch(spec);
    }
    tx.commit();
    test::RequireOpenablePlan(p, "of the list printouts");
    return p;
}

test::PairTable gTable;

// A list as the menu starts it, printed into a PDF file, in pairs with its
// floor.
void TimeList(benchmark::State &state, const char *name,
              const std::function<void(TUtskrifter &)> &list)
{
    test::PrintoutPairs(state, gTable, name, 5000, LimitPlan(), list);
}

QString PlanEnd()
{
    return TimeAxis[kPlanStartSlot + kPlanLength - 1].TmSW;
}

void BM_WeeklySalesForecastToPdf(benchmark::State &state)
{
    TimeList(state, "WeeklySalesForecast", [](TUtskrifter &form) {
        MasterGronLista(form, TimeAxis[kPlanStartSlot].TmSW, PlanEnd(), 1, false);
    });
}
BENCHMARK(BM_WeeklySalesForecastToPdf)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_CropChartToPdf(benchmark::State &state)
{
    TimeList(state, "CropChart", [](TUtskrifter &form) { KulturDiagram(form, 2, 1, false); });
}
BENCHMARK(BM_CropChartToPdf)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_PlantingFollowUpToPdf(benchmark::State &state)
{
    TimeList(state, "PlantingFollowUp", [](TUtskrifter &form) {
        StartPerCrop(form, TimeAxis[kPlanStartSlot].TmSW, PlanEnd(), 1, false);
    });
}
BENCHMARK(BM_PlantingFollowUpToPdf)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    return brumeo::test::RunProgramBenchmarks(argc, argv, [] {
        brumeo::gTable.Print();
        brumeo::gListPlan.reset();
    });
}
