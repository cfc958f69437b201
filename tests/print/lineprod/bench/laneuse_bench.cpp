// The lane utilisation of a line-production plan at the model's limits:
// 1501 days on the time axis, 110 houses in 100 lanes, 12000 batches, over
// every week of the axis (213 weeks, 8 groups of lanes, 40 pages).
// Printed beside its floor: the same two statements stepped raw with the
// sqlite3 API and the same cell texts put into one table, no document.
// The two run in pairs, the order turned each pair, each run timed by the
// processor time it takes, the first included. At the end a table gives
// each figure of this program (the weekly forecast's as well) beside its
// floor, with the ratio pair by pair.
#include "platform/printengine/recordingbackend.h"
#include "print/core/utskrifter.h"
#include "print/lineprod/odlingsoversikt.h"
#include "tests/print/lineprod/bench/limitlineplan.h"
#include "tests/support/benchmain.h"

#include <QHash>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <vector>

namespace brumeo {
namespace {

QString RawText(sqlite3_stmt *s, int c)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)))
        .trimmed();
}

// The two statements stepped raw, each batch's product put into its cell
// of a lane-by-week table (week by day count), and the cells read out as
// the printout writes them.
qsizetype RawLaneUse(sqlite3 *db, const QString &first, const QString &last, int weeks)
{
    sqlite3_stmt *lanes = nullptr, *batches = nullptr;
    sqlite3_prepare_v2(db, "SELECT ID FROM HusGrupp WHERE TRIM(ID) <> '0' ORDER BY ID", -1,
                       &lanes, nullptr);
    QHash<QString, int> column;
    while (sqlite3_step(lanes) == SQLITE_ROW)
        column.insert(RawText(lanes, 0), static_cast<int>(column.size()));
    sqlite3_prepare_v2(db,
                       "SELECT HGrupp, IDP, TmSSlut, Antal FROM Omg WHERE TmSSlut >= ? AND"
                       " TmSSlut <= ? ORDER BY HGrupp, TmSSlut, Rnum",
                       -1, &batches, nullptr);
    const QByteArray f = first.toUtf8(), l = last.toUtf8();
    sqlite3_bind_text(batches, 1, f.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(batches, 2, l.constData(), -1, SQLITE_TRANSIENT);
    const QDate firstDay(first.left(4).toInt(), 1, 1);
    std::vector<QString> cells(static_cast<std::size_t>(column.size() * weeks));
    while (sqlite3_step(batches) == SQLITE_ROW) {
        const auto c = column.constFind(RawText(batches, 0));
        const QString end = RawText(batches, 2);
        const QDate day = QDate(end.left(4).toInt(), 1, 1).addDays(end.mid(5).toInt() - 1);
        const int week = static_cast<int>(
            QDate(firstDay).addDays(first.mid(5).toInt() - 1).daysTo(day) / 7);
        if (c != column.constEnd() && sqlite3_column_double(batches, 3) > 0 && week < weeks)
            cells[static_cast<std::size_t>(*c * weeks + week)] = RawText(batches, 1);
    }
    sqlite3_finalize(lanes);
    sqlite3_finalize(batches);
    qsizetype size = 0;
    for (const QString &cell : cells)
        size += cell.isEmpty() ? 2 : cell.size();
    return size;
}

void BM_LaneUtilisationOfALimitSizePlan(benchmark::State &state)
{
    test::FixturePlan plan;
    test::BuildLimitLinePlan(plan);
    auto recorder = std::make_shared<RecordingBackend>();
    TUtskrifter form(plan.Conn(), recorder);
    // From the axis's first whole week to its last.
    const QString firstWeek = QStringLiteral("2010-01");
    const QString lastWeek = QStringLiteral("2014-05");
    test::RunInPairs(
        state, test::PairedFigures()["LaneUtilisation"],
        [&] { OdlingsOversikt(form, firstWeek, lastWeek, 0, false, 1, false); },
        [&] {
            benchmark::DoNotOptimize(RawLaneUse(plan.Conn().handle(), QStringLiteral("2010-003"),
                                                QStringLiteral("2014-032"), 213));
        });
    state.counters["target_ms"] = 3000;
    state.counters["pages"] = recorder->PageCount();
}
BENCHMARK(BM_LaneUtilisationOfALimitSizePlan)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4)
    ->UseManualTime();

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    return brumeo::test::RunProgramBenchmarks(argc, argv,
                                              [] { brumeo::test::PrintEveryPairedFigure(0); });
}
