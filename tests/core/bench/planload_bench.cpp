// Loading a plan and reading every batch of it, at 1000, 4000 and 12000
// batches (the model's limit), each beside its floor: the same work done
// with the plain sqlite3 API.
//
// The plan: ten rows per batch, 110 houses in four house groups, 1501
// weekly periods, 250 products with their prices, 480 crops with ten work
// rows each.
//
// - Load: the full load of a plan on a freshly opened connection
//   (ReadAccessData) with the name lists of batches, crops and products.
//   Floor: every statement the load ran (recorded by a trace of the
//   connection, with its bound values), prepared and stepped on a freshly
//   opened connection, every column of every row read.
// - FirstLoad: the same two, each the first and only load of a fresh
//   process (this program started again on the plan's files), the program
//   and the floor taking turns which goes first. Both start equally cold:
//   nothing of the memory either touches has been touched before.
// - ReadEveryBatch: every batch of the plan read with its rows, crop, work
//   rows, lighting rows and prices, as the gross-margin run and the
//   printouts do. Floor: asking SQLite per batch for its row and rows, and
//   once per crop and per product for the crop's rows and the prices, one
//   prepared statement per table, by the tables' indexes.
//
// At the end a table prints each figure beside its floor with the goal of
// the ratio: the load (first and later) within 1.3 x its floor, reading
// every batch within 0.5 x its floor. The figures at the three sizes show
// how the work grows.
#include "core/db/maindatamodule.h"
#include "core/model/housechoice.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "platform/db/transaction.h"
#include "platform/ui/application.h"
#include "tests/support/benchfloor.h"
#include "tests/support/benchmain.h"
#include "tests/support/fixtureplan.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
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
    p->WriteHeader();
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

void Load(benchmark::State &state, int Batches)
{
    test::FixturePlan &plan = Plan(Batches);
    for (auto _ : state) {
        plan.Mast().OpenConn(plan.DatabasePath());
        LoadPlan();
    }
    if (!LoadedWhole(Batches))
        state.SkipWithError("the plan did not load completely");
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

void LoadFloor(benchmark::State &state, int Batches)
{
    test::FixturePlan &plan = Plan(Batches);
    const std::vector<std::string> statements = LoadStatements(plan);
    const QByteArray path = plan.DatabasePath().toUtf8();
    for (auto _ : state)
        StepStatementsRaw(path, statements);
    state.counters["statements"] = static_cast<double>(statements.size());
}

// The first load of a fresh process. This program is started again with
// kFirstRunFlag, the side ("program" or "floor") and the plan's files; the
// child does that one load and prints its time in ms.
constexpr const char *kFirstRunFlag = "--first-run";
constexpr int kFirstRuns = 5;

// The times of the first loads in fresh processes, by figure name.
std::map<std::string, std::vector<double>> gFirstMs;

double FirstRunInChild(const QStringList &Arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), Arguments);
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return -1;
    bool ok = false;
    const double ms = child.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? ms : -1;
}

void FirstLoad(benchmark::State &state, int Batches)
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
    const QStringList program = {QString::fromLatin1(kFirstRunFlag), QStringLiteral("program"),
                                 plan.HeaderPath(), plan.DatabasePath()};
    const QStringList floor = {QString::fromLatin1(kFirstRunFlag), QStringLiteral("floor"),
                               statementsPath, plan.DatabasePath()};
    const std::string size = "/" + std::to_string(Batches);
    bool programFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool isProgram = (turn == 0) == programFirst;
            const double ms = FirstRunInChild(isProgram ? program : floor);
            if (ms < 0)
                state.SkipWithError("a first load in a fresh process failed");
            gFirstMs[(isProgram ? "Load" : "LoadFloor") + size].push_back(ms);
        }
        programFirst = !programFirst;
    }
}

// The child's side of FirstLoad: Side is "program" (File: the plan's
// header) or "floor" (File: the statements, each ended by a zero byte).
int FirstRunChild(const char *Side, const QString &File, const QString &DatabasePath)
{
    const bool isProgram = std::strcmp(Side, "program") == 0;
    std::vector<std::string> statements;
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
    QElapsedTimer timer;
    timer.start();
    if (isProgram) {
        mast->OpenConn(DatabasePath);
        LoadPlan();
    } else {
        StepStatementsRaw(path, statements);
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    std::printf("%.3f\n", ms);
    if (isProgram && BatchCount <= 0)
        return 1;
    mast.reset();
    MastData = nullptr;
    return 0;
}

void ReadEveryBatch(benchmark::State &state, int Batches)
{
    test::FixturePlan &plan = Plan(Batches);
    plan.Mast().OpenConn(plan.DatabasePath());
    LoadPlan();
    for (auto _ : state) {
        int found = 0;
        for (int i = 1; i <= BatchCount; ++i)
            found += DataModule3->ReadOmgR(BatchList[i].Rnum) ? 1 : 0;
        if (found != Batches)
            state.SkipWithError("a batch was not found");
    }
}

void ReadEveryBatchFloor(benchmark::State &state, int Batches)
{
    test::FixturePlan &plan = Plan(Batches);
    plan.Mast().OpenConn(plan.DatabasePath());
    LoadPlan();
    sqlite3 *db = plan.Conn().handle();
    const char *sql[] = {
        "SELECT * FROM Omg WHERE Recnum=?",
        "SELECT * FROM OmgRad WHERE OmgRnum=? ORDER BY OmgRnum, HGrupp, IDK, RadNr",
        "SELECT * FROM Klt WHERE HGrupp=? AND IDK=?",
        "SELECT * FROM ArbRad WHERE HGrupp=? AND IDK=? ORDER BY HGrupp, IDK, RadNr",
        "SELECT * FROM Belysn WHERE HGrupp=? AND IDK=? ORDER BY HGrupp, IDK, Vecka",
        "SELECT * FROM Pris WHERE ProduktKod=? ORDER BY ProduktKod, TmSPeriod",
    };
    std::vector<sqlite3_stmt *> stmts;
    for (const char *s : sql) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, s, -1, &stmt, nullptr);
        stmts.push_back(stmt);
    }
    struct Key {
        int recnum;
        QByteArray group, crop, product;
    };
    std::vector<Key> keys;
    for (int i = 1; i <= BatchCount; ++i)
        keys.push_back({BatchList[i].Recnum, BatchList[i].HGrupp.trimmed().toUtf8(),
                        BatchList[i].IDK.trimmed().toUtf8(), BatchList[i].IDP.trimmed().toUtf8()});
    auto text = [](sqlite3_stmt *stmt, int i, const QByteArray &value) {
        sqlite3_bind_text(stmt, i, value.constData(), static_cast<int>(value.size()),
                          SQLITE_STATIC);
    };
    for (auto _ : state) {
        // Batches share their crops and products: each crop and product is
        // asked for once, as a plain reader keeps what it has read.
        std::set<std::pair<QByteArray, QByteArray>> cropsRead;
        std::set<QByteArray> productsRead;
        std::int64_t sum = 0;
        for (const Key &k : keys) {
            sqlite3_bind_int(stmts[0], 1, k.recnum);
            sqlite3_bind_int(stmts[1], 1, k.recnum);
            sum += test::StepAll(stmts[0]) + test::StepAll(stmts[1]);
            if (cropsRead.insert({k.group, k.crop}).second)
                for (int s = 2; s <= 4; ++s) {
                    text(stmts[s], 1, k.group);
                    text(stmts[s], 2, k.crop);
                    sum += test::StepAll(stmts[s]);
                }
            if (productsRead.insert(k.product).second) {
                text(stmts[5], 1, k.product);
                sum += test::StepAll(stmts[5]);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    for (sqlite3_stmt *stmt : stmts)
        sqlite3_finalize(stmt);
}

// The figures beside their floors, with the goal of each ratio.
void PrintTable(const test::FloorReporter &reporter)
{
    // First loads: min/median of the fresh processes, each side alike.
    auto minMedian = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return std::pair<double, double>{v.front(), v[v.size() / 2]};
    };
    std::printf("\n%-22s %8s %16s %16s %12s %6s\n", "first load (fresh)", "batches",
                "min/median ms", "floor ms", "ratio", "goal");
    for (int n : kSizes) {
        const std::string size = "/" + std::to_string(n);
        const auto t = gFirstMs.find("Load" + size);
        const auto floor = gFirstMs.find("LoadFloor" + size);
        if (t == gFirstMs.end() || floor == gFirstMs.end() || t->second.empty()
            || floor->second.empty())
            continue;
        const auto [tMin, tMed] = minMedian(t->second);
        const auto [fMin, fMed] = minMedian(floor->second);
        if (fMin <= 0 || fMed <= 0)
            continue;
        std::printf("%-22s %8d %7.1f/%-8.1f %7.1f/%-8.1f %5.2f/%-6.2f %6.1f\n", "Load", n, tMin,
                    tMed, fMin, fMed, tMin / fMin, tMed / fMed, 1.3);
    }
    std::printf("\n%-22s %8s %10s %10s %7s %6s\n", "figure", "batches", "time ms", "floor ms",
                "ratio", "goal");
    const struct {
        const char *figure;
        double goal;
    } figures[] = {{"Load", 1.3}, {"ReadEveryBatch", 0.5}};
    for (const auto &f : figures)
        for (int n : kSizes) {
            const std::string size = "/" + std::to_string(n);
            const auto t = reporter.ms.find(f.figure + size);
            const auto floor = reporter.ms.find(f.figure + std::string("Floor") + size);
            if (t == reporter.ms.end() || floor == reporter.ms.end() || floor->second <= 0)
                continue;
            std::printf("%-22s %8d %10.1f %10.1f %7.2f %6.1f\n", f.figure, n, t->second,
                        floor->second, t->second / floor->second, f.goal);
        }
}

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    using namespace brumeo;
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
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("LoadFloor" + size).c_str(), LoadFloor, n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("FirstLoad" + size).c_str(), FirstLoad, n)
            ->Iterations(kFirstRuns)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ReadEveryBatch" + size).c_str(), ReadEveryBatch, n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ReadEveryBatchFloor" + size).c_str(), ReadEveryBatchFloor, n)
            ->Unit(benchmark::kMillisecond);
    }
    test::FloorReporter reporter;
    return test::RunProgramBenchmarks(
        argc, argv,
        [&] {
            PrintTable(reporter);
            gPlan.reset();
        },
        &reporter);
}
