/*
 * Sets up a lane's planning form without widgets. It builds bound filter statements for the batch
 * views and development-time rows, finds the lane's houses by role and proposes house rows from
 * them, and derives the overview weeks from the global plan header Gnd and today's date. The
 * Filter and Show functions reopen the module's datasets on those statements; Reopen keeps the
 * cursor on the same Rnum. StoreLaneDefaults fills only the empty time points of the lane row and
 * posts them at once.
 */
#include "devplan/rules/lanesetup.h"

#include "core/model/housechoice.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/period.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "core/time/timeclass.h"
#include "devplan/data/devdatamodule.h"
#include "devplan/data/devtimeformulas.h"
#include "platform/db/dataset.h"
#include "platform/text/clock.h"

#include <algorithm>

namespace brumeo {

LaneHouses FindLaneHouses(Connection &Conn, const QString &Lane)
{
    LaneHouses houses;
    // IFNULL turns a missing area, gutter count or tray count into 0, so such a house falls to the
    // spill branch. A member number with no Hus row is dropped by the JOIN.
    Statement q = Conn.prepare(QStringLiteral(
        "SELECT g.HusNr, IFNULL(h.YtaB, 0), IFNULL(h.RannAnt, 0), IFNULL(h.BrickorIBK, 0),"
        " TRIM(IFNULL(h.ID, '')) FROM HusGHus g JOIN Hus h ON h.Nr = g.HusNr"
        " WHERE g.HusGID = ? ORDER BY g.HusNr"));
    q.bind({Lane.trimmed()});
    while (q.step()) {
        const int nr = q.columnInt(0);
        // Houses come in ascending number, so a later house of the same role overwrites an earlier
        // one. One house with both gutters and trays fills both roles.
        if (q.columnDouble(1) != 0) {
            if (q.columnDouble(2) > 0)
                houses.RannHus = nr;
            if (q.columnDouble(3) > 0)
                houses.BarnHus = nr;
            continue;
        }
        const QString id = q.columnText(4);
        // Spill houses are known only by ID, compared without case, and only among houses without
        // gross area.
        if (id.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0)
            houses.RannSlask = nr;
        else if (id.compare(QLatin1String("BS"), Qt::CaseInsensitive) == 0)
            houses.BarnSlask = nr;
    }
    return houses;
}

std::array<QString, 3> LaneHouseRows(Connection &Conn, const QString &Lane)
{
    const LaneHouses lane = FindLaneHouses(Conn, Lane);
    // The loaded house count is clamped to the table, and id() gives an empty text for 0 or any
    // number outside 1..loaded.
    const int loaded = std::clamp<int>(Gnd.GN[kGNHouses].N, 0, MaxHouses);
    const auto id = [loaded](int Nr) {
        return Nr >= 1 && Nr <= loaded ? Houses[Nr].ID.trimmed()
                                       : QString();
    };
    const auto row = [&id](int First, int Second) {
        // Trimming drops a missing half: nursery "B1" with no spill house gives "B1", not "B1 ".
        return (id(First) + QLatin1Char(' ') + id(Second)).trimmed();
    };
    const QString chamber = QStringLiteral("GK");
    // Phase 1 is "GK" whenever FindHouseByName finds a house of that ID; otherwise it is the
    // lane's nursery ID, which may be empty.
    return {FindHouseByName(chamber) != 0 ? chamber : id(lane.BarnHus),
            row(lane.BarnHus, lane.BarnSlask), row(lane.RannHus, lane.RannSlask)};
}

FilterStatement LaneBatchStatement(BatchFilter Filter, const QString &Lane,
                                   const QString &PlanStart, bool Deviating)
{
    if (!Deviating)
        return BatchFilterStatement(Filter, Lane, PlanStart);
    // When Deviating is set, Filter is ignored and the future batches from the plan start are
    // taken.
    FilterStatement s = BatchFilterStatement(BatchFilter::Future, Lane, PlanStart);
    // A batch without an LP value (made after the LP run, which never held
    // it) is not in the LP solution at all: it deviates from it as much as
    // one the solution gives another quantity.
    s.Sql += QStringLiteral(" AND (Antal <> LpAntal OR LpAntal IS NULL)");
    return s;
}

FilterStatement DevRowStatement(bool Current, const QString &Lane, const QString &StartWeek)
{
    const QString lane = Lane.trimmed();
    FilterStatement s{QStringLiteral("SELECT * FROM UtvTidRad"), {}};
    QStringList where;
    // Lane "0" adds no lane condition. Each condition pushes its value in the same order as its
    // "?".
    if (lane != QLatin1String("0")) {
        where << QStringLiteral("HGrupp = ?");
        s.Params.push_back(lane);
    }
    if (Current) {
        where << QStringLiteral("TmSTPkt >= ?");
        s.Params.push_back(StartWeek);
    }
    if (!where.isEmpty())
        s.Sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return s;
}

QString PlanStartText()
{
    return PeriodCodeToText(Gnd.PlanStart);
}

QString PlanStartWeekText()
{
    return PeriodWeekText(Gnd.PlanStart, Gnd.PeriodsPerYear);
}

WeekSpan LaneOverviewWeeks()
{
    const int count = TimeAxisCount();
    if (count < 1)
        return {};
    // The start index is held to at least 1. The last index is start + PlanLength − 1, clamped to
    // 1..count: start 5 and length 52 on a 40-period axis give 40.
    const int startIndex = std::max(PeriodCodeToIndex(Gnd.PlanStart), 1);
    const int lastIndex = std::clamp(startIndex + static_cast<int>(Gnd.PlanLength) - 1, 1, count);
    // Periods are days, weeks or months by the plan: each is read as the
    // days it holds, never its number as a day of the year.
    const int lastDay =
        Period::OfPlanCode(TimeAxis[static_cast<std::size_t>(lastIndex)].W).LastDay().Number();
    // The span runs from today's week, whatever the plan start is.
    return {WeekTextOfDay(static_cast<int>(Today().toJulianDay())), WeekTextOfDay(lastDay)};
}

namespace {

void Reopen(Dataset &Ds, const FilterStatement &S)
{
    // The Rnum is read before Close, since the position is lost on reopening. Locate tries to
    // return to that Rnum only when both the old and the new result have rows.
    const bool had = Ds.Active() && !Ds.IsEmpty();
    const QVariant rnum = had ? Ds.FieldByName(QStringLiteral("Rnum")).Value() : QVariant();
    Ds.Close();
    Ds.SetSQL(S.Sql, S.Params);
    Ds.Open();
    if (had && !Ds.IsEmpty())
        Ds.Locate(QStringLiteral("Rnum"), rnum);
}

} // namespace

void FilterLaneBatches(TDevData &Data, const QString &Lane, BatchFilter Filter, bool LaneView)
{
    const FilterStatement s = LaneBatchStatement(Filter, Lane, PlanStartText());
    // With LaneView set, the lane view is closed first and then reopened on the same statement as
    // the crop's batches.
    if (LaneView)
        Data.TBHusOmg.Close();
    Reopen(Data.TbOmg, s);
    if (LaneView)
        Reopen(Data.TBHusOmg, s);
}

void ShowDeviatingBatches(TDevData &Data, const QString &Lane, bool Deviating)
{
    Reopen(Data.TBHusOmg,
           LaneBatchStatement(BatchFilter::Future, Lane, PlanStartText(), Deviating));
}

void FilterDevRows(TDevData &Data, const QString &Lane, bool Current)
{
    const FilterStatement s = DevRowStatement(Current, Lane, PlanStartWeekText());
    // Unlike Reopen, this does not restore the row the dataset stood on.
    Data.TbUtvTidRad.Close();
    Data.TbUtvTidRad.SetSQL(s.Sql, s.Params);
    Data.TbUtvTidRad.Open();
}

bool StoreLaneDefaults(Dataset &HusGr)
{
    if (!HusGr.Active() || HusGr.IsEmpty())
        return false;
    const PlanWindowTexts window = CurrentPlanWindowTexts();
    const QString start = window.Start;
    // A plan start off the axis has no window: the lock starts at the start.
    const QString lockEnd =
        PeriodCodeToIndex(Gnd.PlanStart) > 0 && !window.End.isEmpty() ? window.End : start;
    bool changed = false;
    for (const auto &[name, value] :
         {std::pair{"LpLockTPkt", start}, std::pair{"LpLockFrom", lockEnd},
          std::pair{"PlanTill", start}}) {
        Field &f = HusGr.FieldByName(QString::fromLatin1(name));
        // A field that already holds a non-blank value is kept. Edit is opened once, at the first
        // empty field; later fields find the dataset already editing.
        if (!f.IsNull() && !f.AsString().trimmed().isEmpty())
            continue;
        if (HusGr.State() == DatasetState::Browse)
            HusGr.Edit();
        f.SetAsString(value);
        changed = true;
    }
    // The row is posted only when a field was set, so an untouched row is never put into edit.
    if (changed)
        HusGr.Post();
    return changed;
}

} // namespace brumeo
