/*
 * Lists, copies and deletes the rows of one crop's development-time table UtvTidRad, keyed by
 * HGrupp, IDK and the week text TmSTPkt. Each entry point checks its week texts with DevWeekMonday
 * before any SQL runs. CropDevWeeks and DevCopyDestinations supply the weeks a copy dialog can
 * choose from. CopyDevRows reads the source range into memory, refuses when the shifted target
 * range already holds rows, and then inserts every shifted row in one transaction, computing its
 * derived columns again. DeleteDevRowsUpTo removes every row at or before a week.
 */
#include "devplan/rules/devtimetabletools.h"

#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/time/period.h"
#include "core/time/periodorder.h"
#include "core/time/timeaxis.h"
#include "devplan/data/devtimeformulas.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/text/rounding.h"
#include "platform/text/textexcerpt.h"

#include <QVariant>

#include <cstdlib>
#include <optional>
#include <vector>

namespace brumeo {

namespace {

// The calendar day number of the Monday of a week text; nothing when the
// text is no week.
std::optional<int> DevWeekMonday(const QString &Week)
{
    // Callers use this both as a validity test and, through the difference of two Mondays, to
    // measure a distance in days.
    const IsoWeek week = IsoWeek::FromText(Week);
    if (!week.IsValid())
        return std::nullopt;
    return week.Monday().Number();
}

// The columns of a row in the table's order after its key and week.
constexpr const char *kDevCopyColumns =
    "SkordeDag, SkordeVecka, UtvTid, StartVecka, TidIGro, UtstVecka, UtvInnanRannor, TidIBK,"
    " PlantVecka, TidIRannor, UtvTidUtfall, PlanteringUtfall, Anm";

// The derived values come back as doubles, but the columns receive a whole integer produced by
// Round.
QVariant DevRoundedWhole(double Value)
{
    return QVariant(static_cast<qlonglong>(Round(Value)));
}

} // namespace

QStringList CropDevWeeks(Connection &Conn, const CropKey &Crop)
{
    // The weeks come back in the SQL order of the stored text, each trimmed.
    Statement q = Conn.prepare(
        QStringLiteral("SELECT TmSTPkt FROM UtvTidRad WHERE HGrupp=? AND IDK=? ORDER BY TmSTPkt"));
    q.bind({Crop.HGrupp, Crop.IDK});
    QStringList weeks;
    while (q.step())
        weeks << q.columnText(0).trimmed();
    return weeks;
}

QStringList DevCopyDestinations(const QString &AfterWeek)
{
    QStringList weeks;
    const int count = TimeAxisCount();
    const IsoWeek after = IsoWeek::FromText(AfterWeek);
    // This returns early when the week is invalid or the axis is empty, so TimeAxis is never
    // indexed with a count below 1.
    if (!after.IsValid() || count < 1)
        return weeks;
    // The week of the axis's last day, in the plan's own periods.
    const IsoWeek last = Period::OfPlanCode(TimeAxis[static_cast<std::size_t>(count)].W).LastWeek();
    // The loop stops before last, so the last period's week is never offered. For example, after
    // 2024-10 with last 2024-14, it yields 2024-11, 2024-12 and 2024-13.
    for (IsoWeek w = after.Next(); w.IsValid() && w < last; w = w.Next())
        weeks << w.Text();
    return weeks;
}

DevCopyResult CopyDevRows(Connection &Conn, const CropKey &Crop, const QString &From,
                          const QString &To, const QString &Dest)
{
    const std::optional<int> from = DevWeekMonday(From);
    const std::optional<int> dest = DevWeekMonday(Dest);
    // Every text is checked before from and dest are dereferenced below. The first bad text is
    // named, and nothing is read or written.
    for (const QString *text : {&From, &To, &Dest})
        if (!DevWeekMonday(*text)) {
            ShowInfoText(ProgramText("\"%1\" är ingen vecka (ÅÅÅÅ-VV).",
                                     "\"%1\" is no week (YYYY-WW).")
                             .arg(TextExcerpt(*text)));
            return {};
        }
    // The Mondays are a whole number of weeks apart. With From 2024-10 and Dest 2024-20 they are
    // 70 days apart, giving shift 10.
    const int shift = std::abs(*dest - *from) / 7;
    const QString to = To.trimmed();
    const QString shiftedTo = IsoWeek::FromText(to).Plus(shift).Text();
    // The target range runs from Dest to To moved by shift; it is used only to test for existing
    // rows.
    const SqlParams target{Crop.HGrupp, Crop.IDK, Dest.trimmed(), shiftedTo};
    const QString inRange = QStringLiteral(
        " FROM UtvTidRad WHERE HGrupp=? AND IDK=? AND TmSTPkt >= ? AND TmSTPkt <= ?");

    // These are the columns carried over unchanged. The other derived columns are computed again
    // from the new week.
    struct Source {
        QString Week, Anm;
        QVariant UtvTid, TidIGro, UtvInnanRannor, UtvTidUtfall, PlanteringUtfall;
    };
    std::vector<Source> rows;
    {
        Statement q = Conn.prepare(QStringLiteral("SELECT TmSTPkt, UtvTid, TidIGro, UtvInnanRannor,"
                                                  " UtvTidUtfall, PlanteringUtfall, Anm")
                                   + inRange + QStringLiteral(" ORDER BY TmSTPkt"));
        q.bind({Crop.HGrupp, Crop.IDK, From.trimmed(), to});
        while (q.step())
            rows.push_back({q.columnText(0).trimmed(), q.columnText(6), q.columnValue(1),
                            q.columnValue(2), q.columnValue(3), q.columnValue(4),
                            q.columnValue(5)});
    }
    if (rows.empty())
        return {DevCopyOutcome::NothingToCopy, 0};
    // This is a presence test: any row in Dest..shiftedTo refuses the whole copy, and a null
    // result means there is none.
    if (!Conn.queryValue(QStringLiteral("SELECT 1") + inRange + QStringLiteral(" LIMIT 1"), target)
             .isNull()) {
        ShowInfoText(ProgramText("Utvecklingstidsrader finns i den period som du försöker kopiera "
                                 "till. Kopieringen kan därför inte genomföras!",
                                 "Development time rows exist in the period you are trying to "
                                 "copy to. The copy cannot be made!"));
        return {};
    }
    Transaction tx(Conn);
    // There are sixteen placeholders: HGrupp, IDK and TmSTPkt, then the thirteen columns of
    // kDevCopyColumns in their order.
    Statement insert = Conn.prepare(
        QStringLiteral("INSERT INTO UtvTidRad (HGrupp, IDK, TmSTPkt, %1)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(QLatin1String(kDevCopyColumns)));
    for (const Source &row : rows) {
        const QString week = IsoWeek::FromText(row.Week).Plus(shift).Text();
        // The year and number are cut from the "YYYY-WW" text, so "2024-07" gives 2024 and 7.
        const int year = week.left(4).toInt();
        const int number = week.right(2).toInt();
        // The derived weeks depend on the new week, so they are computed here instead of being
        // copied from the source row.
        const DevRowWeeks derived =
            DeriveDevRow(year, number, row.UtvTid.toDouble(), row.TidIGro.toDouble(),
                         row.UtvInnanRannor.toDouble());
        // The single prepared insert is reused, so it is reset before each row's values are bound.
        insert.reset();
        // SkordeDag receives the day of the year of the new week's Monday, and SkordeVecka
        // receives its week number.
        insert.bind({Crop.HGrupp, Crop.IDK, week, IsoMondayDayOfYear(year, number), number,
                     row.UtvTid, DevRoundedWhole(derived.StartVecka), row.TidIGro,
                     DevRoundedWhole(derived.UtstVecka), row.UtvInnanRannor,
                     DevRoundedWhole(derived.TidIBK), DevRoundedWhole(derived.PlantVecka),
                     DevRoundedWhole(derived.TidIRannor), row.UtvTidUtfall, row.PlanteringUtfall,
                     row.Anm});
        insert.run();
    }
    tx.commit();
    return {DevCopyOutcome::Copied, static_cast<int>(rows.size())};
}

int DeleteDevRowsUpTo(Connection &Conn, const CropKey &Crop, const QString &Week)
{
    if (!DevWeekMonday(Week))
        return 0;
    // PeriodTimeSql with AtOrBefore compares TmSTPkt with the bound week, so that week's own row
    // is deleted too.
    Conn.execute(QStringLiteral("DELETE FROM UtvTidRad WHERE HGrupp=? AND IDK=? AND ")
                     + PeriodTimeSql(u"TmSTPkt", PeriodOrder::AtOrBefore),
                 {Crop.HGrupp, Crop.IDK, Week.trimmed()});
    return Conn.changes();
}

} // namespace brumeo
