#include "core/db/batchtimeguard.h"

#include "core/db/rowguardfunctions.h"
#include "core/rules/batchtimes.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"

#include <QStringList>

#include <sqlite3.h>


namespace brumeo {

namespace {

constexpr const char *kHolds = "brumeo_batchtimes_hold";
constexpr const char *kRefuse = "brumeo_batchtimes_refuse";
const char *const kTimeTriggers[] = {"brumeo_batchtimes_insert", "brumeo_batchtimes_update"};

// The columns of the rule's points, in the order of BatchTimes.
const char *const kTimeColumns[] = {"TmSStart", "TmSDel1", "TmSDel2", "TmSDel3",
                                    "TmSDel4",  "TmSDel5", "TmSSlut"};

// The batch times of the seven values from Args.
BatchTimes TimesOf(sqlite3_value **Args)
{
    BatchTimes times;
    times.Start = GuardArgText(Args[0]);
    for (int i = 0; i < 5; ++i)
        times.Moves[std::size_t(i)] = GuardArgText(Args[1 + i]);
    times.End = GuardArgText(Args[6]);
    return times;
}

int AsTheyStand = 0; // BatchesAsTheyStand guards alive

// brumeo_batchtimes_hold(start, move1, .., move5, end): 1 when the points
// keep the rule. Asked for every batch written, in memory alone.
void Holds(sqlite3_context *Context, int, sqlite3_value **Args)
{
    sqlite3_result_int(Context, AsTheyStand > 0 || !CheckBatchTimes(TimesOf(Args)) ? 1 : 0);
}

// brumeo_batchtimes_refuse(lane, crop, identifier, start, .., end,
// lane shown): fails the statement with the refusal of the batch.
void Refuse(sqlite3_context *Context, int, sqlite3_value **Args)
{
    const BatchTimeBreach breach = CheckBatchTimes(TimesOf(Args + 3));
    if (!breach) {
        sqlite3_result_null(Context);
        return;
    }
    const QString batch = BatchNamed(GuardArgText(Args[0]), GuardArgText(Args[1]),
                                     GuardArgText(Args[2]), sqlite3_value_int(Args[10]) != 0);
    RefuseGuardedRow(Context, BatchTimesRefusal(batch, breach));
}

} // namespace

BatchTimeGuard::BatchTimeGuard(Connection &Conn) : conn_(Conn), session_(Conn.session())
{
    DefineGuardFunction(conn_, kHolds, 7, Holds);
    DefineGuardFunction(conn_, kRefuse, 11, Refuse);
    const std::vector<QString> columns = conn_.tableColumns(QStringLiteral("Omg"));
    if (columns.empty())
        return;
    // A column an older plan lacks is no point of the rule (as if empty).
    const auto value = [&columns](const char *Name) {
        return HasGuardedColumn(columns, Name) ? QStringLiteral("new.") + QLatin1String(Name)
                                               : QStringLiteral("NULL");
    };
    QStringList points, watched, changed;
    for (const char *column : kTimeColumns) {
        points << value(column);
        if (HasGuardedColumn(columns, column)) {
            watched << QLatin1String(column);
            changed << QStringLiteral("IFNULL(TRIM(new.%1), '') IS NOT IFNULL(TRIM(old.%1), '')")
                           .arg(QLatin1String(column));
        }
    }
    const QString holds = QStringLiteral("%1(%2)").arg(QLatin1String(kHolds), points.join(u','));
    // Whether the crop code is also another lane's is asked only of a
    // batch refused, to name its lane.
    const QString body =
        QStringLiteral("BEGIN SELECT %1(%2, %3, %4, %5, EXISTS (SELECT 1 FROM main.Klt WHERE "
                       "TRIM(IDK) = TRIM(new.IDK) COLLATE NOCASE AND TRIM(HGrupp) <> "
                       "TRIM(new.HGrupp) COLLATE NOCASE)); END")
            .arg(QLatin1String(kRefuse), value("HGrupp"), value("IDK"), value("ID"),
                 points.join(u','));
    Transaction tx(conn_);
    conn_.execute(
        QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(QLatin1String(kTimeTriggers[0])));
    conn_.execute(
        QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(QLatin1String(kTimeTriggers[1])));
    conn_.execute(QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE INSERT ON main.Omg WHEN NOT %2 %3")
                      .arg(QLatin1String(kTimeTriggers[0]), holds, body));
    conn_.execute(QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE UPDATE OF %2 ON main.Omg "
                                 "WHEN (%3) AND NOT %4 %5")
                      .arg(QLatin1String(kTimeTriggers[1]), watched.join(u','),
                           changed.join(QStringLiteral(" OR ")), holds, body));
    tx.commit();
}

BatchesAsTheyStand::BatchesAsTheyStand()
{
    ++AsTheyStand;
}

BatchesAsTheyStand::~BatchesAsTheyStand()
{
    --AsTheyStand;
}

bool BatchesWrittenAsTheyStand()
{
    return AsTheyStand > 0;
}

BatchTimeGuard::~BatchTimeGuard()
{
    // A connection closed (or opened again) has dropped the triggers itself.
    if (!conn_.isOpen() || conn_.session() != session_)
        return;
    try {
        for (const char *trigger : kTimeTriggers)
            conn_.execute(
                QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(QLatin1String(trigger)));
    } catch (const DbError &) {
        // What is left goes when the connection closes.
    }
}

} // namespace brumeo
