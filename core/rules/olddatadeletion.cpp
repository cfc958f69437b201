/*
 * Defines the four kinds of old data and deletes their rows. HasOldDataRows asks whether a kind's
 * table holds any row at all. EraseOldRows deletes, in one transaction, the rows whose dated
 * column lies before the period, and for batches then makes the Rnum order dense again.
 */
#include "core/rules/olddatadeletion.h"

#include "core/planfile/planheader.h"
#include "core/rules/ordernumbers.h"
#include "core/time/periodorder.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace brumeo {

bool BatchEventsOff = false;

const OldDataKind OldBatchesEnding{
    "omgångar",          "som SLUTAR före", "Omg", "Det finns inga omgångar i planen!",
    "Raderar omgångar ", {"TmSSlut"},       true};
const OldDataKind OldBatchesStarting{
    "omgångar",          "som BÖRJAR före",       "Omg", "Det finns inga omgångar i planen!",
    "Raderar omgångar ", {"TmSStart", "TmSUtv0"}, true};
const OldDataKind OldPrices{
    "priser",          "före",        "Pris", "Det finns inga priser i planen!",
    "Raderar priser ", {"TmSPeriod"}, false};
const OldDataKind OldBudgetMonths{
    "budgetmånader",          "före",       "LikvBud", "Det finns inga budgetmånader i planen!",
    "Raderar budgetmånader ", {"TmSMonth"}, false};

bool HasOldDataRows(Connection &Conn, const OldDataKind &Kind)
{
    const QString table = QString::fromLatin1(Kind.table);
    return Conn.queryValue(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(table)).toBool();
}

void EraseOldRows(Connection &Conn, const OldDataKind &Kind, const QString &Period)
{
    Transaction transaction(Conn);
    const QString table = QString::fromLatin1(Kind.table);
    // Each dated column deletes on its own, so a batch goes when either TmSStart or TmSUtv0 lies
    // before the period.
    for (const char *column : Kind.datedColumns)
        Conn.execute(
            QStringLiteral("DELETE FROM %1 WHERE %2")
                .arg(table, PeriodTimeSql(QString::fromLatin1(column), PeriodOrder::Before)),
            {Period});
    // The renumbering runs before the commit, so the deletion and the new order are committed or
    // rolled back together.
    if (Kind.batches)
        RenumberBatchesDense(Conn);
    transaction.commit();
}

void RenumberBatchesDense(Connection &Conn)
{
    RenumberDense(Conn, OrderTable::Batches);
}

} // namespace brumeo
