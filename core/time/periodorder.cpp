/*
 * Answers one question, how a stored period text stands to a bound, in two ways: in memory with
 * QStringView::compare and as an SQL condition. Both ways treat a blank time as matching no order.
 * Operator gives, for each order, the SQL symbol of the same test PeriodTimeIs makes.
 */
#include "core/time/periodorder.h"

namespace brumeo {

namespace {

const char *Operator(PeriodOrder Order)
{
    switch (Order) {
    case PeriodOrder::Before:
        return "<";
    case PeriodOrder::AtOrBefore:
        return "<=";
    case PeriodOrder::After:
        return ">";
    case PeriodOrder::AtOrAfter:
        break;
    }
    return ">=";
}

} // namespace

bool PeriodTimeIs(QStringView Time, PeriodOrder Order, QStringView Bound)
{
    // A blank time is false for every order, so no cut at a period reaches its row.
    if (Time.trimmed().isEmpty())
        return false;
    const int c = Time.compare(Bound);
    switch (Order) {
    case PeriodOrder::Before:
        return c < 0;
    case PeriodOrder::AtOrBefore:
        return c <= 0;
    case PeriodOrder::After:
        return c > 0;
    case PeriodOrder::AtOrAfter:
        break;
    }
    return c >= 0;
}

QString PeriodTimeSql(QStringView Column, PeriodOrder Order)
{
    // The column appears twice, once for the blank test and once for the comparison; the bound is
    // bound to "?".
    return QStringLiteral("(TRIM(%1) <> '' AND %1 %2 ?)")
        .arg(Column, QLatin1String(Operator(Order)));
}

} // namespace brumeo
