// The printouts of plans at the model's limits that the other print
// benchmarks leave out, each started as its menu or the printout settings
// start it and printed (every printed document written into a PDF file):
//   - on the economic plan (12000 batches of 480 crops, 110 houses, 1501
//     periods, area planning done, a budget; limitplan.h) with every
//     settings row marked and a material group of 12 articles in two
//     material sets of every crop: the batch print of every marked
//     printout ("Skriv ut"), the gross margin per 1000, the inventory list,
//     the 4-week sales forecast, the planting list, the sowing plans per
//     day, the products in a house, the week sheet and the material plans;
//   - on the line-production plan (12000 batches in 100 lanes, 1501 days;
//     limitlineplan.h): the sowing lists, the lane overviews, the item
//     lists, the lane texts and the production forecasts.
// Each run of a printout is paired with a run of its floor, taken in turn
// (the first runs included; printbench.h): the statements the printout
// runs stepped raw with the sqlite3 API on a copy of the plan, the writes
// committed with the same values, then the same texts, lines and frames of
// every page it prints written into a file the plain way (PDF operators,
// or painted into a PDF writer where the program paints). The
// table at the end gives the processor time of each side, the ratio pair by
// pair, the clock time and the process's peak resident size (VmHWM,
// started again before each run). Goals: each printout under 3 s, the
// batch print under 15 s, the process under 300 MB.
#include "core/db/maindatamodule.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "platform/db/transaction.h"
#include "print/batchprint.h"
#include "print/choicedialogs.h"
#include "print/core/printoutrows.h"
#include "print/core/utskrifter.h"
#include "print/lists/sowingplans.h"
#include "print/printoutentries.h"
#include "tests/economy/bench/limitplan.h"
#include "tests/print/lineprod/bench/limitlineplan.h"
#include "tests/support/bench/openableplan.h"
#include "tests/support/benchmain.h"
#include "tests/support/printbench.h"

#include <QComboBox>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

namespace brumeo {
namespace {

test::PairTable gTable;
std::unique_ptr<test::FixturePlan> gLinePlan;
bool gEconomicReady = false;

constexpr int kArticles = 12;

QString Article(int a)
{
    return QStringLiteral("ART%1").arg(a);
}

// The economic plan with every settings row marked for the batch print,
// all crops and products, portrait, 100 plants a tray, and a material
// group: pot set "S" and label set "E" of six articles each, used by every
// crop.
test::FixturePlan &EconomicPlan()
{
    gLinePlan.reset();
    test::FixturePlan &p = test::LimitBudgetPlan();
    if (gEconomicReady)
        return p;
    gEconomicReady = true;
    // The printouts compute with the program's own state.
    test::FreeLimitCalc();
    Transaction tx(p.Conn());
    int count = 0;
    const PrintoutRow *rows = PrintoutRows(&count);
    for (int i = 0; i < count && rows[i].row <= LastBatchRow; ++i)
        p.Insert(QStringLiteral("Utskrifter"), {{"Nr", rows[i].row},
                                                {"Namn", QString::fromUtf16(rows[i].name)},
                                                {"Alla", true},
                                                {"Kultur", true},
                                                {"Liggande", false},
                                                {"SkrivUt", true},
                                                {"Innehall", false},
                                                {"Antal", 1}});
    p.Insert(QStringLiteral("MaterialGrupp"), {{"GruppKod", QStringLiteral("G")}});
    p.Insert(QStringLiteral("MaterialSats"), {{"Kod", QStringLiteral("S")}});
    p.Insert(QStringLiteral("MaterialSats"), {{"Kod", QStringLiteral("E")}});
    for (int a = 1; a <= kArticles; ++a) {
        p.Insert(QStringLiteral("MaterialArt"), {{"Kod", Article(a)},
                                                 {"Namn", QStringLiteral("Artikel %1").arg(a)},
                                                 {"GruppKod", QStringLiteral("G")},
                                                 {"InvDag", TUtskrifter::PlanStartText()},
                                                 {"IngLager", 1000 * a},
                                                 {"Svinn", 2.0}});
        p.Insert(QStringLiteral("MaterialRad"),
                 {{"SatsKod", a <= kArticles / 2 ? QStringLiteral("S") : QStringLiteral("E")},
                  {"ArtKod", Article(a)},
                  {"ArtAntal", 1 + a % 3}});
    }
    p.Conn().execute(
        QStringLiteral("UPDATE Klt SET KrukSats = 'S', EtikettSats = 'E', AntPerBratt = 100"));
    tx.commit();
    test::RequireOpenablePlan(p, "of the printouts at the limits");
    return p;
}

// The line-production plan with its products, 100 plants a tray, and a
// comment on every lane and crop and on every 50th batch.
test::FixturePlan &LinePlan()
{
    if (gLinePlan)
        return *gLinePlan;
    test::FreeLimitPlan();
    gEconomicReady = false;
    gLinePlan = std::make_unique<test::FixturePlan>();
    test::FixturePlan &p = *gLinePlan;
    test::BuildLimitLinePlan(p);
    test::AddLimitProducts(p);
    Transaction tx(p.Conn());
    p.Conn().execute(
        QStringLiteral("UPDATE Klt SET AntPerBratt = 100, Kommentar = 'Odlas i bana'"));
    p.Conn().execute(QStringLiteral("UPDATE HusGrupp SET Kommentar = 'Bana i drift'"));
    p.Conn().execute(
        QStringLiteral("UPDATE Omg SET Kommentar = 'Kontrollera' WHERE Recnum % 50 = 0"));
    tx.commit();
    Gnd.AktHusGrupp = test::LimitLaneId(1);
    test::RequireOpenablePlan(p, "of the line-production printouts at the limits");
    return p;
}

// A printout of the settings rows or the menus, started through its entry
// in print mode, the printout flags emptied first where its menu empties
// them.
void Start(benchmark::State &state, const char *name, double goalMs, test::FixturePlan &plan,
           Printout printout, PrintoutCall call)
{
    call.Mode = 1;
    call.PrSetup = false;
    if (call.nr == 0 && SettingsRowOf(printout) > 0)
        call.nr = SettingsRowOf(printout);
    test::PrintoutPairs(state, gTable, name, goalMs, plan, [&](TUtskrifter &form) {
        const PrintoutStart &start = StartOf(printout);
        if (start.clearsFlags)
            Gnd.UtskriftFlags.clear();
        start.entry(form, call);
    });
}

PrintoutCall PlanPeriods()
{
    PrintoutCall call;
    call.VBeg = TUtskrifter::PlanStartText();
    call.VEnd = TUtskrifter::PlanEndText();
    return call;
}

constexpr double kGoalMs = 3000;

// "Skriv ut" of the printout settings with every row marked: each period
// dialog answered with the plan's periods.
void BM_BatchPrintOfEveryMarkedPrintout(benchmark::State &state)
{
    test::FixturePlan &plan = EconomicPlan();
    TUtskrValForm periods;
    const Dialog::ModalDriver previous = Dialog::SetModalDriver([](Dialog &d) {
        auto *range = dynamic_cast<TUtskrValForm *>(&d);
        if (range) {
            range->ComboBox1->setCurrentText(TUtskrifter::PlanStartText());
            range->ComboBox2->setCurrentText(TUtskrifter::PlanEndText());
        }
        d.PressButton(range ? ModalResult::Ok : ModalResult::Cancel);
    });
    test::PrintoutPairs(state, gTable, "BatchPrintOfEveryMarked", 15000, plan,
                        [&](TUtskrifter &form) { RunBatchPrint(form, periods); });
    Dialog::SetModalDriver(previous);
}
BENCHMARK(BM_BatchPrintOfEveryMarkedPrintout)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_GrossMarginPer1000(benchmark::State &state)
{
    Start(state, "GrossMarginPer1000", kGoalMs, EconomicPlan(), Printout::GrossMarginPer1000, {});
}
BENCHMARK(BM_GrossMarginPer1000)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_InventoryList(benchmark::State &state)
{
    Start(state, "InventoryList", kGoalMs, EconomicPlan(), Printout::InventoryList, PlanPeriods());
}
BENCHMARK(BM_InventoryList)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_SalesForecast4Weeks(benchmark::State &state)
{
    Start(state, "SalesForecast4Weeks", kGoalMs, EconomicPlan(), Printout::SalesForecast4Weeks,
          PlanPeriods());
}
BENCHMARK(BM_SalesForecast4Weeks)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_PlantingList(benchmark::State &state)
{
    Start(state, "PlantingList", kGoalMs, EconomicPlan(), Printout::PlantingList, PlanPeriods());
}
BENCHMARK(BM_PlantingList)->Unit(benchmark::kMillisecond)->Iterations(4);

// From 30 periods before the plan, where the batches standing in the plan
// are sown.
void BM_SowingPlanPerDay(benchmark::State &state)
{
    test::FixturePlan &plan = EconomicPlan();
    PrintoutCall call = PlanPeriods();
    call.VBeg = TimeAxis[PlanStartIndex - 30].TmSW;
    Start(state, "SowingPlanPerDay", kGoalMs, plan, Printout::SowingAndPlanting, call);
}
BENCHMARK(BM_SowingPlanPerDay)->Unit(benchmark::kMillisecond)->Iterations(4);

// The sowing plan of every crop of the plan ("Såplan alla").
void BM_SowingPlanPerDayWholePlan(benchmark::State &state)
{
    const PrintoutCall call = PlanPeriods();
    test::PrintoutPairs(state, gTable, "SowingPlanPerDayWholePlan", kGoalMs, EconomicPlan(),
                        [&](TUtskrifter &form) {
                            Gnd.UtskriftFlags.clear();
                            PlanteringsLista3(form, call.VBeg, call.VEnd, 1, false);
                        });
}
BENCHMARK(BM_SowingPlanPerDayWholePlan)->Unit(benchmark::kMillisecond)->Iterations(4);

// House 1 over the plan's screen periods, with the other houses.
void BM_HouseProducts(benchmark::State &state)
{
    test::FixturePlan &plan = EconomicPlan();
    PrintoutCall call;
    call.VBeg = TimeAxis[PlanStartIndex].TmSW;
    call.VEnd = TimeAxis[std::min(PlanStartIndex + int(Gnd.ScreenPeriods), TimeAxisCount())].TmSW;
    call.HusNr = 1;
    call.AndraHus = true;
    Start(state, "HouseProducts", kGoalMs, plan, Printout::HouseProducts, call);
}
BENCHMARK(BM_HouseProducts)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_WeekSheet(benchmark::State &state)
{
    test::FixturePlan &plan = EconomicPlan();
    PrintoutCall call;
    call.VBeg = TimeAxis[PlanStartIndex + 10].TmSW;
    Start(state, "WeekSheet", kGoalMs, plan, Printout::WeekSheet, call);
}
BENCHMARK(BM_WeekSheet)->Unit(benchmark::kMillisecond)->Iterations(4);

MaterialPrintoutCall MaterialCall(const QString &Code)
{
    MaterialPrintoutCall call;
    call.VBeg = TUtskrifter::PlanStartText();
    call.VEnd = TUtskrifter::PlanEndText();
    call.InvDag = call.VBeg;
    call.Code = Code;
    call.SvinnProc = 2;
    call.nr = MenuNumberOf(Printout::MaterialPlan);
    call.Mode = 1;
    call.PrSetup = false;
    return call;
}

void BM_MaterialPlan(benchmark::State &state)
{
    test::FixturePlan &plan = EconomicPlan();
    const MaterialPrintoutCall call = MaterialCall(Article(1));
    test::PrintoutPairs(state, gTable, "MaterialPlan", kGoalMs, plan,
                        [&](TUtskrifter &form) { MaterialEntry(form, call); });
}
BENCHMARK(BM_MaterialPlan)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_MaterialGroupPlan(benchmark::State &state)
{
    test::FixturePlan &plan = EconomicPlan();
    const MaterialPrintoutCall call = MaterialCall(QStringLiteral("G"));
    test::PrintoutPairs(state, gTable, "MaterialGroupPlan", kGoalMs, plan,
                        [&](TUtskrifter &form) { MaterialSummaEntry(form, call); });
}
BENCHMARK(BM_MaterialGroupPlan)->Unit(benchmark::kMillisecond)->Iterations(4);

// The line-production printouts over every week of the axis, one week for
// the sowing lists.
PrintoutCall LineCall()
{
    PrintoutCall call;
    call.VBeg = QStringLiteral("2010-01");
    call.VEnd = QStringLiteral("2014-05");
    call.Bana = test::LimitLaneId(1);
    call.ProdKod = QStringLiteral("P0");
    return call;
}

void StartLinePrintout(benchmark::State &state, const char *name, Printout printout,
                       const std::function<void(PrintoutCall &)> &adjust = {})
{
    test::FixturePlan &plan = LinePlan();
    PrintoutCall call = LineCall();
    if (adjust)
        adjust(call);
    Start(state, name, kGoalMs, plan, printout, call);
}

void OneWeek(PrintoutCall &call)
{
    call.VBeg = call.VEnd = QStringLiteral("2012-20");
    call.Lista = QStringLiteral("alla");
}

// The line-production printouts, each started from the line plan with the
// call of LineCall, Adjust when given.
const struct {
    const char *name;
    Printout printout;
    void (*adjust)(PrintoutCall &);
} kLinePrintouts[] = {
    {"LineSowingList", Printout::SowingListPerCrop, OneWeek},
    {"LineSowingOverview", Printout::SowingOverviewPerProduct, OneWeek},
    {"LaneSowingOverview", Printout::SowingOverviewPerLane, nullptr},
    {"LaneHarvestOverview", Printout::HarvestOverviewPerLane, nullptr},
    {"ProductHarvestOverview", Printout::ProductHarvestOverview, nullptr},
    {"LaneUtilisation", Printout::LaneUtilisation, nullptr},
    {"LanePlanStatus", Printout::LanePlanStatus,
     [](PrintoutCall &call) { call.VBeg = QStringLiteral("2012-150"); }},
    {"LineCropOverview", Printout::CropOverview, nullptr},
    {"LineProductOverview", Printout::ProductOverview, nullptr},
    {"LaneTexts", Printout::LaneTexts, nullptr},
    {"ProductionForecastWeek", Printout::ProductionForecastWeek, nullptr},
    {"ProductionForecastList", Printout::ProductionForecastList, nullptr},
};

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    for (const auto &line : brumeo::kLinePrintouts)
        benchmark::RegisterBenchmark((std::string("BM_") + line.name).c_str(),
                                     [&line](benchmark::State &state) {
                                         brumeo::StartLinePrintout(state, line.name, line.printout,
                                                                   line.adjust);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(4);
    return brumeo::test::RunProgramBenchmarks(argc, argv, [] {
        brumeo::gTable.Print(300);
        brumeo::gLinePlan.reset();
        brumeo::test::FreeLimitPlan();
    });
}
