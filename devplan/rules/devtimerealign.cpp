#include "devplan/rules/devtimerealign.h"

#include "core/model/housechoice.h"
#include "core/model/templateschedule.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/period.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "crops/rules/formhouses.h"
#include "devplan/data/devtimeformulas.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include <vector>

namespace brumeo {

namespace {

// The calendar day number of a period text (a week counts from its Monday,
// as the batch's own post rule counts it), nothing when it is none.
std::optional<int> RealignDayNumber(const QString &Text)
{
    const int code = ParsePeriodText(Text);
    if (code == 0)
        return std::nullopt;
    return Period::OfPlanCode(code).FirstDay().Number();
}

QString RealignAxisText(int Index)
{
    return TimeAxis[static_cast<std::size_t>(Index)].TmSW;
}

bool RealignOnAxis(int Index)
{
    return Index >= 1 && Index <= TimeAxisCount();
}

struct RealignedBatch {
    int Recnum = 0;
    QString HGrupp, IDK, ID, Slut;
    QString Name() const { return IDK + QLatin1Char(' ') + ID; }
};

std::vector<RealignedBatch> ReadRealignedBatches(Connection &Conn, const QString &Sql, const SqlParams &Params)
{
    Statement q = Conn.prepare(Sql);
    q.bind(Params);
    std::vector<RealignedBatch> out;
    while (q.step())
        out.push_back({static_cast<int>(q.columnInt(0)), q.columnText(1).trimmed(),
                       q.columnText(2).trimmed(), q.columnText(3).trimmed(),
                       q.columnText(4).trimmed()});
    return out;
}

// Whether a move point counts for the phases (by the phase rule itself).
bool MoveCounts(const QVariant &Move)
{
    PhaseSlotsType ranges{};
    std::uint8_t phases = 1;
    PhaseSlots(ranges, phases, MovePoints{Move, {}, {}, {}, {}});
    return phases == 2;
}

// The houses of batch Recnum when its first two moves become Move1 and
// Move2 (Computed2 the second move as computed, Move2 empty where it was
// closed up into Move1): when that changes its number of phases, each phase keeps its
// houses in its new slot range, as a move typed in a window does (the
// moves it had are the same moves at their new times), and its house
// choice, house-row texts and used slots are stored. The note naming the
// houses a phase had no room for, else empty.
QString FollowRealignedPhases(Connection &Conn, int Recnum, const QString &Move1,
                              const QString &Move2, const QString &Computed2)
{
    Statement q = Conn.prepare(QStringLiteral(
        "SELECT HVal, TmSDel1, TmSDel2, TmSDel3, TmSDel4, TmSDel5 FROM Omg WHERE Recnum=?"));
    q.bind({Recnum});
    if (!q.step() || q.isNull(0) || q.columnText(0).trimmed().isEmpty())
        return {};
    const QString choice = q.columnText(0).trimmed();
    const auto move = [&q](int Col) { return q.isNull(Col) ? QVariant() : q.columnValue(Col); };
    MovePoints from{move(1), move(2), move(3), move(4), move(5)};
    const MovePoints to{Move1, Move2, from.Del3, from.Del4, from.Del5};
    if (MoveCounts(from.Del1))
        from.Del1 = Move1;
    if (MoveCounts(from.Del2))
        from.Del2 = Computed2;
    q.reset();
    CropFormHouses h;
    ReadFormHouses(h, choice, from);
    const std::uint8_t phases = h.Phases;
    const QString leftOut = FollowPhases(h, to, GlobSettings.EngelskText);
    if (h.Phases == phases)
        return {};
    // Stored as the planning window stores a batch's house choice.
    Conn.execute(QStringLiteral("UPDATE Omg SET HVal=?, HusVal0=?, HusVal1=?, HusVal2=?,"
                                " HusVal3=?, HusVal4=?, HusVal5=?, Till=? WHERE Recnum=?"),
                 {HouseChoiceText(h.HVal).chopped(1), h.HR[1].trimmed(), h.HR[2].trimmed(),
                  h.HR[3].trimmed(), h.HR[4].trimmed(), h.HR[5].trimmed(), h.HR[6].trimmed(),
                  UsedSlotsText(UsedSlots(h.HVal)), Recnum});
    return leftOut;
}

// The week whose development-time row a batch ending in period Slut takes,
// as a new batch ending there is laid out; empty when Slut is no period.
QString HarvestWeekOfEnd(const QString &Slut)
{
    const int code = ParsePeriodText(Slut.trimmed());
    return code == 0 ? QString() : HarvestWeekText(code, Gnd.PeriodsPerYear);
}

const char *const kRealignColumns = "SELECT Recnum, HGrupp, IDK, ID, TmSSlut FROM Omg ";

// Realigns each batch with the times Times gives it (nothing: the batch has
// no row, the command stops and is undone), in one transaction.
RealignReport RealignEach(Connection &Conn, const std::vector<RealignedBatch> &Batches,
                         const std::function<std::optional<DevTimes>(const RealignedBatch &)> &Times,
                         bool DayCounts, const std::function<void(const QString &)> &Status)
{
    RealignReport report;
    Transaction tx(Conn);
    for (const RealignedBatch &b : Batches) {
        if (Status)
            Status(b.IDK + b.ID);
        const std::optional<DevTimes> t = Times(b);
        if (!t) {
            tx.rollback();
            return RealignReport{0, {}, b.Name(), {}, HarvestWeekOfEnd(b.Slut)};
        }
        QString leftOut;
        if (JusteraOmg(Conn, b.Recnum, *t, DayCounts, &leftOut) == RealignOutcome::OffAxis)
            report.OffAxis << b.Name();
        else
            ++report.Realigned;
        if (!leftOut.isEmpty()) // named by its new identifier
            report.HousesLeftOut << b.IDK + QLatin1Char(' ')
                                        + Conn.queryValue(QStringLiteral(
                                                              "SELECT ID FROM Omg WHERE Recnum=?"),
                                                          {b.Recnum})
                                              .toString()
                                              .trimmed()
                                        + QStringLiteral(": ") + leftOut;
    }
    tx.commit();
    return report;
}

} // namespace

std::optional<DevTimes> DevTimesOfHarvest(Connection &Conn, const QString &HGrupp,
                                          const QString &IDK, const QString &Slut)
{
    if (ParsePeriodText(Slut) == 0)
        return std::nullopt;
    Statement q = Conn.prepare(
        QStringLiteral("SELECT UtvTid, TidIGro, UtvInnanRannor FROM UtvTidRad"
                       " WHERE HGrupp=? AND IDK=? AND TmSTPkt=?"));
    q.bind({HGrupp.trimmed(), IDK.trimmed(), HarvestWeekOfEnd(Slut)});
    if (!q.step())
        return std::nullopt;
    DevTimes t{static_cast<int>(q.columnInt(0)), static_cast<int>(q.columnInt(1)),
               static_cast<int>(q.columnInt(2))};
    q.reset();
    return t;
}

RealignOutcome JusteraOmg(Connection &Conn, int Recnum, const DevTimes &Times, bool DayCounts,
                          QString *HousesLeftOut)
{
    const QVariant slutValue =
        Conn.queryValue(QStringLiteral("SELECT TmSSlut FROM Omg WHERE Recnum=?"), {Recnum});
    if (!slutValue.isValid())
        return RealignOutcome::NoBatch;
    const QString slut = slutValue.toString().trimmed();
    // The row's days in the plan's periods, as a new batch counts them.
    const auto periods = [](int Days) { return DevelopmentDaysToPeriods(Days, Gnd.PeriodsPerYear); };
    const int e = PeriodTextToIndex(slut);
    const int s = e - periods(Times.UtvTid);
    const int m1 = s + periods(Times.TidIGro);
    const int m2 = s + periods(Times.UtvInnanRannor);
    if (e == 0 || !RealignOnAxis(s) || !RealignOnAxis(m1) || !RealignOnAxis(m2))
        return RealignOutcome::OffAxis;
    const QString start = RealignAxisText(s);
    const QString move1 = RealignAxisText(m1);
    // Both moves in one period (the table's days rounded to the plan's
    // periods): the phase between holds no period and the second move is
    // closed up (the houses follow, FollowRealignedPhases); the batch rows
    // keep their times.
    const QString move2 = m2 == m1 ? QString() : RealignAxisText(m2);
    const QString row3 = RealignAxisText(m2);

    Transaction tx(Conn);
    const QString leftOut = FollowRealignedPhases(Conn, Recnum, move1, move2, row3);
    Statement row = Conn.prepare(
        QStringLiteral("UPDATE OmgRad SET TmSTPkt=? WHERE OmgRnum=? AND RadNr=?"));
    const QString points[] = {start, move1, row3};
    for (int r = 0; r < 3; ++r) {
        row.reset();
        row.bind({points[r], Recnum, r + 1});
        row.run();
    }
    Conn.execute(QStringLiteral("UPDATE Omg SET ID=?, TmSStart=?, TmSUtv0=?, TmSDel1=?, TmSSdel1=?,"
                                " TmSDel2=?, TmSSdel2=?, TmSBel1b=? WHERE Recnum=?"),
                 {MakeOmgID(start, slut), start, start, move1, PeriodTextToShort(move1), move2,
                  move2.isEmpty() ? QString() : PeriodTextToShort(move2), move1, Recnum});
    if (DayCounts) {
        const std::optional<int> d0 = RealignDayNumber(start);
        const std::optional<int> d2 = RealignDayNumber(row3);
        const std::optional<int> dE = RealignDayNumber(slut);
        if (d0 && d2 && dE)
            Conn.execute(QStringLiteral("UPDATE Omg SET BkTid=?, UtvTid=? WHERE Recnum=?"),
                         {*d2 - *d0, *dE - *d0, Recnum});
    }
    tx.commit();
    if (HousesLeftOut)
        *HousesLeftOut = leftOut;
    return RealignOutcome::Done;
}

QString RealignMessage(const RealignReport &Report)
{
    if (!Report.MissingRow.isEmpty())
        return DevelopmentRowMissingText(Report.MissingWeek) + QStringLiteral(" (")
               + Report.MissingRow + QStringLiteral(").");
    QStringList parts;
    if (!Report.OffAxis.isEmpty())
        parts << ProgramText("Dessa omgångar skulle hamna utanför tidsaxeln och har inte ändrats:",
                             "These batches would leave the time axis and were not changed:")
                     + QLatin1Char('\n') + Report.OffAxis.join(QLatin1Char('\n'));
    if (!Report.HousesLeftOut.isEmpty())
        parts << Report.HousesLeftOut.join(QLatin1Char('\n'));
    return parts.join(QStringLiteral("\n\n"));
}

RealignReport RealignBatch(Connection &Conn, int Recnum, bool DayCounts)
{
    const std::vector<RealignedBatch> batch = ReadRealignedBatches(
        Conn, QLatin1String(kRealignColumns) + QStringLiteral("WHERE Recnum=?"), {Recnum});
    return RealignEach(
        Conn, batch,
        [&Conn](const RealignedBatch &b) { return DevTimesOfHarvest(Conn, b.HGrupp, b.IDK, b.Slut); },
        DayCounts, {});
}

RealignReport RealignLaneBatches(Connection &Conn, const QString &Lane,
                                 const std::function<void(const QString &)> &Status)
{
    const std::vector<RealignedBatch> batches = ReadRealignedBatches(
        Conn, QLatin1String(kRealignColumns) + QStringLiteral("WHERE HGrupp=? ORDER BY TmSSlut, Rnum"),
        {Lane.trimmed()});
    return RealignEach(
        Conn, batches,
        [&Conn](const RealignedBatch &b) { return DevTimesOfHarvest(Conn, b.HGrupp, b.IDK, b.Slut); },
        true, Status);
}

RealignReport SyncWeekBatches(Connection &Conn, const QString &HGrupp, const QString &IDK,
                              const QString &Week, const DevTimes &Times)
{
    const QString week = Week.trimmed();
    if (!IsoWeek::FromText(week).IsValid())
        return {};
    // The batches whose own realignment takes this week's row.
    std::vector<RealignedBatch> batches = ReadRealignedBatches(
        Conn,
        QLatin1String(kRealignColumns)
            + QStringLiteral("WHERE HGrupp=? AND IDK=? ORDER BY TmSSlut, Rnum"),
        {HGrupp.trimmed(), IDK.trimmed()});
    std::erase_if(batches,
                  [&week](const RealignedBatch &b) { return HarvestWeekOfEnd(b.Slut) != week; });
    return RealignEach(
        Conn, batches, [&Times](const RealignedBatch &) { return std::optional<DevTimes>(Times); }, true,
        {});
}

int RecountLaneDayCounts(Connection &Conn, const QString &Lane,
                         const std::function<void(const QString &)> &Status)
{
    Statement q = Conn.prepare(QStringLiteral(
        "SELECT Omg.Recnum, Omg.IDK, Omg.ID, Omg.TmSStart, Omg.TmSSlut, Omg.UtvTid, Omg.BkTid,"
        " (SELECT TmSTPkt FROM OmgRad WHERE OmgRad.OmgRnum=Omg.Recnum AND OmgRad.RadNr=3)"
        " FROM Omg WHERE Omg.HGrupp=? ORDER BY Omg.Rnum"));
    q.bind({Lane.trimmed()});
    struct Count {
        int Recnum, UtvTid, BkTid;
    };
    std::vector<Count> changes;
    while (q.step()) {
        if (Status)
            Status(q.columnText(1).trimmed() + q.columnText(2).trimmed());
        const std::optional<int> start = RealignDayNumber(q.columnText(3));
        const std::optional<int> end = RealignDayNumber(q.columnText(4));
        const std::optional<int> planting =
            q.isNull(7) ? std::nullopt : RealignDayNumber(q.columnText(7));
        if (!start || !end || !planting)
            continue;
        const int u = *end - *start;
        const int k = *planting - *start;
        if (q.isNull(5) || q.isNull(6) || q.columnInt(5) != u || q.columnInt(6) != k)
            changes.push_back({static_cast<int>(q.columnInt(0)), u, k});
    }
    Transaction tx(Conn);
    for (const Count &c : changes)
        Conn.execute(QStringLiteral("UPDATE Omg SET UtvTid=?, BkTid=? WHERE Recnum=?"),
                     {c.UtvTid, c.BkTid, c.Recnum});
    tx.commit();
    return static_cast<int>(changes.size());
}

} // namespace brumeo
