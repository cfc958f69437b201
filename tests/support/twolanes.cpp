#include "twolanes.h"

#include "core/time/timeaxis.h"
#include "platform/db/transaction.h"

namespace brumeo::test {

TwoLanesSharingAnOrder::TwoLanesSharingAnOrder(FixturePlan &Plan)
{
    const QString crop = QStringLiteral("K");
    if (TimeAxisCount() == 0)
        Plan.AddTimeAxis(2011, 1, 200);
    // The heating and occupancy figures the gross-margin engine divides by.
    GndType &g = Plan.Header();
    g.NormBelaggning = 365;
    g.Energiinnehall = 10;
    g.Verkningsgrad = 90;
    g.ComparisonDays = 7;
    Plan.WriteHeader();
    Transaction tx(Plan.Conn());
    Plan.Insert(QStringLiteral("EAPris"),
                {{"TmSPeriod", TimeAxis[1].TmSW}, {"Karbete", 100.0}, {"Bransle", 0.0}});
    for (Lane &lane : Lanes) {
        lane.HouseNr = Plan.AddHouse(
            {.ID = lane.House, .Namn = lane.House, .YtaN = lane.YtaN, .YtaB = lane.YtaN * 1.1});
        Plan.AddHouseGroup(lane.HGrupp);
        Plan.AddGroupMember(lane.HGrupp, lane.HouseNr, 1);
        Plan.AddProduct(lane.IDP, QStringLiteral("Produkt ") + lane.IDP, true);
        for (int p = 1; p <= TimeAxisCount(); ++p)
            Plan.AddPrice(lane.IDP, TimeAxis[p].TmSW, lane.Price);
        Plan.AddCrop({.HGrupp = lane.HGrupp,
                      .IDK = crop,
                      .Namn = QStringLiteral("Gurka"),
                      .KulturTyp = 2,
                      .Vald = true,
                      .OmgAnt = 1,
                      .Sista = 2});
        for (int r = 1; r <= 2; ++r)
            Plan.Insert(QStringLiteral("ArbRad"), {{"HGrupp", lane.HGrupp},
                                                   {"IDK", crop},
                                                   {"RadNr", r},
                                                   {"Timmar", 2.0},
                                                   {"ArealTyp", "1"},
                                                   {"AktAntal", 1000.0},
                                                   {"Skord", r == 2 ? 100.0 : 0.0},
                                                   {"Ettor", 100.0},
                                                   {"NatTemp", 15.0},
                                                   {"DagTemp", 20.0}});
        QString hval = QStringLiteral("0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ");
        hval.replace(0, 1, QString::number(lane.HouseNr));
        lane.Recnum = Plan.AddBatch({.HGrupp = lane.HGrupp,
                                     .IDK = crop,
                                     .Rnum = 1,
                                     .ID = lane.ID,
                                     .IDP = lane.IDP,
                                     .TmSStart = QStringLiteral("2011-010"),
                                     .TmSSlut = QStringLiteral("2011-020"),
                                     .HVal = hval,
                                     .Till = QStringLiteral("0"),
                                     .Antal = lane.Antal,
                                     .RowTimes = {QStringLiteral("2011-010"),
                                                  QStringLiteral("2011-019")}});
    }
    tx.commit();
}

std::array<double, 2> TwoLanesSharingAnOrder::Stored(FixturePlan &Plan, const char *Column) const
{
    std::array<double, 2> v{};
    for (std::size_t l = 0; l < v.size(); ++l)
        v[l] = Plan.Conn()
                   .queryValue(QStringLiteral("SELECT %1 FROM Omg WHERE Recnum = ?")
                                   .arg(QLatin1String(Column)),
                               {Lanes[l].Recnum})
                   .toDouble();
    return v;
}

} // namespace brumeo::test
