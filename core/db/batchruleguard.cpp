#include "core/db/batchruleguard.h"

#include "core/db/batchtimeguard.h"
#include "core/db/rowguardfunctions.h"
#include "core/rules/batchtimes.h"
#include "core/rules/batchwrites.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/text/language.h"

#include <QStringList>

#include <sqlite3.h>

#include <iterator>
#include <optional>

namespace brumeo {

namespace {

constexpr const char *kJudged = "brumeo_batchrules_judged";
constexpr const char *kNumberRefuse = "brumeo_batchnumber_refuse";
constexpr const char *kQuantitiesHold = "brumeo_batchquantities_hold";
constexpr const char *kQuantityRefuse = "brumeo_batchquantity_refuse";
const char *const kRuleTriggers[] = {"brumeo_batchnumber_insert", "brumeo_batchnumber_update",
                                     "brumeo_batchquantity_insert", "brumeo_batchquantity_update"};
constexpr int kQuantities = static_cast<int>(std::size(kBatchQuantityColumns));

// brumeo_batchrules_judged(): 0 while batches are written as they stand.
void Judged(sqlite3_context *Context, int, sqlite3_value **)
{
    sqlite3_result_int(Context, BatchesWrittenAsTheyStand() ? 0 : 1);
}

// brumeo_batchnumber_refuse(lane, crop, identifier, number, other
// identifier, lane shown): fails the statement, naming the batch that has
// the number.
void NumberRefuse(sqlite3_context *Context, int, sqlite3_value **Args)
{
    const bool laneShown = sqlite3_value_int(Args[5]) != 0;
    const QString lane = GuardArgText(Args[0]), crop = GuardArgText(Args[1]);
    RefuseGuardedRow(
        Context,
        TextInLanguage("Omgång %1: omgångsnumret %2 har redan omgången %3 av samma kultur.",
                       "Batch %1: the batch number %2 is already that of the batch %3 of the "
                       "same crop.")
            .arg(BatchNamed(lane, crop, GuardArgText(Args[2]), laneShown))
            .arg(sqlite3_value_int64(Args[3]))
            .arg(BatchNamed(lane, crop, GuardArgText(Args[4]), laneShown)));
}

// How a write leaves a quantity column (Old being what the row held; null
// for a new row): a number the write changes, emptied (nothing, a null or a
// blank text, where the row held something), or nothing to judge: a value
// left as it was (an older plan's null among them), a text that is no
// number, a new row's null (a copy of an older plan's batch carries it as
// stored).
struct WrittenQuantity {
    bool Emptied = false;
    std::optional<double> Number;
};

bool IsNothing(sqlite3_value *Value)
{
    const int type = sqlite3_value_type(Value);
    return type == SQLITE_NULL || (type == SQLITE_TEXT && GuardArgText(Value).trimmed().isEmpty());
}

WrittenQuantity Written(sqlite3_value *New, sqlite3_value *Old)
{
    if (IsNothing(New))
        return {.Emptied = !IsNothing(Old), .Number = std::nullopt};
    const int type = sqlite3_value_numeric_type(New);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
        return {};
    const double value = sqlite3_value_double(New);
    const int oldType = sqlite3_value_numeric_type(Old);
    if ((oldType == SQLITE_INTEGER || oldType == SQLITE_FLOAT)
        && sqlite3_value_double(Old) == value)
        return {};
    return {.Emptied = false, .Number = value};
}

// The first quantity of Args (new, old pairs in the order of
// kBatchQuantityColumns) emptied or written out of its range, and why.
QString QuantityProblem(sqlite3_value **Args)
{
    for (int i = 0; i < kQuantities; ++i) {
        const BatchQuantityColumn &column = kBatchQuantityColumns[i];
        const WrittenQuantity written = Written(Args[2 * i], Args[2 * i + 1]);
        if (written.Emptied)
            return EmptiedQuantityProblem(column);
        if (written.Number)
            if (QString problem = StoredQuantityProblem(column, *written.Number);
                !problem.isEmpty())
                return problem;
    }
    return {};
}

// brumeo_batchquantities_hold(new Antal, old Antal, new MarknMin, ...):
// 1 when no quantity is emptied and every one written lies in its range.
void QuantitiesHold(sqlite3_context *Context, int, sqlite3_value **Args)
{
    sqlite3_result_int(Context,
                       BatchesWrittenAsTheyStand() || QuantityProblem(Args).isEmpty() ? 1 : 0);
}

// brumeo_batchquantity_refuse(lane, crop, identifier, lane shown, the
// pairs of brumeo_batchquantities_hold): fails the statement with why.
void QuantityRefuse(sqlite3_context *Context, int, sqlite3_value **Args)
{
    const QString problem = QuantityProblem(Args + 4);
    if (problem.isEmpty()) {
        sqlite3_result_null(Context);
        return;
    }
    RefuseGuardedRow(Context,
                     BatchQuantityRefusal(BatchNamed(GuardArgText(Args[0]), GuardArgText(Args[1]),
                                                     GuardArgText(Args[2]),
                                                     sqlite3_value_int(Args[3]) != 0),
                                          problem));
}

void DropTriggers(Connection &Conn)
{
    for (const char *trigger : kRuleTriggers)
        Conn.execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(QLatin1String(trigger)));
}

} // namespace

BatchRuleGuard::BatchRuleGuard(Connection &Conn) : conn_(Conn), session_(Conn.session())
{
    DefineGuardFunction(conn_, kJudged, 0, Judged);
    DefineGuardFunction(conn_, kNumberRefuse, 6, NumberRefuse);
    DefineGuardFunction(conn_, kQuantitiesHold, 2 * kQuantities, QuantitiesHold);
    DefineGuardFunction(conn_, kQuantityRefuse, 4 + 2 * kQuantities, QuantityRefuse);
    const std::vector<QString> columns = conn_.tableColumns(QStringLiteral("Omg"));
    if (columns.empty())
        return;
    // A column an older plan lacks holds nothing to judge.
    const auto value = [&columns](const char *Row, const char *Name) {
        return HasGuardedColumn(columns, Name)
                   ? QStringLiteral("%1.%2").arg(QLatin1String(Row), QLatin1String(Name))
                   : QStringLiteral("NULL");
    };
    // Whether the crop code is also another lane's is asked only of a batch
    // refused, to name its lane.
    const QString laneShown =
        QStringLiteral("EXISTS (SELECT 1 FROM main.Klt WHERE TRIM(IDK) = TRIM(new.IDK) COLLATE "
                       "NOCASE AND TRIM(HGrupp) <> TRIM(new.HGrupp) COLLATE NOCASE)");
    const QString named = QStringLiteral("%1, %2, %3")
                              .arg(value("new", "HGrupp"), value("new", "IDK"), value("new", "ID"));

    Transaction tx(conn_);
    DropTriggers(conn_);
    if (HasGuardedColumn(columns, "OmgNr")) {
        const QString sameNumber =
            QStringLiteral("FROM main.Omg o WHERE o.HGrupp = new.HGrupp AND o.IDK = new.IDK AND "
                           "o.OmgNr = new.OmgNr");
        const auto body = [&](const QString &Other) {
            return QStringLiteral("BEGIN SELECT %1(%2, new.OmgNr, (SELECT o.ID %3%4 LIMIT 1), "
                                  "%5); END")
                .arg(QLatin1String(kNumberRefuse), named, sameNumber, Other, laneShown);
        };
        conn_.execute(QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE INSERT ON main.Omg WHEN %2() "
                                     "AND new.OmgNr IS NOT NULL AND EXISTS (SELECT 1 %3) %4")
                          .arg(QLatin1String(kRuleTriggers[0]), QLatin1String(kJudged), sameNumber,
                               body(QString())));
        const QString other = QStringLiteral(" AND o.Recnum <> new.Recnum");
        conn_.execute(
            QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE UPDATE OF OmgNr, HGrupp, IDK ON main.Omg "
                           "WHEN %2() AND new.OmgNr IS NOT NULL AND (new.OmgNr IS NOT old.OmgNr "
                           "OR new.HGrupp IS NOT old.HGrupp OR new.IDK IS NOT old.IDK) AND "
                           "EXISTS (SELECT 1 %3%4) %5")
                .arg(QLatin1String(kRuleTriggers[1]), QLatin1String(kJudged), sameNumber, other,
                     body(other)));
    }
    QStringList inserted, updated, watched;
    for (const BatchQuantityColumn &c : kBatchQuantityColumns) {
        inserted << value("new", c.Column) << QStringLiteral("NULL");
        updated << value("new", c.Column) << value("old", c.Column);
        if (HasGuardedColumn(columns, c.Column))
            watched << QLatin1String(c.Column);
    }
    if (!watched.isEmpty()) {
        const auto trigger = [&](const char *Name, const QString &Event, const QStringList &Pairs) {
            conn_.execute(QStringLiteral("CREATE TEMP TRIGGER %1 %2 ON main.Omg WHEN NOT %3(%4) "
                                         "BEGIN SELECT %5(%6, %7, %4); END")
                              .arg(QLatin1String(Name), Event, QLatin1String(kQuantitiesHold),
                                   Pairs.join(u','), QLatin1String(kQuantityRefuse), named,
                                   laneShown));
        };
        trigger(kRuleTriggers[2], QStringLiteral("BEFORE INSERT"), inserted);
        trigger(kRuleTriggers[3],
                QStringLiteral("BEFORE UPDATE OF %1").arg(watched.join(QStringLiteral(", "))),
                updated);
    }
    tx.commit();
}

BatchRuleGuard::~BatchRuleGuard()
{
    // A connection closed (or opened again) has dropped the triggers itself.
    if (!conn_.isOpen() || conn_.session() != session_)
        return;
    try {
        DropTriggers(conn_);
    } catch (const DbError &) {
        // What is left goes when the connection closes.
    }
}

} // namespace brumeo
