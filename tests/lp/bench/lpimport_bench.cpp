// The LP solution import of a 12000-variable report (every batch of the
// plan at the model's limits: 12000 batches, 110 houses, 1501 periods) as
// the menu runs it: the report checked and read, every batch found and its
// LP quantity and reduced cost written in one transaction. Beside it its
// floor: the same file read raw, its numbers parsed with strtod, the same
// batch query stepped and the same updates written raw in one transaction.
// Every figure is the mean of its runs, the first included; the table at
// the end prints each beside its floor and the 1 s target (the program's
// main is the export benchmark's).
#include "core/db/maindatamodule.h"
#include "core/planfile/planheader.h"
#include "lp/import/lpimport.h"
#include "tests/economy/bench/limitplan.h"
#include "tests/support/benchfloor.h"
#include "tests/lp/bench/lpimportbench.h"
#include "tests/support/tempdir.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace brumeo {
namespace {

constexpr int kReportBatches = 12000;

// The report the solver writes for a model of every batch: the banner, the
// head, one line per batch variable (values with three decimals of
// thousandths and noise below), a spill variable and the blank line.
const QString &ReportFile()
{
    static test::TempDir dir;
    static const QString path = [] {
        const QString file = dir.file(QStringLiteral("WINLINDO.OUT"));
        std::ofstream out(file.toStdString(), std::ios::binary);
        out << "LP OPTIMUM FOUND AFTER 4711 ITERATIONS\r\n\r\n"
               "        OBJECTIVE VALUE     1234567.000000\r\n"
               "        VARIABLES 12110   ROWS 3000\r\n        ITERATIONS 4711\r\n\r\n"
               "VARIABLE               VALUE      REDUCED COST\r\n";
        char line[80];
        for (int r = 1; r <= kReportBatches; ++r) {
            std::snprintf(line, sizeof line, "OMG%-7d%18.6f%18.6f\r\n", r, r % 97 + 0.149,
                          -(r % 13) * 0.25);
            out << line;
        }
        out << "SLASK1              12.000000          0.000000\r\n\r\n";
        return file;
    }();
    return path;
}

void BM_ReadLP(benchmark::State &state)
{
    test::FixturePlan &plan = test::LimitPlan();
    Gnd.AktHusGrupp = QStringLiteral("0");
    LpImportRequest request;
    request.ReportPath = ReportFile();
    int written = 0;
    for (auto _ : state)
        written = ReadLP(plan.Conn(), request).Written;
    state.counters["batches"] = written;
    if (written != kReportBatches)
        state.SkipWithError("not every batch was written");
}
BENCHMARK(BM_ReadLP)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadLPFloor(benchmark::State &state)
{
    test::FixturePlan &plan = test::LimitPlan();
    sqlite3 *db = plan.Conn().handle();
    sqlite3_stmt *select = nullptr, *update = nullptr;
    sqlite3_prepare_v2(db, "SELECT Recnum, Rnum, HGrupp, IDK, Antal FROM Omg", -1, &select,
                       nullptr);
    sqlite3_prepare_v2(db, "UPDATE Omg SET LPAntal = ?, Reduced_Cost = ? WHERE Recnum = ?", -1,
                       &update, nullptr);
    const std::string path = ReportFile().toStdString();
    for (auto _ : state) {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        std::vector<std::int64_t> recnumOf(kReportBatches + 1, 0);
        while (sqlite3_step(select) == SQLITE_ROW) {
            const std::int64_t rnum = sqlite3_column_int64(select, 1);
            if (rnum >= 1 && rnum <= kReportBatches)
                recnumOf[std::size_t(rnum)] = sqlite3_column_int64(select, 0);
        }
        sqlite3_reset(select);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        std::string line;
        for (int n = 1; std::getline(text, line); ++n) {
            if (n < 8 || line.compare(0, 3, "OMG") != 0)
                continue;
            const long rnum = std::strtol(line.c_str() + 3, nullptr, 10);
            char *end = nullptr;
            const double value = std::strtod(line.c_str() + 10, &end);
            const double cost = std::strtod(end, nullptr);
            sqlite3_bind_double(update, 1, value);
            sqlite3_bind_double(update, 2, cost);
            sqlite3_bind_int64(update, 3, recnumOf[std::size_t(rnum)]);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(select);
    sqlite3_finalize(update);
}
BENCHMARK(BM_ReadLPFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

// ReadLPsetOrgAntal writes the current plan as well and loads the plan
// again afterwards (the calculations read Antal from memory).
void BM_ReadLPsetOrgAntal(benchmark::State &state)
{
    test::FixturePlan &plan = test::LimitPlan();
    Gnd.AktHusGrupp = QStringLiteral("0");
    LpImportRequest request;
    request.SetOrgAntal = true;
    request.ReportPath = ReportFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadLP(plan.Conn(), request).Written);
}
BENCHMARK(BM_ReadLPsetOrgAntal)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

void PrintImportTable(const test::FloorReporter &Times)
{
    std::printf("\n%-24s %10s %10s %7s %10s\n", "figure", "time ms", "floor ms", "ratio",
                "target ms");
    const double floor = Times.Time("ReadLPFloor");
    for (const char *figure : {"ReadLP", "ReadLPsetOrgAntal"})
        if (const double t = Times.Time(figure); t >= 0 && floor > 0)
            std::printf("%-24s %10.1f %10.1f %7.2f %10d\n", figure, t, floor, t / floor, 1000);
}

} // namespace brumeo
