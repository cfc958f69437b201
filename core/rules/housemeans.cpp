/*
 * Sums the houses' area-weighted means and the plan header values that follow the houses.
 * HouseMeansOf reads each house's kHouseMeanColumns from Hus in Nr order and feeds them to
 * HouseMeansSum::Add. Result then divides each weighted sum by its weight. SetHouseHeaderValues
 * writes the totals and the clamped house count into Gnd, and marks the budget matrix as due.
 */
#include "core/rules/housemeans.h"

#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "platform/db/connection.h"

#include <QStringList>

#include <algorithm>

namespace brumeo {

void HouseMeansSum::Add(const std::array<QVariant, kHouseMeanColumns.size()> &Values)
{
    const double w = Values[1].toDouble();
    // A house without positive gross area counts nowhere, not even in the net total.
    if (w <= 0)
        return;
    totNetto_ += Values[0].toDouble();
    totBrutto_ += w;
    for (std::size_t i = 0; i < kWeighed; ++i) {
        const QVariant &v = Values[i + 2];
        if (v.isNull())
            continue;
        const double value = v.toDouble();
        // Values up to 0.0001 are not weighed. For example, Watt 100 on YtaB 200 and Watt 50 on
        // YtaB 100 give 25000/300 = 83.33.
        if (value > 0.0001) {
            sums_[i] += value * w;
            weights_[i] += w;
        }
    }
}

HouseMeans HouseMeansSum::Result() const
{
    HouseMeans m;
    m.TotNetto = totNetto_;
    m.TotBrutto = totBrutto_;
    // The pointers follow kHouseMeanColumns from index 2 onward.
    double *const means[kWeighed] = {&m.Watt,   &m.CO2,  &m.Luftbyten, &m.LuftVolym,
                                     &m.KVarde, &m.GyBy, &m.Vav};
    for (std::size_t i = 0; i < kWeighed; ++i)
        *means[i] = weights_[i] > 0 ? sums_[i] / weights_[i] : 0;
    // For example, net 900 and gross 1000 give 1.111.
    m.GrossNet = m.TotNetto > 0 ? m.TotBrutto / m.TotNetto : 1;
    return m;
}

HouseMeans HouseMeansOf(Connection &Conn)
{
    QStringList columns;
    for (const char *column : kHouseMeanColumns)
        columns << QLatin1String(column);
    Statement houses = Conn.prepare(
        QStringLiteral("SELECT %1 FROM Hus ORDER BY Nr").arg(columns.join(QLatin1Char(','))));
    HouseMeansSum sum;
    while (houses.step()) {
        std::array<QVariant, kHouseMeanColumns.size()> values;
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = houses.isNull(int(i)) ? QVariant() : houses.columnValue(int(i));
        sum.Add(values);
    }
    return sum.Result();
}

void SetHouseHeaderValues(Connection &Conn)
{
    const HouseMeans means = HouseMeansOf(Conn);
    Gnd.TotNettoYta = means.TotNetto;
    Gnd.TotBruttoYta = means.TotBrutto;
    const qlonglong houses =
        Conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Hus")).toLongLong();
    // The count is clamped to 0..MaxHouses before it is narrowed to uint16.
    Gnd.GN[kGNHouses].N = static_cast<std::uint16_t>(std::clamp<qlonglong>(houses, 0, MaxHouses));
    SetCalcFlag(kBudgetMatrixDue);
}

} // namespace brumeo
