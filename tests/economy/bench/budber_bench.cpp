// The budget over the plan at the model's limits (limitplan.h), after a
// gross-margin run, beside its floor: the same database work in plain
// SQLite (every batch's row and rows read, and the budget rows written one
// prepared update per account and month, as the budget stores them). The
// table at the end of the economic benchmarks prints the two side by side.
#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "core/time/budgetperiods.h"
#include "core/time/timeaxis.h"
#include "economy/calc/budgetcalc.h"
#include "economy/calc/gmcalc.h"
#include "platform/db/transaction.h"
#include "tests/economy/bench/limitplan.h"
#include "tests/support/benchfloor.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace brumeo {
namespace {

// Chart of accounts: the system accounts, one account per booked heading
// and further cost accounts up to 60 accounts; a budget over the plan's
// months.
test::FixturePlan &BudgetPlan()
{
    static bool ready = false;
    test::FixturePlan &p = test::LimitPlan();
    if (ready)
        return p;
    ready = true;
    Transaction tx(p.Conn());
    int next = 4000;
    for (int i = 1; i <= 31; ++i) {
        if (i == 24)
            continue;
        const QString konto = i == 1 ? QStringLiteral("3010") : QString::number(next += 10);
        Gnd.KalkRubKonto[i] = konto;
        if (i != 1)
            p.Insert(QStringLiteral("Kontoplan"),
                     {{"Konto", konto}, {"MomsRegel", 25}, {"KreditTid", 1}});
    }
    p.Insert(QStringLiteral("Kontoplan"),
             {{"Konto", "3010"}, {"Inbetalning", true}, {"MomsRegel", 25}, {"KreditTid", 1}});
    for (const char *konto : {"1910", "2611", "2641", "2650", "7299", "7510", "8413"})
        p.Insert(QStringLiteral("Kontoplan"), {{"Konto", konto}});
    while (p.Conn().queryValue(QStringLiteral("SELECT COUNT(*) FROM Kontoplan")).toInt() < 60)
        p.Insert(QStringLiteral("Kontoplan"),
                 {{"Konto", QString::number(next += 10)}, {"MomsRegel", 25}});
    tx.commit();
    Gnd.KontoSkatt = QStringLiteral("7299");
    Gnd.KontoSociala = QStringLiteral("7510");
    Gnd.KontoUtgMoms = QStringLiteral("2611");
    Gnd.KontoIngMoms = QStringLiteral("2641");
    Gnd.KontoMomsRed = QStringLiteral("2650");
    Gnd.KontoRanta = QStringLiteral("8413");
    Gnd.MaxKulturLangd = 40;
    Gnd.BudPerioder = 12;
    Gnd.IngLikvida = 1e6;
    Gnd.RantaLikvida = 3;
    Gnd.RantaSkulder = 8;
    Gnd.SocialaKostnader = 30;
    Gnd.ASkattesats = 30;
    Gnd.RanteManader = 12;
    Gnd.RanteManad = 1;
    CalcBudgetPeriods(false);
    p.WriteHeader();
    DataModule3->ReadAccessData();
    TGMCalc1(test::LimitCalc()).InKalk(false);
    BudgetCalc(test::LimitCalc()).BudBer(); // makes the budget rows
    return p;
}

void BM_BudBer(benchmark::State &state)
{
    BudgetPlan();
    bool built = true;
    for (auto _ : state)
        built = BudgetCalc(test::LimitCalc()).BudBer() && built;
    if (!built)
        state.SkipWithError("the budget was refused");
    state.counters["months"] = test::LimitCalc().Budget.MonthCount;
    state.counters["accounts"] = test::LimitCalc().Budget.BudAccountCount;
}
BENCHMARK(BM_BudBer)->Unit(benchmark::kMillisecond)->MinTime(2);

// The floor: every batch's row and rows read raw, as the budget reads each
// batch, and the budget rows written, one prepared update per account and
// month, in one transaction.
void BM_BudBerFloor(benchmark::State &state)
{
    test::FixturePlan &p = BudgetPlan();
    DataModule3->LoadOmgNames();
    std::vector<int> recnums;
    for (const int i : CurrentGroupBatches())
        recnums.push_back(BatchList[i].Recnum);
    sqlite3 *db = p.Conn().handle();
    test::RawBatchPass batches(db, std::move(recnums));
    sqlite3_stmt *update = nullptr;
    sqlite3_prepare_v2(db, "UPDATE LikvBud SET Fakt = ?, Bet = ? WHERE TmSMonth = ? AND Konto = ?",
                       -1, &update, nullptr);
    std::vector<std::pair<QByteArray, QByteArray>> rows;
    sqlite3_stmt *select = nullptr;
    sqlite3_prepare_v2(db, "SELECT TmSMonth, Konto FROM LikvBud", -1, &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW)
        rows.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(select, 0)),
                          reinterpret_cast<const char *>(sqlite3_column_text(select, 1)));
    sqlite3_finalize(select);
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(batches.Run(false));
        double v = 1;
        for (const auto &[month, konto] : rows) {
            sqlite3_bind_double(update, 1, v);
            sqlite3_bind_double(update, 2, v += 1);
            sqlite3_bind_text(update, 3, month.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_text(update, 4, konto.constData(), -1, SQLITE_STATIC);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(update);
    state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_BudBerFloor)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace
} // namespace brumeo
