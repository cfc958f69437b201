#include "core/db/batchtimeguard.h"

#include "core/rules/batchtimes.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"

#include <QStringList>

#include <sqlite3.h>

#include <algorithm>

namespace brumeo {

namespace {

constexpr const char *kHolds = "brumeo_batchtimes_hold";
constexpr const char *kRefuse = "brumeo_batchtimes_refuse";
const char *const kTriggers[] = {"brumeo_batchtimes_insert", "brumeo_batchtimes_update"};

// The columns of the rule's points, in the order of BatchTimes.
const char *const kTimeColumns[] = {"TmSStart", "TmSDel1", "TmSDel2", "TmSDel3",
                                    "TmSDel4",  "TmSDel5", "TmSSlut"};

QString Text(sqlite3_value *Value)
{
    const auto *text = sqlite3_value_text(Value);
    return text ? QString::fromUtf8(reinterpret_cast<const char *>(text)) : QString();
}

// The batch times of the seven values from Args.
BatchTimes TimesOf(sqlite3_value **Args)
{
    BatchTimes times;
    times.Start = Text(Args[0]);
    for (int i = 0; i < 5; ++i)
        times.Moves[std::size_t(i)] = Text(Args[1 + i]);
    times.End = Text(Args[6]);
    return times;
}

int AsTheyStand = 0; // BatchTimesAsTheyStand guards alive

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
    const QString batch =
        BatchNamed(Text(Args[0]), Text(Args[1]), Text(Args[2]), sqlite3_value_int(Args[10]) != 0);
    const QByteArray message = BatchTimesRefusal(batch, breach).toUtf8();
    sqlite3_result_error(Context, message.constData(), static_cast<int>(message.size()));
    sqlite3_result_error_code(Context, SQLITE_CONSTRAINT_FUNCTION);
}

void Define(Connection &Conn, const char *Name, int Arguments,
            void (*Function)(sqlite3_context *, int, sqlite3_value **))
{
    if (sqlite3_create_function_v2(Conn.handle(), Name, Arguments, SQLITE_UTF8, nullptr, Function,
                                   nullptr, nullptr, nullptr)
        != SQLITE_OK)
        throw DbError::FromDatabase(sqlite3_errcode(Conn.handle()),
                                    QString::fromUtf8(sqlite3_errmsg(Conn.handle())), QString(),
                                    Conn.fileName());
}

bool Has(const std::vector<QString> &Columns, const char *Name)
{
    return std::any_of(Columns.begin(), Columns.end(), [Name](const QString &c) {
        return c.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0;
    });
}

} // namespace

BatchTimeGuard::BatchTimeGuard(Connection &Conn) : conn_(Conn), session_(Conn.session())
{
    Define(conn_, kHolds, 7, Holds);
    Define(conn_, kRefuse, 11, Refuse);
    const std::vector<QString> columns = conn_.tableColumns(QStringLiteral("Omg"));
    if (columns.empty())
        return;
    // A column an older plan lacks is no point of the rule (as if empty).
    const auto value = [&columns](const char *Name) {
        return Has(columns, Name) ? QStringLiteral("new.") + QLatin1String(Name)
                                  : QStringLiteral("NULL");
    };
    QStringList points, watched, changed;
    for (const char *column : kTimeColumns) {
        points << value(column);
        if (Has(columns, column)) {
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
        QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(QLatin1String(kTriggers[0])));
    conn_.execute(
        QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(QLatin1String(kTriggers[1])));
    conn_.execute(QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE INSERT ON main.Omg WHEN NOT %2 %3")
                      .arg(QLatin1String(kTriggers[0]), holds, body));
    conn_.execute(QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE UPDATE OF %2 ON main.Omg "
                                 "WHEN (%3) AND NOT %4 %5")
                      .arg(QLatin1String(kTriggers[1]), watched.join(u','),
                           changed.join(QStringLiteral(" OR ")), holds, body));
    tx.commit();
}

BatchTimesAsTheyStand::BatchTimesAsTheyStand()
{
    ++AsTheyStand;
}

BatchTimesAsTheyStand::~BatchTimesAsTheyStand()
{
    --AsTheyStand;
}

BatchTimeGuard::~BatchTimeGuard()
{
    // A connection closed (or opened again) has dropped the triggers itself.
    if (!conn_.isOpen() || conn_.session() != session_)
        return;
    try {
        for (const char *trigger : kTriggers)
            conn_.execute(
                QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(QLatin1String(trigger)));
    } catch (const DbError &) {
        // What is left goes when the connection closes.
    }
}

} // namespace brumeo
