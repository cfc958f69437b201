// The data-file check of a plan at the model's limits: 12000 batches of 480
// crops with ten rows each, 110 houses, 1501 periods; every tenth crop's
// last row number is wrong, so that the check writes about 1250 lines on
// some 45 pages. Printed beside its floor: the same statements stepped raw
// with the sqlite3 API and the same lines formatted into one text, no
// document. The two run in pairs, the order turned each pair, each run
// timed by the processor time it takes, the first included; the ratio is
// taken pair by pair.
#include "core/time/timeaxis.h"
#include "platform/db/transaction.h"
#include "platform/printengine/recordingbackend.h"
#include "print/core/utskrifter.h"
#include "print/crop/odlmallkoll.h"
#include "tests/economy/bench/limitplan.h"
#include "tests/support/bench/openableplan.h"
#include "tests/support/benchfloor.h"
#include "tests/support/fixtureplan.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace brumeo {

// The gross-margin benchmarks' plan: one plan lives at a time.
extern std::unique_ptr<test::FixturePlan> gPlan;

namespace {

constexpr int kPeriods = 1501;
constexpr int kHouses = 110;
constexpr int kCrops = 480;
constexpr int kRows = 10;
constexpr int kBatches = 12000;

void BuildLimitPlan(test::FixturePlan &p)
{
    p.AddTimeAxis(2000, 1, kPeriods, 53, 200);
    Transaction tx(p.Conn());
    for (int h = 1; h <= kHouses; ++h)
        p.AddHouse({.ID = QString::number(h)});
    for (int c = 1; c <= kCrops; ++c) {
        const QString code = QStringLiteral("K%1").arg(c);
        p.AddCrop({.IDK = code,
                   .Namn = QStringLiteral("Kultur %1").arg(c),
                   .Sista = c % 10 == 0 ? kRows + 1 : kRows});
        for (int r = 1; r <= kRows; ++r)
            p.AddWorkRow({.IDK = code, .RadNr = r});
        if (c % 2 == 0) {
            const int odl = p.AddTemplate({.IDK = code, .IDP = QStringLiteral("P1")});
            for (int r = 1; r <= kRows; ++r)
                p.AddTemplateRow(odl, QStringLiteral("0"), code, r, 1, 53, 2);
        }
    }
    for (int b = 1; b <= kBatches; ++b) {
        const int start = 180 + b % 600;
        test::BatchSpec spec;
        spec.IDK = QStringLiteral("K%1").arg(1 + b % kCrops);
        spec.TmSStart = TimeAxis[start].TmSW;
        spec.TmSSlut = TimeAxis[start + 20].TmSW;
        for (int r = 0; r < kRows; ++r)
            spec.RowTimes.push_back(TimeAxis[start + 2 * r].TmSW);
        p.AddBatch(spec);
    }
    tx.commit();
    test::RequireOpenablePlan(p, "of the data-file check");
}

// The check's statements stepped raw: per crop its work-row and
// template-row ends, per batch its row end, and each faulty line formatted.
qsizetype RawCheck(sqlite3 *db)
{
    sqlite3_stmt *crops = nullptr, *batches = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT k.HGrupp, k.IDK, k.Namn, k.Sista,"
                       " (SELECT MAX(a.RadNr) FROM ArbRad a WHERE a.HGrupp IS k.HGrupp AND"
                       " a.IDK = k.IDK),"
                       " (SELECT COUNT(*) FROM OdlRad o WHERE o.HGrupp IS k.HGrupp AND"
                       " o.IDK = k.IDK),"
                       " (SELECT MAX(o.RadNr) FROM OdlRad o WHERE o.HGrupp IS k.HGrupp AND"
                       " o.IDK = k.IDK)"
                       " FROM Klt k ORDER BY k.Rnum",
                       -1, &crops, nullptr);
    sqlite3_prepare_v2(db,
                       "SELECT b.ID, (SELECT MAX(r.RadNr) FROM OmgRad r"
                       " WHERE r.OmgRnum = b.Recnum AND r.IDK = b.IDK)"
                       " FROM Omg b WHERE b.HGrupp IS ? AND b.IDK = ? ORDER BY b.Recnum",
                       -1, &batches, nullptr);
    QString text;
    while (sqlite3_step(crops) == SQLITE_ROW) {
        const auto column = [&](int c) {
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(crops, c)));
        };
        const int sista = sqlite3_column_int(crops, 3);
        if (sqlite3_column_int(crops, 4) != sista)
            text += QStringLiteral("Fel på antal arbrader på kultur ") + column(2) + u'\n';
        if (sqlite3_column_int(crops, 5) > 0 && sqlite3_column_int(crops, 6) != sista)
            text += QStringLiteral(
                        "Fel på antal odlingsmallsrader på kultur %1  %2  kultur:%3  mall:%4\n")
                        .arg(column(1), column(2))
                        .arg(sista)
                        .arg(sqlite3_column_int(crops, 6));
        sqlite3_reset(batches);
        sqlite3_bind_value(batches, 1, sqlite3_column_value(crops, 0));
        sqlite3_bind_value(batches, 2, sqlite3_column_value(crops, 1));
        while (sqlite3_step(batches) == SQLITE_ROW)
            if (sqlite3_column_int(batches, 1) != sista)
                text +=
                    QStringLiteral(
                        "Fel på antal omgångsrader på kultur %1  %2  %3  kultur:%4  omgång:%5\n")
                        .arg(column(1),
                             QString::fromUtf8(
                                 reinterpret_cast<const char *>(sqlite3_column_text(batches, 0))),
                             column(2))
                        .arg(sista)
                        .arg(sqlite3_column_int(batches, 1));
    }
    sqlite3_finalize(crops);
    sqlite3_finalize(batches);
    return text.size();
}

void BM_DataFileCheckOfALimitSizePlan(benchmark::State &state)
{
    gPlan.reset();
    test::FreeLimitPlan();
    test::FixturePlan plan;
    BuildLimitPlan(plan);
    auto recorder = std::make_shared<RecordingBackend>();
    TUtskrifter form(plan.Conn(), recorder);
    test::PairedTimes &times = test::PairedFigures()["DataFileCheck"];
    test::RunInPairs(
        state, times, [&] { OdlMallKoll(form, 1, false); },
        [&] { benchmark::DoNotOptimize(RawCheck(plan.Conn().handle())); });
    state.counters["target_ms"] = 3000;
    state.counters["pages"] = recorder->PageCount();
    // Printed at once: this program's table at the end lists the reports
    // of another file.
    test::PrintPairedFigure("DataFileCheck", times, 0);
}
BENCHMARK(BM_DataFileCheckOfALimitSizePlan)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6)
    ->UseManualTime();

} // namespace
} // namespace brumeo
