// The weekly production forecast of a line-production plan at the model's
// limits (limitlineplan.h), every product with plants per box and a sales
// prognosis for every week of the axis: one week, as the menus start it,
// and every week of the axis at once (a block per product over all 12000
// batches). Printed beside its floor: the same statements stepped raw with
// the sqlite3 API and the same figures formatted as texts into one list, no
// document. Each runs in pairs with its floor, the order turned each pair,
// each run timed by the processor time it takes, the first included; the
// table at the end gives the ratio pair by pair.
#include "platform/printengine/recordingbackend.h"
#include "platform/text/numformat.h"
#include "print/core/utskrifter.h"
#include "print/lineprod/dayweeks.h"
#include "print/lineprod/prodprognos.h"
#include "tests/print/lineprod/bench/limitlineplan.h"
#include "tests/support/benchfloor.h"

#include <QStringList>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace brumeo {
namespace {

QString RawForecastText(sqlite3_stmt *s, int c)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c))).trimmed();
}

sqlite3_stmt *RawPrepare(sqlite3 *db, const char *sql, const QStringList &texts)
{
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    for (int i = 0; i < texts.size(); ++i) {
        const QByteArray t = texts[i].toUtf8();
        sqlite3_bind_text(s, i + 1, t.constData(), -1, SQLITE_TRANSIENT);
    }
    return s;
}

QString RawFigure(double v)
{
    return Format(QStringLiteral("%.0n"), {v});
}

// The forecast's statements stepped raw and its figures as texts.
qsizetype RawWeekForecast(sqlite3 *db, const QString &VeckoBeg, const QString &VeckoEnd)
{
    const CalendarWeeks weeks = WeeksOfRange(VeckoBeg, VeckoEnd);
    QStringList cells;
    sqlite3_stmt *products =
        RawPrepare(db,
                   "SELECT DISTINCT TRIM(IDP) FROM Omg WHERE TmSSlut >= ? AND TmSSlut <= ?"
                   " ORDER BY 1",
                   {weeks.FirstPoint, weeks.LastPoint});
    while (sqlite3_step(products) == SQLITE_ROW) {
        const QString code = RawForecastText(products, 0);
        sqlite3_stmt *product = RawPrepare(
            db, "SELECT AntPerLada, ProduktNamn FROM Produkter WHERE ProduktKod = ?", {code});
        double perBox = 0;
        if (sqlite3_step(product) == SQLITE_ROW) {
            perBox = sqlite3_column_double(product, 0);
            cells << RawForecastText(product, 1);
        }
        sqlite3_finalize(product);
        sqlite3_stmt *prognosis =
            RawPrepare(db,
                       "SELECT SaljProg, Anm, Kommentar FROM VeckoProd WHERE IDP = ?"
                       " AND TmSVecka >= ? AND TmSVecka <= ? ORDER BY TmSVecka",
                       {code, VeckoBeg, VeckoEnd});
        const double prog =
            sqlite3_step(prognosis) == SQLITE_ROW ? sqlite3_column_double(prognosis, 0) : 0;
        sqlite3_finalize(prognosis);
        sqlite3_stmt *batches =
            RawPrepare(db,
                       "SELECT IDK, Antal FROM Omg WHERE IDP = ? AND TmSSlut >= ?"
                       " AND TmSSlut <= ? ORDER BY IDK, TmSSlut",
                       {code, weeks.FirstPoint, weeks.LastPoint});
        double pots = 0, cropPots = 0;
        QString crop;
        while (sqlite3_step(batches) == SQLITE_ROW) {
            const QString idk = RawForecastText(batches, 0);
            if (idk != crop && !crop.isEmpty()) {
                cells << crop << RawFigure(cropPots);
                cropPots = 0;
            }
            crop = idk;
            cropPots += sqlite3_column_double(batches, 1) * 1000;
            pots += sqlite3_column_double(batches, 1) * 1000;
        }
        cells << crop << RawFigure(cropPots);
        sqlite3_finalize(batches);
        cells << RawFigure(prog) << RawFigure(pots - prog) << RawFigure(pots)
              << RawFigure(pots / perBox);
    }
    sqlite3_finalize(products);
    qsizetype size = 0;
    for (const QString &c : cells)
        size += c.size();
    return size;
}

void BM_WeeklyForecastOfALimitSizePlan(benchmark::State &state)
{
    test::FixturePlan plan;
    test::BuildLimitLinePlan(plan);
    test::AddLimitProducts(plan);
    auto recorder = std::make_shared<RecordingBackend>();
    TUtskrifter form(plan.Conn(), recorder);
    const struct {
        const char *name;
        QString from, to;
    } runs[] = {{"week", QStringLiteral("2012-20"), QStringLiteral("2012-20")},
                {"axis", QStringLiteral("2010-01"), QStringLiteral("2014-05")}};
    for (auto _ : state)
        for (const auto &r : runs) {
            test::RunPair(
                test::PairedFigures()[std::string("WeeklyForecast/") + r.name],
                [&] { ProdPrognosVecka(form, r.from, r.to, 0, false, 1, false); },
                [&] {
                    benchmark::DoNotOptimize(RawWeekForecast(plan.Conn().handle(), r.from, r.to));
                });
            state.counters[std::string(r.name) + "_pages"] = recorder->PageCount();
        }
    state.counters["target_ms"] = 3000;
}
BENCHMARK(BM_WeeklyForecastOfALimitSizePlan)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
} // namespace brumeo
