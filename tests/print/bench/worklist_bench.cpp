// The weekly work list of a plan at the model's limits: 12000 batches of
// 480 crops with ten work rows each (planting, harvest under way, a move),
// 110 houses, 1501 periods; 52 weeks from the plan start, to a PDF file and
// to its CSV file, each as the menu starts it (settings, reload, labour of
// every batch, marks, walk). Printed beside its floor: the labour pass's
// database work done raw (every batch's row and rows read, its results
// written), the batches and work rows of the window stepped raw, and the
// same number of lines written raw as PDF text operators or CSV lines.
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
#include "tests/support/benchfloor.h"
#include "tests/support/fixtureplan.h"

#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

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
        p.AddHouse({.ID = QStringLiteral("H%1").arg(h), .Namn = QStringLiteral("Hus%1").arg(h)});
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
    p.WriteHeader();
}

// The plan lives in the shared slot, so that the program's end removes it
// while the application still runs.
test::FixturePlan &WorkPlan()
{
    static const test::FixturePlan *built = nullptr;
    if (!gPlan || gPlan.get() != built) {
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

std::vector<int> BatchRecnums(Connection &conn)
{
    std::vector<int> recnums;
    Statement st = conn.prepare(QStringLiteral("SELECT Recnum FROM Omg"));
    while (st.step())
        recnums.push_back(int(st.columnInt(0)));
    return recnums;
}

// The raw part of every floor: the labour pass's reads and writes, then the
// batches, batch rows and work rows the list reads.
std::int64_t RawWorkListReads(sqlite3 *db, test::RawBatchPass &pass)
{
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    std::int64_t sum = pass.Run(true);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    for (const char *sql : {"SELECT * FROM Omg ORDER BY Rnum", "SELECT * FROM OmgRad",
                            "SELECT * FROM ArbRad ORDER BY IDK, RadNr"}) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        sum += test::StepAll(stmt);
        sqlite3_finalize(stmt);
    }
    return sum;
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

// The list to PDF. Floor: the raw reads, then one positioned text operator
// per cell of as many lines as the CSV file of the list holds (eight cells
// a line), written page by page (test::RawPdfText).
void BM_WeeklyWorkListToPdf(benchmark::State &state)
{
    test::FixturePlan &plan = WorkPlan();
    auto recorder = std::make_shared<RecordingBackend>();
    TUtskrifter form(plan.Conn(), recorder);
    const QString pdf = plan.DatabasePath() + QStringLiteral(".pdf");
    const QString floorPdf = plan.DatabasePath() + QStringLiteral(".floor.pdf");
    const int lines =
        int(WorkListCsv(form, plan.DatabasePath() + QStringLiteral(".csv")).count('\n'));
    sqlite3 *db = plan.Conn().handle();
    test::RawBatchPass pass(db, BatchRecnums(plan.Conn()));
    QElapsedTimer timer;
    test::PairedTimes &times = test::PairedFigures()["WeeklyWorkListToPdf"];
    test::RunInPairs(
        state, times,
        [&] {
            timer.start();
            VeckoArbetsLista(form, FirstWeek(), LastWeek(), 11, 1, false, false);
            AddMs(state, "list_ms", timer);
            WritePdf(*recorder->Document(), pdf);
            AddMs(state, "pdf_ms", timer);
        },
        [&] {
            benchmark::DoNotOptimize(RawWorkListReads(db, pass));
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

// The list to its CSV file. Floor: the raw reads, then the same bytes
// written.
void BM_WeeklyWorkListToCsv(benchmark::State &state)
{
    test::FixturePlan &plan = WorkPlan();
    TUtskrifter form(plan.Conn(), std::make_shared<RecordingBackend>());
    const QString csv = plan.DatabasePath() + QStringLiteral(".csv");
    const QByteArray bytes = WorkListCsv(form, csv);
    const QString out = plan.DatabasePath() + QStringLiteral(".floor.csv");
    sqlite3 *db = plan.Conn().handle();
    test::RawBatchPass pass(db, BatchRecnums(plan.Conn()));
    test::PairedTimes &times = test::PairedFigures()["WeeklyWorkListToCsv"];
    test::RunInPairs(
        state, times,
        [&] { VeckoArbetsLista(form, FirstWeek(), LastWeek(), 11, 0, true, true, csv); },
        [&] {
            benchmark::DoNotOptimize(RawWorkListReads(db, pass));
            QFile file(out);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                state.SkipWithError("no file");
        });
    state.counters["bytes"] = QFile(csv).size();
    state.counters["target_ms"] = 5000;
    test::PrintPairedFigure("WeeklyWorkListToCsv", times, 0);
}
BENCHMARK(BM_WeeklyWorkListToCsv)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();

} // namespace
} // namespace brumeo
