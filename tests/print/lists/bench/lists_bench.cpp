// The planning lists of a plan at the model's limits: 12000 batches of 480
// crops, 110 houses, 1501 periods, a plan of 104 weeks. Each list is
// written as the menu starts it (reload, collection, document) and then
// into a PDF file, beside its floor: the tables it reads stepped raw with
// the sqlite3 API and the same texts written raw into a file, no document.
// First runs are included.
#include "core/time/timeaxis.h"
#include "platform/db/transaction.h"
#include "platform/printengine/pagerenderer.h"
#include "platform/printengine/recordingbackend.h"
#include "print/core/utskrifter.h"
#include "print/lists/cropchart.h"
#include "print/lists/plantingfollowup.h"
#include "print/lists/salesforecast.h"
#include "tests/support/benchmain.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/tempdir.h"

#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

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
        p.AddHouse({.ID = QStringLiteral("H%1").arg(h)});
    p.AddProduct(QStringLiteral("P1"), QStringLiteral("Krukväxter"));
    // Priced over the periods the batches sell in.
    for (int m = kPlanStartSlot - 20; m <= kPlanStartSlot + kPlanLength + 40; ++m)
        p.AddPrice(QStringLiteral("P1"), TimeAxis[m].TmSW, 10, 5);
    for (int c = 1; c <= kCrops; ++c) {
        const QString code = QStringLiteral("K%1").arg(c);
        p.AddCrop({.IDK = code, .Namn = QStringLiteral("Kultur %1").arg(c), .Sista = 2});
        p.AddWorkRow({.IDK = code, .RadNr = 1, .Mom = QStringLiteral("Start")});
        p.AddWorkRow({.IDK = code, .RadNr = 2, .Mom = QStringLiteral("Sälj"), .Skord = 100,
                      .Ettor = 100});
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
    return p;
}

// The floor: the plan's batch, row, work-row and price tables stepped raw,
// and the document's texts written raw.
void RawFloor(sqlite3 *db, const PrintDocument &doc, const QString &file)
{
    for (const char *sql : {"SELECT * FROM Omg ORDER BY Rnum", "SELECT * FROM OmgRad ORDER BY OmgRnum, RadNr",
                            "SELECT * FROM ArbRad ORDER BY IDK, RadNr", "SELECT * FROM Klt ORDER BY Rnum",
                            "SELECT * FROM Pris ORDER BY ProduktKod, TmSPeriod"}) {
        sqlite3_stmt *q = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &q, nullptr);
        while (sqlite3_step(q) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(q, 1));
        sqlite3_finalize(q);
    }
    QByteArray out;
    for (const PrintPage &page : doc.pages)
        for (const PrintObject &o : page.objects)
            if (o.kind == PrintObjectKind::Text)
                out += o.text.toUtf8() + '\n';
    QFile f(file);
    if (f.open(QIODevice::WriteOnly))
        f.write(out);
}

void TimeList(benchmark::State &state, const char *name,
              const std::function<void(TUtskrifter &)> &list)
{
    test::FixturePlan &plan = LimitPlan();
    test::TempDir out;
    auto recorder = std::make_shared<RecordingBackend>();
    TUtskrifter form(plan.Conn(), recorder);
    const QString pdf = out.file(QString::fromLatin1(name) + QStringLiteral(".pdf"));
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        list(form);
        WritePdf(*recorder->Document(), pdf);
        state.counters["list_ms"] += double(timer.nsecsElapsed()) / 1e6;
        timer.start();
        RawFloor(plan.Conn().handle(), *recorder->Document(), out.file(QStringLiteral("raw.txt")));
        state.counters["floor_ms"] += double(timer.nsecsElapsed()) / 1e6;
    }
    state.counters["list_ms"].flags = benchmark::Counter::kAvgIterations;
    state.counters["floor_ms"].flags = benchmark::Counter::kAvgIterations;
    state.counters["target_ms"] = 5000;
    state.counters["pages"] = recorder->PageCount();
}

QString PlanEnd()
{
    return TimeAxis[kPlanStartSlot + kPlanLength - 1].TmSW;
}

void BM_WeeklySalesForecastToPdf(benchmark::State &state)
{
    TimeList(state, "prognos", [](TUtskrifter &form) {
        MasterGronLista(form, TimeAxis[kPlanStartSlot].TmSW, PlanEnd(), 1, false);
    });
}
BENCHMARK(BM_WeeklySalesForecastToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CropChartToPdf(benchmark::State &state)
{
    TimeList(state, "diagram", [](TUtskrifter &form) { KulturDiagram(form, 2, 1, false); });
}
BENCHMARK(BM_CropChartToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PlantingFollowUpToPdf(benchmark::State &state)
{
    TimeList(state, "plantering", [](TUtskrifter &form) {
        StartPerCrop(form, TimeAxis[kPlanStartSlot].TmSW, PlanEnd(), 1, false);
    });
}
BENCHMARK(BM_PlantingFollowUpToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    return brumeo::test::RunProgramBenchmarks(argc, argv, [] { brumeo::gListPlan.reset(); });
}
