/*
 * Creates, copies, deletes and updates a product's rows in the Pris table over a range of period
 * texts. Each write runs inside one transaction that is committed at the end. Product and period
 * arguments are trimmed before use. SQL matches periods as text ranges, while PeriodTextToIndex
 * maps them to time-axis positions. CopyPriceRows runs CheckPriceCopy first and writes only when
 * that returns Copied.
 */
#include "shell/pricecommands.h"

#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include <algorithm>
#include <set>
#include <vector>

namespace brumeo {

namespace {

// The price-line columns every insert names, in table order.
const QString kInsertPriceLine = QStringLiteral(
    "INSERT INTO Pris (ProduktKod, TmSPeriod, Pris1, Pris1R, Pris2, Pris2R, PlanKval1, PlanKval2, "
    "ProdKval1, ProdKval2, Svinn, MinSale, MaxSale) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?)");

QString AxisText(int index)
{
    return TimeAxis[static_cast<std::size_t>(index)].TmSW.trimmed();
}

std::set<QString> PeriodsOf(Connection &Conn, const QString &Product, const QString &From,
                            const QString &To)
{
    std::set<QString> periods;
    Statement s = Conn.prepare(QStringLiteral(
        "SELECT TmSPeriod FROM Pris WHERE ProduktKod = ? AND TmSPeriod >= ? AND TmSPeriod <= ?"));
    s.bind({Product, From, To});
    // Trimmed so the set compares equal with the trimmed texts from AxisText.
    while (s.step())
        periods.insert(s.columnText(0).trimmed());
    return periods;
}

} // namespace

int ProduktPrisRader(Connection &Conn, const QString &IDP)
{
    const QString product = IDP.trimmed();
    const int first = PeriodCodeToIndex(Gnd.PlanStart);
    // If the plan start is not on the axis, nothing is made.
    if (first < 1)
        return 0;
    // Covers the plan length plus 50 more periods, capped at the axis end; for example, first 10
    // and PlanLength 24 give last 84 on an axis of at least 84.
    const int last = std::min(first + Gnd.PlanLength + 50, TimeAxisCount());
    const std::set<QString> existing = PeriodsOf(Conn, product, AxisText(first), AxisText(last));
    Transaction transaction(Conn);
    int made = 0;
    for (int i = first; i <= last; ++i) {
        const QString period = AxisText(i);
        // Existing periods are skipped, so repeated calls only fill gaps and return 0 once every
        // period exists.
        if (existing.count(period))
            continue;
        Conn.execute(kInsertPriceLine,
                     {product, period, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
        ++made;
    }
    transaction.commit();
    return made;
}

PriceCopyOutcome CheckPriceCopy(Connection &Conn, const QString &Product, const QString &From,
                                const QString &To, const QString &Target)
{
    const int from = PeriodTextToIndex(From.trimmed());
    const int to = PeriodTextToIndex(To.trimmed());
    const int target = PeriodTextToIndex(Target.trimmed());
    // A reversed range, with from after to, is also reported as NotOnAxis.
    if (from < 1 || to < 1 || target < 1 || from > to)
        return PriceCopyOutcome::NotOnAxis;
    // For example, From at 5, To at 8 and Target at 20 give diff 15 and a target span of 20..23,
    // which is past the end when the axis has fewer than 23 periods.
    const int diff = target - from;
    if (to + diff > TimeAxisCount())
        return PriceCopyOutcome::PastAxisEnd;
    // Any existing row in the target span refuses the copy, so no row is ever overwritten.
    if (!PeriodsOf(Conn, Product.trimmed(), AxisText(target), AxisText(to + diff)).empty())
        return PriceCopyOutcome::TargetOccupied;
    // Here Copied only means the copy may go ahead; nothing has been written yet.
    return PriceCopyOutcome::Copied;
}

PriceCopyOutcome CopyPriceRows(Connection &Conn, const QString &Product, const QString &From,
                               const QString &To, const QString &Target, int *Copied)
{
    if (Copied)
        *Copied = 0;
    const PriceCopyOutcome check = CheckPriceCopy(Conn, Product, From, To, Target);
    if (check != PriceCopyOutcome::Copied)
        return check;
    const QString product = Product.trimmed();
    const int diff = PeriodTextToIndex(Target.trimmed()) - PeriodTextToIndex(From.trimmed());

    struct Line {
        QString period;
        QVariant pris1, pris2, planKval1, planKval2, svinn, minSale, maxSale;
    };
    std::vector<Line> lines;
    {
        Statement s = Conn.prepare(QStringLiteral(
            "SELECT TmSPeriod, Pris1, Pris2, PlanKval1, PlanKval2, Svinn, MinSale, MaxSale FROM "
            "Pris "
            "WHERE ProduktKod = ? AND TmSPeriod >= ? AND TmSPeriod <= ? ORDER BY TmSPeriod"));
        s.bind({product, From.trimmed(), To.trimmed()});
        while (s.step()) {
            lines.push_back({s.columnText(0).trimmed(), s.columnValue(1), s.columnValue(2),
                             s.columnValue(3), s.columnValue(4), s.columnValue(5), s.columnValue(6),
                             s.columnValue(7)});
        }
    }
    Transaction transaction(Conn);
    for (const Line &l : lines) {
        // A source line dated off the axis (left from an older axis) has no
        // place to go.
        const int index = PeriodTextToIndex(l.period);
        if (index < 1)
            continue;
        // Prices, planned quantities, waste and sales limits are carried over; Pris1R, Pris2R,
        // ProdKval1 and ProdKval2 start at zero in the copy.
        Conn.execute(kInsertPriceLine,
                     {product, AxisText(index + diff), l.pris1, 0.0, l.pris2, 0.0, l.planKval1,
                      l.planKval2, 0.0, 0.0, l.svinn, l.minSale, l.maxSale});
        if (Copied)
            ++*Copied;
    }
    transaction.commit();
    return PriceCopyOutcome::Copied;
}

int DeletePriceRows(Connection &Conn, const QString &Product, const QString &From,
                    const QString &To)
{
    Transaction transaction(Conn);
    Conn.execute(QStringLiteral(
                     "DELETE FROM Pris WHERE ProduktKod = ? AND TmSPeriod >= ? AND TmSPeriod <= ?"),
                 {Product.trimmed(), From.trimmed(), To.trimmed()});
    // Read before commit, so the count is the rows removed by this delete.
    const int deleted = Conn.changes();
    transaction.commit();
    return deleted;
}

int SetSalesLimits(Connection &Conn, const QString &Product, const QString &From, const QString &To,
                   double MinSale, double MaxSale)
{
    Transaction transaction(Conn);
    // Only existing rows in the range change; missing periods are not created, and the count
    // returned is the rows updated.
    Conn.execute(
        QStringLiteral(
            "UPDATE Pris SET MinSale = ?, MaxSale = ? WHERE ProduktKod = ? AND TmSPeriod >= ? "
            "AND TmSPeriod <= ?"),
        {MinSale, MaxSale, Product.trimmed(), From.trimmed(), To.trimmed()});
    const int changed = Conn.changes();
    transaction.commit();
    return changed;
}

} // namespace brumeo
