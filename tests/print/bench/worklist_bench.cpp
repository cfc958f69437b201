// The weekly work list of a plan at the model's limits: 12000 batches of
// 480 crops with ten work rows each (planting, harvest under way, a move),
// 110 houses, 1501 periods; 52 weeks from the plan start, to a PDF file and
// to its CSV file, each as the menu starts it (settings, reload, labour of
// every batch, marks, walk). Printed beside its floor: the statements the
// list runs stepped raw on a copy of the plan, each prepared once and bound
// with the same values (test::RunInReplayedPairs), and the same number of
// lines written raw as PDF text operators, or the same CSV bytes.
// Each list runs in pairs with its floor, the order turned each pair, each
// run timed by the processor time it takes, the first included; each
// prints its least and median time beside its floor's and the least and
// median ratio of the pairs.
#include "core/time/timeaxis.h"
#include "platform/db/transaction.h"
#include "platform/printengine/pagerenderer.h"
#include "platform/printengine/recordingbackend.h"
#include "print/core/utskrifter.h"
#include "print/work/veckoarbetslista.h"
#include "tests/economy/bench/limitplan.h"
#include "tests/support/bench/openableplan.h"
#include "tests/support/benchfloor.h"
#include "tests/support/fixtureplan.h"

#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace brumeo {

// The gross-margin benchmarks' plan: one plan lives at a time.
extern std::unique_ptr<test::FixturePlan> gPlan;

namespace {

constexpr int kWorkPeriods = 1501;
constexpr int kWorkHouses = 110;
constexpr int kWorkCrops = 480;
constexpr int kWorkRows = 10;
constexpr int kWorkBatches = 12000;
constexpr int kWorkPlanStart = 200;

void BuildWorkListPlan(test::FixturePlan &p)
{
    p.AddTimeAxis(2000, 1, kWorkPeriods, 53, kWorkPlanStart);
    Transaction tx(p.Conn());
    for (int h = 1; h <= kWorkHouses; ++h)
        p.AddHouse({.ID = QString::number(h), .Namn = QStringLiteral("Hus%1").arg(h)});
    for (int c = 1; c <= kWorkCrops; ++c) {
        const QString code = QStringLiteral("K%1").arg(c);
        p.AddCrop({.IDK = code,
                   .Namn = QStringLiteral("Kultur %1").arg(c),
                   .KulturTyp = 1 + c % 7,
                   .Sista = kWorkRows});
        for (int r = 1; r <= kWorkRows; ++r)
            p.Insert(QStringLiteral("ArbRad"), {{"HGrupp", QStringLiteral("0")},
                                                {"IDK", code},
                                                {"RadNr", r},
                                                {"Mom", QStringLiteral("Moment %1").arg(r)},
                                                {"MomTyp", r},
                                                {"Timmar", 0.1 * r},
                                                {"Skord", r >= 7 ? 10.0 : 0.0},
                                                {"SkPrest", 50},
                                                {"NatTemp", 16 + r % 3},
                                                {"RutArb1", r == 3 ? 0.2 : 0.0},
                                                {"Passning", 0.05},
                                                {"AktAntal", 1000}});
    }
    for (int b = 1; b <= kWorkBatches; ++b) {
        const int start = 180 + b % 600;
        test::BatchSpec spec;
        spec.IDK = QStringLiteral("K%1").arg(1 + b % kWorkCrops);
        spec.TmSStart = TimeAxis[start].TmSW;
        spec.TmSSlut = TimeAxis[start + 2 * (kWorkRows - 1)].TmSW;
        spec.TmSDel1 = TimeAxis[start + 4].TmSW;
        spec.HVal = QStringLiteral("%1 0 %2 0 0 0 0 0 0 0 0 0 0 0 0 0 ")
                        .arg(1 + b % kWorkHouses)
                        .arg(1 + (b + 7) % kWorkHouses);
        spec.Till = QStringLiteral("0 2");
        spec.Antal = 1 + b % 5;
        for (int r = 0; r < kWorkRows; ++r)
            spec.RowTimes.push_back(TimeAxis[start + 2 * r].TmSW);
        p.AddBatch(spec);
    }
    tx.commit();
    Gnd.PlanLength = 52;
    test::RequireOpenablePlan(p, "of the work list");
}

// The plan lives in the shared slot, so that the program's end removes it
// while the application still runs.
test::FixturePlan &WorkPlan()
{
    static const test::FixturePlan *built = nullptr;
    if (!gPlan || gPlan.get() != built) {
        test::FreeLimitPlan();
        gPlan.reset();
        gPlan = std::make_unique<test::FixturePlan>();
        BuildWorkListPlan(*gPlan);
        built = gPlan.get();
    }
    return *gPlan;
}

QString FirstWeek()
{
    return TimeAxis[kWorkPlanStart].TmSW;
}

QString LastWeek()
{
    return TimeAxis[kWorkPlanStart + 51].TmSW;
}

void AddMs(benchmark::State &state, const char *name, QElapsedTimer &timer)
{
    state.counters[name] += double(timer.nsecsElapsed()) / 1e6;
    state.counters[name].flags = benchmark::Counter::kAvgIterations;
    timer.restart();
}

// The list's lines as its CSV file holds them, the file written once
// (untimed) where no run has written it yet.
QByteArray WorkListCsv(TUtskrifter &Form, const QString &Csv)
{
    if (!QFile::exists(Csv))
        VeckoArbetsLista(Form, FirstWeek(), LastWeek(), 11, 0, true, true, Csv);
    QFile f(Csv);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The list to PDF. Floor: the statements the list ran (the labour pass
// and the list's reads) replayed raw, then one positioned text operator per
// cell of as many lines as the CSV file of the list holds (eight cells a
// line), written page by page (test::RawPdfText).
void BM_WeeklyWorkListToPdf(benchmark::State &state)
{
    test::FixturePlan &plan = WorkPlan();
    auto recorder = std::make_shared<RecordingBackend>();
    TUtskrifter form(plan.Conn(), recorder);
    const QString pdf = plan.DatabasePath() + QStringLiteral(".pdf");
    const QString floorPdf = plan.DatabasePath() + QStringLiteral(".floor.pdf");
    const int lines =
        int(WorkListCsv(form, plan.DatabasePath() + QStringLiteral(".csv")).count('\n'));
    QElapsedTimer timer;
    test::PairedTimes &times = test::PairedFigures()["WeeklyWorkListToPdf"];
    test::RunInReplayedPairs(
        state, times, plan.Conn().handle(),
        [&] {
            timer.start();
            VeckoArbetsLista(form, FirstWeek(), LastWeek(), 11, 1, false, false);
            AddMs(state, "list_ms", timer);
            WritePdf(*recorder->Document(), pdf);
            AddMs(state, "pdf_ms", timer);
        },
        [&] {
            test::RawPdfText text(floorPdf.toStdString());
            for (int l = 0; l < lines; ++l) {
                if (l % 50 == 0)
                    text.EndPage();
                for (int c = 0; c < 8; ++c)
                    text.Cell(150 + c * 200, 70 + (l % 50) * 40, l * 8 + c);
            }
        });
    state.counters["pages"] = recorder->PageCount();
    state.counters["lines"] = lines;
    state.counters["target_ms"] = 5000;
    // Printed at once: this program's table at the end lists the reports
    // of another file.
    test::PrintPairedFigure("WeeklyWorkListToPdf", times, 0);
}
BENCHMARK(BM_WeeklyWorkListToPdf)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();

// The list to its CSV file. Floor: the statements the list ran replayed
// raw, then the same bytes written.
void BM_WeeklyWorkListToCsv(benchmark::State &state)
{
    test::FixturePlan &plan = WorkPlan();
    TUtskrifter form(plan.Conn(), std::make_shared<RecordingBackend>());
    const QString csv = plan.DatabasePath() + QStringLiteral(".csv");
    const QByteArray bytes = WorkListCsv(form, csv);
    const QString out = plan.DatabasePath() + QStringLiteral(".floor.csv");
    test::PairedTimes &times = test::PairedFigures()["WeeklyWorkListToCsv"];
    test::RunInReplayedPairs(
        state, times, plan.Conn().handle(),
        [&] { VeckoArbetsLista(form, FirstWeek(), LastWeek(), 11, 0, true, true, csv); },
        [&] {
            if (!test::ReplaceFileRaw(out.toStdString(), bytes.constData(),
                                      std::size_t(bytes.size())))
                state.SkipWithError("no file");
        });
    state.counters["bytes"] = QFile(csv).size();
    state.counters["target_ms"] = 5000;
    test::PrintPairedFigure("WeeklyWorkListToCsv", times, 0);
}
BENCHMARK(BM_WeeklyWorkListToCsv)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();

} // namespace
} // namespace brumeo
