// The LP solution import of a 12000-variable report (every batch of the
// plan at the model's limits: 12000 batches, 110 houses, 1501 periods) as
// the menu runs it: the report checked and read, every batch found and its
// LP quantity and reduced cost written in one transaction. Beside it its
// floor: the same file read raw, its numbers parsed with strtod, the same
// batch query stepped and the same updates written raw in one transaction.
// The two run in pairs, the first included; the table at the end prints
// each beside its floor and the 1 s target (the program's main is the
// export benchmark's).
#include "core/db/maindatamodule.h"
#include "core/planfile/planheader.h"
#include "lp/import/lpimport.h"
#include "tests/economy/bench/limitplan.h"
#include "tests/lp/bench/lpimportbench.h"
#include "tests/lp/lpkeyfixture.h"
#include "tests/support/benchfloor.h"
#include "tests/support/tempdir.h"

#include <QFileInfo>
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
        // The key of the model the report answers, before the report.
        test::WriteLpKeyOfPlan(test::LimitPlan().Conn(), dir.path());
        const QString file = dir.file(QStringLiteral("WINLINDO.OUT"));
        std::ofstream out(file.toStdString(), std::ios::binary);
        out << "LP OPTIMUM FOUND AFTER 4711 ITERATIONS\r\n\r\n"
               "        OBJECTIVE VALUE     1234567.000000\r\n"
               "        VARIABLES 12001   ROWS 3000\r\n        ITERATIONS 4711\r\n\r\n"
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

// The floor: the report read raw, its numbers parsed with strtod, the
// batch query stepped and the updates written raw in one transaction.
class ReadLPFloor {
public:
    explicit ReadLPFloor(sqlite3 *db) : db_(db), path_(ReportFile().toStdString())
    {
        sqlite3_prepare_v2(db, "SELECT Recnum, Rnum, HGrupp, IDK, Antal FROM Omg", -1, &select_,
                           nullptr);
        sqlite3_prepare_v2(db, "UPDATE Omg SET LPAntal = ?, Reduced_Cost = ? WHERE Recnum = ?",
                           -1, &update_, nullptr);
    }
    ~ReadLPFloor()
    {
        sqlite3_finalize(select_);
        sqlite3_finalize(update_);
    }
    ReadLPFloor(const ReadLPFloor &) = delete;
    ReadLPFloor &operator=(const ReadLPFloor &) = delete;

    void Run()
    {
        std::ifstream file(path_, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        std::vector<std::int64_t> recnumOf(kReportBatches + 1, 0);
        while (sqlite3_step(select_) == SQLITE_ROW) {
            const std::int64_t rnum = sqlite3_column_int64(select_, 1);
            if (rnum >= 1 && rnum <= kReportBatches)
                recnumOf[std::size_t(rnum)] = sqlite3_column_int64(select_, 0);
        }
        sqlite3_reset(select_);
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        std::string line;
        for (int n = 1; std::getline(text, line); ++n) {
            if (n < 8 || line.compare(0, 3, "OMG") != 0)
                continue;
            const long rnum = std::strtol(line.c_str() + 3, nullptr, 10);
            char *end = nullptr;
            const double value = std::strtod(line.c_str() + 10, &end);
            const double cost = std::strtod(end, nullptr);
            sqlite3_bind_double(update_, 1, value);
            sqlite3_bind_double(update_, 2, cost);
            sqlite3_bind_int64(update_, 3, recnumOf[std::size_t(rnum)]);
            sqlite3_step(update_);
            sqlite3_reset(update_);
        }
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }

private:
    sqlite3 *db_;
    std::string path_;
    sqlite3_stmt *select_ = nullptr, *update_ = nullptr;
};

// The import with Request, in pairs with the floor.
void ReadInPairs(benchmark::State &state, const char *Figure, bool SetOrgAntal)
{
    test::FixturePlan &plan = test::LimitPlan();
    Gnd.AktHusGrupp = QStringLiteral("0");
    const LpImportRequest Request = LpImportInFolder(QFileInfo(ReportFile()).path(), SetOrgAntal);
    ReadLPFloor floor(plan.Conn().handle());
    int written = 0;
    test::RunInPairs(
        state, test::PairedFigures()[test::LimitFigure(Figure)],
        [&] { written = ReadLP(plan.Conn(), Request).Written; }, [&] { floor.Run(); });
    state.counters["batches"] = written;
    if (written != kReportBatches)
        state.SkipWithError("not every batch was written");
}

void BM_ReadLP(benchmark::State &state)
{
    ReadInPairs(state, "ReadLP", false);
}
BENCHMARK(BM_ReadLP)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();

// ReadLPsetOrgAntal writes the current plan as well and loads the plan
// again afterwards (the calculations read Antal from memory).
void BM_ReadLPsetOrgAntal(benchmark::State &state)
{
    ReadInPairs(state, "ReadLPsetOrgAntal", true);
}
BENCHMARK(BM_ReadLPsetOrgAntal)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();

} // namespace

void PrintImportTable()
{
    bool printed = false;
    for (const char *name : {"ReadLP", "ReadLPsetOrgAntal"})
        for (const test::LimitOrder order : {test::LimitOrder::Grouped, test::LimitOrder::Time}) {
            const std::string figure = test::LimitFigure(name, order);
            if (const auto t = test::PairedFigures().find(figure);
                t != test::PairedFigures().end()) {
                test::PrintPairedLine(figure, t->second, 0);
                printed = true;
            }
        }
    if (printed)
        std::printf("(target of each: 1000 ms)\n");
}

} // namespace brumeo
