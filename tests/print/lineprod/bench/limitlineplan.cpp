/*
 * Builds the limit-size line-production plan in two steps, each inside one transaction.
 * BuildLimitLinePlan lays down the time axis, houses, lanes, crops and batches, and
 * AddLimitProducts adds a product row and a weekly sales prognosis for each product code the
 * batches use. Each step ends by requiring that the plan can still be opened, so a change to the
 * fixture that breaks the model fails before any benchmark runs.
 */
#include "tests/print/lineprod/bench/limitlineplan.h"

#include "core/time/timeaxis.h"
#include "platform/db/transaction.h"
#include "tests/support/bench/openableplan.h"

#include <QDate>

namespace brumeo::test {

QString LimitLaneId(int l)
{
    // Zero-padded to three digits: lane 7 becomes "L007" and lane 100 "L100", so the ids sort as
    // text in lane order.
    return QStringLiteral("L%1").arg(l, 3, 10, QLatin1Char('0'));
}

void BuildLimitLinePlan(FixturePlan &p)
{
    p.AddTimeAxis(2010, 1, kLimitDays, 366, 1);
    // All inserts share this transaction, committed only after the last batch.
    Transaction tx(p.Conn());
    for (int h = 1; h <= kLimitLineHouses; ++h)
        p.AddHouse({.ID = QString::number(h)});
    for (int l = 1; l <= kLimitLanes; ++l) {
        p.AddHouseGroup(LimitLaneId(l));
        p.AddGroupMember(LimitLaneId(l), l, 1);
        // Only lanes 1 to 10 get a second house, numbered 101 to 110 (kLimitLanes + l), which puts
        // 110 houses in 100 lanes.
        if (l <= kLimitLineHouses - kLimitLanes)
            p.AddGroupMember(LimitLaneId(l), kLimitLanes + l, 1);
        p.AddCrop({.HGrupp = LimitLaneId(l), .IDK = QStringLiteral("K%1").arg(l)});
    }
    for (int b = 1; b <= kLimitBatches; ++b) {
        // Batches go round the lanes: b = 1 goes to lane 2, b = 99 to lane 100 and b = 100 to lane
        // 1, giving each lane 120 batches.
        const int lane = 1 + b % kLimitLanes;
        // Starts cycle modulo 1441 in steps of 7. The largest start is 1441, and its harvest at
        // index 1476 still lies inside the 1501-day axis.
        const int start = 1 + (b * 7) % (kLimitDays - 60);
        BatchSpec spec;
        spec.HGrupp = LimitLaneId(lane);
        spec.IDK = QStringLiteral("K%1").arg(lane);
        // b % 40 gives P0 to P39, and b = 40 comes round to P0 again.
        spec.IDP = QStringLiteral("P%1").arg(b % kLimitLineProducts);
        spec.TmSStart = TimeAxis[start].TmSW;
        spec.TmSSlut = TimeAxis[start + 35].TmSW;
        p.AddBatch(spec);
    }
    tx.commit();
    RequireOpenablePlan(p, "of line production at the limits");
}

void AddLimitProducts(FixturePlan &p)
{
    Transaction tx(p.Conn());
    for (int i = 0; i < kLimitLineProducts; ++i) {
        const QString code = QStringLiteral("P%1").arg(i);
        p.Insert(QStringLiteral("Produkter"), {{"ProduktKod", code},
                                               {"ProduktNamn", QStringLiteral("Produkt ") + code},
                                               {"AntPerLada", 12}});
        // Mondays from 4 January 2010 to 3 February 2014. The week number and its year come from
        // QDate::weekNumber, so a Monday in early January can be labelled with the previous year.
        for (QDate monday(2010, 1, 4); monday <= QDate(2014, 2, 3); monday = monday.addDays(7)) {
            int year = 0;
            const int week = monday.weekNumber(&year);
            // Labels such as "2010-01" use the ISO year and a two-digit week. SaljProg rises by
            // 1000 per product, from 250000 for P0 to 289000 for P39.
            p.Insert(QStringLiteral("VeckoProd"),
                     {{"IDP", code},
                      {"TmSVecka", QStringLiteral("%1-%2").arg(year).arg(week, 2, 10, QChar('0'))},
                      {"SaljProg", 250000 + 1000 * i}});
        }
    }
    tx.commit();
    RequireOpenablePlan(p, "of line production at the limits with its products");
}

} // namespace brumeo::test
