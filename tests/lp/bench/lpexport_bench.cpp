// The LP export and solve of the plan at the model's limits (12000 batches
// in 110 houses, 1501 periods; tests/economy/bench/limitplan.h), planned
// over 400 periods with 405 on screen so that every batch is an LP batch,
// with labour and sales rows. Times, each beside its floor:
//
// - LpExport: the export as "Optimering" runs it, the gross-margin run of
//   every LP batch included, into a program folder of its own. Floor: every
//   batch's row and rows read and its results written with the plain
//   sqlite3 API in one transaction, and the same script text written raw.
// - LpSolve: the solver program on that script (started and waited for).
//   Beside it the script read raw and the report text written raw: the
//   files alone, not a floor of the solve (a solve has no plainer form
//   here), so no ratio is printed for it.
//
// At the end a table prints each figure beside its floor, and the export's
// target (3 s).
#include "core/db/maindatamodule.h"
#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "lp/model/lpexport.h"
#include "lp/model/lpsolverrun.h"
#include "tests/economy/bench/limitplan.h"
#include "tests/lp/bench/lpimportbench.h"
#include "tests/support/benchfloor.h"
#include "tests/support/benchmain.h"
#include "tests/support/tempdir.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>

namespace brumeo {
namespace {

std::unique_ptr<test::TempDir> gFolder;

// The limit plan as an LP plan: all its batches start within 400 plan
// periods; the products' sales are limited in every period.
QString LpFolder()
{
    if (gFolder)
        return gFolder->path();
    test::FixturePlan &p = test::LimitPlan();
    gFolder = std::make_unique<test::TempDir>();
    Gnd.PlanLength = 400;
    Gnd.ScreenPeriods = 405;
    Gnd.Linjar = true;
    Gnd.LPArbete = true;
    Gnd.LPForsaljning = true;
    p.WriteHeader();
    p.Conn().execute(QStringLiteral("UPDATE Pris SET MinSale = 1, MaxSale = 5000"));
    QFile::link(QStringLiteral(BRUMEO_APP_DIR "/brumeo-lpsolver"),
                gFolder->file(QStringLiteral("brumeo-lpsolver")));
    return gFolder->path();
}

QString ScriptPath()
{
    return LpFolder() + QStringLiteral("/LPPLAN.LTX");
}

QByteArray ReadAll(const QString &Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void BM_LpExport(benchmark::State &state)
{
    const QString folder = LpFolder();
    test::FixturePlan &p = test::LimitPlan();
    int batches = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.Conn().execute(QStringLiteral("UPDATE Omg SET TB = NULL"));
        test::LimitCalc().GMStored.Rows.clear();
        state.ResumeTiming();
        const LpExportOutcome done = MakeLPMatrix(test::LimitCalc(), *DataModule3, p.Conn(),
                                                  LpExportForm::LpPlanning, folder, LpProgress());
        if (done.SolverScript.isEmpty())
            state.SkipWithError("no LP batch");
        batches = BatchCount;
    }
    state.counters["batches"] = batches;
    state.counters["script_MB"] = static_cast<double>(ReadAll(ScriptPath()).size()) / 1e6;
}
BENCHMARK(BM_LpExport)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LpExportFloor(benchmark::State &state)
{
    test::FixturePlan &p = test::LimitPlan();
    if (!QFile::exists(ScriptPath()))
        MakeLPMatrix(test::LimitCalc(), *DataModule3, p.Conn(), LpExportForm::LpPlanning,
                     LpFolder(), LpProgress());
    const QByteArray script = ReadAll(ScriptPath());
    const std::string rawPath = (LpFolder() + QStringLiteral("/raw.ltx")).toStdString();
    sqlite3 *db = p.Conn().handle();
    test::RawBatchPass pass(db, test::RawOmgRecnums(db));
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(pass.Run(true));
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        std::FILE *out = std::fopen(rawPath.c_str(), "wb");
        std::fwrite(script.constData(), 1, static_cast<std::size_t>(script.size()), out);
        std::fclose(out);
    }
}
BENCHMARK(BM_LpExportFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LpSolve(benchmark::State &state)
{
    if (!QFile::exists(ScriptPath()))
        MakeLPMatrix(test::LimitCalc(), *DataModule3, test::LimitPlan().Conn(),
                     LpExportForm::LpPlanning, LpFolder(), LpProgress());
    for (auto _ : state) {
        const LpSolverRun run = RunLpSolver(LpFolder(), ScriptPath(), LpProgress());
        if (!run.Ok)
            state.SkipWithError(run.Message.toStdString().c_str());
    }
}
BENCHMARK(BM_LpSolve)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LpSolveFloor(benchmark::State &state)
{
    const QByteArray report = ReadAll(LpFolder() + QStringLiteral("/WINLINDO.OUT"));
    const std::string script = ScriptPath().toStdString();
    const std::string rawReport = (LpFolder() + QStringLiteral("/raw.out")).toStdString();
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        std::FILE *in = std::fopen(script.c_str(), "rb");
        std::size_t read = 0;
        while (in && (read = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
            benchmark::DoNotOptimize(buffer.data());
        if (in)
            std::fclose(in);
        std::FILE *out = std::fopen(rawReport.c_str(), "wb");
        std::fwrite(report.constData(), 1, static_cast<std::size_t>(report.size()), out);
        std::fclose(out);
    }
}
BENCHMARK(BM_LpSolveFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

void PrintTable(const test::FloorReporter &Times)
{
    std::printf("\n%-12s %10s %10s %7s %10s\n", "figure", "time ms", "floor ms", "ratio",
                "target ms");
    const double t = Times.Time("LpExport"), floor = Times.Time("LpExportFloor");
    if (t >= 0 && floor > 0)
        std::printf("%-12s %10.1f %10.1f %7.2f %10d\n", "LpExport", t, floor, t / floor, 3000);
    if (const double solve = Times.Time("LpSolve"); solve >= 0)
        std::printf("%-12s %10.1f %10s %7s %10s   (its files alone, raw: %.1f ms)\n", "LpSolve",
                    solve, "-", "-", "-", Times.Time("LpSolveFloor"));
}

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    const auto tables = [](const brumeo::test::FloorReporter &Times) {
        brumeo::PrintTable(Times);
        brumeo::PrintImportTable(Times);
    };
    return brumeo::test::RunFloorBenchmarks(argc, argv, tables, [] {
        brumeo::gFolder.reset();
        brumeo::test::FreeLimitPlan();
    });
}
