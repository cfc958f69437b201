// Loading a plan and reading every batch of it, at 1000, 4000 and 12000
// batches (the model's limit), each beside its floor: the same work done
// with the plain sqlite3 API.
//
// The plan: ten rows per batch, 110 houses in four house groups, 1501
// weekly periods, 250 products with their prices, 480 crops with ten work
// rows each.
//
// Every load is timed by the processor time it takes (the machine is often
// shared: its clock time counts the waits for a processor too).
//
// - Load: later loads of a plan on a freshly opened connection
//   (ReadAccessData) with the name lists of batches, crops and products,
//   in pairs with the floor, the order turned each pair, each run after
//   the program's wait between two commands (the free heap given back to
//   the system, as the program does). Floor: every statement the load ran
//   (recorded by a trace of the connection, with its bound values),
//   prepared and stepped on a freshly opened connection, every column of
//   every row read.
// - FirstLoad: the same two and a second floor, each the first and only
//   load of a fresh process (this program started again on the plan's
//   files), the three taking turns which goes first. All start equally
//   cold: nothing of the memory any of them touches has been touched
//   before. The second floor steps the same statements and keeps what they
//   read the plainest way a program keeps it, one plain struct per row
//   (keptloadfloor.h): the first floor keeps nothing. FirstLoadNoHugePages:
//   the same with transparent huge pages disabled for every process (prctl
//   PR_SET_THP_DISABLE).
// - ReadEveryBatch: every batch of the plan read with its rows, crop, work
//   rows, lighting rows and prices, as the gross-margin run and the
//   printouts do, in one read pass, in pairs with the floor, the order
//   turned each pair. Floor: one ordered scan of each table such a pass
//   read (recorded by a trace), every column the pass read of every row,
//   in one read transaction on the same connection (test::TableScans);
//   both sides' batch rows are counted and checked.
//
// At the end a table prints each figure's least and median time beside its
// floor's and the ratio of each pair (least and median), for the loads (a
// first load beside each of its two floors), the DOS batch import
// (dosimport_bench.cpp) and reading every batch, each with the goal of its
// ratio. The figures at the three sizes show how the work grows.
#include "core/db/maindatamodule.h"
#include "core/model/housechoice.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "platform/db/transaction.h"
#include "platform/memory/whenwaiting.h"
#include "platform/ui/application.h"
#include "tests/core/bench/keptloadfloor.h"
#include "tests/core/bench/pairedtimes.h"
#include "tests/support/bench/openableplan.h"
#include "tests/support/benchfloor.h"
#include "tests/support/benchmain.h"
#include "tests/support/fixtureplan.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <sys/prctl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace brumeo {

std::unique_ptr<test::FixturePlan> gPlan;

namespace {

constexpr int kPeriods = 1501;
constexpr int kHouses = 110;
constexpr int kGroups = 4;
constexpr int kCrops = 480;
constexpr int kRowsPerCrop = 10;
constexpr int kProducts = 250;
constexpr int kSizes[] = {1000, 4000, 12000};

int gPlanBatches = 0;

// The plan of Batches batches; the fixture points the program's globals at
// the plan it holds, so one plan lives at a time.
test::FixturePlan &Plan(int Batches)
{
    if (gPlan && gPlanBatches == Batches)
        return *gPlan;
    gPlan.reset();
    auto p = std::make_unique<test::FixturePlan>();
    // 1501 weeks from 2000-001; the plan starts at slot 400 (2007).
    p->AddTimeAxis(2000, 1, kPeriods, 53, 400);
    Transaction tx(p->Conn());
    for (int h = 1; h <= kHouses; ++h)
        p->AddHouse({.ID = QString::number(h), .YtaN = 100.0 + h});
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
            p->AddWorkRow({.HGrupp = group,
                           .IDK = code,
                           .RadNr = r,
                           .Skord = r == kRowsPerCrop ? 100.0 : 0.0});
    }
    for (int b = 1; b <= Batches; ++b) {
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
    test::RequireOpenablePlan(*p, "of the loads");
    gPlan = std::move(p);
    gPlanBatches = Batches;
    return *gPlan;
}

void LoadPlan()
{
    DataModule3->ReadAccessData();
    DataModule3->LoadOmgNames();
    DataModule3->LoadKltNames();
    DataModule3->LoadPriNames();
}

bool LoadedWhole(int Batches)
{
    return BatchCount == Batches && CropCount == kCrops && Gnd.GN[kGNProducts].N == kProducts
           && Gnd.GN[kGNHouses].N == kHouses && TimeAxisCount() == kPeriods;
}

// The statements one load of the plan runs, with their bound values.
std::vector<std::string> LoadStatements(test::FixturePlan &plan)
{
    plan.Mast().OpenConn(plan.DatabasePath());
    return test::TracedStatements(plan.Conn().handle(), [] { LoadPlan(); });
}

// Every statement stepped raw on a freshly opened connection to Path, every
// column of every row read.
void StepStatementsRaw(const QByteArray &Path, const std::vector<std::string> &Statements)
{
    sqlite3 *db = nullptr;
    // Opened as the program opens its plans: one thread, no locking.
    sqlite3_open_v2(Path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    benchmark::DoNotOptimize(test::StepStatements(db, Statements));
    sqlite3_close_v2(db);
}

// Later loads, in pairs: the program's load and the floor's on the same
// plan, the order turned each pair, each timed by its processor time.
constexpr int kLaterPairs = 30;
std::map<std::string, std::vector<double>> gLaterMs;

// The machine's load at each pair of loads, kept beside their times under
// this name and the size.
const std::string kMachineLoad = "MachineLoad";

void Load(benchmark::State &state, int Batches)
{
    test::FixturePlan &plan = Plan(Batches);
    const std::vector<std::string> statements = LoadStatements(plan);
    const QByteArray path = plan.DatabasePath().toUtf8();
    const std::string size = "/" + std::to_string(Batches);
    bool programFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool isProgram = (turn == 0) == programFirst;
            // Between two commands the program waits for the user and gives
            // the free heap back to the system (untimed, before either side).
            DoWaitingWork();
            const double start = test::ProcessCpuMs();
            if (isProgram) {
                plan.Mast().OpenConn(plan.DatabasePath());
                LoadPlan();
            } else {
                StepStatementsRaw(path, statements);
            }
            gLaterMs[(isProgram ? "Load" : "LoadFloor") + size].push_back(test::ProcessCpuMs()
                                                                          - start);
        }
        gLaterMs[kMachineLoad + size].push_back(test::MachineLoad());
        programFirst = !programFirst;
    }
    if (!LoadedWhole(Batches))
        state.SkipWithError("the plan did not load completely");
    state.counters["statements"] = static_cast<double>(statements.size());
}

// The first load of a fresh process. This program is started again with
// kFirstRunFlag, the side ("program", "floor" or "keptfloor") and the plan's
// files; the child does that one load and prints its time in ms. With
// kNoHugePages before them, the child runs with transparent huge pages
// disabled for the whole process (prctl PR_SET_THP_DISABLE), as on a system
// without them.
constexpr const char *kFirstRunFlag = "--first-run";
constexpr const char *kNoHugePages = "--no-huge-pages";
constexpr int kFirstRuns = 40;

// The times of the first loads in fresh processes, by figure name, with
// and without huge pages, and the page faults of each load (the first
// touches of memory new to the process).
std::map<std::string, std::vector<double>> gFirstMs, gFirstNoHugeMs, gFirstFaults,
    gFirstNoHugeFaults;

struct FirstRun {
    double ms = -1, faults = 0;
};

FirstRun FirstRunInChild(const QStringList &Arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), Arguments);
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return {};
    const QList<QByteArray> printed = child.readAllStandardOutput().trimmed().split(' ');
    bool ok = printed.size() == 2;
    const double ms = ok ? printed[0].toDouble(&ok) : -1;
    return ok ? FirstRun{ms, printed[1].toDouble()} : FirstRun{};
}

// The minor page faults of this process so far.
long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void FirstLoad(benchmark::State &state, int Batches, bool HugePages)
{
    test::FixturePlan &plan = Plan(Batches);
    const std::vector<std::string> statements = LoadStatements(plan);
    const QString statementsPath = plan.DatabasePath() + QStringLiteral(".statements");
    {
        QFile file(statementsPath);
        if (!file.open(QIODevice::WriteOnly))
            state.SkipWithError("the statements could not be written");
        for (const std::string &sql : statements) {
            file.write(sql.data(), static_cast<qint64>(sql.size()));
            file.write("\0", 1);
        }
    }
    // The three sides, each with the name its times are kept under.
    struct Side {
        std::string figure;
        QStringList arguments;
    };
    std::vector<Side> sides = {
        {"Load",
         {QString::fromLatin1(kFirstRunFlag), QStringLiteral("program"), plan.HeaderPath(),
          plan.DatabasePath()}},
        {"LoadFloor",
         {QString::fromLatin1(kFirstRunFlag), QStringLiteral("floor"), statementsPath,
          plan.DatabasePath()}},
        {"LoadKeptFloor",
         {QString::fromLatin1(kFirstRunFlag), QStringLiteral("keptfloor"), statementsPath,
          plan.DatabasePath()}},
    };
    if (!HugePages)
        for (Side &side : sides)
            side.arguments.prepend(QString::fromLatin1(kNoHugePages));
    auto &times = HugePages ? gFirstMs : gFirstNoHugeMs;
    auto &faults = HugePages ? gFirstFaults : gFirstNoHugeFaults;
    const std::string size = "/" + std::to_string(Batches);
    std::size_t first = 0; // the side that goes first, the next one each round
    for (auto _ : state) {
        for (std::size_t turn = 0; turn < sides.size(); ++turn) {
            const Side &side = sides[(first + turn) % sides.size()];
            const FirstRun run = FirstRunInChild(side.arguments);
            if (run.ms < 0)
                state.SkipWithError("a first load in a fresh process failed");
            times[side.figure + size].push_back(run.ms);
            faults[side.figure + size].push_back(run.faults);
        }
        times[kMachineLoad + size].push_back(test::MachineLoad());
        first = (first + 1) % sides.size();
    }
}

// The child's side of FirstLoad: Side is "program" (File: the plan's
// header), "floor" or "keptfloor" (File: the statements, each ended by a
// zero byte). What the second floor keeps is held until the time is taken,
// as the program's model is.
int FirstRunChild(const char *Side, const QString &File, const QString &DatabasePath)
{
    const bool isProgram = std::strcmp(Side, "program") == 0;
    const bool keeps = std::strcmp(Side, "keptfloor") == 0;
    std::vector<std::string> statements;
    test::KeptPlan kept;
    std::unique_ptr<TMastData> mast;
    if (isProgram) {
        Gnd = ReadPlanHeaderFile(File);
        PlanFile = File;
        mast = std::make_unique<TMastData>();
        MastData = mast.get();
    } else {
        QFile file(File);
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray all = file.readAll();
        for (const QByteArray &sql : all.split('\0'))
            if (!sql.isEmpty())
                statements.emplace_back(sql.constData(), static_cast<std::size_t>(sql.size()));
    }
    const QByteArray path = DatabasePath.toUtf8();
    const long faults = MinorFaults();
    const double start = test::ProcessCpuMs();
    bool keptAll = true;
    if (isProgram) {
        mast->OpenConn(DatabasePath);
        LoadPlan();
    } else if (keeps) {
        keptAll = test::StepStatementsKept(path, statements, kept);
    } else {
        StepStatementsRaw(path, statements);
    }
    const double ms = test::ProcessCpuMs() - start;
    std::printf("%.3f %ld\n", ms, MinorFaults() - faults);
    if ((isProgram && BatchCount <= 0) || (keeps && (!keptAll || kept.batches.empty())))
        return 1;
    mast.reset();
    MastData = nullptr;
    return 0;
}

// Every batch of the plan read as the gross-margin run and the printouts
// read them, in one read pass (the runs read inside their transaction).
constexpr int kReadPairs = 10;

// The batch rows the program's last pass read, and the floor's scan of
// them, which both sides check.
std::int64_t gRowsRead = 0;

void ReadEveryBatchOnce(int Batches, benchmark::State &state)
{
    ReadPass pass(gPlan->Conn());
    int found = 0;
    std::int64_t rows = 0;
    for (int i = 1; i <= BatchCount; ++i)
        if (DataModule3->ReadOmgR(BatchList[i].Rnum)) {
            ++found;
            rows += Gnd.GN[kGNBatchRows].N;
        }
    if (found != Batches)
        state.SkipWithError("a batch was not found");
    gRowsRead = rows;
}

// In pairs with the floor, the order turned each pair, each timed by its
// processor time; the first pass after the load is the first pair's. The
// floor reads the tables the program's pass read, each in one ordered
// scan, in one read transaction: those of a first pass after a load for
// the first pair, those of the pass after it for the others.
void ReadEveryBatch(benchmark::State &state, int Batches)
{
    test::FixturePlan &plan = Plan(Batches);
    const auto pass = [&] { ReadEveryBatchOnce(Batches, state); };
    test::RepeatedPassFloor floor(
        [&] {
            plan.Mast().OpenConn(plan.DatabasePath());
            LoadPlan();
            return plan.Conn().handle();
        },
        pass);
    test::RunInPairs(state, test::PairedFigures()["ReadEveryBatch/" + std::to_string(Batches)],
                     pass, [&] { benchmark::DoNotOptimize(floor.Run()); });
    if (gRowsRead != floor.Last().Rows("OmgRad"))
        state.SkipWithError("the program and the floor read other batch rows");
    state.counters["batch rows"] = static_cast<double>(gRowsRead);
    state.counters["floor batch rows"] = static_cast<double>(floor.Last().Rows("OmgRad"));
    state.counters["scans"] = static_cast<double>(floor.Later().Count());
    state.counters["first scans"] = static_cast<double>(floor.First().Count());
}

// The figures beside their floors, with the goal of each ratio.
void PrintTable()
{
    // Runs in pairs: min/median of each side, and the ratio of each pair
    // (the program's run to the floor's beside it).
    std::printf("\n%-22s %8s %16s %16s %12s %6s  %s\n", "in pairs", "batches", "min/median ms",
                "floor ms", "pair ratio", "goal", "machine load over the pairs");
    const auto pairRow = [](const char *figure, int n, const std::vector<double> &ms,
                            const std::vector<double> &floorMs, double goal,
                            const std::vector<double> &load) {
        const test::MinMedian ratio = test::PairRatios(ms, floorMs);
        if (ratio.min <= 0)
            return;
        const test::MinMedian program = test::MinAndMedian(ms);
        const test::MinMedian plain = test::MinAndMedian(floorMs);
        std::printf("%-22s %8d %7.1f/%-8.1f %7.1f/%-8.1f %5.2f/%-6.2f ", figure, n, program.min,
                    program.median, plain.min, plain.median, ratio.min, ratio.median);
        if (goal > 0)
            std::printf("%6.1f", goal);
        else
            std::printf("%6s", "");
        if (!load.empty())
            std::printf("  %.1f-%.1f", *std::min_element(load.begin(), load.end()),
                        *std::max_element(load.begin(), load.end()));
        std::printf("\n");
    };
    // A first load is also printed beside its second floor, which keeps what
    // it reads (no goal).
    const struct {
        const char *figure;
        const std::map<std::string, std::vector<double>> &ms;
    } loads[] = {{"later load", gLaterMs},
                 {"first load (fresh)", gFirstMs},
                 {"first, no huge pages", gFirstNoHugeMs}};
    for (const auto &l : loads)
        for (int n : kSizes) {
            const std::string size = "/" + std::to_string(n);
            const auto t = l.ms.find("Load" + size);
            const auto load = l.ms.find(kMachineLoad + size);
            const std::vector<double> machine =
                load != l.ms.end() ? load->second : std::vector<double>();
            if (t == l.ms.end())
                continue;
            if (const auto floor = l.ms.find("LoadFloor" + size); floor != l.ms.end())
                pairRow(l.figure, n, t->second, floor->second, 1.3, machine);
            if (const auto kept = l.ms.find("LoadKeptFloor" + size); kept != l.ms.end())
                pairRow(" beside kept floor", n, t->second, kept->second, 0, machine);
        }
    // The page faults of the first loads (the first touch of each page of
    // memory new to the process; a huge page counts one), the second
    // floor's last.
    const struct {
        const char *figure;
        const std::map<std::string, std::vector<double>> &faults;
    } faulted[] = {{"first load faults", gFirstFaults},
                   {"no huge pages, faults", gFirstNoHugeFaults}};
    for (const auto &f : faulted)
        for (int n : kSizes) {
            const std::string size = "/" + std::to_string(n);
            const auto t = f.faults.find("Load" + size);
            const auto floor = f.faults.find("LoadFloor" + size);
            const auto kept = f.faults.find("LoadKeptFloor" + size);
            if (t == f.faults.end() || floor == f.faults.end() || kept == f.faults.end())
                continue;
            std::printf("%-22s %8d", f.figure, n);
            for (const auto &side : {t, floor, kept})
                std::printf(" %7.0f/%-8.0f", test::MinAndMedian(side->second).min,
                            test::MinAndMedian(side->second).median);
            std::printf(" (least/median page faults: program, floor, kept floor)\n");
        }
    // The import of an old DOS plan's batches (its own benchmark file).
    std::map<std::string, std::vector<double>> &paired = test::PairedMs();
    pairRow("DOS batch import", 12000, paired["DosBatchImport"], paired["DosBatchImportFloor"], 2.0,
            {});
    // Reading every batch with its rows, crop and prices, paired the same
    // way, beside one ordered scan of the tables it read.
    for (int n : kSizes) {
        const auto t = test::PairedFigures().find("ReadEveryBatch/" + std::to_string(n));
        if (t != test::PairedFigures().end())
            pairRow("read every batch", n, t->second.program, t->second.floor, 1.5, t->second.load);
    }
    // The batch maintenance commands at 12000 batches
    // (batchmaintenance_bench.cpp), no goal.
    const char *maintenance[] = {"SortBatches", "RecomputeSold"};
    if (std::any_of(std::begin(maintenance), std::end(maintenance),
                    [](const char *figure) { return test::PairedFigures().count(figure) > 0; }))
        test::PrintPairedHeader();
    for (const char *figure : maintenance)
        test::PrintPairedLine(figure, test::PairedFigures()[figure], 0);
}

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    using namespace brumeo;
    if (argc == 6 && std::strcmp(argv[1], kNoHugePages) == 0
        && std::strcmp(argv[2], kFirstRunFlag) == 0) {
        // Before anything of the process is touched: no memory of it is
        // backed by huge pages.
        if (prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) != 0)
            return 1;
        --argc;
        ++argv;
    }
    if (argc == 5 && std::strcmp(argv[1], kFirstRunFlag) == 0) {
        // Set up as the benchmarks are (the program's application object),
        // before the clock starts, alike for both sides.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        Application app(argc, argv);
        SetMessageHandler([](const MessageRequest &) { return ModalResult::Ok; });
        return FirstRunChild(argv[2], QString::fromLocal8Bit(argv[3]),
                             QString::fromLocal8Bit(argv[4]));
    }
    // Grouped by size, so that each plan is built once.
    for (int n : kSizes) {
        const std::string size = "/" + std::to_string(n);
        benchmark::RegisterBenchmark(("Load" + size).c_str(), Load, n)
            ->Iterations(kLaterPairs)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("FirstLoad" + size).c_str(), FirstLoad, n, true)
            ->Iterations(kFirstRuns)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("FirstLoadNoHugePages" + size).c_str(), FirstLoad, n, false)
            ->Iterations(kFirstRuns)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ReadEveryBatch" + size).c_str(), ReadEveryBatch, n)
            ->Iterations(kReadPairs)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return test::RunProgramBenchmarks(argc, argv, [] {
        PrintTable();
        gPlan.reset();
    });
}
